// The window object's cell, tags, drawing, writing and whole-object
// transforms.

#include "architecture/walls/WindowObj.h"

#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/UvOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/RectTool.h"

WindowObj::WindowObj(Elements& elems) : GObj(elems) {
    // Inside a constructor the virtual call resolves to this class's AllocTags, so an override in
    // a class derived from this one would not run here.
    AllocTags();
}

WindowObj::~WindowObj() = default;

void WindowObj::AllocTags() {
    GObj::AllocTags();
    // Each tag is added only when its name is missing, so a repeated call keeps the existing
    // cells. The order matters: after the base's "UV", the adds must follow kTagRecT and then
    // kTagData.
    if (FindTag("RecT") < 0)
        AddTag("RecT", new RectTool);
    if (FindTag("Data") < 0)
        AddTag("Data", new WindowObjOpt);
}

void WindowObj::DefaultTags() {
    for (const char* name : {"UV", "RecT", "Data"}) {
        const int i = FindTag(name);
        Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
        Cell* c = t ? t->GetM() : nullptr;
        // The key check makes the downcast valid; a missing tag, an empty one or a cell of another
        // kind is passed over.
        if (c && c->IsInherited(HCell::kCellKey))
            static_cast<HCell*>(c)->DefaultTags();
    }
}

const Cell* WindowObj::ToolC() const {
    const int i = FindTag("RecT");
    const Tag* t = i >= 0 ? GetTagT(i) : nullptr;
    return t ? t->Get() : nullptr;
}

Cell* WindowObj::ToolM() {
    const int i = FindTag("RecT");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    return t ? t->GetM() : nullptr;
}

void WindowObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    GObj::Draw(vpt, cs);
    Cell* c = ToolM();
    if (!c || !c->IsInherited(RectTool::kCellKey))
        return;
    auto& rect = static_cast<RectTool&>(*c);
    const int i = FindTag("Data");
    const Cell* data = i >= 0 ? GetTagT(i)->Get() : nullptr;
    const bool dims = data && data->IsInherited(WindowObjOpt::kCellKey) &&
                      static_cast<const WindowObjOpt*>(data)->GetTag(WindowObjOpt::kShowDim)->Int() != 0;
    // The dimension helpers need a Viewport, so any other drawing target gets the rectangle alone.
    if (auto* v = dynamic_cast<Viewport*>(&vpt); v && dims)
        rect.DrawHelpers(*v, true);
    rect.DrawRect(vpt, e_Col(8), false);
}

int WindowObj::WriteAll() {
    GObjGeom* g = Geom();
    Elements* es = GeomSet();
    if (!g || !es)
        return 0;
    // The refusals of the three writes are added up, and a refusal in one does not stop the next.
    // The object's own Write runs whatever the count.
    int refused = es->WriteCurs(g->curs.CurList, *g->curs.PntStore, nullptr);
    refused += es->WritePolys(g->polys.pols, g->polys.uvMaps, nullptr);
    refused += es->WriteSurfaces(g->polys.surfs, g->polys.pnts);
    GObj::Write();
    return refused;
}

void WindowObj::TransfToWorld(const CSys<double>& frame) {
    GObjGeom* g = Geom();
    if (!g)
        return;
    g->curs.TransfPointsCsToWorld(frame);
    g->polys.TransfCStoWORLD(frame);
    // A frame of the other hand turns every face inside out.
    if (frame.K.Dot(frame.I.Cross(frame.J)) < 0)
        g->polys.Flip();
    g->polys.ResetTopo();
}

void WindowObj::SurfacesToPolygons(int divisions) {
    GObjGeom* g = Geom();
    if (!g)
        return;
    Polys& p = g->polys;
    // The tables are dropped and rebuilt so that SurfToPolys works from the present points and
    // surfaces. The surfaces may go only after it has made their faces, and the last reset drops
    // tables that predate those faces.
    p.ResetTopo();
    p.polTopo.AllocPntPolI();
    p.surfTopo.AllocPntSurfI();
    p.surfTopo.AllocEdges();
    p.SurfToPolys(divisions);
    p.surfTopo.Reset();
    p.surfs.Reset();
    p.ResetTopo();
}

void WindowObj::SetSketchColor(int colour) {
    GObjGeom* g = Geom();
    if (!g)
        return;
    for (int i = 0; i < g->curs.CurCount(); ++i)
        if (Cur* c = g->curs.CurAt(i)) {
            c->sketchCol = colour;
            c->sketch = colour;
        }
    g->polys.SetSketchColor(colour);
}
