// The mesh edit commands: "Flip", "Make Triple", "Make Quad", "Make Convex"
// and "Surf To Curvs". Each needs exactly one foreground layer, reads the
// primary layer's selection, writes its whole result and only then removes
// what it replaces: a refused write drops the edit and keeps the selection.

#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/Activation.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/LwElements.h"
#include "modify/edit/PolysConvert.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/modify/meshedit/MeshCmds.h"
#include "servers/modify/meshedit/MeshEditShared.h"

namespace {

using meshedit::EndReplace;

void AddFaceElems(DynamicArray<int>& gone, const Polys& polys) {
    for (int j = 0; j < polys.pols.Count(); ++j)
        if (const Pol* f = polys.pols[j])
            gone.Add(f->elem, 64);
}

void AddSurfElems(DynamicArray<int>& gone, const Polys& polys) {
    for (int j = 0; j < polys.surfs.Count(); ++j)
        if (const Surf* s = polys.surfs[j])
            gone.Add(s->elemIndex, 64);
}

// Make Triple, Make Quad, Make Convex: Triple reads every polygon type, the
// other two faces only; NURBS surfaces are neither read nor touched.
void ConvertWork(HostModCommand* local, e_PolysConvert kind) {
    if (!meshedit::OneForegroundLayer())
        return;
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements set;
    set.AddLwMesh(LwElements::kSelSelected, kind == e_PolysConvert_Triple ? 0 : HOST_ID_FACE,
                  HOST_LAYER_PRIMARY, op);
    set.BuildBegin(lw_wrap.GetM());
    Polys polys(set);
    polys.AddFromElem(true, true, false, false, false);
    DynamicArray<int> gone;
    AddFaceElems(gone, polys);
    ConvertPolys(polys, kind);
    const int refused = set.WritePolys(polys.pols, polys.uvMaps, nullptr);
    EndReplace(edit, set, refused, gone);
}

void MakeTripleWork(HostModCommand* local) {
    ConvertWork(local, e_PolysConvert_Triple);
}
void MakeQuadWork(HostModCommand* local) {
    ConvertWork(local, e_PolysConvert_Quad);
}
void MakeConvexWork(HostModCommand* local) {
    ConvertWork(local, e_PolysConvert_Convex);
}

// Faces (with UVs) and NURBS surfaces turned over, curves reversed.
void FlipWork(HostModCommand* local) {
    if (!meshedit::OneForegroundLayer())
        return;
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements set;
    set.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    set.BuildBegin(lw_wrap.GetM());
    Polys polys(set);
    polys.AddFromElem(true, true, true, false, false);
    Curs curs;
    curs.AllocCurs(set);
    DynamicArray<int> gone;
    AddFaceElems(gone, polys);
    AddSurfElems(gone, polys);
    for (int i = 0; i < curs.CurCount(); ++i)
        if (const Cur* c = curs.CurAt(i))
            gone.Add(c->hostElem, 64);
    FlipModel(polys, curs);
    int refused = set.WritePolys(polys.pols, polys.uvMaps, nullptr);
    refused += set.WriteSurfaces(polys.surfs, polys.pnts);
    if (curs.PntStore)
        refused += set.WriteCurs(curs.CurList, *curs.PntStore, nullptr);
    EndReplace(edit, set, refused, gone);
}

// Every face and surface edge as a straight or surface-edge curve, curves
// meeting end to end joined; the faces and surfaces go.
void SurfToCurvsWork(HostModCommand* local) {
    if (!meshedit::OneForegroundLayer())
        return;
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements set;
    set.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    set.BuildBegin(lw_wrap.GetM());
    Polys polys(set);
    polys.AddFromElem(true, true, true, false, false);
    DynamicArray<int> gone;
    AddFaceElems(gone, polys);
    AddSurfElems(gone, polys);
    Curs curs;
    GObj::CONVERT_Polys_Curs(curs, polys);
    const int refused = curs.PntStore ? set.WriteCurs(curs.CurList, *curs.PntStore, nullptr) : 0;
    EndReplace(edit, set, refused, gone);
}

}  // namespace

int Activate_q_MakeTriple(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, MakeTripleWork);
}

int Activate_q_MakeQuad(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, MakeQuadWork);
}

int Activate_q_MakeConvex(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, MakeConvexWork);
}

int Activate_q_Flip(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, FlipWork);
}

int Activate_q_SurfaceToEdges(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, SurfToCurvsWork);
}
