#pragma once
// What the model writer's files share: the host point of a model point,
// polygon point lists, tag writes through the mesh-edit operation, and the
// checks that keep the writer from making a polygon whose tags would not
// read back into the element it came from.

#include <cstdint>

#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwPol.h"
#include "host/mesh/LwPolRead.h"
#include "sdk/HostSdk.h"

namespace lwnurbs_write {

using HostPnts = LwNurbs::HostPnts;

// Host point of model point i; null when the writer has none for it.
inline st_GCoreVertex* HostPntOf(const HostPnts& pnts, int i) {
    return i >= 0 && i < pnts.Count() ? pnts[i] : nullptr;
}

// Appends the host point of model point i; false, with nothing appended,
// when it has none (no polygon may be made over such a point).
inline bool AddHostPnt(HostPnts& list, const HostPnts& pnts, int i, int growth) {
    st_GCoreVertex* h = HostPntOf(pnts, i);
    if (!h)
        return false;
    list.Add(h, growth);
    return true;
}

// Appends the host points of all of a segment's control points, a closed
// segment's repeated ones included; false at the first without one.
bool AddSegHostPnts(HostPnts& list, const HostPnts& pnts, const BaseSeg<double>& seg, int growth);

// A new polygon of the listed points; null when the list is empty, the host
// refuses, or the operation has no such call.
st_GCorePolygon* AddPoly(st_MeshEditOp* edit, uint32_t type, st_GCorePolygon* templ, const char* surface,
                         const HostPnts& list);

// Takes back a polygon whose tags the host refused, so that no polygon is
// left that reads as nothing; always null.
st_GCorePolygon* DropPoly(st_MeshEditOp* edit, st_GCorePolygon* pol);

// The text as one tag, or its continuation chunks; false when it could not
// be stored whole.
bool WriteTag(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t id, uint32_t chainId,
              const LWChunkString& text);
// One integer set directly as a short tag ("CHCK"); false when refused.
bool WriteIntTag(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t id, int value);

// Empties the text and makes room for n points of per characters each.
void ResetText(LWChunkString& text, int n, int per);

// The knot vector a segment writes. False when a reader would not take it
// back for the segment's points: a degree outside 0 to 3 or not below the
// point count, a knot count other than points + degree + 1, a value that
// is not finite or one below the value before it, an empty valid range.
// With unit the copy is rescaled to 0 to 1 when its valid range runs
// elsewhere.
bool CalcSegKnot(BKnot<double>& knot, const BaseSeg<double>& seg, bool unit);
// The same test of a surface's vector for n control points.
bool IsKnotWritable(const BKnot<double>& knot, int n);
// Appends the degree, then every knot.
void AddKnotText(LWChunkString& text, const BKnot<double>& knot);
// CalcSegKnot, and every weight finite (and positive past a line): the
// segment reads back as it is.
bool IsSegWritable(BKnot<double>& knot, const BaseSeg<double>& seg, bool unit);
// Appends every weight of the segment.
void AddSegWeights(LWChunkString& text, const BaseSeg<double>& seg);

// The polygon point lists of each kind, made as the writer makes its
// polygons: false when the element would get no polygon for its shape (it
// would not read back as it is) or a point without a host point. knot is
// scratch.
bool CalcCurPnts(HostPnts& list, const HostPnts& pnts, const BaseCurve<double>& cur, BKnot<double>& knot);
bool CalcFSurPnts(HostPnts& list, const HostPnts& pnts, const FlatSurface<double>& sur, BKnot<double>& knot);
// The grid's points u outer, v inner; false also for a grid the reader
// refuses (closed both ways, three collapsed edges).
bool CalcGSurPnts(HostPnts& list, const HostPnts& pnts, const GridSurface<double>& sur);
// The island's chain (CalcLwIslandChain); false without an outline of three
// corners or when no chain of three points forms.
bool CalcPolPnts(HostPnts& list, const HostPnts& pnts, const PolygonIsland<double>& isl);
bool CalcTriPnts(HostPnts& list, const HostPnts& pnts, const Triangle<double>& tri);
bool CalcQuadPnts(HostPnts& list, const HostPnts& pnts, const Quad<double>& quad);
// The list of any element by its kind; false for a kind the writer has no
// polygon for.
bool CalcElemPnts(HostPnts& list, const HostPnts& pnts, const Element<double>& e);

// Writes the model (LwNurbs::Write) and leaves the host point of every
// model point in pnts. Returns the number of elements that got no polygon:
// over a point without a host point, of a shape that would not read back,
// or refused by the host; all of them without an operation to write through.
int WriteModel(st_MeshEditOp* edit, const Nurbs<double>& model, HostPnts& pnts);

}  // namespace lwnurbs_write
