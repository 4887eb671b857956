// Welding a polygon set gives what the plain walk gives, written out here:
// every pair of faces in the order of the double loop, duplicates read from
// a freshly built incidence table. Random scenes of faces on a small lattice
// whose points lie on, within and just outside the tolerance of each other,
// chains of near points, faces sharing points and edges, duplicates either
// way round and turned over, faces without a box or with a stale one, empty
// slots, points not
// finite, tiny and huge scales, sheets beside the faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/PolysJoin.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace PolysJoinWeldTest {
using meshtest::NoElems;
using meshtest::Vec;
using V = Vec3<double>;

namespace {

// ---- the plain walk

void PlainOwnWeld(Polys& s, DynamicArray<char>& marks, double tol) {
    for (int j = 0; j < s.pols.Count(); ++j)
        if (Pol* f = s.pols[j]; f && s.pnts.MergeArr(f->corners, tol)) {
            f->Reset2D();
            marks[j] = 1;
        }
}

void PlainFaceWeld(Polys& s, DynamicArray<char>& marks, double tol) {
    const int n = s.pols.Count();
    for (int i = 0; i < n; ++i) {
        const Pol* a = s.pols[i];
        if (!a || !a->box.set)
            continue;
        for (int j = i + 1; j < n; ++j) {
            Pol* b = s.pols[j];
            if (b && b->box.set && a->box.IsBoxOverlap(b->box, tol) &&
                b->MergePolPointsBB(a->box, a->corners, tol))
                marks[j] = 1;
        }
    }
}

void Drop(Polys& s, int p) {
    DynamicArray<int> one;
    one.Add(p, 1);
    s.SetPolNull(one);
}

void DropSurf(Polys& s, int k) {
    delete s.surfs.items[k];
    s.surfs.items[k] = nullptr;
}

int PlainJoin(Polys& s, double tol) {
    const int nPol = s.pols.Count(), nSurf = s.surfs.Count();
    DynamicArray<char> pm, sm;
    pm.ReAlloc(nPol);
    sm.ReAlloc(nSurf);
    std::fill(pm.begin(), pm.end(), char(0));
    std::fill(sm.begin(), sm.end(), char(0));
    PlainOwnWeld(s, pm, tol);
    for (int k = 0; k < nSurf; ++k)
        if (s.surfs[k] && s.surfs[k]->MergeSurfPoints(tol))
            sm[k] = 1;
    PlainFaceWeld(s, pm, tol);
    for (int i = 0; i < nSurf; ++i)
        for (int k = i + 1; k < nSurf && s.surfs[i]; ++k)
            if (s.surfs[k] && s.surfs[k]->MergeSurfPointsBB(*s.surfs[i], tol))
                sm[k] = 1;
    for (int j = 0; j < nPol && nSurf > 0; ++j)
        if (const Pol* f = s.pols[j])
            for (int k = 0; k < nSurf; ++k)
                if (s.surfs[k] && s.surfs[k]->MergeSurfPointsBB(f->box, f->corners, tol))
                    sm[k] = 1;
    for (int p = 0; p < nPol; ++p) {
        if (!s.pols[p])
            continue;
        if (s.FixPolygonCracksUV(p) > 0)
            pm[p] = 1;
        bool degenerate = false;
        if (s.FixDegeneratePolyUV(p, degenerate))
            pm[p] = 1;
        if (degenerate || s.pols[p]->Count() < 3) {
            Drop(s, p);
            pm[p] = 1;
        }
    }
    for (int k = 0; k < nSurf; ++k) {
        Surf* f = s.surfs[k];
        if (!f)
            continue;
        bool bad = false;
        bool changed = f->FixSingular(bad);
        if (!changed && !bad)
            changed = f->FixDegeneratedNorm(bad);
        if (changed || bad)
            sm[k] = 1;
        if (bad)
            DropSurf(s, k);
    }
    bool anyPol = false, anySurf = false;
    for (int j = 0; j < nPol; ++j)
        anyPol = anyPol || pm[j];
    for (int k = 0; k < nSurf; ++k)
        anySurf = anySurf || sm[k];
    if (anyPol || !s.polTopo.IsBuilt()) {
        s.polTopo.Reset();
        s.polTopo.AllocPntPolI();
    }
    if (anySurf || s.surfTopo.pntSurfI.Count() != s.pnts.Count()) {
        s.surfTopo.Reset();
        s.surfTopo.AllocPntSurfI();
    }
    DynamicArray<int> dup;
    for (int j = 0; j < nPol; ++j) {
        if (!s.pols[j])
            continue;
        dup.Reset();
        s.CalculateRedundantPol(dup, j);
        for (int i = 0; i < dup.Count(); ++i)
            if (s.pols[dup[i]]) {
                Drop(s, dup[i]);
                pm[dup[i]] = 1;
                anyPol = true;
            }
    }
    for (int j = 0; j < nSurf; ++j) {
        if (!s.surfs[j])
            continue;
        dup.Reset();
        s.CalculateRedundantSurf(dup, j);
        for (int i = 0; i < dup.Count(); ++i)
            if (s.surfs[dup[i]]) {
                DropSurf(s, dup[i]);
                sm[dup[i]] = 1;
                anySurf = true;
            }
    }
    if (!anyPol && !anySurf)
        return 0;
    s.ShrinkNull();
    int count = 0;
    for (int j = 0; j < nPol; ++j)
        count += pm[j] ? 1 : 0;
    for (int k = 0; k < nSurf; ++k)
        count += sm[k] ? 1 : 0;
    return count;
}

// ---- scenes

constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds the same random scene into any number of sets.
struct Scene {
    double scale = 1, tol = 1e-3;
    std::vector<V> pnts;
    std::vector<std::vector<int>> faces;
    std::vector<char> noBox, empty, staleBox;
    bool sheet = false;

