// The rounded edge's corners, offsets, rails and rail-end measures.

#include <cmath>
#include <limits>

#include "geometry/base/Remap.h"
#include "geometry/curve/Element.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"

namespace {

using V3d = Vec3<double>;

// 0 behind, 1 beyond, 3 level.
int32_t REdgRel(double a, double b, double tol) {
    // Within tol either way counts as level. Swapping a and b swaps behind and beyond, which
    // AllocRailsProjections uses to fill both sides.
    if (a < b - tol)
        return EdgRail::kRelBehind;
    if (a > b + tol)
        return EdgRail::kRelBeyond;
    return EdgRail::kRelLevel;
}

// The projection of p on the ray; parameter 0 for a zero direction.
V3d REdgProject(double& t, const V3d& p, const BRay3<double>& r) {
    const double uu = r.d.Dot(r.d);
    // t counts in lengths of r.d, not in distance: a point 6 along a direction of length 2 gets 3.
    // Callers that need a distance must scale it.
    t = uu > 0 ? (p - r.o).Dot(r.d) / uu : 0.0;
    return r.o + r.d * t;
}

// A ray at one end of s that points into the segment. The tangent at the end is turned round, so
// parameters grow inwards from both ends.
BRay3<double> REdgRay(const BaseSeg<double>& s, bool atEnd) {
    BRay3<double> r;
    s.CalcTan(r, atEnd ? s.EndT() : s.StartT());
    if (atEnd)
        r.d = r.d * -1.0;
    return r;
}

// The sides of a corner run on (or fold back) at its point: no turn to round.
bool REdgNoTurn(const BaseSeg<double>& in, const BaseSeg<double>& out) {
    V3d a, b;
    in.CalcTan(a, in.EndT());
    out.CalcTan(b, out.StartT());
    const double aa = a.Dot(a), bb = b.Dot(b);
    const V3d x = a.Cross(b);
    // The squared cross product is aa * bb times the squared sine of the turn, so the limit is a
    // sine of 1e-12. The negated comparisons also send NaN down the no-turn path.
    return !(aa > 0) || !(bb > 0) || !(x.Dot(x) > 1e-24 * aa * bb);
}

}  // namespace

template <class T>
bool REdg<T>::AllocOSur(const Records& records, const Container<Element<T>>& elems, const EdgTopo& edge,
                        int idx) {
    // The base link comes first because srcA, srcB and base are read right after it.
    const bool ok = OEdge<T>::AllocOSur(records, elems, edge, idx);
    const auto* left = dynamic_cast<const OSur<T>*>(this->srcA);
    const auto* right = dynamic_cast<const OSur<T>*>(this->srcB);
    // An edge lacking either offset surface is still linked and returns the base's result. Its iso
    // intervals get no segments, so AllocREdgRCornFast later turns it away on the count.
    if (left == nullptr || right == nullptr || this->base.Get() == nullptr)
        return ok;
    isoLeft = left->CalcREdgIsoSegLeft(isoSegs, this->sideA, *this->base);
    isoRight = right->CalcREdgIsoSegRight(isoSegs, this->sideB, *this->base);
    for (int i = 0; i < isoSegs.Count(); ++i) {
        isoSegs[i]->ClearPnt();
        isoSegs[i]->flags = 0;
        isoSegs[i]->id = -1;
    }
    return ok;
}

template <class T>
void REdg<T>::AllocIsoRounds(Container<ShaEdg<T>>& edges, const ArrIntrArr<T>& values, e_RoundMode mode,
                             T minVal) {
    // Summed over all edges before any corner is made, because the first edge to add corners
    // reserves room for the whole list.
    int total = 0;
    for (int i = 0; i < edges.Count(); ++i)
        if (const auto* e = dynamic_cast<const REdg*>(edges[i]); e != nullptr && e->isoRight.count > 0)
            total += e->isoRight.count;
    // Edge j takes run j of the values; edges past the last run get no corners.
    const int n = values.IntrCount() < edges.Count() ? values.IntrCount() : edges.Count();
    for (int j = 0; j < n; ++j)
        if (auto* e = dynamic_cast<REdg*>(edges[j]); e != nullptr)
            e->AllocREdgRCornFast(IntrArr<T>(values.arr, values.Intr(j)), mode, minVal, total);
}

