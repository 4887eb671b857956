/*
 * Turns the values held in an arc sketcher and a settings cell into polygon or NURBS geometry. A
 * dirty refresh drops the old geometry, reads the tags and passes their values through one checked
 * entry, which picks the builder; the shape itself is made in PrimArcsec. Tags are found by fixed
 * index, so the order in which they are added matters. Refresh, drawing and writing all go through
 * the sketch driver and do without the arc when there is none.
 */
#include "objects/primitives/ArcsecObj.h"

#include <initializer_list>

#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimArcsec.h"
#include "objects/primitives/PrimSketch.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/UvOpt.h"

ArcsecObj::ArcsecObj(Elements& elems) : BoolObj(elems) {
    AllocTags();
}

void ArcsecObj::AllocTags() {
    // Each step runs only when the count equals the index its tag must get, so a repeated call
    // adds nothing and no tag lands in another's slot.
    if (TagCount() < kTagArcT)
        BoolObj::AllocTags();
    if (TagCount() == kTagArcT)
        AddTag("ArcT", NewSketchTool(CellKeyOf("ArcTool")));
    if (TagCount() == kTagData)
        AddTag("Data", new ArcsecObjOpt);
}

void ArcsecObj::DefaultTags() {
    for (const int i : std::initializer_list<int>{kTagData, kTagArcT, kTagBool, kTagUv}) {
        Cell* c = i < TagCount() ? GetTagM(i)->GetM() : nullptr;
        // The key test guards the static_cast; a missing tag, an empty one or a cell of another
        // kind is skipped.
        if (c && HCell::IsHCellKey(c->CellSKey()))
            static_cast<HCell*>(c)->DefaultTags();
    }
}

const Cell* ArcsecObj::ToolC() const {
    return kTagArcT < TagCount() ? GetTag(kTagArcT)->Get() : nullptr;
}

Cell* ArcsecObj::ToolM() {
    return kTagArcT < TagCount() ? GetTagM(kTagArcT)->GetM() : nullptr;
}

const Cell* ArcsecObj::DataC() const {
    return kTagData < TagCount() ? GetTag(kTagData)->Get() : nullptr;
}

void ArcsecObj::Refresh() {
    if (!IsDirty())
        return;
    BoolObj::Refresh();
    // Dropped before the arc is checked, so an invalid sketch doesn't keep showing its former
    // shape.
    ResetGeom();
    AllocArcsec();
}

void ArcsecObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    BoolObj::Draw(vpt, cs);
    Cell* tool = ToolM();
    if (PrimSketchDriver* d = PrimSketchDriverM(); d && tool)
        d->DrawSketch(*tool, vpt, SketchInt(DataC(), "ShowDim") != 0, SketchInt(DataC(), "ShowAng") != 0);
}

void ArcsecObj::Write() {
    const Cell* tool = ToolC();
    PrimSketchDriver* d = PrimSketchDriverM();
    if (tool && d && d->IsValidArc(*tool))
        WriteGeom();
    // Runs even without a valid arc; only the object's own geometry depends on that check.
    BoolObj::Write();
}

bool ArcsecObj::AllocArcsec() {
    const Cell* tool = ToolC();
    PrimSketchDriver* d = PrimSketchDriverM();
    if (!tool || !d || !d->IsValidArc(*tool))
        return false;
    const Cell* uvSet = kTagUv < TagCount() ? GetTag(kTagUv)->Get() : nullptr;
    st_UV_OPTIONS uv;
    if (uvSet && uvSet->CellSKey() == UVOpt::kCellKey)
        uv = static_cast<const UVOpt*>(uvSet)->UvOptions();
    const Cell* data = DataC();
    const HCell* size = SketchSetC(tool, "Size");
    // With "Invert" 0 and "InvRad" 5, w is 0: the stored width counts only while the switch is on.
    const double w = SketchInt(data, "Invert") != 0 ? SketchDbl(data, "InvRad") : 0.0;
    AllocArcsec(0, SketchDbl(size, "Radius"), SketchDbl(size, "Angle"), w, 0.0, SketchInt(data, "Sides"), -1,
                nullptr, uv);
    return true;
}

bool ArcsecObj::AllocArcsec(int type, double r, double a, double w, double /*h*/, int sides, int colour,
                            const char* uvName, st_UV_OPTIONS& uv) {
    // Depth comes from the sketcher here, which is why the caller above can pass 0.0 for the
    // height.
    const double h = SketchDepth(ToolC());
    if (!PrimArcsec::IsSector(r, a, w, h) || (type != 0 && type != 1))
        return false;
    // Only polygons need a segment count; the NURBS builder ignores sides.
    if (type == 0 && PrimArcsec::SegCount(a, sides) < 1)
        return false;
    const bool built =
        type == 1 ? AllocArcsecNurbs(r, a, w, h, sides) : AllocArcsecPolys(r, a, w, h, sides, uvName, uv);
    if (built)
        GeomM()->polys.SetSketchColor(colour);
    return built;
}

bool ArcsecObj::AllocArcsecPolys(double r, double a, double w, double h, int sides, const char* uvName,
                                 st_UV_OPTIONS& uv) {
    GObjGeom* g = GeomM();
    return g && PrimArcsec::BuildPolys(g->polys, r, a, w, h, sides, uvName, uv);
}

bool ArcsecObj::AllocArcsecNurbs(double r, double a, double w, double h, int /*unused*/) {
    return PrimArcsec::BuildNurbs(*this, r, a, w, h, false, true);
}
