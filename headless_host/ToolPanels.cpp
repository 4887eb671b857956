// The active tool's view panel: made by the tool's panel callback at
// activation, its values read and written through the tool's get and set
// callbacks; the script's panel commands reach it at once.

#include <cstdlib>
#include <ostream>

#include "headless_host/PanelForms.h"

void HeadlessHost::PanelDescribeView(HostXPanelID panel, const HostXPanelData* data, HostXPanelGetFunc* get,
                                     HostXPanelSetFunc* set) {
    Panel* p = s_current->FindPanel(panel);
    if (!p)
        return;
    PanelDescribe(panel, data);
    p->get = get;
    p->set = set;
}

void HeadlessHost::PanelViewInst(HostXPanelID panel, void* inst) {
    if (Panel* p = s_current->FindPanel(panel))
        p->inst = inst;
}

void* HeadlessHost::PanelControlData(HostXPanelID panel, uint32_t cid) {
    Panel* p = s_current->FindPanel(panel);
    Panel::Control* c = p ? p->Find(cid) : nullptr;
    return c ? c->ctlData : nullptr;
}

namespace {

// What a thumbnail's draw callback draws, printed one call a line; a
// runaway drawing is cut short.
struct CanvasLog {
    std::ostream* out = nullptr;
    int lines = 0;
    bool Take() {
        constexpr int kMaxLines = 1000;
        return ++lines <= kMaxLines;
    }
};

void CanvasBox(void* data, int r, int g, int b, int x, int y, int w, int h) {
    auto* log = static_cast<CanvasLog*>(data);
    if (log->Take())
        *log->out << "  thumb box " << r << " " << g << " " << b << " " << x << " " << y << " " << w << " "
                  << h << "\n";
}

void CanvasLine(void* data, int r, int g, int b, int x0, int y0, int x1, int y1) {
    auto* log = static_cast<CanvasLog*>(data);
    if (log->Take())
        *log->out << "  thumb line " << r << " " << g << " " << b << " " << x0 << " " << y0 << " " << x1
                  << " " << y1 << "\n";
}

void CanvasText(void* data, int r, int g, int b, int x, int y, const char* text) {
    auto* log = static_cast<CanvasLog*>(data);
    if (log->Take())
        *log->out << "  thumb text " << r << " " << g << " " << b << " " << x << " " << y << " "
                  << headless::Show(text) << "\n";
}

// A pixel count of a canvas: a whole number from lo to 100000.
bool ParsePixels(const std::string& w, int lo, int& out) {
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || *end != 0 || v < lo || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::string HeadlessHost::PanelCanvasAction(HostXPanelID id, Panel& p, const std::vector<std::string>& a) {
    using headless::Show;
    Panel::Control* c = p.FindByName(a[1]);
    if (!c)
        return "panel: no control " + Show(a[1].c_str());
    const std::string label = Show(c->label.c_str());
    if (a[0] == "items") {
        // The items as the host asks them when the control opens.
        const int n = c->ItemCount();
        if (n < 0)
            return "panel: " + label + " has no items";
        m_out << "panel items " << label << " " << n << ":";
        for (int i = 0; i < n; ++i)
            m_out << " " << Show(c->Item(i).c_str());
        m_out << "\n";
        return "";
    }
    if (c->kind != HOST_XCTL_THUMBNAIL)
        return "panel: " + label + " is not a thumbnail";
    if (a[0] == "draw") {
        // draw <control> [<w> <h>]: the canvas size is kept for clicks.
        if (a.size() == 4 && !(ParsePixels(a[2], 1, c->canvasW) && ParsePixels(a[3], 1, c->canvasH)))
            return "panel: draw takes a canvas of 1 to 100000 pixels each way";
        m_out << "panel draw " << label << " " << c->canvasW << " " << c->canvasH << "\n";
        CanvasLog log{&m_out, 0};
        const HostXPanelDrawFuncs funcs = {&log, CanvasBox, CanvasLine, CanvasText};
        if (c->draw)
            c->draw(id, c->cid, &funcs, c->canvasW, c->canvasH);
        if (log.lines > 1000)
            m_out << "  thumb calls " << log.lines << " (cut)\n";
        return "";
    }
    // click <control> <x> <y>: a click on a pixel of the canvas.
    int x = 0, y = 0;
    if (!ParsePixels(a[2], 0, x) || !ParsePixels(a[3], 0, y) || x >= c->canvasW || y >= c->canvasH)
        return "panel: click needs a pixel of the " + std::to_string(c->canvasW) + " by " +
               std::to_string(c->canvasH) + " canvas";
    m_out << "panel click " << label << " " << x << " " << y << "\n";
    // The canvas rectangle, as the host gives it with the click.
    int region[4] = {0, 0, c->canvasW, c->canvasH};
    if (c->zoom)
        c->zoom(id, c->cid, x, y, region, 1);
    return "";
}
