#pragma once
// Models of line curves seen from the top, an event with its viewport, and a
// wrap over a NURBS object whose cache the test fills: what the snap pass and
// buffer tests share.

#include <memory>

#include "foundation/system/ThreadWrapper.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "objects/FocusBuff.h"
#include "objects/gobj/GObjWrap.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"

namespace snapnurbstest {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The count of processor threads the platform reports while it lives.
class ForcedThreads {
public:
    explicit ForcedThreads(int n) : m_old(Thread::GetCountFunc()) {
        s_n = n;
        Thread::SetCountFunc([] { return s_n; });
    }
    ~ForcedThreads() { Thread::SetCountFunc(m_old); }
    void Set(int n) { s_n = n; }

private:
    static inline int s_n = 1;
    Thread::CountFunc m_old;
};

// A line curve from a to b appended to m, with its box.
inline int AddLine(Nurbs<double>& m, const V3& a, const V3& b) {
    const int i = m.pnts.AddPoint(a, 16);
    const int j = m.pnts.AddPoint(b, 16);
    auto* c = new NurbsCurve<double>(m.pnts, new LineSegment<double>(m.pnts, i, j), false);
    c->elemIndex = m.elems.Count();
    c->RefreshBoxRecur();
    c->RefreshBubble(e_PAxis_Persp);
    m.elems.Add(c, m.elems.Count() > 0 ? m.elems.Count() : 4);
    return c->elemIndex;
}

// A view onto the world XY plane from above, one unit a pixel; the cursor's
// ray goes straight down.
struct TopView {
    RecordVpt vpt;
    BEvent ev;

    TopView() {
        const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
        vpt.SetView(5, 1, world);
        ev.ChangeViewport(vpt);
        ev.axis = 5;
        At(0, 0);
    }
    void At(double x, double y) {
        ev.phase = 0;
        ev.eventVpt = V2(x, y);
        ev.eventRay = BRay3<double>(V3(x, y, 10), V3(0, 0, -1));
        ev.RefreshdSystem();
        ev.snaps.ResetObj();
    }
};

// A wrap over a NURBS object (kind 6 unless set): its cache is read from
// `source` at every ReadNurbsCacheDefer, and its data counter is `dirty`.
class NurbsObjWrap : public GObjWrap {
public:
    Nurbs<double> source;
    int dirty = 1;
    int reads = 0;
    CSys<double> cs{V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()};

    NurbsObjWrap() : GObjWrap(nullptr) { kind = 6; }

    bool IsValidGeom() const override { return true; }
    int DirtyDataCnt() const override { return dirty; }
    CSys<double> GetPlatfObjCSys() const override { return cs; }
    CSys<double> GetPlatfObjTopRCSys() const override { return cs; }
    bool ReadNurbsCacheDefer() override {
        ++reads;
        auto* c = new NurbsCache<double>;
        if (source.elems.Count() > 0)
            c->model.MoveObj(source.Clone());
        c->modelRev = dirty;
        SetNurbsCacheCell(c);
        return true;
    }
    // Kinds 1 to 4 make their model from the base object: a copy of source.
    Nurbs<double>* CalcNurbsFromBaseObj(const CSys<double>* /*cs*/) override {
        return source.elems.Count() > 0 ? source.Clone() : nullptr;
    }
};

}  // namespace snapnurbstest
