// Chaining curves that meet end to end.

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/RemapFast.h"
#include "modify/edit/JoinEtpNurbs.h"

namespace {

// The ray at a curve's first point, pointing into the curve.
template <class T>
void StartInnerRay(const BaseCurve<T>& c, BRay3<T>& ray) {
    // Without a first segment the ray keeps whatever value the caller passed in.
    if (const BaseSeg<T>* s = c.SegAt(0))
        s->CalcTan(ray, s->StartT());
}

// The free end of a chain link: its point and its inner ray.
template <class T>
bool FreeEnd(const BaseCurve<T>& c, int dir, int& pnt, BRay3<T>& ray) {
    // The empty case has to leave first: the branches below read the last point and dereference
    // segment 0 without a check.
    if (c.SegCount() == 0)
        return false;
    // A forward link is left through its last point, a reversed one through its first point; the
    // ray always belongs to the same end as pnt.
    if (dir == 0) {
        pnt = c.LastP().pnt;
        c.CalcEnd_InnerRay(ray);
        return true;
    }
    if (dir == 1) {
        pnt = c.SegAt(0)->PC(0).pnt;
        StartInnerRay(c, ray);
        return true;
    }
    return false;
}

}  // namespace

template <class T>
JoinEtpNurbs<T>::JoinEtpNurbs(const Nurbs<T>& m, const DynamicArray<EdgTopo>& picked, double tolerance)
    : EtpNurbs<T>(m, picked, f_Elem_All, false) {
    // Chaining matches ends by point index and measures no distance, so the tolerance is only kept
    // here and not passed on.
    this->tol = tolerance;
    AllocJoin(m);
}

template <class T>
bool JoinEtpNurbs<T>::AddNextJoinCurIOrder(DynamicArray<JoinLink>& chain, DynamicArray<bool>& used,
                                           const Nurbs<T>& m) {
    if (chain.Count() == 0)
        return false;
    const JoinLink last = chain[chain.Count() - 1];
    const auto* c = dynamic_cast<const BaseCurve<T>*>(m.ElemAt(last.elem));
    int p = -1;
    BRay3<T> endRay;
    if (!c || !FreeEnd(*c, last.dir, p, endRay))
        return false;
    // The run lists the corners of m that use point p. It comes from the corner table, which must
    // be built for m before chaining starts; an empty run simply ends the chain.
    const Interval run = m.pnts.CornerRun(p);
    if (run.count <= 0)
        return false;
    int ends = 0;
    int found = -1;
    bool foundAtStart = false;
    for (int k = run.start; k < run.start + run.count; ++k) {
        const PntTopo& u = m.pnts.topo[k];
        const auto* uc = dynamic_cast<const BaseCurve<T>*>(m.ElemAt(u.elem));
        if (!uc)
            continue;
        // A curve's start is its very first corner; other corners count only when they are the
        // curve's last point, so a curve passing through p does not add to the count.
        const bool atStart = u.loop == 0 && u.edge == 0 && u.pnt == 0;
        if (!atStart && !uc->IsLastPnt(u))
            continue;
        // The count includes the chain's own end and curves already used, so 2 means this end plus
        // one other. If curves 4 and 7 end at p, ends is 2 and found is 7; a third curve ending
        // there makes it 3 and the chain stops. When the chain comes back to its own beginning,
        // both ends belong to used curves and found stays -1.
        ++ends;
        if (u.elem < used.Count() && !used[u.elem]) {
            found = u.elem;
            foundAtStart = atStart;
        }
    }
    // Three or more curve ends at one point are a branch.
    if (ends != 2 || found < 0)
        return false;
    const auto& next = static_cast<const BaseCurve<T>&>(*m.elems[found]);
    // Entering the next curve at its start runs it forward (0), entering at its end runs it
    // reversed (1), so its far end becomes the new free end.
    JoinLink link{found, foundAtStart ? 0 : 1};
    BRay3<T> nextRay;
    if (foundAtStart)
        StartInnerRay(next, nextRay);
    else
        next.CalcEnd_InnerRay(nextRay);
    // Each successful call uses up one more curve, which is what makes the loops in AllocJoin end.
    used[found] = true;
    chain.Add(link, 8);
    rays.Add(endRay, 8);
    rays.Add(nextRay, 8);
    return true;
}

