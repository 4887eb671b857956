/*
 * Builds and resets the tag set shared by the click-to-place sketch tools, and gives typed access
 * to the cells behind those tags. Construction allocates the tags before resetting, because the
 * reset writes straight into the phase tag. Defaults are split into one routine per tag, which
 * DefaultTags runs before the base's own. The accessors check the tag count and the cell's key
 * before casting, so an incomplete or differently typed tag yields null. Point conversion and the
 * tool ray depend on the work UCS and ray cells held in these tags.
 */
#include "tools/sketch/cs/CsTool.h"

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"

// The calls are qualified because virtual dispatch does not reach a derived class from a
// constructor; a derived tool has to add its own tags in its own constructor.
CsTool::CsTool() {
    CsTool::AllocTags();
    CsTool::Reset();
}

CsTool::~CsTool() {
    m_depth.ResetObj();
    m_origin.ResetObj();
}

void CsTool::AllocTags() {
    if (TagCount() == 0)
        BTool::AllocTags();
    const int n = TagCount();
    // With no base tag there is nothing to build on, and with kTagCount or more the set is
    // complete, perhaps followed by tags of a derived tool, so neither case adds anything.
    if (n < 1 || n >= kTagCount)
        return;
    // Each step creates the tag of its index when it is the next one missing.
    for (int i = n; i < kTagCount; ++i)
        switch (i) {
            case kPhase:
                AddTag("Phase", new IntCell(0));
                break;
            case kDef:
                AddTag("Def", new IntCell(0));
                break;
            case kWorkUcs:
                AddTag("WorkUcs", BUcs::Create());
                break;
            case kToolRayCs:
                AddTag("ToolRayCs", new RayDCell(BRay3<double>(Vec3<double>(), Vec3<double>(1, 0, 0))));
                break;
            case kToolRayBuff:
                AddTag("ToolRayBuff", Cell::Create());
                break;
            case kDepthType:
                AddTag("DepthType", new ec_2D3D);
                break;
            case kDepth: {
                auto* depth = new DistCell;
                depth->Ini(0.0);
                AddTag("Depth", depth);
                break;
            }
            case kDepthButt:
                AddTag("DepthButt", new BoolCell(true));
                break;
            case kOrientHV:
                AddTag("OrientHV", new ec_HV);
                break;
            case kArea:
                AddTag("Area", CsArea::Create());
                break;
            case kClone:
                AddTag("Clone", CsCloned::Create());
                break;
            case kStep:
                AddExTag("Step");
                break;
            case kStepDist:
                AddExTag("StepDist");
                break;
            case kStepOffset:
                AddExTag("StepOffset");
                break;
            default:
                break;
        }
}

namespace {

// Shared default steps: one routine per (tag index, value), whatever the
// class that holds the tag.
void DefaultIntAt(HCell& cell, int i, int v) {
    if (i < cell.TagCount())
        if (int* p = cell.GetTagM(i)->IntDirt())
            *p = v;
}

// Hands the work to the sub-cell's own virtual DefaultTags. The key test guards the cast, as a tag
// may hold a cell that has no tags itself.
void DefaultSetAt(HCell& cell, int i) {
    if (i >= cell.TagCount())
        return;
    BTag* t = cell.GetTagM(i);
    Cell* c = t->GetDirt();
    if (c && HCell::IsHCellKey(c->CellSKey()))
        static_cast<HCell*>(c)->DefaultTags();
}

}  // namespace

void CsTool::CloneDefault() {
    DefaultSetAt(*this, kClone);
}

void CsTool::AreaDefault() {
    DefaultSetAt(*this, kArea);
}

void CsTool::OrientHVDefault() {
    DefaultIntAt(*this, kOrientHV, -1);
}

// Requires exactly a BoolCell, whereas DepthDefault accepts any cell derived from DblCell, such as
// the DistCell that AllocTags puts there.
void CsTool::DepthButtDefault() {
    if (kDepthButt < TagCount())
        if (Cell* c = GetTagM(kDepthButt)->GetDirt(); c && c->CellSKey() == BoolCell::kCellKey)
            static_cast<BoolCell*>(c)->Ini(true);
}

void CsTool::DepthDefault() {
    if (kDepth < TagCount())
        if (Cell* c = GetTagM(kDepth)->GetDirt(); c && c->IsInherited(DblCell::kCellKey))
            static_cast<DblCell*>(c)->Ini(0.0);
}

void CsTool::DepthTypeDefault() {
    DefaultIntAt(*this, kDepthType, -1);
}

void CsTool::ToolRayCsDefault() {
    if (BRay3<double>* r = ToolRayDirt())
        *r = BRay3<double>(Vec3<double>(), Vec3<double>(1, 0, 0));
}

void CsTool::WorkUcsDefault() {
    DefaultSetAt(*this, kWorkUcs);
}

void CsTool::DefDefault() {
    DefaultIntAt(*this, kDef, 0);
}

void CsTool::PhaseDefault() {
    DefaultIntAt(*this, kPhase, 0);
}

void CsTool::DefaultTags() {
    // The routines below assume the full set; GetTagM(kToolRayBuff) in particular is called
    // without a count check. A shorter set gets the base defaults only.
    if (TagCount() < kTagCount) {
        BTool::DefaultTags();
        return;
    }
    // Runs from the clone tag down to the phase, then the base. The forwarding "Step", "StepDist"
    // and "StepOffset" tags get no default here.
    CloneDefault();
    AreaDefault();
    OrientHVDefault();
    DepthButtDefault();
    DepthDefault();
    DepthTypeDefault();
    // "ToolRayBuff" holds no data.
    GetTagM(kToolRayBuff)->Dirty();
    ToolRayCsDefault();
    WorkUcsDefault();
    DefDefault();
    PhaseDefault();
    BTool::DefaultTags();
}

