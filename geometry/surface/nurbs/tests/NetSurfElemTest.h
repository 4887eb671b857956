#pragma once
// The element tests of the two net surface kinds (Bezier and NURBS): a
// fixture over a bent 3 x 3 grid of store points, their stored blocks, and
// the checks both kinds pass alike (truncated and older blocks, normals,
// copies and hashes, lofts).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Container.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/curve/Element.h"

namespace netsurftest {

using V = Vec3<double>;

inline void ExpectNear(const V& a, const V& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

template <class Sur>
class ElemTest : public ::testing::Test {
protected:
    Points<double> pts;

    // A 3 x 3 grid of store points (index 3u + v) bent upwards in the middle.
    void SetUp() override {
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                pts.AddPoint(V(u, v, (u == 1 && v == 1) ? 1.0 : 0.0), 16);
    }

    Bytes Write(const Element<double>& s) { return RecordBytes(s); }
    bool Read(Sur& s, const Bytes& b, double version = kElemSketchVersion) {
        return ReadRecordBytes(s, b, version);
    }

    // b reads whole, and cut short anywhere fails.
    void ExpectTruncationsFail(const Bytes& b) {
        Sur whole(&pts);
        ASSERT_TRUE(Read(whole, b));
        for (size_t k = 0; k < b.size(); ++k) {
            Sur d(&pts);
            EXPECT_FALSE(Read(d, Bytes(b.begin(), b.begin() + k))) << k;
        }
    }

    // Older data has no sketch colour word: b without it reads as of 2018,
    // with no sketch colour and the material mat, and fails as newer data.
    void ExpectOlderBlockReads(const Bytes& b, int mat) {
        Bytes old = b;
        old.erase(old.begin() + 4, old.begin() + 8);
        Sur o(&pts);
        ASSERT_TRUE(Read(o, old, 2018.0));
        EXPECT_EQ(o.sketch, -1);
        EXPECT_EQ(o.mat, mat);
        EXPECT_FALSE(Read(o, old, kElemSketchVersion));
    }

    // The ray at (u, v) starts on the surface point and runs along n.
    static void ExpectRayNormal(const Sur& s, double u, double v, const V& n) {
        BRay3<double> r;
        ASSERT_TRUE(s.CalcRayNorm(r, u, v));
        ExpectNear(r.d, n, 1e-12, "normal");
        V p;
        ASSERT_TRUE(s.CalcPnt(p, u, v));
        ExpectNear(r.o, p, 1e-12, "origin");
    }

    // A clone of s into other equals s until bump changes it; a copy on s's
    // store equals s and has its hash, the changed clone another; an empty
    // clone has no net and no box.
    template <class Bump>
    static void ExpectClonesCopiesAndHash(const Sur& s, Points<double>& other, Bump bump) {
        std::unique_ptr<Sur> c(s.Clone(other));
        EXPECT_EQ(c->points, &other);
        EXPECT_TRUE(c->IsEqual(s));
        bump(*c);
        EXPECT_FALSE(c->IsEqual(s));
        Sur d(s.points);
        d.Copy(s);
        EXPECT_TRUE(d.IsEqual(s));
        std::unique_ptr<Sur> e(s.CloneEmptyGSur());
        EXPECT_EQ(e->CountU(), 0);
        EXPECT_EQ(e->points, s.points);
        e->RefreshBox();
        EXPECT_FALSE(e->box.set);

        uint32_t h1 = 0, h2 = 0, h3 = 0;
        s.WangSumF32(h1);
        d.WangSumF32(h2);
        c->WangSumF32(h3);
        EXPECT_EQ(h1, h2);
        EXPECT_NE(h1, h3);
    }

    // s cloned to the world through a frame moved by (10, 0, 0), with its
    // points or without them.
    static std::unique_ptr<Sur> CloneMoved(const Sur& s, Points<double>& other, e_CloneP mode) {
        const CSys<double> cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(10, 0, 0));
        return std::unique_ptr<Sur>(static_cast<Sur*>(s.CloneCsToWorld(other, cs, mode)));
    }

    // s lofted through segs, three copies of a cubic on new store points at
    // z = 0, 2 and 4: 4 x 3 control points.
    void Loft(Sur& s, Container<BaseSeg<double>>& segs) {
        for (int k = 0; k < 3; ++k) {
            std::vector<int> idx;
            for (int i = 0; i < 4; ++i)
                idx.push_back(pts.AddPoint(V(i, 0.3 * i * i, 2.0 * k), 32));
            segs.Add(curvetest::Cubic(pts, idx), 4);
        }
        ASSERT_TRUE(s.AllocLoftSegU(segs, false, nullptr, nullptr));
        ASSERT_EQ(s.CountU(), 4);
        ASSERT_EQ(s.CountV(), 3);
    }

    // The loft s of the three sections passes through them, equally spaced
    // in v.
    static void ExpectThroughSections(const Sur& s, const Container<BaseSeg<double>>& segs) {
        const double v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
        for (double u : {0.0, 0.25, 0.6, 1.0})
            for (int k = 0; k < 3; ++k) {
                V a, b;
                segs[k]->CalcPnt(a, u);
                ASSERT_TRUE(s.CalcPnt(b, u, v0 + (v1 - v0) * 0.5 * k));
                ExpectNear(b, a, 1e-9, "section");
            }
    }

    // A single section cannot be lofted.
    void ExpectOneSectionRefused(Sur& s) {
        Container<BaseSeg<double>> one;
        one.Add(curvetest::Cubic(pts, {0, 1, 2, 4}), 1);
        EXPECT_FALSE(s.AllocLoftSegU(one, false, nullptr, nullptr));
    }
};

}  // namespace netsurftest