template <class T>
void JoinEtpNurbs<T>::AllocJoin(const Nurbs<T>& m) {
    const int n = m.elems.Count();
    DynamicArray<bool> used;
    used.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        used[i] = false;
    // An element without records, or a segment beyond them, counts as not picked.
    auto picked = [&](int elem, int seg) {
        const DynamicArray<ShaEtpI>* r = elem < this->etpI.Count() ? this->etpI[elem] : nullptr;
        return r && seg < r->Count() && (*r)[seg].state == e_EtpState_Picked;
    };
    DynamicArray<JoinLink> chain;
    for (int i = 0; i < n; ++i) {
        const auto* c = dynamic_cast<const BaseCurve<T>*>(m.elems[i]);
        if (!c || used[i])
            continue;
        chain.Reset();
        chain.Add(JoinLink{i, 0}, 8);
        used[i] = true;
        // A closed curve has no free end to extend, so it forms a chain of one.
        if (!c->closed) {
            while (AddNextJoinCurIOrder(chain, used, m)) {
            }
            // The other way from the first curve's start.
            const int k = chain.Count();
            // Turning the order round and flipping each direction describes the same path walked
            // backwards, which puts the start of curve i at the free end. For example (2,0),(5,1)
            // becomes (5,0),(2,1), and the next call continues from the start of curve 2.
            for (int a = 0, b = k - 1; a < b; ++a, --b) {
                const JoinLink x = chain[a];
                chain[a] = chain[b];
                chain[b] = x;
            }
            for (int a = 0; a < k; ++a)
                chain[a].dir = 1 - chain[a].dir;
            while (AddNextJoinCurIOrder(chain, used, m)) {
            }
        }
        // At least one curve keeps its direction.
        bool allReversed = true;
        // After the flip a chain of purely forward curves is all reversed, such as (5,1),(2,1); it
        // is turned back to (2,0),(5,0). A lone curve likewise returns to its own direction, while
        // a mixed chain stays as it is.
        for (int a = 0; a < chain.Count(); ++a)
            allReversed = allReversed && chain[a].dir == 1;
        if (allReversed) {
            const int k = chain.Count();
            for (int a = 0, b = k - 1; a < b; ++a, --b) {
                const JoinLink x = chain[a];
                chain[a] = chain[b];
                chain[b] = x;
            }
            for (int a = 0; a < k; ++a)
                chain[a].dir = 1 - chain[a].dir;
        }
        // Host, material and sketch come from the first link of the final order, which need not be
        // curve i.
        const auto& first = static_cast<const BaseCurve<T>&>(*m.elems[chain[0].elem]);
        auto joined = std::make_unique<NurbsCurve<T>>(&this->pnts);
        joined->hostPol = first.hostPol;
        joined->mat = first.mat;
        joined->sketch = first.sketch;
        // This is the index the joined curve will get. The output edges below use it before the
        // curve is added, so nothing else may be added to elems in between.
        const int at = this->elems.Count();
        for (int a = 0; a < chain.Count(); ++a) {
            const auto& c2 = static_cast<const BaseCurve<T>&>(*m.elems[chain[a].elem]);
            const int ns = c2.SegCount();
            for (int q = 0; q < ns; ++q) {
                // A reversed link gives its segments from last to first: with ns = 3, q = 0, 1, 2
                // reads s = 2, 1, 0.
                const int s = chain[a].dir == 0 ? q : ns - 1 - q;
                const BaseSeg<T>* seg = c2.SegAt(s);
                if (!seg)
                    continue;
                BaseSeg<T>* copy = seg->Clone();
                if (chain[a].dir == 1)
                    copy->Reverse();
                copy->DirtyPnt();
                // The pick is looked up by source segment s, but the output edge needs the
                // position in the joined curve, which is its segment count before the move.
                if (picked(chain[a].elem, s))
                    this->outEtp.Add(EdgTopo{at, 0, joined->SegCount()}, 8);
                joined->MoveSegBB(copy, ns);
            }
        }
        // An empty chain adds nothing to the result, and the unique_ptr frees the curve.
        if (joined->SegCount() == 0)
            continue;
        joined->RefreshClosed();
        joined->elemIndex = chain[0].elem;
        this->elems.Add(joined.release(), n);
        chained.Add(at, 8);
    }
    // Curves are already in the result through their chains; copying them here as well would
    // double them.
    for (int i = 0; i < n; ++i) {
        const Element<T>* el = m.elems[i];
        if (!el || el->Type() < e_ElemType_Triangle)
            continue;
        if (Element<T>* c = el->CloneDirtyPnt(this->pnts))
            this->elems.Add(c, n);
    }
    // The remap covers elems from index 0, so it has to wait until both the chains and the copies
    // are in.
    Remap<T> remap(this->pnts, &m.pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(this->elems, 0, &m.elems, m.uvNames.Count(), f_RemapFlag_None);
    this->pntBox.set = false;
    this->uvNames.Reset();
    // A null name becomes an empty string rather than being skipped, so that name indices stay
    // aligned with the source.
    for (int k = 0; k < m.uvNames.Count(); ++k)
        this->uvNames.Add(m.uvNames[k] ? m.uvNames[k]->Clone() : new DynamicString<char>(),
                          m.uvNames.Count());
    for (Element<T>* el : this->elems)
        if (el)
            el->RefreshBox();
}

// The header declares the class as an extern template, so the members defined here need these
// instantiations for callers to link.
template JoinEtpNurbs<double>::JoinEtpNurbs(const Nurbs<double>&, const DynamicArray<EdgTopo>&, double);
template bool JoinEtpNurbs<double>::AddNextJoinCurIOrder(DynamicArray<JoinLink>&, DynamicArray<bool>&,
                                                         const Nurbs<double>&);
template void JoinEtpNurbs<double>::AllocJoin(const Nurbs<double>&);
