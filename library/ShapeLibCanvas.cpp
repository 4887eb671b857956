/*
 * Draws a shape library as a panel of square thumbnails with a scroll bar when there are several
 * pages, and turns clicks on it back into a choice of file or page. drawLib stores the panel and
 * cell sizes and has refreshStages note which preset starts each page; mouseEvent then walks the
 * cells by those stored values. The walks in the three methods must skip presets and wrap rows
 * alike, or clicks and pages drift from the picture. Refresh carries changed tag values into the
 * current slot.
 */
#include <cmath>

#include "library/CThumbDraw.h"
#include "library/Shape.h"
#include "library/ShapeLibrary.h"

namespace {

// The host's panel colours by number, as the headless host draws them.
// clang-format off
constexpr unsigned char kPanelRGB[16][3] = {
    {0, 0, 0},       {40, 40, 40},    {80, 80, 80},    {0, 0, 0},
    {120, 120, 120}, {160, 160, 160}, {200, 200, 200}, {230, 230, 230},
    {255, 255, 255}, {0, 0, 160},     {20, 20, 110},   {0, 120, 0},
    {160, 0, 0},     {200, 120, 0},   {120, 0, 120},   {220, 0, 0},
};
// clang-format on

// Scroll bar: the page track runs between the arrows' lines.
constexpr int kBarEdge = 13;
constexpr int kTrackTop = 12;
constexpr int kTrackBottom = 139;
constexpr int kTrackSpan = 122;

// Without a host table, or with one that lacks drawRGBBox, nothing is drawn, so callers need no
// check of their own.
void Box(const HostXPanelDrawFuncs* d, int r, int g, int b, int x, int y, int w, int h) {
    if (d && d->drawRGBBox)
        d->drawRGBBox(d->data, r, g, b, x, y, w, h);
}

// The host's border at indent 0: four one-pixel edges.
void Border(const HostXPanelDrawFuncs* d, int x, int y, int w, int h) {
    Box(d, 255, 255, 255, x, y, w, 1);
    Box(d, 255, 255, 255, x, y + h - 1, w, 1);
    Box(d, 255, 255, 255, x, y, 1, h);
    Box(d, 255, 255, 255, x + w - 1, y, 1, h);
}

void ScrollBar(const HostXPanelDrawFuncs* d, int W, int H, int page, int pages) {
    Box(d, 209, 209, 209, W - 17, 0, 1, H);
    Box(d, 0, 0, 0, W - 14, 0, 1, H);
    // Both arrows are stacks of rows 1, 3, 5, 7 and 9 pixels wide: the upper one widens downwards
    // from row 3, the lower one upwards from row 145.
    for (int k = 0; k < 5; ++k) {
        Box(d, 0, 0, 0, W - 7 - k, 3 + k, 1 + 2 * k, 1);
        Box(d, 0, 0, 0, W - 7 - k, 145 - k, 1 + 2 * k, 1);
    }
    Box(d, 0, 0, 0, W - kBarEdge, 11, kBarEdge, 1);
    Box(d, 174, 174, 174, W - kBarEdge, 12, kBarEdge, 1);
    Box(d, 0, 0, 0, W - kBarEdge, 136, kBarEdge, 1);
    Box(d, 174, 174, 174, W - kBarEdge, 137, kBarEdge, 1);
    // Each page gets an equal share of the height: with H 144 and 3 pages L is 40, so page 1 is
    // marked from row 52 for 40 rows. L stays a double so that fractions are cut only after the
    // product; a share under one pixel draws no marker.
    const double L = double(H - 24) / pages;
    const int h = int(L);
    if (h > 0)
        Border(d, W - kBarEdge, kTrackTop + int(page * L), kBarEdge, h);
}

}  // namespace

void CThumbDraw::PanelRGB(int colour, int& r, int& g, int& b) {
    // A colour outside the table gives the same grey that drawLib fills the panel with.
    if (colour < 0 || colour >= 16) {
        r = g = b = 130;
        return;
    }
    r = kPanelRGB[colour][0];
    g = kPanelRGB[colour][1];
    b = kPanelRGB[colour][2];
}