CsArea* CsTool::AreaM() {
    Cell* c = kArea < TagCount() ? GetTagM(kArea)->GetM() : nullptr;
    return c && c->CellSKey() == CsArea::kCellKey ? static_cast<CsArea*>(c) : nullptr;
}

CsCloned* CsTool::CloneM() {
    Cell* c = kClone < TagCount() ? GetTagM(kClone)->GetM() : nullptr;
    return c && c->CellSKey() == CsCloned::kCellKey ? static_cast<CsCloned*>(c) : nullptr;
}

const CsCloned* CsTool::CloneC() const {
    const Cell* c = kClone < TagCount() ? GetTag(kClone)->Get() : nullptr;
    return c && c->CellSKey() == CsCloned::kCellKey ? static_cast<const CsCloned*>(c) : nullptr;
}

// The result points into one static buffer shared by all tools, so the next call overwrites it:
// copy the three values to keep them. Null, NaN or infinite input, or a missing work UCS, gives
// null and leaves the buffer as it was.
const double* CsTool::ConvHndPosLWtoUCS(const double* p) const {
    static double buf[3];
    const BUcs* ucs = WorkUcsC();
    if (!p || !ucs || !Vec3<double>(p[0], p[1], p[2]).IsFinite())
        return nullptr;
    Vec3<double> l;
    ucs->RCSysC().CalcPntWorldToIjk(l, Vec3<double>(p[0], p[1], p[2]));
    buf[0] = l.x;
    buf[1] = l.y;
    buf[2] = l.z;
    return buf;
}

// The inverse of ConvHndPosLWtoUCS, with the same rules but a buffer of its own, so the result of
// one may be passed to the other.
const double* CsTool::ConvHndPosUCStoLW(const double* p) const {
    static double buf[3];
    const BUcs* ucs = WorkUcsC();
    if (!p || !ucs || !Vec3<double>(p[0], p[1], p[2]).IsFinite())
        return nullptr;
    Vec3<double> w;
    ucs->RCSysC().CalcPntIjkToWorld(w, Vec3<double>(p[0], p[1], p[2]));
    buf[0] = w.x;
    buf[1] = w.y;
    buf[2] = w.z;
    return buf;
}

bool CsTool::IsPhased() const {
    return TagCount() > kPhase && GetTag(kPhase)->Int() > 0;
}

// A tool with handles of its own overrides this and has to list the origin and depth itself, as
// CsSlotTool does after its slots.
bool CsTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const {
    return IterHndOf(link, state, first, {m_origin.Get(), m_depth.Get()});
}

// Accepts cells derived from BUcs too, unlike the ray accessors below, which demand exactly a
// RayDCell.
const BUcs* CsTool::WorkUcsC() const {
    const Cell* c = TagCount() > kWorkUcs ? GetTag(kWorkUcs)->Get() : nullptr;
    return c && c->IsInherited(BUcs::kCellKey) ? static_cast<const BUcs*>(c) : nullptr;
}

BUcs* CsTool::WorkUcsM() {
    Cell* c = TagCount() > kWorkUcs ? GetTagM(kWorkUcs)->GetM() : nullptr;
    return c && c->IsInherited(BUcs::kCellKey) ? static_cast<BUcs*>(c) : nullptr;
}

const BRay3<double>* CsTool::ToolRay() const {
    const Cell* c = TagCount() > kToolRayCs ? GetTag(kToolRayCs)->Get() : nullptr;
    return c && c->CellSKey() == RayDCell::kCellKey ? &static_cast<const RayDCell*>(c)->m_val : nullptr;
}

// Goes through GetDirt, so calling it marks the tag changed even if the caller writes nothing; use
// ToolRay for reading.
BRay3<double>* CsTool::ToolRayDirt() {
    Cell* c = TagCount() > kToolRayCs ? GetTagM(kToolRayCs)->GetDirt() : nullptr;
    return c && c->CellSKey() == RayDCell::kCellKey ? &static_cast<RayDCell*>(c)->m_val : nullptr;
}

GObj* CsTool::ShapeMP() {
    CornShapeSource* lib = m_lib;
    if (!lib)
        return nullptr;
    const int n = lib->PresetCount();
    if (n <= 0)
        return nullptr;
    // The wrapped index is stored back first, so the validity test and ShapeM both work on the
    // wrapped preset. No library, no presets or an invalid preset gives null.
    lib->SetPresetIndex(WrapIndex(lib->PresetIndex(), n));
    return lib->IsPresetValid(lib->PresetIndex()) ? lib->ShapeM() : nullptr;
}

// Needs the phase tag to exist, as GetTagM is called without a count check. Handles are deleted
// here, so pointers to the origin or depth handle must not be kept across a reset. The clone count
// survives, since CsCloned::Reset does nothing.
void CsTool::Reset() {
    if (int* ph = GetTagM(kPhase)->IntM())
        *ph = 0;
    m_hasCs = false;
    if (CsCloned* c = CloneM())
        c->Reset();
    m_origin.ResetObj();
    m_depth.ResetObj();
    BTool::Reset();
}
