/*
 * Runs the two passes behind a SnapNurbs and works on the picks they leave. The constructor may
 * first narrow the candidates through the tree, then the volume pass fills m_res with element
 * indices, and the exact pass reads m_res and fills m_resPicks, so the three steps depend on their
 * order. On several workers each pass writes to lists picked by g_trI and joins them in EndTR.
 * NearClipping and ExportGPick then work on m_resPicks, while the static CalcAllPicks and
 * CalcCtrlPicks build picks straight from a model without any pass.
 */
#include "geometry/mesh/nurbs/SnapNurbs.h"

#include <algorithm>
#include <cmath>

#include "foundation/PAxis.h"
#include "geometry/base/PntPick.h"
#include "geometry/curve/CurPick.h"
#include "geometry/mesh/nurbs/SnapSight.h"
#include "view/PolPick.h"

template <class T>
DynamicArray<int>& BBSnapNurbs<T>::OutIdx() {
    // Falls back to m_res whenever g_trI names no worker list, which includes the time after EndTR
    // has emptied m_trRes.
    return g_trI >= 0 && g_trI < m_trRes.Count() ? *m_trRes[g_trI] : m_res;
}

template <class T>
void BBSnapNurbs<T>::AllocTR(int cnt) {
    // Lists of an earlier run must go first: OutIdx uses g_trI as an index, so worker j has to
    // find its own list at position j.
    m_trRes.Reset();
    for (int j = 0; j < cnt; ++j)
        m_trRes.Add(new DynamicArray<int>, cnt);
}

namespace {

// Models below this size are walked element by element: the tree would cost
// more than it saves.
constexpr int kTreeMin = 64;

template <class T>
Box3<T> NodeBox(const double lo[3], const double hi[3]) {
    Box3<T> b;
    b.min = Vec3<T>(T(lo[0]), T(lo[1]), T(lo[2]));
    b.max = Vec3<T>(T(hi[0]), T(hi[1]), T(hi[2]));
    // The corners are written directly, so the box has to be marked as filled by hand.
    b.set = true;
    return b;
}

// Views that test boxes: the pass's own test on a node's box holds for every
// box inside it, a single pick's and a drag's alike.
template <class T>
struct BoxNodes {
    const Event<T>& ev;
    T thresh;
    bool Hits(const double lo[3], const double hi[3]) const {
        return ev.IsIntersectInOrtho(NodeBox<T>(lo, hi), thresh);
    }
    bool Prunes(const double lo[3], const double hi[3]) const { return !Hits(lo, hi); }
};

// A single pick in a 3D view tests spheres, each inside the box its item
// has in the tree and so inside every node's box above it: a box the sight
// of the pick misses (SnapSight) holds none that passes.
template <class T>
struct SightNodes {
    SnapSight<T> sight;

    SightNodes(const Event<T>& ev, T t) : sight(ev, t) {}
    // Errs towards keeping: a box counts as hit unless the sight can rule it out, so a hit here
    // proves nothing about the items inside, which EvalTR still tests one by one.
    bool Hits(const double lo[3], const double hi[3]) const { return !Prunes(lo, hi); }
    bool Prunes(const double lo[3], const double hi[3]) const { return sight.Prunes(lo, hi); }
};

}  // namespace

// Must run before the volume pass, because TrSize and EvalTR read m_near once m_useNear is set. An
// early return leaves the pass walking every element.
template <class T>
void BBSnapNurbs<T>::UseTree(const NearBoxes& tree) {
    const Event<T>& ev = *m_event;
    const bool view3d = ev.axis >= e_PAxis_Persp;
    // A drag in a 3D view tests the volumes' pictures, which a node's box
    // does not bound.
    if (view3d && (ev.selMode == e_MouseSelect_Box || ev.selMode == e_MouseSelect_Lasso))
        return;
    m_near.Reset();
    if (view3d)
        tree.FindBy(m_near, SightNodes<T>(ev, m_thresh));
    else
        tree.FindBy(m_near, BoxNodes<T>{ev, m_thresh});
    // Sorting the indices restores element order, which the merged result and the order of the
    // picks rest on.
    std::sort(m_near.begin(), m_near.end());
    // Kept apart from the list's size, since an empty m_near is a valid answer: nothing is near
    // and no element is tested, rather than all of them.
    m_useNear = true;
}

