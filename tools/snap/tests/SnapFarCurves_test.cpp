// Near snaps on circles, arcs and weighted splines placed far from the
// origin, in both engines (the legacy query and a curve's own candidates,
// which the threaded engine files): the snapped point must be the curve's
// foot under the cursor within a twentieth of a pixel, at pixel sizes from
// 1e-6 to 0.1, in an axis view and in a perspective one. The reference foot
// is found on a copy of each curve moved to the origin (the same control
// points less the offset, exactly), where rounding costs nothing: dense
// samples, then a golden-section search.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/curve/segments/SegBox.h"
#include "tools/snap/tests/SnapTestFix.h"

namespace SnapFarCurvesTest {

using snaptest::SnapFix;
using snaptest::V3;

// One segment's control points (near the origin) and weights; degree 0
// stands for a line.
struct SegDef {
    std::vector<V3> cps;
    std::vector<double> w;
    int degree;
};
using CurDef = std::vector<SegDef>;

// A quarter of a circle about c of radius r from angle a: the exact
// rational quadratic.
SegDef Quarter(const V3& c, double r, double a) {
    const double b = a + std::numbers::pi / 2;
    const V3 s = c + V3(std::cos(a), std::sin(a), 0) * r, e = c + V3(std::cos(b), std::sin(b), 0) * r;
    const V3 corner = c + V3(std::cos(a) + std::cos(b), std::sin(a) + std::sin(b), 0) * r;
    return SegDef{{s, corner, e}, {1, std::cos(std::numbers::pi / 4), 1}, 2};
}

// Circles, arcs of less than a quarter turn, rational splines of degree 2
// and 3 with weights from 0.3 to 3 and polylines, all within about 60 units
// of the origin, their depth varying a little.
std::vector<CurDef> RandomCurves(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> pos(-40, 40), rad(1, 20), ang(0, 2 * std::numbers::pi),
        wgt(0.3, 3), dz(-0.5, 0.5);
    std::vector<CurDef> out;
    for (int k = 0; k < n; ++k) {
        const int kind = k % 4;
        const double cx = pos(rng), cy = pos(rng), r = rad(rng), a = ang(rng);
        const V3 c(cx, cy, 0);
        CurDef d;
        if (kind == 0) {
            for (int q = 0; q < 4; ++q)
                d.push_back(Quarter(c, r, a + q * std::numbers::pi / 2));
        } else if (kind == 1) {
            const double sweep = 0.3 + 1.2 * std::fabs(std::sin(a * 3));
            const double b = a + sweep, m = (a + b) / 2, h = r / std::cos(sweep / 2);
            const V3 s = c + V3(std::cos(a), std::sin(a), 0) * r, e = c + V3(std::cos(b), std::sin(b), 0) * r;
            const V3 corner = c + V3(std::cos(m), std::sin(m), 0) * h;
            d.push_back(SegDef{{s, corner, e}, {1, std::cos(sweep / 2), 1}, 2});
        } else if (kind == 3) {
            V3 a = c;
            for (int i = 0; i < 3; ++i) {
                const double px = pos(rng) * 0.3, py = pos(rng) * 0.3, pz = dz(rng);
                const V3 b = a + V3(px, py, pz);
                d.push_back(SegDef{{a, b}, {1, 1}, 0});
                a = b;
            }
        } else {
            SegDef s;
            s.degree = 2 + k % 2;
            const int cps = s.degree + 1 + k % 3;
            for (int i = 0; i < cps; ++i) {
                const double px = pos(rng) * 0.5, py = pos(rng) * 0.5, pz = dz(rng), pw = wgt(rng);
                s.cps.push_back(c + V3(px, py, pz));
                s.w.push_back(pw);
            }
            d.push_back(s);
        }
        out.push_back(d);
    }
    return out;
}

// The curves into c, each control point moved by off.
void AddCurves(Curs& c, const std::vector<CurDef>& defs, const V3& off) {
    for (const CurDef& d : defs) {
        int cur = -1;
        for (const SegDef& s : d) {
            VectorArray<V3, double> pts;
            DynamicArray<double> w;
            for (size_t i = 0; i < s.cps.size(); ++i) {
                pts.Add(s.cps[i] + off, 8);
                w.Add(s.w[i], 8);
            }
            if (s.degree == 0 && cur < 0)
                cur = c.AddLine(pts[0], pts[1], -1, 16);
            else if (s.degree == 0)
                c.AddLineSeg(cur, pts[1], 16);
            else if (cur < 0)
                cur = c.AddNCur2(pts, &w, e_p(s.degree), false, -1, 16);
            else
                c.AddNCur2Seg(cur, pts, &w, e_p(s.degree), false, 16);
        }
    }
}

// What the cursor looks along: the view's depth axis through the cursor
// (axis views), or the ray from the camera (perspective).
struct Sight {
    V3 o, d;
    bool axis;
    double Dist(const V3& p) const {
        const V3 q = p - o;
        if (axis)
            return std::hypot(q.x, q.y);
        return (q - d * q.Dot(d)).Length();
    }
};

struct Foot {
    int cur = -1, seg = -1;
    double t = 0, dist = HUGE_VAL;
    V3 p;
};

// The reference foot on the copy at the origin: the best of dense samples
// then a golden-section search on its two neighbouring intervals; also the
// second-best local minimum on another part of the curves (to skip cursors
// that stand between two feet).
Foot RefFoot(const Curs& local, const Sight& s, double& second) {
    Foot best;
    second = HUGE_VAL;
    constexpr int kSamples = 1500;
    for (int c = 0; c < local.CurCount(); ++c)
        for (int j = 0; j < local.CurAt(c)->SegCount(); ++j) {
            const BaseSeg<double>& seg = *local.CurAt(c)->SegAt(j);
            const double t0 = seg.StartT(), t1 = seg.EndT();
            std::vector<double> d(kSamples + 1);
            for (int i = 0; i <= kSamples; ++i) {
                V3 p;
                seg.CalcPnt(p, t0 + (t1 - t0) * i / kSamples);
                d[size_t(i)] = s.Dist(p);
            }
            for (int i = 0; i <= kSamples; ++i) {
                const bool minimum = (i == 0 || d[size_t(i)] <= d[size_t(i - 1)]) &&
                                     (i == kSamples || d[size_t(i)] <= d[size_t(i + 1)]);
                if (!minimum)
                    continue;
                double lo = t0 + (t1 - t0) * std::max(i - 1, 0) / kSamples;
                double hi = t0 + (t1 - t0) * std::min(i + 1, kSamples) / kSamples;
                const double g = (std::sqrt(5.0) - 1) / 2;
                auto f = [&](double t) {
                    V3 p;
                    seg.CalcPnt(p, t);
                    return s.Dist(p);
                };
                for (int it = 0; it < 200 && hi - lo > 0; ++it) {
                    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
                    if (f(a) < f(b))
                        hi = b;
                    else
                        lo = a;
                }
                Foot m;
                m.cur = c;
                m.seg = j;
                m.t = (lo + hi) / 2;
                seg.CalcPnt(m.p, m.t);
                m.dist = s.Dist(m.p);
                if (m.dist < best.dist) {
                    // A minimum next to the last best (the same foot over a
                    // sample boundary or a joint) is not a second one.
                    if (best.cur >= 0 && best.p.Dist(m.p) > 1e-3)
                        second = std::min(second, best.dist);
                    best = m;
                } else if (best.p.Dist(m.p) > 1e-3) {
                    second = std::min(second, m.dist);
                }
            }
        }
    return best;
}

struct ViewCase {
    int view;
    double pix;
    double far;
};

class FarCurves : public ::testing::TestWithParam<ViewCase> {};

// The test's one scene: curves at the origin and the same curves moved far
// out; views over the far copy.
struct Scene {
    SnapFix f;
    Curs local;
    V3 off;
    std::vector<CurDef> defs;

