// The point-to-face table of a polygon set: shared edges both ways, bridge
// edges with and without toggling, grid neighbours, and every query against
// a brute-force count on random quad and triangle meshes with removed faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace PolTopoTest {

using meshtest::Ints;
using meshtest::NoElems;
using meshtest::Vec;

namespace {

// A grid of (nx + 1) x (ny + 1) points; point (i, j) is i * (ny + 1) + j.
struct Grid {
    // Has to stay above set, which is constructed from it; members are initialised in the order
    // they are declared.
    NoElems elems;
    Polys set{elems};
    int nx, ny;
    Grid(int x, int y) : nx(x), ny(y) {
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j)
                set.pnts.AddPoint(Vec3<double>(i, j, 0), 64);
    }
    // Matches the loops of the constructor, where j runs fastest. In Grid(2, 1) the points P(1,
    // 0), P(1, 1) and P(2, 1) are 2, 3 and 5. Changing either loop order breaks the numbers the
    // tests expect.
    int P(int i, int j) const { return i * (ny + 1) + j; }
};

}  // namespace

TEST(PolTopo, TwoQuadsSharingAnEdge) {
    Grid g(2, 1);
    // Quad 0 runs P(1,0) -> P(1,1) at edge 1; quad 1 runs it backwards at edge 3.
    ASSERT_TRUE(g.set.AddPol(Ints({g.P(0, 0), g.P(1, 0), g.P(1, 1), g.P(0, 1)}), 4));
    ASSERT_TRUE(g.set.AddPol(Ints({g.P(1, 0), g.P(2, 0), g.P(2, 1), g.P(1, 1)}), 4));
    PolTopo<double, Pol>& t = g.set.polTopo;
    // Adding faces does not build the table. It has to be asked for after the faces are in.
    EXPECT_FALSE(t.IsBuilt());
    t.AllocPntPolI();
    ASSERT_TRUE(t.IsBuilt());
    DynamicArray<SIEP> recs;
    t.TwoPntIncidPolys(g.P(1, 0), g.P(1, 1), recs, false);
    ASSERT_EQ(recs.Count(), 2);
    // The first value is the face, the third its edge. The last is 0 if the face runs the edge
    // from the first point asked for to the second, and 1 if it runs it the other way. Quad 0 goes
    // from point 2 to 3, quad 1 from 3 to 2.
    EXPECT_EQ(recs[0], (SIEP{0, 0, 1, 0}));
    EXPECT_EQ(recs[1], (SIEP{1, 0, 3, 1}));
    EXPECT_EQ(t.PolEdgIncidPol(PE{0, 1}), 1);
    EXPECT_EQ(t.PolEdgIncidPol(PE{1, 3}), 0);
    EXPECT_EQ(t.PolEdgIncidPol(PE{0, 0}), -1);  // open edge
    // An edge number past the four corners gives the same -1 as an open edge, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(t.PolEdgIncidPol(PE{0, 9}), -1);
    // The 77 must vanish: the query replaces what the list held. For an open edge it then names
    // just the face asked about.
    DynamicArray<int> on = Ints({77});
    t.PolEdgIncidPolys(PE{0, 0}, on);
    EXPECT_EQ(Vec(on), (std::vector<int>{0}));
    t.PolEdgIncidPolys(PE{1, 3}, on);
    EXPECT_EQ(Vec(on), (std::vector<int>{0, 1}));
    EXPECT_TRUE(t.IsTopoPol(0));
    EXPECT_EQ(t.PolCount(), 2);
    EXPECT_EQ(t.PolPntCount(1), 4);
    EXPECT_EQ(t.PolPntArray(7), nullptr);
}

