/*
 * Brings flat curves into a unit frame and lists the handles of a curve set. Both normalizing
 * methods settle on a view axis, drop the stored points into that plane, refresh the curves so
 * that their boxes follow, hand back the size before scaling, and then scale the points. They
 * write to the point store shared by the curves, so segments and boxes are out of date until the
 * next refresh. The one-curve form can also turn the profile so that its ends lie along x.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/loops/Curs.h"

namespace {

constexpr double kShapeTol = 1e-10;

// A box without thickness is not empty: equal min and max pass, so flat curves are accepted.
bool IsBoxEmpty(const Box3<double>& b) {
    return !b.set || b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z;
}

// The thinnest axis of the box: z only when strictly thinner than x and y,
// x on equal x and y.
e_PAxis ThinnestAxis(const Box3<double>& b) {
    // Extents 5, 2, 3 give y, since the smaller of x and y (2) is not above 3 and 5 > 2. A cube
    // gives x.
    const double ex = std::fabs(b.max.x - b.min.x), ey = std::fabs(b.max.y - b.min.y),
                 ez = std::fabs(b.max.z - b.min.z);
    if (std::min(ex, ey) > ez)
        return e_PAxis_Front;
    return ex > ey ? e_PAxis_Top : e_PAxis_Right;
}

// Every stored point into the plane of the view axis: its two plane
// coordinates become x and y, z 0.
void ProjectToPlane(Points<double>& store, e_PAxis axis) {
    const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
    for (int i = 0; i < store.Count(); ++i) {
        Vec3<double>& p = store.PosM(i);
        // The right side is built in full before p is overwritten, so reading p[X] and p[Y] stays
        // correct when the axes swap places.
        p = Vec3<double>(p[X], p[Y], 0);
    }
}

// Cuts the curve with itself; true (cuts cleared) when it crosses itself.
bool IsSelfCrossing(Cur& c, e_PAxis axis) {
    Container<Index> shared;
    Cur::CutCurveBB(shared, c, c, axis, kShapeTol);
    int count = 0;
    if (const Cur::CutList* cl = c.cutCur.Get())
        for (int i = 0; i < cl->records.Count(); ++i)
            if (const CutSegLeg<double>* r = cl->records[i])
                count += r->cuts.Count();
    // The cuts are counted before this, since the count reads the records kept on the curve.
    c.ResetCuts();
    return count > 0;
}

// A scale of 1 for an extent of exactly zero.
double UnitFactor(double extent) {
    return extent == 0 ? 1 : 1 / std::fabs(extent);
}

}  // namespace

// The axis nearest to the direction of K. Ties go to z first, then y: K = (0.6, 0.6, 0.5) gives
// y's axis, e_PAxis_Top.
e_PAxis CalcCSysPlaneAxis(const CSys<double>& cs) {
    const double ax = std::fabs(cs.K.x), ay = std::fabs(cs.K.y), az = std::fabs(cs.K.z);
    if (az >= ax && az >= ay)
        return e_PAxis_Front;
    return ay >= ax ? e_PAxis_Top : e_PAxis_Right;
}

int Curs::CheckAxis() const {
    Box3<double> box;
    CalcBox(box);
    return IsBoxEmpty(box) ? -1 : ThinnestAxis(box);
}

bool Curs::NormalizeShape1d(Vec3<double>& size, int mode, e_PAxis axis) {
    Touch();
    if (CurList.Count() != 1)
        return false;
    Cur* c = CurList[0];
    if (!c || c->SegCount() < 1 || c->closed)
        return false;
    // Each segment must exist and have a control point before the first and last points are read
    // from them.
    for (int j = 0; j < c->SegCount(); ++j)
        if (!c->SegAt(j) || c->SegAt(j)->Count() < 1)
            return false;
    Points<double>& store = *PntStore;
    const int first = c->SegAt(0)->Pnt(0);
    const int last = c->LastP().pnt;
    // Ends that are not stored points would not follow the projection.
    if (!store.IsPnt(first) || !store.IsPnt(last))
        return false;
    // A 3D axis names no plane, so the thinnest side of the curve's box decides.
    if (IsPAxis3D(axis)) {
        if (IsBoxEmpty(c->box))
            return false;
        axis = ThinnestAxis(c->box);
    }
    if (IsSelfCrossing(*c, axis))
        return false;
    const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
    const Vec2<double> E(store.Pos(last)[X] - store.Pos(first)[X], store.Pos(last)[Y] - store.Pos(first)[Y]);
    // A length that is not a number is refused by the test below too, as it does not compare
    // greater than the tolerance.
    const double e = E.Length();
    // Ends that meet give no direction to align the profile with.
    if (mode == 0 && !(e > kShapeTol))
        return false;

    // The refusals all come before this line, so the points are not projected for a curve that is
    // turned down.
    ProjectToPlane(store, axis);
    if (mode == 0) {
        const Vec3<double> s0 = store.Pos(first);
        for (int i = 0; i < store.Count(); ++i)
            store.PosM(i) -= s0;
        const double dx = E.x / e, dy = E.y / e;
        // Rounding can push dx slightly past 1, where acos would give not a number.
        const double alpha = std::acos(std::clamp(dx, -1.0, 1.0));
        // acos gives only 0 to pi, so the sign of dy picks the way to turn. Ends (0, 2) apart give
        // alpha = pi/2 and a turn of 3*pi/2, which takes (0, 2) to (2, 0).
        const double turn = dy > 0 ? 2 * std::numbers::pi - alpha : alpha;
        const double ct = std::cos(turn), st = std::sin(turn);
        for (int i = 0; i < store.Count(); ++i) {
            Vec3<double>& p = store.PosM(i);
            p = Vec3<double>(p.x * ct - p.y * st, p.x * st + p.y * ct, p.z);
        }
    }
    // Needed before the box is read, so that size and scale come from the projected and turned
    // points.
    c->RefreshSegsP(store);
    const Box3<double>& b = c->box;
    size = Vec3<double>(std::fabs(b.max.x - b.min.x), std::fabs(b.max.y - b.min.y),
                        std::fabs(b.max.z - b.min.z));

    const double fx = UnitFactor(b.max.x - b.min.x), fy = UnitFactor(b.max.y - b.min.y);
    const Vec3<double> lo = b.min;
    for (int i = 0; i < store.Count(); ++i) {
        Vec3<double>& p = store.PosM(i);
        // Mode 0 needs no shift here, since its first point was already moved to the origin.
        if (mode == 1) {
            p.x -= lo.x;
            p.y -= lo.y;
        }
        p.x *= fx;
        p.y *= fy;
    }
    // The ends are written outright, so mode 0 yields exactly 0 and 1 on x, free of rounding from
    // the turn and the scale.
    if (mode == 0) {
        store.PosM(first) = Vec3<double>(0, 0, 0);
        store.PosM(last) = Vec3<double>(1, 0, 0);
    }
    c->RefreshSegsP(store);
    return true;
}

bool Curs::NormalizeShape2d(Vec3<double>& size, int /*ignored*/, e_PAxis axis) {
    Touch();
    Box3<double> box;
    CalcBox(box);
    if (IsBoxEmpty(box))
        return false;
    if (IsPAxis3D(axis))
        axis = ThinnestAxis(box);
    Points<double>& store = *PntStore;
    ProjectToPlane(store, axis);
    // Every curve is refreshed, not only the closed ones: the box below is
    // read from all of them.
    for (int i = 0; i < CurList.Count(); ++i) {
        Cur* c = CurList[i];
        if (!c)
            continue;
        c->RefreshSegsP(store);
        // The points already lie in the xy plane here, so the crossing test looks along z whatever
        // axis was projected.
        if (c->closed && IsSelfCrossing(*c, e_PAxis_Front))
            return false;
    }
    CalcBox(box);
    if (IsBoxEmpty(box))
        return false;
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y;
    size = Vec3<double>(std::fabs(dx), std::fabs(dy), 0);
    const double fx = UnitFactor(dx), fy = UnitFactor(dy);
    for (int i = 0; i < store.Count(); ++i) {
        Vec3<double>& p = store.PosM(i);
        // With x running from 2 to 6 the factor is 0.25, so a point at 3 lands on (3 - 2) * 0.25 =
        // 0.25.
        p.x = (p.x - box.min.x) * fx;
        p.y = (p.y - box.min.y) * fy;
    }
    for (int i = 0; i < CurList.Count(); ++i)
        if (Cur* c = CurList[i])
            c->RefreshSegsP(store);
    return true;
}

