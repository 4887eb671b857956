#pragma once
// The NURBS model of one host layer, read from the host mesh through the
// mesh-edit operation and written back through it. Reading keeps the host's
// handles and the tag texts of every polygon, then rebuilds one element per
// polygon record (on worker threads for large layers). Writing is static: it
// takes any model, read from the host or made by an edit operation.
//
// Bodies by operation: construction and scans LwNurbsRead.cpp, curves and
// segments LwNurbsReadCurve.cpp, surfaces LwNurbsReadSurf.cpp, faces
// LwNurbsReadFace.cpp, UV maps, materials and sketch colours
// LwNurbsReadAttr.cpp; the writer LwNurbsWrite*.cpp.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPol.h"
#include "sdk/HostSdk.h"

template <class T>
class BaseSeg;
template <class T>
class BaseCurve;
template <class T>
class Triangle;
template <class T>
class Quad;
template <class T>
class PolygonIsland;
template <class T>
class FlatSurface;
template <class T>
class GridSurface;
template <class T>
class EditNurbs;

// Where a polygon record's tag texts end in the four texts (one past its
// last character). A polygon without a tag has an empty run there, so no
// read of its own runs into the next polygon's text.
struct LwPolEnds {
    int32_t nurb = 0;
    int32_t nknt = 0;
    int32_t nwgt = 0;
    int32_t chck = 0;
};

class LwNurbs : public Nurbs<double> {
public:
    using Elem = Element<double>;
    using Seg = BaseSeg<double>;
    using HostPnts = DynamicArray<st_GCoreVertex*>;

    // Layers of at least this many polygon records are rebuilt on workers.
    static constexpr int kTrMinRecords = 1000;

    DynamicString<char> objName;              // the host's current object when read; empty for none
    DynamicArray<st_GCoreVertex*> hostPnts;   // every host point of the layer, sorted; i is point i
    DynamicArray<st_GCorePolygon*> hostPols;  // the host polygons read, in scan order; i is record i
    DynamicArray<LwPol> polRecs;              // one record per polygon read
    DynamicArray<st_GCoreVertex*> polPnts;    // every record's point handles, record after record
    LWChunkString nurbTxt;                    // "NURB" texts of every record but faces, in record order
    LWChunkString nkntTxt;                    // the same of "NKNT"
    LWChunkString nwgtTxt;                    // the same of "NWGT"
    LWChunkString chckTxt;                    // the same of "CHCK"
    DynamicArray<LwPolEnds> polEnds;          // where each record's texts end

    // An empty model with empty host tables (the NURBS file loader fills it).
    LwNurbs() = default;
    // Reads the layers the host selector names (passed to the host's counts
    // and scans as given). With selectedOnly, only the selected polygons
    // when some but not all are selected. workers -1 lets the record count
    // decide (one below kTrMinRecords, else every processor thread); a
    // positive count forces that many.
    LwNurbs(st_MeshEditOp* edit, HostGlobalFunc* global, int layers, bool selectedOnly, int workers = -1);
    LwNurbs(const LwNurbs&) = delete;
    LwNurbs& operator=(const LwNurbs&) = delete;
    ~LwNurbs() override;

    // ---- reading one polygon record (const: workers call them at once)

    // The element of record i by its host type, or null: "CUR2" a curve,
    // "FACE" a face, "QSUR" a surface, any other type nothing.
    Elem* CalcElem(int i) const;
    // A curve from the record's tags; null when a tag is missing, malformed
    // or asks for more points than the polygon has.
    Elem* CalcNCur2(int i) const;
    // A flat, Bezier or NURBS surface from the record's tags; null as above
    // and when "CHCK" differs from the point count.
    Elem* CalcSurf(int i) const;
    // A triangle, quad or polygon island over the record's points.
    Elem* CalcFace(int i) const;
    // One segment of record rec, advancing the three text positions and the
    // point position; null (nothing leaks) on any failed read, a point count
    // below 1 or past the polygon's points.
    Seg* ReadSeg(int rec, int& nurb, int& nknt, int& nwgt, int& pnt) const;

    // ---- the worker split of the element rebuild (TrEvalClass)

