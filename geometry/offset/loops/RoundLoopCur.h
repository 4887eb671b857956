#pragma once
// Body of the rebuilt loop of a rounded loop (RoundLoop.h): the corners
// walked in loop order, each contributing the untouched edges before it, its
// trimmed incoming piece, its round, its trimmed outgoing piece and the
// edges after it, every piece once. Included only by RCorn.cpp.

#include <memory>

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/Element.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/loops/RoundLoop.h"

template <class T>
BaseSeg<T>* RoundLoop<T>::CalcTrimSeg(const Corn* a, const Corn* b, const Seg* seg) const {
    if (seg == nullptr)
        return nullptr;
    const T t0 = a != nullptr && Corn::IsSet(a->cutOut) ? a->EndCut().t : seg->StartT();
    const T t1 = b != nullptr && Corn::IsSet(b->cutIn) ? b->StartCut().t : seg->EndT();
    if (!(t1 > t0))
        return nullptr;
    Seg* piece = seg->CloneCrop(t0, t1, nullptr, nullptr, T(1e-10));
    if (piece == nullptr)
        return nullptr;
    piece->flags = 0;
    piece->id = -1;
    piece->uniqId = seg->uniqId;
    return piece;
}

template <class T>
NurbsCurve<T>* RoundLoop<T>::CalcRoundCur(DynamicArray<unsigned>& roundI, const RoundOpt& opt,
                                          Points<T>& pnts, const Element<T>& elem,
                                          const Container<Corn>& corns) const {
    // Runs of whole edges (start, count); a count below 1 is no run.
    using EdgRun = Interval;
    if (ihI < 0 || ihI >= elem.IhCount())
        return nullptr;
    const int E = elem.EdgCount(ihI);
    if (E < 1)
        return nullptr;
    std::unique_ptr<NurbsCurve<T>> cur(new NurbsCurve<T>(&pnts));
    cur->closed = closed ? 1 : 0;
    const int growth = 2 * E;
    auto corner = [&](int32_t i) -> const Corn* { return i >= 0 && i < corns.Count() ? corns[i] : nullptr; };
    auto append = [&](Seg* s) {
        if (s != nullptr)
            cur->MoveSegBB(s, growth);
    };
    auto appendRun = [&](const EdgRun& r) {
        for (int k = 0; k < r.count; ++k) {
            Seg* s = elem.CalcEtpSeg(EdgTopo{elemI, ihI, WrapIndex((long long)r.start + k, E)});
            if (s == nullptr)
                continue;
            s->DirtyPnt();
            s->flags = 0;
            s->id = -1;
            append(s);
        }
    };
    int prevOut = -1;  // the walk's previous corner's outgoing edge
    EdgRun prevAfter;
    int firstIn = -1;
    bool firstSeen = false;
    EdgRun firstBefore;  // the first run before a corner that holds edges
    bool haveFirstBefore = false;
    int32_t k = firstCornI;
    for (int steps = 0; corner(k) != nullptr && steps < corns.Count(); ++steps) {
        const Corn& c = *corns[k];
        const int i = c.etpIn.edge, o = c.etpOut.edge;
        const Corn* prev = corner(c.prevCornI);
        const Corn* next = corner(c.nextCornI);
        EdgRun before, after;
        if (prev == nullptr)
            before = EdgRun{0, i};
        else if (prev->etpOut.edge != i)
            before =
                EdgRun{WrapIndex(prev->etpOut.edge + 1LL, E), WrapIndex(E - 1LL + i - prev->etpOut.edge, E)};
        if (next == nullptr)
            after = EdgRun{WrapIndex(o + 1LL, E), E - 1 - o};
        else if (next->etpIn.edge != o)
            after = EdgRun{WrapIndex(o + 1LL, E), next->etpIn.edge - o - 1};
        if (!(before == prevAfter))
            appendRun(before);
        if (prevOut != i)
            append(CalcTrimSeg(prev != nullptr && prev->etpOut.edge == i ? prev : nullptr, &c, c.SegIn()));
        if (Corn::IsSet(c.cutIn) && Corn::IsSet(c.cutOut)) {
            if (Seg* r = c.CalcRoundSeg(opt, e_SegType_BSpline)) {
                r->id = c.cornI;
                r->flags = kRoundSegFlag;
                roundI.Add(unsigned(cur->SegCount()), 4);
                append(r);
            }
        }
        // The first corner's incoming piece already holds this one.
        if (!(firstSeen && firstIn == o))
            append(CalcTrimSeg(&c, next != nullptr && next->etpIn.edge == o ? next : nullptr, c.SegOut()));
        if (!(haveFirstBefore && after == firstBefore) && !(after == before))
            appendRun(after);
        prevOut = o;
        prevAfter = after;
        if (!firstSeen) {
            firstIn = i;
            firstSeen = true;
        }
        if (!haveFirstBefore && before.count > 0) {
            firstBefore = before;
            haveFirstBefore = true;
        }
        k = c.nextCornI;
        if (k == firstCornI)
            break;
    }
    if (cur->SegCount() == 0)
        return nullptr;
    return cur.release();
}