void Curs::CalculateCursHndPos(V3Arr& pos, DynamicArray2D<int>& curHnd, DynamicArray<int>& hndCur,
                               DynamicArray<int>& joints) const {
    const int n = CurList.Count();
    curHnd.AllocMem(n);
    for (int k = 0; k < n; ++k)
        curHnd.SetArray(0, 0, 1, 0);
    pos.ReAlloc(0);
    hndCur.ReAlloc(0);
    // Joint entries name handles of this listing only.
    joints.ReAlloc(0);
    // Keeps the three tables in step: the handle's index in pos is also its index in hndCur and
    // the entry in row k of curHnd.
    auto add = [&](int k, const BaseSeg<double>& s, int cp) {
        V3 p;
        s.CalcCp(p, cp);
        pos.Add(p, 16);
        curHnd.Add(k, pos.Count() - 1, 4, 0);
        hndCur.Add(k, 16);
        return pos.Count() - 1;
    };
    // Each usable segment gives a handle at its start, and an open curve one more at its far end.
    // An open curve of 3 segments gets 4 handles, the second and third being joints; a closed one
    // gets 3.
    for (int k = 0; k < n; ++k) {
        const Cur* c = CurList[k];
        if (!c)
            continue;
        const BaseSeg<double>* lastSeg = nullptr;
        for (int l = 0; l < c->SegCount(); ++l) {
            const BaseSeg<double>* s = c->SegAt(l);
            if (!s || s->Count() < 1)
                continue;
            const int h = add(k, *s, 0);
            if (l > 0)
                joints.Add(h, 16);
            lastSeg = s;
        }
        // The far end is added only when the curve's very last segment was usable; an earlier
        // segment does not stand in for it.
        if (!c->closed && lastSeg && c->SegAt(c->SegCount() - 1) == lastSeg)
            add(k, *lastSeg, lastSeg->Count() - 1);
    }
}
