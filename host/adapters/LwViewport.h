#pragma once
// The host's viewport: refreshed from the tool event of a mouse-down (view
// axis, pixel size, screen axes and, in perspective views, the camera ray)
// and from the wire-draw access of a draw callback, through which all drawing
// reaches the host. The host draws lines, circles and text at world
// positions; the pixel-space primitives draw only where the host knows the
// view's window (the stand-in host's extension), which then also gives the
// pixel box, the view's reference system and the camera.

#include "foundation/Vec.h"
#include "sdk/HostSdk.h"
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
    // the view axis and pixel size from it (the whole view from its window
    // when it has one) and, with a snap engine, draws the engine's result.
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

    // The window the last refresh took the view from; null without one.
    const HostViewWindow* Window() const { return m_window ? &m_windowCopy : nullptr; }

    // --- the framework's slots
    bool CalcPlatfGrid(double& /*du*/, double& /*dv*/) const override { return false; }
    // Inside the window's pixel box (edges included); false without one.
    bool TestPnt(const V2& pix) const override;
    void SetColor(e_Col /*col*/) override {}
    void DRAW_LINE(const V3& a, const V3& b, e_Col col) override;
    void DRAW_LINE_BOLD(const V3& a, const V3& b, e_Col col) override { DRAW_LINE(a, b, col); }
    // Pixel lines, points and text through the access's pixel drawing; none
    // without a window. A dotted line goes as dashes of 1 with the spacing
    // as the gap.
    void DRAW_LINE_PIX(const V2& a, const V2& b, e_Col col) override;
    void DRAW_LINE_PIX_FAST(const V2& a, const V2& b) override { DRAW_LINE_PIX(a, b, e_Col(0)); }
    void DRAW_LINE_DOT_PIX(const V2& a, const V2& b, int spacing, e_BrushSize, e_Col col) override;
    void DRAW_LINE_DASH_PIX(const V2& a, const V2& b, int dash, int gap, e_Col col) override;
    // Brush sizes 0, 2, 3, 4: circles of radius 0.05, 0.1, 0.2, 0.4; other
    // sizes draw nothing.
    void DRAW_PNT(const V3& p, e_BrushSize brush, e_Col col) override;
    void DRAW_PNT_PIX(const V2& p, e_BrushSize brush, e_Col col) override;
    void DRAW_PNT_PIX_FAST(const V2& p, e_BrushSize brush) override { DRAW_PNT_PIX(p, brush, e_Col(0)); }
    void DRAW_TEXT(const V3& p, const char* text, e_Col col) override;
    void DRAW_TEXT_PIX(const V2& p, e_Cage9 anchor, const char* text, unsigned flags, e_Col col) override;
    // The window's pixel box and the same box in viewport coordinates (its
    // middle at the view centre); none without a window.
    const Box2<double>* BoxPix() const override { return m_window ? &m_boxPix : nullptr; }
    const Box2<double>* BoxVpt() const override { return m_window ? &m_boxVpt : nullptr; }
    bool IsBoxPix() const override { return m_window; }
    bool IsBox() const override { return m_window; }
    // Text pix pixels up or right of p, along the reference system's J or I
    // axis in 3-D views, along the view's world axes in axis views.
    void DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Col col) override;
    void DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Col col) override;
    int NurbsDiv() const override;
    int WghtDigits() const override;
    int KnotDigits() const override;
    // The scale of an object at a position on screen: unchanged here.
    bool CalcObjPixScale(double& /*scale*/, const V3& /*p*/) const override { return true; }

    // Host line style of a colour: 1 for colours 2 and 8, else 0.
    static int LineStyle(e_Col col);

private:
    // The direction of pix pixels up (vertical) or right in this view.
    V3 ScreenDir(bool vertical) const;
    void PerspectiveFactor();
    // The view from a window: its axis, pixel size, reference system (I
    // right, J up, K = I x J, O the centre), camera and boxes. False, nothing
    // changed, for a window without a pixel size or with an unknown axis.
    bool TakeWindow(const HostViewWindow& w);
    // Forgets the window.
    void DropWindow() { m_window = false; }

    HostWireDraw* m_access = nullptr;
    bool m_window = false;
    HostViewWindow m_windowCopy{};
    Box2<double> m_boxPix, m_boxVpt;
    Vec3<double> m_scrX, m_scrY, m_scrZ;
    Vec3<double> m_proj;
    bool m_projSet = false;
    DownRecord m_down[2];
    int m_next = 0;
    int m_downs = 0;  // perspective downs recorded, up to 2
};

// The distance as text 20 pixels from corner c, away from the corner's
// sides towards a and b; nothing for a distance of exactly 0 or without an
// access. True when drawn.
bool drawDistanceToCorner(HostWireDraw* access, const Vec3<double>& a, const Vec3<double>& c,
                          const Vec3<double>& b, double distance);
void drawTextToCorner(HostWireDraw* access, const Vec3<double>& a, const Vec3<double>& c,
                      const Vec3<double>& b, const char* text);
