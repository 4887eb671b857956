#pragma once
// The base of every geometric element of a model: curves and surfaces. A
// model keeps its elements in one container over one point table; tools,
// edits, snaps and writers reach an element only through this interface and
// the topology identifiers PntTopo, EdgTopo and SurfEtp. The virtual
// operations are declared in their slot order; where the base has a body it
// is the behaviour a kind gets when it does not replace it.

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/ArrayHelpers.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/SPointer.h"
#include "foundation/SRef.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/base/ElemRemapUv.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "view/GeomPick.h"

// The host's polygon handle: opaque, owned by the host.
struct st_GCorePolygon;

// Drawing, events and snap results of the tool framework; elements only
// pass them on.
template <class T>
class Vpt;
template <class T>
class Event;
template <class T>
class GeomEventPick;
// Drawing colour, point size and dash style of the tool framework.
enum e_Col : int32_t;
enum e_BrushSize : int32_t;
enum e_DashDot : int32_t;
// Knot address and knot label mode of the curve kernel's drawing.
struct KnotTopo;
enum e_KnotDraw : int32_t;
// Bit set of snap kinds of the snap engine.
enum f_SnapMask : uint32_t;

// Element kinds: the number a model's stored block carries per element.
enum e_ElemType : int32_t {
    e_ElemType_Curve = 1,
    e_ElemType_Triangle = 2,
    e_ElemType_Quad = 3,
    e_ElemType_PolygonIsland = 4,
    e_ElemType_FlatSurface = 5,
    e_ElemType_BezierSurface = 6,
    e_ElemType_NurbsSurface = 7,
};

// Bit set of element kinds: kind k is the bit 1 << k.
enum f_Elem : uint32_t {
    f_Elem_None = 0,
    f_Elem_Curve = 0x02,
    f_Elem_Triangle = 0x04,
    f_Elem_Quad = 0x08,
    f_Elem_PolygonIsland = 0x10,
    f_Elem_FlatSurface = 0x20,
    f_Elem_BezierSurface = 0x40,
    f_Elem_NurbsSurface = 0x80,
    f_Elem_Surface = 0xFC,      // every kind from triangles up
    f_Elem_GridSurface = 0xC0,  // Bezier and NURBS surfaces
    f_Elem_All = 0xFE,
};
inline constexpr f_Elem operator|(f_Elem a, f_Elem b) {
    return f_Elem(uint32_t(a) | uint32_t(b));
}
// The kind bit of a kind number; 0 for numbers outside 1 to 7.
inline constexpr uint32_t ElemFlagOfType(int type) {
    return type >= 1 && type <= 7 ? 1u << type : 0u;
}

// The sketch colour index counts as one of the host's 13 sketch colours.
inline constexpr bool IsSketchColorLwIndex(int sketch) {
    return sketch >= 0 && sketch <= 12;
}

// From this data version on, the element header stores the sketch colour.
inline constexpr double kElemSketchVersion = 2018.494;

template <class T>
class Element {
public:
    using Seg = BaseSeg<T>;
    using Ref = PRef<T>;

    Points<T>* points = nullptr;         // the model's point table; not owned
    st_GCorePolygon* hostPol = nullptr;  // host polygon read from; template when written
    int32_t mat = -1;                    // material index, -1 none
    int32_t sketch = -1;                 // sketch colour index, -1 none
    int32_t elemIndex = -1;              // position in the model, -1 outside one
    Box3<T> box;                         // box of the control points
    Bubble3<T> bubble;                   // sphere, or circle in an axis view
    SObject<ElemRemapUv<T>> remapUv;     // UV remapping record, empty when made
    ObjBlockLink blockLink;              // the block a model reader made it in; empty for a plain new

    explicit Element(Points<T>* table = nullptr) : points(table) {}
    // Copies every field; the copy lies outside any model until placed.
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;

    // ---- slots 0 to 24: life, copies, caches, edits

