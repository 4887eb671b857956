// The snap lists of an event (ranking, edge candidates) and the per-object
// buffers: the snap model a wrap builds and rebuilds, the frozen focus copy
// it snaps against while a focus holds one, and a model that fails its check.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/curve/CurPick.h"
#include "geometry/mesh/nurbs/SnapNurbs.h"
#include "objects/SnapBuff.h"
#include "objects/tests/SnapNurbsScene.h"

namespace SnapBuffTest {

namespace {

using namespace snapnurbstest;

GeomEventPick<double>* Cand(uint32_t mask, double dist, double depth, const V3& second = V3(),
                            const V3& p = V3()) {
    return new GeomEventPick<double>(nullptr, f_SnapMask(mask), p, second, dist, depth);
}

constexpr uint32_t kPnt = f_SnapMask_CurCp;   // 0x20000
constexpr uint32_t kEdg = f_SnapMask_CurSeg;  // 0x1000

}  // namespace

// Which of two candidates is the best, either way round.
TEST(EventSnapsBest, RanksByDepthThenKindThenDirectionThenDistance) {
    const V3 x(1, 0, 0), y(0, 1, 0), diag(1, 1, 0);
    const struct {
        int view;
        uint32_t ma;
        double da, za;
        V3 sa;
        uint32_t mb;
        double db, zb;
        V3 sb;
        bool dir;  // rank with direction x
        int winner;
    } cases[] = {
        {6, kPnt, 5, 10, V3(), kEdg, 1, 10, V3(), false, 0},          // equal depth: the point
        {6, kPnt, 5, 10, V3(), kEdg, 1, 10 + 1e-11, V3(), false, 0},  // within 1e-10 is equal
        {6, kPnt, 1, 10, V3(), kEdg, 5, 9, V3(), false, 1},           // 3-D: the nearer to the camera
        {1, kPnt, 5, 10, V3(), kEdg, 1, 9, V3(), false, 0},           // axis view: depth does not count
        {6, kEdg, 1, 10, V3(), kEdg, 2, 10, V3(), false, 0},          // same kind: the nearer cursor
        {6, kEdg, 3, 10, diag, kEdg, 2, 10, y, true, 0},              // same kind, 3-D: the nearer direction
        {1, kEdg, 3, 10, diag, kEdg, 2, 10, y, true, 1},              // no directions in an axis view
        {6, kEdg, 3, 10, x, kEdg, 2, 10, x * 2.0, true, 1},           // both exact: the nearer cursor
        {6, kEdg, 3, 10, x, kEdg, 2, 10, x * -1.0, true, 0},          // the opposite way is farthest
    };
    for (const auto& c : cases)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " order " << order);
            EventSnaps<double> s;
            s.viewKind = c.view;
            GeomEventPick<double>* a = Cand(c.ma, c.da, c.za, c.sa);
            GeomEventPick<double>* b = Cand(c.mb, c.db, c.zb, c.sb);
            s.AddSnap(order ? b : a, 0);
            s.AddSnap(order ? a : b, 0);
            EXPECT_EQ(s.SnapPntBestDefer(c.dir ? &x : nullptr), c.winner ? b : a);
        }
}

TEST(EventSnapsBest, KeptUntilAddedToOrGone) {
    EventSnaps<double> s;
    s.viewKind = 6;
    EXPECT_EQ(s.SnapPntBestDefer(), nullptr);
    GeomEventPick<double>* far = Cand(kEdg, 1, 20);
    s.AddSnap(far, 0);
    EXPECT_EQ(s.SnapPntBestDefer(), far);
    GeomEventPick<double>* nearer = Cand(kEdg, 1, 10);
    s.AddSnap(nearer, 0);
    EXPECT_EQ(s.SnapPntBestDefer(), nearer);
    // Drawn: only the best (and gizmos), never the other candidates.
    RecordVpt v;
    s.Draw(v, false);
    EXPECT_TRUE(v.prims.empty());  // picks without wraps draw nothing
}

