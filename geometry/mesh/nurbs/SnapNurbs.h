#pragma once
// Snap candidates of one NURBS model for one event, found in two passes: the
// bounding volumes of all elements against the cursor, box or lasso, then
// the exact element tests of the survivors. Each pass splits its range over
// worker threads when it is large (TrEvalClass); the workers read the model
// and the event and write only their own lists, merged in worker order, so
// the result equals a run on one thread. SnapNurbs walks the model's tree of
// bounding volumes (Nurbs::SnapTreeC) first: the first pass then tests only
// the volumes near the cursor, with the very test and in the very order of
// the plain walk over every element (which the pass classes keep without a
// tree), and its range to split is theirs.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/curve/segments/PlanarSeg.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "view/Event.h"
#include "view/EventPick.h"
#include "view/SnapMask.h"

// How NearClipping thins a result: 0 keeps the nearest pick facing the
// viewer, 1 keeps it first and the picks within a depth range of it after.
enum e_SnapClippingMode : int32_t {
    e_SnapClipping_Nearest = 0,
    e_SnapClipping_DepthRange = 1,
};

// The bounding-volume pass: indices of the elements whose volume lies under
// the cursor (or meets the swept box or lasso), in element order.
template <class T>
class BBSnapNurbs {
public:
    // Ranges up to this many elements stay on the calling thread.
    static constexpr int kAloneMax = 99999;

    BBSnapNurbs(const Nurbs<T>& model, const Event<T>& event, f_SnapMask mask, T thresh)
        : m_model(&model), m_event(&event), m_mask(mask), m_thresh(thresh) {}
    BBSnapNurbs(const BBSnapNurbs&) = delete;
    BBSnapNurbs& operator=(const BBSnapNurbs&) = delete;

    // ---- the worker split (TrEvalClass)
    int TrSize() const { return m_useNear ? m_near.Count() : m_model->elems.Count(); }
    bool TrIsAlone(int n) const { return n <= kAloneMax; }
    void AllocTR(int cnt);
    void EvalTR(const Interval& r);
    void EndTR();

    const Nurbs<T>& Model() const { return *m_model; }
    const Event<T>& Ev() const { return *m_event; }
    f_SnapMask Mask() const { return m_mask; }
    T Thresh() const { return m_thresh; }
    // Surviving element indices.
    const DynamicArray<int>& Result() const { return m_res; }
    // The elements the bounding pass tests: those tree (the model's) finds
    // near the cursor, in element order, where the view lets a node's box
    // answer for the volumes below it; else every element.
    void UseTree(const NearBoxes& tree);

protected:
    // The list a run appends to: its worker's, or the result off the workers.
    DynamicArray<int>& OutIdx();

    const Nurbs<T>* m_model;  // not owned
    const Event<T>* m_event;  // not owned
    f_SnapMask m_mask;
    T m_thresh;  // scene units
    bool m_useNear = false;
    DynamicArray<int> m_near;  // what the tree found
    Container<DynamicArray<int>> m_trRes;
    DynamicArray<int> m_res;
};

// The exact pass over the survivors of the first.
template <class T>
class EventSnapNurbs : public BBSnapNurbs<T> {
public:
    // Up to this many survivors stay on the calling thread.
    static constexpr int kAloneMax = 15;

    using BBSnapNurbs<T>::BBSnapNurbs;

    int TrSize() const { return this->m_res.Count(); }
    bool TrIsAlone(int n) const { return n <= kAloneMax; }
    void AllocTR(int cnt);
    void EvalTR(const Interval& r);
    void EndTR();

    // The picks found, in element order (owned).
    const Container<GeomEventPick<T>>& ResultPicks() const { return m_resPicks; }
    Container<GeomEventPick<T>>& ResultPicksM() { return m_resPicks; }

protected:
    Container<GeomEventPick<T>>& OutPicks();

    Container<Container<GeomEventPick<T>>> m_trPicks;
    Container<GeomEventPick<T>> m_resPicks;
};

template <class T>
class SnapNurbs : public EventSnapNurbs<T> {
public:
    // Runs both passes over model for event; mask's point kinds with
    // freePoints also test the points no element uses. pixels sets the
    // threshold: the event's pixel size times it.
    SnapNurbs(const Nurbs<T>& model, const Event<T>& event, f_SnapMask mask, bool freePoints, T pixels);

    // Appends a clone of the geometric pick of every result pick.
    void ExportGPick(Container<GeomPick<T>>& out) const;
    // Appends a pick of everything of model that mask allows: whole
    // elements by their snap mask, curve segments, surface and polygon
    // edges, free points and the points of curves and polygons (parameters
    // unset). The interval of what was appended.
    static Interval CalcAllPicks(Container<GeomPick<T>>& out, const Nurbs<T>& model, f_SnapMask mask);
    // Appends the picks connected to the seeds: with an edge kind the rest
    // of a picked curve, the loop of edges through a picked edge (across the
    // surfaces mask allows), every edge of a picked face; with an element
    // kind the elements connected to a seed's element. Each once.
    static void CalcCtrlPicks(Container<GeomPick<T>>& out, const Nurbs<T>& model,
                              const Container<GeomEventPick<T>>& seeds, f_SnapMask mask);

    // Keeps the nearest result pick facing the viewer (normal zero or
    // against the event ray); mode 1 also the picks within depthRange of
    // it, after it in their order. No facing pick removes all.
    void NearClipping(e_SnapClippingMode mode, T depthRange);
};

// The segment of edge candidate i of the snap lists in their work-plane
// system (positions only); the caller owns it. Null when the candidate or its
// model is gone or the model lacks the edge.
template <class T>
BaseSeg2<T>* CloneEdgSnap2D(const EventSnaps<T>& snaps, int i) {
    const GeomEventPick<T>* p = snaps.Edg(i);
    const BaseSeg<T>* s = p ? p->CalcEdgSeg() : nullptr;
    return s ? s->CloneTo2D(snaps.workCs, e_CloneP_NoPnt) : nullptr;
}

extern template class BBSnapNurbs<double>;
extern template class EventSnapNurbs<double>;
extern template class SnapNurbs<double>;
