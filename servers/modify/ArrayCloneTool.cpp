// "Array Clone": copies of the selection on a grid along the I, J and K
// axes of the sketcher's system, the counts kept in the option tree.

#include <algorithm>
#include <cmath>

#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/TagValues.h"

namespace {

// Builds a grid of copies of the selected elements from a sketched coordinate system, a step for
// each axis and three counts. Mouse events go through the scene's event to the sketcher, which
// holds the system and the step, while the counts live in the option tree. BuildTool brings both
// together at each build and writes the result. Two element sets are kept apart: one for snapping,
// renewed at each read, and the source of the copies, filled only while it is empty.
LwViewport array_clone_down_viewport;

// The object set is read once per use and keeps no topology.
constexpr LwToolShape kArrayShape{.volumes = false, .adjustRefresh = false};

constexpr int kCountTags[3] = {Opt::kArrayCloneCountX, Opt::kArrayCloneCountY, Opt::kArrayCloneCountZ};

// A count of the option tree; one below 0 (from an option file) is 0.
int ArrayCount(int axis) {
    const Tag* t = RootOptTag(kCountTags[axis]);
    return t ? std::max(0, t->Int()) : 0;
}

}  // namespace

st_ArrayCloneData::st_ArrayCloneData() : LwToolRecord(new ArrayTool, array_clone_down_viewport, kArrayShape) {
    ArrayTool& a = Arr();
    toolpanel::WriteInt(a.GetTagM(CsTool::kDepthButt), 0);
    Tag* x = RootOptTag(kCountTags[0]);
    Tag* y = RootOptTag(kCountTags[1]);
    Tag* z = RootOptTag(kCountTags[2]);
    // The sketcher's buttons are tied to the count tags that the build reads, and only when all
    // three exist.
    if (x && y && z)
        a.IniHandlesButtons(*x, *y, *z);
    FocusTool();
}

ArrayTool& st_ArrayCloneData::Arr() {
    // The cast holds because the constructor gives the record an ArrayTool. The result is
    // dereferenced unchecked, so the tool must not be null.
    return static_cast<ArrayTool&>(*tool.GetM());
}

void st_ArrayCloneData::ReadMesh(st_MeshEditOp* op) {
    snapElems.Reset(false);
    snapElems.AddLwMesh(0, 0, LwSnapLayers(), op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
    // Once filled, the source is not read again, so repeated builds start from the same selection
    // and not from earlier copies.
    if (elems.ElemCount() == 0 && elems.PntCount() == 0)
        elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
}

int st_ArrayCloneData::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    int r = 0;
    if (scene && scene->EventM()->Down(e, m_downVpt) && !tool.IsNull())
        r = tool.GetM()->MouseDown(*scene->EventM(), *scene);
    CSys<double> cs;
    // The box is measured in the sketcher's system, so its sides are the object's extents along I,
    // J and K and not along the world axes.
    if (r == 6 && Arr().CalcToolRCSys(cs)) {
        // The copies start half an object apart.
        const Box3<double> box = elems.CalcPntsBoxCS(cs);
        // Only a step that is still 0 gets a default, so values already set are kept. An object 2
        // wide gets a step of 3, which leaves a gap of 1; a flat side stays at 0.
        const int tags[3] = {ArrayTool::kSizeX, ArrayTool::kSizeY, CsTool::kDepth};
        for (int k = 0; k < 3 && box.set; ++k)
            if (DblOf(&Arr(), tags[k]) == 0)
                SetDblDirtSynap(Arr(), tags[k], 1.5 * (box.max[k] - box.min[k]));
    }
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

void st_ArrayCloneData::Up(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    // Down is reused to bring the event up to date, and the phase is set afterwards. The sketcher
    // itself is not run on release.
    if (scene && scene->EventM()->Down(e, m_downVpt))
        scene->EventM()->phase = 1;
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

const char* st_ArrayCloneData::BuildTool(st_MeshEditOp* /*op*/) {
    ArrayTool& t = Arr();
    const int counts[3] = {ArrayCount(0), ArrayCount(1), ArrayCount(2)};
    // The depth handle follows the Z count.
    SetIntDirt(t, CsTool::kDepthType, counts[2] != 0 ? 1 : 0);
    // Follows the change of depth type and precedes the reading of the phase, system and step, so
    // that these match the current count.
    t.Refresh();
    CSys<double> cs;
    if (!t.IsPhased() || !t.CalcToolRCSys(cs))
        return nullptr;
    const Vec3<double> step(t.SizeX(), t.SizeY(), DblOf(&t, CsTool::kDepth));
    // A step that is not finite would spread into the points of every copy, so nothing is built.
    if (!modsrv::IsFiniteVec(step))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    if (!elems.ArrayClone(cs, step, counts, modsrv::IsSegFull())) {
        // Counts are copies beyond the original: 2, 1 and 0 give 3 * 2 * 1 - 1 = 5. The product is
        // formed in floating point because three large counts would overflow an int. Nothing is
        // written in this case.
        modsrv::TellCopyLimit((counts[0] + 1.0) * (counts[1] + 1.0) * (counts[2] + 1.0) - 1);
        return nullptr;
    }
    return modsrv::WriteAnswer(elems);
}

void st_ArrayCloneData::DrawHelpers(Viewport& vpt) {
    // A missing option hides the distances.
    const Tag* show = RootOptTag(Opt::kArrayCloneShowDist);
    Arr().DrawHelpers(vpt, show && show->Int() != 0);
}

HostXPanelID st_ArrayCloneData::Panel() {
    return PanelArrayClone(*this);
}

int Activate_ArrayClone(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_ArrayCloneData>::Activate(version, global, local, slots);
}
