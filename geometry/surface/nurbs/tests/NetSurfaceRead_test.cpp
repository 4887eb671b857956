// The net surfaces' block read against the surface itself: on random nets
// (collapsed edges, repeated points, weights other than 1, UV runs with
// repeated maps, closed directions, knots that do not fit) a block reads
// exactly when the written surface is valid, at any place in streams of any
// block size (the net in place or across blocks), with the written bytes and
// the box RefreshBox gives; every truncation fails and leaves the surface
// empty.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "foundation/MemBlock.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace NetSurfaceReadTest {

using V = Vec3<double>;
// b read from a stream of blocks of bs bytes, after lead bytes of padding.
template <class Kind>
bool Read(Kind& s, const Bytes& b, uint64_t bs, size_t lead) {
    MemBlock m(bs);
    MemBlockW w(m);
    const Bytes pad(lead, 0xAB);
    w.WriteNextRaw(pad.data(), pad.size());
    w.WriteNextRaw(b.data(), b.size());
    MemBlockR r(m);
    return r.Skip(lead) && s.Import(r, kElemSketchVersion);
}

bool SameBox(const Box3<double>& a, const Box3<double>& b) {
    return a.set == b.set && std::memcmp(&a.min, &b.min, sizeof(V)) == 0 &&
           std::memcmp(&a.max, &b.max, sizeof(V)) == 0;
}

bool SameValues(const DynamicArray<double>& a, const DynamicArray<double>& b) {
    return a.Count() == b.Count() &&
           (a.Count() == 0 || std::memcmp(a.Data(), b.Data(), size_t(a.Count()) * sizeof(double)) == 0);
}

bool SameIso(const KnotIso<double>& a, const KnotIso<double>& b) {
    return SameValues(a, b) && a.density == b.density && a.closed == b.closed && a.quantized == b.quantized &&
           std::memcmp(&a.range, &b.range, sizeof(double)) == 0;
}

// Two surfaces alike in their stored bytes, knots, iso lists and box, bit
// for bit.
template <class Kind>
bool SameSurface(const Kind& a, const Kind& b) {
    return RecordBytes(a) == RecordBytes(b) && a.knotU.p == b.knotU.p && a.knotV.p == b.knotV.p &&
           SameValues(a.knotU, b.knotU) && SameValues(a.knotV, b.knotV) && SameIso(a.isoU, b.isoU) &&
           SameIso(a.isoV, b.isoV) && SameBox(a.box, b.box);
}

// Nothing of a fresh surface was kept by a refused read.
template <class Kind>
bool StillFresh(const Kind& s) {
    return s.net.CountU() == 0 && s.knotU.Count() == 0 && s.knotV.Count() == 0 && s.knotU.Capacity() == 0 &&
           s.knotV.Capacity() == 0 && s.knotU.p == -1 && s.knotV.p == -1 && s.isoU.Capacity() == 0 &&
           s.isoV.Capacity() == 0;
}

// A store of few points (nets repeat them and collapse edges onto them),
// huge, tiny and ordinary, with UV entries whose maps repeat.
Points<double> Store(std::mt19937& rnd) {
    Points<double> p;
    std::uniform_real_distribution<double> c(-1, 1);
    for (int i = 0; i < 6; ++i) {
        const double scale = i == 0 ? 1e9 : i == 1 ? 1e-9 : 1.0;
        const double x = c(rnd), y = c(rnd), z = c(rnd);
        p.AddPoint(V(x * scale, y * scale, z * scale), 6);
    }
    for (int i = 0; i < 6; ++i)
        p.uvs.Add(PntUv<double>{i % 3, 0.1 * i, 0.2 * i}, 6);
    return p;
}

