/*
 * Stands in for the host when a display callback is tested. Access and Draw fill the host's
 * function tables with lambdas that capture nothing and find their object through the data
 * pointer. DrawOnce joins the two: it lets a display read the fake polygon and returns the moves,
 * lines and texts it made, in call order. The tables point back into the polygon and the recorder,
 * so both must stay in place while a display runs.
 */
#pragma once
// One polygon with points, tags and a weight map, seen through the host's
// polygon access, and a wire drawing that records every call.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "sdk/HostSdk.h"

struct FakePolygon {
    std::vector<std::array<float, 3>> pnts;
    // A tag with empty text still counts as present, since a lookup answers null just for a
    // missing key.
    std::map<uint32_t, std::string> tags;
    // The "NURBS Weight" map's values by point; absent when empty and not
    // forced.
    std::map<int, float> weights;
    // Lets the map be found while no point has a value in it.
    bool hasWeightMap = false;

    HostPolyTypeAccess Access() {
        HostPolyTypeAccess a{};
        a.data = this;
        a.pntCount = [](void* d, st_GCorePolygon*) { return int(static_cast<FakePolygon*>(d)->pnts.size()); };
        a.pntAt = [](void* d, st_GCorePolygon*, int i) -> st_GCoreVertex* {
            auto* p = static_cast<FakePolygon*>(d);
            // A handle is the index plus one, so that point 0 does not look like the null given
            // for an index out of range; pntPos and pntVMap subtract the one again.
            return i >= 0 && size_t(i) < p->pnts.size() ? reinterpret_cast<st_GCoreVertex*>(uintptr_t(i + 1))
                                                        : nullptr;
        };
        a.pntPos = [](void* d, st_GCoreVertex* v, float pos[3]) {
            // No range check: the handle must come from pntAt on this polygon, with its points
            // unchanged since.
            const auto& q = static_cast<FakePolygon*>(d)->pnts[reinterpret_cast<uintptr_t>(v) - 1];
            pos[0] = q[0];
            pos[1] = q[1];
            pos[2] = q[2];
        };
        a.polTag = [](void* d, st_GCorePolygon*, uint32_t tag) -> const char* {
            auto* p = static_cast<FakePolygon*>(d);
            const auto it = p->tags.find(tag);
            return it == p->tags.end() ? nullptr : it->second.c_str();
        };
        a.vmapLookup = [](void* d, uint32_t type, const char* name) -> void* {
            auto* p = static_cast<FakePolygon*>(d);
            const bool ok = (p->hasWeightMap || !p->weights.empty()) &&
                            type == HOST_ID4('W', 'G', 'H', 'T') && std::string(name) == "NURBS Weight";
            // The polygon's own address serves as the map handle, and pntVMap refuses any other.
            return ok ? d : nullptr;
        };
        a.pntVMap = [](void* d, void* map, st_GCoreVertex* v, float values[4]) {
            auto* p = static_cast<FakePolygon*>(d);
            const auto it = p->weights.find(int(reinterpret_cast<uintptr_t>(v) - 1));
            if (map != d || it == p->weights.end())
                return 0;
            values[0] = it->second;
            return 1;
        };
        return a;
    }
};

struct WireCall {
    char kind;  // 'm' move, 'l' line, 't' text
    std::array<double, 3> pos;
    // Line style of a move, coordinate type of a line or justification of a text.
    int style = 0;
    std::string text;
};

struct WireRecorder {
    std::vector<WireCall> calls;
    double pxScale = 0;
    int axis = -1;

    // Copies the scale and axis, so set them first. Circle, window and the pixel functions stay
    // null.
    HostWireDraw Draw() {
        HostWireDraw w{};
        w.data = this;
        w.moveTo = [](void* d, const double p[3], int style) {
            static_cast<WireRecorder*>(d)->calls.push_back({'m', {p[0], p[1], p[2]}, style, ""});
        };
        w.lineTo = [](void* d, const double p[3], int flag) {
            static_cast<WireRecorder*>(d)->calls.push_back({'l', {p[0], p[1], p[2]}, flag, ""});
        };
        w.text = [](void* d, const double p[3], const char* text, int justify) {
            static_cast<WireRecorder*>(d)->calls.push_back({'t', {p[0], p[1], p[2]}, justify, text});
        };
        w.pxScale = pxScale;
        w.axis = axis;
        return w;
    }
    int Count(char kind) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.kind == kind;
        return n;
    }
    // The first text drawn, or null; the pointer lasts as long as the recorder and its unchanged
    // call list.
    const WireCall* Text() const {
        for (const auto& c : calls)
            if (c.kind == 't')
                return &c;
        return nullptr;
    }
};

// Draws the polygon once through display.
template <class Display>
WireRecorder DrawOnce(Display display, FakePolygon& pol, double pxScale, int axis = -1) {
    WireRecorder rec;
    rec.pxScale = pxScale;
    rec.axis = axis;
    HostWireDraw w = rec.Draw();
    const HostPolyTypeAccess a = pol.Access();
    // The instance is null and the polygon handle a dummy 1, which the fake access ignores; a
    // display must not read through either.
    display(nullptr, reinterpret_cast<st_GCorePolygon*>(uintptr_t(1)), &w, &a);
    return rec;
}