// The range counts positions, not elements. With m_near = {4, 9, 30} and r = (1, 2), elements 9
// and 30 are tested; without the tree the same range means elements 1 and 2.
template <class T>
void BBSnapNurbs<T>::EvalTR(const Interval& r) {
    DynamicArray<int>& out = OutIdx();
    const Event<T>& ev = *m_event;
    const bool view3d = ev.axis >= e_PAxis_Persp;
    for (int k = r.start; k < r.start + r.count; ++k) {
        const int i = m_useNear ? m_near[k] : k;
        // An index past the end and an empty slot both end up as null and are skipped, so m_res
        // holds only indices of elements that exist. The exact pass dereferences them without a
        // test of its own.
        const Element<T>* e = i < m_model->elems.Count() ? m_model->elems[i] : nullptr;
        if (!e)
            continue;
        const bool hit = view3d ? ev.IsIntersectInPersp(e->bubble, &e->box, m_thresh)
                                : ev.IsIntersectInOrtho(e->box, m_thresh);
        if (hit)
            out.Add(i, out.Count() > 0 ? out.Count() : 16);
    }
}

template <class T>
void BBSnapNurbs<T>::EndTR() {
    // With fewer than two workers there is nothing to join: the hits are expected in m_res
    // already.
    if (g_tr_cnt < 2)
        return;
    for (int j = 0; j < m_trRes.Count(); ++j)
        m_res.AddArray(*m_trRes[j]);
    m_trRes.Reset();
}

template <class T>
Container<GeomEventPick<T>>& EventSnapNurbs<T>::OutPicks() {
    return g_trI >= 0 && g_trI < m_trPicks.Count() ? *m_trPicks[g_trI] : m_resPicks;
}

template <class T>
void EventSnapNurbs<T>::AllocTR(int cnt) {
    m_trPicks.Reset();
    for (int j = 0; j < cnt; ++j)
        m_trPicks.Add(new Container<GeomEventPick<T>>, cnt);
}

// The range runs over m_res, the survivors, and i is the element index that goes into the picks.
// Box and lasso tests take their region from the event; only the single pick needs the threshold.
template <class T>
void EventSnapNurbs<T>::EvalTR(const Interval& r) {
    Container<GeomEventPick<T>>& out = OutPicks();
    const Event<T>& ev = *this->m_event;
    for (int k = r.start; k < r.start + r.count; ++k) {
        const int i = this->m_res[k];
        const Element<T>& e = *this->m_model->elems[i];
        if (ev.selMode == e_MouseSelect_Box)
            e.CalcSnapRect(out, ev, this->m_mask, i);
        else if (ev.selMode == e_MouseSelect_Lasso)
            e.CalcSnapLasso(out, ev, this->m_mask, i);
        else
            e.CalcSnap(out, ev, this->m_mask, i, double(this->m_thresh));
    }
}

template <class T>
void EventSnapNurbs<T>::EndTR() {
    if (g_tr_cnt < 2)
        return;
    // The picks are moved, not cloned, so m_resPicks owns them before the worker containers are
    // dropped. Going through the workers by index keeps the order of a run on one thread.
    for (int j = 0; j < m_trPicks.Count(); ++j)
        MoveContToCont(m_resPicks, *m_trPicks[j]);
    m_trPicks.Reset();
}

