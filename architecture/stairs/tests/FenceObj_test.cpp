// The fence object's layout over fixture shapes (a 2 m picket shape whose
// middle 80 % repeats: a top rail over the whole length and one picket per
// module; a 0.2 m column): the step values, columns and panels by the
// chain's flags, turned end columns, instances, random chains of the hard
// kinds against the hand sum, and the bound on repeats.

#include "architecture/stairs/FenceObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "architecture/stairs/tests/ShapeFiles.h"
#include "data_structures/cell/ValueCells.h"
#include "servers/table/CellClasses.h"
#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/StepOpt.h"

namespace FenceObjTest {

namespace {

using V = Vec3<double>;
using V4 = Vec4<double>;
using Pts = VectorArray<V4, double>;

struct Fence : ::testing::Test {
    // Cells are told apart by their registered classes.
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCellClasses()); }

    fencetest::ShapeFiles files;
    ShapeElements& elems = files.elems;
    FenceObjOpt opt;
    Shape3D* picket = nullptr;
    Shape3D* column = nullptr;

    void SetUp() override {
        files.Open(std::string("FenceObj/") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        libfix::S3dDesc p = libfix::UnitBox(V(2, 1, 0.05));
        p.pattern[0] = 0.1;
        p.pattern[1] = 0.9;
        p.boxes = {{V(0, 0.8, 0), V(1, 0.9, 1), 0}, {V(0.4, 0, 0), V(0.6, 1, 1), 0}};
        p.surfaces = {"Fence"};
        picket = Shape(p, 5);
        libfix::S3dDesc c = libfix::UnitBox(V(0.2, 1.2, 0.2));
        c.boxes[0].surface = 0;
        c.surfaces = {"Column"};
        column = Shape(c, 6);
    }
    Shape3D* Shape(const libfix::S3dDesc& desc, int kind) { return files.Load(desc, kind); }
    Tag* StepDist() { return opt.GetTagTM(FenceObjOpt::kFenceStepDist); }
    Tag* StepOffset() { return opt.GetTagTM(FenceObjOpt::kFenceStepOffset); }
    double Dbl(Tag* t) { return static_cast<const DblCell*>(t->Get())->m_val; }
};

Pts Chain(std::initializer_list<V> l, double w = 1) {
    Pts p;
    for (const V& v : l)
        p.Add(V4(v, w), 8);
    return p;
}

// The faces in groups of six (one box each), positions taken from origin.
struct BoxPiece {
    V lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    double volume = 0;
};
std::vector<BoxPiece> Pieces(const Polys& p, int firstPol, int count, const V& origin = V()) {
    std::vector<BoxPiece> out;
    for (int i = firstPol; i + 6 <= firstPol + count; i += 6) {
        BoxPiece b;
        for (int f = i; f < i + 6; ++f) {
            const Pol* pol = p.pols[f];
            std::vector<V> c;
            for (int k = 0; k < pol->Count(); ++k)
                c.push_back(p.pnts.Pos(pol->corners[k]) - origin);
            for (const V& q : c) {
                EXPECT_TRUE(q.IsFinite());
                b.lo = V(std::fmin(b.lo.x, q.x), std::fmin(b.lo.y, q.y), std::fmin(b.lo.z, q.z));
                b.hi = V(std::fmax(b.hi.x, q.x), std::fmax(b.hi.y, q.y), std::fmax(b.hi.z, q.z));
            }
            for (size_t k = 1; k + 1 < c.size(); ++k)
                b.volume += c[0].Dot(c[k].Cross(c[k + 1])) / 6;
        }
        out.push_back(b);
    }
    return out;
}

// Faces of one material.
int CountMat(const Polys& p, int mat) {
    int n = 0;
    for (int i = 0; i < p.pols.Count(); ++i)
        n += p.pols[i] && p.pols[i]->mat == mat;
    return n;
}

// The picket shape along a panel of length L: the rail (0.1 of the height,
// the shape's 0.05 deep) over L, n pickets a quarter of a module wide.
int Modules(double L) {
    const double q = (L - 0.4) / 1.6;
    return q < 0 ? 0 : int(std::floor(q + 0.5));
}
double PanelVolume(double L, double height = 1.0) {
    if (!(L > 0))
        return 0;
    const int n = Modules(L);
    const double module = L * 1.6 / (n * 1.6 + 0.4);
    return L * 0.1 * height * 0.05 + n * 0.25 * module * height * 0.05;
}
constexpr double kColumn = 0.2 * 1.2 * 0.2;

}  // namespace

