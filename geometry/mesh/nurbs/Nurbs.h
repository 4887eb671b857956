#pragma once
// The NURBS model of one host layer: one shared point table, the ordered
// curve and surface elements that address it, the names of the UV maps and
// of the materials. The host reads and writes it, NURBS files store it, and
// every edit operation on it is itself a model, so that a result is again a
// model. Stored as one binary block inside a cell record.

#include <cstdint>
#include <memory>

#include "data_structures/cell/Cell.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Topo.h"
#include "geometry/base/Points.h"
#include "geometry/curve/Element.h"
#include "geometry/curve/segments/SegRefsEqual.h"
#include "geometry/mesh/Surface.h"
#include "geometry/mesh/nurbs/SnapIndex.h"
#include "view/PickModel.h"

// Kind of cached display geometry a model clone is made for.
enum e_CacheGeomType : int32_t;
// Whether a transformed copy also takes the points no element uses: 0 yes.
enum e_ClonePnt : int32_t {};

// Data version of the model block written now.
inline constexpr double kNurbsDataVer = 2020.0;

// A model is what snap candidates ask about their picked edges (PickModel);
// the model of a layer answers (NurbsPickEdg.cpp).
template <class T>
class BaseNurbs : public PickModel<T> {
    CELL_DECLARE_KEYS(Cell, "BNURBSD")

    BaseNurbs() : m_this(kThisLink, this) {}
    BaseNurbs(const BaseNurbs&) : PickModel<T>(), m_this(kThisLink, this) {}
    BaseNurbs& operator=(const BaseNurbs&) = delete;
    // Weak links to the model read null from here on.
    ~BaseNurbs() override { m_this.ReleaseFromRef(); }

    bool IsThisSM() const override { return true; }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    virtual void Alloc() {}
    virtual void Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const {}
    // The selection cell an operation outputs.
    virtual const Cell* SelOutCellP() const { return nullptr; }
    virtual BaseNurbs* CloneCacheType(const e_CacheGeomType& type) const = 0;
    virtual const Cell* Vault() const = 0;

private:
    SMaster<Cell> m_this;
};

template <class T>
class Nurbs : public BaseNurbs<T> {
    // Registered with the factory of Cell: made by class key it is a plain
    // Cell; models are built by their owners.
    CELL_DECLARE_KEYS(BaseNurbs<T>, "NURBSD")

    // Makes an empty element of one kind on a point table, for the reader.
    using ElemFactory = Element<T>* (*)(Points<T>& table);
    // Steps over one stored element of a kind after its kind word, making
    // nothing (ElemSkip.h), for the pooled read's scan.
    using ElemSkip = bool (*)(MemBlockR& r, double version);

    int32_t flatAxis = -1;                    // e_PAxis of the last Flatten, -1 none
    T flatLevel = T(0);                       // coordinate Flatten gave the points
    Points<T> pnts;                           // the shared point table
    Container<Element<T>> elems;              // owned, elemIndex = position
    Container<DynamicString<char>> uvNames;   // entry i names UV map i
    Container<DynamicString<char>> matNames;  // entry i names material i
    Box3<T> pntBox;                           // cached box of the points

    Nurbs() = default;
    // An empty model, then CopyNurbs from src.
    Nurbs(const Nurbs& src) : BaseNurbs<T>(src) { CopyNurbs(src); }
    // A copy whose elements are taken from the frame cs to world (mode 0:
    // positions only, no points; mode 1: keeping point, state and UV run). The
    // caller remaps their points. With pnt 0 the points no element uses come
    // along, taken from cs to world. Flat axis -1, box unset.
    Nurbs(const Nurbs& src, const CSys<T>& cs, e_CloneP mode, e_ClonePnt pnt);
    Nurbs& operator=(const Nurbs&) = delete;
    ~Nurbs() override;

