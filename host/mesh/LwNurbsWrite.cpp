// Writing a model into the host mesh: points moved or made, per-point UVs,
// one polygon per element, then the new polygons' per-polygon UVs, surfaces
// and sketch colours. Also the pieces the writer's files share.

#include <cmath>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsWriteShared.h"
#include "host/adapters/LwSketchColor.h"

namespace lwnurbs_write {

bool AddSegHostPnts(HostPnts& list, const HostPnts& pnts, const BaseSeg<double>& seg, int growth) {
    for (int i = 0; i < seg.Count(); ++i)
        if (!AddHostPnt(list, pnts, seg.Pnt(i), growth))
            return false;
    return true;
}

st_GCorePolygon* AddPoly(st_MeshEditOp* edit, uint32_t type, st_GCorePolygon* templ, const char* surface,
                         const HostPnts& list) {
    if (!edit || !edit->state || !edit->addPoly || list.Count() < 1)
        return nullptr;
    return edit->addPoly(edit->state, type, templ, surface, list.Count(), list.data);
}

st_GCorePolygon* DropPoly(st_MeshEditOp* edit, st_GCorePolygon* pol) {
    if (pol && edit && edit->state && edit->remPoly)
        edit->remPoly(edit->state, pol);
    return nullptr;
}

bool WriteTag(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t id, uint32_t chainId,
              const LWChunkString& text) {
    return LwPol::WritePolTag(edit, pol, id, chainId, text);
}

bool WriteIntTag(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t id, int value) {
    LWChunkString text;
    text.ChunkWriteInt(uint32_t(value));
    MeshEditOpLwPol tags(edit);
    tags.SetPolTag(pol, id, text.GetString());
    return !tags.Refused();
}

void ResetText(LWChunkString& text, int n, int per) {
    text.Reset();
    const long long want = (long long)n * per + 1;
    text.str.ReAllocMem(want > 0x7fffffffLL ? 0x7fffffff : int(want));
}

bool IsKnotWritable(const BKnot<double>& knot, int n) {
    const int p = knot.p;
    if (p < 0 || p > 3 || p >= n || knot.Count() != n + p + 1)
        return false;
    for (int i = 0; i < knot.Count(); ++i)
        if (!std::isfinite(knot[i]) || (i > 0 && knot[i] < knot[i - 1]))
            return false;
    return knot[p] < knot[n];
}

bool CalcSegKnot(BKnot<double>& knot, const BaseSeg<double>& seg, bool unit) {
    seg.CalcKnot(knot);
    const int n = seg.Count();
    if (!IsKnotWritable(knot, n))
        return false;
    const int p = knot.p;
    if (unit && (knot[p] != 0 || knot[n] != 1))
        knot.ScaleParamRange(0.0, 1.0, seg.closed != 0);
    return IsKnotWritable(knot, n);
}

void AddKnotText(LWChunkString& text, const BKnot<double>& knot) {
    text.ChunkWriteInt(uint32_t(knot.p));
    for (int i = 0; i < knot.Count(); ++i)
        text.ChunkWriteDouble(knot[i]);
}

bool IsSegWritable(BKnot<double>& knot, const BaseSeg<double>& seg, bool unit) {
    if (!CalcSegKnot(knot, seg, unit))
        return false;
    // A line's weights are read and dropped; a spline's must be positive.
    for (int i = 0; i < seg.Count(); ++i)
        if (!std::isfinite(seg.Weight(i)) || (seg.Count() != 2 && !(seg.Weight(i) > 0)))
            return false;
    return true;
}

void AddSegWeights(LWChunkString& text, const BaseSeg<double>& seg) {
    for (int i = 0; i < seg.Count(); ++i)
        text.ChunkWriteDouble(seg.Weight(i));
}

bool CalcElemPnts(HostPnts& list, const HostPnts& pnts, const Element<double>& e) {
    BKnot<double> knot;
    list.Reset();
    switch (e.Type()) {
        case e_ElemType_Curve:
            if (const auto* c = dynamic_cast<const BaseCurve<double>*>(&e))
                return CalcCurPnts(list, pnts, *c, knot);
            return false;
        case e_ElemType_Triangle:
            if (const auto* t = dynamic_cast<const Triangle<double>*>(&e))
                return CalcTriPnts(list, pnts, *t);
            return false;
        case e_ElemType_Quad:
            if (const auto* q = dynamic_cast<const Quad<double>*>(&e))
                return CalcQuadPnts(list, pnts, *q);
            return false;
        case e_ElemType_PolygonIsland:
            if (const auto* s = dynamic_cast<const PolygonIsland<double>*>(&e))
                return CalcPolPnts(list, pnts, *s);
            return false;
        case e_ElemType_FlatSurface:
            if (const auto* s = dynamic_cast<const FlatSurface<double>*>(&e))
                return CalcFSurPnts(list, pnts, *s, knot);
            return false;
        case e_ElemType_BezierSurface:
        case e_ElemType_NurbsSurface:
            if (const auto* s = dynamic_cast<const GridSurface<double>*>(&e))
                return CalcGSurPnts(list, pnts, *s);
            return false;
        default:
            return false;
    }
}

}  // namespace lwnurbs_write

