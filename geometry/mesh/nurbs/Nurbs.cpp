/*
 * Implements a NURBS model: copying, reading and writing, flattening, the corner table, edge
 * queries and validity tests. Elements refer to points by index and hold the address of their
 * model's point table, which shapes how content is cloned, swapped and destroyed. AllocPntTopo
 * records which element corners use each point; the queries for shared, open, looping and
 * connected edges find neighbours through those records, so the table has to match the elements
 * before they are called. Reading sets the old content aside and brings it back on failure.
 * Exporting and importing depend on one common order: points, elements, UV names, material names.
 */
#include "geometry/mesh/nurbs/Nurbs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "foundation/HeapGrow.h"
#include "foundation/KeptMemory.h"
#include "foundation/ReadAhead.h"
#include "foundation/system/ThreadWrapper.h"

namespace {

// Exchanges two arrays' (or containers') storage without touching the items.
template <class A>
void SwapStore(A& a, A& b) {
    // Since only the storage pointers change hands, pointers to items stay valid and follow the
    // storage to its new owner.
    std::swap(a.count, b.count);
    std::swap(a.capacity, b.capacity);
    if constexpr (requires { a.items; })
        std::swap(a.items, b.items);
    else
        std::swap(a.data, b.data);
}

// The smallest stored element: its kind and the material of its header.
constexpr uint64_t kMinElemBytes = 2 * sizeof(int32_t);

// Every loop of the element has an edge, and it has a loop. A curve of no
// segment, a flat surface of no loop or an island loop of no corner is no
// polygon a layer could hold, and a model holding one is not read.
template <class T>
bool HasEdgeInEveryLoop(const Element<T>& e) {
    const int loops = e.IhCount();
    if (loops < 1)
        return false;
    for (int l = 0; l < loops; ++l)
        if (e.EdgCount(l) < 1)
            return false;
    return true;
}

// A freed model's point table of kKeptTableMin bytes or more stays with the
// thread for its next read of a table of that size: a table that large is
// mapped fresh by the heap and faulted in page by page (with the elements
// read on the pool, the caller's heap no longer holds the freed model to
// take it from).
constexpr size_t kKeptTableMin = size_t(16) << 20;
void ReleaseKeptTable(void* mem, size_t) {
    HeapFree(mem, 1);
}
using KeptTables = KeptMemory<1, size_t(64) << 20, &ReleaseKeptTable>;

template <class P>
void KeepTable(DynamicArray<P>& a) {
    const size_t bytes = size_t(a.capacity > 0 ? a.capacity : 0) * sizeof(P);
    if (bytes >= kKeptTableMin && KeptTables::Put(a.data, bytes)) {
        // Once Put has accepted the memory the array must forget it, or its later Reset would free
        // a table the thread still keeps. If Put declines, the array goes on owning it.
        a.data = nullptr;
        a.count = 0;
        a.capacity = 0;
    }
}

// The kept storage for the table the reader stands at, when its count is
// one a kept table holds exactly and the array has no storage.
template <class P>
void TakeKeptTable(DynamicArray<P>& a, const MemBlockR& r) {
    int32_t n = 0;
    // The count is read through a copy of the reader, so r itself still stands at the table for
    // the real import.
    MemBlockR peek = r;
    if (a.capacity != 0 || !peek.ReadNext(n) || n <= 0 || size_t(n) * sizeof(P) < kKeptTableMin)
        return;
    if (void* mem = KeptTables::Take(size_t(n) * sizeof(P))) {
        a.data = static_cast<P*>(mem);
        // Only the capacity is set: the memory holds stale points, and the count is left for the
        // import to raise.
        a.capacity = n;
    }
}

template <class T>
void CopyNames(Container<DynamicString<char>>& dst, const Container<DynamicString<char>>& src) {
    dst.Reset();
    CloneContToCont(dst, src);
}

}  // namespace

// Appends the source's elements behind those already here. A null slot is added as null, so source
// slot i lands at the old count + i: with 3 elements present, a source of 2 fills slots 3 and 4,
// and elemIndex is set to match.
template <class T>
void Nurbs<T>::CopyNurbs(const Nurbs& src) {
    if (&src == this)
        return;
    Touch();
    // An unflattened source leaves the flat state of this model as it is, which matters when
    // appending to a flattened one.
    if (src.flatAxis != -1) {
        flatAxis = src.flatAxis;
        flatLevel = src.flatLevel;
    }
    pnts.Copy(src.pnts);
    const int n = src.elems.Count();
    elems.ReAllocMem(elems.Count() + n);
    for (int i = 0; i < n; ++i) {
        Element<T>* c = src.elems[i] ? src.elems[i]->Clone(pnts) : nullptr;
        if (c)
            c->elemIndex = elems.Count();
        elems.Add(c, n);
    }
    CopyNames<T>(uvNames, src.uvNames);
    CopyNames<T>(matNames, src.matNames);
}