TEST(PolTopo, TheIncidenceOfAPartOnly) {
    Grid g(3, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(g.set.AddPol(Ints({g.P(i, 0), g.P(i + 1, 0), g.P(i + 1, 1), g.P(i, 1)}), 4));
    PolTopo<double, Pol>& t = g.set.polTopo;
    // A full build first, so that the partial one has old records to drop. The call without a list
    // does not replace them: when repeated it appends, as EditsKeepThePlainRecordOrder checks.
    t.AllocPntPolI();
    // Faces 0 and 2 only (and some that do not exist): the edge between 0
    // and 1 is open, and the lists built before are gone.
    t.AllocPntPolI(Ints({2, 0, 9, -1}));
    ASSERT_TRUE(t.IsBuilt());
    EXPECT_EQ(t.PolEdgIncidPol(PE{0, 1}), -1);
    // Faces 0 and 1 meet at P(1, 0), and 1 and 2 at P(2, 0). With face 1 left out, one record
    // remains at each.
    EXPECT_EQ(t.PolCountAt(g.P(1, 0)), 1);
    EXPECT_EQ(t.PolCountAt(g.P(2, 0)), 1);
    EXPECT_EQ(t.PolCountAt(g.P(3, 1)), 1);
    DynamicArray<int> at;
    t.PntIncidPolys(g.P(2, 1), at);
    EXPECT_EQ(Vec(at), (std::vector<int>{2}));
}

TEST(PolTopo, BridgeEdgesCancelWithToggle) {
    Grid g(3, 3);
    // Outline of the 3 x 3 square with the middle cell as a hole, bridged
    // from P(0,0) to P(1,1).
    const int o[] = {g.P(0, 0), g.P(3, 0), g.P(3, 3), g.P(0, 3)};
    // The hole runs clockwise while the outline runs anticlockwise, so the face stays on the same
    // side all along the list.
    const int h[] = {g.P(1, 1), g.P(1, 2), g.P(2, 2), g.P(2, 1)};
    DynamicArray<int> list;
    for (int v : o)
        list.Add(v, 16);
    // Repeating the first outline corner here and the first hole corner below makes the bridge:
    // edge 4 goes from P(0, 0) to P(1, 1), and edge 9, closing the ring, comes back.
    list.Add(o[0], 16);
    for (int v : h)
        list.Add(v, 16);
    list.Add(h[0], 16);
    ASSERT_TRUE(g.set.AddPol(list, 4));
    g.set.polTopo.AllocPntPolI();
    DynamicArray<SIEP> with, without;
    g.set.polTopo.TwoPntIncidPolys(o[0], h[0], with, true);
    g.set.polTopo.TwoPntIncidPolys(o[0], h[0], without, false);
    // Both runs of the bridge belong to the same face and cancel out when toggling, so the bridge
    // doesn't count as a boundary.
    EXPECT_EQ(with.Count(), 0);
    ASSERT_EQ(without.Count(), 2);
    // One record has direction 0 and the other 1, in whichever order they come.
    EXPECT_EQ(without[0].pnt + without[1].pnt, 1);  // once each way
}

TEST(PolTopo, NeighboursOfAGridPoint) {
    Grid g(2, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            ASSERT_TRUE(g.set.AddPol(Ints({g.P(i, j), g.P(i + 1, j), g.P(i + 1, j + 1), g.P(i, j + 1)}), 4));
    g.set.polTopo.AllocPntPolI();
    DynamicArray<int> n;
    g.set.polTopo.PntIncidPnts(g.P(1, 1), n);
    // Only points joined to the centre by an edge, in rising order: 1, 3, 5 and 7 around point 4.
    // The diagonal ones are left out.
    EXPECT_EQ(Vec(n), (std::vector<int>{g.P(0, 1), g.P(1, 0), g.P(1, 2), g.P(2, 1)}));
    DynamicArray<int> polys;
    g.set.polTopo.PntIncidPolys(g.P(1, 1), polys);
    EXPECT_EQ(Vec(polys), (std::vector<int>{0, 1, 2, 3}));
    DynamicArray<int> near;
    g.set.polTopo.PolIncidPolys(0, near);
    // Sharing a single point is enough: face 3 meets face 0 only at the centre. The face itself is
    // not listed.
    EXPECT_EQ(Vec(near), (std::vector<int>{1, 2, 3}));
    DynamicArray<int> four = Ints({g.P(1, 1), g.P(2, 1), g.P(2, 2), g.P(1, 2)});
    // Each of these points but the last corner also belongs to other faces; only face 3 has all
    // four.
    EXPECT_EQ(g.set.polTopo.FindNPntSharedPol(four), 3);
    DynamicArray<int> at;
    g.set.polTopo.PntInPolIncid(at, g.P(1, 1), 3);
    // The result is a corner position within face 3, whose list starts with the centre, and not a
    // point or face number.
    EXPECT_EQ(Vec(at), (std::vector<int>{0}));
    // An empty point table builds nothing.
    NoElems e;
    Polys none(e);
    none.polTopo.AllocPntPolI();
    EXPECT_EQ(none.polTopo.pntPolI.Count(), 0);
}

// Faces are drawn on a grid and the table is compared with plain loops over the corners. Those
// loops use nothing from the table, so a mistake in it can't hide in the expected values.
TEST(PolTopo, RandomMeshesAgreeWithBruteForce) {
    std::mt19937 rng(31);
    for (int round = 0; round < 30; ++round) {
        const int nx = 2 + int(rng() % 5), ny = 2 + int(rng() % 5);
        Grid g(nx, ny);
        // Quads, or two triangles split either way, some turned over.
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                int c[4] = {g.P(i, j), g.P(i + 1, j), g.P(i + 1, j + 1), g.P(i, j + 1)};
                // A cell turned over runs a shared edge the same way as an unturned neighbour, so
                // queries can't rely on two faces running it in opposite directions.
                if (rng() % 4 == 0)
                    std::reverse(c, c + 4);
                switch (rng() % 3) {
                    case 0:
                        g.set.AddPol(c, 4, 64);
                        break;
                    case 1: {
                        const int a[] = {c[0], c[1], c[2]}, b[] = {c[0], c[2], c[3]};
                        g.set.AddPol(a, 3, 64);
                        g.set.AddPol(b, 3, 64);
                        break;
                    }
                    default: {
                        const int a[] = {c[0], c[1], c[3]}, b[] = {c[1], c[2], c[3]};
                        g.set.AddPol(a, 3, 64);
                        g.set.AddPol(b, 3, 64);
                    }
                }
            }
        DynamicArray<int> gone;
        for (int f = 0; f < g.set.pols.Count(); ++f)
            if (rng() % 7 == 0)
                gone.Add(f, 8);
        // Removed faces leave empty slots and the others keep their numbers, which is why the
        // loops below test pols[f] before using it.
        g.set.SetPolNull(gone);
        PolTopo<double, Pol>& t = g.set.polTopo;
        t.AllocPntPolI();
        // Half the rounds: one face taken off and put back.
        if (round % 2 && g.set.pols[0]) {
            // Taking a face off and putting it back can change the order of the records but not
            // their content. The comparisons below therefore sort the faces or use sets.
            t.RemovePol(0);
            t.AddPolPntPolI(0);
        }
        const Container<Pol>& pols = g.set.pols;
        const int np = g.set.pnts.Count();
        ASSERT_EQ(t.pntPolI.Count(), np);
        // Finds the first edge of face f joining a and b, whichever way it runs, and reports its
        // number and direction as the records do. At wraps round, so the closing edge from the
        // last corner to the first is covered. The two outputs are written only on success.
        auto hasEdge = [&](int f, int a, int b, int& at, int& dir) {
            const Pol& p = *pols[f];
            for (int k = 0; k < p.Count(); ++k) {
                const int u = p.corners[k], w = p.At(k + 1LL);
                if ((u == a && w == b) || (u == b && w == a)) {
                    at = k;
                    dir = u == a ? 0 : 1;
                    return true;
                }
            }
            return false;
        };
        for (int q = 0; q < np; ++q) {
            // Multisets and not sets, so that a record entered twice in the table shows up as a
            // difference.
            std::multiset<std::pair<int, int>> brute, got;
            std::set<int> bruteFaces, brutePnts;
            for (int f = 0; f < pols.Count(); ++f)
                if (pols[f])
                    for (int k = 0; k < pols[f]->Count(); ++k)
                        if (pols[f]->corners[k] == q) {
                            brute.insert({f, k});
                            bruteFaces.insert(f);
                            brutePnts.insert(pols[f]->At(k + 1LL));
                            brutePnts.insert(pols[f]->At(k - 1LL));
                        }
            for (const PPI& r : t.pntPolI[q])
                got.insert({r.pol, r.idx});
            EXPECT_EQ(got, brute) << round << " point " << q;
            DynamicArray<int> faces, pts;
            t.PntIncidPolys(q, faces);
            std::vector<int> fs = Vec(faces);
            std::sort(fs.begin(), fs.end());
            EXPECT_EQ(fs, std::vector<int>(bruteFaces.begin(), bruteFaces.end())) << round;
            t.PntIncidPnts(q, pts);
            EXPECT_EQ(Vec(pts), std::vector<int>(brutePnts.begin(), brutePnts.end())) << round;
        }
        // Every edge of every face: the faces on it, and its neighbour.
        for (int f = 0; f < pols.Count(); ++f) {
            if (!pols[f])
                continue;
            for (int e = 0; e < pols[f]->Count(); ++e) {
                const int a = pols[f]->corners[e], b = pols[f]->At(e + 1LL);
                std::vector<int> brute;
                for (int h = 0; h < pols.Count(); ++h) {
                    int at, dir;
                    if (pols[h] && hasEdge(h, a, b, at, dir))
                        brute.push_back(h);
                }
                DynamicArray<SIEP> recs;
                t.TwoPntIncidPolys(a, b, recs, false);
                std::vector<int> got;
                for (const SIEP& r : recs) {
                    got.push_back(r.elem);
                    int at, dir;
                    // Must stop the test on failure, since the two values compared next would not
                    // have been set.
                    ASSERT_TRUE(hasEdge(r.elem, a, b, at, dir));
                    EXPECT_EQ(r.edge, at);
                    EXPECT_EQ(r.pnt, dir);
                }
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, brute) << round;
                // A neighbour exists only if exactly two faces lie on the edge. With one, the edge
                // is open and the answer is -1.
                const int other = t.PolEdgIncidPol(PE{f, e});
                if (brute.size() == 2)
                    EXPECT_EQ(other, brute[0] == f ? brute[1] : brute[0]) << round;
                else
                    EXPECT_EQ(other, -1) << round;
            }
        }
    }
}

