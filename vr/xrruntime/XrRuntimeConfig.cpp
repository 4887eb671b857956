// The runtime's settings from STAVORA_XR_RUNTIME, items separated by ';':
//   "nohmd"                  no head-mounted system
//   "view0=<w>x<h>", "view1=<w>x<h>"  recommended image sizes (512 x 512)
//   "frames=<n>"             the session ends (stopping) after n frames
//   "shots=<f>,<f>..."       frames whose eye images are written as PNG
//   "png=<folder>"           where: <folder>/frame<f>_left.png, _right.png
//   "head=<x>,<y>,<z>[,<yaw degrees>]"  the head in the stage space
//   "ipd=<m>", "fov=<half-angle degrees>"
//   "hands=both|left|right|off"  the controllers that are on
//   "lstick=<x>,<y>[@<from>-<to>]", "rstick=..."  stick values, by frames
//   "trigger=<l>,<r>", "squeeze=<l>,<r>", "click=<l>,<r>" (stick clicks)
//   "buttons=<letters of ABXY>"  the face buttons held
//   "formats=<n>,<n>..."     the swapchain formats offered (Vulkan numbers)
//   "images=<n>"             images a swapchain (3)
//   "failacquire=<n>"        the n-th image acquire of a session fails

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

namespace {

// The extra %c catches trailing text: "640x480" converts two items and passes, "640x480p" converts
// three and fails. Sides must lie in 1 to 16384, and w and h keep their values on failure.
bool ParseSize(const std::string& text, uint32_t& w, uint32_t& h) {
    unsigned a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%ux%u%c", &a, &b, &tail) != 2 || a < 1 || b < 1 || a > 16384 || b > 16384)
        return false;
    w = a;
    h = b;
    return true;
}

// Comma-separated numbers, at least min and at most max of them, each finite.
bool ParseFloats(const std::string& text, float* out, int min, int max, int& n) {
    // out needs room for max numbers and may be partly filled when the result is false, so callers
    // parse into a local array. n tells how many were read.
    n = 0;
    size_t at = 0;
    while (n < max) {
        const size_t end = text.find(',', at);
        const std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        char* stop = nullptr;
        const double v = std::strtod(item.c_str(), &stop);
        // An empty item, as in "1,,2" or after a closing comma, fails, and so do trailing
        // characters, infinities and NaN.
        if (item.empty() || *stop != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6)
            return false;
        out[n++] = float(v);
        if (end == std::string::npos)
            return n >= min;
        at = end + 1;
    }
    // Reached when a comma follows the last permitted number: "1,2,3" with max 2 is an error, not
    // cut to two.
    return false;
}

// A whole decimal number from 0 to most. One too large for long long is clamped by strtoll to the
// largest value, which the comparison with most then refuses.
bool ParseCount(const std::string& text, int64_t most, int64_t& out) {
    if (text.empty() || text[0] == '-')
        return false;
    char* stop = nullptr;
    const long long v = std::strtoll(text.c_str(), &stop, 10);
    if (*stop != '\0' || v < 0 || v > most)
        return false;
    out = v;
    return true;
}

bool ParseCounts(const std::string& text, int64_t most, std::vector<int64_t>& out) {
    out.clear();
    size_t at = 0;
    // At most 64 numbers; a list that goes on after the 64th is refused.
    while (out.size() < 64) {
        const size_t end = text.find(',', at);
        int64_t v = 0;
        if (!ParseCount(text.substr(at, end == std::string::npos ? std::string::npos : end - at), most, v))
            return false;
        out.push_back(v);
        if (end == std::string::npos)
            return true;
        at = end + 1;
    }
    return false;
}

// Appends one script to the hand's list. "0,1@10-20" gives x 0, y 1 for frames 10 to 20; without
// '@' the frame range keeps the defaults of StickScript. Nothing is appended unless the whole text
// is valid.
bool ParseStick(const std::string& text, std::vector<StickScript>& out) {
    StickScript s;
    const size_t at = text.find('@');
    float v[2];
    int n = 0;
    if (!ParseFloats(text.substr(0, at), v, 2, 2, n) || std::fabs(v[0]) > 1 || std::fabs(v[1]) > 1)
        return false;
    s.x = v[0];
    s.y = v[1];
    if (at != std::string::npos) {
        const std::string range = text.substr(at + 1);
        const size_t dash = range.find('-');
        if (dash == std::string::npos || !ParseCount(range.substr(0, dash), 1 << 30, s.from) ||
            !ParseCount(range.substr(dash + 1), 1 << 30, s.to) || s.to < s.from)
            return false;
    }
    if (out.size() >= 64)
        return false;
    out.push_back(s);
    return true;
}

// Two numbers, left hand first, both within lo and hi. out is written after both have passed, so a
// bad item keeps the earlier setting.
bool ParsePair(const std::string& text, float out[2], float lo, float hi) {
    float v[2];
    int n = 0;
    if (!ParseFloats(text, v, 2, 2, n) || v[0] < lo || v[0] > hi || v[1] < lo || v[1] > hi)
        return false;
    out[0] = v[0];
    out[1] = v[1];
    return true;
}

// Applies one key=value item to the settings. False means an unknown key or a bad value, and
// ReadConfig then reports the item.
bool ParseItem(const std::string& key, const std::string& value, Config& c) {
    float v[4];
    int n = 0;
    if (key == "view0" || key == "view1") {
        const int i = key[4] - '0';
        return ParseSize(value, c.viewWidth[i], c.viewHeight[i]);
    }
    if (key == "frames")
        return ParseCount(value, 1 << 30, c.frames);
    if (key == "shots")
        return ParseCounts(value, 1 << 30, c.shots);
    if (key == "png") {
        c.pngFolder = value;
        return !value.empty();
    }
    if (key == "head") {
        if (!ParseFloats(value, v, 3, 4, n))
            return false;
        std::memcpy(c.head, v, sizeof c.head);
        // The optional fourth number is the yaw in degrees, kept in radians: 90 becomes about
        // 1.571. With three numbers the yaw is reset to 0.
        c.headYaw = n == 4 ? float(v[3] * 3.14159265358979 / 180.0) : 0.0f;
        return true;
    }
    if (key == "ipd") {
        if (!ParseFloats(value, v, 1, 1, n) || v[0] < 0 || v[0] > 1)
            return false;
        c.ipd = v[0];
        return true;
    }
    if (key == "fov") {
        if (!ParseFloats(value, v, 1, 1, n) || v[0] < 1 || v[0] > 80)
            return false;
        c.fovHalf = float(v[0] * 3.14159265358979 / 180.0);
        return true;
    }
    if (key == "hands") {
        const bool left = value == "both" || value == "left", right = value == "both" || value == "right";
        if (!left && !right && value != "off")
            return false;
        c.handOn[0] = left;
        c.handOn[1] = right;
        return true;
    }
    // Repeated items add scripts to the same hand, where other keys replace the earlier value;
    // StickAt settles overlaps.
    if (key == "lstick" || key == "rstick")
        return ParseStick(value, c.sticks[key[0] == 'l' ? 0 : 1]);
    if (key == "trigger")
        return ParsePair(value, c.trigger, 0, 1);
    if (key == "squeeze")
        return ParsePair(value, c.squeeze, 0, 1);
    if (key == "click") {
        float p[2];
        if (!ParsePair(value, p, 0, 1))
            return false;
        c.stickClick[0] = p[0] > 0.5f;
        c.stickClick[1] = p[1] > 0.5f;
        return true;
    }
    if (key == "buttons") {
        // The item states the full set of held buttons, so the earlier ones are released first; an
        // empty value is valid and holds none.
        for (bool& b : c.buttons)
            b = false;
        for (char ch : value) {
            const char* at = std::strchr("ABXY", ch);
            // strchr also finds the terminating zero of the letters, so a zero character has to be
            // refused explicitly.
            if (!at || ch == '\0')
                return false;
            c.buttons[at - "ABXY"] = true;
        }
        return true;
    }
    if (key == "formats") {
        std::vector<int64_t> f;
        if (!ParseCounts(value, 1000000000, f))
            return false;
        c.formats = f;
        return true;
    }
    if (key == "images") {
        int64_t k = 0;
        // A swapchain needs at least one image, and at most 8 are allowed.
        if (!ParseCount(value, 8, k) || k < 1)
            return false;
        c.images = uint32_t(k);
        return true;
    }
    if (key == "failacquire")
        return ParseCount(value, 1 << 30, c.failAcquire);
    return false;
}

}  // namespace

