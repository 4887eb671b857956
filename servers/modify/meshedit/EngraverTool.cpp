// "Engraver": the selected four-corner faces of the primary layer grouped
// into plates, a 1-D library profile swept across every plate with a depth
// of its own, pushed along the plate's node normals. The engraved plates'
// quads are replaced (removed, or with "base polygons" "align" kept as
// turned-over copies) only once everything was written.

#include <algorithm>
#include <cmath>

#include "foundation/system/SysIO.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "library/Shape.h"
#include "library/ShapeLibrary.h"
#include "modify/edit/EngravePlates.h"
#include "objects/gobj/GObjGeom.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/EngraverTool.h"
#include "servers/modify/meshedit/MeshEditShared.h"
#include "tools/framework/Viewport.h"

namespace {

// Grooves the selected quads from a small per-plate state: depth, side and reverse run parallel to
// the plates, and selected names the plate being edited, or all of them at -1. ReadMesh loads the
// faces, and the first build groups them into plates at depth 0. A click saves the depths and
// picks a plate, a drag sets new depths from the saved ones, and panel commands change side, sense
// or depth directly. These paths write no geometry themselves; they request an update, and
// BuildTool sweeps the profile anew from the current state.
LwViewport engraver_down_viewport;

// The selected faces only, their topology; no engine, no sketcher.
constexpr LwToolShape kEngraverShape{.snapSet = false,
                                     .snap = false,
                                     .objType = HOST_ID_FACE,
                                     .volumes = false,
                                     .objTopo = true,
                                     .endCopyUcs = false};

// Profile repetitions held here: more would give more points than a sweep
// may add anyway.
constexpr int kMaxEngraveCount = 10000;

}  // namespace

st_EngraverData::st_EngraverData() : LwToolRecord(nullptr, engraver_down_viewport, kEngraverShape) {
    m_slot = ReadLegLibSlot(OptLeg::kEngLib);
    LibSlot* slots[1] = {&m_slot};
    CShapeLibrary* l = new CShapeLibrary;
    lib.MoveObj(l);
    l->IniElemRootPathNotify(&elems, GlobalPresetPath());
    l->SetSlots(slots, 1);
    l->ChangeLibIndex_LOCK(0, true);
    testCode = HOST_TOOL_TEST_UPDATE;
}

// The plates are held by a raw pointer from allocPLATES, so they are released here rather than by
// a member's destructor.
st_EngraverData::~st_EngraverData() {
    FreeHandles();
}

void st_EngraverData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, HOST_LAYER_PRIMARY, op);
    if (GObj* o = obj.GetM())
        o->AllocObjectTopo(true);
}

void st_EngraverData::StoreSlots() {
    StoreLegLibSlot(m_slot, OptLeg::kEngLib);
}

// Plates and their parallel arrays go together, so that no index outlives the array it points
// into. AllocHandles does nothing while plates is set, which makes this release the way to a fresh
// grouping.
void st_EngraverData::FreeHandles() {
    freePLATES(plates, plateCount);
    depth.ReAlloc(0);
    savedDepth.ReAlloc(0);
    side.ReAlloc(0);
    reverse.ReAlloc(0);
    regions.ReAlloc(0);
    regionPlate.ReAlloc(0);
    selected = -1;
}

void st_EngraverData::Reset() {
    active = 0;
    count = 1;
    FreeHandles();
}

// The result is borrowed from the object's geometry and must not be freed by the caller.
Polys* st_EngraverData::Faces() {
    GObj* o = ObjM();
    GObjGeom* g = o ? o->Geom() : nullptr;
    return g ? &g->polys : nullptr;
}

// Plates store indexes into this face array, so they are meaningful only for the selection they
// were grouped from.
void st_EngraverData::AllocHandles() {
    Polys* p = Faces();
    if (!p || plates)
        return;
    plates = allocPLATES(plateCount, *p);
    depth.ReAlloc(plateCount);
    savedDepth.ReAlloc(plateCount);
    side.ReAlloc(plateCount);
    reverse.ReAlloc(plateCount);
    for (int j = 0; j < plateCount; ++j) {
        // A depth of 0 is skipped by BuildTool, so new plates leave the mesh unchanged until a
        // drag or OriginalRatio gives them a depth.
        depth[j] = savedDepth[j] = 0;
        reverse[j] = 0;
        // The starting side follows the plate's proportions: 2 rows by 5 columns gives 1, while 5
        // by 2 or a square 3 by 3 gives 0.
        side[j] = plates[j].rows < plates[j].columns ? 1 : 0;
    }
    RefreshRegions();
}

