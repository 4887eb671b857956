#pragma once
// The vector sketcher: a pivot and a direction point, with a scale handle on
// the vector (mode 3) or a centre handle at its middle (mode 4). The first
// click places the pivot, the second the direction point; then every point
// is a handle, and the length, scale and scaled length are tags panels edit.
// The move, clone, mirror, scale, measure, extrude and cut tools hold one.

#include <cstdint>

#include "tools/sketch/cs/CsTool.h"

class Viewport;

class VectorTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "VectorTool")
    static VectorTool* Create() { return new VectorTool; }

    enum : int { kMode = CsTool::kTagCount, kDist, kScale, kScaleDist, kVecTagCount };
    // Values of "Mode" (ec_TVecMode): the handles after the second click.
    enum : int32_t {
        kModePivot,   // pivot only
        kModeMove,    // pivot and direction; the direction keeps its length
        kModeDist,    // pivot and direction; either drag changes "Dist"
        kModeScale,   // and a scale handle at "Scale" x "Dist"
        kModeCentre,  // and a centre handle at the middle
        kModeCount
    };
    static constexpr int32_t kPivHndNumber = 1;
    static constexpr int32_t kDirHndNumber = 2;
    static constexpr int32_t kExtraHndNumber = 3;

    VectorTool();
    ~VectorTool() override;

    // With fewer than the base tags the base's first, then "Mode", "Dist",
    // "Scale", "ScaleDist"; with more nothing.
    void AllocTags() override;
    // "ScaleDist", "Scale", "Dist", "Mode", then the base defaults.
    void DefaultTags() override;
    // Panel edits of the mode, length and scale, then the base refresh.
    void Refresh() override;
    // The handles, then the base reset.
    void Reset() override;
    // Modes 3 and 4 only.
    bool IsUcsTool() const override;
    // Pivot, direction, scale, centre, then the base's two handles.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override;
    // The base drag, then the drag applied to the vector; 8 always.
    int MouseMove(BEvent& event, BScene& scene) override;
    bool IsPivotHnd() const override { return m_piv.Get() != nullptr; }
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;
    const HndLeg* PivotHnd() const override { return m_piv.Get(); }

    // m wrapped into 0..4; a new mode answers true and, once the pivot is
    // placed, forces phase 2 with the handles of the mode.
    bool ChangeMode(int m);
    // Swaps the two ends.
    void FlipOrientation();
    // Direction minus pivot in one static buffer (host thread only); null
    // without both handles or with "Dist" 0.
    const Vec3<double>* CalcOffsetVecMP();
    void ChangeOffset(const Vec3<double>& v);
    // Move one handle and the rest with it; a point that is not finite
    // changes nothing.
    void ChangePivotHnd(const Vec3<double>& p);
    void ChangeDirHnd(const Vec3<double>& p);
    void ChangeCentHnd(const Vec3<double>& c);
    // Applies the current handle's drag.
    void ChangeActiveHnd();
    double CalcDist() const;
    // The scale handle's parameter on the pivot-direction line (0 when the
    // two coincide).
    double CalcScale() const;
    DblCell* DistDirtSynap();
    DblCell* ScaleDirtSynap();
    DblCell* ScaleDistDirtSynap();
    // Creates the handles the phase and mode call for that are missing, at p.
    void IniHnds(Vec3<double> p);
    void ResetHnds();
    // Guides, and the dimensions when dims is set.
    void DrawHelpers(Viewport& vpt, bool dims);

    int32_t Mode() const;
    double Dist() const;
    double Scale() const;
    double ScaleDist() const;
    const HndLeg* PivHnd() const { return m_piv.Get(); }
    // The pivot handle for an owner that constrains or places it itself.
    HndLeg* PivHndM() { return m_piv.GetM(); }
    const HndLeg* DirHnd() const { return m_dir.Get(); }
    const HndLeg* ScaleHnd() const { return m_scale.Get(); }
    const HndLeg* CentHnd() const { return m_cent.Get(); }

private:
    HndLeg* NewHnd(const Vec3<double>& p, int32_t number, int flags);
    // The unit vector from the pivot to the direction point; the tool
    // system's first axis when they coincide and there is one.
    Vec3<double> VecDir();
    // Puts h at length along the vector from the pivot (the tool system's
    // first axis for a coordinate-system handle), u the direction for plain
    // handles.
    void FollowAt(HndLeg* h, double length, const Vec3<double>& u);
    void FollowDir(const Vec3<double>& u);
    void FollowCent(const Vec3<double>& u);
    void FollowScale(const Vec3<double>& u);
    void FollowPivot();
    void SetPhase(int v);
    int Phase() const;
    // Restores the last refreshed value of a tag that a panel set to
    // something not finite; true when it did.
    bool KeepFinite(int tag, double last);

    SObject<HndLeg> m_piv;
    SObject<HndLeg> m_dir;
    SObject<HndLeg> m_scale;
    SObject<HndLeg> m_cent;
    int32_t m_lastMode = kModeMove;
    double m_lastDist = 0.0;
    double m_lastScale = 1.0;
    double m_lastScaleDist = 0.0;
};
