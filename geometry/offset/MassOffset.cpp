// Curve groups: the mass offset of every group's loops and open curve.

#include <algorithm>
#include <cmath>

#include "geometry/loops/CGroups.h"

namespace {

// What a group's curve is in its group.
enum class Role { Open, Outline, Inner };

// The distances one curve is offset by, per segment ID; entries that are
// not finite offset nothing.
void FillWork(DynamicArray<double>& work, const DynamicArray<double>& offsets, OffsetMode mode, Role role) {
    work.ReAlloc(offsets.Count());
    for (int i = 0; i < offsets.Count(); ++i) {
        const double d = std::isfinite(offsets[i]) ? offsets[i] : 0.0;
        if (mode == e_OffsetMode_Both)
            work[i] = role == Role::Open ? d : std::abs(d);
        else if (role == Role::Outline)
            work[i] = std::max(0.0, d);
        else if (role == Role::Inner)
            work[i] = std::min(0.0, d);
        else
            work[i] = d;
    }
}

Vec3<double> CurStart(const Cur& c) {
    Vec3<double> p;
    c.Seg()[0]->CalcStartPos(p);
    return p;
}

Vec3<double> CurEnd(const Cur& c) {
    Vec3<double> p;
    c.Seg()[c.SegCount() - 1]->CalcEndPos(p);
    return p;
}

bool HasSegs(const Cur* c) {
    return c && c->SegCount() > 0 && c->Seg()[0] && c->Seg()[c->SegCount() - 1];
}

// The open curve of a group: one side, or both with the caps joining them.
void OffsetOpen(Curs& dest, Cur& c, const CSys<double>& cs, OffsetMode mode, bool caps,
                DynamicArray<double>& work, double shapeTol, double tol) {
    const e_CwAcw side = c.CalculateCurveACWOrient(cs) != 1 ? e_CwAcw_Acw : e_CwAcw_Cw;
    if (mode == e_OffsetMode_Side) {
        c.OffsetCurve(dest.CurList, *dest.PntStore, 0, &work, side, cs, shapeTol, tol);
        return;
    }
    const int a = dest.CurCount();
    const int madeA = c.OffsetCurve(dest.CurList, *dest.PntStore, 0, &work, e_CwAcw_Acw, cs, shapeTol, tol);
    const int b = dest.CurCount();
    const int madeB = c.OffsetCurve(dest.CurList, *dest.PntStore, 0, &work, e_CwAcw_Cw, cs, shapeTol, tol);
    if (!caps || madeA == 0 || madeB == 0 || !HasSegs(dest.CurAt(a)) || !HasSegs(dest.CurAt(b)))
        return;
    const Vec3<double> sa = CurStart(*dest.CurAt(a)), sb = CurStart(*dest.CurAt(b));
    const Vec3<double> ea = CurEnd(*dest.CurAt(a)), eb = CurEnd(*dest.CurAt(b));
    dest.AddLine(sa, sb, c.sketch, 2);
    dest.AddLine(ea, eb, c.sketch, 2);
}

}  // namespace

bool CGroups::MassOffset(Curs& dest, DynamicArray<int>* usedCurves, OffsetMode mode, bool caps,
                         DynamicArray<double>& offsets, double shapeTol, double tol) {
    // Every segment ID of the set must have its distance.
    if (offsets.Count() < segCur.Count())
        return false;
    if (mode != e_OffsetMode_Side && mode != e_OffsetMode_Both)
        return true;
    // dest may be this set: what it gains is not source.
    const int srcCount = curs.CurCount();
    DynamicArray<double> work;
    for (int g = 0; g < groups.Count(); ++g) {
        CurGroup* grp = groups[g];
        if (!grp || !IsPAxisView(grp->axis))
            continue;
        CSys<double> cs;
        cs.AllocRCSysInLeft(grp->axis);
        if (grp->openCurs.CurCount() > 0) {
            if (Cur* c = grp->openCurs.CurAt(0); HasSegs(c)) {
                FillWork(work, offsets, mode, Role::Open);
                OffsetOpen(dest, *c, cs, mode, caps, work, shapeTol, tol);
            }
            continue;
        }
        for (Role role : {Role::Outline, Role::Inner}) {
            Curs& loops = role == Role::Outline ? grp->outline : grp->inlines;
            FillWork(work, offsets, mode, role);
            for (int i = 0; i < loops.CurCount(); ++i) {
                Cur* c = loops.CurAt(i);
                if (!HasSegs(c))
                    continue;
                e_CwAcw side;
                if (mode == e_OffsetMode_Both)
                    side = role == Role::Outline ? e_CwAcw_Cw : e_CwAcw_Acw;
                else
                    side = c->CalculateCurveACWOrient(cs) != 1 ? e_CwAcw_Acw : e_CwAcw_Cw;
                c->OffsetCurve(dest.CurList, *dest.PntStore, 0, &work, side, cs, shapeTol, tol);
            }
        }
    }
    if (mode != e_OffsetMode_Both || !usedCurves)
        return true;

    // The source curves that were offset, and their segments that were not,
    // carried over one curve each.
    auto entry = [&](const BaseSeg<double>& s) {
        return s.id >= 0 && s.id < offsets.Count() ? offsets[s.id] : 0.0;
    };
    const bool sameStore = dest.PntStore == curs.PntStore;
    Remap<double> remap(*dest.PntStore, *curs.PntStore, e_RemapMode_Leg);
    for (int j = 0; j < srcCount; ++j) {
        const Cur* c = curs.CurAt(j);
        if (!c)
            continue;
        bool marked = false;
        for (int k = 0; !marked && k < c->SegCount(); ++k)
            marked = c->SegAt(k) && entry(*c->SegAt(k)) != 0;  // NaN is not 0
        if (!marked)
            continue;
        usedCurves->Add(j, 16);
        for (int k = 0; k < c->SegCount(); ++k) {
            const BaseSeg<double>* s = c->SegAt(k);
            const double d = s ? entry(*s) : 0.0;
            if (!s || !(d >= -tol && d <= tol))
                continue;
            Cur& n = *dest.CurAt(dest.AddEmptyCur(c->sketch, c->hostElem, 16));
            n.AddExCurSeg(*c, k, 1);
            // On the same table the copy keeps the points it shares.
            if (!sameStore)
                n.RemapPntLegacy(remap);
        }
    }
    return true;
}
