#pragma once
// The host element set: the element set read from the modeller's layers
// through the mesh-edit operation, with the host ids of everything read, and
// written back through the same operation. Tools create one at activation,
// read it whenever the host no longer knows something it read (CheckDirty),
// and write through it during builds.
//
// Bodies by operation: reading and queries LwElementsRead.cpp; curves,
// surfaces and shape instances stored in polygons LwElementsReadItems.cpp;
// UV maps, materials, dimensions and host spline curves
// LwElementsReadAttr.cpp; points, faces, UVs, materials and removal
// LwElementsWrite.cpp; curves, surfaces, shape instances and vertex maps of
// copies LwElementsWriteItems.cpp.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/RunLists.h"
#include "geometry/mesh/Elements.h"
#include "sdk/HostSdk.h"

class NSurf;
class FSurf;

class LwElements : public Elements {
public:
    // Host layers past this number are ignored by an all-layer read.
    static constexpr int kMaxLayer = 1024;
    // Longest "SDIR" or "PART" text kept.
    static constexpr int kMaxShpText = 255;
    // Library kinds ("SLIB" is taken modulo this) and the kind of an
    // instance polygon without "SLIB".
    static constexpr int kLibTypeCount = 11;
    static constexpr int kLibTypeNone = 0;

    // Selection modes of a read: the selected items only, the unselected only.
    static constexpr int kSelSelected = 1;
    static constexpr int kSelUnselected = 3;

    st_MeshEditOp* edit = nullptr;            // of the last read, not owned
    DynamicArray<st_GCoreVertex*> readPnts;   // host id of each point
    DynamicArray<st_GCorePolygon*> readPols;  // host id of each element
    DynamicArray<uint32_t> readTypes;         // host polygon type of each element
    DynamicArray<int8_t> readSketch;          // sketch colour of each element as read, -1 none
    // The elements (ascending) with a corner the host did not know, which
    // their corner lists leave out, and their corner ids as the host listed
    // them; every other element's ids are its points' ids.
    DynamicArray<int> readOddElems;
    RunLists<st_GCoreVertex*> readOddCorners;
    DynamicArray<st_GCoreVertex*> outPnts;   // host ids usable in output
    DynamicArray<st_GCorePolygon*> outPols;  // host ids of written polygons
    int selMode = 0;
    uint32_t polType = 0;
    int layerMode = 0;
    // Points, moves and copies of elements the host refused since the last
    // BuildBegin: a build that sees any drops its edit.
    int refusedWrites = 0;
    DynamicArray<bool> layerFlags;  // with layer mode 4: which 0-based layers take part

    LwElements() = default;
    ~LwElements() override;

    // ---- reading (LwElementsRead.cpp)

    // Reads the layers of the selector (4: those the host lists for its
    // foreground and background), the points and polygons the selection
    // mode keeps, polygons of one type only unless type is 0.
    void AddLwMesh(int sel, uint32_t type, int layers, st_MeshEditOp* op);
    // True when nothing was read, or the host no longer knows a point or
    // polygon read.
    bool CheckDirty() const;
    void ResetIn() override;

    // Element e's corner ids as the host listed them, in out (replaced);
    // their count, 0 for an index outside the set.
    int CornerIds(int e, DynamicArray<st_GCoreVertex*>& out) const;
    uint32_t TypeOf(int e) const { return e >= 0 && e < readTypes.Count() ? readTypes[e] : 0; }

    int SketchColor(int e) const override;
    bool IsElemSel(int e) const override;
    bool IsElemSel() const override { return false; }
    bool IsPntSel(int /*k*/) const override { return true; }
    int MatI(int /*e*/) const override { return -1; }
    bool IsFace(int e) const override { return TypeOf(e) == HOST_ID_FACE; }
    bool IsLWCurve(int e) const override { return TypeOf(e) == HOST_ID_CURV; }
    bool IsNurbsCurve(int e) const override { return TypeOf(e) == HOST_ID_QCUR; }
    bool IsNurbsCurve2(int e) const override { return TypeOf(e) == HOST_ID_CUR2; }
    bool IsPatch(int e) const override { return TypeOf(e) == HOST_ID_PTCH; }
    bool IsNurbsSurface(int e) const override { return TypeOf(e) == HOST_ID_QSUR; }
    bool IsShpInst(int e) const override { return TypeOf(e) == HOST_ID_SHP3; }
    bool IsPntUser(int e) const override { return TypeOf(e) == HOST_ID_FACE || TypeOf(e) == HOST_ID_QDIM; }
    const Box3<double>* OutBox() const override { return nullptr; }
    bool IsOutBoxValid() const override { return false; }