    virtual ~Element() = default;
    // Through the virtual destructor, then back to its block or the heap.
    static void operator delete(Element* p, std::destroying_delete_t) { ObjBlockDelete(p); }
    // The blocks a model reader makes elements in, one per kind, and the
    // calling thread's current ones (null outside a read). A reader sets them
    // through an ObjBlockScope and counts what may still come in their bound.
    using ReadBlocks = ObjBlockMaker<8>;
    static ReadBlocks*& ThreadReadBlocks() {
        thread_local ReadBlocks* s_blocks = nullptr;
        return s_blocks;
    }
    // A new K(args...) of kind (e_ElemType) for a reader: in the thread's read
    // blocks when a read set them, else a plain new.
    template <class K, class... A>
    static K* MakeRead(int kind, A&&... args) {
        return ObjBlockNew<K>(ThreadReadBlocks(), kind, std::forward<A>(args)...);
    }
    // New points for references without one, numbered by the counter.
    virtual void AllocNewPntNoPnt(NewPntCnt& /*counter*/) {}
    virtual void AllocIso(unsigned /*n*/) {}
    // New element of the same class on the table, all fields copied.
    virtual Element* Clone(Points<T>& table) const = 0;
    virtual Element* CloneDelPnt(Points<T>& table, const DynamicArray<bool>& delFlags) const = 0;
    virtual Element* CloneExplPnt(Points<T>& table, DynamicArray<int>& map,
                                  const DynamicArray<bool>& flags) const = 0;
    // Copy with its references taken from the frame cs to world; mode 0 keeps
    // the position only, mode 1 also the point, state and UV run.
    virtual Element* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const = 0;
    // Takes every field of an element of the same class.
    virtual void Copy(const Element& other) = 0;
    virtual void ResetBBRecur() {
        box.set = false;
        bubble.axis = e_PAxis_None;
    }
    virtual void RefreshClosed() {}
    virtual void RefreshOverlapP() {}
    virtual void RefreshBox() = 0;
    virtual void RefreshBoxRecur() { RefreshBox(); }
    virtual void RefreshBubble(e_PAxis axis) { bubble.SetBox(box, axis); }
    virtual void RemapPntLegacy(Remap<T>& remap) = 0;
    virtual Ref& ChangePM(const PntTopo& topo) { return PM(topo); }
    virtual void FixShaP_leg() {}
    virtual void QuantizeIso() {}
    virtual bool EditEdg(const RemEdgTopo& remEdg) = 0;
    virtual void ShrinkNullEdg() = 0;
    virtual void TransfWorldToIjk(const CSys<T>& /*cs*/) {}
    virtual void TransfIjkToWorld(const CSys<T>& /*cs*/) {}
    virtual void NormalizeKnot() = 0;
    virtual void NormalizeKnot(const EdgTopo& edge) = 0;

    // ---- slots 25 to 42: positions and iteration. Iterators advance their
    // argument in place and answer false when they wrap to the first one.

    virtual void CalcPT(PntTopo& topo, int elem, int loop, int edge, int pnt) const {
        topo.elem = elem;
        topo.loop = loop;
        topo.edge = edge;
        topo.pnt = pnt;
    }
    // Every control point once.
    virtual bool IterElemP(PntTopo& topo) const = 0;
    // Every point, a joint shared by two parts once.
    virtual bool IterElemShaP(PntTopo& topo) const { return IterElemP(topo); }
    virtual bool IterTpEdgPnt(PntTopo& topo) const = 0;
    virtual bool IterEdgPnt(PntTopo& topo) const = 0;
    virtual bool IterEdgPntRev(PntTopo& topo) const = 0;
    // 0 forward, any other value backwards.
    virtual bool IterEdgPntOrder(PntTopo& topo, e_FwdRev dir) const {
        return int(dir) == 0 ? IterEdgPnt(topo) : IterEdgPntRev(topo);
    }
    virtual bool IterElemEdgPnt(PntTopo& topo) const = 0;
    virtual bool IterElemEdgPntRev(PntTopo& topo) const = 0;
    // Forwards only when the element has an orientation and it is orient.
    virtual bool IterElemEdgPnt(PntTopo& topo, e_CwAcw orient) const {
        return IsOrient() && int(orient) == Orient() ? IterElemEdgPnt(topo) : IterElemEdgPntRev(topo);
    }
    virtual bool IterElemTpEdgPnt(PntTopo& topo) const = 0;
    virtual bool IterElemLpEdgPnt(PntTopo& topo) const = 0;
    virtual bool IterElemUV(PntTopo& topo) const = 0;
    virtual bool IterElemEdgFwd(EdgTopo& edge) const = 0;
    virtual bool IterElemEdgRev(EdgTopo& edge) const = 0;
    virtual bool IterElemEdgAcw(EdgTopo& edge) const {
        return Orient() == e_CwAcw_Acw ? IterElemEdgFwd(edge) : IterElemEdgRev(edge);
    }
    virtual bool IterIhEdgFwd(EdgTopo& edge) const { return IterElemEdgFwd(edge); }
    virtual bool IterIhEdgRev(EdgTopo& edge) const { return IterElemEdgRev(edge); }

    // ---- slots 43 to 64: measures, segments, picks

