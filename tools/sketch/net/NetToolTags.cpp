/*
 * Sets up the chain's tags, gives access to its points and options, and brings the chain up to
 * date after a change. Edits only mark tags; Refresh later works through the marks in a fixed
 * order: points, typed distance and angle, closing and constraints, then the read-outs and helper
 * handles. Values that belong to an owner are reached through forwarding tags, and line type and
 * smooth ends fall back to the global line option while unbound. Points are stored in work UCS
 * coordinates, so code that needs world positions goes through PntPos.
 */
#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "options/Opt.h"
#include "options/PresetOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/ButKinds.h"
#include "tools/sketch/net/NetTool.h"

// Gives null when there is no option tree, so callers need their own fallback value.
ChainToolOpt* NetTool::GlobalLineOptM() {
    Opt* tree = g_opt.GetM();
    return tree ? tree->At<ChainToolOpt>(Opt::kLine) : nullptr;
}

namespace {

const ChainToolOpt* GlobalLineOpt() {
    return NetTool::GlobalLineOptM();
}

}  // namespace

NetTool::NetTool() {
    NetTool::AllocTags();
}

NetTool::~NetTool() {
    m_newPnt.ResetObj();
    m_addCur.ResetObj();
    m_pickedKnot.ResetObj();
    m_widthHnd.ResetObj();
    m_tanHnds.Reset();
    m_tanBut.ReleaseFromRef();
    m_endBut.ReleaseFromRef();
    m_startBut.ReleaseFromRef();
    m_ucsBut.ReleaseFromRef();
    // The points' handles point back at this tool: they go first.
    if (ContNetPnt* pts = PntListM())
        pts->m_cont.Reset();
}

// Fills the tag list from its present length up to kNetTagCount, so a second call adds nothing.
// Tags are found by position: each must be added at the index its enumerator names.
void NetTool::AllocTags() {
    if (TagCount() >= kNetTagCount)
        return;
    if (TagCount() < kUcsChain)
        CsTool::AllocTags();
    // If the base has not filled its own part, adding here would put the chain's tags at wrong
    // indices.
    if (TagCount() < kUcsChain)
        return;
    for (int k = TagCount(); k < kNetTagCount; ++k) {
        switch (k) {
            case kUcsChain:
                AddTag("UcsChain", new IntCell(0));
                break;
            case kLineType:
                // A forwarding tag has no value of its own; it reads and writes the tag bound to
                // it by BindExTag.
                AddExTag("LineType");
                break;
            case kSmoothEnds:
                AddExTag("SmoothEnds");
                break;
            case kSide:
                AddExTag("Side");
                break;
            case kWidth:
                AddExTag("Width");
                break;
            case kLocked:
                AddTag("Locked", new IntCell(0));
                break;
            case kStart:
                AddTag("Start", new IntCell(1));
                break;
            case kEnd:
                AddTag("End", new IntCell(1));
                break;
            case kTangent:
                AddTag("Tangent", new IntCell(0));
                break;
            case kDist:
                AddTag("Dist", new DistCell);
                break;
            case kAngle:
                AddTag("Angle", new DblCell(0.0));
                break;
            case kPoints:
                AddTag("Points", ContNetPnt::Create());
                break;
            case kToolValType:
                AddTag("ToolValType", ValType::Create());
                break;
            case kRadius:
                AddTag("Radius", new DblCell(0.0));
                break;
            // Only the last index should arrive here. A new tag needs its own case, or it becomes
            // another forwarding tag called "Platform".
            default:
                AddExTag("Platform");
                break;
        }
    }
}

// The forwarding tags are left out, because writing them would change the owner's options.
void NetTool::DefaultTags() {
    SetDblDirt(kRadius, 0);
    if (auto* vt = static_cast<HCell*>(GetTagTM(kToolValType)->GetDirt()))
        vt->DefaultTags();
    // Marks the point list as changed without emptying it; Reset is what removes the points.
    GetTagTM(kPoints)->GetDirt();
    SetDblDirt(kAngle, 0);
    SetDblDirt(kDist, 0);
    SetIntDirt(kTangent, 0);
    SetIntDirt(kEnd, 1);
    SetIntDirt(kStart, 1);
    SetIntDirt(kLocked, 0);
    SetIntDirt(kUcsChain, 0);
    CsTool::DefaultTags();
}

// Reads a number from either kind of cell: a DblCell gives its value, another cell is read as an
// integer, so a locked flag of 1 gives 1.0. An empty tag gives 0.
double NetTool::Dbl(int tag) const {
    const Cell* c = GetTag(tag)->Get();
    if (!c)
        return 0;
    if (c->IsInherited(DblCell::kCellKey))
        return static_cast<const DblCell*>(c)->m_val;
    return GetTag(tag)->Int();
}