// Replaces the content, unlike CopyNurbs. A cell that is not a model of this type fails the cast
// and leaves this one unchanged.
template <class T>
void Nurbs<T>::Copy(const Cell& other) {
    const auto* src = dynamic_cast<const Nurbs*>(&other);
    if (!src || src == this)
        return;
    Reset();
    CopyNurbs(*src);
    // CopyNurbs does not carry the point box, so it is set here along with the flat state.
    flatAxis = src->flatAxis;
    flatLevel = src->flatLevel;
    pntBox = src->pntBox;
}

template <class T>
Nurbs<T>::Nurbs(const Nurbs& src, const CSys<T>& cs, e_CloneP mode, e_ClonePnt pnt) : BaseNurbs<T>(src) {
    elems.ReAllocMem(src.elems.Count());
    for (int i = 0; i < src.elems.Count(); ++i) {
        Element<T>* c = src.elems[i] ? src.elems[i]->CloneCsToWorld(pnts, cs, mode) : nullptr;
        if (c)
            c->elemIndex = elems.Count();
        elems.Add(c, src.elems.Count());
    }
    if (int(pnt) == 0)
        pnts.AddPntsNoElemTransf(src.pnts, src.elems, cs);
    CopyNames<T>(uvNames, src.uvNames);
    CopyNames<T>(matNames, src.matNames);
}

// Elements go before the points because they address the point table. KeepTable has to run before
// pnts.Reset, which would otherwise free the large table instead of leaving it for the next read.
template <class T>
Nurbs<T>::~Nurbs() {
    matNames.Reset();
    uvNames.Reset();
    elems.Reset();
    KeepTable(pnts.pnts);
    pnts.Reset();
}

template <class T>
void Nurbs<T>::Reset() {
    Touch();
    flatAxis = -1;
    flatLevel = T(0);
    pntBox = Box3<T>();
    elems.Reset();
    pnts.Reset();
    uvNames.Reset();
    matNames.Reset();
}

// Builds the box tree on demand and returns the cached one while both the revision and the element
// count match. The reference refers to the cache, so a later rebuild changes what the caller sees.
template <class T>
const NearBoxes& Nurbs<T>::SnapTreeC() const {
    if (!m_snapIndex)
        m_snapIndex = std::make_unique<SnapIndex>();
    SnapIndex& x = *m_snapIndex;
    if (x.rev == m_rev && x.count == elems.Count())
        return x.tree;
    x.tree.Clear();
    // Null slots are skipped but the others are added under their own index i, so what the tree
    // reports can be used directly as an index into elems.
    for (int i = 0; i < elems.Count(); ++i) {
        const Element<T>* e = elems[i];
        if (!e)
            continue;
        // The box (unset: inverted, adding nothing) and the sphere's box,
        // whatever the sphere was made for.
        const Vec3<T>& c = e->bubble.cent;
        // The radius may be negative, and abs keeps the sphere's box upright: centre 5 and radius
        // -2 span 3 to 7. An element box from 4 to 9 widens that to 3 to 9.
        const T r = std::abs(e->bubble.rad);
        Box3<double> b;
        for (int a = 0; a < 3; ++a) {
            b.min[a] = double(std::min(e->box.min[a], c[a] - r));
            b.max[a] = double(std::max(e->box.max[a], c[a] + r));
        }
        // A NaN radius or centre keeps the item beside the tree.
        if (std::isnan(r) || !c.IsFinite())
            b.min.x = std::numeric_limits<double>::quiet_NaN();
        x.tree.Add(b, i);
    }
    x.tree.Build();
    x.rev = m_rev;
    x.count = elems.Count();
    return x.tree;
}

template <class T>
bool Nurbs<T>::Export(MemBlockW& w) const {
    return ExportWorkers(w, Thread::Count());
}

// Writes the whole model in the calling thread; ImportContent reads the parts back in this order.
template <class T>
bool Nurbs<T>::ExportAlone(MemBlockW& w) const {
    if (!pnts.Export(w))
        return false;
    // ExportElems skips null slots, so only filled ones may be counted or the reader would expect
    // too many records. Slots A, null, B are stored as 2 elements and read back as 0 and 1: gaps
    // do not survive a round trip.
    int32_t n = 0;
    for (int i = 0; i < elems.Count(); ++i)
        if (elems[i])
            ++n;
    return w.WriteNextRaw(&n, sizeof(n)) && ExportElems(w, 0, elems.Count()) && ContExport(uvNames, w) &&
           ContExport(matNames, w);
}

