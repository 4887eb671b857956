#pragma once
// Fixtures the window tests share: walls as boxes and mitred prisms in a
// recording element set, the tool frame that looks at a wall's front face,
// the window options' values by tag, and the face checks (volume, closure)
// of the volume tests.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "architecture/walls/WallDepthEdge.h"
#include "foundation/CSys.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/PresetOpt.h"
#include "options/building/WindowOpt.h"

namespace wintest {

using V = Vec3<double>;
using cvoltest::Face;

// A point in the plan (x, z) of a wall standing on y.
struct Plan {
    double x, z;
};

// A prism over the plan polygon (anticlockwise from x towards z) from y0 to
// y1, every face turned outwards, on points of its own.
inline void AddPrism(gobjtest::CoreScene& s, const std::vector<Plan>& plan, double y0, double y1) {
    const int n = int(plan.size());
    std::vector<int> lo, hi;
    for (const Plan& p : plan) {
        lo.push_back(s.AddPnt(V(p.x, y0, p.z)));
        hi.push_back(s.AddPnt(V(p.x, y1, p.z)));
    }
    s.Elem(lo);
    s.Elem(std::vector<int>(hi.rbegin(), hi.rend()));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        s.Elem({lo[i], hi[i], hi[j], lo[j]});
    }
}

// The frame of a window tool drawing on a face looking along -z: I along
// x, J up, K towards the user (a left-handed frame, like the host's).
inline CSys<double> FrontFrame(const V& origin) {
    return CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, -1), origin);
}

// The window frame of a tool frame: K turned into the wall.
inline CSys<double> WindowFrame(const CSys<double>& tool) {
    return CSys<double>(tool.I, tool.J, -tool.K, tool.O);
}

// A scene of walls read as volumes by an object over it.
struct WallScene {
    gobjtest::CoreScene elems;
    GObj* obj = nullptr;
    WallScene() = default;
    WallScene(const WallScene&) = delete;
    ~WallScene() { delete obj; }
    // Call after the last wall.
    CVolumes& Read() {
        elems.Users();
        delete obj;
        obj = new GObj(elems);
        obj->AllocVolumesUV(false, false);
        return obj->Geom()->vols;
    }
};

// Window options with their defaults, a size, and the object options
// holding them.
struct Options {
    WindowObjOpt obj;
    PopupWindowOpt& Win() { return *obj.At<PopupWindowOpt>(WindowObjOpt::kPreset); }
    PopupRectToolSize& Size() { return *obj.At<PopupRectToolSize>(WindowObjOpt::kSize); }
    WindowShapeOpt& Shape() { return *Win().At<WindowShapeOpt>(WindowOpt::kWindowShape); }
    void SetSize(double x, double y) {
        Size().At<DblCell>(RectToolSize::kX)->m_val = x;
        Size().At<DblCell>(RectToolSize::kY)->m_val = y;
    }
};

inline void SetInt(OptSet& s, int tag, int v) {
    *s.GetTagTM(tag)->IntM() = v;
}

inline void SetDbl(OptSet& s, int tag, double v) {
    s.At<DblCell>(tag)->m_val = v;
}

// The written faces of a recording element set.
inline std::vector<Face> Written(const gobjtest::CoreScene& s) {
    return s.written;
}

// The faces of the scene the writes left: elements not removed, then the
// written ones.
inline std::vector<Face> FacesAfter(const gobjtest::CoreScene& s) {
    std::vector<Face> out;
    for (int e = 0; e < s.ElemCount(); ++e) {
        bool gone = false;
        for (int r : s.removed)
            gone = gone || r == e;
        if (gone || s.curve[e])
            continue;
        Face f;
        for (int k = 0; k < s.elements[e].Count(); ++k)
            f.push_back(s.points[s.elements[e][k]]);
        out.push_back(f);
    }
    for (const Face& f : s.written)
        out.push_back(f);
    return out;
}

inline std::vector<Face> FacesBefore(const gobjtest::CoreScene& s) {
    std::vector<Face> out;
    for (int e = 0; e < s.ElemCount(); ++e) {
        if (s.curve[e])
            continue;
        Face f;
        for (int k = 0; k < s.elements[e].Count(); ++k)
            f.push_back(s.points[s.elements[e][k]]);
        out.push_back(f);
    }
    return out;
}

}  // namespace wintest
