#pragma once
// Bodies of the offset loop's exports (OffsetLoop.h): the count of what is
// handed out, world copies grouped into chains with their source elements,
// and curves chained at their shared points. Included only by
// OffsetLoopExport.cpp.

#include <algorithm>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/loops/OffsetLoop.h"

namespace oexport_detail {

template <class T>
const PRef<T>& FirstP(const BaseSeg<T>& s) {
    return s.PC(0);
}
template <class T>
const PRef<T>& LastP(const BaseSeg<T>& s) {
    return s.PC(s.Count() - 1);
}

template <class T>
bool IsClosedOrLocked(const BaseSeg<T>& s) {
    return s.closed != 0 || s.IsLocked();
}

// What o hands on: its pieces, else its offset alone (none without one).
template <class T, class F>
void ForEachResult(const OSeg<T>& o, F&& f) {
    if (o.pieces.Count() > 0) {
        for (const BaseSeg<T>* s : o.pieces)
            if (s != nullptr && s->Count() > 0)
                f(*s);
    } else if (!o.offset.IsNull() && o.offset->Count() > 0) {
        f(*o.offset);
    }
}

// The world copies of one export in chain order. joinNext[i] marks an entry
// whose end the export itself made to meet the next entry's start (a cap and
// its piece), which then chain even without a point number.
template <class T>
struct ExportList {
    Container<BaseSeg<T>> segs;
    DynamicArray<uint8_t> joinNext;

    void Reserve(int n) {
        segs.ReAllocMem(n);
        joinNext.ReAllocMem(n);
    }
    // False for no segment (nothing added).
    bool Add(BaseSeg<T>* s) {
        if (s == nullptr)
            return false;
        segs.Add(s, 16);
        joinNext.Add(0, 16);
        return true;
    }
    // Marks the last entry as meeting whatever comes next.
    void JoinLast() {
        if (joinNext.Count() > 0)
            joinNext[joinNext.Count() - 1] = 1;
    }
    bool Chained(int i, int j) const {
        const BaseSeg<T>* a = segs[i];
        const BaseSeg<T>* b = segs[j];
        return (joinNext[i] != 0 && j == i + 1) || LastP(*a).NamesSamePnt(FirstP(*b));
    }
};

// The curves of an export list: runs of entries that chain are taken in
// order, from an entry that does not follow the one before it, into curves
// over points; out gets those that are valid (and closed when closedOnly).
// The list's entries are used up.
template <class T, class E>
void AssembleCurs(Points<T>& points, Container<E>& out, ExportList<T>& list, bool closedOnly, int hint) {
    using Seg = BaseSeg<T>;
    Container<Seg>& segs = list.segs;
    const int n = segs.Count();
    if (n == 0)
        return;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int prev = i == 0 ? n - 1 : i - 1;
        if (!list.Chained(prev, i)) {
            start = i;
            break;
        }
    }
    int left = n;
    int pos = start;
    // The next entry still in the list from j on, wrapping; -1 for none.
    auto nextLeft = [&](int j) {
        for (int k = 0; k < n; ++k) {
            const int i = (j + k) % n;
            if (segs[i] != nullptr)
                return i;
        }
        return -1;
    };
    auto take = [&](NurbsCurve<T>& cur, int i) {
        Seg* s = segs[i];
        segs.items[i] = nullptr;
        --left;
        s->NormalizeKnot();
        // The chain grows by what it holds (at least 4): a long curve is
        // copied a few times, not once every four segments.
        cur.MoveSegBB(s, std::max(4, cur.SegCount()));
        pos = i;
    };
    while (left > 0) {
        const int i0 = nextLeft(pos);
        if (i0 < 0)
            break;
        auto* cur = new NurbsCurve<T>(&points);
        const bool whole = IsClosedOrLocked(*segs[i0]);
        int lastI = i0;
        take(*cur, i0);
        while (!whole && left > 0) {
            // The entry that starts where the curve ends, searched from here.
            auto follows = [&](int i) {
                if (segs[i] == nullptr || IsClosedOrLocked(*segs[i]))
                    return false;
                return (list.joinNext[lastI] != 0 && i == lastI + 1) ||
                       cur->LastP().NamesSamePnt(FirstP(*segs[i]));
            };
            int found = -1;
            for (int k = 0; k < n && found < 0; ++k)
                if (follows((pos + k) % n))
                    found = (pos + k) % n;
            if (found < 0)
                break;
            lastI = found;
            take(*cur, found);
        }
        cur->RefreshClosed();
        if (!cur->IsValidShaP() || (closedOnly && !cur->closed))
            delete cur;
        else
            out.Add(cur, hint > 0 ? hint : 1);
    }
}

}  // namespace oexport_detail