// Edge candidates: only picks on an edge at a parameter, in a 3-D view only
// on the work plane (the UCS grid frame, view 7, takes any).
TEST(EventSnapsEdg, OnlyPicksAtAnEdgeParameterOnTheWorkPlane) {
    NurbsObjWrap wrap;
    AddLine(wrap.source, V3(0, 0, 0), V3(10, 0, 0));
    const SSlave<Wrap<double>> link = wrap.WrapSL();
    ASSERT_NE(wrap.SnapNurbsDefer().Get(), nullptr);
    const struct {
        int view;
        double z;
        bool withT, withModel, taken;
    } cases[] = {
        {6, 0, true, true, true},    {6, 1e-4, true, true, false}, {6, -1e-4, true, true, false},
        {6, 9e-6, true, true, true}, {7, 1e-4, true, true, true},  {1, 1e-4, true, true, true},
        {6, 0, false, true, false},  {1, 0, false, true, false},   {1, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EventSnaps<double> s;
        s.viewKind = s.viewKind2 = c.view;
        s.workCs = CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 2), V3(0, 0, 0));
        auto* pick =
            new GeomEventPick<double>(new CurPick<double>(0, 0, -1, c.withT ? 0.5 : CurPick<double>::kUnsetT),
                                      f_SnapMask_CurSeg, V3(5, 0, 2 * c.z), V3(), 0, 0);
        if (c.withModel)
            pick->AllocWrap(link);
        s.AddSnap(pick, 0);
        EXPECT_EQ(s.AddSnapEdg(*pick, 0), c.taken);
        ASSERT_EQ(s.EdgCount(), c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(s.Edg(0), pick);
            // Its segment in the work plane: the line's ends.
            std::unique_ptr<BaseSeg2<double>> seg(CloneEdgSnap2D(s, 0));
            ASSERT_NE(seg, nullptr);
            ASSERT_EQ(seg->Count32(), 2);
            Vec2<double> a, b;
            seg->CalcCp(a, 0);
            seg->CalcCp(b, 1);
            EXPECT_EQ(a, Vec2<double>(0, 0));
            EXPECT_EQ(b, Vec2<double>(10, 0));
        }
    }
}

// The snap model: a world copy of the object's cache, rebuilt only when
// the data counter moves; snapping files the picks into the event's lists.
TEST(NurbsSnapBuff, BuildsOnceRebuildsOnDataChangeAndFilesPicks) {
    ForcedThreads threads(4);
    NurbsObjWrap wrap;
    AddLine(wrap.source, V3(0, 0, 0), V3(10, 10, 0));
    wrap.cs.O = V3(100, 0, 0);  // the object sits 100 along x
    auto* buff = static_cast<NurbsSnapBuff*>(wrap.SnapBuffDefer());
    ASSERT_NE(buff, nullptr);
    EXPECT_FALSE(buff->IsSnapNurbs());
    const PickModel<double>* model = wrap.SnapNurbsDefer().Get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(buff->IsSnapNurbs());
    const Nurbs<double>& m = *buff->SnapModel();
    ASSERT_EQ(m.elems.Count(), 1);
    EXPECT_EQ(m.elems[0]->box.min, V3(100, 0, 0));  // in world
    EXPECT_EQ(wrap.reads, 1);
    wrap.SnapNurbsDefer();
    EXPECT_EQ(wrap.reads, 1);  // same counter: no new read
    EXPECT_EQ(buff->SnapModel(), &m);

    TopView view;
    view.At(108, 8);
    wrap.SnapGeom(view.ev, f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_Pivot));
    ASSERT_FALSE(view.ev.snaps.IsNull());
    const EventSnaps<double>& s = *view.ev.snaps;
    // The pivot is shown (too far to take) and the line's point taken.
    EXPECT_EQ(s.GizmoCount(), 1);
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s[0]->p, V3(108, 8, 0));
    EXPECT_EQ(s[0]->WrapSL().Get(), &wrap);
    EXPECT_EQ(s[0]->WrapSnapNurbs().Get(), model);
    EXPECT_EQ(s.EdgCount(), 1);

    const SSlave<PickModel<double>> old = wrap.SnapNurbsDefer();
    wrap.dirty = 2;
    wrap.source.elems.Reset();
    AddLine(wrap.source, V3(0, 0, 0), V3(0, 10, 0));
    wrap.SnapNurbsDefer();
    EXPECT_EQ(wrap.reads, 2);
    EXPECT_EQ(buff->SnapModel()->elems[0]->box.max, V3(100, 10, 0));
    EXPECT_EQ(old.Get(), nullptr);  // picks on the old model read it gone

    // The host reads the cache again with the same counter: the copy's
    // faces would sit on a table that is gone, so it is made again.
    const int reads = wrap.reads;
    wrap.ReadNurbsCacheDefer();
    wrap.SnapNurbsDefer();
    EXPECT_EQ(wrap.reads, reads + 2);
    wrap.SnapNurbsDefer();
    EXPECT_EQ(wrap.reads, reads + 2);
}

