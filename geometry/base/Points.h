#pragma once
// The shared point table of a model or polygon set: point records with their
// states, the corner table (every element position at a point) and the UV
// entries, with the operations that add, find, merge, remap and store points.
// Elements hold indices into one table, so two elements that share a point
// share its index; points are only ever appended, so indices stay valid.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/ArrayHelpers.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/PAxis.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "foundation/VecNear.h"

// The host's point handle: opaque, owned by the host.
struct st_GCoreVertex;

template <class T>
class ObjectArray;
template <class T>
class Container;
template <class T>
class Event;
template <class T>
class GeomEventPick;

// Point states: what the host writers must do with a point.
enum e_PntState : int32_t {
    e_PntState_HostNurbs = -1,  // host point read into a NURBS model, unchanged
    e_PntState_Host = 0,        // host point read into an element set, unchanged
    e_PntState_Moved = 1,       // host point moved
    e_PntState_New = 2,         // new point: the writer creates it
    e_PntState_Written = 3,     // written; srcIndex names the host point
    e_PntState_Transf = 4,      // transformed copy of host point srcIndex
};

// Reference states: what an edit must do with the point a reference names.
enum e_PRefState : int32_t {
    e_PRefState_None = -1,   // unchanged
    e_PRefState_Dirty = 0,   // changed: the new position needs a point
    e_PRefState_Merged = 1,  // stands for its merge group's representative
    e_PRefState_Modif = 2,   // point modified in place
    e_PRefState_NewPnt = 3,  // index handed out by a new-point counter
};

// One point. Plain and raw: the position comes first (the foundation's box
// and frame functions read it there), then the fields the writers need.
template <class T>
struct Pnt {
    Vec3<T> pos;
    int32_t state = e_PntState_New;
    st_GCoreVertex* hostPnt = nullptr;  // host point it was read from, else null
    Interval topo;                      // its run in the corner table
    Interval uv;                        // its run of UV entries
    int32_t srcIndex = -1;              // host index, source index, or -1

    // One point of the stored table: x, y, z, then the UV run. A point read
    // back is a new point with no host link and no corners.
    // Bytes of one stored point.
    static constexpr uint64_t kExportSize = 3 * sizeof(T) + 2 * sizeof(int32_t);

    // The stored record into or out of kExportSize bytes at b.
    void Pack(unsigned char* b) const {
        std::memcpy(b, &pos.x, sizeof(T));
        std::memcpy(b + sizeof(T), &pos.y, sizeof(T));
        std::memcpy(b + 2 * sizeof(T), &pos.z, sizeof(T));
        std::memcpy(b + 3 * sizeof(T), &uv.start, sizeof(int32_t));
        std::memcpy(b + 3 * sizeof(T) + sizeof(int32_t), &uv.count, sizeof(int32_t));
    }
    void Unpack(const unsigned char* b) { *this = FromStored(b); }
    // The point of a stored record: its fields read first and every field
    // of the new point written once (a table's read makes them by the
    // million).
    static Pnt FromStored(const unsigned char* b) {
        Vec3<T> p;
        Interval run;
        std::memcpy(&p.x, b, sizeof(T));
        std::memcpy(&p.y, b + sizeof(T), sizeof(T));
        std::memcpy(&p.z, b + 2 * sizeof(T), sizeof(T));
        std::memcpy(&run.start, b + 3 * sizeof(T), sizeof(int32_t));
        std::memcpy(&run.count, b + 3 * sizeof(T) + sizeof(int32_t), sizeof(int32_t));
        return Pnt{p, e_PntState_New, nullptr, Interval(), run, -1};
    }
    bool Export(MemBlockW& w) const {
        return w.WriteRecord<kExportSize>([this](unsigned char* b) { Pack(b); });
    }
    bool Import(MemBlockR& r, double /*version*/) {
        ResetLinks();
        unsigned char b[kExportSize];
        if (!r.ReadNextRaw(b, kExportSize))
            return false;
        Unpack(b);
        return true;
    }
    // A point read back is a new point with no host link and no corners.
    void ResetLinks() {
        state = e_PntState_New;
        hostPnt = nullptr;
        topo = Interval();
        srcIndex = -1;
    }

    // The calling thread's list of the element corners at a point, emptied;
    // made on the thread's first call (PntScratch.cpp, double and float).
    static ObjectArray<PtIPntTopo>& SurfPtM_Reset();

    // One step of a drag, by the point's state: an untouched host point takes
    // the target and counts as moved, a new (free) point takes it at every
    // step, a point moved already in this drag (or of any other state)
    // stays. An axis view takes only the two coordinates it shows, the 3-D
    // views all three. True when the point took the target.
    bool Drag(const Vec3<T>& target, e_PAxis view) {
        if (state != e_PntState_Host && state != e_PntState_New)
            return false;
        if (IsPAxisView(view)) {
            pos[s_xpaxis[view]] = target[s_xpaxis[view]];
            pos[s_ypaxis[view]] = target[s_ypaxis[view]];
        } else {
            pos = target;
        }
        if (state == e_PntState_Host)
            state = e_PntState_Moved;
        return true;
    }
};
static_assert(sizeof(Pnt<double>) == 64);
static_assert(offsetof(Pnt<double>, state) == 24);
static_assert(offsetof(Pnt<double>, hostPnt) == 32);
static_assert(offsetof(Pnt<double>, topo) == 40);
static_assert(offsetof(Pnt<double>, uv) == 48);
static_assert(offsetof(Pnt<double>, srcIndex) == 56);

