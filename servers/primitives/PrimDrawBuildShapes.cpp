// The rectangle, arc and circle tools' builds: the sketch becomes a closed
// rectangle (or a library shape placed on it), an arc, helix or spiral
// (closed as a sector through the pivot when the mode asks for a region), a
// circle or an ellipse, and goes through the write step in the sketch's
// frame.

#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "library/ShapeLibrary.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace {

using V3Arr = VectorArray<Vec3<double>, double>;

// The write step in the sketch tool's frame (cs): the curve boolean looks
// along it, the flat primitive meets the volumes along the work UCS.
const char* WriteSketch(PrimToolRecord& rec, const CSys<double>& cs, bool firstOnly,
                        VectorArray<Vec3<double>, double>& cuts) {
    DrawnWrite w = DrawnWriteOptions();
    CsTool& t = rec.Sketch();
    w.boolCs = cs;
    if (const BUcs* work = t.WorkUcsC())
        w.workCs = work->RCSysC();
    w.firstOnly = firstOnly;
    const CsArea* area = t.AreaM();
    w.slicePolyLine = area && area->IsPolVal();
    return WriteDrawnCurs(rec.elems, rec.Obj(), *rec.bgLoops.GetM(), *rec.curs.GetM(), w, &cuts)
               ? nullptr
               : kDrawnWriteError;
}

// The chosen library preset's curves placed on the rectangle; false when
// the library gives no shape (its files carry none yet).
bool AddLibraryShape(st_RectangleData& data, Curs& curs) {
    CShapeLibrary* lib = data.shapeLib.GetM();
    if (!lib || !data.IsChosenPresetValid() || !lib->ShapeMP())
        return false;
    const GObj* shape = lib->ShapeM();
    const GObjGeom* g = shape ? shape->Geom() : nullptr;
    if (!g || g->curs.CurCount() == 0)
        return false;
    curs.AddCurs(*curs.PntStore, g->curs);
    CSys<double> place;
    data.Rect().CalcTransfCS(place, false);
    curs.TransfPointsCsToWorld(place);
    return true;
}

}  // namespace

const char* BuildRectangle(st_RectangleData& data, st_MeshEditOp* /*op*/) {
    RefreshAutoBoolCur(data, *data.autoBool.GetM());
    RectTool& t = data.Rect();
    V3Arr corners;
    CSys<double> cs;
    if (!t.CalcRectangle(corners) || !t.CalcToolRCSys(cs))
        return nullptr;
    data.elems.BuildBegin(lw_wrap.GetM());
    t.Refresh();
    data.curs.MoveObj(new Curs);
    Curs& curs = *data.curs.GetM();
    const Tag* kind = OptTreeTag(Opt::kRectPrim);
    switch (kind && kind->IsData() ? kind->Int() : 0) {
        case 0:
            if (curs.AddPolyLine(corners, true, DrawnSketchColour(), 1) < 0)
                return nullptr;
            break;
        case 1:
        case 2:
            if (!AddLibraryShape(data, curs))
                return nullptr;
            break;
        default:
            return nullptr;
    }
    return WriteSketch(data, cs, false, rect_cuts);
}

const char* BuildArc(st_ArcData& data, st_MeshEditOp* /*op*/) {
    RefreshAutoBoolCur(data, *data.autoBool.GetM());
    ArcTool& t = data.Arc();
    CSys<double> cs;
    if (!t.IsValidArc() || !t.CalcToolRCSys(cs))
        return nullptr;
    data.elems.BuildBegin(lw_wrap.GetM());
    data.curs.MoveObj(new Curs);
    t.Refresh();
    Curs& curs = *data.curs.GetM();
    const ArcToolSize* size = t.SizeC();
    const double r = t.Radius(), angle = t.Angle();
    const bool spiral = size && SwitchOf(size->GetTag(ArcToolSize::kSpiral)) != 0;
    const bool deep = IntOf(t, CsTool::kDepthType) == 1;
    const double depth = DblOf(&t, CsTool::kDepth);
    const int colour = DrawnSketchColour();
    int c = -1;
    if (!spiral && deep && depth != 0)
        c = curs.AddSpiral(r, r, angle, depth, colour, 1);
    else if (!spiral)
        c = curs.AddArc(r, angle, colour, 1);
    else
        c = curs.AddSpiral(r, r * DblOf(size, ArcToolSize::kRadiusEnd), angle, deep ? depth : 0, colour, 1);
    if (c < 0)
        return nullptr;
    curs.TransfPointsCsToWorld(cs);

    DrawnWrite w = DrawnWriteOptions();
    const HndLeg* pivot = t.PivotHnd();
    Cur* arc = curs.CurAt(0);
    if (IsDrawnRegionMode(w.curPolBoolean, w.curBoolean) && pivot && arc && arc->SegCount() > 0 &&
        !arc->closed) {
        // A sector: to the pivot and back to the start.
        Vec3<double> start;
        arc->SegAt(0)->CalcStartPos(start);
        curs.AddLineSeg(0, pivot->Pos(), 2);
        curs.AddLineSeg(0, start, 1);
        arc->LockCurve();
    }
    return WriteSketch(data, cs, true, arc_cuts);
}

const char* BuildCircle(st_CircleData& data, st_MeshEditOp* /*op*/) {
    RefreshAutoBoolCur(data, *data.autoBool.GetM());
    data.curs.MoveObj(new Curs);
    CircTool& t = data.Circ();
    t.Refresh();
    CSys<double> cs;
    if (!t.CalcToolRCSys(cs))
        return nullptr;
    Curs& curs = *data.curs.GetM();
    if (t.IsPhased()) {
        const double a = t.RadiusA(), b = t.RadiusB();
        const int colour = DrawnSketchColour();
        int c = -1;
        if (t.Mode() == CircTool::kModeElps) {
            if (a > 0 && b > 0)
                c = curs.AddEllipse(a, b, colour, 1);
        } else if (a > 0) {
            c = curs.AddCircle(a, colour, 1);
        }
        if (c >= 0)
            curs.TransfCurve(cs, c);
    }
    if (curs.CurCount() == 0)
        return nullptr;
    data.elems.BuildBegin(lw_wrap.GetM());
    t.Refresh();
    return WriteSketch(data, cs, false, circ_cuts);
}