    // Room for every point and face at once: grown by small steps, the
    // large sheet's tables were copied over a thousand times.
    void Fill(Polys& s) const {
        for (const V& p : pnts)
            s.pnts.AddPoint(p, int(pnts.size()));
        for (size_t f = 0; f < faces.size(); ++f) {
            DynamicArray<int> idx;
            for (int q : faces[f])
                idx.Add(q, 8);
            ASSERT_TRUE(s.AddPol(idx, int(faces.size())));
            if (noBox[f])
                s.pols[int(f)]->box.set = false;
            // A box left behind by points that moved after it was set.
            if (staleBox[f]) {
                Box3<double>& b = s.pols[int(f)]->box;
                b.min = b.min + V(3 * tol, 0, 0);
                b.max = b.max - V(0, 3 * tol, 0);
            }
        }
        for (size_t f = 0; f < faces.size(); ++f)
            if (empty[f]) {
                DynamicArray<int> one;
                one.Add(int(f), 1);
                s.SetPolNull(one);
            }
        if (sheet) {
            DynamicGrid<int> g;
            g.Alloc(3, 3);
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 3; ++v)
                    g.rows[u][v] = s.pnts.AddPoint(V(u, v, 0) * scale, 64);
            auto* e = new NSurf(s.pnts);
            ASSERT_TRUE(e->surf.GetM()->AllocGrid(g, nullptr));
            s.surfs.Add(e, 4);
        }
    }
};