template <class T>
class Points;

// One UV entry: the UV map (index into the model's map list, -1 none) and
// the coordinates.
template <class T>
struct PntUv {
    int32_t map = -1;
    T u = 0;
    T v = 0;

    // Stored as u, v, map.
    static constexpr uint64_t kExportSize = 2 * sizeof(T) + sizeof(int32_t);
    void Pack(unsigned char* b) const {
        std::memcpy(b, &u, sizeof(T));
        std::memcpy(b + sizeof(T), &v, sizeof(T));
        std::memcpy(b + 2 * sizeof(T), &map, sizeof(int32_t));
    }
    bool Export(MemBlockW& w) const {
        return w.WriteRecord<kExportSize>([this](unsigned char* b) { Pack(b); });
    }
    bool Import(MemBlockR& r, double /*version*/) {
        unsigned char b[kExportSize];
        if (!r.ReadNextRaw(b, kExportSize))
            return false;
        std::memcpy(&u, b, sizeof(T));
        std::memcpy(&v, b + sizeof(T), sizeof(T));
        std::memcpy(&map, b + 2 * sizeof(T), sizeof(int32_t));
        return true;
    }

    // The UV of ref for one map: first from the reference's own run, then from
    // its point's entries. False, with map -1, when neither has the map.
    template <class R>
    bool Alloc(const Points<T>& table, const R& ref, int m);

    // UV of pos in the triangle a, b, c by barycentric weights. With inside
    // set, a position whose weights of a or b leave [-1e-10, 1 + 1e-10] is
    // refused; so is a triangle without area, and a UV that is not finite.
    bool AllocInTriangle(const PntUv& uvA, const PntUv& uvB, const PntUv& uvC, const Vec3<T>& pos,
                         const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c, bool inside);
};
static_assert(sizeof(PntUv<double>) == 24);

// Barycentric weights (of a, of b) of p's projection into the plane of the
// triangle a, b, c; the weight of c is 1 - s - t. False, with (0, 0), when
// the triangle has no area.
template <class T>
inline bool CalcTriangleBarycentric_Pos3dToParam(Vec2<T>& out, const Vec3<T>& a, const Vec3<T>& b,
                                                 const Vec3<T>& c, const Vec3<T>& p) {
    const Vec3<T> e1 = b - a, e2 = c - a, w = p - a;
    const T d11 = e1.Dot(e1), d12 = e1.Dot(e2), d22 = e2.Dot(e2);
    const T dw1 = w.Dot(e1), dw2 = w.Dot(e2);
    const T den = d11 * d22 - d12 * d12;
    if (!(den != 0) || !std::isfinite(den)) {
        out = Vec2<T>(0, 0);
        return false;
    }
    const T wb = (d22 * dw1 - dw2 * d12) / den;
    const T wc = (d11 * dw2 - dw1 * d12) / den;
    out = Vec2<T>(1 - wb - wc, wb);
    return true;
}

// Counter of new point indices; operations number the points they will make
// before the points exist in any table.
class NewPntCnt {
public:
    int32_t cnt = 0;

    NewPntCnt() = default;
    explicit NewPntCnt(int32_t first) : cnt(first) {}
    virtual ~NewPntCnt() = default;
    virtual void Reset() { cnt = 0; }

    // Hands out the next index.
    int32_t Take() { return cnt++; }
    // A reference without a point takes the next index, and the new-point
    // state when that is one.
    template <class R>
    void TakeFor(R& r) {
        if (r.pnt != -1)
            return;
        r.pnt = Take();
        if (r.pnt >= 0)
            r.state = e_PRefState_NewPnt;
    }
    int32_t Count() const { return cnt; }
};

// New points of one source point: the numbers first .. first + count - 1.
struct ExplPnt {
    int32_t src = -1;
    int32_t first = -1;
    int32_t count = 0;
};

// The counter used when points are exploded: a record per source point
// given new numbers, so that the points can be made as its copies.
class ExplPntNewPntCnt : public NewPntCnt {
public:
    DynamicArray<ExplPnt> recs;
    using NewPntCnt::Take;
    void Reset() override {
        NewPntCnt::Reset();
        recs.Reset();
    }
    // n new numbers for source point src, recorded; returns the first.
    int32_t Take(int src, int n) {
        const int32_t first = cnt;
        recs.Add(ExplPnt{src, first, n}, 16);
        cnt += n;
        return first;
    }
};

// Point index of a reference, or the value itself for bare indices.
inline int PntIndexOf(int i) {
    return i;
}
template <class R>
inline int PntIndexOf(const R& r) {
    return r.pnt;
}

namespace points_detail {

// A run lies inside an array of n items (an empty run is always fine).
inline bool RunInside(const Interval& iv, int n) {
    if (iv.count <= 0)
        return iv.count == 0;
    return iv.start >= 0 && iv.start <= n && iv.count <= n - iv.start;
}

}  // namespace points_detail

