#pragma once
// The base of the click-to-place sketch tools: the fifteen base tags, the
// work UCS, the tool coordinate system kept in the work UCS's coordinates
// (so it follows the UCS), the origin and depth handles, the "FIX", "DEF",
// "step", "2D" and "3D" buttons and the mouse protocol: buttons first, the
// first click places the system, later clicks go to the sub-tool.
//
// Bodies by operation: CsTool.cpp (tags, defaults, binders, conversions),
// CsToolFrame.cpp (the system and its modifiers), CsToolMouse.cpp (clicks
// and drags), CsToolRefresh.cpp (refresh and drawing), CsToolButtons.cpp.

#include <initializer_list>

#include "data_structures/cell/Tag.h"
#include "tools/framework/BTool.h"
#include "tools/framework/CsHnd.h"
#include "tools/framework/UcsConstr.h"
#include "tools/sketch/cs/CsArea.h"
#include "view/Ucs.h"

class GObj;

class CsTool : public BTool, public CsHndTool {
    CELL_DECLARE_KEYS(BTool, "CsTool")
    static Cell* Create() { return nullptr; }

    enum : int {
        kFix,
        kPhase,
        kDef,
        kWorkUcs,
        kToolRayCs,
        kToolRayBuff,
        kDepthType,
        kDepth,
        kDepthButt,
        kOrientHV,
        kArea,
        kClone,
        kStep,
        kStepDist,
        kStepOffset,
        kTagCount
    };

    // AllocTags, then Reset.
    CsTool();
    ~CsTool() override;

    // On an empty list "Fix" first; with 1 to 14 tags the missing base tags
    // in order; with more nothing.
    void AllocTags() override;
    // "Clone", "Area", "OrientHV", "DepthButt", "Depth", "DepthType",
    // "ToolRayBuff", "ToolRayCs", "WorkUcs", "Def", "Phase", then "Fix".
    void DefaultTags() override;
    // The single default setters the sub-tools' own DefaultTags call.
    void CloneDefault();
    void AreaDefault();
    void OrientHVDefault();
    void DepthButtDefault();
    void DepthDefault();
    void DepthTypeDefault();
    void ToolRayCsDefault();
    void WorkUcsDefault();
    void DefDefault();
    void PhaseDefault();

    bool IsUcsTool() const override { return true; }
    bool IsPhased() const override;
    // The origin handle at state.x == first, the depth handle after it.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override;
    // A copy of the tool system; without one the default frame I (1,0,0),
    // J (0,0,1), K (0,1,0) at the origin and false.
    bool CalcToolRCSys(CSys<double>& out) override;
    // The tool system from the work UCS and "ToolRayCs", rebuilt when the
    // ray or the UCS changed; false without a work UCS (type -1). A ray
    // direction shorter than 1e-10 becomes (1, 0, 0) in the tag.
    bool RefreshToolCsys();

    // 0 when a tool button took the press, 6 after the first click, 7 after
    // a later one.
    int MouseDown(BEvent& event, BScene& scene) override;
    int MouseHover(BEvent& event, BScene& scene) override;
    // A handle drag: its value with the adjust key when it shows one; else
    // the handle alone, or with "Fix" (or a pivot) every handle the pivot
    // can move, by one vector.
    int MouseMove(BEvent& event, BScene& scene) override;
    int MouseUp(BEvent& event, BScene& scene) override;
    // While dirty and phased: the system, the button box, the origin
    // handle, the depth buttons and handle, the "DEF" button's state.
    void Refresh() override;
    void Reset() override;
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;

    // Marks the ray and the area; with a depth also every cell linked to
    // "Depth".
    virtual void DirtyToolCsys();
    // The work UCS origin moved by offset in its plane: the tool system
    // stays where it is in the world.
    virtual void WorkUcsOriginModif(const Vec2<double>& offset);
    virtual bool IsPivotHnd() const = 0;
    virtual void FirstMouseClick(BEvent& event, BScene& scene);
    virtual void NextMouseClick(BEvent& event, BScene& scene);
    virtual const HndLeg* PivotHnd() const = 0;

