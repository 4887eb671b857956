#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "foundation/spatial/NearBoxes.h"
#include "geometry/volumes/CVolumesWeld.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"

namespace CVolumesWeldTest {
using namespace cvoltest;

// The edge splitting as first written, the reference of the faster one: every
// edge of r and of the kept faces in a sorted list of end places, every
// place of r's points and the kept corners in one tree built up front.
void PlainSplitEdges(Polys& r, const std::vector<const Pol*>& kept, double tol) {
    using Key = std::array<double, 6>;
    const auto key = [](const V& a, const V& b) { return Key{a.x, a.y, a.z, b.x, b.y, b.z}; };
    std::vector<Key> edges;
    std::vector<const Pol*> faces(kept);
    for (int f = 0; f < r.pols.Count(); ++f)
        if (r.pols[f])
            faces.push_back(r.pols[f]);
    NearBoxes tree;
    std::vector<V> at;
    for (const Pol* f : faces)
        for (int k = 0; k < f->Count(); ++k) {
            const Key e = key(f->CornerPos(k), f->CornerPos(WrapIndex(k + 1LL, f->Count())));
            if (std::none_of(e.begin(), e.end(), [](double v) { return std::isnan(v); }))
                edges.push_back(e);
        }
    std::sort(edges.begin(), edges.end());
    const int n = r.pnts.Count();
    for (int i = 0; i < n; ++i) {
        tree.Add(r.pnts.Pos(i), int(at.size()));
        at.push_back(r.pnts.Pos(i));
    }
    for (const Pol* f : kept)
        for (int k = 0; k < f->Count(); ++k) {
            tree.Add(f->CornerPos(k), int(at.size()));
            at.push_back(f->CornerPos(k));
        }
    tree.Build();
    std::vector<int> pointOf(at.size(), -1);
    for (int i = 0; i < n; ++i)
        pointOf[size_t(i)] = i;
    DynamicArray<int> near, corners, positions;
    std::vector<std::pair<double, int>> on;
    for (int f = 0; f < r.pols.Count(); ++f) {
        Pol* pol = r.pols[f];
        if (!pol || pol->Count() < 3)
            continue;
        const int m = pol->Count();
        corners.Reset();
        positions.Reset();
        for (int k = 0; k < m; ++k) {
            const int a = pol->corners[k], b = pol->corners[WrapIndex(k + 1LL, m)];
            corners.Add(a, m);
            positions.Add(k, m);
            if (a == b || !r.pnts.IsPnt(a) || !r.pnts.IsPnt(b))
                continue;
            const V A = r.pnts.Pos(a), Bp = r.pnts.Pos(b), D = Bp - A;
            const double len = D.Length();
            if (!(len > 2 * tol) || std::binary_search(edges.begin(), edges.end(), key(Bp, A)))
                continue;
            Box3<double> box;
            box += A;
            box += Bp;
            near.Reset();
            tree.FindOverlap(near, box, tol);
            on.clear();
            for (int i = 0; i < near.Count(); ++i) {
                const V& Q = at[size_t(near[i])];
                const double s = (Q - A).Dot(D) / (len * len);
                if (s * len > tol && (1 - s) * len > tol && (A + D * s).Dist(Q) < tol)
                    on.push_back({s, near[i]});
            }
            std::sort(on.begin(), on.end());
            for (size_t i = 0; i < on.size(); ++i) {
                if (i > 0 && at[size_t(on[i].second)].Dist(at[size_t(on[i - 1].second)]) < tol)
                    continue;
                int& q = pointOf[size_t(on[i].second)];
                if (q < 0)
                    q = r.pnts.AddPoint(at[size_t(on[i].second)], 16);
                corners.Add(q, m);
                positions.Add(k, m);
            }
        }
        if (corners.Count() == m)
            continue;
        pol->corners = corners;
        r.uvMaps.RepositionUVPolPnt(f, positions);
        pol->Reset2D();
    }
    r.ResetTopo();
}

void ExpectSameSets(const Polys& a, const Polys& b) {
    ASSERT_EQ(a.pnts.Count(), b.pnts.Count());
    for (int i = 0; i < a.pnts.Count(); ++i) {
        const V p = a.pnts.Pos(i), q = b.pnts.Pos(i);
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(p[c] == q[c] || (std::isnan(p[c]) && std::isnan(q[c]))) << "point " << i;
    }
    ASSERT_EQ(a.pols.Count(), b.pols.Count());
    for (int f = 0; f < a.pols.Count(); ++f) {
        ASSERT_EQ(!a.pols[f], !b.pols[f]) << "face " << f;
        if (a.pols[f]) {
            EXPECT_EQ(meshtest::Vec(a.pols[f]->corners), meshtest::Vec(b.pols[f]->corners)) << "face " << f;
        }
    }
    ASSERT_EQ(a.uvMaps.Count(), b.uvMaps.Count());
    for (int m = 0; m < a.uvMaps.Count(); ++m)
        for (int f = 0; f < a.pols.Count(); ++f) {
            const DynamicArray<int>* la = a.uvMaps[m]->List(f);
            const DynamicArray<int>* lb = b.uvMaps[m]->List(f);
            ASSERT_EQ(!la, !lb) << "face " << f;
            if (la) {
                EXPECT_EQ(meshtest::Vec(*la), meshtest::Vec(*lb)) << "face " << f;
            }
        }
}

// The weld as first written, the reference of the faster one: a tree of
// the faces' points, asked round each point in turn.
void PlainWeld(Polys& r, double tol) {
    const int n = r.pnts.Count();
    DynamicArray<int> map;
    CvbWeldUsed(r, map);
    NearBoxes tree;
    for (int i = 0; i < n; ++i)
        if (map[i] == i)
            tree.Add(r.pnts.Pos(i), i);
    tree.Build();
    DynamicArray<int> near;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (map[i] != i)
            continue;
        near.Reset();
        tree.Find(near, r.pnts.Pos(i), tol);
        for (int k = 0; k < near.Count(); ++k)
            if (const int j = near[k]; j > i && map[j] == j) {
                map[j] = i;
                any = true;
            }
    }
    // Which points there are and how a map is applied are the weld's own.
    if (any)
        CvbWeldApply(r, map, tol);
}

