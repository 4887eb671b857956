#pragma once
// What the smart edge tests share: the registered cell classes and element
// kinds, polylines over new store points, an operation fed its inputs, and
// source points linked as a host model's are, checked in a result.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"

namespace smarttest {

// The option sets make their tags' cells by class key.
class Registered : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

// A polyline curve of the model over new store points.
inline NurbsCurve<double>* AddLine(Nurbs<double>& m, const std::vector<Vec3<double>>& pts, bool closed) {
    DynamicArray<int> idx;
    for (const Vec3<double>& p : pts)
        idx.Add(m.pnts.AddPoint(p, 16), 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, closed);
    c->elemIndex = m.elems.Count();
    m.elems.Add(c, 4);
    return c;
}

// The cells handed to op in order, then its run.
template <class Op, class... Cells>
void Feed(Op& op, double tol, const Cells&... cells) {
    op.tol = tol;
    (op.ProcessObj(cells).ReleaseFromRef(), ...);
    op.Alloc();
}

// A host link of its own and one UV entry (map 0 at x, y) on every point
// of m, as a model read from the host has them.
inline void LinkLikeHost(Nurbs<double>& m) {
    m.pnts.uvs.Reset();
    for (int i = 0; i < m.pnts.Count(); ++i) {
        Pnt<double>& p = m.pnts[i];
        p.hostPnt = reinterpret_cast<st_GCoreVertex*>(uintptr_t(0x1000 + 16 * i));
        p.state = e_PntState_HostNurbs;
        p.uv = Interval(m.pnts.uvs.Count(), 1);
        m.pnts.uvs.Add(PntUv<double>{0, p.pos.x, p.pos.y}, m.pnts.Count());
    }
    m.uvNames.Reset();
    m.uvNames.Add(new DynamicString<char>("Map"), 1);
}

// The result's points that stand for source points (a host link) carry
// their source's position and UV entries exactly, each source point once;
// every other point is new and lies on no source point. Returns how many
// points stand for source points.
inline int ExpectSourcePoints(const Points<double>& out, const Nurbs<double>& src) {
    std::set<const st_GCoreVertex*> seen;
    int linked = 0;
    for (int i = 0; i < out.Count(); ++i) {
        const Pnt<double>& p = out[i];
        if (p.hostPnt == nullptr) {
            for (int k = 0; k < src.pnts.Count(); ++k)
                EXPECT_FALSE(p.pos == src.pnts[k].pos) << "new point " << i << " on source point " << k;
            continue;
        }
        ++linked;
        EXPECT_TRUE(seen.insert(p.hostPnt).second) << "point " << i << " repeats a source point";
        int k = 0;
        while (k < src.pnts.Count() && src.pnts[k].hostPnt != p.hostPnt)
            ++k;
        if (k == src.pnts.Count()) {
            ADD_FAILURE() << "point " << i << " links to no source point";
            continue;
        }
        const Pnt<double>& q = src.pnts[k];
        EXPECT_TRUE(p.pos == q.pos) << i;
        const Interval a = out.UvRun(p.uv), b = src.pnts.UvRun(q.uv);
        EXPECT_EQ(a.count, b.count) << i;
        for (int e = 0; e < a.count && e < b.count; ++e) {
            EXPECT_EQ(out.uvs[a.start + e].u, src.pnts.uvs[b.start + e].u) << i;
            EXPECT_EQ(out.uvs[a.start + e].v, src.pnts.uvs[b.start + e].v) << i;
        }
    }
    return linked;
}

}  // namespace smarttest
