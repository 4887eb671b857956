// One volume of the object combined with the others by a boolean mode.

#include "foundation/spatial/BBtree.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

bool GObj::BoolVolumes(int vol, e_RTBOOL mode, bool keep, double tol) {
    if (!m_geomSet)
        return false;
    if (vol == -1 || mode < e_RTBOOL_Off || mode > e_RTBOOL_Cut || !m_geom)
        return true;
    CVolumes& vols = m_geom->vols;
    if (vol < 0 || vol >= vols.Count() || !vols.objects[vol])
        return true;
    Elements& es = *m_geomSet;

    // The volume taken out: its faces copied and listed for removal, the
    // volume left empty with an empty tree.
    CutEdgLeg* own = vols.objects[vol];
    Polys copy(es);
    copy.Copy(*own, false);
    DynamicArray<int> gone;
    for (int k = 0; k < own->pols.Count(); ++k)
        if (own->pols[k])
            gone.Add(own->pols[k]->elem, 16);
    auto* empty = new CutEdgLeg(*own->elements);
    empty->ReAllocEdgesMem();
    delete own;
    vols.objects.items[vol] = empty;
    if (vol < vols.trees.Count()) {
        delete vols.trees.items[vol];
        vols.trees.items[vol] = new BBtree3d();
    }
    vols.isVolume.Reset();

    Polys result(es);
    DynamicArray<int> removed;
    vols.BooleanRT_UV(result, &removed, copy, nullptr, mode, tol);
    for (int k = 0; k < removed.Count(); ++k)
        gone.Add(removed[k], 16);
    int refused = WriteModel(es, result);
    if (mode == e_RTBOOL_Sub && keep) {
        // The subtracted volume stays, on points of its own.
        for (int i = 0; i < copy.pnts.Count(); ++i) {
            Pnt<double>& r = copy.pnts[i];
            r.state = e_PntState_New;
            r.srcIndex = -1;
            r.hostPnt = nullptr;
        }
        refused += WriteModel(es, copy);
    }
    return RemoveWhenWritten(es, refused, gone);
}