    virtual int CalcPRefCount() const = 0;
    virtual void CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const = 0;
    // New segments, owned by the caller.
    virtual Seg* CalcEtpSeg(const EdgTopo& edge) const = 0;
    virtual Seg* CalcSEtpSeg(const SurfEtp& etp) const = 0;
    virtual Seg* CalcEtpSeg(const GeomPick<T>& pick) const = 0;
    virtual T CalcEdgIsoT(const PntTopo& topo) const = 0;
    virtual Range<T> CalcEdgRangeT(const EdgTopo& edge) const = 0;
    // Tangent at t of a directed edge; the base has none to give.
    virtual bool CalcEdgTan(BRay3<T>& /*ray*/, const SurfEtp& /*etp*/, T /*t*/) const { return false; }
    virtual bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const = 0;
    virtual bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const = 0;
    virtual bool CalcEdgMidPerpIn(BRay3<T>& ray, const EdgTopo& edge) const = 0;
    virtual bool CalcEdgIsoPerpOut(BRay3<T>& /*ray*/, const PntTopo& /*topo*/) const { return false; }
    // Length of the edge curve; 0 for an edge without one.
    virtual T CalcEdgLength(const EdgTopo& edge) const {
        const Seg* s = EdgSeg(edge);
        return s ? s->CalcLength() : T(0);
    }
    virtual T CalcEdgIsoLength(const EdgTopo& edge) const {
        const Seg* s = EdgSeg(edge);
        return s ? s->CalcIsoLength() : T(0);
    }
    // Flags the degenerate edges (IsEdgNone), indexed over all loops in order;
    // flags is sized at the first one. True when flags is not empty.
    virtual bool CalcElemEdgErr(DynamicArray<bool>& flags) const;
    virtual void CalcCenter(Vec3<T>& pos) const = 0;
    // New UV remap record for one map, owned by the caller.
    virtual ElemRemapUv<T>* CalcElemRemapUv(int /*map*/) const { return nullptr; }
    // Appends snap picks near the cursor; returns (count before, number added).
    virtual Interval CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& /*event*/,
                              f_SnapMask /*mask*/, int /*elemIndex*/, double /*thresh*/) const {
        return Interval(picks.Count(), 0);
    }
    virtual void CalcSnapRect(Container<GeomEventPick<T>>& /*picks*/, const Event<T>& /*event*/,
                              f_SnapMask /*mask*/, int /*elemIndex*/) const {}
    virtual void CalcSnapLasso(Container<GeomEventPick<T>>& /*picks*/, const Event<T>& /*event*/,
                               f_SnapMask /*mask*/, int /*elemIndex*/) const {}
    // New picks, owned by the caller.
    virtual GeomPick<T>* CalcElemPick(int elemIndex) const = 0;
    virtual GeomPick<T>* CalcElemEdgPick(const EdgTopo& edge) const = 0;

    // ---- slots 65 to 80: predicates and the stored form

    virtual bool IsSketchColorLw() const { return IsSketchColorLwIndex(sketch); }
    virtual bool IsFlatUv() const { return false; }
    virtual bool IsOrient() const = 0;
    // At least one loop, a first loop with edges and a first edge with points.
    virtual bool IsPt() const {
        if (IhCount() < 1 || EdgCount(0) < 1)
            return false;
        return EdgPntCount(EdgTopo{elemIndex, 0, 0}) >= 1;
    }
    virtual bool IsPtOverlap(const PntTopo& /*topo*/) const { return false; }
    virtual bool IsEdgClosed(const EdgTopo& edge) const = 0;
    virtual bool IsEdgClosedLocked(const EdgTopo& edge) const = 0;
    virtual bool IsEdgKnot(const EdgTopo& edge) const = 0;
    virtual bool IsEdgNone(const EdgTopo& edge) const;
    virtual bool IsEdgInner(const EdgTopo& /*edge*/) const { return false; }
    virtual bool IsIhClosedLocked() const { return true; }
    virtual bool IsEqual(const Element& other) const { return mat == other.mat; }
    virtual bool IsValid() const;
    virtual bool IsValidShaP() const { return true; }
    // Every reference (and twin) names one of nPnt points or none (-1), and
    // its UV run lies inside nUv entries: the walk over the shared points;
    // a kind with a plain table of its references answers from the table.
    virtual bool IsRefInTable(int nPnt, int nUv) const;
    // After an Import that succeeded: it refused every reference outside the
    // table it was made on (points), so a reader need not walk them again.
    virtual bool IsImportInTable() const { return false; }
    // The header: int32 material, then int32 sketch colour from data version
    // 2018.494 on (older data keeps -1).
    virtual bool Import(MemBlockR& r, double version);
    virtual bool Export(MemBlockW& w) const;
    // The header's bytes, for a kind that packs it into one record with its
    // own fixed part.
    static constexpr uint64_t kHeaderBytes = sizeof(int32_t) + sizeof(int32_t);
    void PackHeader(unsigned char* o) const {
        std::memcpy(o, &mat, sizeof(mat));
        std::memcpy(o + sizeof(mat), &sketch, sizeof(sketch));
    }

    // ---- slots 81 to 95: drawing and diagnostics

    virtual void Draw(Vpt<T>& /*vpt*/, e_Col /*col*/, const CSys<T>* /*cs*/) const {}
    virtual void DrawDots(Vpt<T>& /*vpt*/, int /*spacing*/, e_DashDot /*dash*/, e_Col /*col*/) const {}
    virtual void DrawIso(Vpt<T>& /*vpt*/, e_BrushSize /*brush*/, e_Col /*col*/, const CSys<T>* /*cs*/) const {
    }
    virtual void DrawCp(Vpt<T>& /*vpt*/, e_BrushSize /*brush*/, e_Col /*col*/, const CSys<T>* /*cs*/) const {}
    virtual void DrawCpDots(Vpt<T>& /*vpt*/, e_BrushSize /*brush*/, int /*spacing*/, e_Col /*col*/,
                            const CSys<T>* /*cs*/) const {}
    virtual void DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                         const CSys<T>* cs) const = 0;
    virtual void DrawEdgDots(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, int /*spacing*/, e_DashDot /*dash*/,
                             e_Col /*col*/, const CSys<T>* /*cs*/) const {}
    virtual void DrawEdgCp(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, e_BrushSize /*brush*/,
                           e_Col /*col*/) const {}
    // One knot: its address, label mode, multiplicity and cross size.
    virtual void DrawKnot(Vpt<T>& /*vpt*/, const KnotTopo& /*knot*/, e_KnotDraw /*mode*/, int /*mult*/,
                          int /*size*/, e_Col /*col*/, const CSys<T>* /*cs*/) const {}
    virtual void DrawEdgKnots(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, int /*size*/, e_Col /*col*/,
                              const CSys<T>* /*cs*/) const {}
    virtual void DrawEdgKnotsVal(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, int /*offset*/, e_Col /*col*/,
                                 const CSys<T>* /*cs*/) const {}
    virtual void DrawNorm(Vpt<T>& /*vpt*/, T /*size*/, e_Col /*col*/) const {}
    // Display lines with adjacency, and the counts they will take.
    virtual void OpenGL_ExportLinesAdjacFast(DynamicArray<Vec3<float>>& /*points*/,
                                             DynamicArray<uint32_t>& /*indices*/, int /*div*/) const {}
    virtual void OpenGL_CalcPosIncidSumCnt(int& /*pos*/, int& /*incid*/, int /*div*/) const {}
    virtual void Log(const char* /*prefix*/, int /*index*/) const {}

    // ---- slots 96 to 113: identity and access

    virtual int Type() const = 0;
    virtual uint32_t Flag() const = 0;
    virtual uint32_t ElemSNapMask() const = 0;
    virtual int Orient() const = 0;
    virtual int SketchColorLeg() const { return sketch; }
    virtual int Pnt(const PntTopo& topo) const = 0;
    // Whether one of the element's loop points is a corner of element elem
    // in the point table's corner records.
    bool IsConnected(int elem) const {
        if (!points || !IsPt())
            return false;
        PntTopo pt;
        do {
            if (points->IsPntElemIncid(Pnt(pt), elem))
                return true;
        } while (IterElemLpEdgPnt(pt));
        return false;
    }
    virtual const Ref& PC(const PntTopo& topo) const = 0;
    virtual Ref& PM(const PntTopo& topo) = 0;
    // The reference and its twin (the same point held by the next part).
    virtual ShaPRef<T, const Ref> ShaPC(const PntTopo& topo) const { return {&PC(topo), nullptr}; }
    virtual ShaPRef<T, Ref> ShaPM(const PntTopo& topo) { return {&PM(topo), nullptr}; }
    virtual int EdgCount(int loop) const = 0;
    virtual int EdgPntCount(const EdgTopo& edge) const = 0;
    virtual int EdgPntTpCount(const EdgTopo& edge) const = 0;
    virtual int EdgDegree(const EdgTopo& edge) const = 0;
    virtual const Seg* EdgSeg(const PntTopo& topo) const = 0;
    virtual const Seg* EdgSeg(const EdgTopo& edge) const = 0;
    virtual Seg* EdgSegM(const EdgTopo& /*edge*/) { return nullptr; }
    virtual int IhCount() const = 0;

    // ---- slots 114 and 115: the stored form as a model writes it

    // The kind word (Type) and then Export's bytes; the kinds pack the word
    // with their fixed part into one record.
    virtual bool ExportWithKind(MemBlockW& w) const {
        const int32_t type = Type();
        return w.WriteNextRaw(&type, sizeof(type)) && Export(w);
    }
    // Asks the memory for what Export will read, one level of pointers a
    // stage: stage 0 reads only the element object, stage k only memory that
    // stage k - 1 asked for. A writer of many elements calls the stages
    // kExportPrefetchStages elements ahead, one element apart, so that each
    // level has arrived when the next one reads it. Nothing is changed.
    static constexpr int kExportPrefetchStages = 5;
    // Bytes of an element object asked for before its stage 0.
    static constexpr int kExportPrefetchObjectBytes = 512;
    virtual void PrefetchExport(int /*stage*/) const {}

    // ---- non-virtual

    int CalcElemEdgCount() const {
        int n = 0;
        for (int l = 0; l < IhCount(); ++l)
            n += EdgCount(l);
        return n;
    }
    int CalcElemEdgPntTpCount() const {
        int n = 0;
        for (int l = 0; l < IhCount(); ++l)
            for (int e = 0; e < EdgCount(l); ++e)
                n += EdgPntTpCount(EdgTopo{elemIndex, l, e});
        return n;
    }
    // The i-th edge over all loops in order; {-1, 0, 0} when out of range.
    SurfEtp CalcElemEdgEtp(int i) const {
        if (i >= 0)
            for (int l = 0; l < IhCount(); ++l) {
                const int n = EdgCount(l);
                if (i < n)
                    return SurfEtp{elemIndex, l, i, -1};
                i -= n;
            }
        return SurfEtp{-1, 0, 0, -1};
    }
    // topo becomes the start of the i-th edge; unchanged when out of range.
    void CalcElemEdgPt(PntTopo& topo, int i) const {
        if (i < 0 || i >= CalcElemEdgCount())
            return;
        const SurfEtp e = CalcElemEdgEtp(i);
        topo.elem = elemIndex;
        topo.loop = e.loop;
        topo.edge = e.edge;
        topo.pnt = 0;
    }
    bool IsEtpValid(const EdgTopo& edge) const {
        return edge.loop >= 0 && edge.loop < IhCount() && edge.edge >= 0 && edge.edge < EdgCount(edge.loop);
    }
    // Reference at the edge's last position, and its point.
    const Ref& EtpEndP(const EdgTopo& edge) const { return PC(EdgPT(edge, EdgPntCount(edge) - 1)); }
    // The record of point pnt of an edge through CalcPT, so that kinds that
    // address their points otherwise (grid indices) read the right one.
    PntTopo EdgPT(const EdgTopo& edge, int pnt) const {
        PntTopo p;
        CalcPT(p, edge.elem, edge.loop, edge.edge, pnt);
        return p;
    }
    int EdgEndPnt(const EdgTopo& edge) const { return EtpEndP(edge).PntI(); }
    // Point of the edge curve at t; a direction other than the element's own
    // mirrors t into the curve's range. False without an edge curve.
    bool CalcEdgPnt(Vec3<T>& pos, const SurfEtp& etp, T t) const;
    // The point indices along an edge, in order.
    void CalcEdgPnt(DynamicArray<int>& indices, const EdgTopo& edge) const;
    // Unit direction at an edge end between points level + 1 apart (clamped to
    // the edge); false when they coincide.
    bool CalcEdgLevTan(Vec3<T>& dir, const EdgTopo& edge, e_StartEnd end, int level) const;
    // The first edge from a to b (dir 0) or from b to a (dir 1), by point
    // index and state.
    bool FindEdge(EdgTopo& edge, int& dir, const Ref& a, const Ref& b) const;
    static bool IsPtCornAcw(const Container<Element>& elements, const PntTopo& t1, const PntTopo& t2);
    static bool IsPtCornShaEdgAcw(const Container<Element>& elements, const PntTopo& t1, const PntTopo& t2);
    void CalcElemUvMapI(DynamicArray<int>& maps) const {
        maps.Reset();
        if (!points || !IsPt())
            return;
        points->CalcUniqueUvMapI(maps, PC(FirstTopo()));
    }

    // References lose their points and UV runs.
    void ClearPnt() {
        ForEachRef([](Ref& r) { r.ResetId(); });
    }
    // Every reference with a point: state 0; 2; 0 when it was -1.
    void DirtyPnt() {
        ForEachRef([](Ref& r) {
            if (r.pnt >= 0)
                r.state = e_PRefState_Dirty;
        });
    }
    void DirtyPntModif() {
        ForEachRef([](Ref& r) {
            if (r.pnt >= 0)
                r.state = e_PRefState_Modif;
        });
    }
    void DirtyNonRemapPnt() {
        ForEachRef([](Ref& r) {
            if (r.pnt >= 0 && r.state == e_PRefState_None)
                r.state = e_PRefState_Dirty;
        });
    }
    // Clones owned by the caller.
    Element* CloneDirtyPnt(Points<T>& table) const {
        std::unique_ptr<Element> c(Clone(table));
        if (c)
            c->DirtyPnt();
        return c.release();
    }
    // Some point of the element is flagged (flags past the end are not).
    bool IsPntBool(const DynamicArray<bool>& flags) const {
        if (!IsPt())
            return false;
        PntTopo pt = FirstTopo();
        do {
            const int k = PC(pt).pnt;
            if (k >= 0 && k < flags.Count() && flags[k])
                return true;
        } while (IterElemP(pt));
        return false;
    }
    // A clone without the flagged points (CloneDelPnt), its points marked
    // changed; null when nothing of the element is left.
    Element* CloneDelPntDirty(Points<T>& table, const DynamicArray<bool>& flags) const {
        std::unique_ptr<Element> c(CloneDelPnt(table, flags));
        if (c)
            c->DirtyPnt();
        return c.release();
    }
    Element* CloneDirtyNonRemapPnt(Points<T>& table) const {
        std::unique_ptr<Element> c(Clone(table));
        if (c)
            c->DirtyNonRemapPnt();
        return c.release();
    }

    // Moves one reference by the setter of its state; a reference of state -1
    // or 1 with a point stays.
    void MoveCp(const PntTopo& topo, const Vec3<T>& delta) { ChangePM(topo).MoveCp(delta); }
    // Every point by delta, then the caches; null when there are no points.
    Element* MoveCp(const Vec3<T>& delta) {
        if (!IsPt())
            return nullptr;
        PntTopo pt = FirstTopo();
        do
            MoveCp(pt, delta);
        while (IterElemP(pt));
        RefreshBoxRecur();
        return this;
    }
    // Coordinate axis (0 x, 1 y, 2 z) of every reference becomes value.
    void Flatten(unsigned axis, T value) {
        if (!IsPt())
            return;
        ForEachRef([&](Ref& r) { r.FlattenRaw(axis, value); });
        RefreshBoxRecur();
    }
    // ---- control-point edits of the stair and extrusion builders. Each
    // position is written through the setter of its reference's state, so a
    // reference of state -1 or 1 that names a point stays where it is.

    // Every control point moves the fraction f of the way to its foot on line
    // (f 1: onto the line); then the caches.
    void ProjectToAxis(const BRay3<T>& line, T f) {
        if (!IsPt())
            return;
        const T dd = line.d.Dot(line.d);
        PntTopo pt;
        do {
            Ref& r = ChangePM(pt);
            const Vec3<T> p = r.CalcCp();
            const T u = dd == 0 ? T(0) : (p - line.o).Dot(line.d) / dd;
            r.ChangeCpByState(p + (line.o + line.d * u - p) * f);
        } while (IterElemP(pt));
        RefreshBoxRecur();
    }
    // Every control point goes along dir onto the plane of cs's origin and K
    // axis; a point whose ray runs parallel to the plane stays. Then the caches.
    void ProjectToCSys(const CSys<T>& cs, const Vec3<T>& dir) {
        if (!IsPt())
            return;
        PntTopo pt;
        do {
            Ref& r = ChangePM(pt);
            Vec3<T> x;
            if (BRay3<T>(r.CalcCp(), dir).IntersectRayPlane(x, cs.O, cs.K))
                r.ChangeCpByState(x);
        } while (IterElemP(pt));
        RefreshBoxRecur();
    }
    // One control point to p; the caches are the caller's.
    void ChangeCp(const PntTopo& topo, const Vec3<T>& p) { ChangePM(topo).ChangeCpByState(p); }

    // A new closed curve of one loop's edge segments, owned by the caller.
    template <class C>
    C* CalcIhCur(Points<T>& table, int loop) const {
        Container<Seg> chain;
        for (int e = 0; e < EdgCount(loop); ++e)
            if (Seg* s = CalcEtpSeg(EdgTopo{elemIndex, loop, e}))
                chain.Add(s, EdgCount(loop));
        return new C(table, chain, true);
    }

    // ---- faces of host polygons and welds

    // The face of four corner references of a host polygon: a quad, or a
    // triangle when one pair of neighbouring corners coincides (same point
    // and state); null when they collapse to fewer than three. Owned by the
    // caller; built in ElementQuadTri.cpp.
    static Element* CreateQuadTri(Points<T>& table, st_GCorePolygon* host, const Ref& a, const Ref& b,
                                  const Ref& c, const Ref& d);
    // Makes the points along edge etpA of a and edge etpB of b shared (the
    // free WeldEdg of ElementWeld.h); the welds made, 0 when the edges do
    // not match. Built in Element.cpp.
    static int WeldEdg(NewPntCnt& counter, Element& a, Element& b, const SurfEtp& etpA, const SurfEtp& etpB);

    // ---- renumbering of new points
    // The new-point numbers (state 3) of elems[first ...] become 0, 1, 2 ...
    // in order of first appearance over the shared positions; a reference and
    // its twin take the same number. n is the expected number of old numbers.
    static void ReIndexNewPnt(Container<Element>& elems, int first, unsigned n);

    // Per-thread scratch arrays of the elements; each user empties them first.
    SMBUFF_SCOPE_SL(IntBuff_GetScopeSL, DynamicArray<int>)
    SMBUFF_SCOPE_SL(Vec2Buff_GetScopeSL, DynamicArray<Vec2<T>>)
    SMBUFF_SCOPE_SL(KtBuff_GetScopeSL, DynamicArray<KnotTopo>)
    SMBUFF_SCOPE_SL(BoolBuff_GetScopeSL, DynamicArray<bool>)
    SMBUFF_SCOPE_SL(IdTBuff_GetScopeSL, DynamicArray<IdT<T>>)

    // The element's first position.
    PntTopo FirstTopo() const {
        PntTopo pt;
        pt.elem = elemIndex;
        return pt;
    }

