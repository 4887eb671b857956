// The add-to-library tool: its tags, its buttons by library kind, the one
// process at a time, and the clicks, drags and mouse-ups that mark.

#include "library/AddLibTool.h"

#include "data_structures/cell/ValueCells.h"
#include "library/ShapeLibrary.h"
#include "tools/framework/BEvent.h"

namespace {

// A button of the tool: the kinds it is made for (bit k for kind k), its
// label, cell (row, column), size, type (0 toggle, 3 set), value and tag.
struct AddLibButRow {
    unsigned kinds;
    AddLibTool::Button link;
    const char* label;
    int row, column, size, type, value, tag;
};

// Turns a kind into its bit, so that one row can serve several kinds: kOpenings is 8 | 16 = 24,
// and ChangeMode finds kind 3 in it because 24 & 8 is not zero.
constexpr unsigned K(int k) {
    return 1u << k;
}
constexpr unsigned kOpenings = K(3) | K(4);
constexpr unsigned kFences = K(5) | K(6);
constexpr unsigned kAllButShingles = K(3) | K(4) | K(5) | K(6) | K(8) | K(9);
// The interval row of a kind: -4 beside an opening's three rows, else -2.
constexpr int kIntRow = 0x7fff;

// clang-format off
constexpr AddLibButRow kAddLibButs[] = {
    {kOpenings, AddLibTool::kButToolRect, "Tool Rect", -1, 1, 3, 0, 0, kAlToolRect},
    {kOpenings, AddLibTool::kButHole, "Hole", -2, 1, 3, 0, 0, kAlHole},
    {kOpenings, AddLibTool::kButRectangle, "Rectangle", -2, 3, 3, 3, 0, kAlHoleRectLine},
    {kOpenings, AddLibTool::kButPolyLine, "Poly-Line", -2, 5, 3, 3, 1, kAlHoleRectLine},
    {kOpenings, AddLibTool::kButBase, "Set Wall", -3, 1, 3, 0, 0, kAlBase},
    {kFences, AddLibTool::kButBase, "Fence Axis", -1, 1, 3, 0, 0, kAlBase},
    {K(7) | K(8) | K(9), AddLibTool::kButBase, "Set Base", -1, 1, 3, 0, 0, kAlBase},
    {kAllButShingles, AddLibTool::kButIntervals, "Intervals", kIntRow, 1, 3, 0, 0, kAlInt},
    {kAllButShingles, AddLibTool::kButX, "X", kIntRow, 3, 0, 3, 0, kAlIntAxis},
    {kAllButShingles, AddLibTool::kButY, "Y", kIntRow, 4, 0, 3, 1, kAlIntAxis},
    {kAllButShingles, AddLibTool::kButZ, "Z", kIntRow, 5, 0, 3, 2, kAlIntAxis},
    {kAllButShingles, AddLibTool::kButIntClr, "clr", kIntRow, 6, 0, 0, 0, kAlIntClr},
    {K(7), AddLibTool::kButPivot, "Set Pivot", -2, 1, 3, 0, 0, kAlPivot},
    {K(7), AddLibTool::kButUp, "%u", -2, 1, 0, 0, 0, kAlDirUp},
    {K(7), AddLibTool::kButStraight, "%s", -2, 2, 0, 0, 0, kAlDirStraight},
    {K(7), AddLibTool::kButDown, "%d", -2, 3, 0, 0, 0, kAlDirDown},
    {K(7), AddLibTool::kButPivotClr, "clr", -2, 4, 0, 0, 0, kAlPivotClr},
    {K(8), AddLibTool::kButPivot, "Set Pivot", -3, 1, 3, 0, 0, kAlPivot},
    {K(8), AddLibTool::kButPivot2, "Set Pivot2", -3, 1, 3, 0, 0, kAlPivot2},
    {K(8), AddLibTool::kButPivotClr, "clr", -3, 3, 0, 0, 0, kAlPivotClr},
    {kFences, AddLibTool::kButGround, "Set Ground", -3, 1, 3, 0, 0, kAlBottom},
    {K(5), AddLibTool::kButPattern, "Pattern", -4, 1, 3, 0, 0, kAlPattern},
    {K(5), AddLibTool::kButStartEnd, "Start-End", -5, 1, 3, 0, 0, kAlStartEnd},
    {K(6), AddLibTool::kButStartEnd, "Start-End", -4, 1, 3, 0, 0, kAlStartEnd},
};
// Indexed by tag - kAlBase, so the order has to follow AddLibTag. A name left out at the end would
// still compile and give AllocTags a null name.
constexpr const char* kAddLibTagNames[kAddLibTagCount] = {
    "base_bool",
    "int_bool",
    "int_axis",
    "int_clr",
    "pivot",
    "pivot2",
    "pivot_clr",
    "dir_up",
    "dir_straight",
    "dir_down",
    "startend_bool",
    "bottom_bool",
    "pattern_bool",
    "centaxis_bool",
    "toolrect_bool",
    "hole_bool",
    "hole_rect_line",
};
// clang-format on

}  // namespace

