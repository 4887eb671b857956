#pragma once
// Handles of the click-to-place sketch tools: the coordinate-system handle
// (a pixel glyph in the tool's work plane, dragged on the plane, carrying
// the tool's other handles or its origin or first axis), the depth handle
// (height above the plane on the normal through the pivot) and the origin
// handle (the plane's trace in side views, dragged along the normal in grid
// steps). The owning tool is reached through CsHndTool, which the sketch
// tool base implements.

#include "foundation/Box.h"
#include "tools/framework/HndLeg.h"

class BEvent;

// What these handles need of their tool.
class CsHndTool {
public:
    virtual ~CsHndTool() = default;
    virtual const Tool<double>& HndTool() const = 0;
    // Whether the tool holds a tool coordinate system, and it.
    virtual bool IsToolCsys() const = 0;
    virtual bool CalcToolCsys(CSys<double>& out) const = 0;
    virtual const BUcs* WorkUcsC() const = 0;
    virtual BUcs* WorkUcsM() = 0;
    virtual const HndLeg* PivotHndC() const = 0;
    virtual Tag* DepthTag() = 0;
    // The box of the tool's UCS handles in work-plane coordinates.
    virtual bool CalcUcsHndsBoxCS(Box2<double>& out) const = 0;
    virtual void ToolCSysOriginModif(const Vec3<double>& p) = 0;
    virtual void ToolCSysINormModif(const Vec3<double>& d) = 0;
    // Marks the tool's "ToolRayCs" tag dirty.
    virtual void DirtyToolRayCs() = 0;
};

// Glyph and drag flags of a coordinate-system handle.
inline constexpr int kCsHnd_LineJ = 1;
inline constexpr int kCsHnd_LineI = 2;
inline constexpr int kCsHnd_DoubleI = 4;
inline constexpr int kCsHnd_DoubleJ = 8;
inline constexpr int kCsHnd_Cross = 16;
inline constexpr int kCsHnd_SetI = 64;
inline constexpr int kCsHnd_SetIDir = 128;
inline constexpr int kCsHnd_Pivot = 256;
inline constexpr int kCsHnd_CarryAll = 512;
inline constexpr int kCsHnd_GripOnly = 1024;

class CsHnd : public HndLeg {
public:
    CsHndTool* tool = nullptr;
    int flags = 0;

    CsHnd(const V3& p, int32_t n, CsHndTool* t, int f) : HndLeg(p, n), tool(t), flags(f) {}

    bool IsUcsHnd() const override { return true; }
    const BUcs* WorkUcs() const override { return tool ? tool->WorkUcsC() : nullptr; }
    bool IsDisabledVpt(e_Alignment a) const override { return a == 0 || !enabled; }
    bool IsGripONLY(e_Alignment) const override { return (flags & kCsHnd_GripOnly) != 0; }
    bool IsPivot() const override { return (flags & kCsHnd_Pivot) != 0; }
    bool CanBePivot() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    // The glyph of the first flag of 16, 4, 8, 1, 2 (else a point), sized in
    // pixels at the handle; nothing without the tool's system, edge-on or
    // disabled.
    bool Draw(Vpt<double>& vpt) override;
    // On the work plane; a pivot (or flag 512) carries the tool's other
    // handles and sets the tool origin; flags 64 and 128 turn the tool's I.
    void MoveHnd_leg(const BEvent& event) override;
};

class DepthHnd : public HndLeg {
public:
    CsHndTool* tool;

    // At pos with number 1, valued by the tool's "Depth" tag.
    DepthHnd(const V3& p, CsHndTool& t);

    bool IsUcsHnd() const override { return false; }
    bool IsDisabledVpt(e_Alignment a) const override { return a == 1 || !enabled; }
    bool IsGripONLY(e_Alignment a) const override { return !IsDisabledVpt(a) && a != 0; }
    bool IsDepthHnd() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    bool Draw(Vpt<double>& vpt) override;
    // The depth from the cursor (nearest point on the normal in 3D, the
    // snapped point in axis views), grid-rounded unless snapped to geometry.
    void MoveHnd_leg(const BEvent& event) override;
    // At the pivot plus the depth along the tool system's K.
    void RefreshPos();
    void DrawDim(Vpt<double>& vpt) const;

private:
    double Depth() const;
};

class OriginHnd : public HndLeg {
public:
    CsHndTool* tool;

    // At the work UCS origin with number 0.
    explicit OriginHnd(CsHndTool& t);

    bool IsUcsHnd() const override { return false; }
    bool IsDisabledVpt(e_Alignment a) const override { return a != 0 || !enabled; }
    bool IsGripONLY(e_Alignment) const override { return false; }
    bool IsOriginHnd() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    bool Draw(Vpt<double>& vpt) override;
    // Moves the work plane along its normal in grid steps with every handle;
    // depth handles keep their tops.
    void MoveHnd_leg(const BEvent& event) override;
};

// The parameters of the mutually nearest points of two lines; false for
// parallel or perpendicular directions (t1 and t2 untouched).
bool MinDistLineLine(double& t1, double& t2, const Vec3<double>& p1, const Vec3<double>& d1,
                     const Vec3<double>& p2, const Vec3<double>& d2);
// The parameter of p's foot on the line o + t·d (0 for a zero direction);
// out the foot (o for a zero direction).
double ProjPntToRayFnc(const Vec3<double>& p, const Vec3<double>& o, const Vec3<double>& d);
double ProjPntToRayFnc(Vec3<double>& out, const Vec3<double>& p, const Vec3<double>& o,
                       const Vec3<double>& d);