// A random net on the store: whole edges collapsed now and then, weights
// other than 1 for the weighted kind, some UV runs, random closed
// directions and degrees (so that some knots do not fit the net).
template <class Kind>
void Fill(Kind& s, Points<double>& pts, std::mt19937& rnd) {
    const int nu = 2 + int(rnd() % 4), nv = 2 + int(rnd() % 4);
    s.NetM().Alloc(nu, nv);
    std::uniform_real_distribution<double> wt(0.25, 4);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const int k = int(rnd() % 6);
            s.NetM()[u][v].AllocCpPnt(pts.Pos(k), k);
        }
    for (int e = 0; e < 4; ++e) {
        if (rnd() % 3 != 0)
            continue;
        const int k = int(rnd() % 6);
        const bool alongU = e % 2 == 0;
        const int n = alongU ? nu : nv;
        for (int i = 0; i < n; ++i) {
            auto& c = alongU ? s.NetM()[i][e == 0 ? 0 : nv - 1] : s.NetM()[e == 1 ? nu - 1 : 0][i];
            c.AllocCpPnt(pts.Pos(k), k);
        }
    }
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            auto& c = s.NetM()[u][v];
            if (Kind::kRational && rnd() % 2) {
                const double w = wt(rnd);
                c.ChangeWeight(w);
            }
            if (rnd() % 5 == 0) {
                const int a = int(rnd() % 6);
                const int n = 1 + int(rnd() % unsigned(6 - a));
                c.uv = Interval(a, n);
            }
        }
    const int pu = 1 + int(rnd() % 3), pv = 1 + int(rnd() % 3);
    const bool cu = rnd() % 4 == 0, cv = rnd() % 4 == 0;
    s.KnotUM() = BKnot<double>(pu, cu, nu);
    s.KnotVM() = BKnot<double>(pv, cv, nv);
    s.RefreshBox();
}

template <class Kind>
void CheckRandomNets(unsigned seed) {
    std::mt19937 rnd(seed);
    int valid = 0, refused = 0, inRoom = 0;
    for (int round = 0; round < 300; ++round) {
        Points<double> pts = Store(rnd);
        Kind s(&pts);
        Fill(s, pts, rnd);
        const bool want = s.IsValid();
        const Bytes b = RecordBytes(s);
        // A surface that holds a net, knots and iso lists already reads
        // without the room: the plain path the fresh surfaces are held to.
        Kind used(&pts);
        Fill(used, pts, rnd);
        used.AllocIso(1);
        const Kind before(used);
        for (const uint64_t bs : {uint64_t(1), uint64_t(7), uint64_t(64), uint64_t(1024)}) {
            const size_t lead = size_t(rnd() % 50);
            Kind back(&pts);
            ASSERT_EQ(Read(back, b, bs, lead), want) << round << " " << bs;
            ASSERT_EQ(Read(used, b, bs, lead), want) << round << " " << bs;
            if (!want) {
                EXPECT_TRUE(StillFresh(back)) << round;
                EXPECT_TRUE(SameSurface(used, before)) << round;
                continue;
            }
            EXPECT_TRUE(SameSurface(back, used)) << round << " " << bs;
            inRoom += back.knotU.IsBorrowed() ? 1 : 0;
            EXPECT_EQ(RecordBytes(back), b) << round << " " << bs;
            const Box3<double> read = back.box;
            back.RefreshBox();
            EXPECT_TRUE(SameBox(read, back.box)) << round << " " << bs;
            EXPECT_TRUE(SameBox(read, s.box)) << round << " " << bs;
        }
        (want ? valid : refused) += 1;
    }
    // Both answers came up often enough to mean something, and the room
    // was used.
    EXPECT_GT(valid, 30);
    EXPECT_GT(refused, 30);
    EXPECT_GT(inRoom, 30);
}

TEST(NetSurfaceRead, ReadsExactlyTheValidNetsOnRandomBezierNets) {
    CheckRandomNets<BezierSurface<double>>(11);
}

TEST(NetSurfaceRead, ReadsExactlyTheValidNetsOnRandomWeightedNets) {
    CheckRandomNets<NurbsSurface<double>>(12);
}

