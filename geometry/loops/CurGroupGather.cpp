// Curve groups: construction, gathering the connected curves and the
// dispatch on what joining left of them.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

#include "geometry/loops/CurGroup.h"
#include "geometry/loops/NearEnds.h"
#include "foundation/system/ThreadScratch.h"

namespace {

// Every segment end of c, tagged with t.
void AddSegEnds(NearEnds& near, const Cur& c, int t) {
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        if (!s || s->Count() == 0)
            continue;
        Vec3<double> a, b;
        s->CalcStartPos(a);
        s->CalcEndPos(b);
        near.Add(a, t);
        near.Add(b, t);
    }
}

// Every control point finite: a curve with a point at infinity or NaN meets
// nothing and is never walked.
bool IsFiniteCur(const Cur& c) {
    for (int j = 0; j < c.SegCount(); ++j)
        if (const BaseSeg<double>* s = c.SegAt(j))
            for (int i = 0; i < s->Count(); ++i) {
                Vec3<double> p;
                s->CalcCp(p, i);
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    return false;
            }
    return true;
}

// The candidate places of the gathering scan, the lowest taken first: a bit
// per place and a bit per word of places that has any, so that the lowest
// is found in a few words however many are queued.
class PlaceSet {
public:
    explicit PlaceSet(int n) {
        m_words.ReAlloc(n / 64 + 1);
        m_sums.ReAlloc(m_words.Count() / 64 + 1);
        std::fill(m_words.begin(), m_words.end(), 0);
        std::fill(m_sums.begin(), m_sums.end(), 0);
    }
    void Add(int p) {
        m_words[p >> 6] |= uint64_t(1) << (p & 63);
        m_sums[p >> 12] |= uint64_t(1) << ((p >> 6) & 63);
    }
    // The lowest place, taken out; -1 when none is left.
    int PopLowest() {
        for (int s = 0; s < m_sums.Count(); ++s) {
            if (!m_sums[s])
                continue;
            const int w = s * 64 + std::countr_zero(m_sums[s]);
            const int p = w * 64 + std::countr_zero(m_words[w]);
            m_words[w] &= m_words[w] - 1;
            if (!m_words[w])
                m_sums[s] &= ~(uint64_t(1) << (w & 63));
            return p;
        }
        return -1;
    }

private:
    DynamicArray<uint64_t> m_words, m_sums;
};

// The group's point tables and end records are the thread's from group to
// group: each group would otherwise grow a few megabytes anew, and the C
// library trim the top of its heap when the group goes.
struct InputPntsUse;
struct OutlinePntsUse;
struct InlinePntsUse;
struct OpenPntsUse;
struct EndsUse;
struct EndAtUse;
constexpr long long kGroupKeptBytes = 8ll << 20;

template <class Use>
using KeptPnts = ThreadKeptArray<Pnt<double>, Use>;

}  // namespace

CurGroup::CurGroup() {
    box.SetInverted();
}

CurGroup::CurGroup(const CurGroup& src) : allocated(src.allocated), axis(src.axis), box(src.box) {
    openCurs.AddCurs(*openCurs.PntStore, src.openCurs);
    outline.AddCurs(*outline.PntStore, src.outline);
    inlines.AddCurs(*inlines.PntStore, src.inlines);
}

CurGroup::~CurGroup() {
    Reset();
}

void CurGroup::Reset() {
    if (!allocated)
        return;
    for (Curs* c : {&inlines, &outline, &openCurs}) {
        c->CurList.Reset();
        c->PntStore->Reset();
    }
    KeptPnts<InlinePntsUse>::Give(inlines.PntStore->pnts, kGroupKeptBytes);
    KeptPnts<OutlinePntsUse>::Give(outline.PntStore->pnts, kGroupKeptBytes);
    KeptPnts<OpenPntsUse>::Give(openCurs.PntStore->pnts, kGroupKeptBytes);
    if (inputs.CurCount() > 0) {
        ThreadKeptArray<st_CGCUR, EndsUse>::Give(ends, kGroupKeptBytes);
        meets.Reset();
        ThreadKeptArray<Vec3<double>, EndAtUse>::Give(endAt, kGroupKeptBytes);
        queue.Reset();
        queuePos = 0;
        inputs.CurList.Reset();
        inputs.PntStore->Reset();
        KeptPnts<InputPntsUse>::Give(inputs.PntStore->pnts, kGroupKeptBytes);
    }
    allocated = 0;
}