    // A new model made by the copy constructor; the caller owns it.
    Nurbs* Clone() const { return new Nurbs(*this); }
    // Takes src's point table, clones of its elements on this table appended
    // after the elements already here, and copies of both name lists; the
    // flat axis and level only when src was flattened. The box is not copied.
    void CopyNurbs(const Nurbs& src);
    BaseNurbs<T>* CloneCacheType(const e_CacheGeomType& /*type*/) const override { return Clone(); }
    const Cell* Vault() const override { return nullptr; }
    // The whole content of another model (or of an operation, which is one):
    // its points, clones of its elements, both name lists, the flat axis and
    // level and the cached box, in place of what was here. Anything but a
    // model changes nothing. Cell::Clone makes its copy this way, so tag
    // copies, containers and the clipboard keep the geometry.
    void Copy(const Cell& other) override;

    // ---- what snap candidates ask of their picked edges (NurbsPickEdg.cpp)

    // The segment EdgSeg of edge (ih, edg) of element elem; null for an
    // element or edge the model lacks.
    const BaseSeg<T>* PickEdgSeg(int elem, int ih, int edg) const override;
    // At the pick's parameter; else, unless the segment is locked or
    // periodic, at its start or end when the pick names that end point.
    bool CalcPickEdgTan(Vec3<T>& tan, const GeomPick<T>& pick) const override;
    bool DrawPickEdgTan(Vpt<T>& vpt, const GeomPick<T>& pick, int size, e_Col col) const override;

    // ---- the element kinds the reader can build

    // Sets (or with null clears) the maker of kind type (1 to 7) and its
    // skip (none: a model holding the kind is read on the calling thread
    // alone); false for other kinds. Kinds are registered once at start-up,
    // before any read.
    static bool RegisterElemType(int type, ElemFactory factory, ElemSkip skip = nullptr) {
        if (type < e_ElemType_Curve || type > e_ElemType_NurbsSurface)
            return false;
        Factories()[type] = factory;
        Skips()[type] = factory ? skip : nullptr;
        return true;
    }
    static ElemSkip ElemSkipOf(int type) {
        return type >= e_ElemType_Curve && type <= e_ElemType_NurbsSurface ? Skips()[type] : nullptr;
    }
    static ElemFactory ElemFactoryOf(int type) {
        return type >= e_ElemType_Curve && type <= e_ElemType_NurbsSurface ? Factories()[type] : nullptr;
    }

    // ---- stored form

    double DataVer() const override { return kNurbsDataVer; }
    // Point table, int32 element count, per element int32 kind and its own
    // block, then the UV names and the material names. False at the first
    // failed write. A large model is written by the worker pool
    // (ExportWorkers with the processor threads).
    bool Export(MemBlockW& w) const override;
    // The same bytes written by up to workers threads of the worker pool
    // (NurbsWrite.cpp): runs of points and of elements, each into a stream
    // of its own at once, then copied into w at its place, again at once.
    // Workers below 2 write on the calling thread alone, which stops at the
    // first failed write; the pool's write that fails leaves w as it was.
    // No exception leaves the writer.
    // Models of fewer elements than minElems are written alone: below
    // kExportPoolMinElems the pool's wake-ups and the copy cost more than the
    // threads save.
    static constexpr int kExportPoolMinElems = 4096;
    bool ExportWorkers(MemBlockW& w, int workers, int minElems = kExportPoolMinElems) const;
    // The one-thread write, and its element records first .. end - 1 (kind
    // word and block each) with the walk reading ahead, which the pool's
    // runs share.
    bool ExportAlone(MemBlockW& w) const;
    bool ExportElems(MemBlockW& w, int first, int end) const;
    // Replaces the content by a stored block. False on a short block, a count
    // the bytes left cannot hold, a kind that cannot be built, a failing
    // element or name read, an element without a loop or with a loop of no
    // edge (a curve of no segment: no layer could hold it), an element whose
    // references leave the stored point table, a UV entry naming a map
    // beyond the names, or memory that cannot be had (no exception leaves
    // the reader); the model is then left as it was, so that a damaged block
    // never leaves half a model behind.
    // Flat axis -1 and box unset after a successful read. A large model's
    // elements are read by the worker pool (ImportWorkers with the
    // processors the process may run on).
    bool Import(MemBlockR& r, double version) override;
    // The same read with the elements on up to workers threads of the
    // worker pool (NurbsRead.cpp) when there are minElems or more of them:
    // the table is read beside a scan by the kinds' skips that finds where
    // runs of elements start, the runs are read at once, each into its
    // place, and each part must end where the next starts. Any doubt (a kind
    // without a skip, a failing or misplaced part) reads the block again on
    // the calling thread, which decides: the model, or the failure, is its.
    static constexpr int kImportPoolMinElems = 4096;
    bool ImportWorkers(MemBlockR& r, double version, int workers, int minElems = kImportPoolMinElems);

