/*
 * Runs the focus through its life: choosing a tool kind rebuilds the buttons, beginning an object
 * lends it the scene UCS, and ending it takes the UCS back. In between, the UCS is refreshed from
 * the event, in the scene's copy, the sketch tool's copy or both. The focus also answers its
 * buttons' questions from the best snap candidate and the snap options, and carries out the two
 * projection commands.
 */
#include "tools/snap/Focus.h"

#include "data_structures/cell/MsgCells.h"
#include "data_structures/cell/Tag.h"
#include "objects/NTool.h"
#include "options/Opt.h"
#include "options/drawing/SnapOpt.h"
#include "view/BScene.h"

namespace {

// The work UCS of a focused sketch tool (its "WorkUcs" tag), or null.
BUcs* WorkUcsOf(Choice* choice) {
    if (!choice || !choice->IsCsTool())
        return nullptr;
    auto* tool = dynamic_cast<HCell*>(choice->ToolM());
    const int i = tool ? tool->FindTag("WorkUcs") : -1;
    Tag* tag = i >= 0 ? tool->GetTagTM(i) : nullptr;
    return tag ? dynamic_cast<BUcs*>(tag->GetM()) : nullptr;
}

}  // namespace

Tag* FocusSnapTag(int tag) {
    Opt* o = g_opt.GetM();
    SnapOpt* snap = o ? o->At<SnapOpt>(Opt::kSnap) : nullptr;
    return snap && tag >= 0 && tag < snap->TagCount() ? snap->GetTagTM(tag) : nullptr;
}

Focus::Focus(Event<double>* event, Vpt<double>* viewport) : m_this(kThisLink, this) {
    m_event.MoveObj(event);
    m_vpt.MoveObj(viewport);
    m_ucs.MoveObj(BUcs::Create());
    m_ucs.GetM()->RCSysM().AllocRCSysInLeft(1);
    m_ucs.GetM()->SetPAxis(1);
}

// The buttons link back to this focus and one of them was given the event, so the groups are
// emptied before the event and the self link go.
Focus::~Focus() {
    m_buttons.groups.Reset();
    m_patterns.ResetObj();
    m_choice.ReleaseFromRef();
    m_wrap.ReleaseFromRef();
    m_pattern.ReleaseFromRef();
    m_selWrap.ReleaseFromRef();
    m_but.ReleaseFromRef();
    m_ucs.ResetObj();
    m_event.ResetObj();
    m_vpt.ResetObj();
    m_this.ReleaseFromRef();
}

Container<BasePattern<double>>& Focus::PatternsM() {
    // Allocated on first use; until then the link is null, which Draw takes as no patterns.
    if (m_patterns.IsNull())
        m_patterns.MoveObj(new Container<BasePattern<double>>);
    return *m_patterns.GetM();
}

void Focus::AllocChoiceSKey(uint64_t key, BScene& scene) {
    m_buttons.groups.Reset();
    m_patterns.ResetObj();
    m_wrap.ReleaseFromRef();
    // The key must be stored before the builders run, because the tests below and
    // CalcCreateButtons read it. The tests are independent: a creation kind gets the UCS, snap and
    // creation buttons, a modifying kind only the first two.
    m_choiceKey = key;
    if (IsChoiceSKeyInherited(ModifyNTool::kCellKey) || IsChoiceSKeyInherited(CreateNTool::kCellKey)) {
        AllocUcsButtons(scene);
        AllocSnapButtons();
    }
    if (IsChoiceSKeyInherited(CreateNTool::kCellKey))
        CreateNTool::CalcCreateButtons(*this, m_buttons);
    if (IsChoiceSKeyInherited(SelNTool::kCellKey))
        AllocSelNToolButtons(scene);
}

// Clears only the key and the link. EndFocus is not called and no work UCS is copied back; that is
// the job of EndChoiceObj, which needs the link still set.
void Focus::ResetChoiceSKey() {
    m_choiceKey = 0;
    m_choice.ReleaseFromRef();
}

bool Focus::IsChoiceSKeyInherited(uint64_t key) const {
    return m_choiceKey != 0 && Cell::IsKeyInherited(m_choiceKey, key);
}

void Focus::BeginChoiceObj(Choice& choice) {
    m_choice = choice;
    // A scene UCS with axis -1 is not handed over, so the tool then keeps its own work UCS. The
    // copy comes before BeginFocus so that the object starts with the UCS already in place.
    if (m_ucs->PAxis() != -1)
        if (BUcs* work = WorkUcsOf(&choice))
            work->Copy(*m_ucs.Get());
    choice.BeginFocus();
}