// The table kept as one list per point, each record appended as it comes:
// the order every query reads the records in.
struct PlainTopo {
    std::vector<std::vector<PPI>> lists;

    // Missing faces are skipped and corners outside the table ignored. A corner repeated in the
    // face gets one record for each place it has in the list, and adding a face twice doubles its
    // records.
    void AddPol(const Container<Pol>& pols, int f) {
        if (f < 0 || f >= pols.Count() || !pols[f])
            return;
        for (int k = 0; k < pols[f]->Count(); ++k)
            if (const int q = pols[f]->corners[k]; q >= 0 && q < int(lists.size()))
                lists[size_t(q)].push_back(PPI{f, k});
    }
    // The resize keeps the lists already there, so a second call appends to them, and it cuts off
    // lists beyond np.
    void Alloc(const Container<Pol>& pols, int np) {
        lists.resize(size_t(np));
        for (int f = 0; f < pols.Count(); ++f)
            AddPol(pols, f);
    }
    void Remove(const Container<Pol>& pols, int f) {
        if (f < 0 || f >= pols.Count() || !pols[f])
            return;
        for (int k = 0; k < pols[f]->Count(); ++k) {
            const int q = pols[f]->corners[k];
            if (q < 0 || q >= int(lists.size()))
                continue;
            std::vector<PPI>& l = lists[size_t(q)];
            // The last record fills the gap, so [a, f, b, c] becomes [a, c, b]: the order changes,
            // and the real table has to change it in the same way. Going from the back, the record
            // moved in has already been looked at and needs no second check.
            for (int i = int(l.size()) - 1; i >= 0; --i)
                if (l[size_t(i)].pol == f) {
                    l[size_t(i)] = l.back();
                    l.pop_back();
                }
        }
    }
};