void NetTool::SetIntDirt(int tag, int v) {
    if (int* p = GetTagM(tag)->IntDirt())
        *p = v;
}

// A cell that is not a DblCell keeps its value.
void NetTool::SetDblDirt(int tag, double v) {
    Cell* c = GetTagM(tag)->GetDirt();
    if (c && c->IsInherited(DblCell::kCellKey))
        static_cast<DblCell*>(c)->m_val = v;
}

// Marks the tags linked to this one before marking and returning its own cell, so bound users
// notice the coming write.
Cell* NetTool::DirtSynap(int tag) {
    Tag* t = GetTagTM(tag);
    if (Synapser* s = t->SynM())
        s->DirtyTargets();
    return t->GetDirt();
}

// Like DirtSynap, but this tag's own mark is left alone.
Cell* NetTool::SynapM(int tag) {
    Tag* t = GetTagTM(tag);
    if (Synapser* s = t->SynM())
        s->DirtyTargets();
    return t->GetM();
}

DblCell* NetTool::RadiusDirtSynap() {
    return static_cast<DblCell*>(DirtSynap(kRadius));
}

ContNetPnt* NetTool::PointsDirtSynap() {
    return static_cast<ContNetPnt*>(DirtSynap(kPoints));
}

const ContNetPnt* NetTool::PntList() const {
    return TagCount() > kPoints ? static_cast<const ContNetPnt*>(GetTag(kPoints)->Get()) : nullptr;
}

ContNetPnt* NetTool::PntListM() {
    return TagCount() > kPoints ? static_cast<ContNetPnt*>(GetTagM(kPoints)->GetM()) : nullptr;
}

int NetTool::PntCount() const {
    const ContNetPnt* p = PntList();
    return p ? p->m_cont.Count() : 0;
}

const NetPnt* NetTool::Pnt(int i) const {
    // An index out of range gives null, which lets callers ask for point 0 of an empty chain.
    return i >= 0 && i < PntCount() ? PntList()->m_cont[i] : nullptr;
}

NetPnt* NetTool::PntM(int i) {
    return i >= 0 && i < PntCount() ? PntListM()->m_cont[i] : nullptr;
}

Vec3<double> NetTool::PntPos(int i) const {
    const NetPnt* p = Pnt(i);
    if (!p)
        return Vec3<double>();
    // The handle already holds a world position. It is renewed when the point refreshes, so after
    // a move of the work UCS it can lag behind the computed one.
    if (const HndLeg* h = p->Hnd())
        return h->pos;
    Vec3<double> w;
    p->CalcPosWorld(w);
    return w;
}

// --- forwarding tags -----------------------------------------------------------------

bool NetTool::IsBound(int tag) const {
    // Being a forwarding tag is not enough: until a target is set there is nothing to read.
    const BTag* t = GetTag(tag);
    return t->IsExTag() && static_cast<const ExTag*>(t)->Target() != nullptr;
}

void NetTool::BindExTag(int tag, Tag& target) {
    SetExTagAt(tag, target);
    Dirty();
}

void NetTool::ReleaseExTag(int tag) {
    ReleaseExTagAt(tag);
}

// The bound tag wins, then the global line option, then 0 when there is no option tree.
int NetTool::LineType() const {
    if (IsBound(kLineType))
        return GetTag(kLineType)->Int();
    const ChainToolOpt* o = GlobalLineOpt();
    return o ? o->GetTag(ChainToolOpt::kLineType)->Int() : 0;
}

bool NetTool::SmoothEnds() const {
    if (IsBound(kSmoothEnds))
        return GetTag(kSmoothEnds)->Int() != 0;
    const ChainToolOpt* o = GlobalLineOpt();
    return o ? o->GetTag(ChainToolOpt::kSmoothEnds)->Int() != 0 : true;
}

bool NetTool::IsUcsChainOrGlobal() const {
    return Int(kUcsChain) != 0 || SnapOptOfTree().IsUcs();
}

// --- buttons ---------------------------------------------------------------------------

void NetTool::IniUcsChain(bool ucsChain) {
    *GetTagM(kUcsChain)->IntM() = ucsChain ? 1 : 0;
    SSlave<Tag> ucs;
    ucs = *GetTagTM(kWorkUcs);
    auto* b = new UcsBut(0, -1, 0, 0, 0, "LCK", *GetTagM(kLocked), ucs, ToolButsM().area);
    ToolButsM().buts.Add(b, 16);
    m_ucsBut = b;
    // A point's handle kind is chosen from kUcsChain when the point is made, so the chain starts
    // over empty.
    Reset();
}

void NetTool::IniTangent() {
    m_tanBut = AddBToolButton(2, 2, 0, 0, 0, "TAN", *GetTagM(kTangent));
}

