// "Distance" and "Angle": the sketcher measures; with the permanent
// dimension on, every build leaves a dimension polygon through the handles.

#include "host/adapters/LwScene.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyShared.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/VectorTool.h"

namespace {

// Each tool passes its own view to the record's constructor. Static storage keeps the two views
// apart from each other and from the lifetime of a record.
LwViewport distance_down_viewport;
LwViewport angle_down_viewport;

// One set: what snapping sees, which the engine reads; nothing edited.
constexpr LwToolShape kMeasureShape{.snapSet = false, .obj = false, .volumes = false};

// New host points at the positions and a dimension over them.
const char* WriteDimensionAt(st_MeshEditOp* op, const Vec3<double>* pos, int n, bool withUnit) {
    // Three slots set the limit for n: Distance passes 2 points and Angle passes 3. Slots past n
    // stay null and are not read, because n goes along to WriteDimension.
    st_GCoreVertex* v[3] = {};
    for (int i = 0; i < n; ++i) {
        const double xyz[3] = {pos[i].x, pos[i].y, pos[i].z};
        // A missing host state or addPoint function gives the same null as a refused point, so
        // both end the build with the error text.
        v[i] = op && op->state && op->addPoint ? op->addPoint(op->state, xyz) : nullptr;
        if (!v[i])
            return measure::kDimWriteError;
    }
    const int colour = modsrv::LegInt(OptLeg::kMeasureSketchColor);
    // Kind 0 means the polygon gets no kind tag. A null answer from here means success.
    return measure::WriteDimension(op, v, n, 0, colour, withUnit) ? nullptr : measure::kDimWriteError;
}

}  // namespace

st_DistanceData::st_DistanceData() : LwToolRecord(new VectorTool, distance_down_viewport, kMeasureShape) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeDist);
    v.IniDefBut();
    FocusTool();
}

VectorTool& st_DistanceData::Vec() {
    // The cast holds because the constructor gave the base record a VectorTool.
    return static_cast<VectorTool&>(*tool.GetM());
}

const char* st_DistanceData::BuildTool(st_MeshEditOp* op) {
    VectorTool& t = Vec();
    // Null here means there is nothing to write, not a failure. Writing the test as !(Dist() > 0)
    // also turns away NaN, which a test for Dist() <= 0 would let through.
    if (modsrv::LegInt(OptLeg::kDistPermanent) == 0 || !t.IsPivotHnd() || !t.DirHnd() || !(t.Dist() > 0))
        return nullptr;
    // Both handles were tested for null above, so they can be read here. A coordinate that is not
    // finite ends the build before any host point is created.
    const Vec3<double> ends[2] = {t.PivHnd()->Pos(), t.DirHnd()->Pos()};
    if (!modsrv::IsFiniteVec(ends[0]) || !modsrv::IsFiniteVec(ends[1]))
        return nullptr;
    return WriteDimensionAt(op, ends, 2, true);
}

void st_DistanceData::DrawHelpers(Viewport& vpt) {
    // A permanent dimension shows the value itself.
    Vec().DrawHelpers(vpt, modsrv::LegInt(OptLeg::kDistPermanent) == 0);
}

HostXPanelID st_DistanceData::Panel() {
    return PanelDistance(*this);
}

st_AngleData::st_AngleData() : LwToolRecord(new AngleTool, angle_down_viewport, kMeasureShape) {
    SetIntDirt(Ang(), AngleTool::kMode, AngleTool::kModePlain);
    FocusTool();
}

AngleTool& st_AngleData::Ang() {
    return static_cast<AngleTool&>(*tool.GetM());
}

const char* st_AngleData::BuildTool(st_MeshEditOp* op) {
    AngleTool& t = Ang();
    // Only an angle of exactly 0 is turned away, so -30 still gives a dimension where Distance
    // would need a value above 0.
    if (modsrv::LegInt(OptLeg::kAnglePermanent) == 0 || !t.IsPhased() || t.Angle() == 0)
        return nullptr;
    if (!t.RadHnd() || !t.CentHnd() || !t.AngHnd())
        return nullptr;
    // The centre sits between the two arm points, and this order becomes the point order of the
    // polygon.
    const Vec3<double> pts[3] = {t.RadHnd()->Pos(), t.CentHnd()->Pos(), t.AngHnd()->Pos()};
    for (const Vec3<double>& p : pts)
        if (!modsrv::IsFiniteVec(p))
            return nullptr;
    // False leaves out the unit tag, which the distance dimension does carry.
    return WriteDimensionAt(op, pts, 3, false);
}

void st_AngleData::DrawHelpers(Viewport& vpt) {
    Ang().DrawHelpers(vpt, false, modsrv::LegInt(OptLeg::kAnglePermanent) == 0);
}

HostXPanelID st_AngleData::Panel() {
    return PanelAngle(*this);
}

int Activate_q_DistanceTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_DistanceData>::Activate(version, global, local, LwToolSlots{});
}

int Activate_q_AngleTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_AngleData>::Activate(version, global, local, LwToolSlots{});
}