// Faces over a cloud of places, each corner a point of its own at its place
// or off it by a fraction or a few times tol, so that twins, chains of near
// points and points just beyond tol meet; some clouds crowd many places
// within a few tol, some hold a point not finite or unused points.
struct Cloud {
    NoElems elems;
    Polys r{elems};
    Cloud(unsigned seed, int faces, double size, double tol, bool crowd, bool odd) {
        std::mt19937 g(seed);
        const auto real = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(g);
        };
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
        std::vector<V> places;
        const int count = std::max(3, faces / 2);
        for (int i = 0; i < count; ++i) {
            const double spread = crowd && i % 2 == 0 ? 6 * tol : size;
            places.push_back(V(real(0, spread), real(0, spread), real(0, spread)));
        }
        const double offs[] = {0, 0, 0.3, -0.6, 0.99, 1.01, -2.5, 40};
        const int m = r.uvMaps.AddEmptyMap("uv", 0);
        for (int f = 0; f < faces; ++f) {
            DynamicArray<int> idx;
            const int corners = pick(3, 5);
            for (int k = 0; k < corners; ++k) {
                V p = places[size_t(pick(0, count - 1))];
                for (int c = 0; c < 3; ++c)
                    p[c] += tol * offs[pick(0, 7)];
                if (odd && pick(0, 40) == 0)
                    p.x = pick(0, 1) ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
                if (pick(0, 9) == 0)
                    r.pnts.AddPoint(p + V(size, 0, 0), 64);  // used by no face
                idx.Add(r.pnts.AddPoint(p, 64), 8);
            }
            r.AddPol(idx, 16);
            r.uvMaps[m]->AddEmptyUVPol(corners, 16);
            for (int k = 0; k < corners; ++k) {
                r.uvMaps[m]->uvs.Add(Vec2<double>(f, k), 64);
                (*r.uvMaps[m]->List(f))[k] = r.uvMaps[m]->uvs.Count() - 1;
            }
        }
    }
};