    Scene(const ViewCase& vc, std::mt19937& rng) : off(vc.far, 0.75 * vc.far, 0.5 * vc.far) {
        defs = RandomCurves(rng, 16);
        AddCurves(f.C(), defs, off);
        AddCurves(local, defs, V3());
        f.O().END = 0;
        f.O().INST = 0;
        const CSys<double> ref(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), off);
        if (vc.view == e_PAxis_Persp) {
            const BRay3<double> cam(off + V3(5, -8, 300), V3(0, 0, -1));
            f.vpt.SetView(vc.view, vc.pix, ref, &cam);
        } else {
            f.vpt.SetView(vc.view, vc.pix, ref);
        }
        f.ev.axis = vc.view;
        f.ev.ChangeViewport(f.vpt);
    }
};

TEST_P(FarCurves, NearLandsOnTheFoot) {
    const ViewCase vc = GetParam();
    std::mt19937 rng(uint32_t(7 + vc.view * 13 + int(std::log10(vc.pix) * 5) + int(std::log10(vc.far))));
    Scene sc(vc, rng);
    SnapFix& f = sc.f;
    const bool axis = vc.view != e_PAxis_Persp;
    std::uniform_int_distribution<int> pickCur(0, f.C().CurCount() - 1);
    std::uniform_real_distribution<double> frac(0.05, 0.95), side(-1, 1);
    int tries = 0, legacyMiss = 0, curveMiss = 0;
    double legacyWorst = 0, curveWorst = 0;
    for (int k = 0; k < 40; ++k) {
        const int ci = pickCur(rng);
        const Cur& lc = *sc.local.CurAt(ci);
        const int sj = int(frac(rng) * lc.SegCount());
        const BaseSeg<double>& ls = *lc.SegAt(sj);
        const double u = frac(rng), sd = side(rng);
        const double t = ls.StartT() + u * (ls.EndT() - ls.StartT());
        BRay3<double> tan;
        ls.CalcTan(tan, t);
        // The cursor 3 pixels off the curve, on the view plane (seen from
        // the camera in perspective).
        V3 on = tan.o;
        const V3 cam = f.vpt.camRay.o - sc.off;
        if (!axis)
            on = cam + (on - cam) * (-cam.z / (on.z - cam.z));
        V3 n(-tan.d.y, tan.d.x, 0);
        if (n.Length() < 1e-3)
            continue;
        n.Normalize();
        const V3 cl = on + n * (3 * vc.pix * (sd < 0 ? -1 : 1));
        const V3 cf = cl + sc.off;
        f.At(cf);
        f.ev.CalcPntVpt(f.ev.eventVpt, cf);
        Sight s{cl, axis ? V3(0, 0, -1) : (cl - cam).Normalized(), axis};
        double second;
        const Foot ref = RefFoot(sc.local, s, second);
        const double pixAt = axis ? vc.pix : vc.pix * (ref.p - cam).Length() / (cl - cam).Length();
        if (ref.cur < 0 || ref.dist > 8 * pixAt || second < 12 * pixAt)
            continue;
        ++tries;
        auto pixOff = [&](const V3& got) {
            const V3 d = got - sc.off - ref.p;
            return (axis ? std::hypot(d.x, d.y) : d.Length()) / pixAt;
        };
        // The legacy query.
        if (f.snap->SnapPoint(f.ev, nullptr) && f.R().Best()) {
            legacyWorst = std::max(legacyWorst, pixOff(f.ev.snapOutLeg));
        } else {
            ++legacyMiss;
        }
        // The curve's own candidates: the nearest on screen.
        Container<GeomEventPick<double>> picks;
        for (int c = 0; c < f.C().CurCount(); ++c)
            f.C().CurAt(c)->CalcSnap(picks, f.ev, f_SnapMask_CurSeg, c, 10 * vc.pix);
        int best = -1;
        double bd = HUGE_VAL;
        for (int i = 0; i < picks.Count(); ++i) {
            Vec2<double> v;
            f.ev.CalcPntVpt(v, picks[i]->p);
            const double dv = (v - f.ev.eventVpt).Length();
            if (dv < bd) {
                bd = dv;
                best = i;
            }
        }
        if (best < 0)
            ++curveMiss;
        else
            curveWorst = std::max(curveWorst, pixOff(picks[best]->p));
    }
    EXPECT_GT(tries, 20);
    EXPECT_EQ(legacyMiss, 0) << "of " << tries;
    EXPECT_EQ(curveMiss, 0) << "of " << tries;
    EXPECT_LT(legacyWorst, 0.05);
    EXPECT_LT(curveWorst, 0.05);
}

std::vector<ViewCase> Cases() {
    std::vector<ViewCase> out;
    for (int view : {int(e_PAxis_Back), int(e_PAxis_Persp)})
        for (double pix : {1e-6, 1e-4, 1e-2, 0.1})
            for (double far : {0.0, 1e6, 1e7})
                out.push_back(ViewCase{view, pix, far});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Views, FarCurves, ::testing::ValuesIn(Cases()), [](const auto& info) {
    const ViewCase& c = info.param;
    return std::string(c.view == e_PAxis_Persp ? "Persp" : "Axis") + "_pix" +
           std::to_string(int(-std::log10(c.pix))) + "_far" +
           std::to_string(int(c.far > 0 ? std::log10(c.far) : 0));
});

}  // namespace SnapFarCurvesTest