protected:
    // The header fields and the box of o, which every kind's Copy takes.
    void CopyHeader(const Element& o) {
        hostPol = o.hostPol;
        mat = o.mat;
        sketch = o.sketch;
        elemIndex = o.elemIndex;
        box = o.box;
    }

    // Every reference once, a shared joint's twin with it.
    template <class F>
    void ForEachRef(F&& f) {
        if (!IsPt())
            return;
        PntTopo pt = FirstTopo();
        do {
            ShaPRef<T, Ref> s = ShaPM(pt);
            if (s.ref)
                f(*s.ref);
            if (s.twin)
                f(*s.twin);
        } while (IterElemShaP(pt));
    }
};

// ---------------------------------------------------------------------------

template <class T>
void Element<T>::ReIndexNewPnt(Container<Element>& elems, int first, unsigned n) {
    SSlave<SMBuff<DynamicArray<int>>> buff = IntBuff_GetScopeSL();
    DynamicArray<int>& map = buff.Get()->buff;
    map.Reset();
    map.ReAllocMem(n > 0x7fffffffu ? 0x7fffffff : int(n));
    int next = 0;
    for (int i = first < 0 ? 0 : first; i < elems.Count(); ++i) {
        Element* e = elems[i];
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do {
            ShaPRef<T, Ref> s = e->ShaPM(pt);
            if (!s.ref || s.ref->state != e_PRefState_NewPnt || s.ref->pnt < 0)
                continue;
            const int k = s.ref->pnt;
            if (k >= map.Count()) {
                const int old = map.Count();
                map.ReAlloc(k + 1);
                for (int j = old; j <= k; ++j)
                    map[j] = -1;
            }
            if (map[k] < 0)
                map[k] = next++;
            const int m = map[k];
            for (Ref* r : {s.ref, s.twin}) {
                if (!r)
                    continue;
                r->state = e_PRefState_None;
                r->pnt = m;
                if (m >= 0)
                    r->state = e_PRefState_NewPnt;
            }
        } while (e->IterElemShaP(pt));
    }
}