// The weld answers as the plain tree walk: the same faces with the same
// corners and UV lists, on clouds of twins and near misses, crowded into a
// few tol or spread, small and large, at tiny and huge sizes, with points
// not finite, and with a tolerance of 0.
TEST(CVolumesWeld, WeldAnswersAsThePlainWalk) {
    struct Row {
        int faces;
        double size, tol;
        bool crowd, odd;
    };
    const Row rows[] = {{40, 1, 1e-3, false, false},     {300, 1, 1e-2, false, false},
                        {200, 1e-4, 1e-12, false, true}, {150, 1e6, 1e-3, true, false},
                        {900, 2, 1e-3, false, false},    {60, 1, 0, false, false},
                        {120, 1, 1e-3, true, true},      {600, 1e-2, 1e-6, false, true}};
    int merged = 0;
    for (const Row& row : rows)
        for (unsigned seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(::testing::Message()
                         << "faces " << row.faces << " tol " << row.tol << " seed " << seed);
            Cloud fast(seed, row.faces, row.size, row.tol, row.crowd, row.odd),
                plain(seed, row.faces, row.size, row.tol, row.crowd, row.odd);
            const auto used = [](const Polys& r) {
                std::set<int> u;
                for (int f = 0; f < r.pols.Count(); ++f)
                    for (int k = 0; r.pols[f] && k < r.pols[f]->Count(); ++k)
                        u.insert(r.pols[f]->corners[k]);
                return u.size();
            };
            const size_t before = used(fast.r);
            CvbWeld(fast.r, row.tol);
            PlainWeld(plain.r, row.tol);
            ExpectSameSets(fast.r, plain.r);
            merged += used(fast.r) < before;
        }
    EXPECT_GE(merged, 70) << "every cloud but those at a tolerance of 0 has twins";
}

// A patch of grid cells in z = 0 (cell size h): a cell is a quad or two
// halves whose middle corners its neighbours lack (T-junctions); corners
// are taken from twin points at or near the same place, some faces go to
// the kept set (a table of its own), which also covers some cells whole,
// some cells are raised off the plane,
// and a few corners are NaN or (with odd) infinite. Both sets of one seed
// are alike, so that each way of splitting gets its own.
struct Patch {
    NoElems elems;
    Polys r{elems};
    Polys keptSet{elems};
    std::vector<const Pol*> kept;

