#pragma once
// Curve sets for the join, trim and cut tests: point lists, sound chains,
// end positions, lengths and segment lists compared without order.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/VecNear.h"
#include "geometry/loops/Curs.h"

namespace curstest {

using V3 = Vec3<double>;
using V3Arr = VectorArray<V3, double>;

inline V3Arr Pts(std::initializer_list<V3> l) {
    V3Arr a;
    for (const V3& p : l)
        a.Add(p, 8);
    return a;
}

inline V3Arr Pts(const std::vector<V3>& l) {
    V3Arr a;
    for (const V3& p : l)
        a.Add(p, 8);
    return a;
}

inline V3 CpPos(const BaseSeg<double>& g, int i) {
    V3 p;
    g.CalcCp(p, i);
    return p;
}
inline V3 StartPos(const Cur& c) {
    return CpPos(*c.Seg()[0], 0);
}
inline V3 EndPos(const Cur& c) {
    const BaseSeg<double>& g = *c.Seg()[c.SegCount() - 1];
    return CpPos(g, g.Count() - 1);
}

// Consecutive segments (and, closed, the last and the first) share their
// joint point; every control point names a point of the set's table and
// sits at its position.
inline void ExpectSoundChain(const Curs& s, int c) {
    const Cur* cur = s.CurAt(c);
    ASSERT_NE(cur, nullptr) << "curve " << c;
    const int n = cur->SegCount();
    ASSERT_GT(n, 0) << "curve " << c;
    for (int j = 0; j < n; ++j) {
        const BaseSeg<double>& g = *cur->Seg()[j];
        for (int i = 0; i < g.Count(); ++i) {
            ASSERT_TRUE(s.PntStore->IsPnt(g.Pnt(i))) << "curve " << c << " seg " << j << " cp " << i;
            EXPECT_TRUE(IsNearEach(CpPos(g, i), s.PntStore->Pos(g.Pnt(i)), 1e-12));
        }
        if (j + 1 < n) {
            EXPECT_EQ(g.Pnt(g.Count() - 1), cur->Seg()[j + 1]->Pnt(0)) << "curve " << c << " joint " << j;
        }
    }
    if (cur->closed) {
        EXPECT_EQ(cur->LastP().pnt, cur->Seg()[0]->Pnt(0)) << "closing joint of curve " << c;
    }
}

inline void ExpectSoundSet(const Curs& s) {
    for (int c = 0; c < s.CurCount(); ++c)
        ExpectSoundChain(s, c);
}

inline int SegTotal(const Curs& s) {
    int n = 0;
    for (int c = 0; c < s.CurCount(); ++c)
        n += s.CurAt(c) ? s.CurAt(c)->SegCount() : 0;
    return n;
}

inline double LengthTotal(const Curs& s) {
    double l = 0;
    for (int c = 0; c < s.CurCount(); ++c)
        if (const Cur* cur = s.CurAt(c))
            l += cur->CalcLength();
    return l;
}

// Every segment as its two end positions, the smaller first, sorted.
inline std::vector<std::pair<V3, V3>> SegEnds(const Curs& s) {
    auto less = [](const V3& a, const V3& b) {
        return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
    };
    std::vector<std::pair<V3, V3>> out;
    for (int c = 0; c < s.CurCount(); ++c) {
        const Cur* cur = s.CurAt(c);
        for (int j = 0; cur && j < cur->SegCount(); ++j) {
            const BaseSeg<double>& g = *cur->Seg()[j];
            V3 a = CpPos(g, 0), b = CpPos(g, g.Count() - 1);
            if (less(b, a))
                std::swap(a, b);
            out.emplace_back(a, b);
        }
    }
    std::sort(out.begin(), out.end(), [&](const auto& p, const auto& q) {
        return less(p.first, q.first) || (!less(q.first, p.first) && less(p.second, q.second));
    });
    return out;
}

// per + 1 samples over each segment of every curve of a set.
inline std::vector<V3> SetSamples(const Curs& s, int per) {
    std::vector<V3> out;
    for (int c = 0; c < s.CurCount(); ++c) {
        const Cur* cur = s.CurAt(c);
        for (int j = 0; cur && j < cur->SegCount(); ++j) {
            const BaseSeg<double>* g = cur->SegAt(j);
            for (int i = 0; i <= per; ++i) {
                V3 p;
                g->CalcPnt(p, g->StartT() + (g->EndT() - g->StartT()) * i / per);
                out.push_back(p);
            }
        }
    }
    return out;
}

}  // namespace curstest