template <class T>
bool Element<T>::IsEdgNone(const EdgTopo& edge) const {
    if (EdgPntTpCount(edge) <= 1)
        return true;
    PntTopo pt = EdgPT(edge, 0);
    const Ref& first = PC(pt);
    if (first.pnt < 0)
        return false;
    const int p = first.pnt, s = first.state;
    while (IterTpEdgPnt(pt)) {
        const Ref& r = PC(pt);
        if (r.pnt < 0 || r.pnt != p || r.state != s)
            return false;
    }
    return true;
}

template <class T>
bool Element<T>::CalcElemEdgErr(DynamicArray<bool>& flags) const {
    int k = 0;
    for (int l = 0; l < IhCount(); ++l)
        for (int e = 0; e < EdgCount(l); ++e, ++k) {
            if (!IsEdgNone(EdgTopo{elemIndex, l, e}))
                continue;
            if (flags.Count() == 0) {
                const int n = CalcElemEdgCount();
                flags.ReAlloc(n);
                for (int i = 0; i < n; ++i)
                    flags[i] = false;
            }
            if (k < flags.Count())
                flags[k] = true;
        }
    return flags.Count() > 0;
}

template <class T>
bool Element<T>::IsValid() const {
    if (!IsPt())
        return true;
    const int nPnt = points ? points->Count() : 0;
    const int nUv = points ? points->uvs.Count() : 0;
    PntTopo pt = FirstTopo();
    do {
        const Ref& r = PC(pt);
        if (r.pnt < -1 || r.pnt >= nPnt)
            return false;
        const Interval& uv = r.uv;
        if (!points_detail::RunInside(uv, nUv))
            return false;
        if (uv.count > 0 && !points->IsUvIntrUniqueMapI(uv))
            return false;
    } while (IterElemShaP(pt));
    return true;
}

