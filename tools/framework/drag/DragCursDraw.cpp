// Drawing of the drag tool's curve set: the picked source points, the spans
// the moved control points act on, the moved points, and in weight mode the
// pull line and the new weight.

#include <cmath>
#include <cstdio>

#include "tools/framework/drag/DragCurs.h"
#include "tools/framework/drag/DragDraw.h"

using namespace dragdraw;

// Picks and spans are read from the source, so they show the shape before the drag; the second
// loop reads the copy's own segments and shows the moved points where they are now.
void DragCur::Draw(Viewport& vpt) const {
    if (!src)
        return;
    for (int k = 0; k < picks.Count(); ++k) {
        const CurPick<double>& p = *picks[k];
        const BaseSeg<double>* s = src->SegAt(p.edge);
        if (!s)
            continue;
        V3 c;
        if (p.IsCurSegPntI()) {
            if (p.pnt >= s->Count())
                continue;
            s->CalcCp(c, p.pnt);
        } else {
            s->CalcPnt(c, p.t);
        }
        Cross(vpt, c);
        if (const DynamicArray<int>* moved = MovedOf(p.edge))
            CpSpans(vpt, *s, *moved);
    }
    for (int s = 0; s < movedCps.Count(); ++s) {
        const DynamicArray<int>* moved = movedCps[s];
        const BaseSeg<double>* seg = SegAt(s);
        if (!moved || !seg)
            continue;
        for (int m = 0; m < moved->Count(); ++m) {
            if ((*moved)[m] < 0 || (*moved)[m] >= seg->Count())
                continue;
            V3 c;
            seg->CalcCp(c, (*moved)[m]);
            vpt.DRAW_PNT(c, kPntSize, kColNew);
        }
    }
}

void DragCur::DrawShift(Viewport& vpt, const V3& target, e_PAxis view) const {
    if (!src)
        return;
    for (int k = 0; k < picks.Count(); ++k) {
        const CurPick<double>& p = *picks[k];
        if (p.IsCurSegPntI() || !p.IsCurSegT())
            continue;
        const DynamicArray<int>* moved = MovedOf(p.edge);
        const BaseSeg<double>* s = src->SegAt(p.edge);
        const BaseSeg<double>* mine = SegAt(p.edge);
        // With one moved control point it is clear which weight the pick changed; with two or more
        // that cannot be told from the list, and no pull line is drawn.
        if (!moved || moved->Count() != 1 || !s || !mine)
            continue;
        const int i = (*moved)[0];
        if (i < 0 || i >= s->Count() || i >= mine->Count())
            continue;
        V3 P, C;
        s->CalcPnt(P, p.t);
        s->CalcCp(C, i);
        V3 u = P - C;
        const double len = u.Length();
        u = len > 0 ? u / len : V3();
        // F is the foot on the ray from C through P. With C (0, 0, 0) and P (3, 4, 0), u is (0.6,
        // 0.8, 0), and a distance d of 10 puts F at (6, 8, 0). When P lies on C or d is not
        // finite, F stays at C.
        V3 F = C;
        if (len > 0) {
            const double d = BRay3<double>(C, u).ProjPntToRay(target, view);
            if (std::isfinite(d))
                F = C + u * d;
        }
        vpt.DRAW_LINE(target, F, kColSrc);
        vpt.DRAW_LINE(C, F, kColSrc);
        vpt.DRAW_PNT(F, kPntSize, kColNew);
        char text[64];
        // The weight comes from the copy, while C is the source position; with 3 digits a weight
        // of 1.5 reads 1.500.
        std::snprintf(text, sizeof text, "%.*f", vpt.WghtDigits(), mine->Weight(i));
        vpt.DRAW_TEXT_RIGHT(C, 30, text, kColNew);
    }
}

void DragCurs::Draw(Viewport& vpt) const {
    for (int i = 0; i < CurList.Count(); ++i)
        if (const auto* d = static_cast<const DragCur*>(CurList[i]))
            d->Draw(vpt);
    if (!weightMode)
        return;
    // A second pass, so the pull lines and weights are drawn after the spans and points of all
    // copies.
    for (int i = 0; i < CurList.Count(); ++i)
        if (const auto* d = static_cast<const DragCur*>(CurList[i]))
            d->DrawShift(vpt, target, view);
}
