// A point put into an object's element set: picked curves split there (the
// pieces checked against the curve they came from, rational ones too),
// picked face edges given the point as a corner, a lone point without
// picks, and nothing removed when the set refuses a write.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/pol/Pol.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/PolPick.h"

namespace GObjAddPointTest {

using V = Vec3<double>;
constexpr double kNoT = CurPick<double>::kUnsetT;

// Records what is written (curves as points sampled along them, faces as
// their corner positions) and removed; refuse makes every writer report one
// item unwritten.
class RecElems : public Elements {
public:
    bool refuse = false;
    std::vector<std::vector<V>> curves;
    std::vector<std::pair<int, int>> ends;  // table indices of each curve's ends
    std::vector<std::vector<V>> faces;
    std::vector<V> points;
    std::vector<int> removed;

    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    int WriteCurs(const Container<Cur>& curs, Points<double>&, const DynamicArray<int>*) override {
        for (int i = 0; i < curs.Count(); ++i) {
            std::vector<V> samples;
            for (int s = 0; curs[i] && s < curs[i]->SegCount(); ++s) {
                const BaseSeg<double>& seg = *curs[i]->SegAt(s);
                const BKnot<double>& k = seg.Knot();
                const double t0 = k[k.p], t1 = k[k.Count() - 1 - k.p];
                for (int j = 0; j <= 16; ++j) {
                    V p;
                    seg.CalcPnt(p, t0 + (t1 - t0) * j / 16.0);
                    samples.push_back(p);
                }
            }
            curves.push_back(samples);
            const Cur* c = curs[i];
            ends.emplace_back(c && c->SegCount() ? c->SegAt(0)->Pnt(0) : -1,
                              c && c->SegCount() ? c->LastP().pnt : -1);
        }
        return refuse ? 1 : 0;
    }
    int WritePolys(Container<Pol>& pols, const PolMaps&, const DynamicArray<int>*) override {
        for (int i = 0; i < pols.Count(); ++i) {
            std::vector<V> c;
            for (int j = 0; pols[i] && j < pols[i]->Count(); ++j)
                c.push_back((*pols[i]->points)[pols[i]->corners[j]].pos);
            faces.push_back(c);
        }
        return refuse ? 1 : 0;
    }
    st_GCoreVertex* WritePnt(const V& pos) override {
        if (refuse)
            return nullptr;
        points.push_back(pos);
        return reinterpret_cast<st_GCoreVertex*>(&points);
    }
    void Remove(int e) override { removed.push_back(e); }
    using Elements::Remove;
};

// Distance from p to a segment: the nearest of dense samples, refined by
// ternary search on the interval around it.
double DistToSeg(const BaseSeg<double>& seg, const V& p) {
    const BKnot<double>& k = seg.Knot();
    const double t0 = k[k.p], t1 = k[k.Count() - 1 - k.p];
    constexpr int n = 2000;
    auto at = [&](double t) {
        V q;
        seg.CalcPnt(q, t);
        return (q - p).Length();
    };
    int best = 0;
    double bd = at(t0);
    for (int j = 1; j <= n; ++j)
        if (const double d = at(t0 + (t1 - t0) * j / n); d < bd) {
            bd = d;
            best = j;
        }
    double a = t0 + (t1 - t0) * std::max(0, best - 1) / n, b = t0 + (t1 - t0) * std::min(n, best + 1) / n;
    for (int it = 0; it < 100; ++it) {
        const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
        (at(m1) < at(m2) ? b : a) = at(m1) < at(m2) ? m2 : m1;
    }
    return std::min(bd, at(0.5 * (a + b)));
}

class AddPoint : public ::testing::Test {
protected:
    RecElems elems;
    GObj obj{elems};

    void SetUp() override { ASSERT_TRUE(obj.AllocObjectTopo(false)); }
    GObjGeom& G() { return *obj.Geom(); }

