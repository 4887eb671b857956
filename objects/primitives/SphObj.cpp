/*
 * Keeps a sphere's parameters in tags and rebuilds its geometry from them. Refresh drops the old
 * geometry and calls the AllocSph without arguments, which reads the circle tool and hands plain
 * values to the second AllocSph; that one chooses polygons or NURBS and colours the result. Both
 * builders take their semi-axes from CalcSphereAxes and write into the object's one geometry.
 */
#include "objects/primitives/SphObj.h"

#include <utility>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimSketch.h"

SphObj::SphObj(Elements& elems) : BoolObj(elems) {
    AllocTags();
}

void SphObj::AllocTags() {
    BoolObj::AllocTags();
    // Each tag is appended only when the count equals its index, so tags land at their enum
    // positions and a repeated call, with the count already at kTagCount, adds nothing.
    if (TagCount() == kTagCirT)
        AddTag("CirT", NewSketchTool(CellKeyOf("CircTool")));
    if (TagCount() == kTagSides)
        AddTag("Sides", new IntCell(4));
    if (TagCount() == kTagShowRad)
        AddTag("ShowRad", new IntCell(0));
}

void SphObj::DefaultTags() {
    for (const auto& [i, v] : {std::pair{kTagShowRad, 0}, std::pair{kTagSides, 4}})
        if (Cell* c = TagCellM(i); c && c->IsInherited(IntCell::kCellKey))
            static_cast<IntCell*>(c)->m_val = v;
    if (Cell* c = ToolM(); c && c->IsInherited(HCell::kCellKey))
        static_cast<HCell*>(c)->DefaultTags();
    BoolObj::DefaultTags();
}

const Cell* SphObj::ToolC() const {
    return TagCellC(kTagCirT);
}

Cell* SphObj::ToolM() {
    return TagCellM(kTagCirT);
}

int SphObj::Sides() const {
    return kTagSides < TagCount() ? GetTag(kTagSides)->Int() : 0;
}

int SphObj::ShowRad() const {
    return kTagShowRad < TagCount() ? GetTag(kTagShowRad)->Int() : 0;
}

void SphObj::Refresh() {
    if (RefreshTagsDropGeom())
        AllocSph();
}

void SphObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    BoolObj::Draw(vpt, cs);
    Cell* tool = ToolM();
    PrimSketchDriver* driver = PrimSketchDriverM();
    if (tool && driver)
        driver->DrawSketch(*tool, vpt, ShowRad() != 0, false);
}

void SphObj::Write() {
    WriteGeom();
    GObj::Write();
}

bool SphObj::AllocSph() {
    const Cell* tool = ToolC();
    // No geometry before the circle's first click.
    if (SketchInt(tool, "Phase") <= 0)
        return false;
    // A local copy, because the build takes the options by non-const reference and may change
    // them.
    st_UV_OPTIONS uv = TagUvOptions();
    const HCell* size = SketchSetC(tool, "Size");
    const int mode = SketchInt(SketchSetC(tool, "Opt"), "Mode");
    const double R = SketchDbl(size, "RadiusA");
    const double R2 = SketchDbl(size, "RadiusB");
    const double C = SketchDbl(tool, "Depth");
    AllocSph(e_PolysType_Polygons, mode, R, &R2, C, Sides(), -1, nullptr, uv);
    return true;
}

bool SphObj::AllocSph(int type, int mode, double R, const double* R2, double C, int sides, int sketchColor,
                      const char* uvName, st_UV_OPTIONS& uv) {
    bool built = false;
    if (type == e_PolysType_Nurbs)
        built = AllocSphNurbs(mode, R, R2, C, sides);
    else if (type == e_PolysType_Polygons)
        built = AllocSphPolys(mode, R, R2, C, sides, uvName, uv);
    // A successful build has obtained the geometry through GeomM, so Geom is not null here.
    if (built)
        Geom()->polys.SetSketchColor(sketchColor);
    return built;
}

bool SphObj::AllocSphPolys(int mode, double R, const double* R2, double C, int sides, const char* uvName,
                           st_UV_OPTIONS& uv) {
    Vec3<double> axes;
    // GeomM is asked for only after the axes are accepted, so refused radii give false before the
    // geometry is touched.
    GObjGeom* g = _PrimObj::CalcSphereAxes(axes, mode, R, R2, C) ? GeomM() : nullptr;
    return g && _PrimObj::SpherePolysInto(g->polys, axes, sides, true, uvName, uv);
}

// The side count goes unused: it divides polygons, and the surfaces do not depend on it.
bool SphObj::AllocSphNurbs(int mode, double R, const double* R2, double C, int /*sides*/) {
    Vec3<double> axes;
    GObjGeom* g = _PrimObj::CalcSphereAxes(axes, mode, R, R2, C) ? GeomM() : nullptr;
    return g && _PrimObj::SphereNurbsInto(g->polys, axes, true);
}
