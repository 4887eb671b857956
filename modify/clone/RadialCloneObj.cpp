/*
 * Places clones along an arc, a spiral or a rising curve made from the angle tool's radius, angle
 * and depth. Refresh ties the tool's segment count to the clone count while the spacing is 0.
 * AllocClone then builds the rail with a flat copy and passes on to PlaceOnRail.
 */
#include "geometry/loops/Cur.h"
#include "modify/clone/CloneKinds.h"
#include "options/drawing/CloneOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/TagValues.h"

RadialCloneObj::RadialCloneObj(Elements& elems, BShapeLibrary* lib) : CloneKindObj(elems, lib) {
    RadialCloneObj::AllocTags();
}

void RadialCloneObj::AllocTags() {
    CloneObj::AllocTags();
    AllocKindTags(
        "AngT", [] { return static_cast<Cell*>(new AngleTool); },
        [] { return static_cast<Cell*>(new RadialCloneOpt); });
}

AngleTool* RadialCloneObj::AngM() {
    return ToolAs<AngleTool>();
}

bool RadialCloneObj::IsBoundX() const {
    return IsRailBound();
}

void RadialCloneObj::Refresh() {
    if (!IsDirty())
        return;
    CloneRailOpt* rail = RailOptM();
    AngleTool* tool = AngM();
    if (rail) {
        RaiseCount(*rail, CloneRailOpt::kCount);
        Tag* count = rail->GetTagTM(CloneRailOpt::kCount);
        if (tool) {
            const BTag* seg = tool->GetTag(AngleTool::kSegCount);
            const bool linked = seg && seg->IsData();
            // The link is made only when absent and released only when present, so repeated
            // refreshes with the same spacing leave it alone.
            if (IntOf(*rail, CloneRailOpt::kSpacing) == 0) {
                if (!linked)
                    tool->SetSegCount(*count);
            } else if (linked) {
                tool->ReleaseSegCount();
            }
        }
    }
    CloneObj::Refresh();
}

void RadialCloneObj::AllocRadialCurs() {
    Curs& rail = RailCursM();
    // Emptied before the early return, so a missing tool or option set leaves no old rail behind.
    rail.CurList.Reset();
    rail.PntStore->Reset();
    AngleTool* tool = AngM();
    const HCell* d = DataC();
    if (!tool || !d)
        return;
    const double r = tool->Radius();
    const double a = tool->Angle();
    const bool depth3d = IntOf(*tool, CsTool::kDepthType) == 1;
    const double depth = DblOf(tool, CsTool::kDepth);
    const double height = depth3d ? depth : 0.0;
    // The end radius is a multiple of the start: r 2 with kRadiusEnd 1.5 ends at 3. Without the
    // spiral it stays r, so depth alone gives a curve rising at constant radius.
    double r1 = r;
    bool spiral = IntOf(*d, RadialCloneOpt::kSpiral) != 0;
    if (spiral)
        r1 = r * DblOf(d, RadialCloneOpt::kRadiusEnd);
    // The flat copy is the same curve without its rise: the fits are linear
    // in the points, so it has the rail's segments projected onto z = 0.
    if (spiral || (depth3d && depth != 0)) {
        // The flat copy goes in only once the rail itself is there, so the list never holds a copy
        // alone.
        if (rail.AddSpiral(r, r1, a, height, -1, 1) >= 0)
            rail.AddSpiral(r, r1, a, 0.0, -1, 1);
    } else if (rail.AddArc(r, a, -1, 1) >= 0) {
        // An arc without rise is its own projection, hence the same arc again.
        rail.AddArc(r, a, -1, 1);
    }
}

void RadialCloneObj::AllocClone(const GObj* scene, double tol) {
    CloneObj::AllocClone(scene, tol);
    AllocRadialCurs();
    PlaceOnRail(RadialCloneOpt::kScaleEnd, tol);
}

void RadialCloneObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    CloneObj::Draw(vpt, cs);
    AngleTool* tool = AngM();
    if (!tool)
        return;
    if (auto* v = dynamic_cast<Viewport*>(&vpt))
        tool->DrawHelpers(*v, false, false);
    CSys<double> frame;
    if (tool->CalcToolRCSys(frame))
        DrawRail(vpt, frame);
}