    // Empties the model: no points, elements or names; flat axis -1.
    void Reset();

    // Counts the edits made through the model's own operations; with the
    // element count it tells caches over the model whether they still fit.
    // Whoever changes elements or points directly calls Touch.
    uint32_t Rev() const { return m_rev; }
    void Touch() { ++m_rev; }
    // The tree of the elements' bounding volumes the snap passes walk
    // (SnapIndex.h), made when the model changed since the last call. Host
    // thread only: the passes take it before their workers start.
    const NearBoxes& SnapTreeC() const;

    // ---- whole model

    // Sets coordinate axis (0 to 2, or axis - 3 for 3 to 5) of every point and
    // element reference to level; null, with nothing changed, for any other axis.
    Nurbs* Flatten(e_PAxis axis, T level);
    // Box of all points, unused ones included; an empty table gives a set,
    // inverted box.
    Box3<T> CalcPntBox() const {
        Box3<T> b;
        b.SetInverted();
        for (int i = 0; i < pnts.Count(); ++i)
            b.AddPntFast(pnts[i].pos);
        return b;
    }
    // The point box, computed once and kept until an edit marks it unset.
    const Box3<T>& PntBoxDefer() {
        if (!pntBox.set)
            pntBox = CalcPntBox();
        return pntBox;
    }
    // Appends one new point per source point (all, or the listed ones in
    // order), taken from cs to world when given; no UVs, corners or host link.
    void AddPoints(const Nurbs& src, const DynamicArray<int>* subset, const CSys<T>* cs);

    // ---- copies of elements and edges from another table or model, with
    // their points remapped into this model's table (NurbsAdd.cpp)

    // Copies of elems, appended: all of them with flags 0, else only curves
    // with edges whose first segment shares a bit with flags. With reindex the
    // copies' new-point numbers are made dense first.
    void AddElems(const Points<T>& src, const Container<Element<T>>& elems, bool reindex, f_SegFlag flags);
    // One new curve per edge of src, of that edge's segment alone, closed when
    // the segment is closed locked; sketch colour -1 becomes 1000.
    void AddEdgCurs(const Nurbs& src, const DynamicArray<EdgTopo>& edges);
    // Copies of src's elements whose indices touched does not list, in order;
    // nothing when touched lists as many indices as src has elements.
    void AddUntouchedElem(const Nurbs& src, const DynamicArray<int>& touched);
    // Clones of src's elements (all, or the listed ones in list order), taken
    // from cs to world when given, with their points and UV entries; UV and
    // material names are merged. Returns (first new index, number added).
    Interval AddNurbs(const Nurbs& src, const DynamicArray<int>* subset, const CSys<T>* cs);
    // Merges names into the material names (absent ones appended; an empty
    // list takes a copy). When the list then differs from names, the material
    // of elements first onwards, an index into names, follows its name; -1
    // and indices names does not have stay.
    void MergeMatNames(const Container<DynamicString<char>>& names, int first);

    // ---- edges

    int CalcAllEtpCount() const { return CalcEtpCountFiltered(f_Elem_All); }
    int CalcSurEdgCount() const { return CalcEtpCountFiltered(f_Elem_Surface); }
    int CalcElemEtpCount(const DynamicArray<int>& list) const {
        int n = 0;
        for (int i = 0; i < list.Count(); ++i)
            if (const Element<T>* e = ElemAt(list[i]))
                n += e->CalcElemEdgCount();
        return n;
    }
    // offsets[i] = edges of elements 0 to i - 1; returns the total.
    int CalcEtpCount(DynamicArray<int>& offsets) const {
        offsets.ReAlloc(elems.Count());
        int n = 0;
        for (int i = 0; i < elems.Count(); ++i) {
            offsets[i] = n;
            if (elems[i])
                n += elems[i]->CalcElemEdgCount();
        }
        return n;
    }
    int EdgStartPnt(const EdgTopo& e) const {
        const Element<T>* el = ElemAt(e.elem);
        return el ? el->Pnt(el->EdgPT(e, 0)) : -1;
    }
    int EdgEndPnt(const EdgTopo& e) const {
        const Element<T>* el = ElemAt(e.elem);
        return el ? el->EdgEndPnt(e) : -1;
    }
    // The other end of e from p; -1 when p is neither end.
    int CalcOppositeEtpPnt(const EdgTopo& e, int p) const {
        const int s = EdgStartPnt(e), t = EdgEndPnt(e);
        if (p == s)
            return t;
        if (p == t)
            return s;
        return -1;
    }