TEST_F(Fence, StepValuesFollowTheShapes) {
    struct Case {
        const char* name;
        bool withFence, withColumn;
        double dist, offset;
    };
    // The module is the pattern's 1.6 m; the fixed part the column and the
    // shape's ends outside the pattern.
    const Case cases[] = {
        {"fence and column", true, true, 0.6, 1.6},
        {"fence alone", true, false, 0.4, 1.6},
        {"column alone", false, true, 0.2, 0.0},
        {"neither", false, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FenceObj f(elems);
        static_cast<DblCell*>(StepDist()->GetM())->m_val = 9;
        ASSERT_TRUE(f.AllocFence(StepDist(), StepOffset(), Chain({V(0, 0, 0), V(4, 0, 0)}), nullptr,
                                 c.withColumn ? column : nullptr, c.withFence ? picket : nullptr, 0, 0, true,
                                 true, false, 0));
        EXPECT_NEAR(Dbl(StepDist()), c.dist, 1e-12);
        EXPECT_NEAR(Dbl(StepOffset()), c.offset, 1e-12);
    }
    // A chain of one point builds nothing and leaves the steps.
    FenceObj f(elems);
    static_cast<DblCell*>(StepDist()->GetM())->m_val = 9;
    f.AllocFence(StepDist(), StepOffset(), Chain({V(0, 0, 0)}), nullptr, column, picket, 0, 0, true, true,
                 false, 0);
    EXPECT_EQ(Dbl(StepDist()), 9);
    EXPECT_TRUE(!f.Geom() || f.Geom()->polys.pols.Count() == 0);
}

TEST_F(Fence, ColumnsAndPanelsByTheChainsFlags) {
    const double diag = std::hypot(4.0, 3.0);
    struct Case {
        const char* name;
        Pts pts;
        bool col, start, end, lastOnly;
        int columns;
        double fence;  // the panels' volume
    };
    const Pts open = Chain({V(0, 0, 0), V(4, 0, 0), V(4, 3, 0)});
    const Pts closed = Chain({V(0, 0, 0), V(4, 0, 0), V(4, 3, 0), V(0, 0, 0)});
    // The same point last but another weight: the chain counts as open.
    Pts weighted = closed;
    weighted[3].w = 2;
    const Case cases[] = {
        {"open", open, true, true, true, false, 3, PanelVolume(3.8) + PanelVolume(2.8)},
        {"no start", open, true, false, true, false, 2, PanelVolume(3.8) + PanelVolume(2.8)},
        {"no end", open, true, true, false, false, 2, PanelVolume(3.8) + PanelVolume(2.8)},
        {"no columns", open, false, true, true, false, 0, PanelVolume(4) + PanelVolume(3)},
        {"closed", closed, true, true, true, false, 3,
         PanelVolume(3.8) + PanelVolume(2.8) + PanelVolume(diag - 0.2)},
        {"other weight last", weighted, true, true, true, false, 4,
         PanelVolume(3.8) + PanelVolume(2.8) + PanelVolume(diag - 0.2)},
        {"last segment", open, true, true, true, true, 2, PanelVolume(2.8)},
        {"repeated points", Chain({V(0, 0, 0), V(0, 0, 0), V(4, 0, 0), V(4, 0, 0)}), true, true, true, false,
         2, PanelVolume(3.8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FenceObj f(elems);
        const int colMat = elems.AddMatRGB("Column", V(0.5, 0.5, 0.5));
        const int fenceMat = elems.AddMatRGB("Fence", V(0.5, 0.5, 0.5));
        ASSERT_TRUE(f.AllocFence(StepDist(), StepOffset(), c.pts, nullptr, c.col ? column : nullptr, picket,
                                 0, 0, c.start, c.end, c.lastOnly, 0));
        const Polys& p = f.Geom()->polys;
        EXPECT_EQ(CountMat(p, colMat), 6 * c.columns);
        EXPECT_EQ(CountMat(p, colMat) + CountMat(p, fenceMat), p.pols.Count());
        double cols = 0, panels = 0;
        for (const BoxPiece& b : Pieces(p, 0, p.pols.Count())) {
            EXPECT_GT(b.volume, 0);
            const bool isColumn = std::fabs(b.hi.z - b.lo.z - 1.2) < 1e-9;
            (isColumn ? cols : panels) += b.volume;
            if (!isColumn)
                continue;
            // Centred on a chain point along its segment, 0.2 to one side.
            bool onPoint = false;
            for (int i = 0; i < c.pts.Count(); ++i) {
                const V q(c.pts[i].x, c.pts[i].y, 0);
                const V mid = (b.lo + b.hi) * 0.5;
                onPoint |= std::fabs((V(mid.x, mid.y, 0) - q).Length() - 0.1) < 1e-9;
            }
            EXPECT_TRUE(onPoint);
        }
        EXPECT_NEAR(cols, c.columns * kColumn, 1e-12);
        EXPECT_NEAR(panels, c.fence, 1e-12);
    }
}

TEST_F(Fence, SizesEndVectorsAndInstances) {
    // Sizes along the up axis: given, or the shapes' own for 0.
    for (double size : {0.0, 2.5}) {
        FenceObj f(elems);
        f.AllocFence(StepDist(), StepOffset(), Chain({V(0, 0, 0), V(4, 0, 0)}), nullptr, column, picket, size,
                     size, true, true, false, 0);
        const auto pieces = Pieces(f.Geom()->polys, 0, f.Geom()->polys.pols.Count());
        double top = 0;
        for (const BoxPiece& b : pieces)
            top = std::fmax(top, b.hi.z);
        EXPECT_NEAR(top, size == 0 ? 1.2 : 2.5, 1e-12) << size;
    }
    // Two end vectors turn the end columns across them: a column 0.4 along
    // its direction and 0.1 deep.
    libfix::S3dDesc wide = libfix::UnitBox(V(0.4, 1.2, 0.1));
    Shape3D* flat = Shape(wide, 6);
    VectorArray<V, double> ends;
    ends.Add(V(1, 0, 0), 2);
    ends.Add(V(0, -1, 0), 2);
    FenceObj f(elems);
    f.AllocFence(StepDist(), StepOffset(), Chain({V(0, 0, 0), V(4, 0, 0)}), &ends, flat, nullptr, 0, 0, true,
                 true, false, 0);
    const auto cols = Pieces(f.Geom()->polys, 0, f.Geom()->polys.pols.Count());
    ASSERT_EQ(cols.size(), 2u);
    // up x (1, 0, 0) is +y: the first column runs 0.4 along y.
    EXPECT_NEAR(cols[0].hi.y - cols[0].lo.y, 0.4, 1e-12);
    EXPECT_NEAR(cols[0].hi.x - cols[0].lo.x, 0.1, 1e-12);
    // up x (0, -1, 0) is +x at the end.
    EXPECT_NEAR(cols[1].hi.x - cols[1].lo.x, 0.4, 1e-12);
    EXPECT_NEAR(cols[1].lo.x, 4 - 0.2, 1e-12);

    // Instances: one record per column and panel, of their kinds, no faces.
    FenceObj g(elems);
    g.AllocFence(StepDist(), StepOffset(), Chain({V(0, 0, 0), V(4, 0, 0), V(4, 3, 0)}), nullptr, column,
                 picket, 0, 0, true, true, false, 1);
    const Polys& p = g.Geom()->polys;
    EXPECT_EQ(p.pols.Count(), 0);
    ASSERT_EQ(p.shpInsts.Count(), 5);
    int kinds[2] = {0, 0};
    for (int i = 0; i < p.shpInsts.Count(); ++i)
        ++kinds[p.shpInsts[i]->kind == 5 ? 0 : 1];
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(kinds[1], 3);
}

// Random chains of the hard kinds: repeated points, segments below the
// length guard, shorter than a column, huge coordinates, weights other than
// 1, at heights of their own. Columns and panels against the hand sum of
// the rule.
TEST_F(Fence, RandomChainsMatchTheHandSum) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        const double offset = run % 4 == 0 ? 1e6 : 0;
        Pts pts;
        const int n = 2 + run % 5;
        V at(offset, offset, 3 * u(rng));
        for (int i = 0; i < n; ++i) {
            pts.Add(V4(at, run % 3 == 0 ? 2.0 : 1.0), n);
            const int kind = int(rng() % 5);
            const double len = kind == 0   ? 0
                               : kind == 1 ? 1e-12
                               : kind == 2 ? 0.1
                                           : 1 + 5 * std::fabs(u(rng));
            const double a = 3.14159 * u(rng);
            at = at + V(std::cos(a), std::sin(a), 0) * len;
        }
        const bool start = rng() % 2, end = rng() % 2;
        double want = 0;
        int columns = 0;
        bool anyDirection = false;
        for (int j = 0; j + 1 < n; ++j) {
            const V a(pts[j].x, pts[j].y, pts[j].z), b(pts[j + 1].x, pts[j + 1].y, pts[j + 1].z);
            const double L = (b - a).Length();
            anyDirection |= L > 0;
            if (!(L >= 1e-10))
                continue;
            columns += j > 0 || start;
            want += PanelVolume(L - 0.2);
        }
        // The chain never closes here; the end column takes the last
        // direction there is.
        columns += end && anyDirection;
        FenceObj f(elems);
        ASSERT_TRUE(
            f.AllocFence(StepDist(), StepOffset(), pts, nullptr, column, picket, 0, 0, start, end, false, 0));
        const Polys& p = f.Geom()->polys;
        const auto pieces = Pieces(p, 0, p.pols.Count(), V(offset, offset, pts[0].z));
        int cols = 0;
        double panels = 0;
        for (const BoxPiece& b : pieces) {
            const bool isColumn =
                std::fabs(b.volume - kColumn) < 1e-6 * kColumn && std::fabs(b.hi.z - b.lo.z - 1.2) < 1e-6;
            cols += isColumn;
            if (!isColumn)
                panels += b.volume;
        }
        EXPECT_EQ(cols, columns);
        EXPECT_NEAR(panels, want, 1e-9 * (1 + want));
    }
}

TEST_F(Fence, RepeatsAreBoundedAndTold) {
    // Without columns the panel is the segment: q modules of 1.6 m between
    // the 0.2 m ends, rounded; 4096 are placed at most.
    struct Case {
        double q;
        bool whole;
        int pickets;
    };
    const Case cases[] = {
        {4095.6, true, 4096}, {4096.4, true, 4096}, {4096.6, false, 4096}, {1e7, false, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        FenceObj f(elems);
        const double L = c.q * 1.6 + 0.4;
        EXPECT_EQ(f.AllocFence(StepDist(), StepOffset(), Chain({V(0, 0, 0), V(L, 0, 0)}), nullptr, nullptr,
                               picket, 0, 0, true, true, false, 0),
                  c.whole);
        // The rail and the pickets, six faces each.
        EXPECT_EQ(f.Geom()->polys.pols.Count(), 6 * (1 + c.pickets));
    }
}

}  // namespace FenceObjTest