template <class T>
bool Element<T>::IsRefInTable(int nPnt, int nUv) const {
    PntTopo pt = FirstTopo();
    int guard = CalcPRefCount() + 1;
    do {
        const ShaPRef<T, const Ref> s = ShaPC(pt);
        for (const Ref* r : {s.ref, s.twin}) {
            if (!r)
                continue;
            if (r->pnt < -1 || r->pnt >= nPnt)
                return false;
            if (r->uv.count != 0 && !points_detail::RunInside(r->uv, nUv))
                return false;
        }
        // A kind whose walk never wraps is not trusted further.
        if (--guard < 0)
            return false;
    } while (IterElemShaP(pt));
    return true;
}

template <class T>
bool Element<T>::Import(MemBlockR& r, double version) {
    int32_t m = -1, s = -1;
    if (!r.ReadNext(m))
        return false;
    if (version >= kElemSketchVersion && !r.ReadNext(s))
        return false;
    mat = m;
    sketch = s;
    return true;
}

template <class T>
bool Element<T>::Export(MemBlockW& w) const {
    return w.WriteRecord<kHeaderBytes>([this](unsigned char* o) { PackHeader(o); });
}

// A kind's fixed part as one record: the kind word (Type) when withKind,
// the header, then the kind's own words.
template <bool withKind, class T, size_t N>
bool ExportElemFixed(const Element<T>& e, MemBlockW& w, const int32_t (&words)[N]) {
    constexpr uint64_t kLead = withKind ? sizeof(int32_t) : 0;
    const int32_t type = withKind ? e.Type() : 0;
    return w.WriteRecord<kLead + Element<T>::kHeaderBytes + sizeof(words)>([&](unsigned char* o) {
        if constexpr (withKind)
            std::memcpy(o, &type, sizeof(type));
        e.PackHeader(o + kLead);
        std::memcpy(o + kLead + Element<T>::kHeaderBytes, words, sizeof(words));
    });
}