    // Every edge of the listed elements, each element's in forward order.
    void CalcElemsEtp(DynamicArray<EdgTopo>& out, const DynamicArray<int>& list) const;
    // Appends every edge whose start and end points are both listed.
    void CalcPntsEtp(DynamicArray<EdgTopo>& out, const DynamicArray<int>& list) const;
    // Tangent ray of e at its end point p: io 1 pointing out of the edge, 0
    // into it, other values along the edge. False when p is neither end.
    bool CalcEdgEndPntTan(BRay3<T>& ray, const EdgTopo& e, int io, int p) const;
    // Surface edges shared with e among the corners of its first point (e
    // itself included when on a surface); the first two go to out.
    int CalcEdgShaEtpsMax2(Vec2<EdgTopo>& out, const EdgTopo& e) const;
    // Another surface edge shared with e; with a direction on e, the found
    // edge's direction follows its element's orientation at e's first point.
    bool CalcEdgIncidSEtp(SurfEtp& out, const SurfEtp& e) const;

    // Smallest and largest angle between the normals of the two surfaces
    // along their shared edge: sampled at a's topological points when either
    // is a grid surface. (largest double, its negative) when nothing is sampled.
    Range<T> CalcShaEdgesAngleRange(const SurfEtp& a, const SurfEtp& b) const;

    // ---- moving elements in, detaching from the host, edge lists and rows
    // (NurbsOps.cpp)

    // Takes over src and destroys it: its elements move in at the end, in
    // order, after taking the material of name when one is given.
    void MoveElems(Container<Surface<T>>* src, const char* name, int growth);
    // Index of name among the material names, a copy appended when absent;
    // -1 without a name.
    int MatIDefer(const char* name, int growth);
    // Detaches the model from the host: every point a new point (state 2)
    // without corners or host point, every element without host polygon.
    void ClearPlatf();
    // Drops the points no element uses and renumbers the references of the
    // others in order; their UV runs stay, the corner table goes when a
    // point went (it named the old numbers). Returns how many points went.
    int DropFreePnts();
    // Every edge of every element, elements in order, each element's forwards.
    void CalcAllEtp(DynamicArray<EdgTopo>& out) const;
    // The same edges appended to inHost when their element came from a host
    // polygon, else to notInHost.
    void CalcPlatfElemEtp(DynamicArray<EdgTopo>& inHost, DynamicArray<EdgTopo>& notInHost) const;
    // The row of surface edges that continues e across grid surfaces joined
    // edge to edge: from one end of the strip (anywhere on a closed ring,
    // which ends before coming back), alternating an edge and the opposite
    // edge of its surface; a shared edge is listed from both sides. Reads the
    // corner table (AllocPntTopo).
    void CalcSurEtpRow(DynamicArray<SurfEtp>& row, const SurfEtp& e) const;

    // Rebuilds the corner table: per point, every element edge position at it,
    // in element order and edge-walk order within an element. References that
    // name no point of the table take no part.
    void AllocPntTopo();

    // Same element: same loop and edge. Else the same point indices along
    // both edges, in the same or the reverse order.
    bool IsSharedEdg(const EdgTopo& a, const EdgTopo& b) const;
    // The same test on the edges two picks name.
    bool IsSharedEdg(const GeomPick<T>& a, const GeomPick<T>& b) const {
        return IsSharedEdg(EdgTopo{a.ItemI(), a.Ih(), a.EdgI()}, EdgTopo{b.ItemI(), b.Ih(), b.EdgI()});
    }
    // No other edge contains all of this edge's points (from the corner table).
    bool IsOpenEdg(int elem, int loop, int edge) const;

