#pragma once
// The thumbnail surface of one canvas cell: the unit square (y up) mapped
// onto the cell's pixels (y down) through the host panel's draw functions.

#include "library/BThumbDraw.h"
#include "sdk/HostSdk.h"

class CThumbDraw : public BThumbDraw {
public:
    // A cell of size pixels whose top-left corner is at (x0, y0).
    CThumbDraw(const HostXPanelDrawFuncs* draw, int size, int x0, int y0)
        : m_draw(draw), m_size(size), m_x0(x0), m_y0(y0) {}

    void DRAW_LINE_SEG(const Vec2<double>& p, const Vec2<double>& q, int colour) override;
    void DRAW_TEXT(const char* text, const Vec2<double>& p, int colour) override;
    // The pixel a point of the unit square falls on.
    void Map(const Vec2<double>& p, int& x, int& y) const;
    // The red, green and blue of a panel colour number (grey outside the
    // table).
    static void PanelRGB(int colour, int& r, int& g, int& b);

private:
    const HostXPanelDrawFuncs* m_draw;
    int m_size;
    int m_x0;
    int m_y0;
};