Scene RandomScene(std::mt19937& rng, int round) {
    Scene sc;
    const double scales[] = {1, 1e-6, 1e6, 1};
    sc.scale = scales[round % 4];
    sc.tol = sc.scale * (round % 3 == 0 ? 1e-3 : 0.25);
    sc.sheet = round % 5 == 0;
    const double t = sc.tol;
    // On, within and just outside the tolerance of a lattice point.
    const double offs[] = {0, 0, 0, 0.4 * t, -0.9 * t, 1.1 * t, t, -t, 0.49 * t};
    std::uniform_int_distribution<int> off(0, 8), cell(0, 3), kind(0, 11), count(1, 70), flip(0, 1);
    auto jit = [&]() { return offs[off(rng)]; };
    auto lattice = [&](int x, int y, int z) {
        sc.pnts.push_back(V(x * sc.scale + jit(), y * sc.scale + jit(), z * sc.scale * 0.5 + jit()));
        return int(sc.pnts.size()) - 1;
    };
    const int n = count(rng);
    for (int f = 0; f < n; ++f) {
        const int k = kind(rng);
        const int x = cell(rng), y = cell(rng), z = cell(rng) / 2;
        std::vector<int> face;
        if (k <= 4) {  // a quad of the lattice
            face = {lattice(x, y, z), lattice(x + 1, y, z), lattice(x + 1, y + 1, z), lattice(x, y + 1, z)};
        } else if (k <= 6) {  // a triangle, sometimes far off in its own group
            const int g = flip(rng) ? 40 : 0;
            face = {lattice(x + g, y, z), lattice(x + 1 + g, y, z), lattice(x + g, y + 1, z)};
        } else if (k == 7 && !sc.faces.empty()) {  // a duplicate of an earlier face
            std::vector<int> src = sc.faces[size_t(rng() % sc.faces.size())];
            const int turn = int(rng() % src.size());
            std::rotate(src.begin(), src.begin() + turn, src.end());
            if (flip(rng))
                std::reverse(src.begin(), src.end());
            // Either on the same points or on new ones near them.
            for (int& q : src)
                if (flip(rng)) {
                    sc.pnts.push_back(sc.pnts[size_t(q)] + V(jit(), jit(), jit()));
                    q = int(sc.pnts.size()) - 1;
                }
            face = src;
        } else if (k == 8) {  // a chain of points each just within the last's tolerance
            const V a(x * sc.scale, y * sc.scale, 0);
            for (int i = 0; i < 4; ++i) {
                sc.pnts.push_back(a + V(0.6 * t * i, 0, i == 3 ? sc.scale : 0));
                face.push_back(int(sc.pnts.size()) - 1);
            }
        } else if (k == 9 && !sc.faces.empty()) {  // sharing an earlier face's edge by index
            const std::vector<int>& src = sc.faces[size_t(rng() % sc.faces.size())];
            face = {src[1], src[0], lattice(x, y + 7, z)};
        } else if (k == 10) {  // a point on a neighbour's edge, a corner said twice
            face = {lattice(x, y, z), lattice(x + 2, y, z), lattice(x + 2, y + 1, z), lattice(x + 1, y, z)};
            face.push_back(face[0]);
            face.insert(face.begin() + 2, face[1]);
        } else {  // a point not finite
            face = {lattice(x, y, z), lattice(x + 1, y, z), lattice(x, y + 1, z)};
            sc.pnts[size_t(face[2])].z = round % 2 ? kInf : std::nan("");
        }
        sc.faces.push_back(face);
        sc.noBox.push_back(kind(rng) == 0);
        sc.staleBox.push_back(kind(rng) < 3);
        sc.empty.push_back(kind(rng) == 0 && kind(rng) < 4);
    }
    return sc;
}

std::vector<std::vector<int>> Faces(const Polys& s) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < s.pols.Count(); ++i)
        out.push_back(s.pols[i] ? Vec(s.pols[i]->corners) : std::vector<int>{-99});
    return out;
}

}  // namespace

