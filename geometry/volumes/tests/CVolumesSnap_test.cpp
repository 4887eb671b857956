// The snap's offer of one face's places to a point, held to the plain walk
// (every corner, every edge foot, a root per distance) on points drawn at
// about the reach from corners, edges and planes, at sizes 1e-3 to 1e4; a
// face offered again changes nothing. The screened snap of a whole box held
// to the plain one on boxes about the reach from each other.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/volumes/CVolumesSnap.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"

namespace CVolumesSnapTest {
using namespace cvoltest;

// The offer as first written.
void PlainOffer(CvbSnapBest& best, Pol& f, const V& p, double reach, bool withFace) {
    const int n = f.Count();
    if (n < 3 || !f.points)
        return;
    for (int k = 0; k < n; ++k) {
        const V a = f.CornerPos(k);
        if (const double d = p.Dist(a); d <= reach)
            best.Offer(0, d, a);
    }
    if (best.rank == 0)
        return;
    for (int k = 0; k < n; ++k) {
        const V a = f.CornerPos(k), ab = f.CornerPos(k + 1 < n ? k + 1 : 0) - a;
        const double ll = ab.Dot(ab);
        if (!(ll > 0))
            continue;
        const double t = (p - a).Dot(ab) / ll;
        if (!(t >= 0 && t <= 1))
            continue;
        const V foot = a + ab * t;
        if (const double d = p.Dist(foot); d <= reach)
            best.Offer(1, d, foot);
    }
    if (!withFace || best.rank < 2 || f.Count() < 3 || !(f.Is2D() || f.Alloc2d()))
        return;
    const V& k = f.cache->cs.K;
    const double kl = k.Length();
    if (!(kl > 0))
        return;
    const V o = f.cache->cs.O, nn = k / kl;
    const double d = (p - o).Dot(nn);
    if (std::fabs(d) <= reach && f.IsPntInsidePolygon(p, reach))
        best.Offer(2, std::fabs(d), p - nn * d);
}

// A unit vector of random direction.
V RandomDir(std::mt19937_64& rng) {
    std::normal_distribution<double> g;
    for (;;) {
        const double x = g(rng), y = g(rng), z = g(rng);
        const V v(x, y, z);
        if (v.Length() > 1e-3)
            return v / v.Length();
    }
}

TEST(CVolumesSnap, OfferAnswersAsThePlainWalk) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> u(0, 1);
    const double sizes[] = {1e-3, 1, 1e4};
    // Distances from the chosen place, in reaches: on it, just inside and
    // outside the reach (and a billionth off it), a few reaches, far.
    const double gaps[] = {0, 0.5, 1 - 1e-9, 1, 1 + 1e-9, 1 + 1e-6, 2, 3, 50};
    int offered[4] = {0, 0, 0, 0};
    for (const double size : sizes)
        for (int round = 0; round < 1500; ++round) {
            NoElems elems;
            Polys s(elems);
            // A face of 3 to 6 corners, flat (a polygon in a random plane),
            // at times with a repeated corner, all in a line, or bent off
            // its plane by about the reach.
            const double reach = size * (u(rng) < 0.5 ? 2e-5 : 1e-3);
            const int n = 3 + int(u(rng) * 4);
            const int shape = int(u(rng) * 8);
            const V centre = V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5) * (size * 4);
            const V e1 = RandomDir(rng);
            V e2 = RandomDir(rng).Cross(e1);
            e2 = e2 / e2.Length();
            for (int k = 0; k < n; ++k) {
                const double a = 2 * 3.141592653589793 * (k + 0.3 * u(rng)) / n;
                const double r = size * (0.5 + u(rng));
                V q = centre + e1 * (r * std::cos(a)) + (shape == 1 ? V() : e2 * (r * std::sin(a)));
                if (shape == 2 && k == 1)
                    q = s.pnts.Pos(s.pnts.Count() - 1);
                const double bend = (u(rng) - 0.5) * 4 * reach;
                if (shape == 3)
                    q = q + e1.Cross(e2) * bend;
                s.pnts.AddPoint(q, 8);
            }
            DynamicArray<int> idx;
            for (int k = 0; k < n; ++k)
                idx.Add(k, n);
            s.AddPol(idx, 8);
            Pol& f = *s.pols[0];
            f.SetBox();
            // p about a gap from a corner, an edge, or the face's middle,
            // in a random direction or along the plane's normal.
            const int k = int(u(rng) * n);
            const V a = f.CornerPos(k), b = f.CornerPos((k + 1) % n);
            const double t = u(rng);
            const int where = int(u(rng) * 3);
            const V base = where == 0 ? a : where == 1 ? a + (b - a) * t : centre;
            const V dir = u(rng) < 0.5 ? RandomDir(rng) : e1.Cross(e2);
            const double gap = gaps[size_t(u(rng) * std::size(gaps))];
            const V p = base + dir * (gap * reach);
            for (const bool withFace : {false, true}) {
                CvbSnapBest fast, plain;
                if (u(rng) < 0.3) {
                    // An earlier face's offer already there.
                    const int r = int(u(rng) * 3);
                    const double d = reach * u(rng);
                    fast.Offer(r, d, p);
                    plain.Offer(r, d, p);
                }
                CvbSnapOffer(fast, f, p, reach, withFace);
                PlainOffer(plain, f, p, reach, withFace);
                ASSERT_EQ(fast.rank, plain.rank) << size << " " << round << " gap " << gap;
                ASSERT_EQ(fast.dist, plain.dist) << size << " " << round << " gap " << gap;
                ASSERT_TRUE(fast.at == plain.at) << size << " " << round << " gap " << gap;
                // Offered again, the face changes nothing: the snap offers
                // each face once to a corner however many faces of the new
                // object list it.
                CvbSnapBest again = fast;
                CvbSnapOffer(again, f, p, reach, withFace);
                ASSERT_TRUE(again.rank == fast.rank && again.dist == fast.dist && again.at == fast.at)
                    << size << " " << round << " gap " << gap;
                ++offered[fast.rank];
            }
        }
    // Every kind of place was taken somewhere, and some points found none.
    for (const int c : offered)
        EXPECT_GT(c, 20);
}