void CThumbDraw::Map(const Vec2<double>& p, int& x, int& y) const {
    // Unit coordinates run upwards and pixels downwards, hence the 1 - y: with m_size 100, scale 1
    // and offset 0, the point (0.25, 0.25) lands 25 right of and 75 below the cell's corner. A
    // coordinate that is not finite counts as 0 pixels.
    const double u = (p.x * scale.x + offset.x) * m_size;
    const double v = (1 - p.y * scale.y - offset.y) * m_size;
    // Points far outside the cell are held where an int reaches.
    x = m_x0 + int(std::isfinite(u) ? std::fmax(-1e8, std::fmin(1e8, u)) : 0);
    y = m_y0 + int(std::isfinite(v) ? std::fmax(-1e8, std::fmin(1e8, v)) : 0);
}

void CThumbDraw::DRAW_LINE_SEG(const Vec2<double>& p, const Vec2<double>& q, int colour) {
    if (!m_draw || !m_draw->drawLine)
        return;
    int x0, y0, x1, y1, r, g, b;
    Map(p, x0, y0);
    Map(q, x1, y1);
    PanelRGB(colour, r, g, b);
    m_draw->drawLine(m_draw->data, r, g, b, x0, y0, x1, y1);
}

void CThumbDraw::DRAW_TEXT(const char* text, const Vec2<double>& p, int colour) {
    if (!m_draw || !m_draw->drawText || !text)
        return;
    int x, y, r, g, b;
    Map(p, x, y);
    PanelRGB(colour, r, g, b);
    m_draw->drawText(m_draw->data, r, g, b, x, y, text);
}

int CShapeLibrary::Rows() const {
    return Current() ? LibSlot::RowsInRange(Current()->rows) : 1;
}

// The order matters: the first test makes and reads the preset on first use, so Preset(k) has
// something to return. The last one asks the preset itself.
bool CShapeLibrary::Shown(int k) {
    return IsPresetValid(k) && Preset(k) && Preset(k)->IsPresetValid();
}

void CShapeLibrary::refreshStages() {
    if (PresetCount() == 0 || !Current())
        return;
    m_pageStarts.Reset();
    m_pageStarts.Add(0, 4);
    // A cell of 0 pixels would put every file on one row.
    const int cell = m_cell > 0 ? m_cell : 1;
    int x = 0, row = 0;
    for (int k = 0; k < PresetCount(); ++k) {
        if (!Shown(k))
            continue;
        // With width 300, cell 100 and 2 rows a page takes six shown presets, and the index of the
        // seventh becomes the next page start.
        if (m_width < x + cell) {
            if (++row < Rows()) {
                x = 0;
            } else {
                m_pageStarts.Add(k, 4);
                x = 0;
                row = 0;
            }
        }
        x += cell;
        // A page of -1 asks for the page that holds the chosen file; any other value, such as one
        // set by scrolling, stays.
        if (k == Current()->file && m_page == -1)
            m_page = m_pageStarts.Count() - 1;
    }
}

void CShapeLibrary::drawLib(const HostXPanelDrawFuncs* draw, int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    Box(draw, 130, 130, 130, 0, 0, width, height);
    if (PresetCount() == 0 || !Current())
        return;
    m_width = width;
    m_height = height;
    m_cell = height / Rows();
    // An empty canvas shows only its background.
    if (m_cell <= 0 || width == 0)
        return;
    refreshStages();
    // No page holds the chosen file, for instance because it is not shown, so the panel stays
    // bare.
    if (Kind() != -1 && m_page == -1)
        return;
    const int n = m_pageStarts.Count();
    const int page = WrapPage(n);
    int x = 0, y = 0, row = 0;
    for (int k = m_pageStarts[page]; k < PresetCount(); ++k) {
        if (!Shown(k))
            continue;
        if (m_width < x + m_cell) {
            if (++row >= Rows())
                break;
            x = 0;
            y += m_cell;
        }
        if (k == Current()->file)
            Border(draw, x, y, m_cell, m_cell + 1);
        // A preset that is not a Shape leaves its cell empty, but x still moves on, which keeps
        // later cells where mouseEvent looks for them.
        if (auto* shape = dynamic_cast<Shape*>(Preset(k))) {
            CThumbDraw cell(draw, m_cell, x, y);
            shape->drawShapeThumb(cell, Rows() < 3);
        }
        x += m_cell;
    }
    if (n >= 2)
        ScrollBar(draw, width, height, page, n);
}