// Applies the same random edits to the table and to the plain lists, then compares them after each
// step, including the order of records. An edit that keeps the right records but shuffles them
// fails.
TEST(PolTopo, EditsKeepThePlainRecordOrder) {
    std::mt19937 rng(57);
    for (int round = 0; round < 40; ++round) {
        const int nx = 1 + int(rng() % 6), ny = 1 + int(rng() % 6);
        Grid g(nx, ny);
        const int np = g.set.pnts.Count();
        // Faces over random points, corners repeated as a bridge to a hole
        // walks them, some at an index outside the table.
        const int nf = 1 + int(rng() % 30);
        for (int f = 0; f < nf; ++f) {
            DynamicArray<int> c;
            const int n = 2 + int(rng() % 7);
            // The test for k > 0 comes before the inner draw, which would otherwise take a
            // remainder by zero. About one corner in five repeats an earlier one.
            for (int k = 0; k < n; ++k)
                c.Add(rng() % 5 == 0 && k > 0 ? c[int(rng() % unsigned(k))] : int(rng() % unsigned(np)), 8);
            // Index np + 3 has no list at first and is ignored. It is also the highest point case
            // 2 can draw, so once the lists have grown that far, adding the face again does record
            // this corner.
            if (rng() % 9 == 0)
                c.Add(np + 3, 8);
            g.set.AddPol(c, 8);
        }
        DynamicArray<int> gone;
        for (int f = 0; f < g.set.pols.Count(); ++f)
            if (rng() % 6 == 0)
                gone.Add(f, 8);
        g.set.SetPolNull(gone);
        const Container<Pol>& pols = g.set.pols;
        PolTopo<double, Pol>& t = g.set.polTopo;
        PlainTopo plain;
        t.AllocPntPolI();
        plain.Alloc(pols, np);
        for (int step = 0; step < 60; ++step) {
            // May pick a removed face, for which taking off and putting back do nothing on both
            // sides. Without faces, 0 stands in to avoid a remainder by zero.
            const int f = pols.Count() > 0 ? int(rng() % unsigned(pols.Count())) : 0;
            switch (rng() % 5) {
                case 0:
                    t.RemovePol(f);
                    plain.Remove(pols, f);
                    break;
                case 1:
                    // The face may already be in the table. Its records are then appended again,
                    // and a later removal has to take out all copies.
                    t.AddPolPntPolI(f);
                    plain.AddPol(pols, f);
                    break;
                case 2: {
                    // Records past the table grow the lists.
                    const int q = int(rng() % unsigned(np + 4)), idx = int(rng() % 5) - 1;
                    // Index -1 and positions the face may not have are stored as given; the record
                    // isn't checked against the face's corners.
                    t.AddPolIncid(q, f, idx);
                    if (q >= int(plain.lists.size()))
                        plain.lists.resize(size_t(q) + 1);
                    plain.lists[size_t(q)].push_back(PPI{f, idx});
                    break;
                }
                case 3:
                    t.RemovePol(f);
                    t.AddPolPntPolI(f);
                    plain.Remove(pols, f);
                    plain.AddPol(pols, f);
                    break;
                default:
                    // A second build extends the lists there are.
                    if (rng() % 6 == 0) {
                        // Besides adding the records of the faces once more, the build brings the
                        // table back to np lists and drops those that earlier steps had grown past
                        // it.
                        t.AllocPntPolI();
                        plain.lists.resize(size_t(np));
                        plain.Alloc(pols, np);
                    }
            }
            // The plain lists are indexed by the table's count below, so a difference has to end
            // the test here.
            ASSERT_EQ(t.pntPolI.Count(), int(plain.lists.size())) << round << " " << step;
            for (int q = 0; q < t.pntPolI.Count(); ++q) {
                const RunSpan<const PPI> l = t.pntPolI[q];
                ASSERT_EQ(std::vector<PPI>(l.begin(), l.end()), plain.lists[size_t(q)])
                    << round << " step " << step << " point " << q;
                ASSERT_EQ(t.PolCountAt(q), int(plain.lists[size_t(q)].size()));
            }
        }
    }
}

