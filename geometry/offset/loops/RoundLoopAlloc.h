#pragma once
// Body of the corners of a rounded loop (RoundLoop.h): picks checked,
// corners made and linked, their segments, setbacks and limits. Included
// only by RCorn.cpp.

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/loops/RoundLoop.h"

namespace rloop_detail {

// Whether pick pt can be a corner of loop (elem, loop) of el: a joint of the
// loop (point 0 of an edge) with an edge before it, not the last pick taken.
// A closed loop of one edge would take its one segment from itself.
template <class T>
bool IsCornerPick(const Element<T>& el, int32_t elem, int32_t loop, bool closed, const PntTopo& pt,
                  const PntTopo* before) {
    if (pt.elem != elem || pt.loop != loop || loop < 0 || loop >= el.IhCount())
        return false;
    const int E = el.EdgCount(loop);
    if (pt.edge < 0 || pt.edge >= E || pt.pnt != 0)
        return false;
    if (closed ? E < 2 : pt.edge == 0)
        return false;
    return before == nullptr || before->elem != pt.elem || before->loop != pt.loop || before->edge != pt.edge;
}

}  // namespace rloop_detail

template <class T>
template <class L>
bool RoundLoop<T>::Alloc(Container<Corn>& corns, Container<Seg>& segs, const Nurbs<T>& model, const L& picks,
                         const RoundOpt& opt, T minVal) {
    const e_RoundMode mode = RoundModeOf(opt);
    const e_RoundLimit limit = RoundLimitOf(opt);
    const int n = picks.Count();
    if (n == 0)
        return true;
    elemI = picks[0].pt.elem;
    ihI = picks[0].pt.loop;
    if (elemI < 0 || elemI >= model.elems.Count() || model.elems[elemI] == nullptr)
        return false;
    const Element<T>& el = *model.elems[elemI];
    closed = el.IsIhClosedLocked();
    bool all = true;
    int32_t prevPick = -1;
    const PntTopo* taken = nullptr;  // the pick of the last corner made
    for (int k = 0; k < n; ++k) {
        if (!rloop_detail::IsCornerPick(el, elemI, ihI, closed, picks[k].pt, taken)) {
            all = false;
            continue;
        }
        auto* c = new Corn(segs);
        corns.Add(c, 8);
        c->cornI = corns.Count() - 1;
        if (firstCornI < 0) {
            if (closed && c->prevCornI < 0 && c->nextCornI < 0) {
                c->prevCornI = c->cornI;
                c->nextCornI = c->cornI;
            }
            firstCornI = c->cornI;
        } else if (closed) {
            Corn& p = *corns[prevPick];
            c->prevCornI = p.cornI;
            c->nextCornI = p.nextCornI;
            corns[p.nextCornI]->prevCornI = c->cornI;
            p.nextCornI = c->cornI;
        } else {
            Corn& p = *corns[prevPick];
            if (p.nextCornI < 0 && c->prevCornI < 0) {
                p.nextCornI = c->cornI;
                c->prevCornI = p.cornI;
            }
        }
        c->AllocSeg(corns, model, picks[k].pt);
        c->AllocCuts(mode, T(picks[k].val), minVal);
        prevPick = c->cornI;
        taken = &picks[k].pt;
    }
    // Neighbours on one segment limit each other; every corner is met once.
    int32_t k = firstCornI;
    for (int steps = 0; k >= 0 && steps < corns.Count(); ++steps) {
        Corn& c = *corns[k];
        if (c.nextCornI < 0 || c.nextCornI >= corns.Count())
            break;
        Corn& next = *corns[c.nextCornI];
        if (c.segOutI >= 0 && c.segOutI == next.segInI && &next != &c)
            Corn::AllocLimits(limit, c, next);
        k = c.nextCornI;
        if (k == firstCornI)
            break;
    }
    return all;
}
