#pragma once
// The add-to-library tool: a sketch tool whose first click places its frame
// on the automatic work UCS; its buttons, by the library kind chosen in the
// browser, switch one marking process on (AddLibMarks), whose one or two
// further clicks make handles; the mouse-up that completes the process
// stores it in the tool's Shape3dSettings and drops the handles.
//
// Bodies: AddLibTool.cpp (tags, buttons, refresh, clicks), AddLibToolDraw.cpp
// (the guides and the tool box).

#include "library/AddLibMarks.h"
#include "library/Shape3dSettings.h"
#include "tools/sketch/cs/CsTool.h"

class BShapeLibrary;
class GObj;
class Viewport;

class AddLibTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "AddLibTool")
    static AddLibTool* Create() { return new AddLibTool; }

    // The viewport buttons the tool can make (one link each).
    enum Button : int {
        kButToolRect,
        kButHole,
        kButRectangle,
        kButPolyLine,
        kButBase,  // "Set Wall", "Fence Axis" or "Set Base"
        kButIntervals,
        kButX,
        kButY,
        kButZ,
        kButIntClr,
        kButPivot,
        kButUp,
        kButStraight,
        kButDown,
        kButPivotClr,
        kButPivot2,
        kButGround,
        kButPattern,
        kButStartEnd,
        kButCount
    };
    // The handle numbers of the two picks.
    static constexpr int32_t kFirstHndNumber = 1;
    static constexpr int32_t kSecondHndNumber = 2;

    AddLibTool();
    ~AddLibTool() override;

    // With 32 tags or more nothing; else the base tags when missing, then
    // the seventeen of AddLibTag.
    void AllocTags() override;
    // Tags 31 down to 15 to 0, the base defaults, then "Fix" 0.
    void DefaultTags() override;
    // No buttons, the marks but the tool rectangle cleared, sub-type 0, no
    // handles; then the base reset (phase 0).
    void Reset() override;
    // While phased: one process at a time, which buttons are shown, the
    // clear requests; always the base refresh.
    void Refresh() override;
    // Nothing until phased; then the base drawing.
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;
    // The first and second handle, then the base's origin and depth handles.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override;
    // 8 after a released button; else the completed process stored (see
    // AddLibMarks), 8.
    int MouseUp(BEvent& event, BScene& scene) override;
    // The base's answer when it has one; 0 without a current handle; else A
    // or B follows the last handle, 8.
    int MouseMove(BEvent& event, BScene& scene) override;
    bool IsPivotHnd() const override { return m_first.Get() != nullptr; }
    // The base's first click, phase 1.
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    // With a process on, phase 1 makes the first handle, 2 the second.
    void NextMouseClick(BEvent& event, BScene& scene) override;
    const HndLeg* PivotHnd() const override { return m_first.Get(); }

    // Reset, browser index n made current, the buttons of its kind, refresh.
    void ChangeMode(int n);
    bool IsHndProcess() const;
    void ResetHndProcess();
    // The process guides (the owner draws them after Draw).
    void DrawHelpers(Viewport& vpt);
    // The tool's button box: the box of the scene's points and curve ends
    // in the work UCS; only while phased.
    void RefreshToolBoxFromScene(const GObj& scene);

    // The browser whose kind chooses the buttons (not owned).
    void SetBrowser(BShapeLibrary* lib) { m_browser = lib; }
    BShapeLibrary* Browser() const { return m_browser; }
    // The current library kind; -1 without a browser.
    int Kind() const;
    const SSlave<UcsBut>& ButtonLink(Button b) const { return m_buts[b]; }
    int Phase() const;

    Shape3dSettings settings;
    int subtype = 0;
    Vec3<double> a, b;

private:
    AddLibMarks ReadMarks() const;
    // The marks written back into the tags (changed ones marked).
    void WriteMarks(const AddLibMarks& marks);
    void SetPhase(int p);
    void DropHandles();
    void Show(Button b, bool on);

    SObject<HndLeg> m_first;
    SObject<HndLeg> m_second;
    // The handle the last click made.
    SSlave<HndLeg> m_last;
    SSlave<UcsBut> m_buts[kButCount];
    BShapeLibrary* m_browser = nullptr;  // not owned
};