template <class T>
void REdg<T>::AllocREdgRCornFast(const IntrArr<T>& values, e_RoundMode mode, T minVal, int total) {
    const int n = values.Count();
    // A run reaching past the value array is as wrong as a short one.
    if (corners == nullptr || n == 0 || n != values.intr.count || n != isoRight.count || n != isoLeft.count)
        return;
    // A first value of 0 leaves the whole edge unrounded, whatever the later values are.
    if (isoRight.start < 0 || isoLeft.start < 0 || isoRight.start + n > isoSegs.Count() ||
        isoLeft.start + n > isoSegs.Count() || values[0] == 0)
        return;
    if (corners->Capacity() == 0)
        corners->ReAllocMem(total > n ? total : n);
    // The corners of all edges share one container, so this edge's run starts at the present count
    // and must be filled without a break.
    cornIntr = Interval(corners->Count(), 0);
    for (int k = 0; k < n; ++k) {
        auto* c = new RCorn<T>(isoSegs);
        c->cornI = corners->Count();
        corners->Add(c, n);
        c->AllocSeg(isoRight.start + k, isoLeft.start + k);
        const Seg* in = c->SegIn();
        const Seg* out = c->SegOut();
        // A zero-length iso or a side running straight on has no corner to
        // round: its cuts stay empty.
        if (in != nullptr && out != nullptr && in->CalcLength() > 0 && out->CalcLength() > 0 &&
            !REdgNoTurn(*in, *out) && std::isfinite(T(values[k])))
            c->AllocCuts(mode, values[k], minVal);
        // One bad number discards both cuts, so a corner is never left with a cut on one side only
        // by this test, and its two offsets become 0.
        if (!c->cutIn.pnt.IsFinite() || !c->cutOut.pnt.IsFinite() || !std::isfinite(c->cutIn.t) ||
            !std::isfinite(c->cutOut.t)) {
            c->cutIn = typename RCorn<T>::CutT();
            c->cutOut = typename RCorn<T>::CutT();
        }
        ++cornIntr.count;
    }
    if (this->offsets == nullptr)
        return;
    DynamicArray<T>& offs = *this->offsets;
    // Two offsets per corner, one for each side of the edge.
    if (offs.Capacity() == 0)
        offs.ReAllocMem(2 * (total > n ? total : n));
    // The positive slice is finished before the negative one starts, so each is one unbroken
    // interval. A corner without a cut still adds a 0, which keeps entry k of a slice matched to
    // iso k.
    this->posOffsets = Interval(offs.Count(), cornIntr.count);
    for (int k = 0; k < cornIntr.count; ++k) {
        const RCorn<T>& c = *(*corners)[cornIntr.start + k];
        T v = 0;
        if (RCorn<T>::IsSet(c.cutOut) && c.SegOut() != nullptr)
            v = c.SegOut()->CalcLength(c.cutOut.t);
        offs.Add(v, cornIntr.count);
    }
    this->negOffsets = Interval(offs.Count(), cornIntr.count);
    for (int k = 0; k < cornIntr.count; ++k) {
        const RCorn<T>& c = *(*corners)[cornIntr.start + k];
        T v = 0;
        // Length up to the cut less the full length, so the value counts back from the edge: a cut
        // at 8 on an iso of length 10 gives -2.
        if (RCorn<T>::IsSet(c.cutIn) && c.SegIn() != nullptr)
            v = c.SegIn()->CalcLength(c.cutIn.t) - c.SegIn()->CalcLength();
        offs.Add(v, cornIntr.count);
    }
}

template <class T>
void REdg<T>::AllocRails(const Container<Element<T>>& out) {
    if (!IsRounded())
        return;
    // Both sides append to the same railSegs, so a rail finds its segment only through segI and
    // not by its own position.
    if (const auto* right = dynamic_cast<const OSur<T>*>(this->srcB); right != nullptr)
        right->CalcRailSeg(railSegs, railsRight, out, this->sideB);
    if (const auto* left = dynamic_cast<const OSur<T>*>(this->srcA); left != nullptr)
        left->CalcRailSeg(railSegs, railsLeft, out, this->sideA);
    // The intervals start out covering every rail. ConnectRailEndsCorn narrows them later, so
    // calling this again would undo its work.
    railRightIntr = Interval(0, railsRight.Count());
    railLeftIntr = Interval(0, railsLeft.Count());
}