// A read into the room, then edits that grow, swap, reverse, transpose and
// copy the knot vectors and iso lists: step for step the same surface as a
// read onto the heap (under the sanitizers, no edit writes past a slot of
// the room or frees one), and every copy and the deletes sound.
template <class Kind>
void CheckEditsAfterARead(unsigned seed) {
    std::mt19937 rnd(seed);
    int inRoom = 0;
    for (int round = 0; round < 120; ++round) {
        Points<double> pts = Store(rnd);
        Kind s(&pts);
        Fill(s, pts, rnd);
        if (!s.IsValid())
            continue;
        const Bytes b = RecordBytes(s);
        auto a = std::make_unique<Kind>(&pts);
        Kind heap(&pts);
        Fill(heap, pts, rnd);
        ASSERT_TRUE(Read(*a, b, 1024, 0)) << round;
        ASSERT_TRUE(Read(heap, b, 1024, 0)) << round;
        ASSERT_TRUE(SameSurface(*a, heap)) << round;
        inRoom += a->knotU.IsBorrowed() && a->isoV.IsBorrowed() ? 1 : 0;
        const BKnot<double>& k = a->knotU;
        KnotInsert<double> ins;
        ins.Add(k[k.p] + 0.37 * (k[k.Count() - k.p - 1] - k[k.p]), 1);
        const auto step = [&](const char* what, auto&& edit) {
            edit(*a);
            edit(heap);
            EXPECT_TRUE(SameSurface(*a, heap)) << what << " " << round;
        };
        step("copy", [](Kind& x) {
            const Kind c(x);
            EXPECT_TRUE(SameSurface(c, x));
        });
        step("iso lists 3 and 1", [](Kind& x) {
            x.AllocIso(3);
            x.AllocIso(1);
        });
        step("knot swap", [](Kind& x) {
            BKnot<double> other(x.knotV);
            x.KnotUM().Swap(other);
            x.KnotVM().Swap(other);
        });
        step("reverse", [](Kind& x) { x.FlipNorm(); });
        step("refine", [&](Kind& x) {
            BKnot<double> target(x.knotU);
            target.Insert(target.p + 1, ins[0], 1);
            x.RefineU(target);
        });
        if constexpr (Kind::kRational) {
            step("insert", [&](Kind& x) { x.InsertKnotU(ins); });
            step("degree", [](Kind& x) { x.DegreeElevateV(3); });
            step("transpose", [](Kind& x) { x.FlipNormal(); });
        }
        step("assign", [&](Kind& x) {
            Kind c(&pts);
            Fill(c, pts, rnd);
            c = x;
            x = c;
        });
        std::unique_ptr<Element<double>> clone(a->Clone(pts));
        EXPECT_EQ(RecordBytes(*clone), RecordBytes(heap)) << round;
        a.reset();
        EXPECT_EQ(RecordBytes(*clone), RecordBytes(heap)) << round;
    }
    EXPECT_GT(inRoom, 20);
}

TEST(NetSurfaceRead, EditsAfterAReadInTheRoomMatchAReadOntoTheHeap) {
    CheckEditsAfterARead<BezierSurface<double>>(31);
    CheckEditsAfterARead<NurbsSurface<double>>(32);
}

// Cut anywhere, in streams whose blocks hold the net whole or split it.
template <class Kind>
void CheckTruncations() {
    std::mt19937 rnd(5);
    Points<double> pts = Store(rnd);
    Kind s(&pts);
    s.NetM().Alloc(3, 4);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 4; ++v) {
            const int k = (u * 4 + v) % 6;
            s.NetM()[u][v].AllocCpPnt(pts.Pos(k), k);
            if (Kind::kRational)
                s.NetM()[u][v].ChangeWeight(0.5 + u);
        }
    s.KnotUM() = BKnot<double>(2, false, 3);
    s.KnotVM() = BKnot<double>(3, false, 4);
    ASSERT_TRUE(s.IsValid());
    const Bytes b = RecordBytes(s);
    for (const uint64_t bs : {uint64_t(5), uint64_t(1024)})
        for (size_t k = 0; k < b.size(); ++k) {
            Kind back(&pts);
            EXPECT_FALSE(Read(back, Bytes(b.begin(), b.begin() + long(k)), bs, 3)) << k;
            EXPECT_TRUE(StillFresh(back)) << k;
        }
}

TEST(NetSurfaceRead, EveryTruncationFailsCleanly) {
    CheckTruncations<BezierSurface<double>>();
    CheckTruncations<NurbsSurface<double>>();
}

}  // namespace NetSurfaceReadTest