    // A curve of one segment through the listed points (weights when given),
    // read from host element e.
    int AddCurve(const std::vector<V>& pts, const std::vector<double>& w, int degree, int e) {
        Curs& curs = G().curs;
        const int c = curs.AddEmptyCur(-1, e, 4);
        DynamicArray<int> idx;
        DynamicArray<double> wt;
        for (size_t i = 0; i < pts.size(); ++i) {
            idx.Add(curs.PntStore->AddPoint(pts[i], 8), 8);
            if (!w.empty())
                wt.Add(w[i], 8);
        }
        EXPECT_EQ(curs.CurAt(c)->AddCurSegBB(idx, w.empty() ? nullptr : &wt, e_p(degree), false, 4), 0);
        curs.CurAt(c)->hostElem = e;
        curs.CurAt(c)->RefreshBoxRecur();
        return c;
    }
    int AddQuad(const std::vector<V>& pts, int e) {
        Points<double>& t = G().polys.pnts;
        DynamicArray<int> idx;
        for (const V& p : pts)
            idx.Add(t.AddPoint(p, 16), 4);
        EXPECT_TRUE(G().polys.AddPol(idx, 4));
        const int i = G().polys.pols.Count() - 1;
        G().polys.pols[i]->elem = e;
        return i;
    }
    bool Add(const V& pos, std::vector<GeomPick<double>*> picks, double tol = 1e-6) {
        Container<GeomPick<double>> list;
        for (GeomPick<double>* p : picks)
            list.Add(p, 4);
        return obj.AddPoint(pos, list, tol);
    }
};

void ExpectNear(const V& a, const V& b, double tol) {
    EXPECT_NEAR((a - b).Length(), 0.0, tol)
        << a.x << " " << a.y << " " << a.z << " vs " << b.x << " " << b.y << " " << b.z;
}

TEST_F(AddPoint, NoPicksWritesALonePoint) {
    EXPECT_TRUE(Add(V(1, 2, 3), {}));
    ASSERT_EQ(elems.points.size(), 1u);
    ExpectNear(elems.points[0], V(1, 2, 3), 0);
    EXPECT_TRUE(elems.curves.empty());
    EXPECT_TRUE(elems.faces.empty());
    EXPECT_TRUE(elems.removed.empty());
}

TEST_F(AddPoint, MidSegmentSplitsTheLineInTwoMeetingAtThePoint) {
    const int c = AddCurve({V(0, 0, 0), V(4, 0, 0)}, {}, 1, 7);
    EXPECT_TRUE(Add(V(1, 0, 0), {new CurPick<double>(c, 0, -1, 0.25)}));
    ASSERT_EQ(elems.curves.size(), 2u);
    ExpectNear(elems.curves[0].front(), V(0, 0, 0), 1e-12);
    ExpectNear(elems.curves[0].back(), V(1, 0, 0), 1e-12);
    ExpectNear(elems.curves[1].front(), V(1, 0, 0), 1e-12);
    ExpectNear(elems.curves[1].back(), V(4, 0, 0), 1e-12);
    // One point at the cut, shared by both pieces.
    EXPECT_EQ(elems.ends[0].second, elems.ends[1].first);
    EXPECT_NE(elems.ends[0].first, elems.ends[0].second);
    EXPECT_EQ(elems.removed, std::vector<int>{7});
    EXPECT_TRUE(elems.points.empty());
}

// Rational curves with weights other than 1 (a circle arc and random
// conics and cubics) split at random parameters: the pieces lie on the
// source, meet at the cut point and run from the source's start to its end.
TEST_F(AddPoint, RationalPiecesLieOnTheSource) {
    std::mt19937 rng(52);
    std::uniform_real_distribution<double> u(-3, 3), wd(0.2, 4), td(0.02, 0.98);
    const double r = std::sqrt(0.5);
    struct Case {
        std::vector<V> pts;
        std::vector<double> w;
        int degree;
    };
    std::vector<Case> cases = {{{V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, {1, r, 1}, 2}};
    for (int k = 0; k < 6; ++k) {
        Case cs;
        cs.degree = 2 + k % 2;
        for (int i = 0; i <= cs.degree; ++i) {
            cs.pts.push_back(V(u(rng), u(rng), u(rng)));
            cs.w.push_back(i == 0 || i == cs.degree ? 1.0 : wd(rng));
        }
        cases.push_back(cs);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        RecElems rec;
        GObj o(rec);
        ASSERT_TRUE(o.AllocObjectTopo(false));
        Curs& curs = o.Geom()->curs;
        const int c = curs.AddEmptyCur(-1, 3, 4);
        DynamicArray<int> idx;
        DynamicArray<double> wt;
        for (size_t j = 0; j < cases[i].pts.size(); ++j) {
            idx.Add(curs.PntStore->AddPoint(cases[i].pts[j], 8), 8);
            wt.Add(cases[i].w[j], 8);
        }
        ASSERT_EQ(curs.CurAt(c)->AddCurSegBB(idx, &wt, e_p(cases[i].degree), false, 4), 0);
        curs.CurAt(c)->hostElem = 3;
        const BaseSeg<double>& src = *curs.CurAt(c)->SegAt(0);
        const BKnot<double>& k = src.Knot();
        const double t = k[k.p] + (k[k.Count() - 1 - k.p] - k[k.p]) * td(rng);
        V at, start, end;
        src.CalcPnt(at, t);
        src.CalcPnt(start, k[k.p]);
        src.CalcPnt(end, k[k.Count() - 1 - k.p]);
        Container<GeomPick<double>> picks;
        picks.Add(new CurPick<double>(c, 0, -1, t), 1);
        ASSERT_TRUE(o.AddPoint(at, picks, 1e-9)) << i;
        ASSERT_EQ(rec.curves.size(), 2u) << i;
        const double tol = 1e-7 * (1 + (end - start).Length());
        ExpectNear(rec.curves[0].front(), start, tol);
        ExpectNear(rec.curves[0].back(), at, tol);
        ExpectNear(rec.curves[1].front(), at, tol);
        ExpectNear(rec.curves[1].back(), end, tol);
        for (const auto& piece : rec.curves)
            for (const V& p : piece)
                EXPECT_LT(DistToSeg(src, p), tol) << "case " << i;
        // The circle arc's pieces keep the radius.
        for (const auto& piece : rec.curves) {
            for (const V& p : piece) {
                if (i == 0) {
                    EXPECT_NEAR(p.Length(), 1.0, 1e-9);
                }
            }
        }
        EXPECT_EQ(rec.removed, std::vector<int>{3});
    }
}

// Cuts the set cannot use: a parameter outside the segment adds nothing, a
// second pick within the tolerance of the first adds nothing, a pick at the
// curve's end adds nothing; the curve is still replaced by its pieces.
TEST_F(AddPoint, CutsOutsideOrMergedGiveFewerPieces) {
    struct Case {
        const char* what;
        std::vector<double> ts;
        size_t pieces;
    } cases[] = {
        {"outside", {1.5}, 1},
        {"below", {-0.5}, 1},
        {"start", {0.0}, 1},
        {"within tolerance", {0.5, 0.5 + 1e-9}, 2},
        {"two apart", {0.25, 0.75}, 3},
    };
    for (const Case& cs : cases) {
        RecElems rec;
        GObj o(rec);
        ASSERT_TRUE(o.AllocObjectTopo(false));
        VectorArray<V, double> line;
        line.Add(V(0, 0, 0), 2);
        line.Add(V(2, 0, 0), 2);
        ASSERT_EQ(o.Geom()->curs.AddPolyLine(line, false, -1, 4), 0);
        o.Geom()->curs.CurAt(0)->hostElem = 5;
        Container<GeomPick<double>> picks;
        for (double t : cs.ts)
            picks.Add(new CurPick<double>(0, 0, -1, t), 2);
        EXPECT_TRUE(o.AddPoint(V(1, 0, 0), picks, 1e-6)) << cs.what;
        EXPECT_EQ(rec.curves.size(), cs.pieces) << cs.what;
        EXPECT_EQ(rec.removed, std::vector<int>{5}) << cs.what;
    }
}

TEST_F(AddPoint, PointOnAFaceEdgeBecomesACorner) {
    const int q = AddQuad({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)}, 4);
    EXPECT_TRUE(Add(V(1, 0, 0), {new PolPick<double>(q, 0, 0, -1, 0.5, V(1, 0, 0))}));
    ASSERT_EQ(elems.faces.size(), 1u);
    const std::vector<V>& f = elems.faces[0];
    ASSERT_EQ(f.size(), 5u);
    // The new corner sits between the edge's ends, the others unmoved.
    const std::vector<V> want = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)};
    for (size_t k = 0; k < want.size(); ++k)
        ExpectNear(f[k], want[k], 1e-12);
    EXPECT_EQ(elems.removed, std::vector<int>{4});
    EXPECT_TRUE(elems.points.empty());
}