// Starts from the defaults and applies the items from left to right. An item that is not
// understood is reported on stderr and skipped, so one typing error does not discard the rest. An
// unset variable leaves the defaults.
Config ReadConfig() {
    Config c;
    const char* env = std::getenv("STAVORA_XR_RUNTIME");
    std::string rest = env ? env : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string item = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        // Doubled or closing semicolons give empty items, which are ignored without a message.
        if (item.empty())
            continue;
        bool known = false;
        if (item == "nohmd") {
            c.hmd = false;
            known = true;
        } else if (const size_t eq = item.find('='); eq != std::string::npos) {
            // The split is at the first '=', so a value such as a folder name may itself contain
            // one.
            known = ParseItem(item.substr(0, eq), item.substr(eq + 1), c);
        }
        if (!known)
            std::fprintf(stderr, "%s: STAVORA_XR_RUNTIME item \"%s\" not understood\n", kRuntimeName,
                         item.c_str());
    }
    return c;
}

// The stick is centred at frames no script covers. Both ends of a range count, and a negative end
// means no end. The last matching script wins: with ranges 0-30 and then 10-20, frame 15 takes the
// second and frame 25 the first.
void StickAt(const Config& c, int hand, int64_t frame, float& x, float& y) {
    x = y = 0;
    for (const StickScript& s : c.sticks[hand])
        if (frame >= s.from && (s.to < 0 || frame <= s.to)) {
            x = s.x;
            y = s.y;
        }
}

}  // namespace xrrt