// The count without a list agrees with the toggled list on faces drawn from
// a few points: edges run by many faces (more than the count holds before
// it falls back on the list), faces running one edge both ways and twice,
// repeated corners, two-corner faces and removed faces.
TEST(PolTopo, ToggledCountAgreesWithTheList) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        Grid g(2, 2);
        const int np = g.set.pnts.Count();
        // Each fourth round draws 5 to 64 faces, the others 5 to 16, so both lightly and heavily
        // shared edges occur.
        const int faces = 5 + int(rng() % (round % 4 == 0 ? 60 : 12));
        for (int f = 0; f < faces; ++f) {
            std::vector<int> c(2 + rng() % 5);
            // In each third round only points 0 to 2 are used, so the faces crowd onto three point
            // pairs and often repeat a corner.
            for (int& v : c)
                v = int(rng() % (round % 3 == 0 ? 3 : np));
            g.set.AddPol(c.data(), int(c.size()), 64);
        }
        DynamicArray<int> gone;
        for (int f = 0; f < g.set.pols.Count(); ++f)
            if (rng() % 9 == 0)
                gone.Add(f, 8);
        g.set.SetPolNull(gone);
        PolTopo<double, Pol>& t = g.set.polTopo;
        t.AllocPntPolI();
        // Runs one step past the table at either end and includes a equal to b, so the count and
        // the list must also agree for points that don't exist and for an edge without length.
        for (int a = -1; a <= np; ++a)
            for (int b = -1; b <= np; ++b) {
                DynamicArray<SIEP> recs;
                t.TwoPntIncidPolys(a, b, recs, true);
                EXPECT_EQ(t.TwoPntIncidPolysCount(a, b), recs.Count()) << round << " " << a << " " << b;
            }
    }
}

}  // namespace PolTopoTest
