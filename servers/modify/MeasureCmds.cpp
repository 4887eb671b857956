// "AreaVolume" and "Length": totals of the selection shown in a host
// message; the mesh edit they open ends without changes.

#include "foundation/DynamicString.h"
#include "foundation/Units.h"
#include "foundation/system/SysIO.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"
#include "host/adapters/Activation.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/LwElements.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/modify/MeasureTools.h"

namespace {

void ShowInfo(const char* text, const char* text2) {
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, text2);
}

// The area and volume of the selected faces, group by group of faces
// joined through points; a group that is not closed makes the volume an
// error, the area still counts.
void AreaVolumeWork(HostModCommand* local) {
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements set;
    set.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, HOST_LAYER_PRIMARY, op);
    set.BuildBegin(lw_wrap.GetM());
    GObj obj(set);
    obj.AllocVolumesUV(false, false);
    double area = 0, volume = 0;
    bool open = false;
    if (GObjGeom* g = obj.Geom())
        for (int i = 0; i < g->vols.objects.Count(); ++i)
            if (CutEdgLeg* group = g->vols.objects[i]) {
                // Closed or not as read, before the faces become triangles.
                open = !g->vols.IsObjVolume(i) || open;
                double a = 0, v = 0;
                group->CalcAreaVolume(a, v);
                area += a;
                volume += v;
            }
    DynamicString<char> text, text2;
    Units::PrintfArea(text, area, measure::UnitSystem(), measure::UnitDigits());
    if (open)
        text2.SetString(measure::kVolumeError);
    else
        Units::PrintfVolume(text2, volume, measure::UnitSystem(), measure::UnitDigits());
    ShowInfo(text.Data(), text2.Data());
    edit.End(0);
}

// The length of the selected curves ("CUR2" and the older "QCUR").
void LengthWork(HostModCommand* local) {
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements set;
    set.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    set.BuildBegin(lw_wrap.GetM());
    Curs curs;
    curs.AllocCurs(set);
    double length = 0;
    for (int i = 0; i < curs.CurCount(); ++i)
        if (const Cur* c = curs.CurAt(i))
            length += c->CalcLength();
    DynamicString<char> text;
    Units::PrintfDist(text, length, measure::UnitSystem(), measure::UnitDigits());
    ShowInfo(text.Data(), nullptr);
    edit.End(0);
}

}  // namespace

int Activate_q_AreaVolume(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, AreaVolumeWork);
}

int Activate_q_Length(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, LengthWork);
}
