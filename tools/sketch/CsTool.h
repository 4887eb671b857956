#pragma once
// The base of the click-to-place sketch tools: the fifteen base tags, the
// work UCS, the tool coordinate system, the pivot (origin) and depth
// handles and the mouse dispatch of first and later clicks.
//
// Least: the scene's snap engine does not snap the event here (the host
// binding's snapped point is taken).

#include "data_structures/cell/Tag.h"
#include "tools/framework/BTool.h"
#include "tools/framework/CsHnd.h"
#include "tools/sketch/CsArea.h"
#include "view/Ucs.h"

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
    // The pivot handle, then the depth handle.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int mode) const override;
    // The tool system; without one the fixed axes I (1,0,0), J (0,0,1), K
    // (0,1,0) at the origin and false.
    bool CalcToolRCSys(CSys<double>& out) override;
    // From the work UCS and the "ToolRayCs" ray (origin and first axis in
    // work-UCS coordinates); false without a work UCS axis.
    bool RefreshToolCsys();

    int MouseDown(BEvent& event, BScene& scene) override;
    int MouseHover(BEvent& event, BScene& scene) override;
    int MouseMove(BEvent& event, BScene& scene) override;
    int MouseUp(BEvent& event, BScene& scene) override;
    void Reset() override;
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;

    virtual void DirtyToolCsys() { m_csDirty = true; }
    virtual void WorkUcsOriginModif(const Vec2<double>& offset);
    virtual bool IsPivotHnd() const { return m_pivot.Get() != nullptr; }
    virtual void FirstMouseClick(BEvent& event, BScene& scene);
    virtual void NextMouseClick(BEvent& event, BScene& scene);
    virtual HndLeg* PivotHnd() { return m_pivot.GetM(); }

    // The origin, first axis and plane offsets below take values from panels
    // and handles: one that is not finite changes nothing.
    void ToolCSysOriginModif(const Vec3<double>& p) override;
    void ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& i);
    void ToolCSysINormModif(const Vec3<double>& d) override;
    void RefreshOrigin(bool shown);
    // The depth handle becomes current (the stair panels edit the height
    // through it).
    void SetDepthHndActive();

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
    // toggle at the button place given.
    void SetStepSnap(Tag& step, Tag& dist, Vec2<int> place);
    // The "DEF" toggle on "Def".
    void IniDefBut();

    // The pivot handle at the tool origin and the depth handle above it.
    void AllocHnds();
    DepthHnd* DepthHndM() { return m_depth.GetM(); }

    // CsHndTool
    const Tool<double>& HndTool() const override { return *this; }
    bool IsToolCsys() const override { return m_hasCs; }
    bool CalcToolCsys(CSys<double>& out) const override;
    const BUcs* WorkUcsC() const override;
    BUcs* WorkUcsM() override;
    const HndLeg* PivotHndC() const override { return m_pivot.Get(); }
    Tag* DepthTag() override { return GetTagTM(kDepth); }
    bool CalcUcsHndsBoxCS(Box2<double>& out) const override;
    void DirtyToolRayCs() override;

protected:
    // A click with the first key held asks an enabled "Clone" for copies.
    void CloneKeySwitch(const BEvent& event);
    const BRay3<double>* ToolRay() const;
    BRay3<double>* ToolRayDirt();
    // The tool system rebuilt first when an origin or axis change left it
    // stale; false without one.
    bool CalcFreshToolCsys(CSys<double>& out);

    bool m_hasCs = false;
    bool m_csDirty = false;
    CSys<double> m_cs;
    SObject<CsHnd> m_pivot;
    SObject<DepthHnd> m_depth;
};
