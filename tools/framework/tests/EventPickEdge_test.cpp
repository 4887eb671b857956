// Event picks bound to an object wrap and its snap model: the links, the
// picked edge's segment, tangent and perpendicular, the snap markers and
// labels, and the pivot candidates of the event.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/base/PntPick.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/EventPick.h"
#include "view/PolPick.h"
#include "view/Wrap.h"

namespace EventPickEdgeTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using fwtest::ExpectV3;
using fwtest::kWorld;

// A wrap over a model, with a top system whose origin is its pivot.
class ModelWrap : public Wrap<double> {
public:
    Nurbs<double>* model = nullptr;
    CSys<double> top = kWorld;
    SSlave<PickModel<double>> SnapNurbsDefer() override {
        return model ? SSlave<PickModel<double>>(*model) : SSlave<PickModel<double>>();
    }
    CSys<double> GetPlatfObjTopRCSys() const override { return top; }
};

// A model of two curve elements: an open cubic along x (0) and a closed
// (periodic) cubic (1).
struct TwoCurves {
    Nurbs<double> m;
    TwoCurves() {
        DynamicArray<V3> open, ring;
        for (int i = 0; i < 4; ++i)
            open.Add(V3(i, i % 2, 0), 4);
        for (int i = 0; i < 6; ++i)
            ring.Add(V3(std::cos(i), std::sin(i), 0), 6);
        Add(new BSplineSegment<double>(open, e_p(3), false));
        Add(new BSplineSegment<double>(ring, e_p(3), true));
    }
    void Add(BSplineSegment<double>* s) {
        s->RefreshNoPnt(m.pnts);
        auto* c = new NurbsCurve<double>(m.pnts, s, s->closed != 0);
        c->elemIndex = m.elems.Count();
        m.elems.Add(c, 4);
    }
    const BaseSeg<double>& Seg(int e) const { return *m.PickEdgSeg(e, 0, 0); }
};

GeomEventPick<double> Candidate(GeomPick<double>* pick, f_SnapMask mask, const V3& p = V3()) {
    return GeomEventPick<double>(pick, mask, p, V3(), 0, 0);
}

}  // namespace

// A candidate keeps weak links to the wrap and to the wrap's snap model; a
// clone shares them; both read empty once their targets are gone.
TEST(GeomEventPickLinks, WrapAndModelLinks) {
    auto curves = std::make_unique<TwoCurves>();
    auto wrap = std::make_unique<ModelWrap>();
    wrap->model = &curves->m;
    GeomEventPick<double> e = Candidate(new CurPick<double>(0, 0, -1, 0.5), f_SnapMask_CurSeg);
    EXPECT_FALSE(e.IsWrap());
    EXPECT_FALSE(e.IsEdgSegT());
    e.AllocWrap(wrap->WrapSL());
    EXPECT_TRUE(e.IsWrap());
    EXPECT_EQ(e.WrapSL().Get(), wrap.get());
    EXPECT_EQ(e.WrapSnapNurbs().Get(), &curves->m);
    EXPECT_TRUE(e.IsEdgSegT());
    EXPECT_EQ(e.CalcEdgSeg(), &curves->Seg(0));
    std::unique_ptr<EventPick<double>> clone(e.Clone());
    EXPECT_EQ(clone->WrapSL().Get(), wrap.get());
    EXPECT_EQ(clone->WrapSnapNurbs().Get(), &curves->m);
    curves.reset();
    EXPECT_EQ(e.WrapSnapNurbs().Get(), nullptr);
    EXPECT_FALSE(e.IsEdgSegT());
    V3 t;
    EXPECT_FALSE(e.CalcEdgTan(t));
    wrap.reset();
    EXPECT_FALSE(e.IsWrap());
    EXPECT_EQ(clone->WrapSL().Get(), nullptr);
}

