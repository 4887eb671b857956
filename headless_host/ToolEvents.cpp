// The script's tool events: a mouse-down, drag steps and the release sent to
// the active tool's callbacks, held modifier keys, and the tool's wire
// drawing printed line by line.

#include <cmath>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostServices.h"
#include "headless_host/HostText.h"

using headless::ParseNumber;
using headless::ParseReal;
using headless::ParseReal3;

namespace {

// Screen axes of the axis views 0 to 2: the world axis shown to the right
// and the one shown upwards.
constexpr int kRightAxis[3] = {2, 0, 0};
constexpr int kUpAxis[3] = {1, 2, 1};
// Scene length of a pixel unless the script gives the pixel vectors.
constexpr double kPixel = 0.01;

void Set3(double out[3], double x, double y, double z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// The view vectors of a port axis: in an axis view the axis vector and the
// view vector are that axis; in perspective (-1) the axis vector, given,
// points from the cursor back at the eye, and the camera looks along -z.
void ViewDefaults(HostToolEvent& e) {
    if (e.portAxis < 0) {
        Set3(e.pixelH, kPixel, 0, 0);
        Set3(e.pixelV, 0, -kPixel, 0);
        Set3(e.view, 0, 0, -1);
        return;
    }
    const int a = e.portAxis;
    Set3(e.pixelH, 0, 0, 0);
    Set3(e.pixelV, 0, 0, 0);
    Set3(e.axis, 0, 0, 0);
    e.pixelH[kRightAxis[a]] = kPixel;
    e.pixelV[kUpAxis[a]] = -kPixel;
    e.axis[a] = 1;
    Set3(e.view, e.axis[0], e.axis[1], e.axis[2]);
}

}  // namespace

// tool down|drag <x> <y> <z>|at <px> <py> [in <viewport>] [snap <x> <y> <z>]
// [axis 0|1|2] [persp <ax> <ay> <az>] [pixel <hx> <hy> <hz> <vx> <vy> <vz>]
// [view <x> <y> <z>] [amount <d>] [flags <n>]: "amount" is the drag amount
// the host measures (0 at a down unless given), "axis" and "persp" set the view's default
// pixel and view vectors, so the options after them replace those; "in" takes
// the whole view from a named viewport and goes with none of them, and "at"
// (a pixel of the viewport's window) needs it. A drag keeps the down's view.
bool HeadlessHost::ReadToolEvent(const std::vector<std::string>& a, bool down) {
    const std::string what = std::string("tool ") + (down ? "down" : "drag");
    HostToolEvent e = m_toolEvent;
    if (down) {
        e.flags = 0;
        e.dragAmount = 0;
    }
    const bool atPixel = a.size() > 1 && a[1] == "at";
    if (atPixel) {
        if (a.size() < 4 || !ParseReal(a[2], e.pixel[0]) || !ParseReal(a[3], e.pixel[1]))
            return Fail(what + ": at <px> <py> expected");
    } else if (!ParseReal3(a, 1, e.posRaw)) {
        return Fail(what + ": <x> <y> <z> or at <px> <py> expected");
    }
    std::string viewName = down ? "" : m_toolView;
    bool ownView = false, snapGiven = false;
    for (size_t i = 4; i < a.size();) {
        const std::string& w = a[i];
        uint32_t n = 0;
        if (w == "in" && i + 1 < a.size()) {
            if (m_views.find(a[i + 1]) == m_views.end())
                return Fail(what + ": no viewport " + a[i + 1]);
            if (!down && a[i + 1] != m_toolView)
                return Fail(what + ": a drag stays in the down's viewport");
            viewName = a[i + 1];
            i += 2;
        } else if (w == "snap" && ParseReal3(a, i + 1, e.posSnap)) {
            snapGiven = true;
            i += 4;
        } else if (w == "axis" && i + 1 < a.size() && ParseNumber(a[i + 1], n) && n <= 2) {
            e.portAxis = static_cast<int>(n);
            ViewDefaults(e);
            ownView = true;
            i += 2;
        } else if (w == "persp" && ParseReal3(a, i + 1, e.axis)) {
            e.portAxis = -1;
            ViewDefaults(e);
            ownView = true;
            i += 4;
        } else if (w == "pixel" && ParseReal3(a, i + 1, e.pixelH) && ParseReal3(a, i + 4, e.pixelV)) {
            ownView = true;
            i += 7;
        } else if (w == "view" && ParseReal3(a, i + 1, e.view)) {
            ownView = true;
            i += 4;
        } else if (w == "amount" && i + 1 < a.size() && ParseReal(a[i + 1], e.dragAmount)) {
            i += 2;
        } else if (w == "flags" && i + 1 < a.size() && ParseNumber(a[i + 1], n)) {
            e.flags = static_cast<int>(n);
            i += 2;
        } else {
            return Fail(what + ": bad option " + w);
        }
    }
    if (!viewName.empty() && ownView)
        return Fail(what + ": a named viewport gives the whole view");
    if (viewName.empty()) {
        if (atPixel)
            return Fail(what + ": at needs a viewport with a window");
        e.window = nullptr;
        e.pixel[0] = e.pixel[1] = 0;
    } else {
        const NamedView& v = m_views[viewName];
        if (atPixel && !v.windowed)
            return Fail(what + ": at needs a viewport with a window");
        if (!ViewEvent(e, v, atPixel))
            return Fail(what + ": the position lies behind the eye of " + viewName);
    }
    if (!snapGiven)
        Set3(e.posSnap, e.posRaw[0], e.posRaw[1], e.posRaw[2]);
    if (down) {
        Set3(m_toolDownPos, e.posRaw[0], e.posRaw[1], e.posRaw[2]);
        m_toolView = viewName;
    }
    for (int k = 0; k < 3; ++k) {
        e.deltaRaw[k] = down ? 0 : e.posRaw[k] - m_toolDownPos[k];
        e.deltaSnap[k] = down ? 0 : e.posSnap[k] - m_toolDownPos[k];
    }
    m_toolEvent = e;
    return true;
}

void HeadlessHost::AddToolCommands() {
    // A fresh host shows the top view (axis 1).
    m_toolEvent.portAxis = 1;
    ViewDefaults(m_toolEvent);
    AddCommand("key", [this](const std::vector<std::string>& a) {
        uint32_t k = 0;
        if (a.size() != 2 || (a[0] != "down" && a[0] != "up") || !ParseNumber(a[1], k) || k > 31)
            return Fail("key: down|up <key 0 to 31> expected");
        if (a[0] == "down")
            m_keysDown |= 1u << k;
        else
            m_keysDown &= ~(1u << k);
        return true;
    });
    // The processor threads the host reports from here on ("auto": the
    // machine's).
    AddCommand("threads", [this](const std::vector<std::string>& a) {
        uint32_t n = 0;
        if (a.size() != 1 || (a[0] != "auto" && (!ParseNumber(a[0], n) || n > 1024)))
            return Fail("threads: auto or a count 0 to 1024 expected");
        headless::ForceHostThreads(a[0] == "auto" ? -1 : int(n));
        return true;
    });
    AddCommand("tool", [this](const std::vector<std::string>& a) {
        if (a.empty())
            return Fail("tool: down, drag, up or draw expected");
        HostToolInstance inst = m_tool.instance;
        if (a[0] == "down" || a[0] == "drag") {
            const bool down = a[0] == "down";
            // Without move, drags go to adjust (handle 0).
            if (down ? !m_toolFuncs.down : !m_toolFuncs.move && !m_toolFuncs.adjust)
                return Fail("tool " + a[0] + ": the active tool has no such callback");
            if (!ReadToolEvent(a, down))
                return false;
            if (down)
                m_out << "tool down result " << m_toolFuncs.down(inst, &m_toolEvent) << "\n";
            else if (!m_toolFuncs.move)
                m_out << "tool adjust " << m_toolFuncs.adjust(inst, &m_toolEvent, 0) << "\n";
            else {
                m_toolFuncs.move(inst, &m_toolEvent);
                m_out << "tool drag\n";
            }
            return !m_failed;
        }
        if (a[0] == "up" && a.size() == 1) {
            if (!m_toolFuncs.up)
                return Fail("tool up: the active tool has no such callback");
            m_toolFuncs.up(inst, &m_toolEvent);
            m_out << "tool up\n";
            return !m_failed;
        }
        // The tool's help line for the last event.
        if (a[0] == "help" && a.size() == 1) {
            if (!m_toolFuncs.help)
                return Fail("tool help: the active tool has no such callback");
            const char* text = m_toolFuncs.help(inst, &m_toolEvent);
            m_out << "tool help " << (text ? headless::Show(text) : std::string("none")) << "\n";
            return !m_failed;
        }
        if (a[0] == "draw" && (a.size() == 1 || (a.size() == 3 && a[1] == "in"))) {
            if (!m_toolFuncs.draw)
                return Fail("tool draw: the active tool has no such callback");
            // In a named viewport, or in the view of the last event.
            HostToolEvent view = m_toolEvent;
            if (a.size() == 3) {
                auto it = m_views.find(a[2]);
                if (it == m_views.end())
                    return Fail("tool draw: no viewport " + a[2]);
                ViewEvent(view, it->second, false);
            }
            const double* h = view.pixelH;
            HostWireDraw draw;
            headless::FillPrintingWireDraw(draw, m_out, std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]),
                                           view.portAxis, view.window);
            m_out << "tool draw\n";
            m_toolFuncs.draw(inst, &draw);
            return !m_failed;
        }
        return ToolCycle(a);
    });
}
