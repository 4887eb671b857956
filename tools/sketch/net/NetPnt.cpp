/*
 * Implements the points of a drawn chain and the list that holds them. A point stores its position
 * in the work UCS of its tool, while its handle lives in world coordinates; CalcPosWorld and
 * CalcPosCs convert between the two. NetPnt::Refresh trades changes between tool, tags and handle
 * by reading dirty marks, so its steps depend on their order and the base refresh comes last. The
 * link to the tool is weak and may read null, in which case positions pass through unconverted.
 * ContNetPnt hands refreshes, dirty marks and copies on to its points.
 */
#include "tools/sketch/net/NetPnt.h"

#include "data_structures/cell/ValueCells.h"
#include "options/PresetOpt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/CsHnd.h"
#include "tools/sketch/net/NetTool.h"

NetPnt::NetPnt(NetTool& tool, const Vec3<double>& p) {
    AllocTags();
    // The link must be set before CalcPosCs, which finds the UCS through it; otherwise the world
    // position would be stored unconverted.
    m_tool = tool;
    Vec3<double> local;
    CalcPosCs(local, p);
    if (auto* pos = static_cast<Vec3DCell*>(GetTagTM(kPos)->GetM()))
        pos->m_val = local;
    // Comes after "Pos" is written, because the handle is placed at that position.
    RefreshHnd();
    const double r = tool.Dbl(NetTool::kRadius);
    if (r != 0)
        if (auto* c = static_cast<DblCell*>(GetTagTM(kRadius)->GetM()))
            c->m_val = r;
}

NetPnt::~NetPnt() {
    // The handle goes first, as its value is bound to tags of this point and of the tool.
    m_hnd.ResetObj();
    m_tool.ReleaseFromRef();
}

void NetPnt::SetTool(NetTool& tool) {
    m_tool = tool;
}

const Vec3<double>& NetPnt::PosCs() const {
    return static_cast<const Vec3DCell*>(GetTagT(kPos)->Get())->m_val;
}

void NetPnt::SetPosCsDirt(const Vec3<double>& p) {
    // The dirty mark is what moves the handle, and only at the next Refresh; until then the handle
    // keeps its old place.
    static_cast<Vec3DCell*>(GetTagTM(kPos)->GetDirt())->m_val = p;
}

double NetPnt::Weight() const {
    return static_cast<const DblCell*>(GetTagT(kWeight)->Get())->m_val;
}

void NetPnt::SetWeightDirt(double w) {
    static_cast<DblCell*>(GetTagTM(kWeight)->GetDirt())->m_val = w;
}

namespace {

// The work UCS of the point's tool; none without a live tool or with a UCS
// of type -1.
const BUcs* ToolUcs(const SSlave<NetTool>& tool) {
    const NetTool* t = tool.Get();
    const BUcs* ucs = t ? t->WorkUcsC() : nullptr;
    return ucs && ucs->PAxis() != -1 ? ucs : nullptr;
}

}  // namespace

void NetPnt::CalcPosWorld(Vec3<double>& out) const {
    if (const BUcs* ucs = ToolUcs(m_tool))
        ucs->RCSysC().CalcPntIjkToWorld(out, PosCs());
    else
        out = PosCs();
}

void NetPnt::CalcPosCs(Vec3<double>& out, const Vec3<double>& world) const {
    // With a UCS at (10, 0, 0) and world axes, the world point (12, 0, 0) becomes (2, 0, 0).
    if (const BUcs* ucs = ToolUcs(m_tool))
        ucs->RCSysC().CalcPntWorldToIjk(out, world);
    else
        out = world;
}

double NetPnt::GetVal(int type) const {
    if (type != 0 && type != 1)
        return 0;
    const Cell* c = GetTagT(type == 0 ? kWeight : kRadius)->Get();
    return c ? static_cast<const DblCell*>(c)->m_val : 0;
}

