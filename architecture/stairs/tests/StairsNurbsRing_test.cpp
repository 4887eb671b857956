// Ring steps of the NURBS stairs: a flight whose step lines are closed
// concentric squares, rising inwards or outwards, either way round. The
// body to the ground and the sloped one close and hold the volume the
// heights give; the tread plates and the risers close round the ring.

#include <memory>

#include "architecture/stairs/tests/StairsNurbsTestModel.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace StairsNurbsRingTest {

namespace {

using namespace stairsnurbstest;
using O = StairsNurbsOpt;
using Cur = NurbsCurve<double>;

constexpr double kRise = 0.15;

// The volume between a step top and the underside that runs straight from
// the square of half size af at height hf to the one of half size ab at hb
// (a square of half size x has the perimeter 8 x): exact by Simpson's rule
// for the quadratic integrand.
double RingVolume(double af, double ab, double top, double hf, double hb) {
    auto f = [&](double x) { return (top - (hf + (hb - hf) * (x - af) / (ab - af))) * 8 * x; };
    return std::abs((ab - af) / 6 * (f(af) + 4 * f((af + ab) / 2) + f(ab)));
}

struct RingFlight {
    Points<double> table;
    NewPntCnt cnt;
    std::unique_ptr<StairsNurbsOpt> o = MakeStairsNurbsOpt();
    CSys<double> cs;
    std::vector<std::unique_ptr<Cur>> lines;
    std::vector<std::unique_ptr<StairsStep<double>>> steps;
    Nurbs<double> out;

    // n steps from the square of half size a0 to that of a0 + n * d (d < 0
    // rises inwards), each square run clockwise in the plan when cw.
    RingFlight(int n, double a0, double d, bool cw, std::initializer_list<std::pair<int, double>> opts) {
        cs.AllocRCSysInRight(1);
        Set(*o, {{O::kMaterials, 1}, {O::kStepHeight, kRise}});
        Set(*o, opts);
        for (int j = 0; j <= n; ++j)
            lines.push_back(Square(a0 + j * d, cw));
        const StairsStep<double>* prev = nullptr;
        for (int j = 0; j < n; ++j) {
            steps.push_back(std::make_unique<StairsStep<double>>(*o, StairsStepLevels{j, n, 0, 1}, cs, prev,
                                                                 lines[j].get(), lines[j + 1].get(), nullptr,
                                                                 nullptr));
            steps.back()->AllocTopCurves(table, cnt);
            steps.back()->AllocBotCurves(table, cnt);
            prev = steps.back().get();
        }
        for (int j = 0; j < n; ++j)
            steps[j]->WriteOut(out, cnt, j == n - 1);
    }
    std::unique_ptr<Cur> Square(double a, bool cw) {
        const double u[4] = {-a, a, a, -a}, v[4] = {-a, -a, a, a};
        Container<BaseSeg<double>> segs;
        for (int k = 0; k < 4; ++k) {
            const int p = cw ? 3 - k : k, q = cw ? (6 - k) % 4 : (k + 1) % 4;
            segs.Add(new LineSegment<double>(Plan(u[p], v[p]), Plan(u[q], v[q])), 4);
        }
        auto c = std::make_unique<Cur>(table, segs, true);
        c->AllocNewPntNoPnt(cnt);
        return c;
    }
};

TEST(StairsNurbsRing, BodiesCloseAndHoldTheVolumeOfTheirHeights) {
    struct Case {
        const char* what;
        double a0, d;
        bool cw;
    };
    const Case cases[] = {
        {"rising inwards", 3, -0.5, false},
        {"rising inwards, clockwise", 3, -0.5, true},
        {"rising outwards", 1, 0.5, false},
        {"rising outwards, clockwise", 1, 0.5, true},
    };
    const int n = 4;
    for (const Case& c : cases)
        for (int type : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (type == 0 ? ", to the ground" : ", sloped"));
            RingFlight f(n, c.a0, c.d, c.cw, {{O::kType, type}, {O::kTreads, 0}});
            ASSERT_TRUE(f.steps[0]->IsRing());
            EXPECT_EQ(f.steps[0]->IsFrontOuter(), c.d < 0);
            const auto body = Faces(f.out, {"Stairs"});
            ASSERT_FALSE(body.empty());
            EXPECT_EQ(CountUncovered(body, 1e-9), 0);
            double want = 0;
            for (int j = 0; j < n; ++j) {
                const double af = c.a0 + j * c.d, ab = af + c.d, top = (j + 1) * kRise;
                const double hf = type == 0 || j - 1 < 1 ? 0 : (j - 1) * kRise;
                const double hb = type == 0 || j < 1 ? 0 : j * kRise;
                want += RingVolume(af, ab, top, hf, hb);
            }
            EXPECT_NEAR(Volume(body), want, 1e-9);
        }
}

TEST(StairsNurbsRing, TreadsAndRisersCloseRoundTheRing) {
    for (double d : {-0.5, 0.5})
        for (double riser : {0.02, 0.0}) {
            SCOPED_TRACE(d);
            SCOPED_TRACE(riser);
            RingFlight f(3, d < 0 ? 3 : 1, d, false,
                         {{O::kType, 1}, {O::kRisers, 1}, {O::kRiserThick, riser}, {O::kRiserType, 0}});
            const auto treads = Faces(f.out, {"Treads"});
            ASSERT_FALSE(treads.empty());
            EXPECT_EQ(CountUncovered(treads, 1e-9), 0);
            // The plates reach 0.03 past each front ring, away from the step;
            // the risers, a rise less the tread high, 0.02 into the step.
            double want = 0, wantRisers = 0;
            for (int j = 0; j < 3; ++j) {
                const double af = (d < 0 ? 3 : 1) + j * d, ab = af + d;
                const double front = af + (d < 0 ? 0.03 : -0.03), inner = af + (d < 0 ? -riser : riser);
                want += 4 * std::abs(front * front - ab * ab) * 0.05;
                wantRisers += 4 * std::abs(af * af - inner * inner) * (kRise - 0.05);
            }
            EXPECT_NEAR(Volume(treads), want, 1e-9);
            const auto risers = Faces(f.out, {"Risers"});
            ASSERT_FALSE(risers.empty());
            if (riser > 0) {
                EXPECT_EQ(CountUncovered(risers, 1e-9), 0);
                EXPECT_NEAR(Volume(risers), wantRisers, 1e-9);
            }
        }
}

}  // namespace

}  // namespace StairsNurbsRingTest