namespace {

using lwnurbs_write::HostPnts;

// Host points of the model's points, index for index: a host point is kept
// (and moved when the model moved it), a new point is made. Any other point
// gets none, so no polygon is made over it.
void WritePnts(st_MeshEditOp* edit, const Nurbs<double>& model, HostPnts& pnts) {
    const int n = model.pnts.Count();
    pnts.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        const Pnt<double>& p = model.pnts[i];
        const double pos[3] = {p.pos.x, p.pos.y, p.pos.z};
        st_GCoreVertex* h = nullptr;
        if (p.hostPnt) {
            h = p.hostPnt;
            // A move the host refuses leaves the point where it was: nothing
            // may then be written over it as if it had moved.
            if (p.state == e_PntState_Moved && (!edit->pntMove || edit->pntMove(edit->state, h, pos) != 0))
                h = nullptr;
        } else if (p.state == e_PntState_New && edit->addPoint) {
            h = edit->addPoint(edit->state, pos);
        }
        pnts[i] = h;
    }
}

// Selects UV map m of the model by name; false when the host cannot.
bool SelectUvMap(st_MeshEditOp* edit, const Nurbs<double>& model, int m) {
    if (m < 0 || m >= model.uvNames.Count() || !model.uvNames[m] || !edit->pointVSelect)
        return false;
    edit->pointVSelect(edit->state, nullptr, HOST_ID_TXUV, model.uvNames[m]->GetString());
    return true;
}

// Every point's own UV entries as its "TXUV" values, map by map.
void WritePntUvs(st_MeshEditOp* edit, const Nurbs<double>& model, const HostPnts& pnts) {
    if (!edit->pntVMap)
        return;
    const Points<double>& table = model.pnts;
    for (int m = 0; m < model.uvNames.Count(); ++m) {
        if (!SelectUvMap(edit, model, m))
            continue;
        for (int i = 0; i < table.Count(); ++i) {
            st_GCoreVertex* h = lwnurbs_write::HostPntOf(pnts, i);
            const Interval run = table.UvRun(table[i].uv);
            for (int k = run.start; h && k < run.start + run.count; ++k)
                if (table.uvs[k].map == m) {
                    const float uv[2] = {float(table.uvs[k].u), float(table.uvs[k].v)};
                    edit->pntVMap(edit->state, h, 2, uv);
                }
        }
    }
}

// The UV entries of every corner reference as per-polygon values of the
// corner's point on the new polygon, map by map. Curves have none.
void WritePolUvs(st_MeshEditOp* edit, const Nurbs<double>& model, const HostPnts& pnts,
                 const Element<double>& e, st_GCorePolygon* pol) {
    if (!edit->pntVPMap || e.Flag() < f_Elem_Triangle || !e.IsPt())
        return;
    const Points<double>& table = model.pnts;
    for (int m = 0; m < model.uvNames.Count(); ++m) {
        if (!SelectUvMap(edit, model, m))
            continue;
        PntTopo pt = e.FirstTopo();
        do {
            const PRef<double>& r = e.PC(pt);
            st_GCoreVertex* h = lwnurbs_write::HostPntOf(pnts, r.pnt);
            const Interval run = table.UvRun(r.uv);
            for (int k = run.start; h && k < run.start + run.count; ++k)
                if (table.uvs[k].map == m) {
                    const float uv[2] = {float(table.uvs[k].u), float(table.uvs[k].v)};
                    edit->pntVPMap(edit->state, h, pol, 2, uv);
                }
        } while (e.IterElemUV(pt));
    }
}