void NetTool::IniStartEnd() {
    m_startBut = AddBToolButton(1, 1, 0, 0, 0, "start", *GetTagM(kStart));
    m_endBut = AddBToolButton(1, 2, 0, 0, 0, "end", *GetTagM(kEnd));
}

// The last number is the value stored in the tag. The buttons stand in visual order, but the
// values run 0, 2, 1: centre is 2 and right is 1.
void NetTool::IniLeftCentRight(Tag& tag) {
    AddBToolButton(1, 1, 0, 3, 0, "left", tag);
    AddBToolButton(1, 2, 0, 3, 2, "cent", tag);
    AddBToolButton(1, 3, 0, 3, 1, "right", tag);
}

void NetTool::IniModeDim(ChainToolOpt& opt) {
    ButGroup<double>& grp = ToolButGrpRD();
    BTag& type = *GetTagM(kLineType);
    grp.Add(new ChoiceBut("Line", type, 0, Vec2<int>(1, 1)), 16);
    grp.Add(new ChoiceBut("Cur", type, 1, Vec2<int>(2, 1)), 16);
    grp.Add(new ChoiceBut("Spl", type, 2, Vec2<int>(3, 1)), 16);
    grp.Add(new PopChoiceBut(*GetTagTM(kOrientHV), Vec2<int>(0, 1)), 16);
    grp.Add(new BoolBut("Dim", *opt.GetTagTM(ChainToolOpt::kShowDist), Vec2<int>(3, 0), Vec2<int>(1, 1)), 16);
    grp.Add(new BoolBut("Angl", *opt.GetTagTM(ChainToolOpt::kShowAng), Vec2<int>(2, 0), Vec2<int>(1, 1)), 16);
}

// --- life cycle ------------------------------------------------------------------------

void NetTool::ResetHandles() {
    m_tanHnds.Reset();
    m_widthHnd.ResetObj();
    // The knot vector fits only the picked points, so it goes when they do.
    m_pickedKnot.ResetObj();
    m_addCur.ResetObj();
    m_newPnt.ResetObj();
}

void NetTool::Reset() {
    if (ContNetPnt* pts = PntListM()) {
        pts->m_cont.Reset();
        // PntListM hands out the list without marking it, so the change is marked by hand.
        pts->Dirty();
    }
    ResetHandles();
    CsTool::Reset();
}

SSlave<Cell> NetTool::ProcessObj(const Cell& message) {
    if (message.CellSKey() == NetTool_DeleteLast::kCellKey)
        DeletePnt();
    else if (message.CellSKey() == NetTool_Close::kCellKey)
        Close();
    return SSlave<Cell>();
}

bool NetTool::IsPivotHnd() const {
    const NetPnt* p = Pnt(0);
    return p && p->Hnd();
}

const HndLeg* NetTool::PivotHnd() const {
    const NetPnt* p = Pnt(0);
    return p ? p->Hnd() : nullptr;
}

// Moves the stored coordinates against the origin so the points stand still in the world: with an
// offset of 5 in x, a point at x 6 is stored as 1. The offset lies in the work plane, so z stays.
void NetTool::WorkUcsOriginModif(const Vec2<double>& offset) {
    for (int i = 0; i < PntCount(); ++i) {
        NetPnt* p = PntM(i);
        p->Dirty();
        p->m_val.x -= offset.x;
        p->m_val.y -= offset.y;
    }
    CsTool::WorkUcsOriginModif(offset);
}

// --- closing ---------------------------------------------------------------------------

bool NetTool::IsAutoLockOn() {
    const Opt* tree = g_opt.Get();
    const IntCell* c = tree ? tree->At<IntCell>(Opt::kAutoLock) : nullptr;
    // Without the option, closing by landing on the first point is on.
    return c ? c->m_val != 0 : true;
}

// True when the last point lies on the first, tested per axis. Ends 1e-11 apart pass, ends 2e-10
// apart do not. Two points or fewer cannot close.
bool NetTool::IsLockable() const {
    const int n = PntCount();
    if (!IsPhased() || n <= 2)
        return false;
    const Vec3<double> d = Pnt(0)->PosCs() - Pnt(n - 1)->PosCs();
    return std::fabs(d.x) < kLockTol && std::fabs(d.y) < kLockTol && std::fabs(d.z) < kLockTol;
}

// Closes by request, so unlike LockUnLock it accepts ends that lie apart.
void NetTool::Close() {
    if (IsPhased() && PntCount() >= 3 && Int(kLocked) == 0)
        SetIntDirt(kLocked, 1);
}

void NetTool::LockUnLock() {
    if (Int(kLocked) != 0)
        SetIntDirt(kLocked, 0);
    else if (IsLockable())
        SetIntDirt(kLocked, 1);
}