template <class T>
bool Nurbs<T>::ExportElems(MemBlockW& w, int first, int end) const {
    // The walk over a large model waits on memory, level after level of
    // each element's parts: the element kStages + 1 ahead is asked for, and
    // each of the kStages before it asks for one more level (its stage).
    constexpr int kStages = Element<T>::kExportPrefetchStages;
    for (int i = first; i < end; ++i) {
        if (i + kStages + 1 < end)
            ReadAhead(elems[i + kStages + 1], Element<T>::kExportPrefetchObjectBytes);
        // With 3 stages, i = 10 asks for stage 0 of element 13, stage 1 of 12 and stage 2 of 11,
        // while the object of 14 is fetched above. Element 13 thus gets its stages in order, at i
        // = 10, 11 and 12, before it is written.
        for (int s = 0; s < kStages; ++s)
            if (const int j = i + kStages - s; j < end && elems[j])
                elems[j]->PrefetchExport(s);
        if (const Element<T>* e = elems[i])
            if (!e->ExportWithKind(w))
                return false;
    }
    return true;
}

// Elements without point references pass at once; the others must keep their point and UV indices
// within the current table sizes.
template <class T>
bool Nurbs<T>::IsElemInTable(const Element<T>& e) const {
    if (!e.IsPt())
        return true;
    return e.IsRefInTable(pnts.Count(), pnts.uvs.Count());
}

// Exchanges content but not the table objects, and does not readdress the elements: after one swap
// they still name the table of the model they came from. The content is therefore meant to be
// swapped back or destroyed, not used in its new place.
template <class T>
void Nurbs<T>::SwapContent(Nurbs& other) {
    Touch();
    other.Touch();
    std::swap(flatAxis, other.flatAxis);
    std::swap(flatLevel, other.flatLevel);
    std::swap(pntBox, other.pntBox);
    SwapStore(pnts.pnts, other.pnts.pnts);
    SwapStore(pnts.topo, other.pnts.topo);
    SwapStore(pnts.uvs, other.pnts.uvs);
    SwapStore(elems, other.elems);
    SwapStore(uvNames, other.uvNames);
    SwapStore(matNames, other.matNames);
}

template <class T>
bool Nurbs<T>::Import(MemBlockR& r, double version) {
    return ImportWorkers(r, version, Thread::RunnableCount());
}

template <class T>
bool Nurbs<T>::ImportWorkers(MemBlockR& r, double version, int workers, int minElems) {
    // The old content waits aside (its elements still address this table
    // object) until the whole block has been read. Memory that cannot be
    // had for what the block asks (or any other exception) fails the read
    // like a damaged block: no exception leaves the reader.
    Nurbs old;
    // From here this model is empty and old holds the former content. On success old's destructor
    // frees it, and may keep its point table for a later read.
    SwapContent(old);
    bool ok = false;
    try {
        ok = ImportContent(r, version, workers, minElems);
    } catch (...) {
        ok = false;
    }
    if (ok)
        return true;
    // Whatever was read so far must go before the swap, as otherwise it would move into old while
    // the former content returns.
    Reset();
    SwapContent(old);
    return false;
}

// Reads one element: its kind, then the body through the object the kind's factory makes. Null
// stands for any failure, and the unique_ptr frees a half-read element on those paths. The point
// table must be read already, since the references are checked against it.
template <class T>
Element<T>* Nurbs<T>::ImportElem(MemBlockR& r, double version, int index, long long left) {
    int32_t type = 0;
    if (!r.ReadNext(type))
        return nullptr;
    const ElemFactory make = ElemFactoryOf(type);
    // Tells the block storage how many elements can still follow, this one included: index 7 of 10
    // passes 3.
    if (typename Element<T>::ReadBlocks* blocks = Element<T>::ThreadReadBlocks())
        blocks->bound = left;
    if (!make)
        return nullptr;
    std::unique_ptr<Element<T>> e(make(pnts));
    // A loop without edges is refused here because the edge walks visit their first position
    // before asking whether there is another.
    if (!e || e->Type() != type || !e->Import(r, version) || !HasEdgeInEveryLoop(*e))
        return nullptr;
    e->elemIndex = index;
    // Kinds whose read checked their references against the table are
    // not walked again.
    if (!e->IsImportInTable() && !IsElemInTable(*e))
        return nullptr;
    return e.release();
}