template <class T>
EdgRail* REdg<T>::FindAcwEdgRailMP(int d, int c) {
    // Going round anticlockwise, side 1 is the left rails at the start but the right rails at the
    // end; the other side is the reverse.
    const bool left = (c == 1) == (d != 1);
    DynamicArray<EdgRail>& rails = left ? railsLeft : railsRight;
    const Interval& in = left ? railLeftIntr : railRightIntr;
    if (in.start < 0 || in.count <= 0 || in.start + in.count > rails.Count())
        return nullptr;
    // Taken from the interval, not the array, so dropped rails are passed over. The pointer goes
    // into the array and lasts only until that array grows.
    return &rails[d == 0 ? in.start : in.start + in.count - 1];
}

template <class T>
void REdg<T>::ConnectRailEndsCorn(Container<ShaEdg<T>>& edges, const Container<SrcShaElem<T>>& records) {
    for (int r = 0; r < records.Count(); ++r) {
        const SrcShaElem<T>* R = records[r];
        if (R == nullptr || R->srcElem == nullptr)
            continue;
        const Element<T>& el = *R->srcElem;
        // EntryAt counts edges through all loops of the surface: after a first loop of 4 edges,
        // the second loop begins at 4.
        int flat = 0;
        for (int l = 0; l < el.IhCount(); ++l) {
            const int m = el.EdgCount(l);
            for (int e = 0; e < m; ++e) {
                const int k0 = flat + e;
                // The last edge of a loop is paired with the first of the same loop, not with the
                // next loop's.
                const int k1 = flat + (e + 1) % m;
                const FwdEdgI* fa = R->EntryAt(k0);
                const FwdEdgI* fb = R->EntryAt(k1);
                if (fa == nullptr || fb == nullptr || fa->index < 0 || fb->index < 0 ||
                    fa->index >= edges.Count() || fb->index >= edges.Count())
                    continue;
                auto* A = dynamic_cast<REdg*>(edges[fa->index]);
                auto* B = dynamic_cast<REdg*>(edges[fb->index]);
                if (A == nullptr || B == nullptr || A == B || !A->HasRails() || !B->HasRails())
                    continue;
                // An edge has this surface on its right when srcB is the record, and that picks
                // which of its two rail sets meets the corner.
                const bool aRight = A->srcB == R;
                const bool bRight = B->srcB == R;
                Interval& ia = aRight ? A->railRightIntr : A->railLeftIntr;
                Interval& ib = bRight ? B->railRightIntr : B->railLeftIntr;
                const DynamicArray<EdgRail>& ra = aRight ? A->railsRight : A->railsLeft;
                const DynamicArray<EdgRail>& rb = bRight ? B->railsRight : B->railsLeft;
                const int kk = ia.count < ib.count ? ia.count : ib.count;
                for (int o = 0; o < kk; ++o) {
                    // o counts rails inwards from the corner on both edges. The corner is at the
                    // end of A and the start of B as the loop runs, so the reversed flag has
                    // opposite effects on ja and jb.
                    const int ja = fa->reversed == 1 ? ia.start + o : ia.start + ia.count - 1 - o;
                    const int jb = fb->reversed == 1 ? ib.start + ib.count - 1 - o : ib.start + o;
                    if (ja < 0 || ja >= ra.Count() || jb < 0 || jb >= rb.Count())
                        break;
                    const Seg* sa = A->railSegs.Count() > ra[ja].segI && ra[ja].segI >= 0
                                        ? A->railSegs[ra[ja].segI]
                                        : nullptr;
                    const Seg* sb = B->railSegs.Count() > rb[jb].segI && rb[jb].segI >= 0
                                        ? B->railSegs[rb[jb].segI]
                                        : nullptr;
                    if (sa == nullptr || sb == nullptr || sa->Count() < 1 || sb->Count() < 1)
                        break;
                    // The end of each rail segment that faces the corner.
                    const PRef<T>& pa = fa->reversed == 1 ? sa->PC(0) : sa->PC(sa->Count() - 1);
                    const PRef<T>& pb = fb->reversed == 1 ? sb->PC(sb->Count() - 1) : sb->PC(0);
                    // Points are matched by name, not by distance; without a match the walk moves
                    // one rail further in.
                    if (!pa.NamesSamePnt(pb))
                        continue;
                    // At o 0 the outermost rails already meet and nothing is dropped. Otherwise an
                    // interval of start 0 and count 5 becomes 1 and 4 when the corner is at its
                    // start, or 0 and 4 when it is at its end. Only the interval shrinks; the
                    // rails stay in the array.
                    if (o > 0) {
                        if (fa->reversed == 1)
                            ++ia.start;
                        --ia.count;
                        --ib.count;
                        if (fb->reversed != 1)
                            ++ib.start;
                    }
                    break;
                }
            }
            // Advanced once per loop, after all its edges, so skipped pairs do not upset the
            // count.
            flat += m;
        }
    }
}

