/*
 * Gathers the options the drawn tools' builds need and carries out their write step.
 * WriteDrawnCurs sends the curves one of three ways: straight into the element set when the
 * boolean is off, through the object against its curves, or as a flat primitive against its
 * volumes. DrawnWriteOptions leaves both frames at their defaults, so a build sets boolCs and
 * workCs itself before writing.
 */
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/volumes/CVolumes.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "servers/primitives/AutoBool.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimTool.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"

namespace {

int TagInt(const Tag* t) {
    return t && t->IsData() ? t->Int() : 0;
}

}  // namespace

DrawnWrite DrawnWriteOptions() {
    DrawnWrite w;
    w.curBoolean = TagInt(OptSetTag(Opt::kPrim, PrimOpt::kCurBoolean));
    w.curPolBoolean = TagInt(OptSetTag(Opt::kPrim, PrimOpt::kCurPolBoolean));
    w.freezeErr = g_opt.IsNull() ? 0 : g_opt->FreezeErr();
    w.tol = DrawnViewThresh();
    return w;
}

int DrawnSketchColour() {
    const Tag* t = OptTreeTag(Opt::kSketchColor);
    return t && t->IsData() ? t->Int() : -1;
}

double DrawnViewThresh() {
    const LwScene* scene = lw_scene.Get();
    return scene ? scene->EventC()->ViewThresh() : 1.0 / 630000.0;
}

bool IsDrawnRegionMode(int curPolBoolean, int curBoolean) {
    const e_RTBOOL mode = RtBoolMode(curBoolean);
    const bool polygons = curPolBoolean != 0;
    // Subtracting asks for a region against either target. Adding does so only against curves
    // (curPolBoolean 0) and intersecting only against polygons, so adding with curPolBoolean 1
    // leaves an open sketch open.
    return (!polygons && mode == e_RTBOOL_Add) || mode == e_RTBOOL_Sub || (polygons && mode == e_RTBOOL_Int);
}

void ReadDrawnLoops(Curs& loops, GObj& obj, double tol) {
    // Emptied before the geometry test, so an object without curves leaves no regions from an
    // earlier read.
    loops.CurList.Reset();
    loops.PntStore->Reset();
    GObjGeom* g = obj.Geom();
    if (!g || g->curs.CurCount() == 0)
        return;
    CGroups::ExportIloops(g->curs, e_PAxis(g->curs.CheckAxis()), tol, loops);
}

bool WriteDrawnCurs(Elements& es, GObj& obj, Curs& loops, Curs& curs, const DrawnWrite& w,
                    VectorArray<Vec3<double>, double>* cuts) {
    const e_RTBOOL mode = RtBoolMode(w.curBoolean);
    // Off is tested before the target, so curPolBoolean has no effect in this mode.
    if (mode == e_RTBOOL_Off)
        return es.WriteCurs(curs.CurList, *curs.PntStore, nullptr) == 0;
    if (w.curPolBoolean == 0)
        return obj.AddCurs(loops, curs, mode, w.boolCs, w.freezeErr, w.tol, cuts);
    // A flat primitive of the curves meets the selection's volumes.
    _PrimObj prim(es);
    if (w.firstOnly) {
        // A negative result means no slice to draw and counts as success, so the caller reports no
        // write error.
        if (prim.AllocSliceCurve(curs, 0) < 0)
            return true;
    } else {
        Curs& own = prim.GeomM()->curs;
        own.AddCurs(*own.PntStore, curs);
    }
    return prim.Draw(true, mode, w.freezeErr, 0, &obj, w.workCs, w.slicePolyLine, w.tol, nullptr);
}

void RefreshAutoBoolCur(PrimToolRecord& rec, AutoBool_cur& autoBool) {
    autoBool.Refresh_curpol_mode(rec.Obj(), *rec.snapSnap.Get());
    autoBool.RefreshButtons();
}
