// The snap filter through its cached bounds and trees gives the very lists
// that testing every item gives, on random scenes of curves, faces and
// patches that touch, repeat and nest, at tiny and huge scales.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/curve/segments/SegBox.h"
#include "tools/snap/tests/SnapTestFix.h"

namespace SnapFilterTest {

using snaptest::SnapFix;
using snaptest::V3;

struct Lists {
    std::vector<int> curs, pols, surfs;
    std::vector<std::vector<int>> segs;
    std::vector<std::vector<std::vector<int>>> edgs;
    bool operator==(const Lists&) const = default;
};

Lists Read(const CSnap& s) {
    Lists l;
    for (int i = 0; i < s.NearCurCount(); ++i)
        l.curs.push_back(s.NearCur(i));
    for (int i = 0; i < s.NearPolCount(); ++i)
        l.pols.push_back(s.NearPol(i));
    for (int i = 0; i < s.NearSurfCount(); ++i)
        l.surfs.push_back(s.NearSurf(i));
    for (int i = 0; i < s.NearCurCount(); ++i) {
        const DynamicArray<int>& segs = *s.NearSegs(i);
        l.segs.emplace_back(segs.begin(), segs.end());
    }
    for (int i = 0; i < s.NearSurfCount(); ++i) {
        const Container<DynamicArray<int>>& loops = *s.NearEdgs(i);
        l.edgs.emplace_back();
        for (int k = 0; k < loops.Count(); ++k)
            l.edgs.back().emplace_back(loops[k]->begin(), loops[k]->end());
    }
    return l;
}

// A random point of the scene: on a grid of step scale / 4 half the time,
// so that items share corners and ends.
V3 RandPnt(std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> u(-scale, scale);
    if (rng() % 2)
        return V3(u(rng), u(rng), u(rng) * 0.1);
    std::uniform_int_distribution<int> g(-4, 4);
    return V3(g(rng) * scale / 4, g(rng) * scale / 4, 0);
}

// Curves of one to six segments (some repeated), triangles (some repeated,
// some tiny inside big ones), and patches made of some of the faces.
void Scene(SnapFix& f, std::mt19937& rng, double scale) {
    const int curs = 10 + int(rng() % 30);
    for (int i = 0; i < curs; ++i) {
        Curs::V3Arr pts;
        const int n = 2 + int(rng() % 6);
        for (int k = 0; k < n; ++k)
            pts.Add(RandPnt(rng, scale), 8);
        f.C().AddPolyLine(pts, rng() % 5 == 0, -1, 4);
        if (rng() % 6 == 0)
            f.C().AddPolyLine(pts, false, -1, 4);
    }
    const int faces = 10 + int(rng() % 30);
    for (int i = 0; i < faces; ++i) {
        const V3 a = RandPnt(rng, scale), b = RandPnt(rng, scale), c = RandPnt(rng, scale);
        f.AddFace({a, b, c});
        if (rng() % 5 == 0)
            f.AddFace({a, b, c});
        if (rng() % 5 == 0) {
            const V3 m = (a + b + c) * (1.0 / 3);
            f.AddFace({m, m + (a - m) * 1e-3, m + (b - m) * 1e-3});
        }
    }
    if (rng() % 2) {
        // Some faces become patches; the rest stay faces.
        f.P().PolysToFSurf(nullptr);
        for (int i = 0; i < 5; ++i)
            f.AddFace({RandPnt(rng, scale), RandPnt(rng, scale), RandPnt(rng, scale)});
    }
}

TEST(SnapFilter, TreeListsEqualThePlainScan) {
    std::mt19937 rng(4801);
    const double scales[] = {1e-6, 1, 1e3, 1e7};
    int compared = 0, nonEmpty = 0, skipped = 0;
    for (int scene = 0; scene < 24; ++scene) {
        const double scale = scales[scene % 4];
        SnapFix f;
        Scene(f, rng, scale);
        for (int q = 0; q < 60; ++q) {
            const int view = q % 3 == 0 ? e_PAxis_Persp : (q % 3 == 1 ? e_PAxis_Back : e_PAxis_Top);
            // Pixel sizes from a thousandth to a tenth of the scene.
            const double pix = scale * std::pow(10.0, -3.0 + 2.0 * (rng() % 100) / 100.0) / 10;
            const BRay3<double> cam(V3(0.3, -0.2, 1) * (scale * 3), V3(-0.3, 0.2, -1));
            f.vpt.SetView(view, pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()), &cam);
            f.ev.axis = view;
            f.ev.ChangeViewport(f.vpt);
            // Half the cursors on a corner or end of the scene.
            V3 at = RandPnt(rng, scale);
            if (q % 2 && f.P().pols.Count() > 0)
                at = f.P().pols[int(rng() % f.P().pols.Count())]->CornerPos(0);
            f.At(at);
            if (view == e_PAxis_Persp) {
                V3 d = at - cam.o;
                d.Normalize();
                f.ev.eventRay = BRay3<double>(at, d);
            }
            f.snap->AllocBHScan(f.ev, true, true, true);
            const Lists plain = Read(*f.snap);
            f.snap->SetEverySeg(true);
            f.snap->AllocBH(f.ev, true, true, true);
            const Lists tree = Read(*f.snap);
            ASSERT_TRUE(plain == tree) << "scene " << scene << " query " << q;
            // Skipping leaves the scan's lists less the segments whose box
            // the radius test cannot keep a point of, and the curves left
            // with none, in the same order.
            Lists kept;
            kept.pols = plain.pols;
            kept.surfs = plain.surfs;
            kept.edgs = plain.edgs;
            for (size_t i = 0; i < plain.curs.size(); ++i) {
                std::vector<int> segs;
                for (int j : plain.segs[i]) {
                    const Box3<double> b = SegBox(*f.C().CurAt(plain.curs[i])->SegAt(j));
                    if (!b.set || f.R().MayStore(f.ev, b.min, b.max))
                        segs.push_back(j);
                }
                if (segs.empty())
                    continue;
                kept.curs.push_back(plain.curs[i]);
                kept.segs.push_back(segs);
            }
            f.snap->SetEverySeg(false);
            f.snap->AllocBH(f.ev, true, true, true);
            ASSERT_TRUE(Read(*f.snap) == kept) << "scene " << scene << " query " << q;
            skipped += kept.segs != plain.segs;
            ++compared;
            nonEmpty += !plain.curs.empty() + !plain.pols.empty() + !plain.surfs.empty();
        }
    }
    // The scenes must give lists to compare, not only empty ones, and
    // segments to skip.
    EXPECT_GT(nonEmpty, compared / 2);
    EXPECT_GT(skipped, 0);
}