// regions and regionPlate grow in step, so a hit index translates straight to a plate. With two
// plates of 6 quads each, region 7 belongs to plate 1.
void st_EngraverData::RefreshRegions() {
    regions.ReAlloc(0);
    regionPlate.ReAlloc(0);
    for (int j = 0; j < plateCount; ++j) {
        const st_PLATE& pl = plates[j];
        const double d = std::isfinite(depth[j]) ? depth[j] : 0;
        // Indexes wrap because i + 1 or k + 1 can run past the last node on a closed plate: with 4
        // node columns, column 4 is column 0 again.
        auto node = [&](int i, int k) {
            const int n = pl.NodeAt(WrapIndex(i, pl.pntColumns), WrapIndex(k, pl.pntRows));
            return pl.positions[n] + pl.normals[n] * d;
        };
        for (int i = 0; i < pl.columns; ++i)
            for (int k = 0; k < pl.rows; ++k) {
                st_HREGION r;
                // The corners go round the quad's edge, not row by row, so that the four points
                // outline it without crossing.
                r.pnt[0] = node(i, k);
                r.pnt[1] = node(i + 1, k);
                r.pnt[2] = node(i + 1, k + 1);
                r.pnt[3] = node(i, k + 1);
                regions.Add(r, 64);
                regionPlate.Add(j, 64);
            }
    }
}

double st_EngraverData::ShapeRatio() {
    CShapeLibrary* l = lib.GetM();
    if (!l || l->PresetCount() <= 0)
        return 0;
    const ::Shape* s = dynamic_cast<const ::Shape*>(l->ShapeMP());
    // The width test guards the division, and 0 serves as "no ratio" for OriginalRatio. A shape 2
    // wide and 1 high gives 0.5.
    return s && s->IsPresetValid() && s->dim.x > 0 ? s->dim.y / s->dim.x : 0;
}

bool st_EngraverData::Profile(DynamicArray<Vec2<double>>& out) {
    out.ReAlloc(0);
    CShapeLibrary* l = lib.GetM();
    ::Shape* s = l && l->PresetCount() > 0 ? dynamic_cast<::Shape*>(l->ShapeMP()) : nullptr;
    Curs* curs = s && s->IsPresetValid() ? s->CursMP() : nullptr;
    if (!curs || curs->CurCount() == 0)
        return false;
    // Freezing and repeating alter the curves, so they run on a copy and the library's shape stays
    // as it is.
    Curs work;
    work.AddCurs(*work.PntStore, *curs);
    return ProfileOf(work, out);
}

bool st_EngraverData::ProfileOf(Curs& work, DynamicArray<Vec2<double>>& out) const {
    Cur* c = work.CurAt(0);
    if (!c)
        return false;
    const double tol = modsrv::LegDbl(OptLeg::kEngFreezeErr);
    work.FreezeCurs(std::isfinite(tol) && tol > 0 ? tol : 0.05);
    // The curve is fetched again because the pointer taken before freezing is not relied on
    // afterwards.
    c = work.CurAt(0);
    if (!c || (count > 1 && !c->MultiplyLeg(std::min(count, kMaxEngraveCount))))
        return false;
    // Each segment gives its start and the last one also its end, so 3 segments yield 4 points.
    // Only x and y are kept.
    for (int i = 0; i < c->SegCount(); ++i) {
        Vec3<double> p;
        c->Seg()[i]->CalcStartPos(p);
        out.Add(Vec2<double>(p.x, p.y), 64);
    }
    if (c->SegCount() > 0) {
        Vec3<double> p;
        c->Seg()[c->SegCount() - 1]->CalcEndPos(p);
        out.Add(Vec2<double>(p.x, p.y), 64);
    }
    return out.Count() >= 2;
}