// Both boxes of a screen scene, turned about the origin (at times) and
// moved far from it (at times).
struct ScreenFrame {
    V i{1, 0, 0}, j{0, 1, 0}, k{0, 0, 1}, o;
    V At(const V& p) const { return o + i * p.x + j * p.y + k * p.z; }
};

void PlaceBox(Polys& s, const V& lo, const V& hi, const ScreenFrame& fr, int bent, double bend) {
    AddBox(s, lo, hi);
    for (int q = 0; q < s.pnts.Count(); ++q)
        s.pnts.PosM(q) = fr.At(s.pnts.Pos(q) + (q == bent ? V(0, 0, bend) : V()));
    Refresh(s);
}

TEST(CVolumesSnap, ScreenedBoxMovesAsThePlainWalk) {
    std::mt19937_64 rng(7707);
    std::uniform_real_distribution<double> u(0, 1);
    const double sizes[] = {1e-12, 1e-6, 1, 1e6, 1e12};
    // The new box's near side from the object's far side, in reaches:
    // touching, just within and beyond the reach (a billionth either way),
    // overlapping, a few reaches, far.
    const double gaps[] = {0, 0.5, 1 - 1e-9, 1, 1 + 1e-9, 2 - 1e-9, 2 + 1e-9, 2.5, 4, 1e3, -0.5, -1, -3};
    int screened = 0, read = 0, movedAny = 0;
    for (const double size : sizes)
        for (int round = 0; round < 400; ++round) {
            const double reach = size * (u(rng) < 0.5 ? 2e-5 : 1e-3);
            ScreenFrame fr;
            if (u(rng) < 0.5) {
                fr.i = RandomDir(rng);
                const V side = RandomDir(rng);
                fr.j = side.Cross(fr.i) / side.Cross(fr.i).Length();
                fr.k = fr.i.Cross(fr.j);
            }
            if (u(rng) < 0.3) {
                const V far = RandomDir(rng) * (size * 1e3);
                fr.o = far;
            }
            // The object: the cube [0, size]^3, a corner at times bent off
            // its faces' planes by about the reach.
            const int bent = u(rng) < 0.3 ? int(u(rng) * 8) : -1;
            const double bend = (u(rng) - 0.5) * 6 * reach;
            // The new box beside it along one axis, its other sides at
            // random or lined up with the object's (sharing an edge or a
            // corner's planes).
            const int axis = int(u(rng) * 3);
            const double gap = gaps[size_t(u(rng) * std::size(gaps))];
            V lo, hi;
            for (int c = 0; c < 3; ++c) {
                const double len = size * (0.2 + u(rng));
                const double start = u(rng) < 0.4 ? 0 : size * (u(rng) - 0.5);
                lo[c] = c == axis ? size + gap * reach : start;
                hi[c] = lo[c] + len;
            }
            const bool two = u(rng) < 0.2;
            const double second = size * (2 + u(rng));
            NoElems elems;
            CVolumes vols[2];
            Polys w[2] = {Polys(elems), Polys(elems)};
            for (int side = 0; side < 2; ++side) {
                Polys obj(elems);
                PlaceBox(obj, V(), V(size, size, size), fr, bent, bend);
                vols[side].AddObject(obj, false, 8);
                if (two) {
                    Polys other(elems);
                    PlaceBox(other, V(second, 0, 0), V(second + size, size, size), fr, -1, 0);
                    vols[side].AddObject(other, false, 8);
                }
                PlaceBox(w[side], lo, hi, fr, -1, 0);
            }
            std::vector<CvbNearFaces> lists[2];
            const int fast = CvbSnapOnto(w[0], vols[0], reach, &lists[0], true);
            const int plain = CvbSnapOnto(w[1], vols[1], reach, &lists[1], false);
            const std::string what = std::to_string(size) + " round " + std::to_string(round);
            ASSERT_EQ(fast, plain) << what;
            for (int q = 0; q < w[0].pnts.Count(); ++q)
                ASSERT_TRUE(w[0].pnts.Pos(q) == w[1].pnts.Pos(q)) << what << " point " << q;
            // Where the screen found nothing near, the plain walk's lists
            // were there to read and nothing moved.
            if (lists[0].empty() && !lists[1].empty())
                ++screened;
            else if (!lists[0].empty())
                ++read;
            movedAny += fast > 0;
        }
    EXPECT_GT(screened, 100);
    EXPECT_GT(read, 100);
    EXPECT_GT(movedAny, 100);
}