template <class T>
bool Nurbs<T>::ImportContent(MemBlockR& r, double version, int workers, int minElems) {
    // Elements and segments come in blocks of their kind, not one heap call
    // each.
    ObjBlockScope<typename BaseSeg<T>::ReadBlocks> segBlocks(BaseSeg<T>::ThreadReadBlocks());
    ObjBlockScope<typename Element<T>::ReadBlocks> elemBlocks(Element<T>::ThreadReadBlocks());
    TakeKeptTable(pnts.pnts, r);
    // The pool is tried from two workers up. When it returns false, the sequential read below
    // starts from r, so a declining pool has to leave r at the point table.
    const bool pooled = workers >= 2 && ImportElemsPool(r, version, std::max(minElems, 1), workers);
    if (!pooled && !pnts.Import(r, version))
        return false;
    int32_t n = elems.Count();
    // Each element takes at least 8 bytes, so a count of 1000 needs 8000 bytes left in the block.
    // Testing this first keeps a damaged count from causing a huge allocation; the 64-bit product
    // cannot overflow.
    if (!pooled && (!r.ReadNext(n) || n < 0 || uint64_t(n) * kMinElemBytes > r.GetRestSize()))
        return false;
    elems.ReAllocMem(n);
    // After a pooled read elems.Count() equals n and the loop does nothing; otherwise it starts at
    // 0.
    for (int32_t i = elems.Count(); i < n; ++i) {
        Element<T>* e = ImportElem(r, version, i, n - i);
        if (!e)
            return false;
        elems.Add(e, n);
    }
    // The names come last in the block, which is why the UV map indices can only be checked after
    // this point.
    if (!ContImport(uvNames, r, version) || !ContImport(matNames, r, version))
        return false;
    // A UV entry names a map of the list, or none (-1): an index beyond it
    // would be clamped by every later lookup.
    for (int i = 0; i < pnts.uvs.Count(); ++i)
        if (pnts.uvs[i].map < -1 || pnts.uvs[i].map >= uvNames.Count())
            return false;
    return true;
}

// Moves all points and elements onto one plane of constant coordinate. Returns this model, or null
// with the geometry unchanged when the axis is not one of the view axes.
template <class T>
Nurbs<T>* Nurbs<T>::Flatten(e_PAxis axis, T level) {
    Touch();
    if (!IsPAxisView(axis))
        return nullptr;
    // The six axis values fold onto three coordinates, as opposite views flatten the same one: 1
    // and 4 both give coordinate 1.
    const int c = axis < 3 ? int(axis) : int(axis) - 3;
    flatAxis = axis;
    flatLevel = level;
    for (int i = 0; i < pnts.Count(); ++i)
        pnts[i].pos[c] = level;
    for (int i = 0; i < elems.Count(); ++i)
        if (elems[i])
            elems[i]->Flatten(unsigned(c), level);
    // A known box only needs its flattened side collapsed to the level; an unset box stays unset.
    if (pntBox.set) {
        pntBox.min[c] = level;
        pntBox.max[c] = level;
    }
    return this;
}

// Appends the source's points, or those the subset lists in its order, moved to world space when
// cs is given. Invalid indices are skipped, so fewer than n may be added and later ones then sit
// at lower positions than their place in the subset.
template <class T>
void Nurbs<T>::AddPoints(const Nurbs& src, const DynamicArray<int>* subset, const CSys<T>* cs) {
    Touch();
    // The number is fixed before anything is appended, so the loop also ends when src is this
    // model.
    const int n = subset ? subset->Count() : src.pnts.Count();
    pnts.ReAllocMem(pnts.Count() + n);
    for (int k = 0; k < n; ++k) {
        const int i = subset ? (*subset)[k] : k;
        if (!src.pnts.IsPnt(i))
            continue;
        Vec3<T> p = src.pnts[i].pos;
        if (cs)
            cs->CalcPntIjkToWorld(p, src.pnts[i].pos);
        pnts.AddPoint(p, n);
    }
    // The new points may lie outside the old box, so it is marked unset.
    pntBox.set = false;
    if (uvNames.Count() == 0 && src.uvNames.Count() > 0)
        CopyNames<T>(uvNames, src.uvNames);
}

// Rebuilds the corner table from the elements. Each point ends with a run of consecutive records
// in pnts.topo, ordered by element index; a point no element uses gets (-1, 0). Call it again
// after changing elements or their point references.
template <class T>
void Nurbs<T>::AllocPntTopo() {
    const int np = pnts.Count();
    for (int i = 0; i < np; ++i)
        pnts[i].topo = Interval(-1, 0);
    // Two identical walks: count, then place.
    auto walk = [&](auto&& visit) {
        for (int ei = 0; ei < elems.Count(); ++ei) {
            const Element<T>* e = elems[ei];
            if (!e || !e->IsPt())
                continue;
            PntTopo pt = e->FirstTopo();
            pt.elem = ei;
            do {
                const int p = e->Pnt(pt);
                if (p >= 0 && p < np)
                    visit(p, pt);
            } while (e->IterElemEdgPnt(pt));
        }
    };
    int total = 0;
    walk([&](int p, const PntTopo&) {
        ++pnts[p].topo.count;
        ++total;
    });
    int run = 0;
    // Turns counts into starts and zeroes each count for reuse as a fill cursor. Counts 2, 0, 3
    // become starts 0, -1, 2 with total 5, and the second walk then raises the counts back to 2,
    // 0, 3.
    for (int i = 0; i < np; ++i) {
        Interval& t = pnts[i].topo;
        const int c = t.count;
        t = Interval(c > 0 ? run : -1, 0);
        run += c;
    }
    pnts.topo.ReAlloc(total);
    walk([&](int p, const PntTopo& pt) {
        Interval& t = pnts[p].topo;
        PntTopo rec = pt;
        rec.point = p;
        // start + count is the next free place of this point's run. It stays inside the run
        // because both walks visit the same corners.
        pnts.topo[t.start + t.count] = rec;
        ++t.count;
    });
}