// A new element's polygon takes its material's name as surface and its
// sketch colour as "COLR"; a polygon of a read element keeps what its
// template lent it.
void WriteNewAttrs(st_MeshEditOp* edit, const Nurbs<double>& model, const Element<double>& e,
                   st_GCorePolygon* pol) {
    if (e.hostPol)
        return;
    if (e.mat >= 0 && e.mat < model.matNames.Count() && model.matNames[e.mat] && edit->polySurf)
        edit->polySurf(edit->state, pol, model.matNames[e.mat]->GetString());
    const char* col = e.IsSketchColorLw() ? LwSketchColTag(e.sketch) : nullptr;
    if (col && edit->polyTagSet)
        edit->polyTagSet(edit->state, pol, HOST_ID_COLR, col);
}

}  // namespace

namespace lwnurbs_write {

int WriteModel(st_MeshEditOp* edit, const Nurbs<double>& model, HostPnts& pnts) {
    int unwritten = 0;
    for (int i = 0; i < model.elems.Count(); ++i)
        if (model.elems[i])
            ++unwritten;
    pnts.Reset();
    if (!edit || !edit->state)
        return unwritten;
    WritePnts(edit, model, pnts);
    const bool uvs = model.uvNames.Count() > 0;
    if (uvs)
        WritePntUvs(edit, model, pnts);

    HostPnts polPnts;
    LWChunkString text;
    for (int i = 0; i < model.elems.Count(); ++i) {
        const Element<double>* e = model.elems[i];
        if (!e)
            continue;
        // By kind; an element of a kind number whose class is not the
        // writer's own gets no polygon.
        st_GCorePolygon* pol = nullptr;
        switch (e->Type()) {
            case e_ElemType_Curve:
                if (const auto* c = dynamic_cast<const BaseCurve<double>*>(e))
                    pol = LwNurbs::WriteNCUR(edit, pnts, polPnts, text, *c);
                break;
            case e_ElemType_Triangle:
                if (const auto* t = dynamic_cast<const Triangle<double>*>(e))
                    pol = LwNurbs::WriteTRI(edit, pnts, *t);
                break;
            case e_ElemType_Quad:
                if (const auto* q = dynamic_cast<const Quad<double>*>(e))
                    pol = LwNurbs::WriteQUAD(edit, pnts, *q);
                break;
            case e_ElemType_PolygonIsland:
                if (const auto* s = dynamic_cast<const PolygonIsland<double>*>(e))
                    pol = LwNurbs::WritePOL(edit, pnts, polPnts, *s);
                break;
            case e_ElemType_FlatSurface:
                if (const auto* s = dynamic_cast<const FlatSurface<double>*>(e))
                    pol = LwNurbs::WriteFSUR(edit, pnts, polPnts, text, *s);
                break;
            case e_ElemType_BezierSurface:
            case e_ElemType_NurbsSurface:
                if (const auto* s = dynamic_cast<const GridSurface<double>*>(e))
                    pol = LwNurbs::WriteGSUR(edit, pnts, polPnts, text, *s);
                break;
            default:
                break;
        }
        if (!pol)
            continue;
        --unwritten;
        if (uvs)
            WritePolUvs(edit, model, pnts, *e, pol);
        WriteNewAttrs(edit, model, *e, pol);
    }
    return unwritten;
}

}  // namespace lwnurbs_write

int LwNurbs::Write(st_MeshEditOp* edit, const Nurbs<double>& model) {
    HostPnts pnts;
    return lwnurbs_write::WriteModel(edit, model, pnts);
}

int LwNurbs::CountUnwritable(const Nurbs<double>& model) {
    // Stand-ins for the host points Write would have: a point read from the
    // host keeps its own, a new point gets one; no host is asked.
    HostPnts pnts;
    pnts.ReAlloc(model.pnts.Count());
    for (int i = 0; i < model.pnts.Count(); ++i) {
        const Pnt<double>& p = model.pnts[i];
        // The point's own address stands for the host point it would get.
        const auto* token = reinterpret_cast<const st_GCoreVertex*>(&p);
        pnts[i] = p.hostPnt ? p.hostPnt
                            : (p.state == e_PntState_New ? const_cast<st_GCoreVertex*>(token) : nullptr);
    }
    HostPnts list;
    int n = 0;
    for (int i = 0; i < model.elems.Count(); ++i)
        if (model.elems[i] && !lwnurbs_write::CalcElemPnts(list, pnts, *model.elems[i]))
            ++n;
    return n;
}