// Up to three directions of a list that differ from each other: index 0,
// then the first later one more than 0.001 rad from it, then the first after
// that more than 0.001 rad from both. indices gets them; returns their count
// (0 for an empty list).
template <class A>
int Find3DifferentNormals(const A& normals, DynamicArray<int>& indices) {
    constexpr double kTol = 0.001;
    indices.Reset();
    const int n = normals.Count();
    if (n <= 0)
        return 0;
    indices.Add(0, 3);
    int i = 1;
    for (; i < n; ++i)
        if (normals[0].Angle(normals[i]) > kTol) {
            indices.Add(i, 3);
            break;
        }
    for (++i; i < n && indices.Count() == 2; ++i)
        if (normals[0].Angle(normals[i]) > kTol && normals[indices[1]].Angle(normals[i]) > kTol)
            indices.Add(i, 3);
    return indices.Count();
}

template <class T>
class PRef;

// A reference at a position and its twin (the same point held by the next
// segment or the neighbouring patch); the twin is null where there is none.
template <class T, class R = PRef<T>>
struct ShaPRef {
    R* ref = nullptr;
    R* twin = nullptr;

    // Welds the two first references (see WeldNewPRef); when that made a copy
    // or a new point, each pair's twin copies its first reference.
    static bool WeldNew(NewPntCnt& cnt, ShaPRef& a, ShaPRef& b);
};

// Welds two references into one point. A reference is free when it names no
// point; "a copies b" takes b's state, point, UV run and position. True when
// a copy or a new point was made.
template <class R>
bool WeldNewPRef(NewPntCnt& cnt, R& a, R& b) {
    const bool freeA = a.pnt == -1, freeB = b.pnt == -1;
    auto fresh = [&]() {
        const auto mid = (a.CalcCp() + b.CalcCp()) * 0.5;
        a.ChangeCpNoPnt(mid);
        b.ChangeCpNoPnt(mid);
        const int32_t k = cnt.Take();
        a.pnt = b.pnt = k;
        if (k >= 0)
            a.state = b.state = e_PRefState_NewPnt;
        return true;
    };
    if (freeA && freeB)
        return fresh();
    if (a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state)
        return false;
    const int sa = a.state, sb = b.state;
    auto aCopiesB = [&]() {
        a.Copy(b);
        return true;
    };
    auto bCopiesA = [&]() {
        b.Copy(a);
        return true;
    };
    if (sa == e_PRefState_Dirty) {
        if (freeB)
            return bCopiesA();
        if (sb == e_PRefState_Dirty)
            return freeA ? aCopiesB() : false;
        return freeA && sb == e_PRefState_NewPnt ? aCopiesB() : false;
    }
    if (sa == e_PRefState_NewPnt) {
        if (sb == e_PRefState_Dirty) {
            if (freeA)
                return aCopiesB();
            if (freeB)
                return bCopiesA();
            return false;
        }
        if (freeB)
            return bCopiesA();
        if (sb != e_PRefState_NewPnt)
            return false;
        if (freeA)
            return aCopiesB();
        a.pnt = b.pnt = -1;
        return fresh();
    }
    if (sb == e_PRefState_Dirty)
        return freeA ? aCopiesB() : false;
    return freeA && sb == e_PRefState_NewPnt ? aCopiesB() : false;
}

template <class T, class R>
bool ShaPRef<T, R>::WeldNew(NewPntCnt& cnt, ShaPRef& a, ShaPRef& b) {
    if (!a.ref || !b.ref || !WeldNewPRef(cnt, *a.ref, *b.ref))
        return false;
    if (a.twin)
        a.twin->Copy(*a.ref);
    if (b.twin)
        b.twin->Copy(*b.ref);
    return true;
}

template <class T>
class Points {
public:
    int Count() const { return pnts.Count(); }
    Pnt<T>& operator[](int i) { return pnts[i]; }
    const Pnt<T>& operator[](int i) const { return pnts[i]; }
    bool IsPnt(int i) const { return i >= 0 && i < pnts.Count(); }

    // Count becomes n; the records kept keep their values, new ones are
    // undefined until written.
    void ReAlloc(int n) { pnts.ReAlloc(n); }
    void ReAllocMem(int n) { pnts.ReAllocMem(n); }
    void Reset() {
        pnts.Reset();
        topo.Reset();
        uvs.Reset();
    }

    const Vec3<T>& Pos(int i) const { return pnts[i].pos; }
    Vec3<T>& PosM(int i) { return pnts[i].pos; }

    // ---- adding

