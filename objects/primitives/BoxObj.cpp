/*
 * Turns a box's tags into geometry and draws the rectangle sketch that sizes it. AllocTags fills
 * the fixed tag slots through which the other methods find the tool, the size and the options. A
 * refresh that has work to do drops the old geometry and calls AllocBox(), which reads the tags
 * and passes plain numbers to the overload that tests the sides and picks the polygon or NURBS
 * body. Both bodies fill the polygon set held by GeomM().
 */
#include "objects/primitives/BoxObj.h"

#include <cmath>

#include "data_structures/cell/Tag.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimSketch.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"

namespace {

// A cell's defaults when it is a hierarchical cell.
void DefaultCellTags(Cell* c) {
    if (c && c->IsInherited(HCell::kCellKey))
        static_cast<HCell*>(c)->DefaultTags();
}

// Sides at or below this build no box.
constexpr double kBoxObjMinSide = 1e-10;

}  // namespace

BoxObj::BoxObj(Elements& elems) : BoolObj(elems) {
    AllocTags();
}

void BoxObj::AllocTags() {
    BoolObj::AllocTags();
    // Each tag is added when the count equals its slot, so a partly filled list is completed from
    // where it stops and the indices stay those of the enum. A list that ends after "RecT", for
    // instance, gets "Size" and "Data" here.
    if (TagCount() == kTagRecT)
        AddTag("RecT", NewSketchTool(CellKeyOf("RectTool")));
    if (TagCount() == kTagSize)
        AddTag("Size", new PopupRectToolSize);
    if (TagCount() == kTagData)
        AddTag("Data", new BoxObjOpt);
    // The tool's rectangle is the object's size.
    Cell* tool = ToolM();
    Tag* size = TagCount() > kTagSize ? GetTagTM(kTagSize) : nullptr;
    if (tool && size && tool->IsInherited(HCell::kCellKey)) {
        HCell* h = static_cast<HCell*>(tool);
        const int i = h->FindTag("Size");
        // A tool without a "Size" tag is left unbound.
        if (i >= 0)
            h->SetExTagAt(i, *size);
    }
}

void BoxObj::DefaultTags() {
    for (const int i : {kTagData, kTagSize, kTagRecT})
        DefaultCellTags(TagCellM(i));
    BoolObj::DefaultTags();
}

const Cell* BoxObj::ToolC() const {
    return TagCellC(kTagRecT);
}

Cell* BoxObj::ToolM() {
    return TagCellM(kTagRecT);
}

PopupRectToolSize* BoxObj::SizeM() {
    Cell* c = TagCellM(kTagSize);
    return c && c->IsInherited(RectToolSize::kCellKey) ? static_cast<PopupRectToolSize*>(c) : nullptr;
}

BoxObjOpt* BoxObj::DataM() {
    Cell* c = TagCellM(kTagData);
    return c && c->IsInherited(BoxObjOpt::kCellKey) ? static_cast<BoxObjOpt*>(c) : nullptr;
}

void BoxObj::Refresh() {
    // The result is dropped: when AllocBox refuses, the old geometry is already gone and the
    // object has no box until a later build succeeds.
    if (RefreshTagsDropGeom())
        AllocBox();
}

void BoxObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    BoolObj::Draw(vpt, cs);
    Cell* tool = ToolM();
    PrimSketchDriver* driver = PrimSketchDriverM();
    const BoxObjOpt* data = DataM();
    // Without options the sketch is still drawn, with its dimensions off.
    const Tag* show = data ? data->GetTagT(BoxObjOpt::kShowDim) : nullptr;
    if (tool && driver)
        driver->DrawSketch(*tool, vpt, show && show->Int() != 0, false);
}

void BoxObj::Write() {
    WriteGeom();
    GObj::Write();
}

bool BoxObj::AllocBox() {
    BoxObjOpt* data = DataM();
    const Tag* prim = data ? data->GetTagT(BoxObjOpt::kPrim) : nullptr;
    // Missing options count as kind 0.
    const int kind = prim ? prim->Int() : 0;
    if (kind >= e_BoxPrim_Lib2d)
        return false;
    st_UV_OPTIONS uv = TagUvOptions();
    const PopupRectToolSize* size = SizeM();
    // The height is the tool's depth in "3D", else 0.
    AllocBox(e_PolysType_Polygons, kind, SketchDbl(size, "X"), SketchDbl(size, "Y"), SketchDepth(ToolC()), -1,
             nullptr, uv);
    // True says that the kind was accepted; the result of the overload is not passed on.
    return true;
}

bool BoxObj::AllocBox(int type, int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                      st_UV_OPTIONS& uv) {
    // The tests are negated so that a NaN side, for which every comparison is false, is refused
    // too. The sign does not matter: -2 is tested as 2, while 1e-10 itself is refused. Z is not
    // tested, so the height of 0 from a tool outside "3D" goes through.
    if (!(std::fabs(X) > kBoxObjMinSide) || !(std::fabs(Y) > kBoxObjMinSide))
        return false;
    if (type == e_PolysType_Nurbs)
        return AllocBoxNurbs(kind, X, Y, Z, sketchColor);
    if (type == e_PolysType_Polygons)
        return AllocBoxPolys(kind, X, Y, Z, sketchColor, uvName, uv);
    return false;
}

bool BoxObj::AllocBoxPolys(int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                           st_UV_OPTIONS& uv) {
    GObjGeom* g = GeomM();
    if (!g || !_PrimObj::BoxPolysInto(g->polys, kind, X, Y, Z, true, uvName, uv))
        return false;
    // Reached after a successful build, so a refusal leaves the colour alone.
    g->polys.SetSketchColor(sketchColor);
    return true;
}

bool BoxObj::AllocBoxNurbs(int kind, double X, double Y, double Z, int sketchColor) {
    GObjGeom* g = GeomM();
    if (!g || !_PrimObj::BoxNurbsInto(g->polys, kind, X, Y, Z, true))
        return false;
    g->polys.SetSketchColor(sketchColor);
    return true;
}
