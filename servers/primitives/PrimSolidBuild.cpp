// The box, cylinder, sphere and arc-section tools' builds: the generator
// makes the solid in its own frame from the sketch and the options, the
// build places it on the sketch's frame and writes it plainly or combined
// with the selection's volumes by "BoolMode". A refused write answers
// kDrawnWriteError so that the host drops the edit.

#include <cmath>
#include <numbers>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwHostQuery.h"
#include "library/Shape3D.h"
#include "library/ShapeLibrary.h"
#include "host/adapters/LwScene.h"
#include "objects/primitives/BoxObj.h"
#include "objects/primitives/CylObj.h"
#include "objects/primitives/PrimArcsec.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimSolidBuild.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace solidbuild {

// The generators' flat limit: a depth below it makes a flat solid.
constexpr double kFlatDepth = 1e-5;

int SetInt(int opt, int i) {
    const Tag* t = OptSetTag(opt, i);
    return t && t->IsData() ? t->Int() : 0;
}

template <class T>
double SetDbl(int opt, int i) {
    return g_opt.IsNull() ? 0.0 : DblOf(g_opt.GetM()->At<T>(opt), i);
}

SolidStart::SolidStart(PrimToolRecord& rec, AutoBool_pol& autoBool) {
    RefreshAutoBoolPol(rec, autoBool);
    const Tag* nurbs = OptTreeTag(Opt::kPolygonsNurbs);
    o.type = nurbs && nurbs->IsData() ? nurbs->Int() : 0;
    o.mode = RtBoolMode(SetInt(Opt::kBoolOpt, BoolObjOpt::kBoolMode));
    o.reduce = SetInt(Opt::kBoolOpt, BoolObjOpt::kReduce);
    o.freezeErr = g_opt.IsNull() ? 0 : g_opt->FreezeErr();
    o.tol = DrawnViewThresh();
    o.colour = DrawnSketchColour();
    o.uvName = get_active_UVmap_name();
    OptLeg* leg = g_opt_leg.GetM();
    o.uv = leg ? &leg->UvBlock(OptLeg::kPrimUV) : &uvDefault;
    if (const BUcs* work = rec.Sketch().WorkUcsC())
        o.workCs = work->RCSysC();
}

bool SolidStart::Frame(CsTool& t, bool ready) {
    return ready && t.CalcToolRCSys(cs);
}

// The parametric objects build downwards: their polygons go onto the
// sketch's frame with its K reversed, so the solid rises along K.
void PlaceDown(GObj& obj, CSys<double> cs) {
    cs.K = cs.K * -1.0;
    obj.GeomM()->polys.TransfAuto(cs);
}

const char* Answer(bool written) {
    return written ? nullptr : kDrawnWriteError;
}

// The chosen library shape in the rectangle's frame (xy) on the box: a 2-D
// kind's outline loops as faces, extruded by the depth; a 3-D kind's faces.
// False when the shape gives nothing.
bool AllocLibraryBox(BoxObj& box, const GObj& shape, const Shape3D& file, int kind, const RectTool& t,
                     const SolidOptions& o) {
    const GObjGeom* from = shape.Geom();
    GObjGeom* g = box.GeomM();
    if (!from || !g)
        return false;
    Polys& p = g->polys;
    CSys<double> xy;
    t.CalcTransfCSysXY(xy);
    if (kind == 3) {
        p.AddPolysNurbsUV(from->polys, true, false, false);
        p.RemapMat(Interval(0, p.pols.Count()), file.materials);
        p.TransfRightCStoPlatfCS(xy);
        return p.pols.Count() > 0;
    }
    Curs curs;
    curs.AddCurs(*curs.PntStore, from->curs);
    CGroups groups(curs, e_PAxis_Front, o.tol);
    if (o.type == 0)
        GObj::CONVERT_Groups_Polys(p, groups, o.freezeErr, true, Vec3<double>(0, 0, 1), o.tol, nullptr);
    else
        GObj::CONVERT_Groups_Nurbs(p, groups, true, Vec3<double>(0, 0, 1), o.tol);
    if (p.pols.Count() == 0 && p.surfs.Count() == 0)
        return false;
    p.TransfRightCStoPlatfCS(xy);
    if (t.CalcDepthVal() != 0) {
        p.polTopo.Reset();
        p.polTopo.AllocPntPolI();
        p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        if (!box.ExtrudeUV(nullptr, xy.K, 0, o.tol, nullptr))
            return false;
    }
    // The faces made from the loops face up and out by the right hand; the
    // box's own form, which the placement below turns, faces by the host's.
    p.Flip();
    return true;
}

