// "Jitter Tool" and "Uv Random": the selection's points or pieces moved,
// turned and scaled by seeded draws in the placed frame; the active UV map
// of each selected piece shifted, turned and scaled by new draws of the C
// library generator at every build.

#include <cmath>
#include <cstdlib>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/CutEdgLeg.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/UvOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/ArrayTool.h"

namespace {

// One viewport per tool, handed to that tool's record constructor below. They have static storage,
// so they persist between activations.
LwViewport jitter_down_viewport;
LwViewport uvrand_down_viewport;

// The moved pivots of the last "Objects" run.
DynamicArray<Vec3<double>> jitter_pivots;

// Volumes are off in this shape. The Jitter record asks for them itself in ReadMesh.
constexpr LwToolShape kJitterShape{.volumes = false, .endCopyUcs = false};
// One set, no engine, no sketcher.
constexpr LwToolShape kUvRandShape{.snapSet = false, .snap = false, .volumes = false, .endCopyUcs = false};

// Reads three doubles lying 8 bytes apart in the legacy record: for at = 100 the offsets are 100,
// 108 and 116.
Vec3<double> LegVec(int at) {
    return Vec3<double>(modsrv::LegDbl(at), modsrv::LegDbl(at + 8), modsrv::LegDbl(at + 16));
}

// A missing tag, a missing cell, a cell that is not a double and a value that is not finite all
// give 0. Zero is neutral for each range in BuildTool: no shift, no turn, and a scale factor of 1.
double RandUv(int tag) {
    const Tag* t = toolpanel::SetTag(Opt::kRandUV, tag);
    const Cell* c = t ? t->Get() : nullptr;
    const double v = c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0;
    return std::isfinite(v) ? v : 0;
}

// |rand()| / RAND_MAX, in [0, 1].
double Draw01() {
    // The cast comes before the division, as an integer division would give 0 for nearly every
    // draw.
    return double(std::abs(std::rand())) / RAND_MAX;
}

}  // namespace

// ---- Jitter

st_JitterData::st_JitterData() : LwToolRecord(new ArrayTool, jitter_down_viewport, kJitterShape) {
    // Arr() is usable here because the base constructor has already received the ArrayTool. The
    // tag is written before the tool takes the focus.
    toolpanel::WriteInt(Arr().GetTagM(ArrayTool::kSizeHnd), 0);
    FocusTool();
}

// The cast is unchecked and relies on the constructor having passed an ArrayTool to the base.
ArrayTool& st_JitterData::Arr() {
    return static_cast<ArrayTool&>(*tool.GetM());
}

void st_JitterData::ReadMesh(st_MeshEditOp* op) {
    LwToolRecord::ReadMesh(op);
    if (GObj* o = obj.GetM())
        o->AllocVolumesUV(false, false);
}

// Draws nothing itself: it gathers the ranges from the legacy record and the frame from the tool,
// then lets GObj::Jitter move the geometry and fill jitter_pivots for DrawHelpers.
const char* st_JitterData::BuildTool(st_MeshEditOp* /*op*/) {
    ArrayTool& a = Arr();
    GObj* o = obj.GetM();
    CSys<double> cs;
    // These tests come before BuildBegin, so without an object, a phased tool or a valid frame no
    // build is started.
    if (!o || !a.IsPhased() || !a.CalcToolRCSys(cs))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    const int mode = modsrv::LegInt(OptLeg::kJitterGeomMode);
    const bool uniform = modsrv::LegInt(OptLeg::kJitterRandMode) == 1;
    // A negative seed is taken as 0 before the cast below, which would otherwise turn -1 into the
    // largest 64-bit value.
    const int seed = modsrv::LegInt(OptLeg::kSeed);
    // A value that is not finite (or a mode past the two) moves nothing.
    o->Jitter(mode, uniform, LegVec(OptLeg::kJitterMoveMax), LegVec(OptLeg::kJitterMoveMin),
              LegVec(OptLeg::kJitterRotMax), LegVec(OptLeg::kJitterRotMin),
              modsrv::LegDbl(OptLeg::kJitterScaleMax), modsrv::LegDbl(OptLeg::kJitterScaleMin),
              modsrv::LegInt(OptLeg::kJitterPivot), modsrv::LegInt(OptLeg::kJitterScaleRestrict) != 0,
              modsrv::LegInt(OptLeg::kJitterAxis), uint64_t(seed < 0 ? 0 : seed), cs, jitter_pivots);
    return modsrv::WriteAnswer(elems);
}

void st_JitterData::End() {
    LwToolRecord::End();
    // The pivots are file state, not part of the record, so without this the next session could
    // draw those of the last one.
    jitter_pivots.ReAlloc(0);
}