const char* st_EngraverData::BuildTool(st_MeshEditOp* /*op*/) {
    Polys* faces = Faces();
    int n = 0;
    // Slots in the face array can be null, so the faces are counted rather than taking the array's
    // size.
    for (int j = 0; faces && j < faces->pols.Count(); ++j)
        n += faces->pols[j] != nullptr;
    if (n == 0) {
        meshedit::ShowError("No polygons in primary layer!");
        return nullptr;
    }
    if (!isFourPointPolygonONLY(*faces)) {
        meshedit::ShowError("Only polygons with four points!");
        return nullptr;
    }
    // Plates are made before the active test, so the first click already has regions to hit.
    if (!plates)
        AllocHandles();
    DynamicArray<Vec2<double>> profile;
    if (!active || !plates || !Profile(profile))
        return nullptr;
    // The profile reversed (t becoming 1 - t) for the plates that ask.
    DynamicArray<Vec2<double>> reversed;
    // Walking backwards while mirroring x keeps the points in rising order: x values 0, 0.25, 1
    // become 0, 0.75, 1.
    for (int i = profile.Count() - 1; i >= 0; --i)
        reversed.Add(Vec2<double>(1 - profile[i].x, profile[i].y), 64);
    elems.BuildBegin(lw_wrap.GetM());
    const bool caps = modsrv::LegInt(OptLeg::kEngClosedEnds) != 0;
    int refused = 0, engraved = 0;
    DynamicArray<int> gone;
    Polys base(elems);
    // The turned-over quads reuse the source faces' point indexes, so base needs the same points
    // in the same order.
    base.pnts.Copy(faces->pnts);
    for (int j = 0; j < plateCount; ++j) {
        // A depth that is not finite engraves nothing.
        if (depth[j] == 0 || !std::isfinite(depth[j]))
            continue;
        Polys out(elems);
        // A plate whose sweep fails is passed over before its quads are listed in gone, so they
        // stay in the mesh.
        if (!extrudePat1DwithPLATE(out, *faces, plates[j], reverse[j] ? reversed : profile, depth[j], side[j],
                                   caps))
            continue;
        refused += elems.WritePolys(out.pols, out.uvMaps, nullptr);
        ++engraved;
        for (int q = 0; q < plates[j].polys.Count(); ++q) {
            const Pol* f = faces->pols[plates[j].polys[q]];
            if (!f)
                continue;
            gone.Add(f->elem, 64);
            // "align": the quad comes back turned over.
            if (modsrv::LegInt(OptLeg::kEngBasePolygons) == 0) {
                DynamicArray<int> idx;
                // Reading the corners from last to first flips the facing: 4, 5, 6, 7 becomes 7,
                // 6, 5, 4.
                for (int k = f->Count() - 1; k >= 0; --k)
                    idx.Add(f->At(k), 4);
                if (base.AddPol(idx, 64))
                    base.pols.Last()->SetElemSketchMat(*f);
            }
        }
    }
    if (engraved == 0)
        return nullptr;
    refused += elems.WritePolys(base.pols, base.uvMaps, nullptr);
    // Refusals from all plates and from the base quads are summed first, so removal is decided
    // once for the whole edit and not plate by plate.
    if (!RemoveWhenWritten(elems, refused + elems.refusedWrites, gone))
        return modsrv::kWriteError;
    return nullptr;
}

int st_EngraverData::Down(const HostToolEvent* e) {
    if (LwScene* scene = lw_scene.GetM())
        scene->EventM()->Down(e, m_downVpt);
    active = 1;
    if (e && (e->flags & HOST_TOOLF_ALTBUTTON)) {
        // Accepted: the next use finds its plates again.
        Reset();
        testCode = HOST_TOOL_TEST_ACCEPT;
        return 1;
    }
    // Move adds the drag to these saved values, not to the current depth. From a depth of 2, drags
    // of 0.5 and then 0.8 give 2.5 and 2.8, not 3.3.
    for (int j = 0; j < plateCount; ++j)
        savedDepth[j] = depth[j];
    // A click that hits no region, or one made with the helpers off, leaves -1, and the following
    // drag moves every plate.
    selected = -1;
    if (modsrv::LegInt(OptLeg::kEngShowHelpers) != 0 && regions.Count() > 0) {
        // Drags change depths without touching the regions, so they are brought up to date before
        // the hit test.
        RefreshRegions();
        const int hit = isSnapHREGION(regions.Data(), regions.Count(), e);
        if (hit >= 0 && hit < regionPlate.Count())
            selected = regionPlate[hit];
    }
    testCode = HOST_TOOL_TEST_UPDATE;
    return 1;
}