    Patch(unsigned seed, double h, double tol, bool odd) {
        std::mt19937 g(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
        const int n = pick(2, 6);
        const auto place = [&](double x, double y) { return V(x * h, y * h, pick(0, 9) == 0 ? h : 0.0); };
        // A point of r at p, or a twin a fraction of tol off it.
        const auto point = [&](Polys& s, const V& p) {
            V q = p;
            if (pick(0, 3) == 0)
                q = q + V(tol * 0.25 * pick(-1, 1), tol * 0.25 * pick(-1, 1), 0);
            return s.pnts.AddPoint(q, 64);
        };
        const int mapIndex = r.uvMaps.AddEmptyMap("uv", 0);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                std::vector<std::vector<V>> faces;
                const V c00 = place(x, y), c10 = place(x + 1, y), c11 = place(x + 1, y + 1),
                        c01 = place(x, y + 1);
                if (pick(0, 2) == 0) {
                    const V m0 = (c00 + c10) * 0.5, m1 = (c01 + c11) * 0.5;
                    faces = {{c00, m0, m1, c01}, {m0, c10, c11, m1}};
                } else {
                    faces = {{c00, c10, c11, c01}};
                }
                // A kept face over the whole cell, at its exact places: an edge of
                // r running back along it has a partner there.
                if (pick(0, 3) == 0) {
                    DynamicArray<int> idx;
                    for (const V& p : {c00, c10, c11, c01})
                        idx.Add(keptSet.pnts.AddPoint(p, 64), 8);
                    keptSet.AddPol(idx, 16);
                }
                for (auto& f : faces) {
                    if (pick(0, 7) == 0)
                        f[size_t(pick(0, 3))] = V(std::numeric_limits<double>::quiet_NaN(), 0, 0);
                    if (odd && pick(0, 11) == 0)
                        f[size_t(pick(0, 3))] = V(std::numeric_limits<double>::infinity(), 0, 0);
                    if (pick(0, 9) == 0)
                        f.insert(f.begin() + 1, f[0]);  // a repeated corner
                    const bool toKept = pick(0, 4) == 0;
                    Polys& s = toKept ? keptSet : r;
                    DynamicArray<int> idx;
                    for (const V& p : f)
                        idx.Add(point(s, p), 8);
                    s.AddPol(idx, 16);
                    if (toKept)
                        continue;
                    Polys::Map& map = *r.uvMaps[mapIndex];
                    map.AddEmptyUVPol(int(f.size()), 16);
                    for (int k = 0; k < int(f.size()); ++k) {
                        map.uvs.Add(Vec2<double>(f[size_t(k)].x, f[size_t(k)].y), 64);
                        (*map.List(r.pols.Count() - 1))[k] = map.uvs.Count() - 1;
                    }
                }
            }
        for (int i = 0; i < keptSet.pols.Count(); ++i)
            kept.push_back(keptSet.pols[i]);
    }
};

// The edge splitting after the weld answers as the plain walk does: the same
// points in the same order and the same corner and UV lists, on patches
// with T-junctions, twins, kept faces, NaN and repeated corners, at tiny and
// huge sizes, and with a tolerance of 0 or infinite points (where the point
// indices cannot stand for places).
TEST(CVolumesWeld, SplitEdgesAnswersAsThePlainWalk) {
    struct Row {
        double h, tol;
        bool odd;
    };
    const Row rows[] = {{1, 1e-6, false}, {1e-4, 1e-11, false}, {1e5, 1e-4, false},
                        {1, 0, false},    {1, 1e-6, true},      {0.5, 1e-9, false}};
    int split = 0;
    for (const Row& row : rows)
        for (unsigned seed = 0; seed < 60; ++seed) {
            SCOPED_TRACE(::testing::Message() << "h " << row.h << " tol " << row.tol << " seed " << seed);
            Patch fast(seed, row.h, row.tol, row.odd), plain(seed, row.h, row.tol, row.odd);
            CvbWeld(fast.r, row.tol);
            CvbWeld(plain.r, row.tol);
            const int before = fast.r.pnts.Count();
            long long corners = 0;
            for (int f = 0; f < fast.r.pols.Count(); ++f)
                corners += fast.r.pols[f] ? fast.r.pols[f]->Count() : 0;
            CvbSplitEdges(fast.r, fast.kept, row.tol);
            PlainSplitEdges(plain.r, plain.kept, row.tol);
            ExpectSameSets(fast.r, plain.r);
            long long after = 0;
            for (int f = 0; f < fast.r.pols.Count(); ++f)
                after += fast.r.pols[f] ? fast.r.pols[f]->Count() : 0;
            split += after > corners || fast.r.pnts.Count() > before;
        }
    EXPECT_GT(split, 150) << "most patches have corners taken in";
}

// A closed box of k by k quads a side over shared points, wound the same way
// round, so that every edge has a partner; with tees some quads are two
// halves whose middle corners their neighbours lack (T-junctions), some
// corners are twins a fraction of tol off their place, and with keep some
// cells are covered by kept faces.
struct ClosedGrid {
    NoElems elems;
    Polys r{elems};
    Polys keptSet{elems};
    std::vector<const Pol*> kept;