template <class T>
int OffsetLoop<T>::CalcFinalSegCount(bool withEnds) const {
    int n = 0;
    for (const OS* o = First(); o != nullptr; o = Next(o)) {
        if (o->pieces.Count() > 0) {
            // Empty slots: parts the intersection pass dropped.
            for (const Seg* s : o->pieces)
                n += s != nullptr && s->Count() > 0 ? 1 : 0;
        } else if (!o->offset.IsNull())
            n += 1;
    }
    if (withEnds && !closed)
        n += 2;
    return n;
}

template <class T>
void OffsetLoop<T>::ExportOloopSegments(DynamicArray<OS*>& oSegs, Container<Container<Seg>>& chains) const {
    using namespace oexport_detail;
    auto sl = SegBuff_GetScopeSL();
    Container<Seg>& work = sl->Buff();
    work.Reset();
    for (OS* o = First(); o != nullptr; o = Next(o)) {
        ForEachResult(*o, [&](const Seg& s) {
            Seg* c = s.CloneCsToWorld(cs, e_CloneP_Pnt);
            if (c == nullptr)
                return;
            c->id = oSegs.Count();
            c->flags = f_OSegOrigin_Export;
            work.Add(c, 16);
            oSegs.Add(o, 16);
        });
    }
    while (work.Count() > 0) {
        auto* chain = new Container<Seg>();
        for (int i = 0; i < work.Count(); ++i) {
            Seg* c = work[i];
            const bool whole = IsClosedOrLocked(*c);
            // A copy closed on itself is a chain of its own.
            if (whole && chain->Count() > 0)
                continue;
            if (whole || chain->Count() == 0 || LastP(*chain->Last()).NamesSamePnt(FirstP(*c))) {
                chain->Add(c, 8);
                work.items[i] = nullptr;
                if (whole)
                    break;
            }
        }
        // The copies left keep their order for the next scan.
        work.Delete(DynamicArray<int>());
        if (chain->Count() > 0)
            chains.Add(chain, 4);
        else
            delete chain;
    }
}

template <class T>
template <class E>
void OffsetLoop<T>::ExportOloopCurs(Points<T>& points, Container<E>& out, bool caps, bool skipCopies,
                                    bool closedOnly, const f_SegFlag* filter, int hint) const {
    using namespace oexport_detail;
    const bool withCaps = caps && !closed;
    ExportList<T> list;
    auto world = [&](const Seg& s) { return s.CloneCsToWorld(cs, e_CloneP_Pnt); };
    for (const OS* o = First(); o != nullptr; o = Next(o)) {
        if (o->offset.IsNull() && o->pieces.Count() == 0)
            continue;
        if (skipCopies && o->kind == e_OSegKind_Copy)
            continue;
        const Seg* first = o->pieces.Count() > 0 ? o->pieces[0] : o->offset.Get();
        const Seg* last = o->pieces.Count() > 0 ? o->pieces.Last() : o->offset.Get();
        const bool hasBase = !o->base.IsNull() && o->base->Count() > 0;
        // A cap meets its piece only when that piece is handed out too.
        const bool startCap = withCaps && hasBase && o->prev.Get() == nullptr && first != nullptr &&
                              first->Count() > 0 &&
                              list.Add(world(LineSegment<T>(FirstP(*o->base), FirstP(*first), *o->base)));
        const Seg* added = nullptr;
        ForEachResult(*o, [&](const Seg& s) {
            if (filter != nullptr && (s.flags & *filter) == 0)
                return;
            Seg* c = world(s);
            if (c == nullptr)
                return;
            if (startCap && &s == first)
                list.JoinLast();
            list.Add(c);
            added = &s;
        });
        if (withCaps && hasBase && o->next.Get() == nullptr && last != nullptr && last->Count() > 0) {
            if (added == last)
                list.JoinLast();
            list.Add(world(LineSegment<T>(LastP(*last), LastP(*o->base), *o->base)));
        }
    }
    AssembleCurs(points, out, list, closedOnly, hint);
}

template <class T>
template <class E>
void OffsetLoop<T>::ExportCopiesCurs(Points<T>& points, Container<E>& out, Container<Seg>& copies,
                                     bool closedOnly, int hint) {
    oexport_detail::ExportList<T> list;
    list.Reserve(copies.Count());
    for (int i = 0; i < copies.Count(); ++i) {
        list.Add(copies.items[i]);
        copies.items[i] = nullptr;
    }
    copies.count = 0;
    oexport_detail::AssembleCurs(points, out, list, closedOnly, hint);
}
