// A point put into the object's element set: into the curves and the face
// and surface edges picked under it, or alone.

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/GeomPick.h"

namespace {

// Each picked curve once, cut at the parameters of all its picks: two picks
// of one curve (at a self-crossing or a segment joint) give one set of
// pieces, not two overlapping ones.
void AddPointCutCurs(Curs& cut, DynamicArray<int>& sources, const Curs& curs,
                     const Container<GeomPick<double>>& picks, double tol) {
    Remap<double> remap(*cut.PntStore, *curs.PntStore, e_RemapMode_Leg);
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomPick<double>* g = picks[i];
        if (!g || !g->IsCurPick() || !g->IsCurSegT())
            continue;
        const Cur* src = curs.CurAt(g->ItemI());
        const BaseSeg<double>* seg = src ? src->SegAt(g->EdgI()) : nullptr;
        if (!seg)
            continue;
        int k = 0;
        while (k < sources.Count() && sources[k] != g->ItemI())
            ++k;
        if (k == sources.Count()) {
            if (cut.AddCurEx(remap, *src, 4) < 0)
                continue;
            sources.Add(g->ItemI(), 4);
            cut.CurList.Last()->IniCutCur();
        }
        Cur& copy = *cut.CurList[k];
        Vec3<double> p;
        seg->CalcPnt(p, g->EdgT());
        if (copy.cutCur.GetM())
            copy.cutCur.GetM()->AddFootCutThresh(SegCutLeg<double>(p, g->EdgT()), g->EdgI(), tol);
    }
}

void AddPointRemoved(DynamicArray<int>& gone, int e) {
    for (int k = 0; k < gone.Count(); ++k)
        if (gone[k] == e)
            return;
    if (e >= 0)
        gone.Add(e, 4);
}

}  // namespace

bool GObj::AddPoint(const Vec3<double>& pos, const Container<GeomPick<double>>& picks, double tol) {
    if (!m_geomSet)
        return false;
    Elements& es = *m_geomSet;
    if (picks.Count() == 0)
        return es.WritePnt(pos) != nullptr;
    if (!m_geom)
        return false;

    // Everything new is written first and the sources removed only after a
    // whole write: a refused write leaves the model as it was.
    int unwritten = 0;
    DynamicArray<int> gone;

    Curs cut, pieces;
    DynamicArray<int> curSources;
    AddPointCutCurs(cut, curSources, m_geom->curs, picks, tol);
    if (cut.CurCount() > 0) {
        cut.DivideCutCurs(pieces, false, f_CutCurFlag_NewCur, tol);
        // Divided, each piece makes its own point at the cut: the host would
        // get one per piece.
        pieces.WeldEnds(0, tol);
        unwritten += es.WriteCurs(pieces.CurList, *pieces.PntStore, nullptr);
        for (int k = 0; k < curSources.Count(); ++k)
            AddPointRemoved(gone, m_geom->curs.CurAt(curSources[k])->hostElem);
    }

    Polys& ps = m_geom->polys;
    Polys made(es);
    DynamicArray<int> polIdx, surfIdx;
    ps.IncludePicks(made, polIdx, surfIdx, picks, tol);
    if (made.pols.Count() > 0)
        unwritten += es.WritePolys(made.pols, made.uvMaps, nullptr);
    if (made.surfs.Count() > 0)
        unwritten += es.WriteSurfaces(made.surfs, made.pnts);
    for (int k = 0; k < polIdx.Count(); ++k)
        if (const Pol* p = polIdx[k] >= 0 && polIdx[k] < ps.pols.Count() ? ps.pols[polIdx[k]] : nullptr)
            AddPointRemoved(gone, p->elem);
    for (int k = 0; k < surfIdx.Count(); ++k)
        if (const Surf* s = surfIdx[k] >= 0 && surfIdx[k] < ps.surfs.Count() ? ps.surfs[surfIdx[k]] : nullptr)
            AddPointRemoved(gone, s->elemIndex);

    if (unwritten != 0)
        return false;
    es.Remove(gone);
    return true;
}
