#pragma once
// Polygon sets for the UV-carrying operations: grids of unit quads, one map
// "A" whose every corner entry records (point index, face index), and the
// checks that every operation keeps: one UV list per face slot as long as
// its face, entries that still name the corner's point, incidence records
// that name each face's corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace polysuvtest {

// A set over a k x m grid of points (spacing 1, z 0) with no faces yet.
struct GridSet {
    meshtest::NoElems elems;
    Polys set{elems};
    int k, m;
    GridSet(int cols, int rows) : k(cols), m(rows) {
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= k; ++i)
                set.pnts.AddPoint(Vec3<double>(i, j, 0), 64);
    }
    int P(int i, int j) const { return j * (k + 1) + i; }
    // The quad of cell (i, j), anticlockwise seen from +z.
    int AddCell(int i, int j) {
        const int idx[4] = {P(i, j), P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)};
        set.AddPol(idx, 4, 16);
        return set.pols.Count() - 1;
    }
    void AddAllCells() {
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < k; ++i)
                AddCell(i, j);
    }
};

// Map "A" (added, or replaced lists when present) with one entry per corner
// of every face: (point, face).
inline void TagMap(Polys& s) {
    int mi = s.uvMaps.FindMap("A");
    if (mi < 0)
        mi = s.uvMaps.AddEmptyMap("A", 0);
    Polys::Map* m = s.uvMaps[mi];
    m->pols.Reset();
    for (int f = 0; f < s.pols.Count(); ++f) {
        auto* l = new DynamicArray<int>();
        if (const Pol* p = s.pols[f])
            for (int c = 0; c < p->Count(); ++c) {
                m->uvs.Add(Vec2<double>(p->corners[c], f), 16);
                l->Add(m->uvs.Count() - 1, 8);
            }
        m->pols.Add(l, 16);
    }
}

// Every map has one list per face slot; a non-empty list is as long as
// its face. With pointTags, map "A"'s entries of every corner name that
// corner's point, modulo pointMod when it is positive (entries of -1
// allowed when allowMissing).
inline void CheckLists(const Polys& s, bool pointTags, bool allowMissing = false, int pointMod = 0) {
    for (int mi = 0; mi < s.uvMaps.Count(); ++mi) {
        const Polys::Map* m = s.uvMaps[mi];
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->pols.Count(), s.pols.Count()) << "map " << mi;
        const bool tagged = pointTags && std::string(m->Name()) == "A";
        for (int f = 0; f < s.pols.Count(); ++f) {
            const Pol* p = s.pols[f];
            const DynamicArray<int>* l = m->List(f);
            if (!p) {
                EXPECT_EQ(l, nullptr) << "face " << f;
                continue;
            }
            ASSERT_NE(l, nullptr) << "face " << f;
            if (l->Count() == 0)
                continue;
            ASSERT_EQ(l->Count(), p->Count()) << "face " << f;
            if (!tagged)
                continue;
            for (int c = 0; c < p->Count(); ++c) {
                const int b = (*l)[c];
                if (b < 0 && allowMissing)
                    continue;
                ASSERT_TRUE(b >= 0 && b < m->uvs.Count()) << "face " << f << " corner " << c;
                const int want = pointMod > 0 ? p->corners[c] % pointMod : p->corners[c];
                EXPECT_EQ(int(m->uvs[b].x), want) << "face " << f << " corner " << c;
            }
        }
    }
}

// A built incidence table names each face's corners and nothing else.
inline void CheckTopo(const Polys& s) {
    if (!s.polTopo.IsBuilt())
        return;
    int records = 0, corners = 0;
    for (int q = 0; q < s.polTopo.pntPolI.Count(); ++q) {
        if (!s.polTopo.pntPolI[q])
            continue;  // no face uses the point
        const DynamicArray<PPI>& l = *s.polTopo.pntPolI[q];
        for (int r = 0; r < l.Count(); ++r) {
            const Pol* p = l[r].pol >= 0 && l[r].pol < s.pols.Count() ? s.pols[l[r].pol] : nullptr;
            if (!p)
                continue;
            ++records;
            ASSERT_TRUE(l[r].idx >= 0 && l[r].idx < p->Count());
            EXPECT_EQ(p->corners[l[r].idx], q);
        }
    }
    for (int f = 0; f < s.pols.Count(); ++f)
        if (s.pols[f])
            corners += s.pols[f]->Count();
    EXPECT_EQ(records, corners);
}

// Normal of the face's first corner; zero without one.
inline Vec3<double> Normal(const Polys& s, int f) {
    Vec3<double> n;
    if (!s.pols[f] || !s.pols[f]->CalcNorm(n))
        return Vec3<double>();
    return n;
}

// Times each undirected edge is used by the set's faces.
inline std::map<std::pair<int, int>, int> EdgeUse(const Polys& s) {
    std::map<std::pair<int, int>, int> use;
    for (int f = 0; f < s.pols.Count(); ++f)
        if (const Pol* p = s.pols[f])
            for (int c = 0; c < p->Count(); ++c) {
                const int a = p->At(c), b = p->At(c + 1LL);
                ++use[{std::min(a, b), std::max(a, b)}];
            }
    return use;
}

}  // namespace polysuvtest