template <class T>
void REdg<T>::AllocRailsProjections(T tol) {
    const Seg* E = this->base.Get();
    if (!HasRails() || E == nullptr)
        return;
    if (railRightIntr.start + railRightIntr.count > railsRight.Count() ||
        railLeftIntr.start + railLeftIntr.count > railsLeft.Count())
        return;
    // With a single rail on a side, the start and end references name the same rail. That works
    // because the start writes slot 0 and the end slot 1.
    EdgRail& R0 = railsRight[railRightIntr.start];
    EdgRail& R1 = railsRight[railRightIntr.start + railRightIntr.count - 1];
    EdgRail& L0 = railsLeft[railLeftIntr.start];
    EdgRail& L1 = railsLeft[railLeftIntr.start + railLeftIntr.count - 1];
    auto segOf = [this](const EdgRail& r) -> const Seg* {
        return r.segI >= 0 && r.segI < railSegs.Count() ? railSegs[r.segI] : nullptr;
    };
    const Seg* sR0 = segOf(R0);
    const Seg* sR1 = segOf(R1);
    const Seg* sL0 = segOf(L0);
    const Seg* sL1 = segOf(L1);
    if (sR0 == nullptr || sR1 == nullptr || sL0 == nullptr || sL1 == nullptr || sR0->Count() < 1 ||
        sR1->Count() < 1 || sL0->Count() < 1 || sL1->Count() < 1)
        return;
    // The end points are stored before the edge is measured, so a degenerate edge still leaves
    // them set with their flags.
    V3d p;
    sR0->CalcCp(p, 0);
    R0.pnt[0] = p;
    R0.flags |= EdgRail::kStartSet;
    sL0->CalcCp(p, 0);
    L0.pnt[0] = p;
    L0.flags |= EdgRail::kStartSet;
    sR1->CalcCp(p, sR1->Count() - 1);
    R1.pnt[1] = p;
    R1.flags |= EdgRail::kEndSet;
    sL1->CalcCp(p, sL1->Count() - 1);
    L1.pnt[1] = p;
    L1.flags |= EdgRail::kEndSet;
    // A degenerate edge gives no feet to measure against.
    const T len = E->CalcLength();
    if (!(len > 0) || !std::isfinite(len))
        return;
    // Distances along the edge, counted inwards: a and c are the right and left rail starts from
    // the edge's start, b and d the right and left rail ends from its end.
    T a = 0, b = 0, c = 0, d = 0;
    if (E->IsLSEG()) {
        const BRay3<double> e0 = REdgRay(*E, false), e1 = REdgRay(*E, true);
        const BRay3<double> r0 = REdgRay(*sR0, false), l0 = REdgRay(*sL0, false);
        const BRay3<double> r1 = REdgRay(*sR1, true), l1 = REdgRay(*sL1, true);
        R0.foot[0] = REdgProject(a, R0.pnt[0], e0);
        L0.foot[0] = REdgProject(c, L0.pnt[0], e0);
        R1.foot[1] = REdgProject(b, R1.pnt[1], e1);
        L1.foot[1] = REdgProject(d, L1.pnt[1], e1);
        // The foot of the other side's rail, projected on this rail's own ray. All four feet must
        // be known before this step.
        R0.cross[0] = REdgProject(R0.crossT[0], L0.foot[0], r0);
        L0.cross[0] = REdgProject(L0.crossT[0], R0.foot[0], l0);
        R1.cross[1] = REdgProject(R1.crossT[1], L1.foot[1], r1);
        L1.cross[1] = REdgProject(L1.crossT[1], R1.foot[1], l1);
        // The ray parameters are lengths only for a unit direction.
        const T ue0 = std::sqrt(e0.d.Dot(e0.d)), ue1 = std::sqrt(e1.d.Dot(e1.d));
        a *= ue0;
        c *= ue0;
        b *= ue1;
        d *= ue1;
    } else {
        const auto* right = dynamic_cast<const ShaElem<T>*>(this->srcB);
        const auto* left = dynamic_cast<const ShaElem<T>*>(this->srcA);
        const bool rFlat = right != nullptr && right->IsFlatSur();
        const bool lFlat = left != nullptr && left->IsFlatSur();
        // With both surfaces curved there are no feet and the relations keep their earlier values.
        if (!rFlat && !lFlat)
            return;
        using CutT = Cut<T, Vec3<T>>;
        const T big = std::numeric_limits<T>::max();
        auto footOn = [big](CutT& cut, const Seg& s, const V3d& q) {
            return s.IteratePnt(cut, q, big, 1e-10);
        };
        CutT f;
        // The distance is wanted for both sides, since the relations compare them, but the foot is
        // kept only for a flat side. If no foot is found, a stays 0.
        if (footOn(f, *E, R0.pnt[0])) {
            a = E->CalcLength(f.t);
            if (rFlat)
                R0.foot[0] = f.pnt;
        }
        // Here the other rail's end point itself is projected, where the straight case projects
        // its foot on the edge.
        if (rFlat && footOn(f, *sR0, L0.pnt[0])) {
            R0.cross[0] = f.pnt;
            R0.crossT[0] = f.t;
        }
        if (footOn(f, *E, R1.pnt[1])) {
            // Arc length from the far end: a foot 9 along an edge of length 10 gives 1, which
            // compares with d in the same sense.
            b = len - E->CalcLength(f.t);
            if (rFlat)
                R1.foot[1] = f.pnt;
        }
        if (rFlat && footOn(f, *sR1, L1.pnt[1])) {
            R1.cross[1] = f.pnt;
            R1.crossT[1] = f.t;
        }
        if (footOn(f, *E, L0.pnt[0])) {
            c = E->CalcLength(f.t);
            if (lFlat)
                L0.foot[0] = f.pnt;
        }
        if (lFlat && footOn(f, *sL0, R0.pnt[0])) {
            L0.cross[0] = f.pnt;
            L0.crossT[0] = f.t;
        }
        if (footOn(f, *E, L1.pnt[1])) {
            d = len - E->CalcLength(f.t);
            if (lFlat)
                L1.foot[1] = f.pnt;
        }
        if (lFlat && footOn(f, *sL1, R1.pnt[1])) {
            L1.cross[1] = f.pnt;
            L1.crossT[1] = f.t;
        }
        // The caller's tolerance holds for straight edges only; feet found by iteration are
        // compared at their own tolerance.
        tol = 1e-10;
    }
    // With a 0.5, c 0.2 and tol 0.1 the right rail's start is beyond and the left one's behind.
    R0.rel[0] = REdgRel(a, c, tol);
    R1.rel[1] = REdgRel(b, d, tol);
    L0.rel[0] = REdgRel(c, a, tol);
    L1.rel[1] = REdgRel(d, b, tol);
}