// The tangent at the pick's parameter; at an end point only on a segment
// whose ends do not meet; nothing without an edge.
TEST(GeomEventPickLinks, EdgeTangentAndPerpendicular) {
    TwoCurves curves;
    ModelWrap wrap;
    wrap.model = &curves.m;
    const BaseSeg<double>& open = curves.Seg(0);
    const BaseSeg<double>& ring = curves.Seg(1);
    ASSERT_TRUE(ring.closed);
    struct Case {
        const char* what;
        CurPick<double> pick;
        bool has;
        double at;  // parameter whose tangent is expected
    };
    const Case cases[] = {
        {"parameter", CurPick<double>(0, 0, -1, 0.3), true, 0.3},
        {"start of open", CurPick<double>(0, 0, 0, CurPick<double>::kUnsetT), true, open.StartT()},
        {"end of open", CurPick<double>(0, 0, open.Count() - 1, CurPick<double>::kUnsetT), true, open.EndT()},
        {"inner point of open", CurPick<double>(0, 0, 1, CurPick<double>::kUnsetT), false, 0},
        {"start of closed", CurPick<double>(1, 0, 0, CurPick<double>::kUnsetT), false, 0},
        {"end of closed", CurPick<double>(1, 0, ring.Count() - 1, CurPick<double>::kUnsetT), false, 0},
        {"parameter on closed", CurPick<double>(1, 0, -1, 0.5), true, 0.5},
        {"no edge", CurPick<double>(0, -1, 0, 0.3), false, 0},
        {"edge the model lacks", CurPick<double>(0, 5, -1, 0.3), false, 0},
        {"element the model lacks", CurPick<double>(7, 0, -1, 0.3), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeomEventPick<double> e = Candidate(c.pick.Clone(), f_SnapMask_CurSeg);
        e.AllocWrap(wrap.WrapSL());
        V3 t;
        ASSERT_EQ(e.CalcEdgTan(t), c.has);
        if (!c.has)
            continue;
        V3 want;
        curves.Seg(c.pick.ItemI()).CalcTan(want, c.at);
        ExpectV3(t, want);
    }
    // Across the edge in the plane: the tangent without its part along K,
    // turned; none for a tangent along K.
    GeomEventPick<double> e =
        Candidate(new CurPick<double>(0, 0, 0, CurPick<double>::kUnsetT), f_SnapMask_CurSeg);
    e.AllocWrap(wrap.WrapSL());
    V3 t, perp;
    ASSERT_TRUE(e.CalcEdgTan(t));
    ASSERT_TRUE(e.CalcEdgPerp(perp, kWorld));
    EXPECT_NEAR(perp.Length(), 1, 1e-12);
    EXPECT_NEAR(perp.z, 0, 1e-12);
    EXPECT_NEAR(perp.Dot(t), 0, 1e-12);
    const CSys<double> side(V3(0, 1, 0), V3(0, 0, 1), t.Normalized(), V3());
    EXPECT_FALSE(e.CalcEdgPerp(perp, side));
}

// Markers at the point's pixel position: the first label by kind, the
// pivot's cross (labelled only as the best), then the second label by what
// was hit, with the edge's tangent mark for an edge parameter; nothing
// without a wrap.
TEST(GeomEventPickDraw, MarkersAndLabels) {
    TwoCurves curves;
    ModelWrap wrap;
    wrap.model = &curves.m;
    RecordVpt v;  // pixel size 1 onto the XY plane
    auto draw = [&](GeomEventPick<double>& e, e_EventDraw mode) {
        v.Clear();
        e.Draw(v, mode);
        return v.Texts();
    };
    using Texts = std::vector<std::string>;

    GeomEventPick<double> lone = Candidate(new PntPick<double>(2), f_SnapMask(0x1000000 | 0x40000));
    EXPECT_TRUE(draw(lone, e_EventDraw_Best).empty());

    GeomEventPick<double> inter =
        Candidate(new PntPick<double>(2), f_SnapMask(0x1000000 | 0x40000), V3(3, 4, 0));
    inter.AllocWrap(wrap.WrapSL());
    EXPECT_EQ(draw(inter, e_EventDraw_Normal), (Texts{"int", "pnt"}));
    const auto pnts = v.Of(e_VptPrim::PntPix);
    ASSERT_EQ(pnts.size(), 2u);
    EXPECT_EQ(pnts[0].col, 9);
    EXPECT_EQ(pnts[0].brush, 4);
    EXPECT_EQ(pnts[1].brush, 3);
    const auto texts = v.Of(e_VptPrim::TextPix);
    EXPECT_EQ(texts[0].pa.x, pnts[0].pa.x);
    EXPECT_EQ(texts[0].pa.y, pnts[0].pa.y - 6);
    EXPECT_EQ(texts[0].anchor, 4);
    draw(inter, e_EventDraw_Best);
    EXPECT_EQ(v.Of(e_VptPrim::PntPix)[0].col, 10);

    // The first label by the first bit that matches.
    for (auto [mask, label] : {std::pair<uint32_t, const char*>{0x400000 | 0x800000, "perp"},
                               {0x800000 | 0x2000, "tan"},
                               {0x2000, "rul"}}) {
        GeomEventPick<double> e = Candidate(nullptr, f_SnapMask(mask));
        e.AllocWrap(wrap.WrapSL());
        EXPECT_EQ(draw(e, e_EventDraw_Normal), Texts{label});
    }

    // The pivot: a cross of three lines along the wrap's top system.
    wrap.top = CSys<double>(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, 5, 0));
    GeomEventPick<double> pivot = Candidate(nullptr, f_SnapMask_Pivot, V3(5, 5, 0));
    pivot.AllocWrap(wrap.WrapSL());
    EXPECT_TRUE(draw(pivot, e_EventDraw_Normal).empty());
    const auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 3u);
    ExpectV3(lines[0].a, V3(5, -5, 0));
    ExpectV3(lines[0].b, V3(5, 15, 0));
    EXPECT_EQ(draw(pivot, e_EventDraw_Best), Texts{"pivot"});

    // An edge: its label and, with a parameter, the tangent mark.
    GeomEventPick<double> edge =
        Candidate(new CurPick<double>(0, 0, -1, 0.5), f_SnapMask_CurSeg, V3(1, 0, 0));
    edge.AllocWrap(wrap.WrapSL());
    EXPECT_EQ(draw(edge, e_EventDraw_Normal), Texts{"edg"});
    EXPECT_EQ(v.CountOf(e_VptPrim::LinePix), 1u);
    GeomEventPick<double> corner =
        Candidate(new CurPick<double>(0, 0, 0, CurPick<double>::kUnsetT), f_SnapMask_CurSeg, V3(1, 0, 0));
    corner.AllocWrap(wrap.WrapSL());
    EXPECT_EQ(draw(corner, e_EventDraw_Normal), Texts{"edg"});
    EXPECT_EQ(v.CountOf(e_VptPrim::LinePix), 0u);
    for (auto [mask, label] : {std::pair<uint32_t, const char*>{0x40, "pol"}, {0x20, "sur"}}) {
        GeomEventPick<double> e = Candidate(new PolPick<double>(0, 0, 0, -1, 0.5), f_SnapMask(mask));
        e.AllocWrap(wrap.WrapSL());
        EXPECT_EQ(draw(e, e_EventDraw_Normal), Texts{label});
    }
    // Without a live model the second label is left out.
    ModelWrap bare;
    GeomEventPick<double> noModel = Candidate(new CurPick<double>(0, 0, -1, 0.5), f_SnapMask_CurSeg);
    noModel.AllocWrap(bare.WrapSL());
    EXPECT_TRUE(draw(noModel, e_EventDraw_Best).empty());
}