    // A copy of the record; reserve is the growth hint. Returns its index.
    int AddPoint(const Pnt<T>& p, int reserve) {
        pnts.Add(p, reserve);
        return pnts.Count() - 1;
    }
    // A new point at pos: state 2, no host point, corners or UVs. Made in
    // its slot: a record built aside and copied in stalls on reading its
    // fields back.
    int AddPoint(const Vec3<T>& pos, int reserve) {
        const Vec3<T> at = pos;  // pos may lie in the table, which may move
        const int i = pnts.AddEmpty(reserve);
        Pnt<T>* p = ::new (static_cast<void*>(pnts.data + i)) Pnt<T>;
        p->pos = at;
        return i;
    }
    // Every position of a list of vectors as a new point.
    template <class A>
    void AddPntPos(const A& list) {
        const int n = list.Count();
        pnts.ReAllocMem(pnts.Count() + n);
        for (int i = 0; i < n; ++i)
            AddPoint(Vec3<T>(list[i].x, list[i].y, list[i].z), n);
    }
    // One new point per entry of idx, at list[idx[i]], in list order (a
    // repeated index gives two points). False, adding nothing, when an entry
    // lies outside the list.
    template <class A>
    bool AddPntPos(const A& list, const DynamicArray<int>& idx) {
        const int n = idx.Count();
        for (int i = 0; i < n; ++i)
            if (idx[i] < 0 || idx[i] >= list.Count())
                return false;
        pnts.ReAllocMem(pnts.Count() + n);
        for (int i = 0; i < n; ++i) {
            const auto& q = list[idx[i]];
            AddPoint(Vec3<T>(q.x, q.y, q.z), n);
        }
        return true;
    }
    // A point read from an element set: state 0, no corners, src its index
    // in the set. Returns its index.
    int AddElemPoint(const Vec3<T>& pos, int src, int reserve) {
        const int i = AddPoint(pos, reserve);
        Pnt<T>& p = pnts[i];
        p.state = e_PntState_Host;
        p.srcIndex = src;
        return i;
    }
    // The other table's points once, each a new point (state 2, no source).
    // Their corner runs named the other table's corners and are dropped; their
    // UV entries come along into this table.
    void AddPntsAsNew(const Points& other) {
        const int n = other.Count();
        pnts.ReAllocMem(pnts.Count() + n);
        for (int i = 0; i < n; ++i) {
            Pnt<T> p = other.pnts[i];
            p.state = e_PntState_New;
            p.srcIndex = -1;
            p.hostPnt = nullptr;
            p.topo = Interval();
            p.uv = CopyUvRun(other, p.uv);
            AddPoint(p, n);
        }
    }
    // The other table's points that no element of the list uses, in index
    // order, taken from the frame cs to world: state 4, no corners or UVs,
    // srcIndex the source index. So free points of a layer follow the
    // transform of a copy or move. Elements are walked with their point
    // iterator from the first position; empty slots are skipped.
    template <class C>
    void AddPntsNoElemTransf(const Points& other, const C& elements, const CSys<T>& cs) {
        const int n = other.Count();
        DynamicArray<bool> used;
        used.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            used[i] = false;
        for (int e = 0; e < elements.Count(); ++e) {
            const auto* elem = elements[e];
            if (!elem)
                continue;
            PntTopo pt;
            pt.elem = e;
            do {
                const int k = elem->PC(pt).PntI();
                if (k >= 0 && k < n)
                    used[k] = true;
            } while (elem->IterElemP(pt));
        }
        AddPntsUnflaggedTransf(other, used, cs);
    }
    // The part of the above after the walk: every source point whose flag is
    // clear (or beyond the flags) is appended.
    void AddPntsUnflaggedTransf(const Points& other, const DynamicArray<bool>& used, const CSys<T>& cs) {
        for (int i = 0; i < other.Count(); ++i) {
            if (i < used.Count() && used[i])
                continue;
            Pnt<T> p;
            cs.CalcPntIjkToWorld(p.pos, other[i].pos);
            p.state = e_PntState_Transf;
            p.srcIndex = i;
            AddPoint(p, other.Count());
        }
    }
    // Replaces all three arrays by copies of the other's.
    void Copy(const Points& other) {
        if (this == &other)
            return;
        pnts = other.pnts;
        topo = other.topo;
        uvs = other.uvs;
    }
    // Appends the other table's UV entries of a run; the new run, or (-1, 0).
    Interval CopyUvRun(const Points& other, const Interval& run) {
        if (run.count <= 0 || !points_detail::RunInside(run, other.uvs.Count()))
            return Interval();
        const Interval out(uvs.Count(), run.count);
        uvs.ReAllocMem(uvs.Count() + run.count);
        for (int k = 0; k < run.count; ++k)
            uvs.Add(other.uvs[run.start + k], run.count);
        return out;
    }

    // ---- stored form: int32 n, n points (x, y, z, UV run), int32 m, m UV
    // entries (u, v, map). Corners are not stored.

