// Curve groups of a curve set: grouping, the inner loops copied out and the
// picks of hole loops.

#include "geometry/loops/CGroups.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <optional>
#include <typeinfo>

#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"

CGroups::CGroups(Curs& set, e_PAxis axis, double dist) : curs(set) {
    Alloc(axis, dist);
}

CGroups::CGroups(Curs& set, e_PAxis axis, double dist, bool lone) : curs(set), m_lone(lone) {
    Alloc(axis, dist);
}

CGroups::~CGroups() {
    groups.Reset();
    segCur.Reset();
}

e_PAxis CGroups::GroupAxis(e_PAxis axis) const {
    if (axis == e_PAxis_None || IsPAxisView(axis))
        return axis;
    return e_PAxis(curs.CheckAxis());
}

e_PAxis CGroups::Restart(e_PAxis axis) {
    groups.Reset();
    if (axis == e_PAxis_None)
        return e_PAxis_None;
    curs.SetUniqueSegID(segCur);
    return GroupAxis(axis);
}

namespace {

// Starts loading the bytes of an object.
[[gnu::always_inline]] inline void SeedReadAhead(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(c + b);
    __builtin_prefetch(c + bytes - 1);
}

// The seed k groups on (a lone seed leaves the last index as the next),
// null when there is none.
[[gnu::always_inline]] inline const Cur* SeedAhead(const Container<Cur>& curves,
                                                   const DynamicArray<int>& left, int k) {
    const int n = left.Count();
    if (k >= n)
        return nullptr;
    const int i = left[n - k];
    return i >= 0 && i < curves.Count() ? curves[i] : nullptr;
}

// The next seeds read ahead in stages, each from what the stage before
// asked for a group earlier: the third's curve, the second's segments, the
// next one's line points (a lone outline reads them all; they lie
// scattered once the set outgrows the caches).
[[gnu::always_inline]] inline void ReadSeedsAhead(const Container<Cur>& curves,
                                                  const DynamicArray<int>& left) {
    if (const Cur* c = SeedAhead(curves, left, 3))
        SeedReadAhead(c, sizeof(Cur));
    if (const Cur* c = SeedAhead(curves, left, 2))
        for (const BaseSeg<double>* s : c->NurbsCurve<double>::Seg())
            if (s)
                SeedReadAhead(s, sizeof(LineSegment<double>));
    if (const Cur* c = SeedAhead(curves, left, 1); c && c->points) {
        const Points<double>& store = *c->points;
        for (const BaseSeg<double>* s : c->NurbsCurve<double>::Seg())
            if (s && typeid(*s) == typeid(LineSegment<double>)) {
                const auto& l = static_cast<const LineSegment<double>&>(*s);
                for (const int p : {l.a.PntI(), l.b.PntI()})
                    if (store.IsPnt(p))
                        __builtin_prefetch(&store.Pos(p));
            }
    }
}

}  // namespace

void CGroups::Build(Container<Cur>& curves, e_PAxis axis, double dist, Curs* exportTo) {
    DynamicArray<int> left;
    left.ReAlloc(curves.Count());
    for (int i = 0; i < left.Count(); ++i)
        left[i] = i;
    // One set of blocks for all groups: most groups make a few copies, and
    // blocks of their own would be a heap call or two each.
    CurBlocks shared;
    shared.bound = 4 * int64_t(left.Count()) + 16;
    shared.keep = true;
    if (exportTo) {
        // One group made again and again: its tables stay, and only one
        // group's copies are alive at a time.
        CurGroup one;
        one.loopsOnly = true;
        // From the one group's table to the export's: one translation
        // table for all groups.
        Remap<double> remap(*exportTo->PntStore, *one.inlines.PntStore, e_RemapMode_Leg);
        while (left.Count() > 0) {
            ReadSeedsAhead(curves, left);
            // A lone outline's loop goes straight to the export; any other
            // seed takes the general walk (the lone test failed already).
            if (m_lone && CurGroup::ExportLone(left, curves, axis, dist, shared, *exportTo))
                continue;
            one.Alloc(left, curves, axis, dist, false, &shared);
            ExportGroupIloops(one, &one, *exportTo, &remap);
        }
        return;
    }
    // Every group takes at least its seed's index, so the loop ends.
    while (left.Count() > 0) {
        auto* g = new CurGroup;
        g->Alloc(left, curves, axis, dist, m_lone, &shared);
        groups.Add(g, 16);
    }
}