// A curve and a face edge under one point, and picks naming what the object
// lacks (passed over).
TEST_F(AddPoint, CurveAndFaceTogetherAndMissingItemsSkipped) {
    const int c = AddCurve({V(0, 0, 0), V(2, 0, 0)}, {}, 1, 1);
    const int q = AddQuad({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)}, 2);
    EXPECT_TRUE(
        Add(V(1, 0, 0), {new CurPick<double>(c, 0, -1, 0.5), new PolPick<double>(q, 0, 0, -1, 0.5),
                         new CurPick<double>(9, 0, -1, 0.5), new CurPick<double>(c, 4, -1, 0.5),
                         new CurPick<double>(c, 0, -1, kNoT), new PolPick<double>(8, 0, 0, -1, 0.5)}));
    EXPECT_EQ(elems.curves.size(), 2u);
    EXPECT_EQ(elems.faces.size(), 1u);
    EXPECT_EQ(elems.removed, (std::vector<int>{1, 2}));
}

// A refused write (the curve pieces, the face, the lone point) removes
// nothing and answers false, so the tool's build drops the edit.
TEST_F(AddPoint, RefusedWriteRemovesNothing) {
    const int c = AddCurve({V(0, 0, 0), V(2, 0, 0)}, {}, 1, 1);
    const int q = AddQuad({V(0, 0, 5), V(2, 0, 5), V(2, 2, 5), V(0, 2, 5)}, 2);
    elems.refuse = true;
    EXPECT_FALSE(Add(V(1, 0, 0), {new CurPick<double>(c, 0, -1, 0.5)}));
    EXPECT_FALSE(Add(V(1, 0, 5), {new PolPick<double>(q, 0, 0, -1, 0.5)}));
    EXPECT_FALSE(Add(V(9, 9, 9), {}));
    EXPECT_TRUE(elems.removed.empty());
    EXPECT_TRUE(elems.points.empty());
}

TEST(AddPointNoSet, WithoutAnElementSetNothingIsWritten) {
    GObj o;
    Container<GeomPick<double>> none;
    EXPECT_FALSE(o.AddPoint(V(0, 0, 0), none, 1e-6));
}

}  // namespace GObjAddPointTest
