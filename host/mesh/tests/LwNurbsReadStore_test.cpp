// What the host reader makes of any polygon is what a stored model takes
// back and what the writer writes back the same: curves, grids and flat
// surfaces whose tags hold values drawn from those the stored-model readers
// refuse, and faces whose chain visits points twice.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/MemBlock.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/FakeTypeAccess.h"
#include "host/mesh/tests/LwNurbsTestTags.h"
#include "servers/table/Startup.h"

namespace LwNurbsReadStoreTest {

namespace {

using V = st_GCoreVertex*;
using Rng = std::mt19937;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

int Int(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A weight: mostly sound, often one a stored segment refuses.
double Weight(Rng& rng) {
    static const double pool[] = {1, 1, 1, 2, 0.5, 0, -1, kNaN, kInf, -kInf, 1e-300, 3e300};
    return pool[Int(rng, 0, int(std::size(pool)) - 1)];
}

// A clamped vector of n points and degree p on 0 to 1, one knot now and then
// replaced by a value the readers refuse or one that empties the range.
std::vector<double> Knots(Rng& rng, int n, int p) {
    std::vector<double> k = fake_type_access::ClampedKnots(n, p);
    switch (Int(rng, 0, 9)) {
        case 0:
            k[size_t(Int(rng, 0, int(k.size()) - 1))] = kNaN;
            break;
        case 1:
            k.back() = kInf;
            break;
        case 2:
            // Every knot from p on at 1: the range p to n is empty.
            for (size_t i = size_t(p); i < k.size(); ++i)
                k[i] = 1;
            break;
        default:
            break;
    }
    return k;
}

std::vector<double> Weights(Rng& rng, int n, bool hostile) {
    std::vector<double> w;
    for (int i = 0; i < n; ++i)
        w.push_back(hostile ? Weight(rng) : 1);
    return w;
}

// A segment of n new points from (x, y), the next starting at its end.
TagSeg Segment(Rng& rng, FakeMeshEdit& m, V first, int n, double x, double y) {
    TagSeg s;
    s.degree = n == 2 ? 1 : std::min(3, n - 1);
    s.knots = Knots(rng, n, s.degree);
    s.weights = Weights(rng, n, Int(rng, 0, 2) == 0);
    s.pnts.push_back(first ? first : m.AddPnt(x, y, 0));
    for (int i = 1; i < n; ++i)
        s.pnts.push_back(m.AddPnt(x + i, y + (i % 2), 0.1 * i));
    return s;
}

// A layer of random curves, grids and flat surfaces in the mesh.
void AddHostile(Rng& rng, FakeMeshEdit& m, int count) {
    for (int c = 0; c < count; ++c) {
        const double y = 10.0 * c;
        switch (Int(rng, 0, 2)) {
            case 0: {
                std::vector<TagSeg> segs;
                V joint = nullptr;
                for (int s = Int(rng, 1, 3); s > 0; --s) {
                    segs.push_back(Segment(rng, m, joint, Int(rng, 2, 5), 5.0 * segs.size(), y));
                    joint = segs.back().pnts.back();
                }
                AddCur2(m, segs);
                break;
            }
            case 1: {
                TagGrid g;
                g.nu = Int(rng, 2, 4);
                g.nv = Int(rng, 2, 4);
                g.pu = std::min(3, g.nu - 1);
                g.pv = std::min(3, g.nv - 1);
                g.ku = Knots(rng, g.nu, g.pu);
                g.kv = Knots(rng, g.nv, g.pv);
                g.weights = Weights(rng, g.nu * g.nv, Int(rng, 0, 2) == 0);
                for (int u = 0; u < g.nu; ++u)
                    for (int v = 0; v < g.nv; ++v)
                        g.pnts.push_back(m.AddPnt(u, y + v, (u + v) % 2));
                AddGrid(m, g);
                break;
            }
            default: {
                // A square of lines, or a cubic edge closed by a line.
                std::vector<TagSeg> loop;
                if (Int(rng, 0, 1) == 0) {
                    const V a = m.AddPnt(0, y, 0), b = m.AddPnt(4, y, 0), d = m.AddPnt(4, y + 4, 0),
                            e = m.AddPnt(0, y + 4, 0);
                    const V ring[] = {a, b, d, e};
                    for (int k = 0; k < 4; ++k) {
                        TagSeg s;
                        s.degree = 1;
                        s.knots = Knots(rng, 2, 1);
                        s.weights = Weights(rng, 2, Int(rng, 0, 3) == 0);
                        s.pnts = {ring[k], ring[(k + 1) % 4]};
                        loop.push_back(s);
                    }
                } else {
                    TagSeg edge = Segment(rng, m, nullptr, 4, 0, y);
                    TagSeg back;
                    back.degree = 1;
                    back.knots = {0, 0, 1, 1};
                    back.pnts = {edge.pnts.back(), edge.pnts.front()};
                    loop = {edge, back};
                }
                AddFlat(m, {loop});
                break;
            }
        }
    }
}

}  // namespace

// Whatever the reader makes of such tags is stored and loaded again whole,
// holds nothing the writer would leave out, and written into another mesh
// reads back as many elements. Before, a segment's zero, negative or
// infinite weights and infinite knots were read, and the stored model then
// refused the whole file; an empty knot range was read into knots that are
// not numbers.
TEST(LwNurbsReadStore, WhatIsReadIsStoredAndLoadedWhole) {
    RegisterModelElemTypes();
    Rng rng(45);
    int read = 0, refused = 0;
    for (int trial = 0; trial < 60; ++trial) {
        FakeMeshEdit mesh;
        mesh.MakeCurrent();
        const int count = Int(rng, 1, 6);
        AddHostile(rng, mesh, count);
        LwNurbs model(mesh.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        read += model.elems.Count();
        refused += count - model.elems.Count();
        EXPECT_EQ(model.CountUnreadPols(false), count - model.elems.Count()) << trial;
        for (const Element<double>* e : model.elems) {
            ASSERT_NE(e, nullptr);
            Box3<double> box = e->box;
            EXPECT_TRUE(box.min.IsFinite() && box.max.IsFinite()) << trial;
        }

        MemBlock block;
        MemBlockW w(block);
        ASSERT_TRUE(model.Export(w)) << trial;
        Nurbs<double> loaded;
        MemBlockR r(block);
        ASSERT_TRUE(loaded.Import(r, kNurbsDataVer)) << trial;
        ASSERT_EQ(loaded.elems.Count(), model.elems.Count()) << trial;
        EXPECT_EQ(LwNurbs::CountUnwritable(loaded), 0) << trial;

        FakeMeshEdit other;
        other.MakeCurrent();
        EXPECT_EQ(LwNurbs::Write(other.Op(), loaded), 0) << trial;
        const LwNurbs again(other.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        EXPECT_EQ(again.elems.Count(), model.elems.Count()) << trial;
    }
    // Both kinds came up often enough to mean something.
    EXPECT_GT(read, 60);
    EXPECT_GT(refused, 40);
}

namespace {

std::string Pos(const Vec3<double>& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

// A face's loops as rings of positions, each from its first corner (an
// island of three or four corners is written as, and read back as, a
// triangle or a quad).
std::vector<std::vector<std::string>> Loops(const Element<double>& e) {
    std::vector<std::vector<std::string>> out;
    if (const auto* isl = dynamic_cast<const PolygonIsland<double>*>(&e)) {
        for (int l = 0; l < isl->loops.Count(); ++l) {
            out.emplace_back();
            for (int k = 0; k < isl->loops[l].count; ++k)
                out.back().push_back(Pos(isl->corners[isl->loops[l].start + k].pos));
        }
    } else if (const auto* t = dynamic_cast<const Triangle<double>*>(&e)) {
        out.emplace_back();
        for (const PntPos<double>& c : t->corners)
            out.back().push_back(Pos(c.pos));
    } else if (const auto* q = dynamic_cast<const Quad<double>*>(&e)) {
        out.emplace_back();
        for (const PntPos<double>& c : q->corners)
            out.back().push_back(Pos(c.pos));
    }
    return out;
}

}  // namespace

// Chains over a few points, visiting some twice (touching loops, holes,
// repeats, back-and-forth runs), in random planes: a face read from such a
// chain is written as a chain that reads back as the same island, loop for
// loop and corner for corner, in a mesh whose points are numbered otherwise
// (so twice over). Before, some changed at every write and read, and some
// were written as faces that read back as nothing.
TEST(LwNurbsReadStore, FacesThroughAPointTwiceWriteAndReadBackTheSame) {
    RegisterModelElemTypes();
    Rng rng(4545);
    int islands = 0;
    for (int trial = 0; trial < 300; ++trial) {
        FakeMeshEdit mesh;
        mesh.MakeCurrent();
        std::vector<V> p;
        const int n = Int(rng, 4, 8);
        for (int i = 0; i < n; ++i)
            p.push_back(mesh.AddPnt(Int(rng, 0, 6), Int(rng, 0, 6), 0));
        std::vector<V> chain;
        const int len = Int(rng, 5, 14);
        for (int i = 0; i < len; ++i)
            chain.push_back(p[size_t(Int(rng, 0, n - 1))]);
        mesh.AddPol(HOST_ID_FACE, chain);
        LwNurbs first(mesh.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        if (first.elems.Count() == 0)
            continue;
        const std::vector<std::vector<std::string>> a = Loops(*first.elems[0]);
        ASSERT_FALSE(a.empty()) << trial;
        ++islands;
        first.ClearPlatf();
        FakeMeshEdit second;
        second.MakeCurrent();
        // Points in another order: new handles, so other numbers.
        ASSERT_EQ(LwNurbs::Write(second.Op(), first), 0) << trial;
        LwNurbs read2(second.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        ASSERT_EQ(read2.elems.Count(), 1) << trial;
        EXPECT_EQ(Loops(*read2.elems[0]), a) << trial;
        read2.ClearPlatf();
        FakeMeshEdit third;
        third.MakeCurrent();
        ASSERT_EQ(LwNurbs::Write(third.Op(), read2), 0) << trial;
        const LwNurbs read3(third.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        ASSERT_EQ(read3.elems.Count(), 1) << trial;
        EXPECT_EQ(Loops(*read3.elems[0]), a) << trial;
    }
    EXPECT_GT(islands, 60);
}

}  // namespace LwNurbsReadStoreTest