// A model that fails its check is never snapped to; kind 0 has no model.
TEST(NurbsSnapBuff, InvalidModelsAndKindsWithoutModelSnapNothing) {
    NurbsObjWrap wrap;
    AddLine(wrap.source, V3(0, 0, 0), V3(10, 10, 0));
    wrap.source.pnts.AddPoint(V3(5, 5, 0), 4);
    wrap.source.elems[0]->mat = 5;  // a material the model does not name
    TopView view;
    view.At(5, 5);
    wrap.SnapGeom(view.ev, f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_FreePnt));
    EXPECT_TRUE(view.ev.snaps.IsNull() || view.ev.snaps->Count() == 0);
    EXPECT_EQ(wrap.SnapNurbsDefer().Get(), nullptr);

    NurbsObjWrap none;
    none.kind = 0;
    AddLine(none.source, V3(0, 0, 0), V3(10, 10, 0));
    EXPECT_EQ(none.SnapNurbsDefer().Get(), nullptr);
    none.SnapGeom(view.ev, f_SnapMask_CurSeg);
    EXPECT_EQ(none.SnapBuffP(), nullptr);
}

// A focus freezes the cache: the snap model follows the frozen copy, not
// the object, until the focus ends.
TEST(FocusBuff, SnapModelFollowsTheFrozenCacheUntilTheFocusEnds) {
    NurbsObjWrap wrap;
    AddLine(wrap.source, V3(0, 0, 0), V3(10, 0, 0));
    wrap.BeginWrapFocus();
    const WrapFocusBuff* f = wrap.FocusBuffP();
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->CellName(), "WrapNurbsFocusBuff");
    EXPECT_TRUE(f->IsDownCache());
    EXPECT_TRUE(f->IsDownNurbs());
    ASSERT_NE(wrap.FocusDownNurbsP(), nullptr);
    EXPECT_NE(wrap.FocusDownNurbsP(), WrapNurbsCacheP(wrap)->model.Get());  // a copy
    wrap.BeginWrapFocus();
    EXPECT_EQ(wrap.FocusBuffP(), f);  // once per focus

    // The object moves on; the snap model stays with the mouse-down copy.
    wrap.dirty = 5;
    wrap.source.elems.Reset();
    AddLine(wrap.source, V3(0, 0, 0), V3(0, 10, 0));
    wrap.ReadNurbsCacheDefer();
    wrap.SnapNurbsDefer();
    auto* buff = static_cast<NurbsSnapBuff*>(wrap.SnapBuffP());
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->SnapModel()->elems[0]->box.max, V3(10, 0, 0));

    RecordVpt v;
    wrap.DrawStat(v, false, true);
    EXPECT_FALSE(v.prims.empty());

    wrap.EndWrapFocus();
    EXPECT_EQ(wrap.FocusBuffP(), nullptr);
    EXPECT_EQ(wrap.SnapBuffP(), nullptr);
    EXPECT_EQ(wrap.NurbsCacheCell(), nullptr);
    wrap.SnapNurbsDefer();
    EXPECT_EQ(static_cast<NurbsSnapBuff*>(wrap.SnapBuffP())->SnapModel()->elems[0]->box.max, V3(0, 10, 0));
}

