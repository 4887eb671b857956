/*
 * Places clones along a rail built from the points of a chain tool, in one of three curve kinds
 * chosen by the mode. The constructor wires the tool and the option sets together, and Refresh
 * settles the count and the chain's value type. AllocClone then rebuilds the rail and hands over
 * to PlaceOnRail. A full build leaves two curves in the rail list, first the rail and then its
 * projection onto z = 0.
 */
#include "geometry/loops/Cur.h"
#include "modify/clone/CloneKinds.h"
#include "options/PresetOpt.h"
#include "options/drawing/CloneOpt.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/snap/CSnap.h"

LineCloneObj::LineCloneObj(Elements& elems, BShapeLibrary* lib) : CloneKindObj(elems, lib) {
    // Runs first, because NetM and DataM below look up the tool and the option set that it sets
    // up.
    LineCloneObj::AllocTags();
    ConnectGlobal(*this, kTagData, Opt::kLineClone);
    ConnectGlobal(*this, kRail, Opt::kCloneRail);
    NetTool* net = NetM();
    HCell* d = DataM();
    if (!net || !d)
        return;
    // Every change of the chain's points marks "Mode" dirty.
    net->GetTagTM(NetTool::kPoints)
        ->SynDeferM()
        .AddAndShrinkUnique(SSlave<Cell>(d->GetTagTM(LineCloneOpt::kMode)));
    net->IniUcsChain(false);
    static constexpr const char* kModeLabels[3] = {"Line", "Cur", "Spl"};
    for (int i = 0; i < 3; ++i)
        net->AddBToolButton(2, i + 1, 0, 3, i, kModeLabels[i], *d->GetTagTM(LineCloneOpt::kMode));
    net->KeepValType(true);
}

void LineCloneObj::AllocTags() {
    CloneObj::AllocTags();
    AllocKindTags(
        "NetT", [] { return static_cast<Cell*>(new NetTool); },
        [] { return static_cast<Cell*>(new LineCloneOpt); });
}

NetTool* LineCloneObj::NetM() {
    return ToolAs<NetTool>();
}

bool LineCloneObj::IsBoundX() const {
    return IsRailBound();
}

// True when the gap decides the count: the same pair of values takes CloneRailSpacing into its gap
// branch.
bool LineCloneObj::IsGap() const {
    const CloneRailOpt* rail = RailOptC();
    return rail && IntOf(*rail, CloneRailOpt::kSpacing) == 1 && IntOf(*rail, CloneRailOpt::kPriority) == 1;
}

// Spacing 0 uses the count whatever the priority. With both options at 0 or 1, exactly one of
// IsGap and IsCounts is true; without rail options both are false.
bool LineCloneObj::IsCounts() const {
    const CloneRailOpt* rail = RailOptC();
    return rail && (IntOf(*rail, CloneRailOpt::kPriority) == 0 || IntOf(*rail, CloneRailOpt::kSpacing) == 0);
}

void LineCloneObj::SetChainValType() {
    NetTool* net = NetM();
    const HCell* d = DataC();
    if (!net || !d)
        return;
    Cell* c = net->GetTagTM(NetTool::kToolValType)->GetM();
    // The key check is what makes the static_cast below valid; a cell of another class is left
    // alone.
    if (!c || !c->IsInherited(ValType::kCellKey))
        return;
    auto& vt = *static_cast<ValType*>(c);
    // Mode 1 is the only one whose curve takes weights in AllocLineCurs; any other mode puts all
    // three fields back to -1.
    const bool curve = IntOf(*d, LineCloneOpt::kMode) == 1;
    SetIntDirt(vt, ValType::kType, curve ? 0 : -1);
    SetIntDirt(vt, ValType::kAdjust, curve ? 1 : -1);
    SetIntDirt(vt, ValType::kRange, curve ? 1 : -1);
}

void LineCloneObj::Refresh() {
    if (!IsDirty())
        return;
    if (CloneRailOpt* rail = RailOptM()) {
        RaiseCount(*rail, CloneRailOpt::kCount);
    }
    if (HCell* d = DataM(); d && d->GetTagT(LineCloneOpt::kMode)->IsDirty())
        SetChainValType();
    CloneObj::Refresh();
}

int LineCloneObj::Mouse() {
    BScene* scene = SceneM();
    NetTool* net = NetM();
    HCell* d = DataM();
    // The scene object is the tool's snap engine over what it read.
    auto* snap = dynamic_cast<CSnap*>(const_cast<GObj*>(SceneObj()));
    // A scene object that is missing or no CSnap gives a null snap, and the event then goes to the
    // base class.
    if (scene && net && d && snap && net->FirstMousePick(*scene, *d->GetTagTM(LineCloneOpt::kMode), *snap))
        return 6;
    return CloneObj::Mouse();
}

void LineCloneObj::AllocLineCurs() {
    // Emptied ahead of the early returns, so a chain that fails to export or has under two points
    // leaves no rail from the build before.
    Curs& rail = RailCursM();
    rail.CurList.Reset();
    rail.PntStore->Reset();
    NetTool* net = NetM();
    const HCell* d = DataC();
    if (!net || !d)
        return;
    Curs::V3Arr pts;
    DynamicArray<double> weights;
    if (!net->ExportChainCS(pts, &weights, nullptr, nullptr) || pts.Count() < 2)
        return;
    const bool closed = net->Int(NetTool::kLocked) != 0;
    const int mode = IntOf(*d, LineCloneOpt::kMode);
    Curs::V3Arr flat;
    flat.ReAllocMem(pts.Count());
    for (int i = 0; i < pts.Count(); ++i)
        flat.Add(Vec3<double>(pts[i].x, pts[i].y, 0), pts.Count());
    // Weights are used only when there is exactly one per point; otherwise the curve gets null.
    const DynamicArray<double>* w = weights.Count() == pts.Count() ? &weights : nullptr;
    // The flat copy is built from the flattened points: every rail kind is
    // linear in its points, so it is the rail projected onto z = 0.
    for (const Curs::V3Arr* p : {&pts, &flat}) {
        // Stays -1 for an unknown mode, which ends the loop. A failed rail ends it too, so the
        // flat copy is never added without its rail.
        int made = -1;
        if (mode == 0)
            made = rail.AddPolyLine(*p, closed, -1, 1);
        else if (mode == 1)
            made = rail.AddNCur2(*p, w, e_p(3), closed, -1, 1);
        else if (mode == 2)
            made = rail.AddGICur2(*p, 3, closed, -1, 1);
        if (made < 0)
            break;
    }
}

void LineCloneObj::AllocClone(const GObj* scene, double tol) {
    CloneObj::AllocClone(scene, tol);
    // Has to precede PlaceOnRail, which works on the curves made here.
    AllocLineCurs();
    PlaceOnRail(LineCloneOpt::kScaleEnd, tol);
}

void LineCloneObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    CloneObj::Draw(vpt, cs);
    NetTool* net = NetM();
    if (!net)
        return;
    net->DrawHelpers(vpt, true, false, false, false, false, false);
    CSys<double> frame;
    if (net->IsPhased() && net->CalcToolRCSys(frame))
        DrawRail(vpt, frame);
}