// The weld within and between faces alone: the scene welded by the plain
// loops, by the join's weld and by its walk through the cells: the same
// faces and the same marks; the count of faces the plain weld marked.
int WeldBothWays(const Scene& sc, NoElems& elems, double tol) {
    Polys plain(elems), fast(elems), cells(elems);
    sc.Fill(plain);
    sc.Fill(fast);
    sc.Fill(cells);
    const int n = plain.pols.Count();
    DynamicArray<char> pm, fm, cm;
    for (DynamicArray<char>* m : {&pm, &fm, &cm}) {
        m->ReAlloc(n);
        std::fill(m->begin(), m->end(), char(0));
    }
    PlainOwnWeld(plain, pm, tol);
    PlainFaceWeld(plain, pm, tol);
    JoinFaceWeld(fast, fm, tol);
    JoinFaceWeldCells(cells, cm, tol);
    EXPECT_EQ(Faces(fast), Faces(plain));
    EXPECT_EQ(Faces(cells), Faces(plain));
    int welded = 0;
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(fm[j], pm[j]) << "face " << j;
        EXPECT_EQ(cm[j], pm[j]) << "face " << j;
        welded += pm[j];
    }
    return welded;
}

TEST(PolysJoinWeld, FaceWeldAsThePlainDoubleLoop) {
    std::mt19937 rng(17);
    NoElems elems;
    int welded = 0;
    for (int round = 0; round < 160; ++round) {
        SCOPED_TRACE(round);
        const Scene sc = RandomScene(rng, round);
        // Now and then a tolerance under which nothing is near.
        const double odd[] = {0.0, -1.0, std::nan(""), kInf};
        const double tol = round % 20 == 19 ? odd[round / 20 % 4] : sc.tol;
        welded += WeldBothWays(sc, elems, tol);
    }
    EXPECT_GT(welded, 500);
}

// The whole join: the count, the faces kept and their corners, the points,
// the sheets; a set left as it was keeps its tables built.
TEST(PolysJoinWeld, JoinAsThePlainSteps) {
    std::mt19937 rng(23);
    NoElems elems;
    int dropped = 0;
    for (int round = 0; round < 160; ++round) {
        SCOPED_TRACE(round);
        const Scene sc = RandomScene(rng, round);
        Polys plain(elems), fast(elems);
        sc.Fill(plain);
        sc.Fill(fast);
        const int want = PlainJoin(plain, sc.tol);
        EXPECT_EQ(fast.Join(sc.tol), want);
        ASSERT_EQ(Faces(fast), Faces(plain));
        EXPECT_EQ(fast.pnts.Count(), plain.pnts.Count());
        EXPECT_EQ(fast.surfs.Count(), plain.surfs.Count());
        if (want == 0) {
            EXPECT_TRUE(fast.polTopo.IsBuilt());
            EXPECT_EQ(fast.surfTopo.pntSurfI.Count(), fast.pnts.Count());
        }
        dropped += int(sc.faces.size()) - plain.pols.Count();
        // Joined again: nothing more either way.
        EXPECT_EQ(fast.Join(sc.tol), PlainJoin(plain, sc.tol));
        ASSERT_EQ(Faces(fast), Faces(plain));
    }
    EXPECT_GT(dropped, 200);
}

// A sheet of unwelded quads large enough that the weld reads its cells
// ahead: corners on, within and just outside the tolerance of the lattice,
// now and then a point not finite or a face said twice.
TEST(PolysJoinWeld, LargeSheetAsThePlainDoubleLoop) {
    std::mt19937 rng(29);
    NoElems elems;
    const int side = 131;  // 17161 quads: 2^16 cell slots
    for (const double scale : {1e5}) {
        SCOPED_TRACE(scale);
        const double t = 1e-3 * scale;
        const double offs[] = {0, 0, 0, 0, 0.4 * t, -0.9 * t, 1.1 * t, t, -t, 0.49 * t};
        std::uniform_int_distribution<int> off(0, 9), odd(0, 499);
        Scene sc;
        sc.scale = scale;
        sc.tol = t;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                std::vector<int> face;
                for (int c = 0; c < 4; ++c) {
                    const int dx = c == 1 || c == 2 ? 1 : 0, dy = c >= 2 ? 1 : 0;
                    const double j = offs[off(rng)], k = offs[off(rng)];
                    sc.pnts.push_back(V((x + dx) * scale + j, (y + dy) * scale + k, 0.01 * scale * x));
                    face.push_back(int(sc.pnts.size()) - 1);
                }
                const int r = odd(rng);
                if (r == 0)
                    sc.pnts[size_t(face[1])].x = std::nan("");
                sc.faces.push_back(face);
                if (r == 1)
                    sc.faces.push_back(face);
            }
        sc.noBox.assign(sc.faces.size(), 0);
        sc.empty.assign(sc.faces.size(), 0);
        sc.staleBox.assign(sc.faces.size(), 0);
        const int n = int(sc.faces.size());
        const int welded = WeldBothWays(sc, elems, t);
        EXPECT_GT(welded, n / 2);
    }
}