TEST(FocusBuff, KindsWithoutCacheKeepSystemsOnly) {
    const struct {
        int kind;
        bool withModel, cache;
    } cases[] = {{1, true, false}, {3, true, false}, {2, true, true},  {4, true, true},
                 {5, true, true},  {6, true, true},  {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        NurbsObjWrap wrap;
        wrap.kind = c.kind;
        wrap.cs.O = V3(1, 2, 3);
        if (c.withModel)
            AddLine(wrap.source, V3(0, 0, 0), V3(1, 0, 0));
        wrap.BeginWrapFocus();
        const WrapFocusBuff* f = wrap.FocusBuffP();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->IsDownCache(), c.cache);
        EXPECT_EQ(f->IsDownNurbs(), c.cache);
        EXPECT_EQ(f->ObjCSys().O, V3(1, 2, 3));
        EXPECT_EQ(f->TopCSys().O, V3(1, 2, 3));
        RecordVpt v;
        wrap.DrawStat(v, false, true);
        EXPECT_EQ(v.prims.empty(), !c.cache);
    }
}

// The scene's wrap list holds weak links: a wrap knows it is listed while
// the list lives, and a wrap that goes reads empty.
TEST(Wraps, ListedWrapsKnowTheirList) {
    auto list = std::make_unique<Wraps>();
    NurbsObjWrap a, b;
    auto c = std::make_unique<NurbsObjWrap>();
    EXPECT_FALSE(a.IsSelWraps());
    list->Add(a);
    list->Add(*c);
    list->Add(b);
    list->Add(a);  // once
    ASSERT_EQ(list->Count(), 3);
    EXPECT_TRUE(a.IsSelWraps());
    EXPECT_EQ(list->FindI(b), 2);
    EXPECT_EQ(list->GetC(1), c.get());
    c.reset();
    EXPECT_EQ(list->GetC(1), nullptr);
    SSlave<BWrap> gone;
    EXPECT_FALSE(list->GetSL(gone, 1));
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_TRUE(list->Remove(a));
    EXPECT_FALSE(list->Remove(a));
    EXPECT_FALSE(a.IsSelWraps());
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->FindI(b), 1);
    list.reset();
    EXPECT_FALSE(b.IsSelWraps());
}

// A focus on a wrap freezes its parent and children too, each once, and its
// end drops theirs; the children buffer is refilled by every call.
TEST(FocusBuff, FocusReachesParentAndChildren) {
    struct Node : NurbsObjWrap {
        Node* parent = nullptr;
        std::vector<Node*> kids;
        bool ParentSL(SSlave<BWrap>& out) const override {
            if (parent)
                out = SSlave<BWrap>(static_cast<const BWrap&>(*parent));
            return parent != nullptr;
        }
        void ChildrenSL(Container<SSlave<BWrap>>& out) const override {
            for (Node* k : kids)
                out.Add(new SSlave<BWrap>(static_cast<const BWrap&>(*k)), 4);
        }
    };
    Node top, mid, leaf1, leaf2, other;
    mid.parent = &top;
    top.kids = {&mid};
    mid.kids = {&leaf1, &leaf2};
    leaf1.parent = leaf2.parent = &mid;
    EXPECT_EQ(mid.ChildrenBuff().Count(), 2);
    EXPECT_EQ(top.ChildrenBuff().Count(), 1);
    EXPECT_EQ(top.ChildrenBuff()[0]->Get(), &mid);
    leaf1.BeginWrapFocus();
    for (Node* n : {&top, &mid, &leaf1, &leaf2})
        EXPECT_NE(n->FocusBuffP(), nullptr);
    EXPECT_EQ(other.FocusBuffP(), nullptr);
    mid.EndWrapFocus();
    for (Node* n : {&top, &mid, &leaf1, &leaf2})
        EXPECT_EQ(n->FocusBuffP(), nullptr);  // the end reaches them all

    // A wrap without buffers ends nothing, not even its parent's focus.
    top.BeginWrapFocus();
    Node orphan;
    orphan.parent = &top;
    orphan.EndWrapFocus();
    EXPECT_NE(top.FocusBuffP(), nullptr);
    // A snap buffer alone is a buffer: it goes.
    other.SnapBuffDefer();
    ASSERT_NE(other.SnapBuffP(), nullptr);
    other.EndWrapFocus();
    EXPECT_EQ(other.SnapBuffP(), nullptr);
}

}  // namespace SnapBuffTest