    bool Export(MemBlockW& w) const {
        const int32_t n = pnts.Count();
        return w.WriteNextRaw(&n, sizeof(n)) && ExportPnts(w, 0, n) && ExportUvs(w);
    }
    // The parts of that form, for a writer that cuts it up: the records of
    // points first .. end - 1 (packed in place, a block's run at a time),
    // and the UV entries with their count.
    bool ExportPnts(MemBlockW& w, int first, int end) const {
        if (first < 0 || end > pnts.Count() || first >= end)
            return first >= 0 && end <= pnts.Count();
        const Pnt<T>* pt = &pnts[first];
        return w.WriteRecords<Pnt<T>::kExportSize>(uint64_t(end - first),
                                                   [pt](uint64_t i, unsigned char* b) { pt[i].Pack(b); });
    }
    // The same records packed over bytes already in the stream from pos on
    // (MemBlockW::OverwriteRecords), and the size of the whole form.
    bool ExportPntsAt(MemBlockW& w, uint64_t pos, int first, int end) const {
        if (first < 0 || end > pnts.Count() || first >= end)
            return first >= 0 && end <= pnts.Count();
        const Pnt<T>* pt = &pnts[first];
        return w.OverwriteRecords<Pnt<T>::kExportSize>(pos, uint64_t(end - first),
                                                       [pt](uint64_t i, unsigned char* b) { pt[i].Pack(b); });
    }
    bool ExportUvsAt(MemBlockW& w, uint64_t pos) const {
        const int32_t m = uvs.Count();
        if (!w.OverwriteRaw(pos, &m, sizeof(m)))
            return false;
        const PntUv<T>* uv = m > 0 ? &uvs[0] : nullptr;
        return w.OverwriteRecords<PntUv<T>::kExportSize>(
            pos + sizeof(m), uint64_t(m > 0 ? m : 0), [uv](uint64_t i, unsigned char* b) { uv[i].Pack(b); });
    }
    uint64_t StoredBytes() const {
        return 2 * sizeof(int32_t) + uint64_t(pnts.Count()) * Pnt<T>::kExportSize +
               uint64_t(uvs.Count()) * PntUv<T>::kExportSize;
    }
    bool ExportUvs(MemBlockW& w) const {
        const int32_t m = uvs.Count();
        if (!w.WriteNextRaw(&m, sizeof(m)))
            return false;
        const PntUv<T>* uv = m > 0 ? &uvs[0] : nullptr;
        return w.WriteRecords<PntUv<T>::kExportSize>(uint64_t(m > 0 ? m : 0),
                                                     [uv](uint64_t i, unsigned char* b) { uv[i].Pack(b); });
    }
    // Appends the stored points and UV entries; false at the first failed
    // read, the records read so far staying in the table. Counts are checked
    // against the bytes left before anything is sized. A point's UV run must
    // lie within the entries read with it: a run that does not is cleared and
    // the read fails. Runs are shifted past the UV entries the table already
    // held, so that appending keeps them pointing at their own entries.
    bool Import(MemBlockR& r, double version) {
        const int firstPnt = pnts.Count(), uvBase = uvs.Count();
        int32_t n = 0;
        if (!r.ReadNext(n) || n < 0 || uint64_t(n) * Pnt<T>::kExportSize > r.GetRestSize())
            return false;
        pnts.ReAllocMem(firstPnt + n);
        // Records are decoded where they lie in the stream's block, a block's
        // run at a time; a record across two blocks goes through a buffer.
        constexpr uint64_t kSize = Pnt<T>::kExportSize;
        bool ok = true;
        // What the UV runs ask of the entries, gathered as the records come
        // in, so that the check below walks the table again only when a run
        // must be moved or refused.
        long long uvEnd = 0;
        bool uvBad = false;
        // Room for all n was made above: records go straight into it, and
        // the count follows each run.
        Pnt<T>* out = pnts.data + pnts.count;
        const auto take = [&](const unsigned char* b) {
            Pnt<T>* q = ::new (static_cast<void*>(out++)) Pnt<T>(Pnt<T>::FromStored(b));
            const Interval& uv = q->uv;
            if (uv.count != 0) {
                uvBad |= uv.count < 0 || uv.start < 0;
                const long long end = (long long)uv.start + uv.count;
                uvEnd = end > uvEnd ? end : uvEnd;
            }
        };
        for (int left = n; left > 0;) {
            const uint64_t inPlace = r.InPlaceRest() / kSize;
            const int c = inPlace < uint64_t(left) ? int(inPlace) : left;
            if (c > 0) {
                const unsigned char* b = r.ReadInPlace(uint64_t(c) * kSize);
                for (int j = 0; j < c; ++j)
                    take(b + uint64_t(j) * kSize);
                left -= c;
            } else {
                unsigned char one[kSize];
                if (!r.ReadNextRaw(one, kSize)) {
                    ok = false;
                    break;
                }
                take(one);
                --left;
            }
            pnts.count = int(out - pnts.data);
        }
        int32_t m = 0;
        if (ok)
            ok = r.ReadNext(m) && m >= 0 && uint64_t(m) * PntUv<T>::kExportSize <= r.GetRestSize();
        if (ok) {
            uvs.ReAllocMem(uvBase + m);
            for (int i = 0; i < m && ok; ++i) {
                PntUv<T> e;
                ok = e.Import(r, version);
                if (ok)
                    uvs.Add(e, m);
            }
        }
        const int read = uvs.Count() - uvBase;
        // Every run inside the entries read, none to move: nothing to do.
        if (!uvBad && uvEnd <= read && uvBase == 0)
            return ok;
        for (int i = firstPnt; i < pnts.Count(); ++i) {
            Interval& run = pnts[i].uv;
            if (run.count == 0)
                continue;
            if (run.count > 0 && points_detail::RunInside(run, read)) {
                run.start += uvBase;
                continue;
            }
            run = Interval();
            ok = false;
        }
        return ok;
    }