// The tags must exist before DefaultTags writes them. The calls name the class because a virtual
// call in a constructor does not reach a further derived class anyway.
AddLibTool::AddLibTool() {
    AddLibTool::AllocTags();
    AddLibTool::DefaultTags();
    AddLibTool::Reset();
}

AddLibTool::~AddLibTool() {
    m_second.ResetObj();
    m_first.ResetObj();
}

void AddLibTool::AllocTags() {
    if (TagCount() >= kAlTagEnd)
        return;
    if (TagCount() <= kStepOffset)
        CsTool::AllocTags();
    // Goes on from the tags already there, so a second call adds nothing. An index below kAlBase
    // belongs to the base and has no entry in the name table.
    for (int t = TagCount(); t < kAlTagEnd; ++t)
        if (t >= kAlBase)
            AddTag(kAddLibTagNames[t - kAlBase], new IntCell(0));
}

void AddLibTool::DefaultTags() {
    // Before the tool's own tags are made, GetTagM must not be asked for them, so just the base
    // defaults are set.
    if (TagCount() < kAlTagEnd) {
        CsTool::DefaultTags();
        return;
    }
    for (int t = kAlTagEnd - 1; t >= kAlBase; --t)
        if (int* v = GetTagM(t)->IntDirt())
            *v = 0;
    CsTool::DefaultTags();
    // Comes after the base defaults so that this 0 is the value that stays.
    if (int* v = GetTagM(kFix)->IntDirt())
        *v = 0;
}

int AddLibTool::Phase() const {
    return TagCount() > kPhase ? GetTag(kPhase)->Int() : 0;
}

void AddLibTool::SetPhase(int p) {
    if (int* v = GetTagM(kPhase)->IntDirt())
        *v = p;
}

int AddLibTool::Kind() const {
    return m_browser ? m_browser->Kind() : -1;
}

void AddLibTool::DropHandles() {
    // The current handle may be one of the two about to be destroyed. It is released first, so
    // that the tool does not keep a current handle that is gone; a current handle of the base is
    // left alone.
    if (CurHnd() && (CurHnd() == m_first.Get() || CurHnd() == m_second.Get()))
        ReleaseCurHnd();
    m_first.ResetObj();
    m_second.ResetObj();
}

void AddLibTool::Reset() {
    ToolButsM().buts.Reset();
    // The button list is now empty, so an index kept from before would point at nothing.
    ToolButsM().pressed = -1;
    for (SSlave<UcsBut>& l : m_buts)
        l.ReleaseFromRef();
    // The flags alone are cleared. The numbers in base, startEnd, ground and pattern keep their
    // old values and count again once a process sets the flag.
    settings.baseSet = settings.startEndSet = settings.groundSet = settings.patternSet = false;
    for (DynamicArray<Range<double>>& iv : settings.intervals)
        iv.Reset();
    settings.pivots.Reset();
    settings.hole.Reset();
    subtype = 0;
    DropHandles();
    CsTool::Reset();
}