    // The chain of edges that continues start most straightly through its end
    // points, among edges as open as start; used flags are by global edge
    // index (offsets of CalcEtpCount). Stops at a used edge, a dead end or
    // back at start's first point.
    void CalcSurEtpLoop(DynamicArray<EdgTopo>& out, DynamicArray<bool>& used,
                        const DynamicArray<int>& offsets, f_Elem filter, const EdgTopo& start) const;
    // Global index of an edge from the offsets of CalcEtpCount; -1 outside.
    int GlobalEtpIndex(const DynamicArray<int>& offsets, const EdgTopo& e) const {
        const Element<T>* el = ElemAt(e.elem);
        if (!el || e.elem >= offsets.Count() || !el->IsEtpValid(e))
            return -1;
        int k = offsets[e.elem];
        for (int l = 0; l < e.loop; ++l)
            k += el->EdgCount(l);
        return k + e.edge;
    }

    // Breadth-first over elements sharing points (corner table), from start;
    // elements whose kind bit misses filter are not entered.
    void CalcConnected(DynamicArray<int>& out, DynamicArray<bool>& visited, f_Elem filter, int start) const;

    // ---- validity

    // Every UV entry's map names a UV map and every map is used by an entry;
    // true without maps and entries.
    bool IsValidUv() const;
    // Every element's material (-1 none) names a material and every material
    // is used.
    bool IsValidMat() const;
    // The point table (runs inside their tables, one entry per map in a run,
    // a corner table that is empty or holds every element corner), every
    // element (its index, table and references) and both name lists.
    bool IsValidAsrt() const;
    // The point-table part of IsValidAsrt.
    bool IsValidPnts() const;

    // Element i, or null outside the list.
    const Element<T>* ElemAt(int i) const { return i >= 0 && i < elems.Count() ? elems[i] : nullptr; }

    // Per-thread scratch arrays of the model; each user empties them first.
    SMBUFF_SCOPE_SL(BoolBuff_GetScopeSL, DynamicArray<bool>)
    SMBUFF_SCOPE_SL(IntBuff_GetScopeSL, DynamicArray<int>)
    SMBUFF_SCOPE_SL(Int2Buff_GetScopeSL, DynamicArray<int>)
    SMBUFF_SCOPE_SL(IdTBuff_GetScopeSL, DynamicArray<IdT<T>>)
    SMBUFF_SCOPE_SL(EtpBuff_GetScopeSL, DynamicArray<EdgTopo>)

private:
    static ElemFactory* Factories() {
        static ElemFactory s_factories[8] = {};
        return s_factories;
    }
    static ElemSkip* Skips() {
        static ElemSkip s_skips[8] = {};
        return s_skips;
    }
    int CalcEtpCountFiltered(uint32_t filter) const {
        int n = 0;
        for (int i = 0; i < elems.Count(); ++i)
            if (elems[i] && (elems[i]->Flag() & filter))
                n += elems[i]->CalcElemEdgCount();
        return n;
    }
    // Every reference names -1 or a point of the table, and its UV run lies
    // within the UV entries.
    bool IsElemInTable(const Element<T>& e) const;
    // The block read into this (emptied) model; false at the first failure.
    bool ImportContent(MemBlockR& r, double version, int workers, int minElems);
    // One stored element (kind word and block) read as element index, in
    // the calling thread's blocks (left: elements still to come in its
    // read); null when it fails or is no element the model can hold.
    Element<T>* ImportElem(MemBlockR& r, double version, int index, long long left);
    // The table and the elements after it on the pool when there are n or
    // more, the reader then past them; false, with the model empty and the
    // reader unmoved, for the plain read (NurbsRead.cpp).
    bool ImportElemsPool(MemBlockR& r, double version, int32_t n, int workers);

    // Exchanges the whole content with other's; elements keep addressing the
    // table object they were made on, so only swapping back makes them
    // consistent again.
    void SwapContent(Nurbs& other);

    uint32_t m_rev = 0;
    mutable std::unique_ptr<SnapIndex> m_snapIndex;  // a cache: never copied
};

extern template class BaseNurbs<double>;
extern template class Nurbs<double>;