    // ---- finding and merging by a tolerance box (each coordinate differing
    // by less than tol)

    int FindPntPos(const Vec3<T>& pos, double tol) const {
        for (int i = 0; i < pnts.Count(); ++i)
            if (IsNearEach(pnts[i].pos, pos, tol))
                return i;
        return -1;
    }
    // For each source in order, every target that matches it and is another
    // index takes the source index. Indices outside the table take no part.
    template <class L>
    bool Merge(const L& list, DynamicArray<int>& targets, double tol) const {
        bool any = false;
        for (int s = 0; s < list.Count(); ++s)
            any |= MergeOne(list[s], targets, tol);
        return any;
    }
    // Sources of a grid (CountU rows of CountV), row by row.
    template <class G>
    requires requires(const G& g) {
        g.CountU();
        g.CountV();
    }
    bool Merge(const G& grid, DynamicArray<int>& targets, double tol) const {
        bool any = false;
        for (int u = 0; u < grid.CountU(); ++u)
            for (int v = 0; v < grid.CountV(); ++v)
                any |= MergeOne(PntIndexOf(grid[u][v]), targets, tol);
        return any;
    }
    // Within one list: every later entry that matches entry i takes entry i,
    // so earlier entries win.
    bool MergeArr(DynamicArray<int>& list, double tol) const {
        bool any = false;
        for (int i = 0; i < list.Count(); ++i) {
            const int a = list[i];
            if (!IsPnt(a))
                continue;
            for (int j = i + 1; j < list.Count(); ++j) {
                const int b = list[j];
                if (b != a && IsPnt(b) && IsNearEach(pnts[a].pos, pnts[b].pos, tol)) {
                    list[j] = a;
                    any = true;
                }
            }
        }
        return any;
    }

    // ---- corner table (built by the model; read here)

    // Corner run of a point, empty when the point or its run is outside.
    Interval CornerRun(int point) const {
        if (!IsPnt(point) || !points_detail::RunInside(pnts[point].topo, topo.Count()))
            return Interval();
        return pnts[point].topo;
    }
    // Index in the corner table of point's record at topo's element, loop,
    // edge and edge position; -1 when none.
    int FindPntPtI(int point, const PntTopo& at) const {
        const Interval run = CornerRun(point);
        for (int k = run.start; k < run.start + run.count; ++k) {
            const PntTopo& c = topo[k];
            if (c.elem == at.elem && c.loop == at.loop && c.edge == at.edge && c.pnt == at.pnt)
                return k;
        }
        return -1;
    }
    // Whether one of the point's corner records names element elem.
    bool IsPntElemIncid(int point, int elem) const { return FindPntElemPt(point, elem) != nullptr; }
    // The point's first corner record at element elem; null when none.
    const PntTopo* FindPntElemPt(int point, int elem) const {
        const Interval run = CornerRun(point);
        for (int k = run.start; k < run.start + run.count; ++k)
            if (topo[k].elem == elem)
                return &topo[k];
        return nullptr;
    }
    // True when a and b lie on one edge of one element.
    bool Is2PntShaEdg(int a, int b) const {
        const Interval ra = CornerRun(a), rb = CornerRun(b);
        for (int i = ra.start; i < ra.start + ra.count; ++i)
            for (int j = rb.start; j < rb.start + rb.count; ++j)
                if (topo[i].elem == topo[j].elem && topo[i].loop == topo[j].loop &&
                    topo[i].edge == topo[j].edge)
                    return true;
        return false;
    }
    // Distinct non-negative groups (groupOfElem[elem]) among the point's
    // corners: 0, 1, 2, or 3 as soon as a third one is met. The first two go
    // to ids. Elements outside groupOfElem belong to no group.
    int CalcIncidGrpCntMax3(Vec2<int>& ids, const DynamicArray<int>& groupOfElem, int point) const {
        int n = 0;
        const Interval run = CornerRun(point);
        for (int k = run.start; k < run.start + run.count; ++k) {
            const int e = topo[k].elem;
            if (e < 0 || e >= groupOfElem.Count())
                continue;
            const int g = groupOfElem[e];
            if (g < 0 || (n > 0 && g == ids.x) || (n > 1 && g == ids.y))
                continue;
            if (n == 2)
                return 3;
            (n == 0 ? ids.x : ids.y) = g;
            ++n;
        }
        return n;
    }