// Segments and faces whose spheres a hair inside or outside the snap radius
// of a perspective pick (near and far from the origin, tiny and huge pixel
// sizes, a camera looking straight down an axis, rays off the camera's
// line): the trees drop none that the plain scan keeps.
TEST(SnapFilter, TreeListsKeepSpheresAtTheEdge) {
    std::mt19937 rng(6113);
    std::uniform_real_distribution<double> u(0, 1), s(-1, 1);
    int compared = 0, nonEmpty = 0;
    for (int scene = 0; scene < 24; ++scene) {
        const double scale = std::pow(10.0, -3 + 8 * u(rng));
        const V3 far = scene % 2 ? V3(3e6, -1e6, 2e5) : V3();
        SnapFix f;
        const V3 look = scene % 3 == 0 ? V3(0, 0, -1) : V3(0.4 * s(rng), 0.4 * s(rng), -1).Normalized();
        const BRay3<double> cam(far - look * (scale * (2 + 10 * u(rng))), look);
        const double pix = scale * std::pow(10.0, -8 + 7 * u(rng));
        f.vpt.SetView(e_PAxis_Persp, pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), far), &cam);
        f.ev.axis = e_PAxis_Persp;
        f.ev.ChangeViewport(f.vpt);
        const V3 at = far + V3(s(rng), s(rng), 0) * scale;
        f.At(at);
        if (scene % 4 == 1)
            f.ev.eventRay = BRay3<double>(at, (look + V3(s(rng), s(rng), s(rng)) * 0.3).Normalized());
        const BRay3<double>& ray = f.ev.EventRay();
        const double thresh = pix * f.O().SNAP_PIXELS;
        const double e = (cam.o - ray.o).Length();
        const V3 away(s(rng), s(rng), s(rng));
        for (int i = 0; i < 300; ++i) {
            // A box of random half sizes, its sphere's radius the half
            // diagonal, its centre that radius plus the snap radius there
            // off the ray's line, a hair more or less.
            V3 h;
            for (int k = 0; k < 3; ++k) {
                const double g = u(rng);
                h[k] = scale * 0.1 * g * g * g * (i % 5 == 0 && k == 2 ? 0 : 1);
            }
            const double rad = h.Length();
            const V3 foot = ray.o + ray.d * (scale * 4 * s(rng));
            // Most on one side of the line, so that a node's box does not
            // hold the line between its items.
            V3 side =
                ray.d.Cross(i % 8 ? away + V3(s(rng), s(rng), s(rng)) * 0.2 : V3(s(rng), s(rng), s(rng)));
            side.Normalize();
            const double hair = 1 + (i % 3 - 1) * 1e-12 * u(rng);
            V3 c = foot + side * rad;
            for (int pass = 0; pass < 3; ++pass)
                c = foot + side * (rad + thresh * (cam.o - c).Length() / e * hair);
            if (i % 2)
                f.C().AddLine(c - h, c + h, -1, 16);
            else
                f.AddFace({c - h, c + h, c + V3(h.x, -h.y, 0)});
        }
        f.snap->AllocBHScan(f.ev, true, true, true);
        const Lists plain = Read(*f.snap);
        f.snap->SetEverySeg(true);
        f.snap->AllocBH(f.ev, true, true, true);
        ASSERT_TRUE(plain == Read(*f.snap)) << "scene " << scene;
        ++compared;
        nonEmpty += !plain.curs.empty() && !plain.pols.empty();
    }
    EXPECT_GT(nonEmpty, compared * 3 / 4);
}

