// The script's named viewports: the six axis views and perspective views
// from an eye, each with its pixel size and, when the script gives one, a
// window in pixels. Tool events sent in a windowed view carry the cursor's
// pixel position, and its drawing reaches pixels.

#include <cmath>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"

using headless::ParseNumber;
using headless::ParseReal;
using headless::ParseReal3;

namespace {

// The axis views by name and number: the world axis each looks along (with
// its sign) and the axes shown to the right and upwards (with theirs).
struct AxisView {
    const char* name;
    int look, lookSign, right, rightSign, up, upSign;
};
constexpr AxisView kAxisViews[6] = {
    {"right", 0, 1, 2, 1, 1, 1},  {"top", 1, 1, 0, 1, 2, 1},      {"front", 2, 1, 0, -1, 1, 1},
    {"left", 0, -1, 2, -1, 1, 1}, {"bottom", 1, -1, 0, 1, 2, -1}, {"back", 2, -1, 0, 1, 1, 1},
};
constexpr int kPersp = 6;
// Largest window side, in pixels.
constexpr double kMaxWindow = 100000;

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
void Set3(double out[3], double x, double y, double z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
// The unit vector of v, false for a zero one.
bool Unit(double out[3], const double v[3]) {
    const double len = std::sqrt(Dot(v, v));
    if (!(len > 0) || !std::isfinite(len))
        return false;
    Set3(out, v[0] / len, v[1] / len, v[2] / len);
    return true;
}
void Cross(double out[3], const double a[3], const double b[3]) {
    Set3(out, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
// The direction a view looks in: along its axis, or from the eye to the
// centre.
void LookDir(double out[3], const HostViewWindow& w) {
    if (w.axis == kPersp) {
        const double d[3] = {w.center[0] - w.eye[0], w.center[1] - w.eye[1], w.center[2] - w.eye[2]};
        if (!Unit(out, d))
            Set3(out, 0, 0, 0);
        return;
    }
    const AxisView& v = kAxisViews[w.axis];
    Set3(out, 0, 0, 0);
    out[v.look] = v.lookSign;
}

}  // namespace

// viewport <name> right|top|front|left|bottom|back|persp <ex> <ey> <ez>
// [center <x> <y> <z>] [pixel <size>] [window <w> <h>]
bool HeadlessHost::DefineViewport(const std::vector<std::string>& a) {
    const std::string usage =
        "viewport: <name> right|top|front|left|bottom|back|persp <x> <y> <z> [center <x> <y> <z>] "
        "[pixel <size>] [window <w> <h>] expected";
    if (a.size() < 2)
        return Fail(usage);
    NamedView v;
    HostViewWindow& w = v.win;
    w.axis = -1;
    size_t i = 2;
    for (int k = 0; k < 6; ++k)
        if (a[1] == kAxisViews[k].name)
            w.axis = k;
    if (a[1] == "persp") {
        if (!ParseReal3(a, 2, w.eye))
            return Fail(usage);
        w.axis = kPersp;
        i = 5;
    }
    if (w.axis < 0)
        return Fail(usage);
    double pixel = 0.01;
    for (; i < a.size();) {
        double n = 0;
        if (a[i] == "center" && ParseReal3(a, i + 1, w.center)) {
            i += 4;
        } else if (a[i] == "pixel" && i + 1 < a.size() && ParseReal(a[i + 1], n) && n > 0 && n < 1e6) {
            pixel = n;
            i += 2;
        } else if (a[i] == "window" && i + 2 < a.size()) {
            uint32_t ww = 0, hh = 0;
            if (!ParseNumber(a[i + 1], ww) || !ParseNumber(a[i + 2], hh) || ww < 1 || hh < 1 ||
                ww > kMaxWindow || hh > kMaxWindow)
                return Fail("viewport: window of 1 to 100000 pixels each way expected");
            w.box[2] = ww;
            w.box[3] = hh;
            v.windowed = true;
            i += 3;
        } else {
            return Fail(usage);
        }
    }
    double right[3] = {0, 0, 0}, up[3] = {0, 0, 0};
    if (w.axis == kPersp) {
        double look[3] = {0, 0, 0};
        const double d[3] = {w.center[0] - w.eye[0], w.center[1] - w.eye[1], w.center[2] - w.eye[2]};
        if (!Unit(look, d))
            return Fail("viewport: the eye is the centre");
        // Up is the world's y, or z when looking along y.
        double up0[3] = {0, 1, 0};
        if (std::fabs(look[1]) > 0.999)
            Set3(up0, 0, 0, 1);
        double r[3];
        Cross(r, look, up0);
        Unit(right, r);
        Cross(up, right, look);
    } else {
        const AxisView& av = kAxisViews[w.axis];
        right[av.right] = av.rightSign;
        up[av.up] = av.upSign;
    }
    Set3(w.right, right[0] * pixel, right[1] * pixel, right[2] * pixel);
    Set3(w.down, -up[0] * pixel, -up[1] * pixel, -up[2] * pixel);
    m_views[a[0]] = v;
    return true;
}

bool HeadlessHost::ViewEvent(HostToolEvent& e, const NamedView& v, bool atPixel) {
    const HostViewWindow& w = v.win;
    double look[3] = {0, 0, 0};
    LookDir(look, w);
    const double cx = (w.box[0] + w.box[2]) / 2, cy = (w.box[1] + w.box[3]) / 2;
    if (atPixel) {
        const double dx = e.pixel[0] - cx, dy = e.pixel[1] - cy;
        for (int k = 0; k < 3; ++k)
            e.posRaw[k] = w.center[k] + dx * w.right[k] + dy * w.down[k];
    }
    Set3(e.view, look[0], look[1], look[2]);
    Set3(e.pixelH, w.right[0], w.right[1], w.right[2]);
    Set3(e.pixelV, w.down[0], w.down[1], w.down[2]);
    e.window = v.windowed ? &w : nullptr;
    const double toP[3] = {e.posRaw[0] - w.eye[0], e.posRaw[1] - w.eye[1], e.posRaw[2] - w.eye[2]};
    if (w.axis == kPersp) {
        // The depth axis points from the cursor back at the eye.
        const double back[3] = {-toP[0], -toP[1], -toP[2]};
        if (!Unit(e.axis, back))
            Set3(e.axis, 0, 0, 0);
        e.portAxis = -1;
    } else {
        Set3(e.axis, look[0], look[1], look[2]);
        e.portAxis = w.axis % 3;
    }
    if (!v.windowed) {
        e.pixel[0] = e.pixel[1] = 0;
        return true;
    }
    if (atPixel)
        return true;
    // The point the cursor shows on the centre plane: the position itself
    // in an axis view, where the eye sees it through that plane in
    // perspective.
    double on[3] = {e.posRaw[0], e.posRaw[1], e.posRaw[2]};
    if (w.axis == kPersp) {
        const double toC[3] = {w.center[0] - w.eye[0], w.center[1] - w.eye[1], w.center[2] - w.eye[2]};
        const double den = Dot(toP, look);
        if (!(den > 0))
            return false;
        const double t = Dot(toC, look) / den;
        for (int k = 0; k < 3; ++k)
            on[k] = w.eye[k] + toP[k] * t;
    }
    const double s2 = Dot(w.right, w.right);
    const double rel[3] = {on[0] - w.center[0], on[1] - w.center[1], on[2] - w.center[2]};
    e.pixel[0] = cx + Dot(rel, w.right) / s2;
    e.pixel[1] = cy + Dot(rel, w.down) / s2;
    return true;
}

void HeadlessHost::AddViewportCommands() {
    AddCommand("viewport", [this](const std::vector<std::string>& a) { return DefineViewport(a); });
}
