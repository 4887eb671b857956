// The patches of a rounded edge: one strip surface per pair of rails, swept
// by the round segments across the edge, and the patch edges the corner
// rounds meet.

#include <cmath>

#include "geometry/base/Points.h"
#include "geometry/curve/Element.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/SegRef.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/patch/PatchSurface.h"
#include "view/DrawTypes.h"
#include "view/Vpt.h"

namespace {

// The end patch of an interval (d 1: the last) when it is an element of out.
template <class T>
int REdgPatchEnd(const Interval& patches, const Container<Element<T>>& out, int d) {
    const int k = d == 1 ? patches.start + patches.count - 1 : patches.start;
    return k >= 0 && k < out.Count() && out[k] != nullptr ? k : -1;
}

}  // namespace

template <class T>
bool REdg<T>::IsFiniteSeg(const Seg& s) {
    for (int i = 0; i < s.Count(); ++i) {
        Vec3<T> p;
        s.CalcCp(p, i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return s.Count() > 1;
}

template <class T>
void REdg<T>::AllocEdgPatch(NewPntCnt& cnt, Container<Element<T>>& out, Points<T>& table,
                            Container<ShaEdg<T>>& edges) {
    const int n = edges.Count();
    for (int i = 0; i < n; ++i)
        if (auto* e = dynamic_cast<REdg*>(edges[i]))
            e->AllocEdgPatch(cnt, out, table, n);
}

template <class T>
void REdg<T>::AllocEdgPatch(NewPntCnt& cnt, Container<Element<T>>& out, Points<T>& table, int grow) {
    patchIntr = Interval(-1, 0);
    Interval ri, li;
    if (!CalcPatchRailsIntr(ri, li) || ri.start + ri.count > railsRight.Count() ||
        li.start + li.count > railsLeft.Count())
        return;
    const int pairs = ri.count < roundSegs.Count() ? ri.count : roundSegs.Count();
    const auto railAt = [this](int segI) -> const Seg* {
        return segI >= 0 && segI < railSegs.Count() ? railSegs[segI] : nullptr;
    };
    for (int j = 0; j < pairs; ++j) {
        const Container<Seg>* rounds = roundSegs[j];
        if (rounds == nullptr || rounds->Count() < 2)
            continue;
        const Seg* right = railAt(railsRight[ri.start + j].segI);
        const Seg* left = railAt(railsLeft[li.start + j].segI);
        if (right == nullptr || left == nullptr || !IsFiniteSeg(*right) || !IsFiniteSeg(*left))
            continue;
        bool finite = true;
        for (int k = 0; k < rounds->Count() && finite; ++k)
            finite = (*rounds)[k] != nullptr && IsFiniteSeg(*(*rounds)[k]);
        if (!finite)
            continue;
        GridSurface<T>* patch = PatchSurface<T>::CreateEdgRoundLeg(table, *right, *left, *rounds);
        if (patch == nullptr)
            continue;
        patch->AllocNewPntNoPnt(cnt);
        const int idx = out.Count();
        patch->elemIndex = idx;
        out.Add(patch, grow > 0 ? grow : 1);
        if (!HasPatches())
            patchIntr = Interval(idx, 1);
        else if (patchIntr.start + patchIntr.count == idx)
            ++patchIntr.count;
    }
    if (!HasPatches())
        return;
    // Neighbouring strips along the edge share the round between them.
    const int last = patchIntr.start + patchIntr.count - 1;
    for (int k = patchIntr.start; k < last; ++k)
        Element<T>::WeldEdg(cnt, *out[k], *out[k + 1], SurfEtp{k, 0, 1, 1}, SurfEtp{k + 1, 0, 3, 0});
    for (int k = patchIntr.start; k <= last; ++k)
        out[k]->AllocIso(1);
}

template <class T>
ElemEdgRef* REdg<T>::CalcAcwRoundSeg(const Container<Element<T>>& out, int d) const {
    if (!HasPatches())
        return nullptr;
    const int k = REdgPatchEnd(patchIntr, out, d);
    if (k < 0)
        return nullptr;
    return new ElemEdgRef(out[k], SurfEtp{k, 0, d == 1 ? 1 : 3, 0});
}

template <class T>
const BaseSeg<T>* REdg<T>::FindRoundSeg(const Container<Element<T>>& out, int d) const {
    if (!HasPatches())
        return nullptr;
    const int k = REdgPatchEnd(patchIntr, out, d);
    if (k < 0)
        return nullptr;
    const EdgTopo e{k, 0, d == 1 ? 1 : 3};
    return out[k]->IsEtpValid(e) ? out[k]->EdgSeg(e) : nullptr;
}

template <class T>
void REdg<T>::Draw(Vpt<T>& vpt, const CSys<T>* /*cs*/) const {
    for (int j = 0; j < roundSegs.Count(); ++j) {
        const Container<Seg>* rounds = roundSegs[j];
        if (rounds == nullptr)
            continue;
        for (int k = 0; k < rounds->Count(); ++k)
            if (const Seg* s = (*rounds)[k])
                s->DrawDots(vpt, 10, e_DashDot(1), e_Col(3), nullptr, nullptr);
    }
}

// The class is instantiated here, in the first of its files by name, and the
// members of the files after it one by one: a unity batch holding several of
// them then instantiates each member once (clang refuses a member
// instantiated before its class in one unit).
template class REdg<double>;