    // The edges of the listed elements that pass through every point of one
    // edge of surface, from the corner table: the first point's corners at
    // listed elements give the candidates, every further point drops those it
    // has no corner of. Returns their count.
    template <class S>
    int CalcElemEdgPnt_ShaEtp(DynamicArray<EdgTopo>& out, const DynamicArray<int>& elems, const S& surface,
                              const EdgTopo& edge) const {
        out.Reset();
        PntTopo pt;
        pt.elem = edge.elem;
        pt.loop = edge.loop;
        pt.edge = edge.edge;
        bool first = true;
        do {
            const Interval run = CornerRun(surface.PC(pt).PntI());
            if (first) {
                for (int k = run.start; k < run.start + run.count; ++k) {
                    const PntTopo& c = topo[k];
                    for (int i = 0; i < elems.Count(); ++i)
                        if (elems[i] == c.elem) {
                            out.Add(EdgTopo{c.elem, c.loop, c.edge}, 4);
                            break;
                        }
                }
                first = false;
                continue;
            }
            for (int j = out.Count() - 1; j >= 0; --j) {
                bool here = false;
                for (int k = run.start; k < run.start + run.count && !here; ++k)
                    here = topo[k].elem == out[j].elem && topo[k].loop == out[j].loop &&
                           topo[k].edge == out[j].edge;
                if (!here) {
                    out[j] = out.Last();
                    out.ReAlloc(out.Count() - 1);
                }
            }
        } while (surface.IterTpEdgPnt(pt));
        return out.Count();
    }

    // ---- UV runs

    // Whether a stored run may be kept: empty, or of entries all in the
    // UV array.
    bool IsUvRunIn(const Interval& run) const { return points_detail::RunInside(run, uvs.Count()); }
    // A run's entries, or an empty run when it leaves the UV array.
    Interval UvRun(const Interval& run) const {
        return run.count > 0 && points_detail::RunInside(run, uvs.Count()) ? run : Interval();
    }
    bool HasUvMap(const Interval& run, int map) const {
        const Interval r = UvRun(run);
        for (int k = r.start; k < r.start + r.count; ++k)
            if (uvs[k].map == map)
                return true;
        return false;
    }
    // True when no two entries of the run use the same map.
    bool IsUvIntrUniqueMapI(const Interval& run) const {
        const Interval r = UvRun(run);
        for (int i = r.start; i < r.start + r.count; ++i)
            for (int j = i + 1; j < r.start + r.count; ++j)
                if (uvs[i].map == uvs[j].map)
                    return false;
        return true;
    }
    // The run's length plus the point's own entries whose map is not in it.
    int CalcUniqueUvMapCnt(const Interval& run, int point) const {
        const Interval r = UvRun(run);
        int n = r.count;
        if (!IsPnt(point))
            return n;
        const Interval p = UvRun(pnts[point].uv);
        for (int k = p.start; k < p.start + p.count; ++k)
            if (!HasUvMap(r, uvs[k].map))
                ++n;
        return n;
    }
    // The maps of the reference's run in order, then each map of its point's
    // entries not yet listed.
    template <class R>
    void CalcUniqueUvMapI(DynamicArray<int>& maps, const R& ref) const {
        maps.Reset();
        const Interval r = UvRun(ref.uv);
        for (int k = r.start; k < r.start + r.count; ++k)
            maps.Add(uvs[k].map, r.count);
        if (!IsPnt(ref.pnt))
            return;
        const Interval p = UvRun(pnts[ref.pnt].uv);
        for (int k = p.start; k < p.start + p.count; ++k)
            maps.AddUnique(uvs[k].map, p.count);
    }

    // ---- giving references their points

