#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

// Element indices of the list, each once, without the faces no host
// element stands behind.
DynamicArray<int> HostElemsOnce(const DynamicArray<int>& list, int elemCount) {
    DynamicArray<int> out;
    DynamicArray<bool> seen;
    seen.ReAlloc(elemCount);
    for (int e = 0; e < elemCount; ++e)
        seen[e] = false;
    for (int i = 0; i < list.Count(); ++i) {
        const int e = list[i];
        if (e < 0 || e >= elemCount || seen[e])
            continue;
        seen[e] = true;
        out.Add(e, 16);
    }
    return out;
}

bool RemoveWhenWritten(Elements& es, int refused, const DynamicArray<int>& gone) {
    if (refused != 0)
        return false;
    const DynamicArray<int> once = HostElemsOnce(gone, es.ElemCount());
    if (once.Count() > 0)
        es.Remove(once);
    return true;
}

int WriteModel(Elements& es, Polys& model) {
    return es.WritePolys(model.pols, model.uvMaps, nullptr) + es.WriteSurfaces(model.surfs, model.pnts);
}

namespace {

// The combined model written; with reduce its coplanar neighbours merged
// first and its faces written alone. The count the set refused.
int WriteBoolResult(Elements& es, Polys& out, int reduce) {
    out.ResetTopo();
    out.polTopo.AllocPntPolI();
    if (reduce == 0)
        return WriteModel(es, out);
    Polys merged(es);
    DynamicArray<int> sources;
    out.ReducePolysUV(merged, sources, true, true, 0.001);
    out.SetPolNull(sources);
    out.AddPolysEqualPntsUV(merged);
    return es.WritePolys(out.pols, out.uvMaps, nullptr);
}

template <class T>
bool AnyLive(const Container<T>& items) {
    for (int i = 0; i < items.Count(); ++i)
        if (items[i])
            return true;
    return false;
}

}  // namespace

bool GObj::WritePlainTo(Elements& es) {
    if (!m_geom)
        return true;
    Polys& p = m_geom->polys;
    // Every point becomes a host point of its own, even one read from the host.
    for (int i = 0; i < p.pnts.Count(); ++i) {
        Pnt<double>& r = p.pnts[i];
        r.state = e_PntState_New;
        r.srcIndex = -1;
        r.hostPnt = nullptr;
    }
    return WriteModel(es, p) == 0;
}

bool GObj::WriteBoolean(Elements& es, e_RTBOOL mode, bool flat, double freezeErr, int reduce,
                        GObj& background, const CSys<double>& cs, bool slicePolyLine, double tol,
                        st_UV_OPTIONS* uv) {
    if (mode < e_RTBOOL_Add || mode > e_RTBOOL_Cut)
        return false;
    if (flat && mode == e_RTBOOL_Add)
        return WriteFlatSlice(es, freezeErr, background, cs, slicePolyLine, tol, uv);
    // A solid of surfaces alone gives the volumes no tool to combine: it is
    // written as it stands rather than lost.
    if (!flat && m_geom && !AnyLive(m_geom->polys.pols) && AnyLive(m_geom->polys.surfs))
        return WritePlainTo(es);
    Polys out(es);
    DynamicArray<int> removed;
    CVolumes none;
    CVolumes& vols = background.m_geom ? background.m_geom->vols : none;
    if (flat) {
        GObj prism(es);
        BuildFlatPrism(prism, freezeErr, background, cs, tol, uv);
        if (prism.m_geom)
            vols.BooleanRT_UV(out, &removed, prism.m_geom->polys, nullptr, mode, tol);
    } else if (m_geom) {
        vols.BooleanRT_UV(out, &removed, m_geom->polys, nullptr, mode, tol);
    }
    // Removing before a refused write would lose the replaced faces.
    return RemoveWhenWritten(es, WriteBoolResult(es, out, reduce), removed);
}

bool GObj::WriteLegacy(e_RTBOOL mode, bool flat, double freezeErr, int reduce, GObj* background,
                       const CSys<double>& cs, bool slicePolyLine, double tol, st_UV_OPTIONS* uv) {
    if (mode < e_RTBOOL_Off || mode > e_RTBOOL_Cut || !m_geomSet)
        return false;
    if (mode == e_RTBOOL_Off)
        return WritePlainTo(*m_geomSet);
    if (!background || !background->m_geomSet)
        return false;
    return WriteBoolean(*background->m_geomSet, mode, flat, freezeErr, reduce, *background, cs, slicePolyLine,
                        tol, uv);
}
