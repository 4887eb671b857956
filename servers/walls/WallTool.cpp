/*
 * Draws a chain of points and turns it into a wall on each build. The constructor ties the
 * sketcher's depth, side and width to the shared option tags, so panel, buttons and sketch work on
 * the same values. BuildTool exports the chain, checks it against the options, and only then opens
 * the element set and writes the wall into it. DrawHelpers shows labels according to the option
 * flags, and the activation at the end hands the record to the shell's callbacks.
 */
#include "servers/walls/WallTool.h"

#include "architecture/walls/Wall.h"
#include "geometry/volumes/CVolumes.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "options/OptSet.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/WallOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/TagValues.h"

namespace {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport;

// The wall's shape of the shell: the adjust does not refresh the chain.
constexpr LwToolShape kWallShape{.adjustRefresh = false};

// Does nothing when either tag is missing, so callers can pass lookups unchecked.
void Connect(Tag* mine, Tag* opt) {
    if (mine && opt)
        mine->ConnectOptRecur(*opt);
}

// Missing options, a missing tag and a tag without data all read as off.
bool WallFlag(int tag) {
    const WallObjOpt* w = WallOptOfTree();
    const Tag* t = w ? w->GetTagT(tag) : nullptr;
    return t && t->IsData() && t->Int() != 0;
}

}  // namespace

st_WallPanData::st_WallPanData() : LwToolRecord(NetTool::Create(), down_viewport, kWallShape) {
    NetTool& t = Net();
    // Walls are drawn as straight segments.
    if (Tag* type = toolpanel::SetTag(Opt::kLine, ChainToolOpt::kLineType)) {
        // Written into the option itself before the sketcher takes the tag, so a line type left
        // there earlier is overwritten.
        toolpanel::WriteInt(type, 0);
        t.SetLineType(*type);
    }
    t.IniUcsChain(true);
    Connect(t.GetTagTM(CsTool::kDepthType), toolpanel::SetTag(Opt::kPrim, PrimOpt::kDepthType));
    if (WallObjOpt* w = WallOptOfTree()) {
        Connect(t.GetTagTM(CsTool::kDepth), w->GetTagTM(WallObjOpt::kHeight));
        Tag& side = *w->GetTagTM(WallObjOpt::kSide);
        t.SetSide(side);
        if (Tag* width = WallWidthTag(*w))
            t.SetWidth(*width);
        // Button i + 1 carries side value i: 1 is "left" with 0, 2 "right" with 1, 3 "cent" with
        // 2. The order of the labels therefore fixes what the stored side means.
        for (int i = 0; i < 3; ++i)
            t.AddBToolButton(i + 1, 1, 0, 3, i, kSideLabels[i], side);
    }
    if (Tag* mode = toolpanel::SetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode))
        t.AddBToolButton(3, 2, 0, 0, 0, "bool", *mode);
    t.IniTangent();
    FocusTool();
}

NetTool& st_WallPanData::Net() {
    // The cast holds because the constructor gives the base a NetTool.
    return static_cast<NetTool&>(*tool.GetM());
}

const char* st_WallPanData::BuildTool(st_MeshEditOp* /*op*/) {
    NetTool& t = Net();
    LwScene* scene = lw_scene.GetM();
    Wall::V3Arr pts, ends;
    // An unready chain is no error: null ends the build quietly.
    if (!scene || !t.ExportChain(pts, nullptr, nullptr, &ends))
        return nullptr;
    const double width = DblOf(&t, NetTool::kWidth);
    // Depth counts only for depth type 1; otherwise the height is 0, whatever depth is stored.
    const double height = t.GetTag(CsTool::kDepthType)->Int() == 1 ? DblOf(&t, CsTool::kDepth) : 0.0;
    const WallObjOpt* opt = WallOptOfTree();
    // The refusals come before BuildBegin, so a refused value leaves the element set untouched.
    if (const char* why = OptBuildRefusal({opt}, {}, {OptLeg::kWallUV}))
        return why;
    if (const char* why = OptValueRefusal(opt, WallObjOpt::kWidth, width))
        return why;
    if (const char* why = OptValueRefusal(opt, WallObjOpt::kHeight, height))
        return why;
    if (!(width != 0))
        return nullptr;
    Wall wall(elems);
    // A closed chain A, B, C becomes A, B, C, A, which gives the last segment its end. The point
    // is copied first because adding to the array could move the element being read.
    if (t.GetTag(NetTool::kLocked)->Int() != 0)
        pts.Add(Vec3<double>(pts[0]), 1);
    elems.BuildBegin(lw_wrap.GetM());
    const int side = t.GetTag(NetTool::kSide)->Int();
    const Tag* colour = toolpanel::TreeTag(Opt::kSketchColor);
    const bool named = WallFlag(WallObjOpt::kCustSurf);
    // The top system is the fallback; a work plane of the sketcher replaces it.
    CSys<double> cs;
    cs.AllocRCSysInLeft(e_PAxis_Top);
    if (const BUcs* work = t.WorkUcsC())
        cs = work->RCSysC();
    const double tol = scene->EventM()->ViewThresh();
    // A copy: the walls' mapping sets its stretch mode.
    st_UV_OPTIONS uv;
    if (!g_opt_leg.IsNull())
        uv = g_opt_leg.GetM()->UvBlock(OptLeg::kWallUV);
    if (!wall.AllocWallUV(pts, ends, side, width, height, colour && colour->IsData() ? colour->Int() : -1,
                          named ? kLeftSurface : nullptr, named ? kRightSurface : nullptr, cs, tol,
                          get_active_UVmap_name(), &uv)) {
        // The wall goes with this build; the host shows the text after it.
        static DynamicString<char> refusal;
        refusal.SetString(wall.Refusal());
        // The static text stays valid after the return, until the next refusal overwrites it. An
        // empty text becomes null and so reports no error.
        return refusal.IsEmpty() ? nullptr : refusal.GetString();
    }
    const e_RTBOOL mode = RtBoolMode(toolpanel::OptInt(Opt::kBoolOpt, BoolObjOpt::kBoolMode));
    // Materials are made only after the wall has been written.
    if (!wall.Draw(true, mode, 1.0, 1, ObjM(), cs, false, tol, nullptr))
        return kWriteError;
    elems.WriteMat();
    return nullptr;
}

void st_WallPanData::DrawHelpers(Viewport& vpt) {
    LwScene* scene = lw_scene.GetM();
    const bool key = scene && (scene->EventM()->keys & 1u) != 0;
    NetTool& t = Net();
    t.DrawHelpers(vpt, key, WallFlag(WallObjOpt::kShowDist), WallFlag(WallObjOpt::kShowAng), false,
                  WallFlag(WallObjOpt::kShowId), true);
    if (t.IsPhased() && WallFlag(WallObjOpt::kCustSurf))
        elems.WriteMat();
}

HostXPanelID st_WallPanData::Panel() {
    return PanelWall(*this);
}

int Activate_q_WallTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_WallPanData>::Activate(version, global, local, LwToolSlots{});
}
