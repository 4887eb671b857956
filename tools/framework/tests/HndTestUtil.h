#pragma once
// A tool over a list of owned handles, listed in order by IterHnd, and an
// event over a recording viewport: what the handle and tool tests share.

#include <memory>
#include <vector>

#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/RecordVpt.h"

namespace fwtest {

class ListTool : public BTool {
public:
    std::vector<std::unique_ptr<HndLeg>> hnds;
    bool phased = false;

    HndLeg& Add(HndLeg* h) {
        hnds.emplace_back(h);
        return *h;
    }
    bool IsPhased() const override { return phased; }
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int) const override {
        if (id.x >= int(hnds.size()))
            return false;
        link = hnds[id.x].get();
        ++id.x;
        return true;
    }
};

// An event in a view of the recording viewport with the cursor ray given.
struct ViewEvent {
    RecordVpt vpt;
    BEvent ev;

    void View(int axis, double pix, const CSys<double>& rcs) {
        vpt.SetView(axis, pix, rcs);
        ev.ChangeViewport(vpt);
        ev.axis = axis;
    }
    void Ray(const Vec3<double>& o, const Vec3<double>& d) { ev.eventRay = BRay3<double>(o, d); }
};

}  // namespace fwtest