// What a query left: every candidate (position, distance, flags, the kind
// and item of its pick), the best one and the label.
struct Result {
    std::vector<std::tuple<double, double, double, double, int32_t, int, int, int, double>> pnts;
    int best = -1;
    std::string comment;
    bool operator==(const Result&) const = default;
};

Result ReadResult(const SnapRes& r) {
    Result out;
    for (int i = 0; i < r.Count(); ++i) {
        const SnapPnt& p = r.At(i);
        const GeomPick<double>* g = p.Pick();
        const int kind = !g ? 0 : g->IsCurPick() ? 1 : g->IsPolPick() ? 2 : 3;
        out.pnts.emplace_back(p.pos.x, p.pos.y, p.pos.z, p.dist, p.flags, kind, g ? g->ItemI() : -1,
                              g ? g->EdgI() : -1, g ? g->EdgT() : 0.0);
    }
    out.best = r.BestIndex();
    out.comment = r.Comment();
    return out;
}

// Rational curves of degree 2 and 3 with weights from 0.3 to 3 beside the
// polylines, so that near feet fall inside curved segments' boxes.
void AddSplines(SnapFix& f, std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> wgt(0.3, 3);
    for (int i = 0; i < 6; ++i) {
        const int degree = 2 + i % 2;
        VectorArray<V3, double> pts;
        DynamicArray<double> w;
        for (int k = 0; k <= degree; ++k) {
            const V3 p = RandPnt(rng, scale);
            const double pw = wgt(rng);
            pts.Add(p, 8);
            w.Add(pw, 8);
        }
        f.C().AddNCur2(pts, &w, e_p(degree), false, -1, 8);
    }
}

// The modes' switches of one comparison: the fixture's own (end and near),
// then each mode alone that reads the near curves, with a previous point for
// the feet and tangents, then all of them but the crossings (whose cuts of
// every curve near a wide radius take too long for a test).
struct ModeSet {
    const char* name;
    int32_t SNAP_OPTIONS::*only;  // null: the switches as they are; else that one alone
    bool all, pivot;
    int scenes;
};
constexpr int32_t SNAP_OPTIONS::*kCurveModes[] = {&SNAP_OPTIONS::INT,  &SNAP_OPTIONS::END,
                                                  &SNAP_OPTIONS::PERP, &SNAP_OPTIONS::TAN,
                                                  &SNAP_OPTIONS::CENT, &SNAP_OPTIONS::NEAR};
constexpr ModeSet kModeSets[] = {
    {"fixture", nullptr, false, false, 16},
    {"perp", &SNAP_OPTIONS::PERP, false, true, 8},
    {"tan", &SNAP_OPTIONS::TAN, false, true, 8},
    {"cent", &SNAP_OPTIONS::CENT, false, false, 8},
    {"all", nullptr, true, true, 8},
};