// The same fixed part read back (without the kind word): the header, then
// the kind's words, in place with one bounds check where they lie in the
// block being read; else word by word (Element::Import, then each word).
// False at a cut; the header is set only once it was read whole.
template <class T, size_t N>
bool ImportElemFixed(Element<T>& e, MemBlockR& r, double version, int32_t (&words)[N]) {
    constexpr uint64_t kBytes = Element<T>::kHeaderBytes + sizeof(words);
    if (version >= kElemSketchVersion)
        if (const unsigned char* b = r.ReadInPlace(kBytes)) {
            std::memcpy(&e.mat, b, sizeof(e.mat));
            std::memcpy(&e.sketch, b + sizeof(e.mat), sizeof(e.sketch));
            std::memcpy(words, b + Element<T>::kHeaderBytes, sizeof(words));
            return true;
        }
    if (!e.Element<T>::Import(r, version))
        return false;
    for (int32_t& w : words)
        if (!r.ReadNext(w))
            return false;
    return true;
}

template <class T>
bool Element<T>::CalcEdgPnt(Vec3<T>& pos, const SurfEtp& etp, T t) const {
    const EdgTopo e{etp.elem, etp.loop, etp.edge};
    const Seg* s = EdgSeg(e);
    if (!s)
        return false;
    if (etp.orient != -1 && etp.orient != Orient()) {
        const Range<T> r = CalcEdgRangeT(e);
        t = r.high - (t - r.low);
    }
    s->CalcPnt(pos, t);
    return true;
}

