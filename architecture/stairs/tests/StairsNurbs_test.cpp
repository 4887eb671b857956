// The NURBS stairs operation: made by class key and fed its messages,
// flights split by their level marks into steps, their bodies closed and of
// the volume the heights give, treads, risers and open stringers where the
// options say, landings at their levels, and what it does with bad marks,
// missing messages and hard outlines.

#include <climits>
#include <random>
#include <string>

#include "architecture/stairs/tests/StairsNurbsTestModel.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/tests/NurbsCloneCheck.h"
#include "modify/edit/VaultObj.h"

namespace StairsNurbsTest {

namespace {

using namespace stairsnurbstest;
using O = StairsNurbsOpt;

// The plan coordinates (u, v) and the height of a point of view axis.
struct Frame {
    CSys<double> cs;
    explicit Frame(int axis) { cs.AllocRCSysInLeft(axis); }
    double U(const V& p) const { return p.Dot(cs.I); }
    double W(const V& p) const { return p.Dot(cs.J); }
    double H(const V& p) const { return p.Dot(cs.K); }
};

// Body volume of a straight flight of n steps of depth s over a width w,
// rise r, body top (j + 1) r - e: blocks to the ground, or the sloped
// underside from one rise below each step's bottom to its bottom.
double FlightVolume(int type, int n, double s, double w, double r, double e) {
    double v = 0;
    for (int j = 0; j < n; ++j) {
        const double top = (j + 1) * r - e;
        if (type == 0) {
            v += s * w * top;
            continue;
        }
        const double front = j - 1 < 1 ? 0 : (j - 1) * r, back = j < 1 ? 0 : j * r;
        v += s * w * (top - (front + back) / 2);
    }
    return v;
}

// A rectangle flight from level 0 on its front edge to level 1 on its back.
struct Flight {
    Model M;
    std::unique_ptr<StairsNurbsOpt> o;
    std::unique_ptr<StairsNurbs<double>> s;
    Flight(double w, double d, std::initializer_list<std::pair<int, double>> opts, int axis = 1) {
        M.axis = axis;
        Rect(M, 0, 0, w, d);
        o = MakeStairsNurbsOpt(axis);
        Set(*o, {{O::kMaterials, 1}});
        Set(*o, opts);
        auto marks = Marks({{0, 0, 0}, {0, 2, 1}});
        s = Build(M.m, *o, marks.get());
    }
    const StairsPlatf<double>& P() const { return *s->platfs[0]; }
};

TEST(StairsNurbs, MadeByClassKeyAndRegistered) {
    RegisterCellClasses();
    std::unique_ptr<Cell> c(Cell::CreateByKey(CellKeyOf("STAIRSNURBSD")));
    ASSERT_NE(dynamic_cast<StairsNurbs<double>*>(c.get()), nullptr);
    EXPECT_STREQ(c->CellName(), "STAIRSNURBSD");
    EXPECT_TRUE(c->IsInherited(EditNurbs<double>::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(StairsNurbs<double>::kCellKey, Nurbs<double>::kCellKey));
}

// Sides of 3 m at a depth of 0.3 m give 10 steps, their lines 0.3 m apart
// and parallel to the front; sides of 0.44 and 0.46 m give 2, of 0.42 m 1.
TEST(StairsNurbs, StepCountsFromTheDepth) {
    struct Case {
        double left, right;
        int steps;
    };
    const Case cases[] = {{3, 3, 10}, {0.44, 0.46, 2}, {0.42, 0.42, 1}, {0.9, 0.9, 3}};
    for (const Case& c : cases) {
        Model M;
        M.Line({{0, 0}, {1, 0}, {1, c.right}, {0, c.left}}, true);
        auto o = MakeStairsNurbsOpt();
        auto marks = Marks({{0, 0, 0}, {0, 2, 1}});
        auto s = Build(M.m, *o, marks.get());
        ASSERT_EQ(s->platfs.Count(), 1) << c.left;
        const StairsPlatf<double>& p = *s->platfs[0];
        EXPECT_EQ(p.levelFrom, 0);
        EXPECT_EQ(p.levelTo, 1);
        EXPECT_EQ(p.StepCount(), c.steps) << c.left;
        EXPECT_EQ(p.steps.Count(), c.steps) << c.left;
        if (c.left != c.right)
            continue;
        const Frame f(1);
        for (int j = 0; j <= c.steps; ++j) {
            const NurbsCurve<double>* line = p.lines[j];
            ASSERT_NE(line, nullptr) << j;
            EXPECT_TRUE(line->IsSingleLine()) << j;
            const V a = line->Seg()[0]->PC(0).CalcCp(), b = line->LastP().CalcCp();
            EXPECT_NEAR(f.W(a), c.left * j / c.steps, 1e-12) << j;
            EXPECT_NEAR(f.W(b), c.left * j / c.steps, 1e-12) << j;
            EXPECT_NEAR(std::abs(f.U(b) - f.U(a)), 1, 1e-12) << j;
        }
    }
}

// By default step 0 of a flight from the ground has its tread from 0.10 to
// 0.15 m, a closed plate overhanging the front and the sides by 0.03 m.
TEST(StairsNurbs, DefaultTreadOfTheFirstStep) {
    Flight F(1, 3, {});
    const StairsStep<double>& s0 = *F.P().steps[0];
    Container<Surface<double>> tread;
    s0.CalcTreadSurf(tread, F.s->pnts, F.s->cnt);
    std::vector<const Element<double>*> faces(tread.items, tread.items + tread.Count());
    const Range<double> h = Heights(faces, V(0, 1, 0));
    EXPECT_NEAR(h.low, 0.10, 1e-12);
    EXPECT_NEAR(h.high, 0.15, 1e-12);
    EXPECT_EQ(CountUncovered(faces, 1e-9), 0);
    EXPECT_NEAR(Volume(faces), 1.06 * 0.33 * 0.05, 1e-12);
    // The written treads: ten plates of that size, stepping 0.15 m.
    const auto treads = Faces(*F.s, {"Treads"});
    EXPECT_NEAR(Volume(treads), 10 * 1.06 * 0.33 * 0.05, 1e-9);
    EXPECT_NEAR(Heights(treads, V(0, 1, 0)).high, 1.5, 1e-12);
}

// The bodies of straight flights in every view: closed, facing out, holding
// the volume of their steps; solid ones stand on the plan.
TEST(StairsNurbs, BodiesAreClosedAndHoldTheirVolume) {
    std::mt19937 rng(917);
    for (int round = 0; round < 18; ++round) {
        const int axis = round % 6, type = round % 2;
        const double w = std::uniform_real_distribution<double>(0.4, 2.5)(rng);
        const double d = std::uniform_real_distribution<double>(0.5, 4.0)(rng);
        const bool treads = round % 3 != 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " axis " << axis << " type " << type);
        Flight F(w, d, {{O::kType, type}, {O::kTreads, treads ? 1 : 0}}, axis);
        ASSERT_EQ(F.s->platfs.Count(), 1);
        const int n = F.P().StepCount();
        EXPECT_EQ(n, std::max(1, int(d / 0.3 + 0.5)));
        const auto body = Faces(*F.s, {"Stairs"});
        EXPECT_EQ(CountUncovered(body, 1e-9), 0);
        EXPECT_NEAR(Volume(body), FlightVolume(type, n, d / n, w, 0.15, treads ? 0.05 : 0), 1e-9);
        const Frame f(axis);
        const Range<double> h = Heights(body, f.cs.K);
        EXPECT_NEAR(h.low, 0, 1e-12);
        EXPECT_NEAR(h.high, n * 0.15 - (treads ? 0.05 : 0), 1e-12);
        EXPECT_EQ(Faces(*F.s, {"Treads"}).empty(), !treads);
    }
}

// Open stairs have no body; their stringers are notched beams under the
// treads, at 0 ... t and 1 - t ... 1 across a 1 m flight, or one centred of
// width 2 t.
TEST(StairsNurbs, OpenStringersAcrossTheFlight) {
    struct Case {
        int count;
        double thick, offset;
        std::vector<std::pair<double, double>> spans;
    };
    const Case cases[] = {
        {2, 0.05, 0, {{0, 0.05}, {0.95, 1}}},
        {1, 0.05, 0, {{0.45, 0.55}}},
        {3, 0.04, 0.1, {{0.1, 0.14}, {0.48, 0.52}, {0.86, 0.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Flight F(1, 1.2,
                 {{O::kType, 2},
                  {O::kOpenStringers, 1},
                  {O::kOpenStrCnt, c.count},
                  {O::kOpenStrThick, c.thick},
                  {O::kOpenStrSideOffset, c.offset}});
        EXPECT_EQ(Faces(*F.s, {"Stairs"}).size(), 0u);
        const auto str = Faces(*F.s, {"Stringers"});
        ASSERT_FALSE(str.empty());
        EXPECT_EQ(CountUncovered(str, 1e-9), 0);
        // Every corner lies in one of the spans, and every span is reached.
        const Frame f(1);
        std::vector<int> hits(c.spans.size(), 0);
        for (const Element<double>* e : str)
            for (const V& p : wallstest::LoopPolygon(*e, 0, 1)) {
                int in = -1;
                for (size_t k = 0; k < c.spans.size(); ++k)
                    if (f.U(p) >= c.spans[k].first - 1e-12 && f.U(p) <= c.spans[k].second + 1e-12)
                        in = int(k);
                ASSERT_GE(in, 0) << f.U(p);
                ++hits[size_t(in)];
            }
        for (int h : hits)
            EXPECT_GT(h, 0);
        // Each beam: its width times the notched profile, 4 steps of 0.3 m.
        double profile = 0;
        for (int j = 0; j < 4; ++j) {
            const double top = (j + 1) * 0.15 - 0.05, front = j - 1 < 1 ? 0 : (j - 1) * 0.15,
                         back = j < 1 ? 0 : j * 0.15;
            profile += 0.3 * (top - (front + back) / 2);
        }
        double width = 0;
        for (const auto& sp : c.spans)
            width += sp.second - sp.first;
        EXPECT_NEAR(Volume(str), width * profile, 1e-9);
    }
    // The stringers are named whatever "Materials" holds; nothing else is.
    Flight plain(1, 1.2, {{O::kMaterials, 0}, {O::kType, 2}, {O::kOpenStringers, 1}, {O::kOpenStrCnt, 2}});
    ASSERT_EQ(plain.s->matNames.Count(), 1);
    EXPECT_TRUE(plain.s->matNames[0]->IsEqual("Stringers"));
    int unnamed = 0;
    for (const Element<double>* e : plain.s->elems)
        unnamed += e->mat < 0 ? 1 : 0;
    EXPECT_EQ(unnamed, int(plain.s->elems.Count() - Faces(*plain.s, {"Stringers"}).size()));
    EXPECT_GT(unnamed, 0);
    // Stringers wider than the flight, or switched off, make none.
    Flight wide(1, 1.2,
                {{O::kType, 2}, {O::kOpenStringers, 1}, {O::kOpenStrCnt, 30}, {O::kOpenStrThick, 0.05}});
    EXPECT_EQ(Faces(*wide.s, {"Stringers"}).size(), 0u);
    Flight off(1, 1.2, {{O::kType, 2}, {O::kOpenStrCnt, 2}});
    EXPECT_EQ(Faces(*off.s, {"Stringers"}).size(), 0u);
    EXPECT_NEAR(Volume(Faces(*off.s, {"Treads"})), 4 * 1.06 * 0.33 * 0.05, 1e-9);
}

TEST(StairsNurbs, RisersUnderTheTreads) {
    // Thick risers: a closed band per step, the rise less the tread high.
    Flight F(1, 1.2, {{O::kRisers, 1}});
    const auto risers = Faces(*F.s, {"Risers"});
    EXPECT_EQ(risers.size(), 4u * 6);
    EXPECT_EQ(CountUncovered(risers, 1e-9), 0);
    EXPECT_NEAR(Volume(risers), 4 * 1.06 * 0.02 * 0.10, 1e-9);
    // Without thickness one face per step; without treads none.
    Flight thin(1, 1.2, {{O::kRisers, 1}, {O::kRiserThick, 0}});
    EXPECT_EQ(Faces(*thin.s, {"Risers"}).size(), 4u);
    Flight bare(1, 1.2, {{O::kRisers, 1}, {O::kTreads, 0}});
    EXPECT_EQ(Faces(*bare.s, {"Risers"}).size(), 0u);
    // At the back of open treads the riser reaches the full rise but on the
    // first step of a flight from the ground.
    Flight back(1, 1.2, {{O::kRisers, 1}, {O::kType, 2}, {O::kRiserType, 1}});
    const auto br = Faces(*back.s, {"Risers"});
    EXPECT_EQ(CountUncovered(br, 1e-9), 0);
    EXPECT_NEAR(Volume(br), 1.06 * 0.02 * (0.10 + 3 * 0.15), 1e-9);
}

// A loop whose marks all carry level 1 is a landing there; with the
// levels' heights (1.3 m) a solid slab reaches the ground, a sloped stair's
// slab is a rise less the tread thick, an open stair's landing is a tread
// plate. The plate overhangs the free edges, not the marked one that meets
// a flight.
TEST(StairsNurbs, LandingsAtTheirLevel) {
    struct Case {
        int type;
        int treads;
        double slabLow, slabHigh;  // 0 0: no slab
    };
    const Case cases[] = {
        {0, 1, 0, 1.25}, {1, 1, 1.15, 1.25}, {2, 1, 0, 0}, {0, 0, 0, 1.3}, {1, 0, 1.15, 1.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " treads " << c.treads);
        Model M;
        Rect(M, 0, 0, 2, 1.5);
        auto o = MakeStairsNurbsOpt();
        Set(*o, {{O::kMaterials, 1}, {O::kStepHeightMode, 1}, {O::kType, c.type}, {O::kTreads, c.treads}});
        auto marks = Marks({{0, 0, 1}});
        auto s = Build(M.m, *o, marks.get());
        ASSERT_EQ(s->platfs.Count(), 1);
        EXPECT_TRUE(s->platfs[0]->IsLanding());
        EXPECT_EQ(s->platfs[0]->steps.Count(), 0);
        const auto slab = Faces(*s, {"Stairs"});
        if (c.slabHigh == 0) {
            EXPECT_TRUE(slab.empty());
        } else {
            ASSERT_EQ(slab.size(), 6u);
            EXPECT_EQ(CountUncovered(slab, 1e-9), 0);
            const Range<double> h = Heights(slab, V(0, 1, 0));
            EXPECT_NEAR(h.low, c.slabLow, 1e-12);
            EXPECT_NEAR(h.high, c.slabHigh, 1e-12);
            EXPECT_NEAR(Volume(slab), 2 * 1.5 * (c.slabHigh - c.slabLow), 1e-9);
        }
        const auto plate = Faces(*s, {"Treads"});
        if (!c.treads) {
            EXPECT_TRUE(plate.empty());
            continue;
        }
        EXPECT_EQ(CountUncovered(plate, 1e-9), 0);
        EXPECT_NEAR(Volume(plate), 2.06 * 1.53 * 0.05, 1e-9);
        const Range<double> h = Heights(plate, V(0, 1, 0));
        EXPECT_NEAR(h.low, 1.25, 1e-12);
        EXPECT_NEAR(h.high, 1.3, 1e-12);
    }
    // Marked all round, nothing overhangs; a mark above 9 stands at level 9,
    // one below 0 makes nothing.
    Model M;
    Rect(M, 0, 0, 2, 1.5);
    auto o = MakeStairsNurbsOpt();
    Set(*o, {{O::kMaterials, 1}, {O::kStepHeightMode, 1}});
    auto all = Marks({{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}});
    EXPECT_NEAR(Volume(Faces(*Build(M.m, *o, all.get()), {"Treads"})), 2 * 1.5 * 0.05, 1e-9);
    auto high = Marks({{0, 0, 14}});
    EXPECT_NEAR(Heights(Faces(*Build(M.m, *o, high.get())), V(0, 1, 0)).high, 1.3 * 9, 1e-12);
    auto below = Marks({{0, 0, -3}, {0, 2, -3}});
    EXPECT_EQ(Build(M.m, *o, below.get())->elems.Count(), 0);
    // In every view the landing stands at its height along the view's
    // depth axis, closed and facing out.
    for (int axis = 0; axis < 6; ++axis) {
        Model A;
        A.axis = axis;
        Rect(A, 0, 0, 2, 1.5);
        auto oa = MakeStairsNurbsOpt(axis);
        Set(*oa, {{O::kMaterials, 1}, {O::kStepHeightMode, 1}, {O::kType, 0}});
        auto one = Marks({{0, 0, 2}});
        auto s = Build(A.m, *oa, one.get());
        ASSERT_EQ(s->platfs.Count(), 1) << axis;
        EXPECT_TRUE(s->platfs[0]->IsLanding()) << axis;
        const auto slab = Faces(*s, {"Stairs"});
        EXPECT_EQ(CountUncovered(slab, 1e-9), 0) << axis;
        EXPECT_NEAR(Volume(slab), 2 * 1.5 * 2.55, 1e-9) << axis;
        const Range<double> h = Heights(Faces(*s), Frame(axis).cs.K);
        EXPECT_NEAR(h.low, 0, 1e-12) << axis;
        EXPECT_NEAR(h.high, 2.6, 1e-12) << axis;
    }
}

// A flight from level 0 to 1, a landing at 1 beside it and a flight from 1
// to 2 turning off the landing: the landing stands at the rises of the
// first flight, the second flight starts there and the connecting edges
// keep the tread plate to the landing.
TEST(StairsNurbs, FlightsAndALandingBetweenThem) {
    Model M;
    Rect(M, 0, 0, 1, 3);    // flight: front 0, back 1
    Rect(M, 0, 3, 1, 4);    // landing: the edges that meet the flights 1
    Rect(M, 1, 3, 2.2, 4);  // flight: its left edge 1, its right edge 2
    auto o = MakeStairsNurbsOpt();
    Set(*o, {{O::kMaterials, 1}});
    auto marks = Marks({{0, 0, 0}, {0, 2, 1}, {1, 0, 1}, {1, 1, 1}, {2, 3, 1}, {2, 1, 2}});
    auto s = Build(M.m, *o, marks.get());
    ASSERT_EQ(s->platfs.Count(), 3);
    int flights = 0, landings = 0;
    for (const StairsPlatf<double>* p : s->platfs) {
        flights += p->StepCount() > 0 ? 1 : 0;
        landings += p->IsLanding() ? 1 : 0;
    }
    EXPECT_EQ(flights, 2);
    EXPECT_EQ(landings, 1);
    // 10 rises below level 1, then 4 more (1.2 m at 0.3): entry 2 is 14.
    EXPECT_EQ(o->m_levelSteps[1], 10);
    EXPECT_EQ(o->m_levelSteps[2], 14);
    const auto all = Faces(*s);
    EXPECT_NEAR(Heights(all, V(0, 1, 0)).high, 14 * 0.15, 1e-12);
    const auto plate = Faces(*s, {"Treads"});
    EXPECT_NEAR(Heights(plate, V(0, 1, 0)).high, 14 * 0.15, 1e-12);
    // The landing's plate overhangs its free edges only: not the one that
    // meets the first flight nor the one the second leaves from.
    const StairsPlatf<double>* landing = nullptr;
    for (const StairsPlatf<double>* p : s->platfs)
        if (p->IsLanding())
            landing = p;
    ASSERT_NE(landing, nullptr);
    Nurbs<double> alone;
    landing->WritePlatf(alone, s->cnt);
    const auto lp = Faces(alone, {"Treads"});
    EXPECT_EQ(CountUncovered(lp, 1e-9), 0);
    EXPECT_NEAR(Volume(lp), 1.03 * 1.03 * 0.05, 1e-9);
    const Range<double> u = Heights(lp, V(1, 0, 0)), v = Heights(lp, V(0, 0, 1));
    EXPECT_NEAR(u.low, -0.03, 1e-12);
    EXPECT_NEAR(u.high, 1, 1e-12);
    EXPECT_NEAR(v.low, 3, 1e-12);
    EXPECT_NEAR(v.high, 4.03, 1e-12);
    for (const Element<double>* e : s->elems)
        EXPECT_TRUE(e->IsValid()) << e->elemIndex;
    // The second flight climbs from the landing along its width.
    const StairsPlatf<double>* second = nullptr;
    for (const StairsPlatf<double>* p : s->platfs)
        if (p->levelFrom == 1 && p->levelTo == 2)
            second = p;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->StepCount(), 4);
    EXPECT_NEAR(o->CalcStepTop(second->steps[0]->levels), 1.6, 1e-12);
}

// Marks naming edges or elements the source does not have are passed over;
// with none left nothing is built. Levels given the wrong way round climb
// the other way.
TEST(StairsNurbs, BadMarksAndMissingMessages) {
    Model M;
    Rect(M, 0, 0, 1, 3);
    auto o = MakeStairsNurbsOpt();
    auto good = Marks({{0, 0, 0}, {0, 2, 1}});
    auto ref = Build(M.m, *o, good.get());
    auto bad = Marks({{0, 0, 0}, {0, 2, 1}, {0, 7, 3}, {5, 0, 4}, {-1, 0, 4}, {0, -2, 4}, {INT_MAX, 0, 4}});
    auto s = Build(M.m, *o, bad.get());
    EXPECT_EQ(RecordBytes(*s), RecordBytes(*ref));
    // The marks' loop index names another loop of the edge's element.
    auto other = Marks({{0, 0, 0}});
    other->etps.Add(IdEtp{EdgTopo{0, 3, 2}, 1}, 1);
    EXPECT_EQ(Build(M.m, *o, other.get())->elems.Count(), 0);
    // No marks, no entries, no options, no source: nothing.
    EXPECT_EQ(Build(M.m, *o, nullptr)->elems.Count(), 0);
    auto none = Marks({});
    EXPECT_EQ(Build(M.m, *o, none.get())->elems.Count(), 0);
    StairsNurbs<double> noOpt;
    noOpt.ProcessObj(M.m).ReleaseFromRef();
    noOpt.ProcessObj(*good).ReleaseFromRef();
    noOpt.Alloc();
    EXPECT_EQ(noOpt.elems.Count(), 0);
    EXPECT_FALSE(noOpt.IsSrcNurbs());
    StairsNurbs<double> noSrc;
    noSrc.ProcessObj(*o).ReleaseFromRef();
    noSrc.ProcessObj(*good).ReleaseFromRef();
    noSrc.Alloc();
    EXPECT_EQ(noSrc.elems.Count(), 0);
    // A perspective view has no depth axis to climb along.
    for (int axis : {6, 7, -1}) {
        auto p = MakeStairsNurbsOpt(axis);
        EXPECT_EQ(Build(M.m, *p, good.get())->elems.Count(), 0) << axis;
    }
    // Reversed levels: the flight starts at the back edge.
    auto rev = Marks({{0, 0, 1}, {0, 2, 0}});
    auto r = Build(M.m, *o, rev.get());
    ASSERT_EQ(r->platfs.Count(), 1);
    const StairsPlatf<double>& p = *r->platfs[0];
    ASSERT_EQ(p.StepCount(), 10);
    const Frame f(1);
    EXPECT_NEAR(f.W(p.lines[0]->Seg()[0]->PC(0).CalcCp()), 3, 1e-12);
    EXPECT_NEAR(f.W(p.lines[10]->Seg()[0]->PC(0).CalcCp()), 0, 1e-12);
    EXPECT_NEAR(Volume(Faces(*r)), Volume(Faces(*ref)), 1e-9);
}

// A doubled corner point and an edge split in two give the stairs of the
// plain rectangle.
TEST(StairsNurbs, RepeatedPointsAndSplitEdges) {
    auto o = MakeStairsNurbsOpt();
    Set(*o, {{O::kMaterials, 1}});
    Model plain;
    Rect(plain, 0, 0, 1, 3);
    auto marks = Marks({{0, 0, 0}, {0, 2, 1}});
    auto ref = Build(plain.m, *o, marks.get());
    const double v = Volume(Faces(*ref, {"Stairs"}));

    Model twice;
    twice.Line({{0, 0}, {1, 0}, {1, 0}, {1, 3}, {0, 3}}, true);
    auto m2 = Marks({{0, 0, 0}, {0, 3, 1}});
    auto s2 = Build(twice.m, *o, m2.get());
    ASSERT_EQ(s2->platfs.Count(), 1);
    EXPECT_EQ(s2->platfs[0]->StepCount(), 10);
    EXPECT_NEAR(Volume(Faces(*s2, {"Stairs"})), v, 1e-9);
    EXPECT_EQ(CountUncovered(Faces(*s2, {"Stairs"}), 1e-9), 0);

    // The back edge in two pieces, both marked, and the front's two marks
    // with an unmarked piece between them filled in.
    Model split;
    split.Line({{0, 0}, {0.3, 0}, {0.6, 0}, {1, 0}, {1, 3}, {0.5, 3}, {0, 3}}, true);
    auto m3 = Marks({{0, 0, 0}, {0, 2, 0}, {0, 4, 1}, {0, 5, 1}});
    auto s3 = Build(split.m, *o, m3.get());
    ASSERT_EQ(s3->platfs.Count(), 1);
    const StairsPlatf<double>& p = *s3->platfs[0];
    EXPECT_EQ(p.bottom->SegCount(), 3);
    EXPECT_EQ(p.top->SegCount(), 2);
    EXPECT_EQ(p.StepCount(), 10);
    EXPECT_NEAR(Volume(Faces(*s3, {"Stairs"})), v, 1e-9);
    EXPECT_EQ(CountUncovered(Faces(*s3, {"Stairs"}), 1e-9), 0);
}

// Random flights: trapezoids with oblique backs, split sides and any of the
// six views; each body closed, facing out, between the plan and the top.
TEST(StairsNurbs, RandomFlightsAreClosed) {
    std::mt19937 rng(20251);
    std::uniform_real_distribution<double> U(0.3, 2.0);
    for (int round = 0; round < 24; ++round) {
        const int axis = round % 6, type = round % 2;
        SCOPED_TRACE(testing::Message() << "round " << round);
        Model M;
        M.axis = axis;
        const double w = U(rng), l = 2 * U(rng), r = 2 * U(rng), k = U(rng) - 1.15;
        // Front (0, 0) to (w, 0), the right side split at a kink, the back
        // from (w, r) to (0, l).
        M.Line({{0, 0}, {w, 0}, {w + k * 0.2, r / 2}, {w, r}, {0, l}}, true);
        auto o = MakeStairsNurbsOpt(axis);
        Set(*o, {{O::kMaterials, 1}, {O::kType, type}, {O::kTreads, round % 3 ? 1 : 0}});
        auto marks = Marks({{0, 0, 0}, {0, 3, 1}});
        auto s = Build(M.m, *o, marks.get());
        ASSERT_EQ(s->platfs.Count(), 1);
        const int n = s->platfs[0]->StepCount();
        EXPECT_GE(n, 1);
        const auto body = Faces(*s, {"Stairs"});
        EXPECT_EQ(CountUncovered(body, 1e-9), 0);
        EXPECT_GT(Volume(body), 0);
        const Frame f(axis);
        const Range<double> h = Heights(body, f.cs.K);
        EXPECT_NEAR(h.low, 0, 1e-12);
        EXPECT_NEAR(h.high, n * 0.15 - (round % 3 ? 0.05 : 0), 1e-12);
        for (const Element<double>* e : s->elems)
            EXPECT_TRUE(e->IsValid());
    }
}

// Flights that turn: an L-shaped outline climbing from its front edge
// round the corner to an edge at right angles; the step lines fan across
// the turn and every body stays closed and faces out.
TEST(StairsNurbs, TurningLShapedFlights) {
    for (int type : {0, 1})
        for (int axis : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " axis " << axis);
            Model M;
            M.axis = axis;
            // Front (0, 0)-(1, 0); outer side up and across; top edge
            // (3, 2)-(3, 1) at right angles; inner side back to the front.
            M.Line({{0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 2}, {0, 2}}, true);
            auto o = MakeStairsNurbsOpt(axis);
            Set(*o, {{O::kMaterials, 1}, {O::kType, type}});
            auto marks = Marks({{0, 0, 0}, {0, 3, 1}});
            auto s = Build(M.m, *o, marks.get());
            ASSERT_EQ(s->platfs.Count(), 1);
            const StairsPlatf<double>& p = *s->platfs[0];
            ASSERT_TRUE(p.right && p.left);
            EXPECT_EQ(p.right->SegCount(), 2);
            EXPECT_EQ(p.left->SegCount(), 2);
            // Sides of 3 m and 5 m: 4 m on average, 13 steps.
            EXPECT_EQ(p.StepCount(), 13);
            const auto body = Faces(*s, {"Stairs"});
            EXPECT_EQ(CountUncovered(body, 1e-9), 0);
            EXPECT_GT(Volume(body), 0);
            EXPECT_NEAR(Heights(body, Frame(axis).cs.K).high, 13 * 0.15 - 0.05, 1e-12);
        }
}

// Option values no stair has: lengths that are not numbers build nothing,
// and counts of steps or stringers past all bounds build none of them
// rather than without end.
TEST(StairsNurbs, HostileOptionsAreBounded) {
    for (int tag : {O::kTreadThick, O::kStepDepth, O::kStepLevel3, O::kOpenStrThick}) {
        for (double bad : {std::nan(""), double(INFINITY)}) {
            Flight F(1, 3, {{tag, bad}});
            EXPECT_EQ(F.s->elems.Count(), 0) << tag;
            EXPECT_EQ(F.s->platfs.Count(), 0) << tag;
        }
    }
    Flight many(1, 1.2,
                {{O::kType, 2}, {O::kOpenStringers, 1}, {O::kOpenStrCnt, 2000000000}, {O::kOpenStrThick, 0}});
    EXPECT_EQ(Faces(*many.s, {"Stringers"}).size(), 0u);
    EXPECT_FALSE(Faces(*many.s, {"Treads"}).empty());
    Flight most(1, 1.2,
                {{O::kType, 2},
                 {O::kOpenStringers, 1},
                 {O::kOpenStrCnt, StairsPlatf<double>::kMaxStringers},
                 {O::kOpenStrThick, 0}});
    EXPECT_FALSE(Faces(*most.s, {"Stringers"}).empty());
    Flight steps(1, 3, {{O::kStepDepthMode, 0}, {O::kStepCount, 1 << 30}});
    ASSERT_EQ(steps.s->platfs.Count(), 1);
    EXPECT_EQ(steps.P().StepCount(), 0);
    EXPECT_EQ(steps.s->elems.Count(), 0);
}

// The same flight at a tiny and a huge scale, every length scaled alike:
// the same steps, the volume scaled by the cube.
TEST(StairsNurbs, ScaledFlights) {
    const double ref = FlightVolume(1, 10, 0.3, 1, 0.15, 0.05);
    for (double k : {0.02, 1.0, 400.0}) {
        SCOPED_TRACE(k);
        Flight F(k, 3 * k,
                 {{O::kStepDepth, 0.3 * k},
                  {O::kStepHeight, 0.15 * k},
                  {O::kTreadThick, 0.05 * k},
                  {O::kTreadExtendFront, 0.03 * k},
                  {O::kTreadExtendSide, 0.03 * k}});
        ASSERT_EQ(F.s->platfs.Count(), 1);
        EXPECT_EQ(F.P().StepCount(), 10);
        const auto body = Faces(*F.s, {"Stairs"});
        EXPECT_EQ(CountUncovered(body, 1e-9 * k), 0);
        EXPECT_NEAR(Volume(body), ref * k * k * k, 1e-9 * k * k * k);
        EXPECT_NEAR(Volume(Faces(*F.s, {"Treads"})), 10 * 1.06 * 0.33 * 0.05 * k * k * k, 1e-9 * k * k * k);
    }
}

// By the levels' heights with three steps per flight: 1.3 m in equal rises.
TEST(StairsNurbs, HeightsFromTheLevels) {
    Flight F(1, 3, {{O::kStepHeightMode, 1}, {O::kStepDepthMode, 0}, {O::kTreads, 0}});
    ASSERT_EQ(F.P().StepCount(), 3);
    const auto body = Faces(*F.s, {"Stairs"});
    EXPECT_NEAR(Heights(body, V(0, 1, 0)).high, 1.3, 1e-12);
    EXPECT_NEAR(Volume(body), FlightVolume(1, 3, 1, 1, 1.3 / 3, 0), 1e-9);
}

// A curved front edge and a straight back: the step lines blend the two,
// from the bottom line's shape to the top's; the body stays closed.
TEST(StairsNurbs, CurvedBottomLineBlendsIntoTheTop) {
    Model M;
    M.Arc({0, 0}, {0.5, -0.5}, {1, 0});  // a rational arc, weights other than 1
    M.Line({{1, 0}, {1, 3}, {0, 3}, {0, 0}});
    auto o = MakeStairsNurbsOpt();
    Set(*o, {{O::kMaterials, 1}, {O::kTreads, 0}});
    auto marks = Marks({{0, 0, 0}, {1, 1, 1}});
    auto s = Build(M.m, *o, marks.get());
    ASSERT_EQ(s->platfs.Count(), 1);
    const StairsPlatf<double>& p = *s->platfs[0];
    const int n = p.StepCount();
    ASSERT_GE(n, 10);
    const Frame f(1);
    // Each inner line runs from side to side and sags less towards the top.
    double prevSag = 1e9;
    for (int j = 1; j < n; ++j) {
        const NurbsCurve<double>& line = *p.lines[j];
        EXPECT_FALSE(line.IsSingleLine());
        V mid;
        line.Seg()[0]->CalcPnt(mid, (line.Seg()[0]->StartT() + line.Seg()[0]->EndT()) / 2);
        const double ends = f.W(line.Seg()[0]->PC(0).CalcCp());
        EXPECT_NEAR(f.U(line.Seg()[0]->PC(0).CalcCp()), 0, 1e-9);
        EXPECT_NEAR(f.U(line.LastP().CalcCp()), 1, 1e-9);
        const double sag = ends - f.W(mid);
        EXPECT_LT(sag, prevSag);
        prevSag = sag;
    }
    EXPECT_EQ(CountUncovered(Faces(*s, {"Stairs"}), 1e-6), 0);
}

// The inherited cache clone is a plain model copy; the vault record holds
// copies of everything the operation was given and made.
TEST(StairsNurbs, VaultAndCacheClones) {
    Flight F(1, 1.2, {});
    std::unique_ptr<BaseNurbs<double>> c(F.s->CloneCacheType(e_CacheGeomType(0)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CellSKey(), Nurbs<double>::kCellKey);
    EXPECT_EQ(static_cast<Nurbs<double>*>(c.get())->elems.Count(), F.s->elems.Count());
    std::unique_ptr<const Cell> v(F.s->Vault());
    const auto* rec = dynamic_cast<const VaultObj*>(v.get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->classKey, StairsNurbs<double>::kCellKey);
    EXPECT_EQ(rec->optKey, StairsNurbsOpt::kCellKey);
    EXPECT_EQ(rec->selKey, StairsCacheParam::kCellKey);
    ASSERT_NE(rec->sceneIn.Get(), nullptr);
    EXPECT_EQ(static_cast<const Nurbs<double>*>(rec->sceneIn.Get())->elems.Count(), 1);
    ASSERT_NE(rec->sceneOut.Get(), nullptr);
    EXPECT_EQ(static_cast<const Nurbs<double>*>(rec->sceneOut.Get())->elems.Count(), F.s->elems.Count());
    // Built again the result is the same; a second source is ignored while
    // the merged one stands.
    const Bytes before = RecordBytes(*F.s);
    Model other;
    Rect(other, 0, 0, 5, 5);
    F.s->ProcessObj(other.m).ReleaseFromRef();
    F.s->Alloc();
    EXPECT_EQ(RecordBytes(*F.s), before);
    EXPECT_TRUE(F.s->IsSrcNurbs());
}

// A clone (a tag copy's, the clipboard's) keeps the option link, copies of
// the marks and of the merged source, and builds the same stairs again.
// Before, it was an empty model without options, marks or source.
TEST(StairsNurbs, ACloneKeepsWhatTheBuildWasGiven) {
    RegisterCellClasses();
    Flight F(1, 1.2, {});
    ExpectCloneBuildsAlike(*F.s);
    std::unique_ptr<Cell> c(static_cast<const Cell&>(*F.s).Clone());
    const auto& clone = static_cast<const StairsNurbs<double>&>(*c);
    EXPECT_EQ(clone.OptC(), F.s->OptC());
    ASSERT_NE(clone.CacheC(), nullptr);
    EXPECT_NE(clone.CacheC(), F.s->CacheC());
    EXPECT_TRUE(clone.CacheC()->IsEqual(*F.s->CacheC()));
    EXPECT_NE(clone.SrcNurbs(), F.s->SrcNurbs());
}

}  // namespace

}  // namespace StairsNurbsTest