    int TrSize() const { return polRecs.Count(); }
    bool TrIsAlone(int n) const { return n < kTrMinRecords; }
    // Element slot i becomes CalcElem(i) for every i of the run.
    void EvalTR(const Interval& run);

    // ---- optional reads, each called at most once after construction

    // "TXUV" maps of the object: names, per-polygon values of every element
    // corner, then the per-point values.
    void AllocUV(st_MeshEditOp* edit, HostGlobalFunc* global);
    // Surface names of the elements' host polygons as the materials.
    void AllocMat(st_MeshEditOp* edit, HostGlobalFunc* global);
    // "COLR" tags matching a sketch colour name.
    void AllocSketchCol(st_MeshEditOp* edit, HostGlobalFunc* global);

    // The host's current object is still the one read: both without a
    // name, or both named alike.
    bool IsValidObjName(HostGlobalFunc* global) const;

    // Polygons read of type "CUR2" and "QSUR" (and "FACE" with faces) that
    // gave no element: their tags or points make no curve, surface or face
    // the model can hold.
    int CountUnreadPols(bool faces) const;

    // Model point index of a host point handle, -1 when the layer lacks it.
    int PntIndexOfHost(st_GCoreVertex* pnt) const;

    // ---- writing into the host mesh (LwNurbsWrite*.cpp)

    // The whole model: points moved or made, per-point UVs, one polygon per
    // element, then per-polygon UVs, materials and sketch colours. Returns
    // the number of elements left without a polygon (over a point that is
    // neither a host point nor new, of a shape that would not read back, or
    // refused by the host); 0 when all were written.
    static int Write(st_MeshEditOp* edit, const Nurbs<double>& model);
    // One element as a new host polygon with its tags; null when the host
    // made none. pnts holds one host point per model point; polPnts is
    // scratch for the polygon's point list, text for the tag texts.
    static st_GCorePolygon* WriteNCUR(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                      LWChunkString& text, const BaseCurve<double>& cur);
    static st_GCorePolygon* WriteFSUR(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                      LWChunkString& text, const FlatSurface<double>& sur);
    static st_GCorePolygon* WriteGSUR(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                      LWChunkString& text, const GridSurface<double>& sur);
    // A "FACE" of the island's outline with its holes bridged in; null for
    // an island without an outline of three corners or when no chain forms.
    static st_GCorePolygon* WritePOL(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                     const PolygonIsland<double>& isl);
    // A "FACE" of the face's corners in corner order.
    static st_GCorePolygon* WriteTRI(st_MeshEditOp* edit, const HostPnts& pnts, const Triangle<double>& tri);
    static st_GCorePolygon* WriteQUAD(st_MeshEditOp* edit, const HostPnts& pnts, const Quad<double>& quad);
    // Removes every element polygon of the model and its host points; one
    // element's polygon and its points; the listed elements. A point stays
    // while a polygon left in the host stands on it.
    static void Remove(st_MeshEditOp* edit, const Nurbs<double>& model);
    static void Remove(st_MeshEditOp* edit, const Nurbs<double>& model, int elem);
    static void Remove(st_MeshEditOp* edit, const Nurbs<double>& model, const DynamicArray<int>& elems);
    // The elements Write would leave without a polygon for their shape or
    // their points (a stored model may hold such, a layer may not); no host
    // is asked.
    static int CountUnwritable(const Nurbs<double>& model);
    // Writes the operation's result (OutNurbs: the operation itself, or the
    // last step of a chain), then removes the source elements it replaces.
    // False, with no source touched, when an element of the result got no
    // polygon: the caller ends the edit in error.
    static bool WriteRemove(st_MeshEditOp* edit, const EditNurbs<double>& op);

private:
    // Scans, point table, polygon records and tag texts of the construction.
    void ReadHost(st_MeshEditOp* edit, int layers, bool selectedOnly);
    // One element per record into the element list, nulls dropped.
    void RebuildElems(int workers);
    // The flat (kind 1) and grid forms of CalcSurf, reading on from the
    // given "NURB" position.
    Elem* CalcFSur(int i, int nurb) const;
    Elem* CalcGSur(int i, int nurb) const;
};

// The threaded rebuild sees the model through itself.
using CalcElemLwNurbs = LwNurbs;