void CGroups::Alloc(e_PAxis axis, double dist) {
    const e_PAxis a = Restart(axis);
    if (!IsPAxisView(a))
        return;
    Build(curs.CurList, a, dist);
}

void CGroups::AllocOffset(DynamicArray<double>& offsets, e_PAxis axis, double dist) {
    const e_PAxis a = Restart(axis);
    if (!IsPAxisView(a))
        return;
    // The groups copy what they take; the runs go with this list.
    Container<Cur> runs;
    for (int i = 0; i < curs.CurCount(); ++i)
        if (Cur* c = curs.CurAt(i))
            c->OffsetCurExplode(*curs.PntStore, runs, offsets, segCur);
    Build(runs, a, dist);
}

namespace {

// While alive, out's copies are made in blocks, unless the caller's
// operation already makes them in its own.
class ExportBlocks {
public:
    explicit ExportBlocks(Curs& out) : m_out(out), m_own(!out.blocks) {
        // Loops exported drag after drag: their blocks' memory stays with
        // the thread that frees them.
        m_maker.keep = true;
        if (m_own)
            out.blocks = &m_maker;
    }
    ExportBlocks(const ExportBlocks&) = delete;
    ExportBlocks& operator=(const ExportBlocks&) = delete;
    ~ExportBlocks() {
        if (m_own)
            m_out.blocks = nullptr;
    }

private:
    CurBlocks m_maker;
    Curs& m_out;
    const bool m_own;
};

}  // namespace

namespace {

// A loop the copy would reproduce field for field: a plain curve without
// empty slots.
bool IsMovable(const Cur& loop) {
    if (typeid(loop) != typeid(Cur))
        return false;
    for (const BaseSeg<double>* s : loop.Seg())
        if (!s)
            return false;
    return true;
}

// Whether the remap gives every reference of loop (lines only) that has a
// point state -1: each names a source point whose entry is unmet or a
// target point. The dirty marks set before it are then all overwritten.
bool RemapsEveryRef(const Cur& loop, const Remap<double>& remap) {
    const int n = remap.source ? std::min(remap.source->Count(), remap.table.Count()) : 0;
    const int have = remap.target.Count();
    for (const BaseSeg<double>* s : loop.Seg()) {
        if (!s || typeid(*s) != typeid(LineSegment<double>))
            return false;
        const auto& l = static_cast<const LineSegment<double>&>(*s);
        for (const int p : {l.a.PntI(), l.b.PntI()}) {
            if (p < 0)
                continue;
            if (p >= n)
                return false;
            const int e = remap.table[p];
            if (e != -1 && (e < 0 || e >= have))
                return false;
        }
    }
    return true;
}

// loop, owned by the caller, made into what AddCurEx(remap, loop) would
// copy it to (the fields a clone does not carry left as a new curve has
// them), on out's table: it is moved there instead of copied.
void MoveLoop(Remap<double>& remap, Cur& loop, Curs& out) {
    loop.sketchCol = loop.sketch;
    loop.hostElem = -1;
    loop.cutCur.ResetObj();
    loop.bubble = Bubble3<double>();
    loop.remapUv.ResetObj();
    // The dirty marks matter only where the remap leaves a reference; a
    // loop of lines is remapped line by line without dispatch.
    if (!RemapsEveryRef(loop, remap)) {
        loop.DirtyPnt();
        loop.RemapPntLegacy(remap);
    } else {
        for (BaseSeg<double>* s : loop.SegM())
            static_cast<LineSegment<double>*>(s)->LineSegment<double>::RemapPLegacy(remap);
    }
    loop.points = out.PntStore;
    out.Touch();
}

}  // namespace

void CGroups::ExportGroupIloops(const CurGroup& grp, Curs& out) {
    ExportGroupIloops(grp, nullptr, out, nullptr);
}

