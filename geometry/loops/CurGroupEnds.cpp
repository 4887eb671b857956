// Curve groups: the end records of the inputs (rays and bends) and which
// ends meet.

#include <algorithm>

#include "foundation/Sort.h"
#include "foundation/VecNear.h"
#include "geometry/loops/CurGroup.h"
#include "geometry/loops/NearEnds.h"
#include "foundation/system/ThreadScratch.h"

// ---- plane and ends

Vec3<double> CurGroup::EndPos(int i, int end) const {
    Vec3<double> p;
    const Cur* c = inputs.CurAt(i);
    if (!c || c->SegCount() == 0)
        return p;
    const BaseSeg<double>* s = c->SegAt(end == 0 ? 0 : c->SegCount() - 1);
    if (!s || s->Count() == 0)
        return p;
    if (end == 0)
        s->CalcStartPos(p);
    else
        s->CalcEndPos(p);
    return p;
}

// ---- end records

namespace {

// The ray from control point a of s towards control point b, and the bend
// towards the curve point at the Greville abscissa of control point g.
void EndRecord(BRay3<double>& ray, Vec3<double>& bend, const BaseSeg<double>& s, int a, int b, int g) {
    s.CalcCp(ray.o, a);
    if (s.Count() >= 2) {
        Vec3<double> q;
        s.CalcCp(q, b);
        ray.d.AllocNorm(ray.o, q);
    }
    if (s.Count() >= 3) {
        Vec3<double> q;
        s.CalcPnt(q, s.CalcFastIsoT(g));
        bend.AllocNorm(ray.o, q);
    }
}

}  // namespace

void CurGroup::cgcurSEGInitialize(double dist) {
    const int n = inputs.CurCount();
    ends.ReAlloc(n);
    meets.Reset();
    meets.ReAlloc(2 * n);
    {
        // Room for three meets an end (a crossing of two lines) laid out
        // once, so that the lists seldom move as they fill.
        DynamicArray<int> room;
        room.ReAlloc(2 * n);
        std::fill(room.begin(), room.end(), 3);
        meets.Reserve(room.Data());
    }
    for (int i = 0; i < n; ++i) {
        st_CGCUR& r = ends[i];
        r = st_CGCUR();
        const Cur* c = inputs.CurAt(i);
        if (!c || c->SegCount() == 0)
            continue;
        const BaseSeg<double>* s0 = c->SegAt(0);
        const BaseSeg<double>* s1 = c->SegAt(c->SegCount() - 1);
        if (s0 && s0->Count() > 0)
            EndRecord(r.startRay, r.startBend, *s0, 0, 1, 1);
        if (s1 && s1->Count() > 0) {
            const int m = s1->Count();
            EndRecord(r.endRay, r.endBend, *s1, m - 1, m - 2, m - 2);
        }
    }
    // Which ends meet, pair by pair in index order; only pairs with ends
    // within dist are tested, found through the hash of end points.
    DynamicArray<Vec3<double>>& at = endAt;
    at.ReAlloc(2 * n);
    DynamicArray<int> item;  // the place of input i's start in near, -1 none
    item.ReAlloc(n);
    // The thread's index: its storage stays from group to group.
    struct EndsUse;
    ThreadScratch<NearEnds, EndsUse> kept;
    NearEnds& near = *kept;
    near.Clear();
    near.Reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        at[2 * i] = EndPos(i, 0);
        at[2 * i + 1] = EndPos(i, 1);
        item[i] = -1;
        if (const Cur* c = inputs.CurAt(i); c && c->SegCount() > 0) {
            item[i] = near.Count();
            near.Add(at[2 * i], i);
            near.Add(at[2 * i + 1], i);
        }
    }
    near.Build(dist);
    kept.Keep(near.Count() <= kThreadKeptItems);
    DynamicArray<int> found;
    auto add = [&found](int tag) { found.Add(tag, 8); };
    for (int i = 0; i < n; ++i) {
        if (inputs.CurAt(i))
            MeetEnds(i, i, &at[2 * i], &at[2 * i], dist);
        found.Reset();
        if (item[i] >= 0) {
            near.ForEachNearEnd(item[i], add);
            near.ForEachNearEnd(item[i] + 1, add);
        } else {
            near.ForEach(at[2 * i], add);
            near.ForEach(at[2 * i + 1], add);
        }
        if (found.Count() == 0)
            continue;
        SortArray(found.Data(), 0, found.Count() - 1);
        for (int f = 0; f < found.Count(); ++f)
            if (found[f] > i && (f == 0 || found[f] != found[f - 1]))
                MeetEnds(i, found[f], &at[2 * i], &at[2 * found[f]], dist);
    }
}

void CurGroup::MeetEnds(int i, int k, const Vec3<double>* pi, const Vec3<double>* pk, double dist) {
    if (i == k) {
        if (IsNearEach(pi[0], pi[1], dist)) {
            meets.Add(2 * i, st_CURPNT{i, 1});
            meets.Add(2 * i + 1, st_CURPNT{i, 0});
        }
        return;
    }
    for (int ea = 0; ea < 2; ++ea)
        for (int eb = 0; eb < 2; ++eb)
            if (IsNearEach(pi[ea], pk[eb], dist)) {
                meets.Add(2 * i + ea, st_CURPNT{k, eb});
                meets.Add(2 * k + eb, st_CURPNT{i, ea});
            }
}

void CurGroup::setSEGinidenceItself(int i, double dist) {
    if (i < 0 || i >= ends.Count() || !inputs.CurAt(i))
        return;
    const Vec3<double> p[2] = {EndPos(i, 0), EndPos(i, 1)};
    MeetEnds(i, i, p, p, dist);
}

void CurGroup::setSEGinidence(int i, int k, double dist) {
    if (i < 0 || k < 0 || i >= ends.Count() || k >= ends.Count() || !inputs.CurAt(i) || !inputs.CurAt(k))
        return;
    const Vec3<double> pi[2] = {EndPos(i, 0), EndPos(i, 1)}, pk[2] = {EndPos(k, 0), EndPos(k, 1)};
    MeetEnds(i, k, pi, pk, dist);
}