// The threshold is in scene units: at 0.02 units per pixel, 5 pixels give 0.1. Free points are
// tested last, so their picks follow those of the elements.
template <class T>
SnapNurbs<T>::SnapNurbs(const Nurbs<T>& model, const Event<T>& event, f_SnapMask mask, bool freePoints,
                        T pixels)
    : EventSnapNurbs<T>(model, event, mask, event.ScrPixSizeUnits() * pixels) {
    if (model.elems.Count() >= kTreeMin)
        this->UseTree(model.SnapTreeC());
    // The explicit type argument chooses the pass. The derived class hides TrSize, EvalTR and the
    // rest without being virtual, so leaving the argument to deduction would not run the volume
    // pass.
    TrEvalClass<BBSnapNurbs<T>>(*this, -1);
    TrEvalClass<EventSnapNurbs<T>>(*this, -1);
    if (freePoints && HasSnapBits(mask, f_SnapMask_PntKinds))
        model.pnts.CalcSnapPntNoElem(this->m_resPicks, event);
}

// The clones belong to out and the results stay as they are. Empty slots and picks without a
// geometric pick are passed over, so out may grow by fewer entries than there are results.
template <class T>
void SnapNurbs<T>::ExportGPick(Container<GeomPick<T>>& out) const {
    const Container<GeomEventPick<T>>& picks = this->m_resPicks;
    for (int i = 0; i < picks.Count(); ++i)
        if (picks[i] && picks[i]->GPick())
            out.Add(picks[i]->GPick()->Clone(), out.Count() > 0 ? out.Count() : 4);
}

template <class T>
void SnapNurbs<T>::NearClipping(e_SnapClippingMode mode, T depthRange) {
    // Any other mode leaves the picks untouched, unlike a valid mode that finds no facing pick and
    // empties them.
    if (mode != e_SnapClipping_Nearest && mode != e_SnapClipping_DepthRange)
        return;
    Container<GeomEventPick<T>>& picks = this->m_resPicks;
    const Vec3<T>& dir = this->m_event->EventRay().d;
    int best = -1;
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomEventPick<T>* p = picks[i];
        if (!p)
            continue;
        const Vec3<T>& n = p->second;
        const bool facing = (n.x == 0 && n.y == 0 && n.z == 0) || n.Dot(dir) < 0;
        // The strict comparison lets the first of several equally deep picks win, so the outcome
        // follows element order.
        if (facing && (best < 0 || p->depth < picks[best]->depth))
            best = i;
    }
    Container<GeomEventPick<T>> kept;
    if (best >= 0) {
        // The depth is copied before the pick leaves picks, as the loop below still compares
        // against it.
        const T z = picks[best]->depth;
        picks.ExcludeIntr(kept, Interval(best, 1));
        if (mode == e_SnapClipping_DepthRange)
            for (int i = 0; i < picks.Count(); ++i) {
                const GeomEventPick<T>* p = picks[i];
                // The range is tested on both sides because a pick that faces away may lie nearer
                // than the best one. With z = 10 and depthRange = 2, depths from 8 to 12 stay,
                // both ends included, whichever way they face. The null test passes over emptied
                // slots.
                if (p && p->depth - z <= depthRange && z - p->depth <= depthRange)
                    picks.ExcludeIntr(kept, Interval(i, 1));
            }
    }
    picks.Reset();
    MoveContToCont(picks, kept);
}

namespace {

// Hands p to out. Null is ignored, so callers can pass on the result of a pick factory unchecked.
template <class T>
void AddPick(Container<GeomPick<T>>& out, GeomPick<T>* p) {
    if (p)
        out.Add(p, out.Count() > 0 ? out.Count() : 16);
}

// The element kinds a mask lets connected picks cross, as Flag() bits.
inline uint32_t CtrlElemFilter(f_SnapMask mask) {
    // Bit 0x20 takes precedence over 0x10, and the other two bits add to either. A mask of 0x50
    // gives 0xC0 | 0x1C = 0xDC, 0x30 gives 0xE0, and a mask with none of the four gives 0.
    uint32_t m = 0;
    if (HasSnapBits(mask, 0x20))
        m = 0xE0;
    else if (HasSnapBits(mask, 0x10))
        m = 0xC0;
    if (HasSnapBits(mask, 0x40))
        m |= 0x1C;
    if (HasSnapBits(mask, 0x08))
        m |= 0x08;
    return m;
}

}  // namespace

