/*
 * Gathers the circle tool's radii and depth and the object's own tags into one call that builds
 * the solid. Refresh drops the old geometry and runs AllocCylinder(), whose overload checks the
 * section and the type before it hands over to the polygon or NURBS body. The height keeps its
 * sign up to those bodies, which negate it for the generator. AllocTags must fill the slots in
 * enum order, since the defaults and the tool are reached by index.
 */
#include "objects/primitives/CylObj.h"

#include <cmath>

#include <initializer_list>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimCyl.h"
#include "objects/primitives/PrimSketch.h"
#include "options/OptLeg.h"
#include "options/drawing/UvOpt.h"

CylObj::CylObj(Elements& elems) : BoolObj(elems) {
    AllocTags();
}

void CylObj::AllocTags() {
    // The base runs while its own slots may still be missing; after that each tag is added when
    // the count has reached exactly its slot.
    if (TagCount() < kTagCirT)
        BoolObj::AllocTags();
    if (TagCount() == kTagCirT)
        AddTag("CirT", NewSketchTool(CellKeyOf("CircTool")));
    if (TagCount() == kTagPrim) {
        auto* prim = new ec_CylPrim;
        prim->m_val = 0;
        AddTag("Prim", prim);
    }
    if (TagCount() == kTagSides)
        AddTag("Sides", new IntCell(4));
    if (TagCount() == kTagOffset) {
        auto* d = new DistCell;
        d->Ini(0.1);
        AddTag("Offset", d);
    }
    if (TagCount() == kTagShowDim)
        AddTag("ShowDim", new IntCell(0));
}

void CylObj::DefaultTags() {
    // The slots below are read by index without further tests, so an incomplete list is left
    // wholly unchanged.
    if (TagCount() < kTagCount)
        return;
    // IntDirt can give null, for which the value is skipped.
    if (int* v = GetTagM(kTagShowDim)->IntDirt())
        *v = 0;
    if (Cell* c = GetTagM(kTagOffset)->GetDirt(); c && c->IsInherited(DblCell::kCellKey))
        static_cast<DblCell*>(c)->Ini(0.1);
    if (int* v = GetTagM(kTagSides)->IntDirt())
        *v = 4;
    if (int* v = GetTagM(kTagPrim)->IntDirt())
        *v = 0;
    for (const int i : std::initializer_list<int>{kTagCirT, kTagBool, kTagUv}) {
        Cell* c = GetTagM(i)->GetM();
        if (c && HCell::IsHCellKey(c->CellSKey()))
            static_cast<HCell*>(c)->DefaultTags();
    }
}

const Cell* CylObj::ToolC() const {
    return kTagCirT < TagCount() ? GetTag(kTagCirT)->Get() : nullptr;
}

Cell* CylObj::ToolM() {
    return kTagCirT < TagCount() ? GetTagM(kTagCirT)->GetM() : nullptr;
}

void CylObj::Refresh() {
    if (!IsDirty())
        return;
    // The tags are refreshed before AllocCylinder reads them. If it then refuses the input, the
    // geometry stays as ResetGeom left it.
    BoolObj::Refresh();
    ResetGeom();
    AllocCylinder();
}

void CylObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    BoolObj::Draw(vpt, cs);
    Cell* tool = ToolM();
    if (PrimSketchDriver* d = PrimSketchDriverM(); d && tool)
        d->DrawSketch(*tool, vpt, SketchInt(this, "ShowDim") != 0, false);
}

void CylObj::Write() {
    WriteGeom();
    GObj::Write();
}

bool CylObj::AllocCylinder() {
    const Cell* tool = ToolC();
    if (!tool)
        return false;
    const Cell* uvSet = kTagUv < TagCount() ? GetTag(kTagUv)->Get() : nullptr;
    st_UV_OPTIONS uv;
    // The key must be exactly that of UVOpt; with another cell, or none, uv keeps its default
    // values.
    if (uvSet && uvSet->CellSKey() == UVOpt::kCellKey)
        uv = static_cast<const UVOpt*>(uvSet)->UvOptions();
    const HCell* size = SketchSetC(tool, "Size");
    const double r2 = SketchDbl(size, "RadiusB");
    return AllocCylinder(0, SketchInt(this, "Prim"), SketchInt(SketchSetC(tool, "Opt"), "Mode"),
                         SketchDbl(size, "RadiusA"), &r2, SketchDepth(tool), SketchDbl(this, "Offset"),
                         SketchInt(this, "Sides"), -1, nullptr, uv);
}

bool CylObj::AllocCylinder(int type, int kind, int mode, double r, const double* r2, double h, double t,
                           int sides, int colour, const char* uvName, st_UV_OPTIONS& uv) {
    double rx = 0;
    double ry = 0;
    // SectionRadii serves here as the input check, and rx and ry are not used further. Testing the
    // type as well at this point means that no body starts on refused input.
    if (!PrimCyl::SectionRadii(rx, ry, kind, mode, r, r2, h, t) || (type != 0 && type != 1))
        return false;
    const bool built = type == 1 ? AllocCylinderNurbs(kind, mode, r, r2, h, t)
                                 : AllocCylinderPolys(kind, mode, r, r2, h, t, sides, uvName, uv);
    if (built)
        GeomM()->polys.SetSketchColor(colour);
    return built;
}

bool CylObj::AllocCylinderPolys(int kind, int mode, double r, const double* r2, double h, double t, int sides,
                                const char* uvName, st_UV_OPTIONS& uv) {
    GObjGeom* g = GeomM();
    // The sign flip puts the top below the frame: a height of 3 is built to z = -3.
    return g && PrimCyl::BuildPolys(g->polys, kind, mode, r, r2, -h, t, sides, uvName, uv);
}

bool CylObj::AllocCylinderNurbs(int kind, int mode, double r, const double* r2, double h, double t) {
    // The flat test is exact, so a height of 1e-12 still counts as a solid. With h = 2 the
    // generator gets -2 and the flags false, true, false; with h = -2 it gets 2 and false, true,
    // true.
    return PrimCyl::BuildNurbs(*this, kind, mode, r, r2, -h, t, h == 0, true, h < 0);
}