template <class T>
void Nurbs<T>::CalcElemsEtp(DynamicArray<EdgTopo>& out, const DynamicArray<int>& list) const {
    out.Reset();
    out.ReAllocMem(CalcElemEtpCount(list));
    for (int i = 0; i < list.Count(); ++i) {
        const Element<T>* el = ElemAt(list[i]);
        // An element without edges has to be skipped here, as the do loop adds edge (0, 0) before
        // asking for the next.
        if (!el || el->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{list[i], 0, 0};
        do
            out.Add(e, 1);
        while (el->IterElemEdgFwd(e));
    }
}

// Appends to out the edges whose two end points are both listed; out is not emptied first. With
// points 3 and 7 listed, an edge from 3 to 7 is taken and one from 7 to 9 is not. Points between
// the ends are not looked at.
template <class T>
void Nurbs<T>::CalcPntsEtp(DynamicArray<EdgTopo>& out, const DynamicArray<int>& list) const {
    SSlave<SMBuff<DynamicArray<bool>>> buff = BoolBuff_GetScopeSL();
    DynamicArray<bool>& in = buff.Get()->buff;
    const int np = pnts.Count();
    in.ReAlloc(np);
    // The buffer is borrowed scratch memory, so its flags are cleared before the list is marked.
    for (int i = 0; i < np; ++i)
        in[i] = false;
    for (int i = 0; i < list.Count(); ++i)
        if (pnts.IsPnt(list[i]))
            in[list[i]] = true;
    auto listed = [&](int p) { return p >= 0 && p < np && in[p]; };
    for (int ei = 0; ei < elems.Count(); ++ei) {
        const Element<T>* el = elems[ei];
        if (!el || el->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{ei, 0, 0};
        do
            if (listed(el->Pnt(el->EdgPT(e, 0))) && listed(el->EdgEndPnt(e)))
                out.Add(e, 4);
        while (el->IterElemEdgFwd(e));
    }
}

// Gives the tangent of e at its end point p, with io 1 pointing out of the edge and io 0 into it.
// For an edge from 4 to 9 and p = 9, io 1 keeps the tangent and io 0 reverses it. False when p is
// neither end; an edge closed at p is taken at its start.
template <class T>
bool Nurbs<T>::CalcEdgEndPntTan(BRay3<T>& ray, const EdgTopo& e, int io, int p) const {
    const Element<T>* el = ElemAt(e.elem);
    if (!el || p < 0)
        return false;
    const bool atStart = EdgStartPnt(e) == p;
    if (!atStart && EdgEndPnt(e) != p)
        return false;
    el->CalcEdgTan(ray, e, atStart ? e_TanPos_Start : e_TanPos_End);
    // Out of the edge is backwards at the start; into it backwards at the end.
    if ((io == 1 && atStart) || (io == 0 && !atStart))
        ray.d = -ray.d;
    return true;
}

template <class T>
int Nurbs<T>::CalcEdgShaEtpsMax2(Vec2<EdgTopo>& out, const EdgTopo& e) const {
    const Element<T>* el = ElemAt(e.elem);
    if (!el)
        return 0;
    const Interval run = pnts.CornerRun(EdgStartPnt(e));
    int n = 0;
    for (int k = run.start; k < run.start + run.count; ++k) {
        const PntTopo& c = pnts.topo[k];
        const Element<T>* o = ElemAt(c.elem);
        if (!o || !(o->Flag() & f_Elem_Surface))
            continue;
        const EdgTopo ce{c.elem, c.loop, c.edge};
        if (!IsSharedEdg(ce, e))
            continue;
        if (n < 2)
            out[n] = ce;
        // Counting goes on past two although out has room for two, so a result of 3 or more tells
        // the caller that some matches are not in out.
        ++n;
    }
    return n;
}

// Finds another surface edge that runs along the same points, taking the first match in corner
// table order. out is left untouched when there is none.
template <class T>
bool Nurbs<T>::CalcEdgIncidSEtp(SurfEtp& out, const SurfEtp& e) const {
    const EdgTopo me{e.elem, e.loop, e.edge};
    if (!ElemAt(e.elem))
        return false;
    const Interval run = pnts.CornerRun(EdgStartPnt(me));
    for (int k = run.start; k < run.start + run.count; ++k) {
        const PntTopo& c = pnts.topo[k];
        const Element<T>* o = ElemAt(c.elem);
        if (!o || !(o->Flag() & f_Elem_Surface))
            continue;
        const EdgTopo ce{c.elem, c.loop, c.edge};
        if (ce == me || !IsSharedEdg(ce, me))
            continue;
        out = SurfEtp{c.elem, c.loop, c.edge, -1};
        // An orientation of -1 means none was asked for, and out then keeps -1 too. Otherwise a
        // neighbour turning Acw reports Acw when met at its edge's start, and Cw when met
        // elsewhere.
        if (e.orient != -1) {
            const int own = o->Orient();
            // Met at its start the edge runs the element's way, else against it.
            out.orient =
                c.pnt == 0 ? own : (own == e_CwAcw_Acw ? e_CwAcw_Cw : (own == e_CwAcw_Cw ? e_CwAcw_Acw : -1));
        }
        return true;
    }
    return false;
}

template <class T>
Range<T> Nurbs<T>::CalcShaEdgesAngleRange(const SurfEtp& a, const SurfEtp& b) const {
    const T big = std::numeric_limits<T>::max();
    // Starts inverted, low above high. Callers get it back like this when an element is not a
    // surface or no normal could be computed.
    Range<T> r(big, -big);
    const auto* sa = dynamic_cast<const Surface<T>*>(ElemAt(a.elem));
    const auto* sb = dynamic_cast<const Surface<T>*>(ElemAt(b.elem));
    if (!sa || !sb)
        return r;
    const bool grid = ((sa->Flag() | sb->Flag()) & f_Elem_GridSurface) != 0;
    // Without a grid surface there is one normal per side, so a single angle is both ends of the
    // range.
    if (!grid) {
        Vec3<T> na, nb;
        if (!sa->CalcSurfNorm(na) || !sb->CalcSurfNorm(nb))
            return r;
        const T ang = na.Angle(nb);
        return Range<T>(ang, ang);
    }
    const EdgTopo ea{a.elem, a.loop, a.edge};
    const int tp = sa->EdgPntTpCount(ea);
    const int n = sa->EdgPntCount(ea);
    for (int j = 0; j < tp; ++j) {
        auto place = [&](const Surface<T>* s, const SurfEtp& e) {
            // Brings both surfaces to the same physical place on the shared edge: one whose
            // orientation differs from its record is walked backwards. For a closed edge with n =
            // 5 and tp = 4, backward j = 0, 1, 2 give 0, 3, 2. The second modulo keeps the index
            // from going negative.
            const int p = s->Orient() == e.orient ? j : n - 1 - j;
            return ((p % tp) + tp) % tp;
        };
        Vec3<T> na, nb;
        const EdgTopo eb{b.elem, b.loop, b.edge};
        if (!sa->CalcIsoNorm(na, sa->EdgPT(ea, place(sa, a))) ||
            !sb->CalcIsoNorm(nb, sb->EdgPT(eb, place(sb, b))))
            continue;
        const T ang = na.Angle(nb);
        if (ang < r.low)
            r.low = ang;
        if (ang > r.high)
            r.high = ang;
    }
    return r;
}

// Tells whether two edges use the same points in the same or the opposite order. Within one
// element only the identical edge counts as shared.
template <class T>
bool Nurbs<T>::IsSharedEdg(const EdgTopo& a, const EdgTopo& b) const {
    const Element<T>* ea = ElemAt(a.elem);
    const Element<T>* eb = ElemAt(b.elem);
    if (!ea || !eb)
        return false;
    if (a.elem == b.elem)
        return a.loop == b.loop && a.edge == b.edge;
    const int n = ea->EdgPntCount(a);
    if (n != eb->EdgPntCount(b))
        return false;
    if (n == 0)
        return true;
    // Through the kinds' own position records: grid kinds read grid indices.
    auto pa = [&](int k) { return ea->Pnt(ea->EdgPT(a, k)); };
    auto pb = [&](int k) { return eb->Pnt(eb->EdgPT(b, k)); };
    // The first point decides the direction to test. Points 10, 11, 12 against 12, 11, 10 differ
    // at the start, so the second edge is read from its end and matches.
    if (pa(0) == pb(0)) {
        for (int k = 0; k < n; ++k)
            if (pa(k) != pb(k))
                return false;
        return true;
    }
    for (int k = 0; k < n; ++k)
        if (pa(k) != pb(n - 1 - k))
            return false;
    return true;
}

// True when exactly one element edge in the corner table contains all points of this one, which is
// the edge itself: hence 1 and not 0 below. A second face on the same edge makes the count 2.
// Without corner records the result is false.
template <class T>
bool Nurbs<T>::IsOpenEdg(int elem, int loop, int edge) const {
    const Element<T>* e = ElemAt(elem);
    if (!e)
        return false;
    const EdgTopo me{elem, loop, edge};
    const int n = e->EdgPntCount(me);
    if (n <= 0)
        return false;
    const Interval run = pnts.CornerRun(e->Pnt(e->EdgPT(me, 0)));
    if (run.count <= 0)
        return false;
    int count = 0;
    for (int k = run.start; k < run.start + run.count; ++k) {
        const PntTopo& c = pnts.topo[k];
        // The first point of this edge has to be an end of the other edge as well, so records from
        // its middle are passed over.
        if (c.pnt != 0 && c.pnt != n - 1)
            continue;
        bool all = true;
        for (int j = 1; j < n && all; ++j) {
            const int p = e->Pnt(e->EdgPT(me, j));
            const Interval pr = pnts.CornerRun(p);
            bool here = false;
            // Looks for a record of the same element, loop and edge at point j; one point without
            // it rules the candidate out.
            for (int q = pr.start; q < pr.start + pr.count && !here; ++q)
                here =
                    pnts.topo[q].elem == c.elem && pnts.topo[q].loop == c.loop && pnts.topo[q].edge == c.edge;
            all = here;
        }
        if (all)
            ++count;
    }
    return count == 1;
}

// Follows edges from start, end to end, appending each to out and flagging it in used. The offsets
// must be those that used was laid out with, since flags are addressed by global edge index.
template <class T>
void Nurbs<T>::CalcSurEtpLoop(DynamicArray<EdgTopo>& out, DynamicArray<bool>& used,
                              const DynamicArray<int>& offsets, f_Elem /*filter*/,
                              const EdgTopo& start) const {
    auto mark = [&](const EdgTopo& e) {
        const int g = GlobalEtpIndex(offsets, e);
        if (g >= 0 && g < used.Count())
            used[g] = true;
    };
    auto isUsed = [&](const EdgTopo& e) {
        const int g = GlobalEtpIndex(offsets, e);
        return g >= 0 && g < used.Count() && used[g];
    };
    const Element<T>* first = ElemAt(start.elem);
    if (!first)
        return;
    out.Add(start, 4);
    mark(start);
    // An edge closed in itself is already a complete loop.
    if (first->IsEdgClosed(start))
        return;
    const int s = EdgStartPnt(start);
    int c = EdgEndPnt(start);
    // The whole loop keeps to the kind of its first edge, so a border walk stays on open edges and
    // an inner walk on edges that are not open.
    const bool open = IsOpenEdg(start.elem, start.loop, start.edge);
    if (c == -1 || c == s)
        return;
    int prev = s;
    EdgTopo cur = start;
    // Each step appends an unused edge, so the walk ends within the edge count.
    for (;;) {
        BRay3<T> outRay;
        if (!CalcEdgEndPntTan(outRay, cur, 1, c))
            return;
        const Interval run = pnts.CornerRun(c);
        bool found = false;
        EdgTopo best{-1, 0, 0};
        T bestAngle = T(0);
        for (int k = run.start; k < run.start + run.count; ++k) {
            const PntTopo& pc = pnts.topo[k];
            const EdgTopo cand{pc.elem, pc.loop, pc.edge};
            // Skips candidates whose other end is the point just left, which includes the current
            // edge itself.
            if (CalcOppositeEtpPnt(cand, c) == prev)
                continue;
            if (IsOpenEdg(cand.elem, cand.loop, cand.edge) != open)
                continue;
            BRay3<T> inRay;
            if (!CalcEdgEndPntTan(inRay, cand, 0, c))
                continue;
            // Both tangents point along the walk, so 0 means straight on. Of candidates turning by
            // 10 and 80 degrees the first wins; on a tie the earlier record stays.
            const T a = outRay.d.Angle(inRay.d);
            if (!found || a < bestAngle) {
                found = true;
                best = cand;
                bestAngle = a;
            }
        }
        // Only the straightest edge counts: if it is already used the walk stops instead of trying
        // the next best.
        if (!found || isUsed(best))
            return;
        out.Add(best, 4);
        mark(best);
        const int next = CalcOppositeEtpPnt(best, c);
        prev = c;
        c = next;
        cur = best;
        // Reaching the starting point closes the loop without adding start a second time.
        if (c == s || c == -1)
            return;
    }
}

// Collects the elements reachable from start over shared points. Neighbours must match the filter,
// but start itself is not tested against it.
template <class T>
void Nurbs<T>::CalcConnected(DynamicArray<int>& out, DynamicArray<bool>& visited, f_Elem filter,
                             int start) const {
    const int ne = elems.Count();
    // Existing flags are kept when the array grows, so calling again with the same visited array
    // skips elements of groups already collected.
    if (visited.Count() < ne) {
        const int old = visited.Count();
        visited.ReAlloc(ne);
        for (int i = old; i < ne; ++i)
            visited[i] = false;
    }
    out.ReAllocMem(ne);
    if (start < 0 || start >= ne)
        return;
    if (!visited[start]) {
        visited[start] = true;
        out.Add(start, ne);
    }
    // out is also the work queue: elements found are added at its end and the loop runs until none
    // is left. If 0 touches 1 and 1 touches 2, starting at 0 yields 0, 1, 2.
    for (int k = 0; k < out.Count(); ++k) {
        const Element<T>* e = ElemAt(out[k]);
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        pt.elem = out[k];
        do {
            const Interval run = pnts.CornerRun(e->Pnt(pt));
            for (int q = run.start; q < run.start + run.count; ++q) {
                const int o = pnts.topo[q].elem;
                if (o < 0 || o >= ne || visited[o] || !elems[o] || !(elems[o]->Flag() & filter))
                    continue;
                visited[o] = true;
                out.Add(o, ne);
            }
        } while (e->IterElemShaP(pt));
    }
}

// Requires each UV entry to name an existing map and each map name to be used. Stricter than the
// reader, which accepts -1; two names with entries only for map 0 also fail.
template <class T>
bool Nurbs<T>::IsValidUv() const {
    const int nm = uvNames.Count();
    SSlave<SMBuff<DynamicArray<bool>>> buff = BoolBuff_GetScopeSL();
    DynamicArray<bool>& used = buff.Get()->buff;
    used.ReAlloc(nm);
    for (int i = 0; i < nm; ++i)
        used[i] = false;
    for (int i = 0; i < pnts.uvs.Count(); ++i) {
        const int m = pnts.uvs[i].map;
        if (m < 0 || m >= nm)
            return false;
        used[m] = true;
    }
    for (int i = 0; i < nm; ++i)
        if (!used[i])
            return false;
    return true;
}

template <class T>
bool Nurbs<T>::IsValidPnts() const {
    const int nTopo = pnts.topo.Count(), nUv = pnts.uvs.Count();
    for (int i = 0; i < pnts.Count(); ++i) {
        const Pnt<T>& p = pnts[i];
        if (p.topo.start >= 0 && p.topo.count > 0 && !points_detail::RunInside(p.topo, nTopo))
            return false;
        if (p.uv.count != 0 && !points_detail::RunInside(p.uv, nUv))
            return false;
        if (!pnts.IsUvIntrUniqueMapI(p.uv))
            return false;
    }
    // An empty corner table is taken as not built and passes. A filled one has to match the number
    // of corners counted below, which reveals elements added or removed since it was made.
    if (nTopo == 0)
        return true;
    // The corner table holds one record per element corner (AllocPntTopo).
    int corners = 0;
    for (int ei = 0; ei < elems.Count(); ++ei) {
        const Element<T>* e = elems[ei];
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        pt.elem = ei;
        do
            if (pnts.IsPnt(e->Pnt(pt)))
                ++corners;
        while (e->IterElemEdgPnt(pt));
    }
    return corners == nTopo;
}

template <class T>
bool Nurbs<T>::IsValidMat() const {
    const int nm = matNames.Count();
    DynamicArray<bool> used;
    used.ReAlloc(nm);
    for (int i = 0; i < nm; ++i)
        used[i] = false;
    for (int i = 0; i < elems.Count(); ++i) {
        if (!elems[i])
            continue;
        const int m = elems[i]->mat;
        // -1 means no material and is allowed; other indices must name an entry of the list, and
        // the names must all be used.
        if (m == -1)
            continue;
        if (m < 0 || m >= nm)
            return false;
        used[m] = true;
    }
    for (int i = 0; i < nm; ++i)
        if (!used[i])
            return false;
    return true;
}

template <class T>
bool Nurbs<T>::IsValidAsrt() const {
    if (!IsValidPnts())
        return false;
    for (int i = 0; i < elems.Count(); ++i) {
        const Element<T>* e = elems[i];
        // A null slot makes the model invalid here although other methods skip it. The table
        // address catches elements left pointing at another model, and the range check comes
        // before IsValid so that it works on indices within the table.
        if (!e || e->elemIndex != i || e->points != &pnts || !IsElemInTable(*e) || !e->IsValid())
            return false;
    }
    return IsValidUv() && IsValidMat();
}

template class BaseNurbs<double>;
template class Nurbs<double>;