// An object's pivot is a candidate when near the cursor and a gizmo
// otherwise, so that it is always shown; a wrap that is gone adds nothing.
TEST(EventPivots, NearPivotsAreCandidatesOthersGizmos) {
    RecordVpt v;  // perspective onto XY, pixel size 1: 8 units snap radius
    BEvent ev;
    ev.axis = e_PAxis_Persp;
    ev.ChangeViewport(v);
    ev.eventVpt = V2(0, 0);
    auto wrap = std::make_unique<ModelWrap>();
    wrap->top.O = V3(3, 4, 0);
    ev.AddWrapSnapPivot(wrap->WrapSL());
    ASSERT_FALSE(ev.snaps.IsNull());
    ASSERT_EQ(ev.snaps->Count(), 1);
    EXPECT_EQ((*ev.snaps)[0]->mask, f_SnapMask_Pivot);
    EXPECT_FALSE((*ev.snaps)[0]->IsGPick());
    EXPECT_EQ((*ev.snaps)[0]->WrapSL().Get(), wrap.get());
    wrap->top.O = V3(30, 4, 0);
    ev.AddWrapSnapPivot(wrap->WrapSL());
    EXPECT_EQ(ev.snaps->Count(), 1);
    EXPECT_EQ(ev.snaps->GizmoCount(), 1);
    // Drawn: the gizmo and the candidate, the candidate as the best.
    v.Clear();
    ev.Draw(v, false);
    EXPECT_EQ(v.Texts(), std::vector<std::string>{"pivot"});
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 6u);
    SSlave<Wrap<double>> gone = wrap->WrapSL();
    wrap.reset();
    ev.AddWrapSnapPivot(gone);
    EXPECT_EQ(ev.snaps->Count(), 1);
    EXPECT_EQ(ev.snaps->GizmoCount(), 1);
    // The best is remembered as a projection point on the world axes.
    Container<ProjPnt<double>>& proj = EventSnaps<double>::ProjPnts();
    proj.Reset();
    EXPECT_TRUE(ev.AddProjPnt());
    ASSERT_EQ(proj.Count(), 1);
    EXPECT_EQ(proj[0]->pos, V3(3, 4, 0));
    ASSERT_FALSE(proj[0]->axisK.IsNull());
    EXPECT_EQ(*proj[0]->axisK, V3(0, 0, 1));
    EXPECT_TRUE(proj[0]->tan.IsNull());
    proj.Reset();
}

}  // namespace EventPickEdgeTest