void st_JitterData::DrawHelpers(Viewport& vpt) {
    Arr().DrawHelpers(vpt, true);
    // Pivots belong to "Objects" (mode 1). The array is the one filled by the last build, so an
    // empty one draws nothing.
    if (modsrv::LegInt(OptLeg::kJitterGeomMode) == 1 && modsrv::LegInt(OptLeg::kJitterShowPivot) != 0)
        for (int i = 0; i < jitter_pivots.Count(); ++i)
            vpt.DRAW_PNT(jitter_pivots[i], e_BrushSize(3), e_Col(3));
}

HostXPanelID st_JitterData::Panel() {
    return PanelJitter(*this);
}

// ---- Uv Random

st_UvRandData::st_UvRandData() : LwToolRecord(nullptr, uvrand_down_viewport, kUvRandShape) {}

// Replaces the base read without calling it, and collects just the selected faces.
void st_UvRandData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, LwSnapLayers(), op);
}

// Codes outside the range from HOST_TOOL_EVENT_DROP to 3 are ignored. The others ask for an
// update, and each build that follows makes new draws, so the result changes even with the same
// settings.
void st_UvRandData::Event(int code) {
    if (code < HOST_TOOL_EVENT_DROP || code > 3)
        return;
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

const char* st_UvRandData::BuildTool(st_MeshEditOp* /*op*/) {
    GObj* o = obj.GetM();
    if (!o)
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    o->ResetGeom();
    // The volumes and UV maps walked by the loop are requested before Geom() is taken.
    o->Alloc(f_ObjAlloc_Vols | f_ObjAlloc_Uv);
    GObjGeom* g = o->Geom();
    const char* name = get_active_UVmap_name();
    if (!g || !name || !*name)
        return nullptr;
    const double pu = RandUv(RandUVOpt::kPosU), pv = RandUv(RandUVOpt::kPosV);
    const double rot = RandUv(RandUVOpt::kRotate), scale = RandUv(RandUVOpt::kScale);
    // Shared by all pieces to reuse their storage, so faces and used must be emptied for each
    // piece.
    DynamicArray<int> used, faces;
    DynamicArray<bool> flags;
    for (int j = 0; j < g->vols.objects.Count(); ++j) {
        CutEdgLeg* piece = g->vols.objects[j];
        // A piece without the active map is skipped before the draws, so it takes no numbers from
        // the generator.
        const int mi = piece ? piece->uvMaps.FindMap(name) : -1;
        if (mi < 0)
            continue;
        Polys::Map& map = *piece->uvMaps[mi];
        faces.ReAlloc(0);
        for (int f = 0; f < piece->pols.Count(); ++f)
            if (piece->pols[f])
                faces.Add(f, 64);
        used.ReAlloc(0);
        // From here on, used holds the indices into map.uvs that the steps below change. Other
        // entries of the map stay as they are.
        map.CalcObjUv(used, flags, faces);
        // Four draws are made for each piece even if a range is 0. The whole piece shares them, so
        // it moves as one.
        const double r1 = Draw01(), r2 = Draw01(), r3 = Draw01(), r4 = Draw01();
        // Stretches a draw from [0, 1] to [-pu, pu]: with pu = 0.5 and r1 = 0.75 the shift is 0.75
        // - 0.5 = 0.25.
        const Vec2<double> shift(r1 * 2 * pu - pu, r2 * 2 * pv - pv);
        const double angle = r3 * 2 * rot - rot;
        // Centred on 1: a scale of 0.5 and r4 = 0.25 give 0.25 - 0.5 + 1 = 0.75. The floor at 0
        // keeps a range above 1 from mirroring the map.
        const double factor = std::fmax(0.0, r4 * 2 * scale - scale + 1);
        for (int k = 0; k < used.Count(); ++k)
            map.uvs[used[k]] += shift;
        map.uvs.AritmeticRotAcw(angle, used);
        // The scale is taken about the UV origin and comes last, so it also scales the shift: 0.25
        // with a factor of 0.5 ends as 0.125 when nothing is turned.
        for (int k = 0; k < used.Count(); ++k)
            map.uvs[used[k]] = map.uvs[used[k]] * factor;
        elems.WriteUv(piece->pols, piece->uvMaps, nullptr);
    }
    return modsrv::WriteAnswer(elems);
}

HostXPanelID st_UvRandData::Panel() {
    return PanelUvRand(*this);
}

int Activate_q_JitterTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_JitterData>::Activate(version, global, local, LwToolSlots{});
}

int Activate_UvRandom(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_UvRandData>::Activate(version, global, local, LwToolSlots{});
}