void Focus::EndChoiceObj() {
    Choice* choice = m_choice.Get();
    if (!choice)
        return;
    // Mirror of BeginChoiceObj: the scene takes over whatever the tool made of the UCS, before
    // EndFocus and before the link is dropped.
    if (BUcs* work = WorkUcsOf(choice))
        m_ucs.GetM()->Copy(*work);
    choice->EndFocus();
    m_choice.ReleaseFromRef();
}

bool Focus::IsUcsHoverPhase() const {
    if (m_choiceKey == 0)
        return false;
    if (!m_choice.Get())
        return true;
    return IsChoiceSKeyInherited(DragNTool::kCellKey);
}

void Focus::ReAllocUcs(BScene& scene) {
    const bool hover = IsUcsHoverPhase();
    // While hovering, both the scene UCS and any work UCS follow the event. Once an object is in
    // focus and the kind does not drag, only the work UCS is updated and the scene UCS stays as it
    // was.
    if (hover)
        m_ucs.GetM()->ReAllocUcs(scene, m_event.Get(), hover);
    if (BUcs* work = WorkUcsOf(m_choice.Get()))
        work->ReAllocUcs(scene, m_event.Get(), hover);
}

bool Focus::IsBestSnapMask(uint32_t bits) const {
    const Event<double>* ev = m_event.Get();
    const EventSnaps<double>* snaps = ev ? ev->snaps.Get() : nullptr;
    const GeomEventPick<double>* best = snaps ? snaps->SnapPntBestDefer() : nullptr;
    return best && (uint32_t(best->mask) & bits) != 0;
}

bool Focus::ProcessCheck(uint64_t key) const {
    const SnapOpt& opt = SnapOptOfTree();
    const Event<double>* ev = m_event.Get();
    // The snap masks below share no bits, so a candidate with a single mask bit answers yes to at
    // most one snap question. For example, 0x200000 meets 0x300000 and counts as an angle snap,
    // while 0x400000 does not.
    switch (key) {
        case Focus_IsChoicObj::kCellKey:
            return m_choice.Get() != nullptr;
        case Focus_IsNotChoicObj::kCellKey:
            return m_choice.Get() == nullptr;
        case Focus_IsGridSnap::kCellKey:
            return IsBestSnapMask(0x100);
        case Focus_IsAngleSnap::kCellKey:
            return IsBestSnapMask(0x300000);
        case Focus_IsEdgSnap::kCellKey:
            return IsBestSnapMask(0x1C00);
        case Focus_IsSurfSnap::kCellKey:
            return IsBestSnapMask(0x78);
        case Focus_IsPntSnap::kCellKey:
            return IsBestSnapMask(0x78000);
        case Focus_IsPerpSnap::kCellKey:
            return IsBestSnapMask(0x400000);
        case Focus_IsTanSnap::kCellKey:
            return IsBestSnapMask(0x800000);
        case Focus_IsIntSnap::kCellKey:
            return IsBestSnapMask(0x1000000);
        case Focus_IsPivSnap::kCellKey:
            return IsBestSnapMask(0x80000);
        case Focus_IsRulSnap::kCellKey:
            return IsBestSnapMask(0x2000);
        case Focus_IsProjSnap::kCellKey:
            return IsBestSnapMask(0x200);
        case Focus_IsProjPntCnt::kCellKey:
            // The projection points are static, shared by all events; the event's snaps only
            // decide whether they count here.
            return opt.Int(SnapOpt::kProj) != 0 && ev && ev->snaps.Get() &&
                   EventSnaps<double>::ProjPnts().Count() > 0;
        case Focus_IsGridFixMode::kCellKey:
            return opt.Int(SnapOpt::kGridMode) == 1;
        case Focus_IsRulDivMode::kCellKey:
            return opt.Int(SnapOpt::kRulMode) == 0;
        case Focus_IsAnglUserMode::kCellKey:
            return opt.Int(SnapOpt::kAngleMode) == 2;
        default:
            return false;
    }
}

SSlave<Cell> Focus::ProcessObj(const Cell& message) {
    const uint64_t key = message.CellSKey();
    const bool add = key == Focus_AddProjPnt::kCellKey;
    if (!add && key != Focus_ClrProjPnts::kCellKey)
        return SSlave<Cell>();
    Event<double>* ev = m_event.GetM();
    if (ev && ev->snaps.Get()) {
        if (add)
            ev->AddProjPnt();
        else
            EventSnaps<double>::ProjPnts().Reset();
    }
    // The option is switched even when there was no event to take the point: 1 after adding, 0
    // after clearing.
    if (Tag* proj = FocusSnapTag(SnapOpt::kProj))
        if (int* v = proj->IntDirt())
            *v = add ? 1 : 0;
    Refresh();
    return SSlave<Cell>();
}

void Focus::Dirty() {
    if (Choice* c = m_choice.Get())
        c->Dirty();
}

void Focus::Refresh() {
    if (Choice* c = m_choice.Get())
        c->Refresh();
}