void st_EngraverData::Move(const HostToolEvent* e) {
    // A drag amount that is not finite is dropped here, before it can reach the depths.
    if (!active || !e || !std::isfinite(e->dragAmount))
        return;
    for (int j = 0; j < plateCount; ++j)
        if (selected < 0 || selected == j)
            depth[j] = savedDepth[j] + e->dragAmount;
    dirtyCode = kDirtyRedraw;
    testCode = HOST_TOOL_TEST_UPDATE;
}

void st_EngraverData::Event(int code) {
    if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
        return;
    // Activating keeps existing plates and depths; the other accepted codes discard them.
    if (code == HOST_TOOL_EVENT_ACTIVATE)
        active = 1;
    else
        Reset();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void st_EngraverData::End() {
    // Reset leaves m_slot alone, so the library choice can still be stored below.
    Reset();
    LwToolRecord::End();
    StoreSlots();
    testCode = HOST_TOOL_TEST_NOTHING;
}

void st_EngraverData::DrawHelpers(Viewport& vpt) {
    if (!active)
        return;
    if (modsrv::LegInt(OptLeg::kEngShowHelpers) != 0)
        for (int j = 0; j < plateCount; ++j) {
            const st_PLATE& pl = plates[j];
            const double d = std::isfinite(depth[j]) ? depth[j] : 0;
            // Colour 3 marks the plates that a drag or panel command would change, colour 8 the
            // others.
            const e_Col col = selected < 0 || selected == j ? e_Col(3) : e_Col(8);
            auto node = [&](int i, int k) {
                const int n = pl.NodeAt(WrapIndex(i, pl.pntColumns), WrapIndex(k, pl.pntRows));
                return pl.positions[n] + pl.normals[n] * d;
            };
            for (int i = 0; i < pl.pntColumns; ++i)
                for (int k = 0; k < pl.pntRows; ++k) {
                    // The edge from the last node back to the first is drawn only on a closed
                    // plate: 5 nodes give 4 edges when open and 5 when closed.
                    if (k + 1 < pl.pntRows || pl.closedUp)
                        vpt.DRAW_LINE(node(i, k), node(i, k + 1), col);
                    if (i + 1 < pl.pntColumns || pl.closedRight)
                        vpt.DRAW_LINE(node(i, k), node(i + 1, k), col);
                }
        }
    // Every redraw rebuilds, so the engraving follows the depths.
    testCode = HOST_TOOL_TEST_UPDATE;
}

int st_EngraverData::Count() const {
    return active ? 3 : 0;
}

// Sense flips only when side returns to 0, so four calls run through all combinations of side and
// reverse: 0/0, 1/0, 0/1, 1/1, then 0/0 again.
void st_EngraverData::Rotate90() {
    for (int j = 0; j < plateCount; ++j)
        if (selected < 0 || selected == j) {
            side[j] = (side[j] + 1) % 2;
            if (side[j] == 0)
                reverse[j] = (reverse[j] + 1) % 2;
        }
    testCode = HOST_TOOL_TEST_UPDATE;
}

void st_EngraverData::OriginalRatio() {
    const double ratio = ShapeRatio();
    // Written as a negated comparison so that a NaN ratio is turned away along with 0.
    if (!(ratio > 0))
        return;
    for (int j = 0; j < plateCount; ++j)
        if (selected < 0 || selected == j)
            depth[j] = countFixedShapeHeightOnPlate(plates[j], side[j], ratio, count);
    testCode = HOST_TOOL_TEST_UPDATE;
}

HostXPanelID st_EngraverData::Panel() {
    return PanelEngraver(*this);
}

int Activate_q_EngraverTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.handle = slots.adjust = LwToolSlots::kNull;
    slots.move = LwToolSlots::kOwn;
    slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_EngraverData>::Activate(version, global, local, slots);
}