void CurGroup::ReservePnts(Points<double>& store, int more) {
    const int64_t need = int64_t(store.Count()) + (more > 0 ? more : 0);
    const int cap = store.pnts.Capacity();
    if (need <= cap)
        return;
    store.ReAllocMem(int(std::min<int64_t>(std::max<int64_t>(need, 2 * int64_t(cap)), INT32_MAX)));
}

namespace {

// The group's sets make their copies in one operation's blocks while it
// runs; the copies keep the blocks after.
class GroupBlocks {
public:
    // In shared when given (the blocks of all groups of one grouping).
    GroupBlocks(Curs* a, Curs* b, Curs* c, Curs* d, long long bound, CurBlocks* shared) : m_sets{a, b, c, d} {
        m_maker.bound = bound;
        // Groups come one after another: their blocks' memory stays with
        // the thread instead of going back to the heap with each group.
        m_maker.keep = true;
        for (Curs* s : m_sets)
            s->blocks = shared ? shared : &m_maker;
    }
    GroupBlocks(const GroupBlocks&) = delete;
    GroupBlocks& operator=(const GroupBlocks&) = delete;
    ~GroupBlocks() {
        for (Curs* s : m_sets)
            s->blocks = nullptr;
    }

private:
    CurBlocks m_maker;
    Curs* m_sets[4];
};

}  // namespace

void CurGroup::Alloc(DynamicArray<int>& indices, Container<Cur>& curves, e_PAxis ax, double dist, bool lone,
                     CurBlocks* shared) {
    if (allocated)
        Reset();
    // Each curve gathered is copied in and walked out about twice.
    const GroupBlocks blocks(&inputs, &outline, &inlines, &openCurs, 2 * int64_t(indices.Count()) + 16,
                             shared);
    axis = ax;
    box.SetInverted();
    start = st_CURPNT{-1, 0};
    KeptPnts<InputPntsUse>::Take(inputs.PntStore->pnts);
    KeptPnts<OutlinePntsUse>::Take(outline.PntStore->pnts);
    KeptPnts<InlinePntsUse>::Take(inlines.PntStore->pnts);
    KeptPnts<OpenPntsUse>::Take(openCurs.PntStore->pnts);
    if (lone && AllocLone(indices, curves, dist)) {
        // No inputs: their table goes back unused.
        KeptPnts<InputPntsUse>::Give(inputs.PntStore->pnts, kGroupKeptBytes);
        allocated = 1;
        return;
    }
    ThreadKeptArray<st_CGCUR, EndsUse>::Take(ends);
    ThreadKeptArray<Vec3<double>, EndAtUse>::Take(endAt);
    if (indices.Count() > 0 && curves.Count() > 0)
        Gather(indices, curves, dist);
    inputs.Join(dist);
    const int n = inputs.CurCount();
    if (n == 1) {
        const Cur* c = inputs.CurAt(0);
        if (c && !c->closed) {
            openCurs.AddCurEx(*openCurs.PntStore, *c, 1);
            allocated = 1;
            return;
        }
        if (c && c->SegCount() == 1) {
            outline.AddCurEx(*outline.PntStore, *c, 1);
            inlines.AddCurEx(*inlines.PntStore, *c, 1);
            allocated = 1;
            return;
        }
    }
    if (n > 0) {
        inputs.ExplodeCurs(false);
        if (inputs.CurCount() > 0) {
            cgcurSEGInitialize(dist);
            sortSEGnormsACW();
            findStartSegPnt();
            findOutlineLoop(dist);
            findInlineLoops(dist);
        }
    }
    allocated = 1;
}