    ClosedGrid(unsigned seed, int k, double h, double tol, bool tees, bool keep) {
        std::mt19937 g(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
        std::map<std::array<int, 3>, int> at;  // lattice place (in halves) -> point
        const auto point = [&](std::array<int, 3> q) {
            auto [it, fresh] = at.try_emplace(q, 0);
            if (fresh)
                it->second = r.pnts.AddPoint(V(q[0], q[1], q[2]) * (h / 2), 64);
            if (pick(0, 5) != 0)
                return it->second;
            const V p = r.pnts.Pos(it->second) + V(0.25 * tol * pick(-1, 1), 0.25 * tol * pick(-1, 1), 0);
            return r.pnts.AddPoint(p, 64);  // a twin the weld joins
        };
        const int m = r.uvMaps.AddEmptyMap("uv", 0);
        const auto face = [&](std::vector<std::array<int, 3>> q, bool flip) {
            if (flip)
                std::reverse(q.begin(), q.end());
            DynamicArray<int> idx;
            for (const auto& c : q)
                idx.Add(point(c), 8);
            r.AddPol(idx, 16);
            r.uvMaps[m]->AddEmptyUVPol(int(q.size()), 16);
            for (int i = 0; i < int(q.size()); ++i) {
                r.uvMaps[m]->uvs.Add(Vec2<double>(q[size_t(i)][0], q[size_t(i)][1]), 64);
                (*r.uvMaps[m]->List(r.pols.Count() - 1))[i] = r.uvMaps[m]->uvs.Count() - 1;
            }
        };
        for (int a = 0; a < 3; ++a)
            for (int side = 0; side <= 2 * k; side += 2 * k) {
                const int b = (a + 1) % 3, c = (a + 2) % 3;
                // The sides' normals e_b x e_c = e_a point out at the far side.
                const bool flip = side == 0;
                for (int u = 0; u < 2 * k; u += 2)
                    for (int v = 0; v < 2 * k; v += 2) {
                        const auto P = [&](int du, int dv) {
                            std::array<int, 3> q{};
                            q[size_t(a)] = side;
                            q[size_t(b)] = u + du;
                            q[size_t(c)] = v + dv;
                            return q;
                        };
                        if (tees && pick(0, 3) == 0) {
                            face({P(0, 0), P(1, 0), P(1, 2), P(0, 2)}, flip);
                            face({P(1, 0), P(2, 0), P(2, 2), P(1, 2)}, flip);
                        } else {
                            face({P(0, 0), P(2, 0), P(2, 2), P(0, 2)}, flip);
                        }
                        if (keep && pick(0, 4) == 0) {
                            DynamicArray<int> idx;
                            for (const auto& q : {P(0, 0), P(2, 0), P(2, 2), P(0, 2)})
                                idx.Add(keptSet.pnts.AddPoint(V(q[0], q[1], q[2]) * (h / 2), 64), 8);
                            keptSet.AddPol(idx, 16);
                        }
                    }
            }
        for (int i = 0; i < keptSet.pols.Count(); ++i)
            kept.push_back(keptSet.pols[i]);
    }
};

// On closed boxes, where every edge has a partner once welded, the edge
// splitting leaves every face as it is; with T-junctions, kept faces, twins,
// a tolerance of 0 (no partners by index) and at tiny sizes it answers as
// the plain walk does.
TEST(CVolumesWeld, SplitEdgesOnClosedSetsAnswersAsThePlainWalk) {
    struct Row {
        int k;
        double h, tol;
        bool tees, keep;
    };
    const Row rows[] = {{3, 1, 1e-6, false, false}, {4, 1, 1e-6, false, true},    {3, 1, 1e-6, true, false},
                        {4, 1, 1e-6, true, true},   {2, 1e-4, 1e-11, true, true}, {3, 1, 0, false, false},
                        {5, 1e5, 1e-4, false, true}};
    for (const Row& row : rows)
        for (unsigned seed = 0; seed < 16; ++seed) {
            SCOPED_TRACE(::testing::Message() << "k " << row.k << " tol " << row.tol << " tees " << row.tees
                                              << " keep " << row.keep << " seed " << seed);
            ClosedGrid fast(seed, row.k, row.h, row.tol, row.tees, row.keep),
                plain(seed, row.k, row.h, row.tol, row.tees, row.keep);
            CvbWeld(fast.r, row.tol);
            CvbWeld(plain.r, row.tol);
            std::vector<std::vector<int>> before;
            for (int f = 0; f < fast.r.pols.Count(); ++f)
                before.push_back(meshtest::Vec(fast.r.pols[f]->corners));
            const int points = fast.r.pnts.Count();
            CvbSplitEdges(fast.r, fast.kept, row.tol);
            PlainSplitEdges(plain.r, plain.kept, row.tol);
            ExpectSameSets(fast.r, plain.r);
            if (!row.tees && row.tol > 0) {
                EXPECT_EQ(fast.r.pnts.Count(), points);
                for (int f = 0; f < fast.r.pols.Count(); ++f)
                    EXPECT_EQ(meshtest::Vec(fast.r.pols[f]->corners), before[size_t(f)]) << "face " << f;
            }
        }
}

// A quad beside two halves: its edge along them takes their middle corner,
// with the UV of the edge's first corner; a kept face's corner on a border
// edge is taken in as a new point.
TEST(CVolumesWeld, SplitEdgesTakesInCornersOnAnEdge) {
    NoElems elems;
    Polys r(elems), keptSet(elems);
    for (const V& p :
         {V(0, 0, 0), V(1, 0, 0), V(1, 2, 0), V(0, 2, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0), V(2, 2, 0)})
        r.pnts.AddPoint(p, 8);
    r.AddPol(meshtest::Ints({0, 1, 2, 3}), 4);  // its edge 1-2 runs past point 6
    r.AddPol(meshtest::Ints({1, 4, 5, 6}), 4);
    r.AddPol(meshtest::Ints({6, 5, 7, 2}), 4);
    const int m = r.uvMaps.AddEmptyMap("uv", 0);
    for (int f = 0; f < 3; ++f) {
        r.uvMaps[m]->AddEmptyUVPol(4, 4);
        for (int k = 0; k < 4; ++k) {
            r.uvMaps[m]->uvs.Add(Vec2<double>(f, k), 16);
            (*r.uvMaps[m]->List(f))[k] = r.uvMaps[m]->uvs.Count() - 1;
        }
    }
    for (const V& p : {V(0, 3, 0), V(0.5, 2, 0), V(0.5, 3, 0)})
        keptSet.pnts.AddPoint(p, 4);
    keptSet.AddPol(meshtest::Ints({0, 1, 2}), 4);  // a corner on face 0's top edge 2-3
    CvbSplitEdges(r, {keptSet.pols[0]}, 1e-9);
    EXPECT_EQ(meshtest::Vec(r.pols[0]->corners), (std::vector<int>{0, 1, 6, 2, 8, 3}));
    EXPECT_EQ(r.pnts.Count(), 9);
    EXPECT_EQ(r.pnts.Pos(8), V(0.5, 2, 0));
    const std::vector<int> uv = meshtest::Vec(*r.uvMaps[m]->List(0));
    ASSERT_EQ(uv.size(), 6u);
    EXPECT_EQ(r.uvMaps[m]->uvs[uv[2]], Vec2<double>(0, 1)) << "the UV of the edge's first corner";
    EXPECT_EQ(meshtest::Vec(r.pols[1]->corners), (std::vector<int>{1, 4, 5, 6})) << "edges with partners";
}

}  // namespace CVolumesWeldTest