bool NetPnt::IsValDirty(int type) const {
    if (type != 0 && type != 1)
        return false;
    return GetTagT(type == 0 ? kWeight : kRadius)->IsDirty();
}

void NetPnt::BindHndVal(int type) {
    NetTool* t = m_tool.Get();
    HndLeg* h = m_hnd.GetM();
    // Another type, such as the -1 passed when the tool has no value type cell, leaves the present
    // binding as it is.
    if (!t || !h || (type != 0 && type != 1))
        return;
    h->val = HVal(GetTagTM(type == 0 ? kWeight : kRadius), t->GetTagTM(NetTool::kToolValType));
}

void NetPnt::RefreshHnd() {
    NetTool* t = m_tool.Get();
    Vec3<double> w;
    CalcPosWorld(w);
    // Both branches install a new handle object, so a pointer taken earlier from Hnd or HndM must
    // not be used after this call.
    if (t && (t->Int(NetTool::kUcsChain) != 0 || SnapOptOfTree().IsUcs()))
        m_hnd.MoveObj(new CsHnd(w, 1, t, kCsHnd_GripOnly));
    else
        m_hnd.MoveObj(new HndLeg(w));
    if (!t)
        return;
    // Set apart from BindHndVal, which returns early for types other than 0 and 1; the handle then
    // still knows its option tag.
    m_hnd.GetM()->val.optTag = t->GetTagTM(NetTool::kToolValType);
    // A new handle takes the value kind the tool holds now, as every handle
    // does when the kind changes.
    const ValType* vt = static_cast<const ValType*>(t->GetTagT(NetTool::kToolValType)->Get());
    BindHndVal(vt ? vt->GetTag(ValType::kType)->Int() : -1);
}

void NetPnt::Refresh() {
    NetTool* t = m_tool.Get();
    // A detached point (a copied or read chain) has no handle to make and
    // no tool to trade with; it only settles its own marks.
    if (!t) {
        Vec3DIoCell::Refresh();
        return;
    }
    // Only a missing handle is made here. One that exists keeps its kind until RefreshHnd is
    // called.
    if (m_hnd.IsNull())
        RefreshHnd();
    if (t->GetTagT(NetTool::kToolValType)->IsDirty()) {
        const ValType* vt = static_cast<const ValType*>(t->GetTagT(NetTool::kToolValType)->Get());
        BindHndVal(vt ? vt->GetTag(ValType::kType)->Int() : -1);
    }
    // The tool's radius is taken first, so it wins when both sides changed: with tool 5 and point
    // 3 both dirty, the point becomes 5 and nothing is left to copy back below. If only the point
    // is dirty, the tool gets 3.
    const double r = t->Dbl(NetTool::kRadius);
    if (t->GetTagT(NetTool::kRadius)->IsDirty() && GetVal(1) != r)
        static_cast<DblCell*>(GetTagTM(kRadius)->GetDirt())->m_val = r;
    if (GetTagT(kPos)->IsDirty())
        if (HndLeg* h = m_hnd.GetM()) {
            CalcPosWorld(h->pos);
            // Kept equal to pos, so that no offset from an earlier place remains between the two.
            h->downPos = h->pos;
        }
    // Equal values are not copied back, so the two radii settle.
    if (GetTagT(kRadius)->IsDirty() && t->Dbl(NetTool::kRadius) != GetVal(1))
        if (DblCell* tr = t->RadiusDirtSynap())
            tr->m_val = GetVal(1);
    // Last, because the steps above still read the dirty marks that it settles.
    Vec3DIoCell::Refresh();
}