    // The origin, first axis and plane offsets below take values from panels
    // and handles: one that is not finite changes nothing. Each puts the ray
    // into the UCS plane; the system follows at the next RefreshToolCsys.
    void ToolCSysOriginModif(const Vec3<double>& p) override;
    void ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& ip);
    void ToolCSysINormModif(const Vec3<double>& n) override;
    // The origin handle's active flag.
    void RefreshOrigin(bool active);
    // The depth handle becomes current (the stair panels edit the height
    // through it).
    void SetDepthHndActive();
    // "Depth" with "DepthType" 1, else 0.
    double CalcDepthVal() const;
    // Every live cell linked to "Depth" marked (dead links dropped); the
    // depth for writing, or null.
    double* DepthDirtSynap();

    // Panel conversions between world points and the work UCS's coordinates.
    // Each answers one static buffer of its own, overwritten by the next call:
    // host thread only, and the caller copies the result before converting
    // again. Null in (or no work UCS, or a point that is not finite) gives
    // null out, so a panel set callback changes nothing.
    const double* ConvHndPosLWtoUCS(const double* p) const;
    const double* ConvHndPosUCStoLW(const double* p) const;

    CsArea* AreaM();
    CsCloned* CloneM();
    const CsCloned* CloneC() const;
    // The tool's box in its work plane (the button area the tool buttons are
    // placed with).
    const Box2<double>& ToolBox() { return ToolButsM().area; }

    // Binders of the forwarding tags (HCell::SetExTagAt): a second Set
    // replaces the first binding; derived tools bind their own ExTags the
    // same way.
    void SetStep(Tag& target) { SetExTagAt(kStep, target); }
    void ReleaseStep() { ReleaseExTagAt(kStep); }
    void SetStepDist(Tag& target) { SetExTagAt(kStepDist, target); }
    void ReleaseStepDist() { ReleaseExTagAt(kStepDist); }
    void SetStepOffset(Tag& target) { SetExTagAt(kStepOffset, target); }
    void ReleaseStepOffset() { ReleaseExTagAt(kStepOffset); }
    // Binds "Step" and "StepDist" to the owner's tags and adds a "step"
    // toggle on the owner's switch at the place given (x in the row, y the
    // row).
    void SetStepSnap(Tag& step, Tag& dist, Vec2<int> place);
    // Whether step snapping is on ("Step" bound and on).
    bool IsStepOn() const;
    // The step of step snapping: false unless it is on and "StepDist" is a
    // finite value above 0 (rounding and the step labels divide by it).
    bool CalcStepDist(double& step) const;
    // "Fix" follows the option tag; the "FIX" toggle on it.
    void IniFix(Tag& opt);
    // The "DEF" toggle on "Def", shown while ShapeMP gives a shape.
    void IniDefBut();
    // The current viewport button group: the right-down one, made shown by
    // the global "ToolButtons" option when the tool has none.
    ButGroup<double>& ToolButGrpRD();
    // The mode buttons of a shape sketcher in the current group: a choice
    // per label on mode (values 0 up, from cell (firstX, 1) on), the pop-up
    // on "OrientHV" left of them, the "Width" and "Dim" toggles at (1, 0)
    // and (3, 0). The pop-up and "Width" are enabled only while the global
    // option prim holds its item 1.
    void IniShapeButs(BTag& mode, std::initializer_list<const char*> labels, int firstX, BTag& width,
                      BTag& dim, int prim);

    // The shape library the tool places shapes of (not owned); null for none.
    void SetShapeLib(CornShapeSource* lib) { m_lib = lib; }
    CornShapeSource* ShapeLib() const { return m_lib; }
    // The shape a panel edits: the library's chosen preset (its index first
    // wrapped into the preset count and stored back) when it is valid; else
    // null.
    GObj* ShapeMP();

    // The depth handle at the tool origin (a refresh makes it while
    // "DepthType" is not -1; tools with their own depth make it directly).
    void AllocDepthHnd();
    DepthHnd* DepthHndM() { return m_depth.GetM(); }
    OriginHnd* OriginHndM() { return m_origin.GetM(); }
    const SSlave<UcsBut>& DepthBut(int value) const { return value == 0 ? m_but2D : m_but3D; }
    const SSlave<UcsBut>& FixBut() const { return m_butFix; }
    const SSlave<UcsBut>& DefBut() const { return m_butDef; }

    // CsHndTool
    const Tool<double>& HndTool() const override { return *this; }
    bool IsToolCsys() const override { return m_hasCs; }
    bool CalcToolCsys(CSys<double>& out) const override;
    const BUcs* WorkUcsC() const override;
    BUcs* WorkUcsM() override;
    const HndLeg* PivotHndC() const override { return PivotHnd(); }
    Tag* DepthTag() override { return GetTagTM(kDepth); }
    bool CalcUcsHndsBoxCS(Box2<double>& out) const override;
    void DirtyToolRayCs() override;

protected:
    // A click with the adjust-clone key held asks an enabled "Clone" for
    // copies.
    void CloneKeySwitch(const BEvent& event);
    const BRay3<double>* ToolRay() const;
    BRay3<double>* ToolRayDirt();
    // RefreshToolCsys, then a copy of the system; false without one.
    bool CalcFreshToolCsys(CSys<double>& out);
    // The event snapped through the scene's engine, on the work plane when
    // onPlane, the global UCS is on and the work UCS is set.
    void SnapEvent(BEvent& event, BScene& scene, bool onPlane);
    // The "2D" and "3D" buttons while "DepthButt" is on, the depth handle,
    // its active flag and place.
    void RefreshDepth();

    // ---- handle slots of the shape sketchers (CsToolSlots.cpp)

    // A new handle of this tool in slot (the old one goes).
    HndLeg* NewSlotHnd(SObject<HndLeg>& slot, const Vec3<double>& p, int32_t number, int flags);
    // The slot's handle kept on the work plane; nothing without a handle or
    // a work UCS.
    void UcsConstrainSlot(SObject<HndLeg>& slot);
    // The slot's handle kept on the work plane and moved with pivot (in
    // frame when set).
    void PivotConstrainSlot(SObject<HndLeg>& slot, const SObject<HndLeg>& pivot, const CSys<double>* frame);
    // The slot holds the current handle.
    bool IsCurSlot(const SObject<HndLeg>& slot) const { return slot.Get() && CurHnd() == slot.Get(); }
    // The slot's handle made current; nothing for an empty slot.
    void SetCurSlot(const SObject<HndLeg>& slot) {
        if (const HndLeg* h = slot.Get())
            SetCurHnd(h);
    }

    bool m_hasCs = false;
    CSys<double> m_cs;
    SObject<OriginHnd> m_origin;
    SObject<DepthHnd> m_depth;
    SSlave<UcsBut> m_but2D;
    SSlave<UcsBut> m_but3D;
    SSlave<UcsBut> m_butFix;
    SSlave<UcsBut> m_butDef;
    CornShapeSource* m_lib = nullptr;  // not owned
};