// m_page can lie outside the list once the page count has changed: with 3 pages, 4 gives 1 and -1
// gives 2. Adding n is needed because the remainder of a negative number is not positive.
int CShapeLibrary::WrapPage(int n) const {
    return n > 0 ? ((m_page % n) + n) % n : 0;
}

bool CShapeLibrary::mouseEvent(int x, int y) {
    // A call at the same point as the last one is ignored, so a pointer held still does not repeat
    // a scroll step.
    if (PresetCount() == 0 || !Current() || (x == m_lastX && y == m_lastY))
        return false;
    m_lastX = x;
    m_lastY = y;
    const int n = m_pageStarts.Count();
    if (n < 2 || x <= m_width - kBarEdge) {
        if (m_cell <= 0 || n == 0)
            return false;
        int cx = 0, cy = 0, row = 0;
        for (int k = m_pageStarts[WrapPage(n)]; k < PresetCount(); ++k) {
            if (!Shown(k))
                continue;
            if (m_width < cx + m_cell) {
                if (++row >= Rows())
                    return false;
                cx = 0;
                cy += m_cell;
            }
            // Left and top edges lie outside a cell, right and bottom edges inside, so neighbours
            // share no pixel: with cells of 100, x 100 picks the first column and 101 the second.
            if (cx < x && x <= cx + m_cell && cy < y && y <= cy + m_cell) {
                CurrentM()->file = k;
                // Refresh copies dirty tags into the slot, so the tag must hold the new choice as
                // well.
                if (Tag* t = GetTagTM(kFileIndex)) {
                    if (::Cell* c = t->GetM(); c && c->IsInherited(IntCell::kCellKey))
                        static_cast<IntCell*>(c)->m_val = k;
                    t->Dirty();
                }
                return true;
            }
            cx += m_cell;
        }
        return false;
    }
    if (y <= kTrackTop) {
        if (m_page > 0)
            --m_page;
    } else if (y < kTrackBottom) {
        // With more than 122 pages the quotient is 0 and the division below would fail, hence the
        // least step of 1. With 3 pages a step is 40 rows, so a click at y 60 gives page 1.
        const int d = kTrackSpan / n > 0 ? kTrackSpan / n : 1;
        m_page = (y - kTrackTop) / d;
    } else if (m_page < n - 1) {
        ++m_page;
    }
    return true;
}

void CShapeLibrary::Refresh() {
    // Gives a value only for a dirty tag that holds an IntCell, so an untouched tag does not
    // overwrite a slot changed by other calls.
    const auto intTag = [this](int i, int& value) {
        Tag* t = i < TagCount() ? GetTagTM(i) : nullptr;
        const ::Cell* c = t ? t->Get() : nullptr;
        if (!t || !t->IsDirty() || !c || !c->IsInherited(IntCell::kCellKey))
            return false;
        value = static_cast<const IntCell*>(c)->m_val;
        return true;
    };
    int v = 0;
    // The folder goes first because it rebuilds the file list, and the file index below is checked
    // against the new count.
    if (intTag(kDirIndex, v))
        ChangeDirIndex_LOCK(v);
    if (intTag(kFileIndex, v) && CurrentM() && v >= 0 && v < PresetCount())
        CurrentM()->file = v;
    BShapeLibrary::Refresh();
}