// A point of a live tool hands over its world position; a detached one's
// vector is taken into this point's UCS.
SSlave<Cell> NetPnt::ProcessObj(const Cell& message) {
    if (!message.IsInherited(NetPnt::kCellKey))
        return SSlave<Cell>();
    const NetPnt& o = static_cast<const NetPnt&>(message);
    if (ToolUcs(o.m_tool)) {
        // This writes the point's own inherited vector, not its "Pos" tag. The other branch reads
        // that vector from the sender, so a detached point can carry a world position from one
        // tool to another. Without a UCS on either side nothing changes.
        o.CalcPosWorld(m_val);
    } else if (ToolUcs(m_tool)) {
        Vec3<double> local;
        CalcPosCs(local, o.m_val);
        SetPosCsDirt(local);
    }
    return SSlave<Cell>();
}

void NetPnt::AllocTags() {
    const int n = TagCount();
    // Tags are looked up by index, so the missing ones are appended in enum order. A point with
    // one tag gets "Norm", "Weight" and "Radius"; one with four is left alone.
    if (n > 3)
        return;
    if (n < 1)
        AddTag("Pos", new Vec3DCell);
    if (n < 2)
        AddTag("Norm", new Vec3DCell);
    if (n < 3)
        AddTag("Weight", new DblCell(1.0));
    auto* radius = new DistCell;
    radius->Ini(0.0);
    AddTag("Radius", radius);
}

void NetPnt::DefaultTags() {
    if (TagCount() < kTagCount)
        return;
    static_cast<DblCell*>(GetTagTM(kRadius)->GetDirt())->m_val = 0.0;
    static_cast<DblCell*>(GetTagTM(kWeight)->GetDirt())->m_val = 1.0;
    static_cast<Vec3DCell*>(GetTagTM(kNorm)->GetDirt())->m_val = Vec3<double>();
    static_cast<Vec3DCell*>(GetTagTM(kPos)->GetDirt())->m_val = Vec3<double>();
}

// --- chain points ------------------------------------------------------------------------

void ContNetPnt::Copy(const Cell& other) {
    // Copying onto itself must stop here, since the Reset below would destroy the points about to
    // be cloned.
    if (&other == this || !other.IsInherited(ContNetPnt::kCellKey))
        return;
    HCell::Copy(other);
    m_cont.Reset();
    CloneCellContToCont(m_cont, static_cast<const ContNetPnt&>(other).m_cont);
    for (int i = 0; i < m_cont.count; ++i)
        if (NetPnt* p = m_cont.items[i])
            p->ConnectParentCell(*this);
    DirtyRecur();
}

int ContNetPnt::InsertDirt(NetPnt* p, int i, int step) {
    // The insertion may move the storage, so the returned pointer has to be stored. p must not be
    // null and i is not checked here.
    m_cont.items = InsertItemToCont(m_cont.items, m_cont.count, m_cont.capacity, p, i, unsigned(step));
    p->ConnectParentCell(*this);
    p->Dirty();
    Dirty();
    return i;
}

void ContNetPnt::DeleteLastDirt() {
    if (m_cont.count > 0)
        m_cont.DeleteLast();
    Dirty();
}

bool ContNetPnt::IsEqual(const Cell& other) const {
    // The base comparison runs first and can end the test early; the cast needs other to be a
    // ContNetPnt.
    return HCell::IsEqual(other) && IsEqualOpArray(m_cont, static_cast<const ContNetPnt&>(other).m_cont);
}

void ContNetPnt::DirtyRecur() {
    HCell::DirtyRecur();
    for (int i = 0; i < m_cont.count; ++i)
        if (NetPnt* p = m_cont.items[i])
            p->DirtyRecur();
}

void ContNetPnt::Refresh() {
    // The points are refreshed whether or not the list is dirty, as they also react to marks on
    // their tool's tags.
    HCell::Refresh();
    for (int i = 0; i < m_cont.count; ++i)
        if (NetPnt* p = m_cont.items[i])
            p->Refresh();
}

bool ContNetPnt::Import(MemBlockR& in, double version) {
    return ContImport(m_cont, in, version);
}

bool ContNetPnt::Export(MemBlockW& out) const {
    return ContExport(m_cont, out);
}