// The box written from its sketch t in frame cs.
const char* WriteBox(st_BoxData& data, RectTool& t, const SolidOptions& o, const CSys<double>& cs) {
    const double x = t.SizeX(), y = t.SizeY();
    if (x == 0 && y == 0)
        return nullptr;
    if (!(x > o.tol) || !(y > o.tol))
        return kSolidTooSmall;
    const int kind = SetInt(Opt::kBox, BoxObjOpt::kPrim);
    const double depth = t.CalcDepthVal();
    BoxObj box(data.elems);
    if (kind == 2 || kind == 3) {
        CShapeLibrary* lib = data.shapeLib.GetM();
        const GObj* shape = lib && data.IsChosenPresetValid() ? lib->ShapeM() : nullptr;
        const Shape3D* file = shape ? Shape3D::Ready(lib->ShapeMP()) : nullptr;
        if (!file)
            return kSolidNoShape;
        data.elems.BuildBegin(lw_wrap.GetM());
        if (!AllocLibraryBox(box, *shape, *file, kind, t, o))
            return kSolidNoShape;
    } else {
        data.elems.BuildBegin(lw_wrap.GetM());
        if (!box.AllocBox(o.type, kind, x, y, depth, o.colour, o.uvName, *o.uv))
            return nullptr;
    }
    PlaceDown(box, cs);
    // The box's form keeps its faces outward in a left-handed frame (the
    // host's), so a right-handed placement (the usual one: the sketch's
    // left-handed frame with K reversed) turns them back.
    if (cs.I.Dot(cs.J.Cross(cs.K)) < 0)
        box.GeomM()->polys.FlipPolysUV();
    const bool flat = !(std::fabs(depth) >= kFlatDepth);
    return Answer(
        box.WriteLegacy(o.mode, flat, o.freezeErr, o.reduce, &data.Obj(), o.workCs, false, o.tol, o.uv));
}

// The cylinder written from its sketch t in frame cs.
const char* WriteCylinder(st_CylinderData& data, CircTool& t, const SolidOptions& o, const CSys<double>& cs) {
    CylObj cyl(data.elems);
    data.elems.BuildBegin(lw_wrap.GetM());
    const double depth = t.CalcDepthVal(), r2 = t.RadiusB();
    if (!cyl.AllocCylinder(o.type, SetInt(Opt::kCyl, CylObjOpt::kPrim), t.Mode(), t.RadiusA(), &r2, depth,
                           SetDbl<CylObjOpt>(Opt::kCyl, CylObjOpt::kOffset),
                           SetInt(Opt::kCyl, CylObjOpt::kSides), o.colour, o.uvName, *o.uv))
        return nullptr;
    PlaceDown(cyl, cs);
    const bool flat = !(std::fabs(depth) >= kFlatDepth);
    return Answer(cyl.WriteLegacy(o.mode, flat, 1.0, o.reduce, &data.Obj(), o.workCs, false, o.tol, o.uv));
}

// The sphere written from its sketch t in frame cs.
const char* WriteSphere(st_SphereData& data, CircTool& t, const SolidOptions& o, const CSys<double>& cs) {
    _PrimObj sph(data.elems);
    data.elems.BuildBegin(lw_wrap.GetM());
    t.Refresh();
    // The sphere's third semi-axis is the sketch's depth whatever its kind.
    const double r2 = t.RadiusB();
    if (!sph.AllocSphere(o.type, t.Mode(), t.RadiusA(), &r2, DblOf(&t, CsTool::kDepth),
                         SetInt(Opt::kSph, SphObjOpt::kSides), o.colour, o.uvName, *o.uv))
        return nullptr;
    sph.GeomM()->polys.TransfRightCStoPlatfCS(cs);
    return Answer(sph.Draw(true, o.mode, 1.0, 0, &data.Obj(), o.workCs, false, o.tol, nullptr));
}

// The arc section written from its sketch t in frame cs.
const char* WriteArcSection(st_ArcSectionData& data, ArcTool& t, const SolidOptions& o,
                            const CSys<double>& cs) {
    if (!(std::fabs(t.Angle()) <= PrimArcsec::kMaxTurns * 2 * std::numbers::pi))
        return kSolidPastTurns;
    _PrimObj sec(data.elems);
    data.elems.BuildBegin(lw_wrap.GetM());
    const double width = SetInt(Opt::kArcsec, ArcsecObjOpt::kInvert) != 0
                             ? SetDbl<ArcsecObjOpt>(Opt::kArcsec, ArcsecObjOpt::kInvRad)
                             : 0.0;
    if (!sec.AllocArcSection(o.type, t.Radius(), t.Angle(), width, t.CalcDepthVal(),
                             SetInt(Opt::kArcsec, ArcsecObjOpt::kSides), o.colour, o.uvName, *o.uv))
        return nullptr;
    Polys& p = sec.GeomM()->polys;
    p.TransfRightCStoPlatfCS(cs);
    p.Flip();
    return Answer(sec.Draw(true, o.mode, o.freezeErr, o.reduce, &data.Obj(), o.workCs, false, o.tol, o.uv));
}

}  // namespace solidbuild

const char* BuildBox(st_BoxData& data, st_MeshEditOp* /*op*/) {
    RectTool& t = data.Rect();
    return solidbuild::RunSolid(data, t, t.IsPhased(), solidbuild::WriteBox);
}

const char* BuildCylinder(st_CylinderData& data, st_MeshEditOp* /*op*/) {
    CircTool& t = data.Circ();
    return solidbuild::RunSolid(data, t, t.IsPhased(), solidbuild::WriteCylinder);
}

const char* BuildSphere(st_SphereData& data, st_MeshEditOp* /*op*/) {
    CircTool& t = data.Circ();
    return solidbuild::RunSolid(data, t, t.IsPhased(), solidbuild::WriteSphere);
}

const char* BuildArcSection(st_ArcSectionData& data, st_MeshEditOp* /*op*/) {
    ArcTool& t = data.Arc();
    return solidbuild::RunSolid(data, t, t.IsValidArc(), solidbuild::WriteArcSection);
}