    // A reference without a point gets a new point at its position.
    template <class R>
    void RefreshNoPnt(R& r, int reserve) {
        if (r.pnt < 0)
            r.pnt = AddPoint(Vec3<T>(r.CalcCp()), reserve);
    }
    // An array of n references whose last wrap repeat the first ones (a closed
    // segment): the first n - wrap get points, then each trailing reference
    // still without one takes the point of the reference it repeats.
    template <class A>
    requires requires(const A& a) { a.Count(); }
    void RefreshNoPnt(A& refs, int wrap) {
        const int n = refs.Count();
        if (wrap < 0)
            wrap = 0;
        if (wrap >= n)
            wrap = n > 0 ? n - 1 : 0;
        const int inner = n - wrap;
        // The segment's count as the step alone grows a store that many
        // segments fill one after another in steps of a few points: each
        // step copies the whole store where realloc cannot move pages
        // (sanitizers, other heaps). At least the store's own count keeps
        // the filling linear; only the capacity differs.
        const int step = n > pnts.Count() ? n : pnts.Count();
        for (int i = 0; i < inner; ++i)
            RefreshNoPnt(refs[i], step);
        for (int i = inner; i < n; ++i)
            if (refs[i].pnt < 0)
                refs[i].pnt = refs[i % inner].pnt;
    }
    // A grid with wrapU trailing rows and wrapV trailing columns: the inner
    // references get points, then trailing columns and trailing rows take the
    // whole reference they repeat.
    template <class G>
    requires requires(const G& g) {
        g.CountU();
        g.CountV();
    }
    void RefreshNoPnt(G& grid, int wrapU, int wrapV) {
        const int nu = grid.CountU(), nv = grid.CountV();
        if (nu <= 0 || nv <= 0)
            return;
        wrapU = wrapU < 0 ? 0 : (wrapU >= nu ? nu - 1 : wrapU);
        wrapV = wrapV < 0 ? 0 : (wrapV >= nv ? nv - 1 : wrapV);
        const int iu = nu - wrapU, iv = nv - wrapV;
        for (int u = 0; u < iu; ++u)
            for (int v = 0; v < iv; ++v)
                RefreshNoPnt(grid[u][v], nu * nv);
        for (int u = 0; u < nu; ++u)
            for (int v = iv; v < nv; ++v)
                grid[u][v].Copy(grid[u][v % iv]);
        for (int u = iu; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                grid[u][v].Copy(grid[u % iu][v]);
    }

    // ---- legacy remap from a source table

    // Target index of source point p through map: a point met the first time
    // (entry -1) is appended here as a copy of its source record. -1 stays -1.
    // False, with index unchanged, when p or its entry is outside the source,
    // the map or this table (an entry that was never marked).
    bool RemapPntLegacy(int& index, DynamicArray<int>& map, const Points& source, int reserve) {
        const int p = index;
        if (p < 0)
            return p == -1;
        if (p >= map.Count() || p >= source.Count())
            return false;
        int& e = map[p];
        if (e == -1)
            e = AddPoint(source.pnts[p], reserve);
        if (e < 0 || e >= Count())
            return false;
        index = e;
        return true;
    }
    // The same for a reference, whose state becomes -1 (unchanged); a
    // reference without a point is left alone.
    template <class R>
    bool RemapP_Leg(R& r, DynamicArray<int>& map, const Points& source, int reserve) {
        if (r.pnt < 0)
            return true;
        int i = r.pnt;
        if (!RemapPntLegacy(i, map, source, reserve))
            return false;
        r.pnt = i;
        r.state = e_PRefState_None;
        return true;
    }
    // Every reference of an array; false when any could not be remapped.
    template <class A>
    requires requires(const A& a) { a.Count(); }
    bool RemapP_Leg(A& refs, DynamicArray<int>& map, const Points& source) {
        bool ok = true;
        for (int i = 0; i < refs.Count(); ++i)
            ok &= RemapP_Leg(refs[i], map, source, refs.Count());
        return ok;
    }
    template <class G>
    requires requires(const G& g) {
        g.CountU();
        g.CountV();
    }
    bool RemapP_Leg(G& grid, DynamicArray<int>& map, const Points& source) {
        bool ok = true;
        const int n = grid.CountU() * grid.CountV();
        for (int u = 0; u < grid.CountU(); ++u)
            for (int v = 0; v < grid.CountV(); ++v)
                ok &= RemapP_Leg(grid[u][v], map, source, n);
        return ok;
    }

    // ---- snapping

    // Snap candidates of the points, in index order, appended to picks: a
    // point pick with the free-point kind (0x40000) for every point the
    // event selects. A box drag takes the points inside the event rectangle,
    // a lasso drag those inside the lasso (not on it), both only while the
    // rectangle is set; a single pick those within the viewport's snap
    // radius of the cursor, edge included. For double (PointsSnap.cpp).
    void CalcSnapPntNoElem(Container<GeomEventPick<T>>& picks, const Event<T>& ev) const;

    DynamicArray<Pnt<T>> pnts;
    DynamicArray<PntTopo> topo;  // corner table
    DynamicArray<PntUv<T>> uvs;  // UV entries

private:
    bool MergeOne(int s, DynamicArray<int>& targets, double tol) const {
        if (!IsPnt(s))
            return false;
        bool any = false;
        for (int k = 0; k < targets.Count(); ++k) {
            const int t = targets[k];
            if (t != s && IsPnt(t) && IsNearEach(pnts[s].pos, pnts[t].pos, tol)) {
                targets[k] = s;
                any = true;
            }
        }
        return any;
    }
};

template <class T>
template <class R>
bool PntUv<T>::Alloc(const Points<T>& table, const R& ref, int m) {
    const Interval own = table.UvRun(ref.uv);
    for (int k = own.start; k < own.start + own.count; ++k)
        if (table.uvs[k].map == m) {
            *this = table.uvs[k];
            return true;
        }
    if (table.IsPnt(ref.pnt)) {
        const Interval p = table.UvRun(table[ref.pnt].uv);
        for (int k = p.start; k < p.start + p.count; ++k)
            if (table.uvs[k].map == m) {
                *this = table.uvs[k];
                return true;
            }
    }
    map = -1;
    return false;
}

template <class T>
bool PntUv<T>::AllocInTriangle(const PntUv& uvA, const PntUv& uvB, const PntUv& uvC, const Vec3<T>& pos,
                               const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c, bool inside) {
    Vec2<T> st;
    const bool ok = CalcTriangleBarycentric_Pos3dToParam(st, a, b, c, pos);
    const T lo = T(-1e-10), hi = T(1.0000000001);
    if (!ok || (inside && (!(st.x >= lo && st.x <= hi) || !(st.y >= lo && st.y <= hi)))) {
        map = -1;
        return false;
    }
    const T s = st.x, t = st.y, w = 1 - s - t;
    const T nu = uvA.u * s + uvB.u * t + uvC.u * w;
    const T nv = uvA.v * s + uvB.v * t + uvC.v * w;
    // Weights of a nearly flat triangle (or UVs) can overflow: no UV, never NaN.
    if (!std::isfinite(nu) || !std::isfinite(nv)) {
        map = -1;
        return false;
    }
    map = uvA.map;
    u = nu;
    v = nv;
    return true;
}
