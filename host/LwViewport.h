#pragma once
// The host's viewport: refreshed from the tool event of a mouse-down (view
// axis, pixel size, screen axes and, in perspective views, the camera ray)
// and from the wire-draw access of a draw callback, through which all drawing
// reaches the host. The host draws only lines, circles and text at world
// positions, so the pixel-space primitives draw nothing here.

#include "foundation/Vec.h"
#include "host/sdk/HostSdk.h"
#include "tools/framework/Viewport.h"
#include "view/Vpt.h"

// A host triple of doubles as a vector.
inline Vec3<double> HostVec(const double v[3]) {
    return Vec3<double>(v[0], v[1], v[2]);
}

class CSnap;

class LwViewport : public Viewport {
public:
    // Pixel size until the first refresh.
    static constexpr double kDefaultPixSize = 1.0 / 6300.0;

    // One perspective down as the host described it.
    struct DownRecord {
        Vec3<double> pos, pixelH, pixelV, view, axis;
    };

    LwViewport();
    ~LwViewport() override = default;

    // For drawing: keeps the access (not owned; null draws nothing), takes
    // the view axis and pixel size from it and, with a snap engine, draws
    // the engine's result.
    void RefreshDraw(HostWireDraw* access, const CSnap* snap);
    // From a mouse-down. In perspective views, the distance along the camera
    // ray of the event position's projection onto it (the projection point);
    // in the other views the viewport threshold. A null event changes nothing
    // and gives the threshold.
    double RefreshDown(const HostToolEvent* event);

    HostWireDraw* Access() const { return m_access; }
    const Vec3<double>& ScrAxisX() const { return m_scrX; }
    const Vec3<double>& ScrAxisY() const { return m_scrY; }
    const Vec3<double>& ScrAxisZ() const { return m_scrZ; }
    // The last perspective down's position projected onto the camera ray;
    // false (cleared) after any other down.
    bool ProjPnt(Vec3<double>& out) const;
    const DownRecord& Down(int i) const { return m_down[i & 1]; }
    int NextDown() const { return m_next; }

    // --- the framework's slots
    bool CalcPlatfGrid(double& /*du*/, double& /*dv*/) const override { return false; }
    bool TestPnt(const V2& /*pix*/) const override { return false; }
    void SetColor(e_Col /*col*/) override {}
    void DRAW_LINE(const V3& a, const V3& b, e_Col col) override;
    void DRAW_LINE_BOLD(const V3& a, const V3& b, e_Col col) override { DRAW_LINE(a, b, col); }
    void DRAW_LINE_PIX(const V2&, const V2&, e_Col) override {}
    void DRAW_LINE_PIX_FAST(const V2&, const V2&) override {}
    void DRAW_LINE_DOT_PIX(const V2&, const V2&, int, e_BrushSize, e_Col) override {}
    void DRAW_LINE_DASH_PIX(const V2&, const V2&, int, int, e_Col) override {}
    // Brush sizes 0, 2, 3, 4: circles of radius 0.05, 0.1, 0.2, 0.4; other
    // sizes draw nothing.
    void DRAW_PNT(const V3& p, e_BrushSize brush, e_Col col) override;
    void DRAW_PNT_PIX(const V2&, e_BrushSize, e_Col) override {}
    void DRAW_PNT_PIX_FAST(const V2&, e_BrushSize) override {}
    void DRAW_TEXT(const V3& p, const char* text, e_Col col) override;
    void DRAW_TEXT_PIX(const V2&, e_Cage9, const char*, unsigned, e_Col) override {}
    // Text pix pixels up or right of p, along the reference system's J or I
    // axis in 3-D views, along the view's world axes in axis views.
    void DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Col col) override;
    void DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Col col) override;
    int NurbsDiv() const override;
    int WghtDigits() const override;
    int KnotDigits() const override;
    // The scale of an object at a position on screen: unchanged here.
    bool CalcObjPixScale(double& /*scale*/, const V3& /*p*/) const { return true; }

    // Host line style of a colour: 1 for colours 2 and 8, else 0.
    static int LineStyle(e_Col col);

private:
    // The direction of pix pixels up (vertical) or right in this view.
    V3 ScreenDir(bool vertical) const;
    void PerspectiveFactor();

    HostWireDraw* m_access = nullptr;
    Vec3<double> m_scrX, m_scrY, m_scrZ;
    Vec3<double> m_proj;
    bool m_projSet = false;
    DownRecord m_down[2];
    int m_next = 0;
    int m_downs = 0;  // perspective downs recorded, up to 2
};

class BEvent;

// Index of the first handle under the event's cursor (within the grip size
// of its viewport), or -1: none hit, count 0, or no viewport.
int viewportSnapHandle(const Vec3<double>* handles, int count, const BEvent& event);

// The distance as text 20 pixels from corner c, away from the corner's
// sides towards a and b; nothing for a distance of exactly 0 or without an
// access. True when drawn.
bool drawDistanceToCorner(HostWireDraw* access, const Vec3<double>& a, const Vec3<double>& c,
                          const Vec3<double>& b, double distance);
void drawTextToCorner(HostWireDraw* access, const Vec3<double>& a, const Vec3<double>& c,
                      const Vec3<double>& b, const char* text);