// The caller works out lockable before the call, while the doubled end point is still in the list.
void NetTool::ClosingRule(bool lockable) {
    if (IsAutoLockOn() && Int(kLocked) == 0 && lockable)
        SetIntDirt(kLocked, 1);
    if (GetTagT(kLocked)->IsDirty())
        GetTagTM(kLocked)->Refresh();
    // The last point repeats the first, and a closed chain needs it once: four clicks ending on
    // the start leave three points.
    if (lockable && Int(kLocked) != 0)
        PointsDirtSynap()->DeleteLastDirt();
}

// --- refresh ---------------------------------------------------------------------------

double NetTool::DistanceLast() const {
    const int n = PntCount();
    return n < 2 ? 0 : (PntPos(n - 1) - PntPos(n - 2)).Length();
}

// Gives the angle at the second-last point between its two segments, in radians and seen in the
// work plane. Straight on is pi, folded back is 0. For (0,0), (2,0), (2,1) the directions are
// (0,1) and (-1,0), their dot product is 0 and the result is pi/2. Fewer than three points give 0;
// a segment of no length gives -1, so callers must test for it.
double NetTool::AngleLast() const {
    const int n = PntCount();
    if (n < 3)
        return 0;
    const Vec3<double>&a3 = Pnt(n - 3)->PosCs(), &b3 = Pnt(n - 2)->PosCs(), &c3 = Pnt(n - 1)->PosCs();
    Vec2<double> u(c3.x - b3.x, c3.y - b3.y), v(a3.x - b3.x, a3.y - b3.y);
    const double lu = u.Length(), lv = v.Length();
    // A segment too short to have a direction becomes a zero vector, which makes l 0 below.
    u = lu > 1e-10 ? u * (1 / lu) : Vec2<double>();
    v = lv > 1e-10 ? v * (1 / lv) : Vec2<double>();
    const double l = u.Length() * v.Length();
    if (l == 0)
        return -1;
    double c = u.Dot(v) / l;
    // Rounding can push the cosine slightly past 1, where acos gives not-a-number.
    c = c < -1 ? -1 : c > 1 ? 1 : c;
    return std::acos(c);
}

void NetTool::RefreshToolValType() {
    if (m_keepValType)
        return;
    const bool cur = LineType() == 1;
    auto* vt = static_cast<HCell*>(GetTagTM(kToolValType)->GetDirt());
    if (!vt || vt->TagCount() < ValType::kTagCount)
        return;
    // In curve mode the point handles edit weights, type 0; with -1 they keep the binding they
    // have.
    if (int* t = vt->GetTagM(ValType::kType)->IntDirt())
        *t = cur ? 0 : -1;
    if (int* a = vt->GetTagM(ValType::kAdjust)->IntDirt())
        *a = cur ? 1 : -1;
    if (int* r = vt->GetTagM(ValType::kRange)->IntDirt())
        *r = cur ? 1 : -1;
}

// A mark here means a typed value. The tag is refreshed first to settle its mark, then the last
// point is moved to match.
void NetTool::RefreshDistAngle() {
    if (GetTagT(kDist)->IsDirty()) {
        GetTagTM(kDist)->Refresh();
        ChangeDistance(Dbl(kDist));
    }
    if (GetTagT(kAngle)->IsDirty()) {
        GetTagTM(kAngle)->Refresh();
        ChangeAngle(Dbl(kAngle));
    }
}

void NetTool::Refresh() {
    if (IsDirty() && IsPhased()) {
        RefreshToolValType();
        // The value type decides what the point handles are bound to, so a change of it refreshes
        // the points as well.
        if (GetTagT(kToolValType)->IsDirty() || GetTagT(kPoints)->IsDirty()) {
            // Points must name this tool before they refresh, since they take their radius and
            // work UCS from it.
            for (int i = 0; i < PntCount(); ++i)
                if (NetPnt* p = PntM(i); p && p->Tool().Get() != this)
                    p->SetTool(*this);
            PntListM()->Refresh();
            GetTagTM(kToolValType)->Refresh();
        }
        // Typed values have to be applied before the read-outs below overwrite them with measured
        // ones.
        RefreshDistAngle();
        RefreshLockHndsContr();
        const int n = PntCount();
        if (n > 1)
            static_cast<DblCell*>(DistDirtSynap())->m_val = DistanceLast();
        if (n > 2)
            static_cast<DblCell*>(AngleDirtSynap())->m_val = AngleLast();
        RefreshOrigin(IsUcsChainOrGlobal());
        if (n > 0)
            ToolCSysOriginModif(PntPos(0));
        RefreshWidthHnd();
        RefreshTangentHnds();
        RefreshAddCur();
    }
    // Runs last, after the read-outs are written: a mark left on them would make the next refresh
    // treat them as typed values.
    CsTool::Refresh();
}