template <class T>
void Element<T>::CalcEdgPnt(DynamicArray<int>& indices, const EdgTopo& edge) const {
    indices.Reset();
    PntTopo pt = EdgPT(edge, 0);
    const int n = EdgPntTpCount(edge);
    if (n <= 0)
        return;
    do
        indices.Add(PC(pt).PntI(), n);
    while (IterTpEdgPnt(pt));
}

template <class T>
bool Element<T>::CalcEdgLevTan(Vec3<T>& dir, const EdgTopo& edge, e_StartEnd end, int level) const {
    const int last = EdgPntCount(edge) - 1;
    if (last < 1 || level < 0)
        return false;
    int a, b;
    if (end == e_StartEnd_Start) {
        a = 0;
        b = level + 1 < last ? level + 1 : last;
    } else {
        a = last - level - 1 > 0 ? last - level - 1 : 0;
        b = last;
    }
    const Vec3<T> pa = PC(EdgPT(edge, a)).CalcCp();
    const Vec3<T> pb = PC(EdgPT(edge, b)).CalcCp();
    dir = pb - pa;
    return dir.Normalize();
}

template <class T>
bool Element<T>::FindEdge(EdgTopo& edge, int& dir, const Ref& a, const Ref& b) const {
    if (IhCount() < 1 || EdgCount(0) < 1)
        return false;
    auto same = [](const Ref& x, const Ref& y) { return x.pnt >= 0 && x.pnt == y.pnt && x.state == y.state; };
    EdgTopo e{elemIndex, 0, 0};
    do {
        if (EdgPntCount(e) < 1)
            continue;
        const Ref& s = PC(EdgPT(e, 0));
        const Ref& t = EtpEndP(e);
        if (same(s, a) && same(t, b)) {
            edge = e;
            dir = 0;
            return true;
        }
        if (same(s, b) && same(t, a)) {
            edge = e;
            dir = 1;
            return true;
        }
    } while (IterElemEdgFwd(e));
    return false;
}

template <class T>
bool Element<T>::IsPtCornAcw(const Container<Element>& elements, const PntTopo& t1, const PntTopo& t2) {
    if (t1.elem != t2.elem || t1.elem < 0 || t1.elem >= elements.Count() || !elements[t1.elem])
        return false;
    PntTopo s = t1;
    elements[t1.elem]->IterElemEdgPnt(s, e_CwAcw_Cw);
    return s.elem == t2.elem && s.loop == t2.loop && s.edge == t2.edge && s.pnt == t2.pnt;
}

template <class T>
bool Element<T>::IsPtCornShaEdgAcw(const Container<Element>& elements, const PntTopo& t1, const PntTopo& t2) {
    auto at = [&](const PntTopo& t) -> const Element* {
        return t.elem >= 0 && t.elem < elements.Count() ? elements[t.elem] : nullptr;
    };
    const Element* e1 = at(t1);
    const Element* e2 = at(t2);
    if (!e1 || !e2)
        return false;
    PntTopo s1 = t1, s2 = t2;
    e1->IterElemEdgPnt(s1, e_CwAcw_Cw);
    e2->IterElemEdgPnt(s2, e_CwAcw_Acw);
    const int p = e1->Pnt(s1);
    return p == e2->Pnt(s2) && p != e1->Pnt(t1);
}

// Built once in Element.cpp.
extern template class Element<double>;
