// The line tool's build: the chain becomes a polyline, a curve through its
// weighted points or an interpolating spline, closed when locked or when the
// boolean mode asks for a region, and goes through the write step.

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/BKnot.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/TagValues.h"

namespace {

using V3Arr = VectorArray<Vec3<double>, double>;

int LineOptInt(int i) {
    const Tag* t = OptSetTag(Opt::kLine, i);
    return t && t->IsData() ? t->Int() : 0;
}

// The samples of a one-segment curve the user sees as dots: one per test
// point, where that point's basis function peaks.
void FillNewtonIso(const Curs& curs) {
    const Cur* c = curs.CurAt(0);
    const BaseSeg<double>* s = c && c->SegCount() == 1 ? c->SegAt(0) : nullptr;
    if (!s)
        return;
    BKnot<double> knot;
    s->CalcKnot(knot);
    const int n = s->TpCount();
    for (int i = 0; i < n; ++i) {
        Vec3<double> p;
        s->CalcPnt(p, knot.Iter5IsoT(i, s->closed != 0));
        newton_iso.Add(p, n);
    }
}

// An interpolating spline on curs's table, as one new curve.
void AddSpline(Curs& curs, const V3Arr& pts, bool closed, bool smooth, int colour) {
    Points<double>& table = *curs.PntStore;
    SObject<NurbsCurve<double>> spl(NurbsCurve<double>::CreateSpl(table, pts, closed, smooth));
    if (spl.IsNull() || spl->SegCount() == 0)
        return;
    Cur* c = new Cur(table, colour, -1);
    c->MoveSegsBB(spl.GetM()->SegM(), closed);
    c->closed = closed ? 1 : 0;
    BaseSeg<double>::RefreshNoPntCur(table, c->SegM(), closed);
    curs.CurList.Add(c, 1);
}

}  // namespace

const char* BuildLine(st_LineData& data, st_MeshEditOp* /*op*/) {
    RefreshAutoBoolCur(data, *data.autoBool.GetM());
    newton_iso.Reset();
    data.curs.MoveObj(new Curs);
    NetTool& t = data.Net();
    if (t.PntCount() < 2)
        return nullptr;
    data.elems.BuildBegin(lw_wrap.GetM());
    V3Arr pts;
    DynamicArray<double> weights;
    if (!t.ExportChain(pts, &weights, nullptr, nullptr) || pts.Count() < 2)
        return nullptr;

    DrawnWrite w = DrawnWriteOptions();
    const int type = t.LineType();
    bool closed = IntOf(t, NetTool::kLocked) != 0;
    // Two points make no region; they stay an open line. A polyline closes by
    // a line back to its first point (a repeated first point would add a
    // line of no length).
    if (!closed && pts.Count() >= 3 && IsDrawnRegionMode(w.curPolBoolean, w.curBoolean))
        closed = true;
    const int colour = DrawnSketchColour();
    Curs& curs = *data.curs.GetM();
    switch (type) {
        case 0:
            curs.AddPolyLine(pts, closed, colour, 1);
            break;
        case 1:
            curs.AddNCur2(pts, &weights, e_p(WrapIndex(LineOptInt(ChainToolOpt::kDegree), 4)), closed, colour,
                          1);
            FillNewtonIso(curs);
            break;
        case 2:
            AddSpline(curs, pts, closed, LineOptInt(ChainToolOpt::kSmoothEnds) != 0, colour);
            break;
        default:
            break;
    }
    if (curs.CurCount() == 0)
        return nullptr;

    const BUcs* work = t.WorkUcsC();
    if (work)
        w.workCs = work->RCSysC();
    w.boolCs = w.workCs;
    w.firstOnly = true;
    const CsArea* area = t.AreaM();
    w.slicePolyLine = (area && area->IsPolVal()) || !t.IsUcsTool();
    return WriteDrawnCurs(data.elems, data.Obj(), *data.bgLoops.GetM(), curs, w, &line_cuts)
               ? nullptr
               : kDrawnWriteError;
}