void AddLibTool::ChangeMode(int n) {
    Reset();
    // The browser has to change before Kind() is read below, since the kind comes from its current
    // index.
    if (m_browser)
        m_browser->ChangeLibIndex_LOCK(n, true);
    const int k = Kind();
    if (k >= 3 && k <= 9)
        for (const AddLibButRow& r : kAddLibButs) {
            if (!(r.kinds & K(k)))
                continue;
            const int row = r.row == kIntRow ? (k == 3 || k == 4 ? -4 : -2) : r.row;
            // Buttons with the same tag form a choice: X, Y and Z write 0, 1 and 2 into
            // kAlIntAxis. No kind has two rows with the same link, so a slot of m_buts is filled
            // once per mode. Rows may share a cell, as "Set Pivot" and "%u" do for kind 7; Refresh
            // then shows one of them at a time.
            m_buts[r.link] = AddBToolButton(r.column, row, r.size, r.type, r.value, r.label, *GetTagM(r.tag));
        }
    Dirty();
    Refresh();
}

bool AddLibTool::IsHndProcess() const {
    return TagCount() >= kAlTagEnd && ReadMarks().AnyProcess();
}

void AddLibTool::ResetHndProcess() {
    AddLibMarks m = ReadMarks();
    m.ResetProcesses();
    WriteMarks(m);
}

AddLibMarks AddLibTool::ReadMarks() const {
    AddLibMarks m;
    // Tags that are not there yet keep the 0 of a new AddLibMarks.
    for (int t = kAlBase; t < kAlTagEnd && t < TagCount(); ++t)
        m.Tag(t) = GetTag(t)->Int();
    return m;
}

// Equal values are skipped on purpose: a write through IntDirt marks the tag, and Refresh takes a
// marked process tag that is not 0 for one just switched on.
void AddLibTool::WriteMarks(const AddLibMarks& m) {
    for (int t = kAlBase; t < kAlTagEnd && t < TagCount(); ++t)
        if (GetTag(t)->Int() != m.Tag(t))
            if (int* v = GetTagM(t)->IntDirt())
                *v = m.Tag(t);
}

void AddLibTool::Show(Button b, bool on) {
    if (UcsBut* but = m_buts[b].Get())
        but->shown = on ? 1 : 0;
}

void AddLibTool::Refresh() {
    if (Phase() > 0 && TagCount() >= kAlTagEnd) {
        // 1. Switching one process on switches the others off, quietly.
        bool changed[kAddLibTagCount];
        // The change flags are collected before the marks are rewritten. With kAlInt on and
        // kAlHole newly switched on, changed[15] is true, and KeepOneProcess leaves kAlHole as the
        // one process at 1.
        for (int t = kAlBase; t < kAlTagEnd; ++t)
            changed[t - kAlBase] = GetTag(t)->IsDirty();
        AddLibMarks m = ReadMarks();
        m.KeepOneProcess(changed);
        for (int t = kAlBase; t < kAlTagEnd; ++t)
            if (int* v = GetTagM(t)->IntM())
                *v = m.Tag(t);
        // Reads a button press as a request and sets its tag back to 0, so that one press acts
        // once.
        auto take = [&](int tag) {
            int* v = GetTagM(tag)->IntM();
            if (!v || *v == 0)
                return false;
            *v = 0;
            return true;
        };
        // 2. The axis and clear buttons belong to the interval process.
        if (m_buts[kButIntervals].Get()) {
            const bool on = GetTag(kAlInt)->Int() != 0;
            for (Button b : {kButX, kButY, kButZ, kButIntClr})
                Show(b, on);
            if (on && take(kAlIntClr))
                for (DynamicArray<Range<double>>& iv : settings.intervals)
                    iv.Reset();
        }
        const int kind = Kind();
        // 3. A connecting shingle: a pivot, then its directions.
        if (kind == 7) {
            const bool connect = subtype == 10;
            if (connect && take(kAlPivotClr))
                settings.pivots.Reset();
            // Counted after the clear request, so the buttons already match the emptied list.
            const bool any = settings.pivots.Count() > 0;
            Show(kButPivot, connect && !any);
            for (Button b : {kButUp, kButStraight, kButDown, kButPivotClr})
                Show(b, connect && any);
        }
        // 4. An element: its first pivot, then its second.
        if (kind == 8) {
            if (take(kAlPivotClr))
                settings.pivots.Reset();
            // With no pivot the first button shows, with one the second, and with two just "clr".
            const int n = settings.pivots.Count();
            Show(kButPivot, n == 0);
            Show(kButPivot2, n == 1);
            Show(kButPivotClr, n >= 1);
        }
        // 5. The outline kind belongs to the hole process.
        if (m_buts[kButHole].Get()) {
            const bool on = GetTag(kAlHole)->Int() != 0;
            Show(kButRectangle, on);
            Show(kButPolyLine, on);
        }
    }
    // The buttons stand beside the scene's box, not the base's handles.
    const Box2<double> box = ToolButsM().area;
    // The base refresh may set its own box, so the area saved above is put back if it was set.
    CsTool::Refresh();
    if (box.set)
        ToolButsM().area = box;
}

void AddLibTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    if (!IsPhased())
        return;
    CsTool::Draw(vpt, flags);
}

bool AddLibTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const {
    return IterHndOf(link, state, first, {m_first.Get(), m_second.Get(), m_origin.Get(), m_depth.Get()});
}

void AddLibTool::FirstMouseClick(BEvent& event, BScene& scene) {
    CsTool::FirstMouseClick(event, scene);
    // The phase must be above 0 before Refresh, which otherwise skips the button steps.
    SetPhase(1);
    // The buttons show by their processes from the first drawing on.
    Dirty();
    Refresh();
}

void AddLibTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    if (!IsHndProcess())
        return;
    const int phase = Phase();
    const Vec3<double> p = event.CalcSnapOut_leg();
    // Phase 3 makes no further handle; both picks are there and wait for the mouse-up.
    if (phase == 1 || phase == 2) {
        SObject<HndLeg>& slot = phase == 1 ? m_first : m_second;
        slot.MoveObj(new HndLeg(p, phase == 1 ? kFirstHndNumber : kSecondHndNumber));
        SetCurHnd(slot.Get());
        m_last = slot.Get();
        SetPhase(phase + 1);
    }
    const HndLeg* last = m_last.Get();
    if (!last)
        return;
    // Phase() is read again because the click may have advanced it: a click in phase 1 ends in 2
    // and stores A, the next ends in 3 and stores B.
    if (Phase() == 2)
        a = last->Pos();
    else if (Phase() == 3)
        b = last->Pos();
}

int AddLibTool::MouseMove(BEvent& event, BScene& scene) {
    if (const int r = CsTool::MouseMove(event, scene))
        return r;
    if (!CurHnd())
        return 0;
    // Dragging keeps the pick equal to its handle, so the mouse-up works with the final position
    // and not with the clicked one.
    if (const HndLeg* last = m_last.Get()) {
        if (Phase() == 2)
            a = last->Pos();
        else if (Phase() == 3)
            b = last->Pos();
    }
    return 8;
}

int AddLibTool::MouseUp(BEvent& event, BScene& scene) {
    if (CsTool::MouseUp(event, scene) != 0)
        return 8;
    CSys<double> f;
    const BUcs* ucs = WorkUcsC();
    // Without a frame, a work UCS or the tool's tags nothing can be measured, so the picks and the
    // phase stay as they are.
    if (!m_hasCs || !CalcToolRCSys(f) || !ucs || TagCount() < kAlTagEnd)
        return 8;
    AddLibMarks m = ReadMarks();
    AddLibPicks picks;
    picks.phase = Phase();
    picks.a = a;
    picks.b = b;
    const CSys<double>& u = ucs->RCSysC();
    // Works on copies of the marks and picks. A process of two picks finds phase 2 on the first
    // mouse-up, consumes nothing and keeps its handle; after the second click it finds phase 3 and
    // completes. Setting the ground needs one pick and completes at phase 2.
    CompleteAddLibProcess(m, picks, settings, f, u.O, u.K, Kind(), subtype, event.ViewThresh());
    WriteMarks(m);
    // Back in phase 1 the next click makes a new first handle. The interval, tool rectangle and
    // hole marks stay on after completion, so a poly-line takes one point per click without
    // pressing its button again.
    if (picks.consumed) {
        DropHandles();
        SetPhase(1);
    }
    // The stored result can change which buttons show: for kind 8 the first pivot replaces "Set
    // Pivot" with "Set Pivot2".
    Dirty();
    Refresh();
    return 8;
}