// A box of m x m quads a side, its points blown toward the sphere about its
// middle by bulge (0 flat sides, 1 a sphere), outward.
void GridBall(Polys& s, const V& lo, const V& hi, int m, double bulge) {
    const V mid = (lo + hi) * 0.5, half = (hi - lo) * 0.5;
    const double r = half.Length() / std::sqrt(3.0);
    // Side d: the cube's side along axis d / 2, its far one for odd d.
    for (int d = 0; d < 6; ++d) {
        const int a = d / 2, b = (a + 1) % 3, c = (a + 2) % 3;
        const double sgn = d % 2 == 0 ? -1 : 1;
        const int base = s.pnts.Count();
        for (int i = 0; i <= m; ++i)
            for (int j = 0; j <= m; ++j) {
                V u;
                u[a] = sgn;
                u[b] = 2.0 * i / m - 1;
                u[c] = 2.0 * j / m - 1;
                V box, ball = u / u.Length() * r;
                for (int e = 0; e < 3; ++e)
                    box[e] = u[e] * half[e];
                s.pnts.AddPoint(mid + box * (1 - bulge) + ball * bulge, 64);
            }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                const int q0 = base + i * (m + 1) + j, q1 = q0 + m + 1;
                const int out[4] = {q0, q1, q1 + 1, q0 + 1}, in[4] = {q0, q0 + 1, q1 + 1, q1};
                s.AddPol(sgn > 0 ? out : in, 4, 64);
            }
    }
    Refresh(s);
}