template <class T>
Interval SnapNurbs<T>::CalcAllPicks(Container<GeomPick<T>>& out, const Nurbs<T>& model, f_SnapMask mask) {
    // Remembered because out may already hold picks: with 5 before and 3 added, the interval
    // returned is (5, 3).
    const int first = out.Count();
    const T none = CurPick<T>::kUnsetT;
    const uint32_t mk = uint32_t(mask);
    if (mk & 0xF8u)
        for (int i = 0; i < model.elems.Count(); ++i)
            if (const Element<T>* e = model.elems[i]; e && (e->ElemSNapMask() & mk))
                AddPick(out, e->CalcElemPick(i));
    if (mk & uint32_t(f_SnapMask_EdgKinds))
        for (int i = 0; i < model.elems.Count(); ++i) {
            const Element<T>* e = model.elems[i];
            // The do loop below handles an edge before it asks for the next, so an element without
            // edges has to be left out here.
            if (!e || e->CalcElemEdgCount() == 0)
                continue;
            const uint32_t f = e->Flag();
            EdgTopo edge{i, 0, 0};
            do {
                // The chain adds at most one pick per edge. The element's flag decides the kind:
                // bits 0x03 are curves, 0x1C polygons, and values above 31 surfaces.
                if ((mk & f_SnapMask_CurSeg) && (f & 3))
                    AddPick(out, new CurPick<T>(i, edge.edge, -1, none));
                else if ((mk & f_SnapMask_SurfEdg) && f > 31 && !e->IsEdgNone(edge))
                    AddPick(out, e->CalcElemEdgPick(edge));
                else if ((mk & f_SnapMask_PolEdg) && (f & 0x1C))
                    AddPick(out, new PolPick<T>(i, edge.loop, edge.edge, -1, none));
            } while (e->IterElemEdgFwd(edge));
        }
    if (mk & uint32_t(f_SnapMask_PntKinds)) {
        if (mk & f_SnapMask_FreePnt)
            for (int p = 0; p < model.pnts.Count(); ++p)
                AddPick(out, new PntPick<T>(p));
        for (int i = 0; i < model.elems.Count(); ++i) {
            const Element<T>* e = model.elems[i];
            if (!e || !e->IsPt())
                continue;
            const uint32_t f = e->Flag();
            const bool cur = (mk & f_SnapMask_CurCp) && (f & 3);
            const bool pol = (mk & f_SnapMask_PolEdg) && (f & 0x1C);
            if (!cur && !pol)
                continue;
            PntTopo pt = e->FirstTopo();
            // The element does not know its own index, so it is filled in before the walk starts.
            pt.elem = i;
            do {
                if (cur)
                    AddPick(out, new CurPick<T>(i, pt.edge, pt.pnt, none));
                else
                    AddPick(out, new PolPick<T>(i, pt.loop, pt.edge, pt.pnt, none));
            } while (e->IterElemShaP(pt));
        }
    }
    return Interval(first, out.Count() - first);
}

