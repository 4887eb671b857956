// "TestSnapNurbs": the two snap passes of an object's model on the workers
// the host reports ("Processor Threads", asked at every split). The model has
// the argument's count of line curves (100000 by default), twenty of them
// through the cursor; the passes run as the snap buffer runs them and again
// on the calling thread, and the message tells both passes' worker counts,
// the survivors, the picks and whether both runs gave the same picks.

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/system/ThreadWrapper.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/SnapNurbs.h"
#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/Activation.h"
#include "host/adapters/LwSysIO.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"

namespace {

using V3 = Vec3<double>;

void AddLine(Nurbs<double>& m, int i, int j) {
    auto* c = new NurbsCurve<double>(m.pnts, new LineSegment<double>(m.pnts, i, j), false);
    c->elemIndex = m.elems.Count();
    c->RefreshBoxRecur();
    m.elems.Add(c, 1024);
}

bool SamePicks(const Container<GeomEventPick<double>>& a, const Container<GeomEventPick<double>>& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a[i]->p != b[i]->p || a[i]->mask != b[i]->mask ||
            a[i]->GPick()->ItemI() != b[i]->GPick()->ItemI())
            return false;
    return true;
}

void SnapNurbsPasses(HostModCommand* cmd) {
    SysIO* sys = SysM();  // binds the host's thread count
    long n = cmd && cmd->argument && *cmd->argument ? std::strtol(cmd->argument, nullptr, 10) : 100000;
    if (n < 20 || n > 2000000) {
        sys->MessageError("snap passes", "20 to 2000000 elements expected");
        return;
    }
    Nurbs<double> m;
    m.elems.ReAllocMem(int(n));
    int farA = -1, farB = -1;
    const int star = 20;
    for (long k = 0; k < n; ++k) {
        if (k % (n / star) == 0 && m.elems.Count() < n && k / (n / star) < star) {
            const double a = 3.14159265358979 * double(k / (n / star)) / star;
            const V3 d(std::cos(a), std::sin(a), 0);
            AddLine(m, m.pnts.AddPoint(d * -10.0, 64), m.pnts.AddPoint(d * 10.0, 64));
        } else {
            // Far away, all over two shared points.
            if (farA < 0) {
                farA = m.pnts.AddPoint(V3(500, 500, 0), 64);
                farB = m.pnts.AddPoint(V3(501, 501, 0), 64);
            }
            AddLine(m, farA, farB);
        }
    }
    RecordVpt vpt;
    vpt.SetView(5, 1, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
    BEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = 5;
    ev.eventVpt = Vec2<double>(0.01, 0.02);
    ev.eventRay = BRay3<double>(V3(0.01, 0.02, 10), V3(0, 0, -1));
    const f_SnapMask mask = f_SnapMask_CurSeg;

    EventSnapNurbs<double> many(m, ev, mask, 8);
    TrEvalClass<BBSnapNurbs<double>>(many, -1);
    const int bbWorkers = g_tr_cnt;
    TrEvalClass<EventSnapNurbs<double>>(many, -1);
    const int exactWorkers = g_tr_cnt;
    EventSnapNurbs<double> one(m, ev, mask, 8);
    TrEvalClass<BBSnapNurbs<double>>(one, 1);
    TrEvalClass<EventSnapNurbs<double>>(one, 1);

    const std::string text =
        "elements " + std::to_string(n) + " workers " + std::to_string(bbWorkers) + ", survivors " +
        std::to_string(many.Result().Count()) + " workers " + std::to_string(exactWorkers) + ", picks " +
        std::to_string(many.ResultPicks().Count()) +
        (SamePicks(many.ResultPicks(), one.ResultPicks()) ? ", same as one worker" : ", NOT as one worker");
    sys->MessageInfo("snap passes", text.c_str());
}

}  // namespace

int ActSnapNurbs(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, SnapNurbsPasses);
}

const HostTagInfo kSnapNurbs[] = KEMDO_TAGS("SnapNurbs", "Test", "SnapNurbs");