// A soup of faces, each on points of its own, most of them copies to the
// bit of the lattice's places (more places than the weld remembers), some
// just off them, on and about the sides of the weld's cells (about 61.8
// tolerances wide, sides half a cell off 0), 0 said as -0, faces said twice;
// from tiny to huge scales: the weld and the whole join as the plain steps.
TEST(PolysJoinWeld, SoupAsThePlainSteps) {
    std::mt19937 rng(31);
    NoElems elems;
    for (const double scale : {1e-120, 1e-6, 1.0, 1e6, 1e160}) {
        SCOPED_TRACE(scale);
        const double t = 1e-3 * scale, cell = 61.8034 * t;
        // Off a place: none mostly, within and just beyond the tolerance,
        // the last bit.
        const double offs[] = {0,       0,          0,         0, 0,
                               0.5 * t, -0.999 * t, 1.001 * t, t, std::nextafter(scale, 0.0) - scale};
        std::uniform_int_distribution<int> off(0, 9), odd(0, 39);
        auto place = [&](int x, int y) {
            // Every fifth column on a cell's side, give or take.
            const double u = x % 5 == 0 ? (x / 5 * 3 + 0.5) * cell : x * 0.37 * scale;
            return V(u, y * 0.29 * scale, (x + y) % 7 == 0 ? -0.0 : 0.01 * scale * (x % 3));
        };
        Scene sc;
        sc.scale = scale;
        sc.tol = t;
        const int side = 36;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                std::vector<int> face;
                for (int c = 0; c < 4; ++c) {
                    const int dx = c == 1 || c == 2 ? 1 : 0, dy = c >= 2 ? 1 : 0;
                    V p = place(x + dx, y + dy);
                    if (odd(rng) < 6)
                        p = p + V(offs[off(rng)], offs[off(rng)], 0);
                    sc.pnts.push_back(p);
                    face.push_back(int(sc.pnts.size()) - 1);
                }
                sc.faces.push_back(face);
                if (odd(rng) == 0) {  // the same face again, on points of its own
                    for (int& q : face) {
                        sc.pnts.push_back(sc.pnts[size_t(q)]);
                        q = int(sc.pnts.size()) - 1;
                    }
                    // Turned round its ring: the same face from another corner.
                    std::rotate(face.begin(), face.begin() + 1, face.end());
                    sc.faces.push_back(face);
                }
            }
        sc.noBox.assign(sc.faces.size(), 0);
        sc.empty.assign(sc.faces.size(), 0);
        sc.staleBox.assign(sc.faces.size(), 0);
        EXPECT_GT(WeldBothWays(sc, elems, t), int(sc.faces.size()) / 2);
        Polys plain(elems), fast(elems);
        sc.Fill(plain);
        sc.Fill(fast);
        const int want = PlainJoin(plain, t);
        EXPECT_EQ(fast.Join(t), want);
        EXPECT_EQ(Faces(fast), Faces(plain));
        EXPECT_LT(plain.pols.Count(), int(sc.faces.size()));
    }
}