// Edges and elements are collected separately, each with its own visited marks over all seeds, so
// overlapping seeds add nothing twice. Seeds that are null or whose element is gone are skipped.
template <class T>
void SnapNurbs<T>::CalcCtrlPicks(Container<GeomPick<T>>& out, const Nurbs<T>& model,
                                 const Container<GeomEventPick<T>>& seeds, f_SnapMask mask) {
    const f_Elem filter = f_Elem(CtrlElemFilter(mask));
    const T none = CurPick<T>::kUnsetT;
    if (HasSnapBits(mask, f_SnapMask_EdgKinds)) {
        DynamicArray<int> offsets;
        // Gives every edge of the model one flat number, so a single array of marks covers all
        // elements.
        const int total = model.CalcEtpCount(offsets);
        DynamicArray<bool> visited;
        visited.ReAlloc(total);
        for (int k = 0; k < total; ++k)
            visited[k] = false;
        // The one place that marks and adds edges. An edge without a valid number or already taken
        // is dropped silently, which lets the callers offer whole loops and faces freely.
        auto take = [&](const EdgTopo& e, bool curve) {
            const int g = model.GlobalEtpIndex(offsets, e);
            if (g < 0 || visited[g])
                return;
            visited[g] = true;
            const Element<T>& el = *model.elems[e.elem];
            AddPick(out, curve ? new CurPick<T>(e.elem, e.edge, -1, none) : el.CalcElemEdgPick(e));
        };
        for (int s = 0; s < seeds.Count(); ++s) {
            const GeomPick<T>* p = seeds[s] ? seeds[s]->GPick() : nullptr;
            const Element<T>* el = p ? model.ElemAt(p->ItemI()) : nullptr;
            if (!el || el->CalcElemEdgCount() == 0)
                continue;
            const int i = p->ItemI();
            if (el->Flag() & 3) {
                EdgTopo e{i, 0, 0};
                do
                    take(e, true);
                while (el->IterElemEdgFwd(e));
            } else if (p->IsEdgI()) {
                const EdgTopo start{i, p->Ih(), p->EdgI()};
                const int g = model.GlobalEtpIndex(offsets, start);
                // The edge came in with an earlier seed, so its loop is not walked again.
                if (g < 0 || visited[g])
                    continue;
                // The walk gets a copy of the marks. If it marked edges in visited itself, take
                // would then refuse the very edges the walk had found.
                DynamicArray<bool> used;
                used.ReAlloc(total);
                for (int k = 0; k < total; ++k)
                    used[k] = visited[k];
                DynamicArray<EdgTopo> loop;
                model.CalcSurEtpLoop(loop, used, offsets, filter, start);
                // A walk that finds nothing still yields the picked edge.
                if (loop.Count() == 0)
                    loop.Add(start, 1);
                for (int k = 0; k < loop.Count(); ++k)
                    take(loop[k], false);
            } else {
                EdgTopo e{i, 0, 0};
                do
                    take(e, false);
                while (el->IterElemEdgFwd(e));
            }
        }
    }
    // 0x78 joins the four bits that CtrlElemFilter reads.
    if (HasSnapBits(mask, 0x78)) {
        DynamicArray<bool> visited;
        visited.ReAlloc(model.elems.Count());
        for (int k = 0; k < model.elems.Count(); ++k)
            visited[k] = false;
        DynamicArray<int> found;
        for (int s = 0; s < seeds.Count(); ++s) {
            const GeomPick<T>* p = seeds[s] ? seeds[s]->GPick() : nullptr;
            const int i = p ? p->ItemI() : -1;
            // The order matters: a seed without an element has i = -1, and ElemAt must reject it
            // before visited is indexed.
            if (!model.ElemAt(i) || visited[i])
                continue;
            found.Reset();
            // The same visited goes to every call and this loop sets no marks itself, so it relies
            // on CalcConnected to mark what it reaches. A later seed in a group already found is
            // then skipped.
            model.CalcConnected(found, visited, filter, i);
            for (int k = 0; k < found.Count(); ++k)
                if (const Element<T>* e = model.ElemAt(found[k]))
                    AddPick(out, e->CalcElemPick(found[k]));
        }
    }
}

// The header declares these instantiations extern and the bodies are only here, so another scalar
// type needs its own lines in both places.
template class BBSnapNurbs<double>;
template class EventSnapNurbs<double>;
template class SnapNurbs<double>;