    // ---- what polygons store (LwElementsReadItems.cpp; the caller owns the result)

    Cur* AcquireNCur2(Points<double>& table, int e, DynamicArray<int>& map) const override;
    Cur* AcquireNCurlegacy(Points<double>& table, int e, DynamicArray<int>& map) const override;
    Surf* AcquireSurf(Points<double>& table, int e, DynamicArray<int>& map) const override;
    ShpInst* acquireShpInst(int e) const override;

    // ---- attributes (LwElementsReadAttr.cpp)

    void ReadUv(Polys& set) const override;
    // Materials from the read polygons' surfaces: per element its material
    // in mat, -1 in second.
    void ReadMat(DynamicArray<int>& mat, DynamicArray<int>& second);
    // Whether a "QDIM" element with the tag stands on the first listed
    // polygon's first corner and on nothing but the listed polygons' points.
    bool isDimensionAssignedOnPolygons(const DynamicArray<int>& pols, st_MeshEditOp* op, uint32_t tag) const;
    // Sum of the lengths of the selected two-point "QDIM" elements.
    double CalculateTotalDistance() const;
    // The host spline curve of element e sampled m times a span.
    void CalculateLWCurvePoints(VectorArray<V3, double>& out, int e, int m) const;
    // The Hermite point at t between b and c, tangents from the chords.
    static V3 CalculateLWCurvePnt(const V3& a, const V3& b, const V3& c, const V3& d, double t);

    // ---- writing (LwElementsWrite.cpp)

    void BuildBegin(BWrap* wrap) override;
    void BuildEnd() override {}
    void ResetOut() override;
    st_GCoreVertex* WritePnt(const V3& pos) override;
    st_GCoreVertex* WritePnt(Points<double>& table, int k) override;
    void MovePnt(int k, const V3& pos) override;
    st_GCorePolygon* WriteElem(int e, const HostPnts& pnts) override;
    // A face over its corners' output points with its surface and sketch
    // colour; its element index becomes its output polygon index.
    st_GCorePolygon* WriteFace(Pol& pol, int growth);
    int WritePolys(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) override;
    void WriteUv(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list);
    void WriteMat() override;
    int AddMatRGBunique(const char* name, const V3& rgb, int growth) override;
    void drawSketchColor(st_GCorePolygon* pol, int colour) override;
    void drawPolElemMaterial(st_GCorePolygon* pol, int e);
    void drawPolMaterial(st_GCorePolygon* pol, int m);
    void SetElemSelection(int e, bool on) override;
    void Remove(int e) override;
    using Elements::Remove;
    void RemoveAll() override;

    // ---- items (LwElementsWriteItems.cpp)

    int WriteCurs(const Container<Cur>& curs, Points<double>& table, const DynamicArray<int>* list) override;
    st_GCorePolygon* DrawNCur2(Points<double>& table, const Cur& cur);
    // New points at the positions and a host spline curve over them.
    st_GCorePolygon* DrawLWCur(const VectorArray<V3, double>& positions);
    int WriteSurfaces(const Container<Surf>& surfs, Points<double>& table) override;
    st_GCorePolygon* WriteFSurf(Points<double>& table, const FSurf& sur);
    st_GCorePolygon* WriteNSurf(Points<double>& table, const NSurf& sur);
    st_GCorePolygon* WriteShpInst(ShpInst& inst) override;
    void WriteOldPntMaps(const HostPnts& pnts, const HostPols& pols) override;

    // The surface a written polygon takes: its source's, else its
    // material's, else the current one.
    void SetPolSurface(st_GCorePolygon* pol, int e, int m);

private:
    bool HasEditState() const { return edit && edit->state; }
    // Output ids of the table points listed, written on demand; false when
    // one got no host point.
    bool WriteTablePnts(HostPnts& ids, Points<double>& table, const int* idx, int n);
};