template <class T>
bool REdg<T>::CalcPatchRailsIntr(Interval& right, Interval& left) const {
    // ConnectRailEndsCorn may shorten one side only, and then the counts differ and AllocEdgPatch
    // builds no strips for the edge. The outputs are untouched on false.
    if (railRightIntr.start < 0 || railRightIntr.count < 1 || railRightIntr.count != railLeftIntr.count ||
        railLeftIntr.start < 0)
        return false;
    right = railRightIntr;
    left = railLeftIntr;
    return true;
}

// The class is instantiated in REdgPatch.cpp.
template bool REdg<double>::AllocOSur(const REdg<double>::Records&, const Container<Element<double>>&,
                                      const EdgTopo&, int);
template void REdg<double>::AllocIsoRounds(Container<ShaEdg<double>>&, const ArrIntrArr<double>&, e_RoundMode,
                                           double);
template void REdg<double>::AllocREdgRCornFast(const IntrArr<double>&, e_RoundMode, double, int);
template void REdg<double>::AllocRails(const Container<Element<double>>&);
template EdgRail* REdg<double>::FindAcwEdgRailMP(int, int);
template void REdg<double>::ConnectRailEndsCorn(Container<ShaEdg<double>>&,
                                                const Container<SrcShaElem<double>>&);
template void REdg<double>::AllocRailsProjections(double);
template bool REdg<double>::CalcPatchRailsIntr(Interval&, Interval&) const;