// The lists the snap hands the cut, by one walk of each tree for all of w's
// faces, held to each face's own look at the tree (before anything moved),
// on grid boxes and balls nested, crossing, beside or on each other at
// about twice the reach (within, at and beyond it), from tiny to huge.
TEST(CVolumesSnap, NearListsAreEachFacesOwnLook) {
    std::mt19937_64 rng(7717);
    std::uniform_real_distribution<double> u(0, 1);
    const double sizes[] = {1e-9, 1, 1e9};
    const double gaps[] = {0, 1, 2 - 1e-9, 2, 2 + 1e-9, 4, -1, -3};
    int listed = 0;
    for (const double size : sizes)
        for (int round = 0; round < 40; ++round) {
            const double reach = size * (u(rng) < 0.5 ? 2e-5 : 1e-3);
            NoElems elems;
            CVolumes vols;
            const int objects = 1 + int(u(rng) * 2);
            for (int k = 0; k < objects; ++k) {
                Polys obj(elems);
                const int m = 3 + int(u(rng) * 8);
                const double bulge = u(rng) < 0.5 ? 0 : u(rng);
                const V at(k * size * 1.5, 0, 0);
                GridBall(obj, at, at + V(size, size, size), m, bulge);
                vols.AddObject(obj, false, 8);
            }
            // The new object: nested, crossing, beside (a face of it a gap
            // from the object's side) or the object again, shifted.
            Polys w(elems);
            const int kind = int(u(rng) * 4);
            const double gap = gaps[size_t(u(rng) * std::size(gaps))] * reach;
            const int m = 2 + int(u(rng) * 8);
            const double bulge = u(rng) < 0.5 ? 0 : u(rng);
            V lo(0, 0, 0), hi(size, size, size);
            if (kind == 0) {
                lo = V(0.2, 0.25, 0.3) * size;
                hi = V(0.7, 0.8, 0.75) * size;
            } else if (kind == 1) {
                lo = V(0.5, 0.3, -0.2) * size;
                hi = lo + V(1.1, 0.9, 0.8) * size;
            } else if (kind == 2) {
                lo = V(size + gap, 0, 0.5 * size * u(rng));
                hi = lo + V(size, size, size);
            } else {
                lo = lo + V(0, 0, gap);
                hi = hi + V(0, 0, gap);
            }
            GridBall(w, lo, hi, m, bulge);
            std::vector<std::vector<int>> want;
            std::vector<int> wantObj;
            Box3<double> wBox;
            for (int i = 0; i < w.pnts.Count(); ++i)
                wBox += w.pnts.Pos(i);
            for (int j = 0; j < vols.Count(); ++j) {
                const BBtree3d& tree = *vols.trees[j];
                if (!tree.box.IsBoxOverlap(wBox, reach))
                    continue;
                wantObj.push_back(j);
                for (int fi = 0; fi < w.pols.Count(); ++fi) {
                    DynamicArray<int> own;
                    if (tree.box.IsBoxOverlap(w.pols[fi]->box, 2 * reach))
                        tree.CalcBoxOverlap(own, w.pols[fi]->box, 2 * reach);
                    want.emplace_back(own.begin(), own.end());
                }
            }
            std::vector<CvbNearFaces> lists;
            CvbSnapOnto(w, vols, reach, &lists, false);
            const std::string what = std::to_string(size) + " round " + std::to_string(round);
            ASSERT_EQ(lists.size(), wantObj.size()) << what;
            for (size_t k = 0; k < lists.size(); ++k) {
                const CvbNearFaces& l = lists[k];
                ASSERT_EQ(l.object, wantObj[k]) << what;
                ASSERT_EQ(int(l.first.size()), w.pols.Count() + 1) << what;
                for (int fi = 0; fi < w.pols.Count(); ++fi) {
                    const std::vector<int> got(l.faces.begin() + l.first[size_t(fi)],
                                               l.faces.begin() + l.first[size_t(fi) + 1]);
                    EXPECT_EQ(got, want[k * size_t(w.pols.Count()) + size_t(fi)]) << what << " face " << fi;
                }
                listed += !l.faces.empty();
            }
        }
    EXPECT_GT(listed, 60);
}

}  // namespace CVolumesSnapTest