// Faces on a few shared points, many holding the same points in another
// order, turned round or over, a point said twice, a corner on no point of
// the set: every face's duplicates, in order, as a freshly built incidence
// table finds them, and the join as the plain steps.
TEST(PolysJoinWeld, DuplicatesAsTheIncidenceTable) {
    std::mt19937 rng(37);
    NoElems elems;
    const V pool[] = {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0.2), V(0, 1, 0), V(0.5, 2, 1), V(2, 0.5, -1)};
    std::uniform_int_distribution<int> pick(0, 5), len(3, 5), kind(0, 9);
    int found = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::vector<int>> faces;
        for (int f = 0; f < 30; ++f) {
            const int k = kind(rng);
            std::vector<int> face;
            if (k <= 4 && !faces.empty()) {  // an earlier face's points, rearranged
                face = faces[size_t(rng() % faces.size())];
                if (k == 0)
                    std::shuffle(face.begin(), face.end(), rng);
                std::rotate(face.begin(), face.begin() + int(rng() % face.size()), face.end());
                if (k == 1)
                    std::reverse(face.begin(), face.end());
                if (k == 2)
                    face[rng() % face.size()] = face[rng() % face.size()];
            } else {
                for (int c = len(rng); c > 0; --c)
                    face.push_back(pick(rng));
                if (k == 9)  // a corner on no point of the set
                    face[rng() % face.size()] = 6 + pick(rng);
            }
            faces.push_back(face);
        }
        auto fill = [&](Polys& s) {
            for (const V& p : pool)
                s.pnts.AddPoint(p, 8);
            for (const std::vector<int>& face : faces) {
                DynamicArray<int> idx;
                for (int q : face)
                    idx.Add(q, 8);
                ASSERT_TRUE(s.AddPol(idx, 32));
            }
            // Points the corners past the pool name, added after the faces.
            for (int k = 0; k < 6; ++k)
                s.pnts.AddPoint(V(3 + k, -1, 0.5 * k), 8);
        };
        Polys plain(elems), fast(elems);
        fill(plain);
        fill(fast);
        plain.polTopo.Reset();
        plain.polTopo.AllocPntPolI();
        JoinFaceDuplicates keys(fast);
        for (int j = 0; j < fast.pols.Count(); j += 2)
            keys.Count(j, *fast.pols[j]);
        keys.Build();
        for (int j = 0; j < fast.pols.Count(); ++j) {
            DynamicArray<int> want, got;
            plain.CalculateRedundantPol(want, j);
            keys.Find(got, j);
            EXPECT_EQ(Vec(got), Vec(want)) << "face " << j;
            found += want.Count();
        }
        Polys plainJoin(elems), fastJoin(elems);
        fill(plainJoin);
        fill(fastJoin);
        EXPECT_EQ(fastJoin.Join(1e-9), PlainJoin(plainJoin, 1e-9));
        EXPECT_EQ(Faces(fastJoin), Faces(plainJoin));
    }
    EXPECT_GT(found, 200);
}