void SetModes(SNAP_OPTIONS& o, const ModeSet& m) {
    if (!m.only && !m.all)
        return;
    for (int32_t SNAP_OPTIONS::*f : kCurveModes)
        o.*f = m.all && f != &SNAP_OPTIONS::INT ? 1 : 0;
    if (m.only)
        o.*(m.only) = 1;
}

// The modes pass over segments whose box the radius test cannot keep a point
// of: every query leaves the candidates, best and label that working on every
// near segment leaves, in axis and perspective views, at tiny and huge scales
// and far from the origin, cursors on ends, on curves and anywhere.
TEST(SnapFilter, SkippedSegmentsChangeNoResult) {
    for (const ModeSet& mode : kModeSets) {
        SCOPED_TRACE(mode.name);
        std::mt19937 rng(5702);
        const double scales[] = {1e-6, 1, 1e3, 1e7};
        int queries = 0, found = 0;
        for (int scene = 0; scene < mode.scenes; ++scene) {
            const double scale = scales[scene % 4];
            SnapFix f;
            SetModes(f.O(), mode);
            Scene(f, rng, scale);
            AddSplines(f, rng, scale);
            for (int q = 0; q < 60; ++q) {
                const int view = q % 3 == 0 ? e_PAxis_Back : e_PAxis_Persp;
                const double pix = scale * std::pow(10.0, -3.0 + 2.0 * (rng() % 100) / 100.0) / 10;
                const double tilt = 0.1 * (q % 7);
                const BRay3<double> cam(V3(0.3 + tilt, -0.2, 1) * (scale * 3), V3(-0.3 - tilt, 0.2, -1));
                f.vpt.SetView(view, pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()), &cam);
                f.ev.axis = view;
                f.ev.ChangeViewport(f.vpt);
                V3 at = RandPnt(rng, scale);
                const int ci = int(rng() % f.C().CurCount());
                const Cur* c = f.C().CurAt(ci);
                // The previous point: off the curve across it (its foot) or
                // along it (its tangent point) near the cursor.
                V3 pivot = at;
                if (q % 4 != 3 && c && c->SegCount() > 0) {
                    // On a curve, or a little off it across the view.
                    const BaseSeg<double>* s = c->SegAt(int(rng() % c->SegCount()));
                    const double u = double(rng() % 1000) / 999;
                    const double t = s->StartT() + (s->EndT() - s->StartT()) * u;
                    s->CalcPnt(at, t);
                    V3 ahead;
                    s->CalcPnt(ahead, t + (s->EndT() - s->StartT()) * 1e-6);
                    V3 along = ahead - at;
                    along.z = 0;
                    along.Normalize();
                    pivot = at + (mode.only == &SNAP_OPTIONS::TAN ? along : V3(-along.y, along.x, 0)) * scale;
                    const double off = pix * double(int(rng() % 30) - 15);
                    at += V3(off, -off * 0.5, 0);
                }
                f.At(at);
                if (view == e_PAxis_Persp) {
                    V3 d = at - cam.o;
                    d.Normalize();
                    f.ev.eventRay = BRay3<double>(at, d);
                }
                const V3* prev = mode.pivot ? &pivot : nullptr;
                const V3 start = f.ev.snapOutLeg;
                f.snap->SetEverySeg(true);
                f.snap->SnapPoint(f.ev, nullptr, prev);
                const Result plain = ReadResult(f.R());
                const V3 plainOut = f.ev.snapOutLeg;
                f.ev.snapOutLeg = start;
                f.snap->SetEverySeg(false);
                f.snap->SnapPoint(f.ev, nullptr, prev);
                ASSERT_TRUE(ReadResult(f.R()) == plain) << "scene " << scene << " query " << q;
                ASSERT_TRUE(f.ev.snapOutLeg == plainOut) << "scene " << scene << " query " << q;
                ++queries;
                found += plain.best >= 0;
            }
        }
        std::printf("%s: %d of %d\n", mode.name, found, queries);
        // Most queries must find a candidate for the comparison to tell
        // (tangent points only the curved segments give).
        EXPECT_GT(found, mode.only == &SNAP_OPTIONS::TAN ? queries / 50 : queries / 2);
    }
}