void CGroups::ExportGroupIloops(const CurGroup& grp, CurGroup* movable, Curs& out, Remap<double>* reuse) {
    const int n = grp.inlines.CurCount();
    if (n == 0)
        return;
    // The remap takes room for the group's points alone: growing by that
    // much group after group would copy the table over and over.
    const int64_t need = int64_t(out.PntStore->Count()) + grp.inlines.PntStore->Count();
    if (need > out.PntStore->pnts.Capacity())
        out.PntStore->ReAllocMem(CurGroupRoomFor(need, out.PntStore->pnts.Capacity()));
    if (int64_t(out.CurCount()) + n > out.CurList.Capacity())
        out.CurList.ReAllocMem(CurGroupRoomFor(int64_t(out.CurCount()) + n, out.CurList.Capacity()));
    std::optional<Remap<double>> made;
    Remap<double>* use = reuse;
    if (use) {
        // As a new legacy remap starts: every source point still to copy.
        use->table.ReAlloc(grp.inlines.PntStore->Count());
        for (int i = 0; i < use->table.Count(); ++i)
            use->table[i] = -1;
    } else {
        use = &made.emplace(*out.PntStore, *grp.inlines.PntStore, e_RemapMode_Leg);
    }
    Remap<double>& remap = *use;
    for (int l = 0; l < n; ++l) {
        const Cur* loop = grp.inlines.CurAt(l);
        if (!loop)
            continue;
        if (!movable || !IsMovable(*loop)) {
            out.AddCurEx(remap, *loop, n);
            continue;
        }
        Cur* own = movable->inlines.CurList.items[l];
        movable->inlines.CurList.items[l] = nullptr;
        MoveLoop(remap, *own, out);
        out.CurList.Add(own, n);
    }
}

void CGroups::ExportIloops(Curs& out) const {
    // Room for every group's loops at once.
    int64_t pnts = out.PntStore->Count(), curves = out.CurCount();
    for (int g = 0; g < groups.Count(); ++g)
        if (const CurGroup* grp = groups[g]) {
            pnts += grp->inlines.PntStore->Count();
            curves += grp->inlines.CurCount();
        }
    out.PntStore->ReAllocMem(int(std::min<int64_t>(pnts, INT32_MAX / 2)));
    out.CurList.ReAllocMem(int(std::min<int64_t>(curves, INT32_MAX / 2)));
    const ExportBlocks blocks(out);
    for (int g = 0; g < groups.Count(); ++g)
        if (const CurGroup* grp = groups[g])
            ExportGroupIloops(*grp, out);
}

void CGroups::ExportIloops(Curs& set, e_PAxis axis, double dist, Curs& out, bool lone) {
    CGroups g(set, e_PAxis_None, dist, lone);
    const e_PAxis a = g.Restart(axis);
    if (!IsPAxisView(a))
        return;
    // Room for loops using each of the set's points once (lone outlines),
    // taken once rather than grown group by group.
    out.TakeKeptPnts();
    // A lone outline's group table holds one point more than its loop uses.
    const int64_t pnts = int64_t(out.PntStore->Count()) + set.PntStore->Count() + set.CurCount();
    const int64_t curves = int64_t(out.CurCount()) + set.CurCount();
    out.PntStore->ReAllocMem(int(std::min<int64_t>(pnts, INT32_MAX / 2)));
    out.CurList.ReAllocMem(int(std::min<int64_t>(curves, INT32_MAX / 2)));
    const ExportBlocks blocks(out);
    g.Build(set.CurList, a, dist, &out);
}

bool CGroups::CalculateHoleLoop(Container<GeomPick<double>>& picks, const GeomPick<double>* pick) const {
    if (!pick || !pick->IsCurSegI())
        return false;
    if (groups.Count() == 0)
        return true;
    const Cur* c = curs.CurAt(pick->ItemI());
    const BaseSeg<double>* s = c ? c->SegAt(pick->EdgI()) : nullptr;
    if (!s)
        return false;
    const int id = s->id;
    for (int g = 0; g < groups.Count(); ++g) {
        const CurGroup* grp = groups[g];
        if (!grp)
            continue;
        for (int l = 0; l < grp->inlines.CurCount(); ++l) {
            const Cur* loop = grp->inlines.CurAt(l);
            bool holds = false;
            for (int k = 0; loop && !holds && k < loop->SegCount(); ++k)
                holds = loop->SegAt(k) && loop->SegAt(k)->id == id;
            if (!holds)
                continue;
            for (int k = 0; k < loop->SegCount(); ++k) {
                const BaseSeg<double>* ls = loop->SegAt(k);
                // IDs name segments of the set as it was grouped.
                if (!ls || ls->id < 0 || ls->id >= segCur.Count())
                    continue;
                const int cur = segCur[ls->id];
                const Cur* src = curs.CurAt(cur);
                if (!src)
                    continue;
                picks.Add(new CurPick<double>(cur, src->FindSegI(ls->id), 0, DBL_MAX), loop->SegCount());
            }
        }
    }
    return true;
}