// Faces whose shared corners lie on copies of places (to the bit, or 0 said
// as -0): quads on points of their own or on an earlier face's, corners and
// faces said twice, places exactly the tolerance apart (not near) and on the
// cells' sides, points not finite or not of the set, faces without a box,
// empty slots; from tiny to huge scales. The weld through the places takes
// them and gives what the plain loops give. A point moved just within the
// tolerance of another place, or a stale box, hands the set on untouched.
TEST(PolysJoinWeld, PlacesAsThePlainDoubleLoop) {
    std::mt19937 rng(41);
    NoElems elems;
    int took = 0, left = 0, welded = 0;
    const double scales[] = {1e-120, 1e-6, 1.0, 1e6, 1e160};
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const double scale = scales[round % 5], t = 1e-3 * scale, cell = 61.8034 * t;
        // Rounds of three kinds: places apart; a point just within reach of
        // another place; a box that no longer holds its corners.
        const int kind = round % 2 == 1 ? 1 + round / 2 % 2 : 0;
        std::uniform_int_distribution<int> pick(0, 5), what(0, 15), flip(0, 1);
        auto place = [&](int x, int y) {
            const double u = x == 2 ? 3.5 * cell : x * 0.37 * scale;
            const double v = y == 3 ? u + t : y * 0.29 * scale;  // exactly t from u on y = 3
            // 0 said either way at one place.
            const double zero = flip(rng) ? -0.0 : 0.0;
            return V(x == 4 ? u + t : u, v, (x + y) % 3 == 0 ? zero : 0.01 * scale * (x % 3));
        };
        Scene sc;
        sc.scale = scale;
        sc.tol = t;
        // More faces than the weld checks before reading the rest: the
        // point or box that spoils a set comes among the first or later.
        const bool late = round / 4 % 2 == 1;
        for (int f = 0; f < 120; ++f) {
            const int x = pick(rng), y = pick(rng), w = what(rng);
            std::vector<int> face;
            if (w == 0 && !sc.faces.empty()) {  // an earlier face again, turned
                face = sc.faces[size_t(rng() % sc.faces.size())];
                std::rotate(face.begin(), face.begin() + 1, face.end());
            } else {
                for (int c = 0; c < 4; ++c) {
                    const int dx = c == 1 || c == 2 ? 1 : 0, dy = c >= 2 ? 1 : 0;
                    sc.pnts.push_back(place(x + dx, y + dy));
                    face.push_back(int(sc.pnts.size()) - 1);
                }
                if (w == 1 && !sc.faces.empty())  // a corner on an earlier face's point
                    face[0] = sc.faces[size_t(rng() % sc.faces.size())][1];
                if (w == 2)  // a corner said twice, by index or on a copy
                    face.insert(face.begin() + 2, flip(rng) ? face[1] : int(sc.pnts.size()));
                if (w == 2 && face[2] == int(sc.pnts.size()))
                    sc.pnts.push_back(sc.pnts[size_t(face[1])]);
                if (w == 3)
                    sc.pnts[size_t(face[3])].y = flip(rng) ? kInf : std::nan("");
                if (w == 4)  // a corner on no point of the set
                    face.push_back(100000);
            }
            sc.faces.push_back(face);
            sc.noBox.push_back(w == 5);
            sc.empty.push_back(w == 6);
            sc.staleBox.push_back(kind == 2 && f == (late ? 100 : 40));
        }
        if (kind == 1)  // just within reach of another place
            sc.pnts[sc.pnts.size() / (late ? 1 : 4) - 1] = place(1, 1) + V(0.999 * t, 0, 0);
        Polys plain(elems), fast(elems), before(elems);
        sc.Fill(plain);
        sc.Fill(fast);
        sc.Fill(before);
        const int n = plain.pols.Count();
        DynamicArray<char> pm, fm;
        for (DynamicArray<char>* m : {&pm, &fm}) {
            m->ReAlloc(n);
            std::fill(m->begin(), m->end(), char(0));
        }
        PlainOwnWeld(plain, pm, t);
        PlainFaceWeld(plain, pm, t);
        const bool placed = JoinFaceWeldPlaces(fast, fm, t);
        // Sets of places apart are taken; the others mostly refused.
        EXPECT_TRUE(placed || kind != 0);
        if (placed) {
            ++took;
            EXPECT_EQ(Faces(fast), Faces(plain));
            for (int j = 0; j < n; ++j) {
                EXPECT_EQ(fm[j], pm[j]) << "face " << j;
                welded += pm[j];
            }
        } else {
            ++left;
            EXPECT_EQ(Faces(fast), Faces(before));
            EXPECT_EQ(std::count(fm.begin(), fm.end(), char(1)), 0);
        }
        // The whole join as the plain steps, whichever way it welded.
        Polys plainJoin(elems), fastJoin(elems);
        sc.Fill(plainJoin);
        sc.Fill(fastJoin);
        EXPECT_EQ(fastJoin.Join(t), PlainJoin(plainJoin, t));
        EXPECT_EQ(Faces(fastJoin), Faces(plainJoin));
    }
    EXPECT_GT(left, 40);
    EXPECT_GE(took, 50);
    EXPECT_GT(welded, 1000);
}

}  // namespace PolysJoinWeldTest
