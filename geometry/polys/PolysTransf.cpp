// Polygon sets: frame changes, moves, rotations, scales and mirrors.

#include <cmath>

#include "foundation/PlaneGeom.h"
#include "geometry/polys/Polys.h"

namespace {

// The first slot of the last count of n, the count clamped to [0, n].
int LastFrom(int count, int n) {
    // For n = 10, a count of 3 gives slot 7, a count of 12 gives 0, and a count of 0 gives 10, so
    // a loop from there to n does nothing.
    return count <= 0 ? n : (count >= n ? 0 : n - count);
}

}  // namespace

void Polys::RefreshBoxes() {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->SetBox();
}

void Polys::RefreshBoxesLast(int count) {
    for (int i = LastFrom(count, pols.Count()); i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->SetBox();
}

void Polys::RefreshSurfs() {
    for (int i = 0; i < surfs.Count(); ++i)
        if (Surf* s = surfs[i]) {
            s->RefreshP_leg();
            s->RefreshBoxRecur();
        }
}

void Polys::TransfCStoWORLD(const CSys<double>& cs) {
    // Pos3(...) hands over a copy of the point: the result is written to the same slot, and
    // without the copy the input could change while it is still being read.
    for (int i = 0; i < pnts.Count(); ++i)
        cs.CalcPntIjkToWorld(pnts.PosM(i), Pos3(pnts.Pos(i)));
    Reset2D();
    // Boxes and surfaces come after the loop because they have to follow the new coordinates.
    RefreshBoxes();
    RefreshSurfs();
}

void Polys::TransfWORLDtoCS(const CSys<double>& cs) {
    for (int i = 0; i < pnts.Count(); ++i)
        cs.CalcPntWorldToIjk(pnts.PosM(i), Pos3(pnts.Pos(i)));
    Reset2D();
    RefreshBoxes();
    RefreshSurfs();
}

void Polys::TransfPolysXY(const CSys<double>& cs) {
    TransfWORLDtoCS(cs);
}

// The same point change as TransfCStoWORLD, but the frames of the shpInsts go along with the
// points.
void Polys::TransfAuto(const CSys<double>& cs) {
    for (int i = 0; i < pnts.Count(); ++i)
        cs.CalcPntIjkToWorld(pnts.PosM(i), Pos3(pnts.Pos(i)));
    for (int i = 0; i < shpInsts.Count(); ++i)
        if (shpInsts[i])
            cs.CalcCSysIjkToWorld(shpInsts[i]->cs);
    Reset2D();
    RefreshBoxes();
    RefreshSurfs();
}

void Polys::TransfRightCStoPlatfCS(const CSys<double>& frame) {
    // A copy, since frame may refer to the cs of one of the shpInsts, which the loop below can
    // change before the handedness test reads it.
    const CSys<double> cs = frame;
    for (int i = 0; i < pnts.Count(); ++i)
        cs.CalcPntIjkToWorld(pnts.PosM(i), Pos3(pnts.Pos(i)));
    for (int i = 0; i < shpInsts.Count(); ++i)
        if (shpInsts[i])
            shpInsts[i]->TransfCStoWorld(cs);
    Reset2D();
    // The host is left-handed: a right-handed frame turns every face over.
    if (cs.K.Dot(cs.I.Cross(cs.J)) > 0)
        FlipPolysUV();
    RefreshBoxes();
    RefreshSurfs();
}

void Polys::FreezeToCS(const CSys<double>& cs, double tol) {
    // d is the offset along K counted in lengths of K, and tol is compared in that same unit. With
    // K = (0, 0, 2) and a point 3 above O, d = 6 / 4 = 1.5.
    const double kk = cs.K.Dot(cs.K);
    for (int i = 0; i < pnts.Count(); ++i) {
        const Pos3 p = pnts.Pos(i);
        const double d = kk == 0 ? 0 : (p - cs.O).Dot(cs.K) / kk;
        if (std::fabs(d) < tol)
            ProjectionPntToPlane(pnts.PosM(i), p, cs.O, cs.K);
    }
}

void Polys::MoveVex(const Pos3& v) {
    for (int i = 0; i < pnts.Count(); ++i) {
        pnts[i].pos += v;
        // A new point stays new after a move; any other state becomes moved.
        if (pnts[i].state != e_PntState_New)
            pnts[i].state = e_PntState_Moved;
    }
    for (int i = 0; i < pols.Count(); ++i)
        if (Pol* f = pols[i]) {
            // A translation keeps every extent, so shifting the box and the bubble's centre is
            // enough and no corner has to be read again.
            f->box.min += v;
            f->box.max += v;
            f->bubble.cent += v;
        }
}

// The two counts work independently and zero skips that half. The faces counted must be the ones
// whose corners are among the points counted, or their boxes part from their geometry.
void Polys::MoveLast(const Pos3& v, int polCount, int pntCount) {
    if (pntCount > 0)
        for (int i = LastFrom(pntCount, pnts.Count()); i < pnts.Count(); ++i)
            pnts[i].pos += v;
    if (polCount > 0)
        for (int i = LastFrom(polCount, pols.Count()); i < pols.Count(); ++i)
            if (Pol* f = pols[i]) {
                f->box.min += v;
                f->box.max += v;
                f->bubble.cent += v;
            }
}

void Polys::RotateAcwLast(const CSys<double>& cs, double angle, int polCount, int pntCount) {
    if (pntCount > 0)
        for (int i = LastFrom(pntCount, pnts.Count()); i < pnts.Count(); ++i)
            cs.RotatePntACW(pnts.PosM(i), angle);
    // Unlike in MoveLast, the boxes are rebuilt: a turn changes the extents along the axes, so the
    // old corners cannot simply be carried over.
    if (polCount > 0)
        RefreshBoxesLast(polCount);
}

void Polys::ScaleLast(const CSys<double>& cs, double factor, int type, int polCount, int pntCount) {
    if (pntCount > 0)
        for (int i = LastFrom(pntCount, pnts.Count()); i < pnts.Count(); ++i) {
            Pos3& p = pnts.PosM(i);
            switch (type) {
                case 0: {
                    const double ii = cs.I.Dot(cs.I);
                    if (ii == 0)
                        break;
                    const Pos3 q = cs.O + cs.I * ((p - cs.O).Dot(cs.I) / ii);
                    p = cs.O + (q - cs.O) * factor + (p - q);
                    break;
                }
                case 1:
                case 2: {
                    Pos3 l;
                    cs.CalcPntWorldToIjk(l, p);
                    l.x *= factor;
                    l.y *= factor;
                    // The absolute value keeps a negative factor from mirroring: x and y both
                    // change sign, which is a half turn about K, while z keeps its side.
                    if (type == 2)
                        l.z *= std::fabs(factor);
                    cs.CalcPntIjkToWorld(p, l);
                    break;
                }
                default:
                    break;
            }
        }
    if (polCount > 0)
        RefreshBoxesLast(polCount);
}

void Polys::MirrorMove(const CSys<double>& cs, const Pos3& a, const Pos3& b) {
    cs.MirrorPnts(pnts, a, b);
    // Mirroring reverses the sense in which corners run round a face, so the flip belongs to the
    // mirror and must stay paired with it.
    Flip();
    RefreshBoxes();
}
