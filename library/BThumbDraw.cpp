/*
 * Flattens a curve into straight lines, evaluating each segment at even parameter steps and
 * handing each piece to the surface's line function.
 */
#include "library/BThumbDraw.h"

#include "geometry/loops/Cur.h"

void BThumbDraw::DRAW_CURVE(const Cur& cur) {
    for (int s = 0; s < cur.SegCount(); ++s) {
        const BaseSeg<double>* seg = cur.SegAt(s);
        if (!seg || seg->Count() < 2)
            continue;
        const double t0 = seg->StartT(), t1 = seg->EndT();
        // A degree 3 segment with 5 control points gets (5 - 3) * 8 = 16 pieces.
        const int n = seg->Count() == 2 ? 1 : (seg->Count() - seg->Degree()) * kCurvePieces;
        if (n < 1)
            continue;
        Vec3<double> a;
        seg->CalcPnt(a, t0);
        for (int k = 1; k <= n; ++k) {
            Vec3<double> b;
            seg->CalcPnt(b, t0 + (t1 - t0) * k / n);
            DRAW_LINE_SEG(Vec2<double>(a.x, a.y), Vec2<double>(b.x, b.y), kColGeom);
            a = b;
        }
    }
}