void CurGroup::Gather(DynamicArray<int>& indices, Container<Cur>& curves, double dist) {
    // Removing an index moves the last one into its place.
    auto removeAt = [&indices](int j) {
        indices[j] = indices.Last();
        indices.ReAlloc(indices.Count() - 1);
    };
    const int had = indices.Count();
    const int seedI = indices[0];
    const Cur* seed = seedI >= 0 && seedI < curves.Count() ? curves[seedI] : nullptr;
    // An index naming no curve, or a curve with points not finite, is
    // refused like an invalid seed.
    if (!seed || !seed->IsValidCount_leg() || !IsFiniteCur(*seed)) {
        removeAt(0);
        return;
    }
    auto take = [&](const Cur& c) {
        ReservePnts(*inputs.PntStore, c.CalcPRefCount());
        Cur* k = inputs.CurAt(inputs.AddCurEx(*inputs.PntStore, c, CurGroupGrowStep(had)));
        k->RefreshBox();
        if (k->box.set)
            box.AddBoxFast(k->box);
    };
    take(*seed);
    removeAt(0);
    // A closed curve connects to nothing: it stays alone.
    if (had < 2 || seed->closed)
        return;

    // The scan takes, after every curve absorbed, the first index left whose
    // curve has a segment end within dist of a segment end of the group; a
    // set of candidate places keeps that order without rescanning.
    const int nc = curves.Count();
    // A curve alone (most seeds of a set of separate outlines) costs one
    // pass over the boxes, without sorting the ends.
    bool near0 = false;
    for (int p = 0; p < indices.Count() && !near0; ++p) {
        const int ci = indices[p];
        near0 = ci >= 0 && ci < nc && curves[ci] && !curves[ci]->closed &&
                (!curves[ci]->box.set || box.IsBoxOverlap(curves[ci]->box, dist));
    }
    if (!near0)
        return;
    DynamicArray<int> place;  // curve index -> its place in indices, -1 none
    DynamicArray<uint8_t> cand;
    place.ReAlloc(nc);
    cand.ReAlloc(nc);
    for (int i = 0; i < nc; ++i) {
        place[i] = -1;
        cand[i] = 0;
    }
    // The thread's index: its storage stays from group to group.
    ThreadScratch<NearEnds> kept;
    NearEnds& near = *kept;
    near.Clear();
    // Most sketch curves are one segment: two ends each.
    near.Reserve(2 * indices.Count());
    DynamicArray<int> first;  // curve index -> the place of its first end in near
    first.ReAlloc(nc);
    for (int p = 0; p < indices.Count(); ++p) {
        const int ci = indices[p];
        if (ci < 0 || ci >= nc || place[ci] >= 0 || !curves[ci] || curves[ci]->closed ||
            !IsFiniteCur(*curves[ci]))
            continue;
        place[ci] = p;
        first[ci] = near.Count();
        AddSegEnds(near, *curves[ci], ci);
    }
    near.Build(dist);
    kept.Keep(near.Count() <= kThreadKeptItems);
    PlaceSet queued(indices.Count());
    DynamicArray<int> found;
    auto add = [&found](int tag) { found.Add(tag, 8); };
    // The ends of curve ci are in near from first[ci] on, in segment order;
    // the seed's are not.
    auto reach = [&](const Cur& c, int ci) {
        int k = ci >= 0 ? first[ci] : -1;
        for (int j = 0; j < c.SegCount(); ++j) {
            const BaseSeg<double>* s = c.SegAt(j);
            if (!s || s->Count() == 0)
                continue;
            found.Reset();
            if (k >= 0) {
                near.ForEachNearEnd(k++, add);
                near.ForEachNearEnd(k++, add);
            } else {
                Vec3<double> a, b;
                s->CalcStartPos(a);
                s->CalcEndPos(b);
                near.ForEach(a, add);
                near.ForEach(b, add);
            }
            for (int f : found) {
                if (place[f] < 0 || cand[f])
                    continue;
                cand[f] = 1;
                queued.Add(place[f]);
            }
        }
    };
    reach(*seed, -1);
    for (int j = queued.PopLowest(); j >= 0; j = queued.PopLowest()) {
        // Places go stale when the last index moves down.
        if (j >= indices.Count())
            continue;
        const int ci = indices[j];
        if (ci < 0 || ci >= nc || place[ci] != j || !cand[ci])
            continue;
        take(*curves[ci]);
        place[ci] = -1;
        const int last = indices.Count() - 1;
        if (j != last) {
            const int m = indices[last];
            if (m >= 0 && m < nc && place[m] == last) {
                place[m] = j;
                if (cand[m])
                    queued.Add(j);
            }
        }
        removeAt(j);
        reach(*curves[ci], ci);
    }
}
