#pragma once
// The angle sketcher: a sweep about a centre. The first click places the
// centre, the second the radius point (radius and zero direction), the
// third the angle point. A segment handle shows one step of a series and,
// in mode 2, a scale handle sits on the radius line; with step snapping the
// arc length at the mean radius snaps to the step. The rotate, radial-clone,
// angle-measuring and spiral stair tools hold one.

#include <cstdint>

#include "tools/framework/UcsBut.h"
#include "tools/sketch/cs/CsTool.h"

class UcsBut;
class Viewport;

class AngleTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "AngleTool")
    static AngleTool* Create() { return new AngleTool; }

    enum : int { kMode = CsTool::kTagCount, kRadius, kAngle, kAngleSeg, kScale, kSegCount, kAngTagCount };
    // Values of "Mode" (ec_TAngleMode): mode 2 adds the scale handle; 0 and
    // 1 are alike.
    enum : int32_t { kModePlain, kModePlainToo, kModeScale, kModeCount };
    static constexpr int32_t kCentHndNumber = 1;
    static constexpr int32_t kRadHndNumber = 2;
    static constexpr int32_t kAngHndNumber = 3;
    static constexpr int32_t kSegHndNumber = 2;
    static constexpr int32_t kScaleHndNumber = 3;
    // "Scale" a mode 2 tool starts with at its third click.
    static constexpr double kIniScale = 0.5;

    AngleTool();
    ~AngleTool() override;

    // With fewer than the base tags the base's first, then "Mode", "Radius",
    // "Angle", "AngleSeg", "Scale", "SegCount"; with more nothing.
    void AllocTags() override;
    // "Scale", "AngleSeg", "Angle", "Radius", "Mode", then the base defaults.
    void DefaultTags() override;
    // The radius, angle, segment and scale edits, then the base refresh.
    void Refresh() override;
    // The five handles, then the base reset.
    void Reset() override;
    // Centre, radius, angle, segment, scale, then the base's two handles.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override;
    // The base drag, then the value of the dragged handle; 8 always.
    int MouseMove(BEvent& event, BScene& scene) override;
    bool IsPivotHnd() const override { return m_cent.Get() != nullptr; }
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;
    const HndLeg* PivotHnd() const override { return m_cent.Get(); }

    // Bind and unbind "SegCount"; the tool is marked dirty, so its segment
    // handle follows at the next refresh.
    void SetSegCount(Tag& t);
    void ReleaseSegCount();

    // The guides, the step label, the radius and depth labels when dims is
    // set and the angle mark when angleDim is set.
    void DrawHelpers(Viewport& vpt, bool dims, bool angleDim);

    int32_t Mode() const;
    double Radius() const;
    double Angle() const;
    double AngleSeg() const;
    double Scale() const;
    // "SegCount", 0 while unbound.
    int SegCount() const;
    const HndLeg* CentHnd() const { return m_cent.Get(); }
    const HndLeg* RadHnd() const { return m_rad.Get(); }
    const HndLeg* AngHnd() const { return m_ang.Get(); }
    const HndLeg* SegHnd() const { return m_seg.Get(); }
    const HndLeg* ScaleHnd() const { return m_scale.Get(); }

private:
    CsHnd* NewHnd(const Vec3<double>& p, int32_t number, int flags);
    // A constraint on the work UCS pivoting about h.
    void PivotAbout(HndLeg* hnd, const HndLeg* about);
    void ResetAngHnd();
    void SetPhase(int v);
    int Phase() const;
    // Rounds the arc length at the mean radius to the step; false when
    // there is no step or no mean radius.
    bool SnapAngleToStep(const CSys<double>& cs);
    void RefreshRadius();
    void RefreshAngle();
    void RefreshAngleSeg();
    void RefreshScale();
    // Radius point turned by a about the tool system (not turned without
    // one).
    Vec3<double> TurnedRadius(double a);
    // Restores the last refreshed value of a tag that a panel set to
    // something not finite.
    void KeepFinite(int tag, double last);

    SObject<HndLeg> m_cent;
    SObject<HndLeg> m_rad;
    SObject<HndLeg> m_ang;
    SObject<HndLeg> m_seg;
    SObject<HndLeg> m_scale;
    // Buttons the embedding tools may link; the tool reads neither.
    SSlave<UcsBut> m_but1;
    SSlave<UcsBut> m_but2;
    double m_lastRadius = 0.0;
    double m_lastAngle = 0.0;
    double m_lastAngleSeg = 0.0;
    double m_lastScale = 0.0;
    int m_lastSegCount = 0;
};