// The crossing mode (too slow for the random scenes) on the XY plane over two
// lines crossing under the cursor and segments that pass the filter but whose
// boxes lie beyond the radius, alone and as second segments of the crossing
// lines: the skip drops those and leaves the crossing, its candidates and
// label.
TEST(SnapFilter, SkippedSegmentsKeepTheCrossings) {
    const CSys<double> xy(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    for (int view : {int(e_PAxis_Back), int(e_PAxis_Persp)}) {
        SCOPED_TRACE(view);
        SnapFix f;
        SetModes(f.O(), ModeSet{"int", &SNAP_OPTIONS::INT, false, false, 1});
        f.View(view);
        // Off the origin, where the box test in perspective keeps everything.
        const V3 o(5, 3, 0);
        const int a = f.C().AddLine(o + V3(-1, -1, 0), o + V3(1, 1, 0), -1, 8);
        const int b = f.C().AddLine(o + V3(-1, 1, 0), o + V3(1, -1, 0), -1, 8);
        f.C().AddLineSeg(a, o + V3(0.15, -5, 0), 8);
        f.C().AddLineSeg(b, o + V3(0.15, 5, 0), 8);
        // 0.13 to 0.18 from the cursor: inside twice the radius of 0.1.
        for (int k = 0; k < 6; ++k) {
            const double x = 0.15 + 0.01 * k;
            f.C().AddLine(o + V3(x, -5, 0), o + V3(x + 0.05, 5, 0), -1, 8);
        }
        f.At(o + V3(0.02, 0.01, 0));
        const V3 start = f.ev.snapOutLeg;
        f.snap->SetEverySeg(true);
        ASSERT_TRUE(f.snap->SnapPoint(f.ev, &xy));
        const Result plain = ReadResult(f.R());
        const V3 plainOut = f.ev.snapOutLeg;
        const int plainCurs = f.snap->NearCurCount();
        const int plainSegs = plainCurs > 0 ? f.snap->NearSegs(0)->Count() : 0;
        f.ev.snapOutLeg = start;
        f.snap->SetEverySeg(false);
        ASSERT_TRUE(f.snap->SnapPoint(f.ev, &xy));
        EXPECT_TRUE(ReadResult(f.R()) == plain);
        EXPECT_TRUE(f.ev.snapOutLeg == plainOut);
        EXPECT_EQ(plain.comment, "int");
        EXPECT_NEAR((plainOut - o).Length(), 0, 1e-12);
        // Only the crossing lines' first segments are left.
        EXPECT_EQ(plainCurs, 8);
        EXPECT_EQ(plainSegs, 2);
        ASSERT_EQ(f.snap->NearCurCount(), 2);
        EXPECT_EQ(f.snap->NearSegs(0)->Count(), 1);
        EXPECT_EQ(f.snap->NearSegs(1)->Count(), 1);
    }
}

// Bounds follow the geometry: an added curve or face, a segment added to a
// curve (the curve count unchanged: the set's revision tells), a new read.
TEST(SnapFilter, BoundsFollowTheGeometry) {
    SnapFix f;
    f.C().AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4);
    f.At(V3(0.5, 0.01, 0));
    f.snap->AllocBH(f.ev, true, true, true);
    EXPECT_EQ(f.snap->NearCurCount(), 1);
    f.C().AddLine(V3(0, 0.02, 0), V3(1, 0.02, 0), -1, 4);
    f.snap->AllocBH(f.ev, true, true, true);
    EXPECT_EQ(f.snap->NearCurCount(), 2);
    f.At(V3(1.5, 0.03, 0));
    f.snap->AllocBH(f.ev, true, true, true);
    EXPECT_EQ(f.snap->NearCurCount(), 0);
    f.C().AddLineSeg(1, V3(2, 0.02, 0), 4);
    f.snap->AllocBH(f.ev, true, true, true);
    ASSERT_EQ(f.snap->NearCurCount(), 1);
    EXPECT_EQ(f.snap->NearSegs(0)->Count(), 1);
    EXPECT_EQ((*f.snap->NearSegs(0))[0], 1);
    f.At(V3(0.5, 0.01, 0));
    f.snap->AllocObjectTopo(true);
    f.snap->AllocBH(f.ev, true, true, true);
    EXPECT_EQ(f.snap->NearCurCount(), 0);
    f.AddFace({V3(0.4, 0, 0), V3(0.6, 0, 0), V3(0.5, 0.1, 0)});
    f.snap->AllocBH(f.ev, true, true, true);
    EXPECT_EQ(f.snap->NearPolCount(), 1);
}

}  // namespace SnapFilterTest
