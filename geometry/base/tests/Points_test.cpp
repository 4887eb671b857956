// The point table: records, stored form, lookups, merging, references and
// welding.
#include "geometry/base/Points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/tests/PlainRef.h"

namespace PointsTest {

namespace {

using V3 = Vec3<double>;
using Tab = Points<double>;

using basetest::Ref;

std::vector<unsigned char> Bytes(const MemBlock& m) {
    std::vector<unsigned char> out(m.GetSize());
    MemBlockR r(m);
    if (!out.empty())
        r.ReadNextRaw(out.data(), out.size());
    return out;
}

template <class X>
void Put(std::vector<unsigned char>& b, X v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), p, p + sizeof(X));
}

Tab Table(std::initializer_list<V3> ps) {
    Tab t;
    for (const V3& p : ps)
        t.AddPoint(p, 4);
    return t;
}

}  // namespace

TEST(Pnt, RawLayoutAndFreshValues) {
    EXPECT_EQ(sizeof(Pnt<double>), 64u);
    EXPECT_EQ(sizeof(PntUv<double>), 24u);
    EXPECT_EQ(offsetof(PntUv<double>, u), 8u);
    EXPECT_EQ(sizeof(PntTopo), 28u);
    const Pnt<double> p;
    EXPECT_EQ(p.state, 2);
    EXPECT_EQ(p.hostPnt, nullptr);
    EXPECT_EQ(p.topo, Interval(-1, 0));
    EXPECT_EQ(p.uv, Interval(-1, 0));
    EXPECT_EQ(p.srcIndex, -1);
}

// One drag step by the point's state: an untouched point takes the target
// once (and counts as moved), a new point at every step, a moved one never;
// an axis view keeps the depth coordinate.
TEST(Pnt, DragByStateAndView) {
    struct Case {
        int state;
        int view;
        bool moves;
        V3 want;
        int stateAfter;
    };
    const V3 from(1, 2, 3), to(7, 8, 9);
    const Case cases[] = {
        {e_PntState_Host, e_PAxis_Persp, true, to, e_PntState_Moved},
        {e_PntState_Host, e_PAxis_3D, true, to, e_PntState_Moved},
        {e_PntState_Host, e_PAxis_Top, true, V3(7, 2, 9), e_PntState_Moved},
        {e_PntState_Host, e_PAxis_Front, true, V3(7, 8, 3), e_PntState_Moved},
        {e_PntState_Host, e_PAxis_Left, true, V3(1, 8, 9), e_PntState_Moved},
        {e_PntState_New, e_PAxis_Persp, true, to, e_PntState_New},
        {e_PntState_Moved, e_PAxis_Persp, false, from, e_PntState_Moved},
        {e_PntState_HostNurbs, e_PAxis_Persp, false, from, e_PntState_HostNurbs},
        {e_PntState_Written, e_PAxis_Top, false, from, e_PntState_Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.view);
        Pnt<double> p;
        p.pos = from;
        p.state = c.state;
        EXPECT_EQ(p.Drag(to, e_PAxis(c.view)), c.moves);
        EXPECT_EQ(p.pos, c.want);
        EXPECT_EQ(p.state, c.stateAfter);
    }
    // A second step of the same drag: only a new point follows.
    Pnt<double> host, free;
    host.state = e_PntState_Host;
    free.state = e_PntState_New;
    host.Drag(to, e_PAxis_Persp);
    free.Drag(to, e_PAxis_Persp);
    EXPECT_FALSE(host.Drag(from, e_PAxis_Persp));
    EXPECT_TRUE(free.Drag(from, e_PAxis_Persp));
    EXPECT_EQ(host.pos, to);
    EXPECT_EQ(free.pos, from);
}

TEST(Points, AddKeepsRecordsAndNewPointsAreFresh) {
    Tab t;
    Pnt<double> host;
    host.pos = V3(1, 2, 3);
    host.state = 0;
    host.srcIndex = 17;
    host.topo = Interval(4, 2);
    EXPECT_EQ(t.AddPoint(host, 8), 0);
    EXPECT_EQ(t.AddPoint(V3(4, 5, 6), 8), 1);
    EXPECT_EQ(t[0].srcIndex, 17);
    EXPECT_EQ(t[0].topo, Interval(4, 2));
    EXPECT_EQ(t[1].state, 2);
    EXPECT_EQ(t[1].srcIndex, -1);
    EXPECT_EQ(t.Pos(1), V3(4, 5, 6));

    VectorArray<V3, double> list;
    list.Add(V3(7, 7, 7), 2);
    list.Add(V3(8, 8, 8), 2);
    t.AddPntPos(list);
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t.Pos(3), V3(8, 8, 8));
    EXPECT_EQ(t[3].state, 2);
}

TEST(Points, AddPntsAsNewBringsUvsAlongAndDropsHostLinks) {
    Tab src = Table({V3(1, 0, 0), V3(2, 0, 0)});
    src[0].state = 0;
    src[0].srcIndex = 5;
    src[0].topo = Interval(0, 3);
    src.uvs.Add(PntUv<double>{3, 0.25, 0.75}, 1);
    src[1].uv = Interval(0, 1);

    Tab dst = Table({V3(9, 9, 9)});
    dst.uvs.Add(PntUv<double>{0, 1, 1}, 1);
    dst.AddPntsAsNew(src);
    ASSERT_EQ(dst.Count(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(dst[i].state, 2);
        EXPECT_EQ(dst[i].srcIndex, -1);
        EXPECT_EQ(dst[i].topo, Interval(-1, 0));
    }
    ASSERT_EQ(dst[2].uv, Interval(1, 1));
    EXPECT_EQ(dst.uvs[1].map, 3);
    EXPECT_EQ(dst.uvs[1].v, 0.75);
}

// n, then x y z uvFirst uvCount per point, then m, then u v map per entry.
TEST(PointsBlock, ByteExactFixtureAndRoundTrip) {
    Tab t = Table({V3(1, 2, 3), V3(-0.5, 0, 1e9)});
    t[0].state = 0;
    t[0].srcIndex = 4;
    t.uvs.Add(PntUv<double>{1, 0.5, 0.25}, 1);
    t[1].uv = Interval(0, 1);

    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(t.Export(w));

    std::vector<unsigned char> want;
    Put<int32_t>(want, 2);
    for (double d : {1.0, 2.0, 3.0})
        Put(want, d);
    Put<int32_t>(want, -1);
    Put<int32_t>(want, 0);
    for (double d : {-0.5, 0.0, 1e9})
        Put(want, d);
    Put<int32_t>(want, 0);
    Put<int32_t>(want, 1);
    Put<int32_t>(want, 1);
    Put(want, 0.5);
    Put(want, 0.25);
    Put<int32_t>(want, 1);
    EXPECT_EQ(Bytes(m), want);
    EXPECT_EQ(want.size(), 4u + 2 * 32 + 4 + 20);

    Tab back;
    MemBlockR r(m);
    ASSERT_TRUE(back.Import(r, 0));
    EXPECT_EQ(r.GetRestSize(), 0u);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Pos(1), V3(-0.5, 0, 1e9));
    EXPECT_EQ(back[1].uv, Interval(0, 1));
    // Read points are new points without host link or corners.
    EXPECT_EQ(back[0].state, 2);
    EXPECT_EQ(back[0].srcIndex, -1);
    EXPECT_EQ(back[0].topo, Interval(-1, 0));
    ASSERT_EQ(back.uvs.Count(), 1);
    EXPECT_EQ(back.uvs[0].map, 1);
    EXPECT_EQ(back.uvs[0].u, 0.5);

    MemBlock again;
    MemBlockW w2(again);
    ASSERT_TRUE(back.Export(w2));
    EXPECT_EQ(Bytes(again), want);
}

TEST(PointsBlock, EmptyTableAndAppendingShiftsUvRuns) {
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(Tab().Export(w));
    EXPECT_EQ(Bytes(m), std::vector<unsigned char>(8, 0));
    Tab e;
    MemBlockR r(m);
    EXPECT_TRUE(e.Import(r, 0));
    EXPECT_EQ(e.Count(), 0);
    EXPECT_EQ(e.uvs.Count(), 0);

    // Read behind a table that already holds a UV entry: the run follows its
    // own entry.
    Tab t = Table({V3(0, 0, 0)});
    t.uvs.Add(PntUv<double>{0, 0, 0}, 1);
    t[0].uv = Interval(0, 1);
    MemBlock m2;
    MemBlockW w2(m2);
    ASSERT_TRUE(t.Export(w2));
    t.uvs[0].map = 9;  // tell the stored entry from the one held
    MemBlockR r2(m2);
    ASSERT_TRUE(t.Import(r2, 0));
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t[1].uv, Interval(1, 1));
    EXPECT_EQ(t.uvs[1].map, 0);
}

// Tables longer than one run of records: the bytes are those of the records
// written one by one, and every record reads back as a lone read gives it,
// also when the block ends inside a later run.
TEST(PointsBlock, RunsOfRecordsMatchRecordByRecord) {
    Tab t;
    for (int i = 0; i < 300; ++i)
        t.AddPoint(V3(i * 0.5, -i, 1e-9 * i * i), 300);
    t.uvs.Add(PntUv<double>{0, 0.5, 0.25}, 1);
    for (int i = 0; i < 300; i += 7)
        t[i].uv = Interval(0, 1);
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(t.Export(w));
    MemBlock one;
    MemBlockW w1(one);
    const int32_t n = t.Count(), k = t.uvs.Count();
    w1.WriteNextRaw(&n, sizeof(n));
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(t[i].Export(w1));
    w1.WriteNextRaw(&k, sizeof(k));
    ASSERT_TRUE(t.uvs[0].Export(w1));
    ASSERT_EQ(Bytes(m), Bytes(one));

    const std::vector<unsigned char> all = Bytes(m);
    MemBlockR r(m), lone(m);
    Tab back;
    ASSERT_TRUE(back.Import(r, 0));
    int32_t c = 0;
    ASSERT_TRUE(lone.ReadNext(c));
    ASSERT_EQ(back.Count(), c);
    for (int i = 0; i < c; ++i) {
        Pnt<double> p;
        ASSERT_TRUE(p.Import(lone, 0));
        EXPECT_EQ(std::memcmp(&back[i].pos, &p.pos, sizeof(V3)), 0) << i;
        EXPECT_EQ(back[i].uv, p.uv) << i;
        EXPECT_EQ(back[i].state, p.state);
        EXPECT_EQ(back[i].topo, p.topo);
    }
    // Appended to a table that holds host points: random records land after
    // them exactly as records read one by one and added would, every field
    // alike (host links, corners and source indices reset, runs shifted).
    std::mt19937 rnd(17);
    std::uniform_real_distribution<double> coord(-1, 1);
    for (const int count : {1, 127, 128, 129, 300, 1000}) {
        Tab src;
        const int nUv = 1 + int(rnd() % 5);
        for (int i = 0; i < nUv; ++i)
            src.uvs.Add(PntUv<double>{-1, coord(rnd), coord(rnd)}, nUv);
        for (int i = 0; i < count; ++i) {
            // Huge, tiny and repeated positions among ordinary ones.
            const double big = i % 3 == 0 ? 1e12 : 1.0;
            const V3 q = i % 5 == 4 ? src[i - 1].pos : V3(coord(rnd) * big, coord(rnd) * 1e-9, coord(rnd));
            src.AddPoint(q, count);
            if (rnd() % 2) {
                const int a = int(rnd() % unsigned(nUv));
                src[i].uv = Interval(a, 1 + int(rnd() % unsigned(nUv - a)));
            }
        }
        MemBlock blk;
        MemBlockW bw(blk);
        ASSERT_TRUE(src.Export(bw));
        auto seeded = [] {
            Tab h;
            Pnt<double> p;
            p.pos = V3(7, 8, 9);
            p.state = e_PntState_Host;
            p.hostPnt = reinterpret_cast<st_GCoreVertex*>(uintptr_t(0x40));
            p.topo = Interval(0, 2);
            p.srcIndex = 5;
            h.AddPoint(p, 2);
            h.uvs.Add(PntUv<double>{0, 1, 2}, 1);
            return h;
        };
        Tab fast = seeded(), plain = seeded();
        MemBlockR fr(blk), pr(blk);
        ASSERT_TRUE(fast.Import(fr, 0));
        int32_t c = 0;
        ASSERT_TRUE(pr.ReadNext(c));
        for (int i = 0; i < c; ++i) {
            Pnt<double> p;
            ASSERT_TRUE(p.Import(pr, 0));
            p.uv.start += p.uv.count ? 1 : 0;
            plain.AddPoint(p, c);
        }
        ASSERT_EQ(fast.Count(), plain.Count());
        ASSERT_EQ(fast.uvs.Count(), 1 + nUv);
        for (int i = 0; i < fast.Count(); ++i) {
            const Pnt<double>& a = fast[i];
            const Pnt<double>& b = plain[i];
            EXPECT_EQ(std::memcmp(&a.pos, &b.pos, sizeof(V3)), 0) << count << " " << i;
            EXPECT_EQ(a.state, b.state) << i;
            EXPECT_EQ(a.hostPnt, b.hostPnt) << i;
            EXPECT_EQ(a.topo, b.topo) << i;
            EXPECT_EQ(a.uv, b.uv) << i;
            EXPECT_EQ(a.srcIndex, b.srcIndex) << i;
        }
        // Streams of other block sizes: records in place, across blocks,
        // or every one through the buffer, all read alike.
        const std::vector<unsigned char> bytes = Bytes(blk);
        for (const uint64_t bs : {uint64_t(1), uint64_t(31), uint64_t(33), uint64_t(4096)}) {
            MemBlock sized(bs);
            MemBlockW sw(sized);
            sw.WriteNextRaw(bytes.data(), bytes.size());
            Tab other = seeded();
            MemBlockR sr(sized);
            ASSERT_TRUE(other.Import(sr, 0)) << bs;
            ASSERT_EQ(other.Count(), fast.Count()) << bs;
            for (int i = 0; i < fast.Count(); ++i) {
                EXPECT_EQ(std::memcmp(&other[i].pos, &fast[i].pos, sizeof(V3)), 0) << bs << " " << i;
                EXPECT_EQ(other[i].uv, fast[i].uv) << bs << " " << i;
                EXPECT_EQ(other[i].state, fast[i].state) << bs << " " << i;
            }
        }
        // And the same table written again gives the bytes it was read from.
        Tab again;
        MemBlockR ar(blk);
        ASSERT_TRUE(again.Import(ar, 0));
        MemBlock out;
        MemBlockW ow(out);
        ASSERT_TRUE(again.Export(ow));
        EXPECT_EQ(Bytes(out), Bytes(blk)) << count;
    }

    // Cut inside a later run: refused by the count before anything is read.
    for (const size_t keep : {size_t(4 + 200 * 32 + 5), size_t(4 + 129 * 32)}) {
        MemBlock cut(all.data(), keep);
        MemBlockR rc(cut);
        Tab part;
        EXPECT_FALSE(part.Import(rc, 0));
        EXPECT_EQ(part.Count(), 0);
    }
}

TEST(PointsBlock, BadBlocksFailCleanly) {
    auto stored = [](int32_t n, int32_t uvFirst, int32_t uvCount, int32_t m) {
        std::vector<unsigned char> b;
        Put(b, n);
        for (int i = 0; i < (n > 0 && n < 4 ? n : 0); ++i) {
            for (double d : {1.0, 2.0, 3.0})
                Put(b, d);
            Put(b, uvFirst);
            Put(b, uvCount);
        }
        Put(b, m);
        for (int i = 0; i < (m > 0 && m < 4 ? m : 0); ++i) {
            Put(b, 0.0);
            Put(b, 0.0);
            Put<int32_t>(b, 0);
        }
        return b;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int pointsKept;
    };
    std::vector<Case> cases = {
        {"count beyond the bytes left", stored(1000000, -1, 0, 0), 0},
        {"negative point count", stored(-1, -1, 0, 0), 0},
        {"huge point count", stored(INT32_MAX, -1, 0, 0), 0},
        {"UV count beyond the bytes left", stored(1, -1, 0, 50), 1},
        {"negative UV count", stored(1, -1, 0, -3), 1},
        {"UV run past the entries", stored(2, 1, 1, 1), 2},
        {"UV run before the entries", stored(1, -4, 2, 3), 1},
        {"negative UV run length", stored(1, 0, -1, 1), 1},
        {"no bytes", {}, 0},
    };
    // Cut inside the second point.
    std::vector<unsigned char> cut = stored(2, -1, 0, 0);
    cut.resize(4 + 32 + 10);
    cases.push_back({"cut inside a point", cut, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemBlock m(c.bytes.data(), c.bytes.size());
        MemBlockR r(m);
        Tab t;
        EXPECT_FALSE(t.Import(r, 0));
        EXPECT_EQ(t.Count(), c.pointsKept);
        // Whatever stays in the table names only entries that exist.
        for (int i = 0; i < t.Count(); ++i)
            if (t[i].uv.count > 0) {
                EXPECT_GE(t[i].uv.start, 0);
                EXPECT_LE(t[i].uv.start + t[i].uv.count, t.uvs.Count());
            }
    }
}

// A fresh table skips the second walk over its points when every run lies
// inside the entries read: the answer and the runs kept must be those of the
// walk over every point, on runs drawn around the edges of the entries.
TEST(PointsBlock, RunCheckMatchesTheWalkOverEveryPoint) {
    std::mt19937 rnd(7);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(rnd() % 6), m = int(rnd() % 4);
        const int32_t starts[] = {-2, -1, 0, 1, m - 1, m, m + 1};
        const int32_t counts[] = {-1, 0, 0, 1, 1, 2, m};
        std::vector<unsigned char> b;
        Put<int32_t>(b, n);
        std::vector<Interval> runs;
        for (int i = 0; i < n; ++i) {
            // Mostly sound runs, so that whole tables pass as often as not.
            Interval run(starts[rnd() % 7], counts[rnd() % 7]);
            if (rnd() % 3 != 0)
                run = m > 0 && rnd() % 2 ? Interval(int(rnd() % unsigned(m)), 1) : Interval(-1, 0);
            if (run.count > 0 && rnd() % 2 && run.start >= 0 && run.start < m)
                run.count = m - run.start;
            runs.push_back(run);
            for (double d : {1.0 * i, 2.0, 3.0})
                Put(b, d);
            Put<int32_t>(b, run.start);
            Put<int32_t>(b, run.count);
        }
        Put<int32_t>(b, m);
        for (int i = 0; i < m; ++i) {
            Put(b, 0.5);
            Put(b, 0.25);
            Put<int32_t>(b, -1);
        }
        bool want = true;
        for (Interval& run : runs)
            if (run.count != 0 && !(run.count > 0 && run.start >= 0 && run.start + run.count <= m)) {
                run = Interval();
                want = false;
            }
        MemBlock blk(b.data(), b.size());
        MemBlockR r(blk);
        Tab t;
        ASSERT_EQ(t.Import(r, 0), want) << round;
        ASSERT_EQ(t.Count(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(t[i].uv, runs[size_t(i)]) << round << " " << i;
    }
}

TEST(Points, FindAndMergeUseAStrictBox) {
    const Tab t = Table({V3(0, 0, 0), V3(0.05, 0.05, 0.05), V3(1, 0, 0), V3(0.1, 0, 0)});
    EXPECT_EQ(t.FindPntPos(V3(0, 0, 0), 0), -1);
    EXPECT_EQ(t.FindPntPos(V3(0, 0, 0), 1e-9), 0);
    EXPECT_EQ(t.FindPntPos(V3(0.06, 0.05, 0.05), 0.02), 1);
    EXPECT_EQ(t.FindPntPos(V3(0, 0, -0.5), 0.5), -1);  // exactly tol apart is apart

    // A target is never replaced by itself; with two matching sources the later
    // wins for the targets it matches.
    DynamicArray<int> src, tgt;
    for (int i : {0, 1})
        src.Add(i, 2);
    for (int i : {0, 1, 2, 3, 99, -1})
        tgt.Add(i, 6);
    EXPECT_TRUE(t.Merge(src, tgt, 0.1));
    EXPECT_EQ(std::vector<int>(tgt.begin(), tgt.end()), (std::vector<int>{1, 1, 2, 1, 99, -1}));
    DynamicArray<int> none;
    none.Add(2, 1);
    EXPECT_FALSE(t.Merge(none, tgt, 0.1));

    // Within one list earlier entries win.
    DynamicArray<int> list;
    for (int i : {1, 0, 3, 2})
        list.Add(i, 4);
    EXPECT_TRUE(t.MergeArr(list, 0.2));
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 1, 1, 2}));

    // Grid sources row by row.
    ObjectGrid<Ref> grid;
    grid.Alloc(1, 2);
    grid[0][0].pnt = 2;
    grid[0][1].pnt = 3;
    DynamicArray<int> g;
    g.Add(0, 1);
    EXPECT_TRUE(t.Merge(grid, g, 0.2));
    EXPECT_EQ(g[0], 3);
}

TEST(Points, CornerTableQueries) {
    Tab t = Table({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    // point 0: element 0 edge 0 start and element 1 edge 2 end; point 1:
    // element 0 edge 0 end; point 2: elements 2, 3, 4.
    const PntTopo c[] = {{0, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 1},
                         {2, 0, 0, 0, 0, 0, 2}, {3, 0, 0, 0, 0, 0, 2}, {2, 0, 1, 1, 0, 0, 2},
                         {4, 0, 0, 0, 0, 0, 2}};
    for (const PntTopo& r : c)
        t.topo.Add(r, 7);
    t[0].topo = Interval(0, 2);
    t[1].topo = Interval(2, 1);
    t[2].topo = Interval(3, 4);

    EXPECT_EQ(t.FindPntPtI(0, PntTopo{1, 0, 2, 1, 0, 0, -1}), 1);
    EXPECT_EQ(t.FindPntPtI(0, PntTopo{1, 0, 2, 0, 0, 0, -1}), -1);
    EXPECT_EQ(t.FindPntPtI(7, PntTopo{1, 0, 2, 1, 0, 0, -1}), -1);
    ASSERT_NE(t.FindPntElemPt(2, 2), nullptr);
    EXPECT_EQ(t.FindPntElemPt(2, 2)->edge, 0);
    EXPECT_EQ(t.FindPntElemPt(1, 1), nullptr);
    EXPECT_TRUE(t.Is2PntShaEdg(0, 1));
    EXPECT_FALSE(t.Is2PntShaEdg(1, 2));

    DynamicArray<int> grp;
    for (int g : {7, 7, 5, 6, 9})
        grp.Add(g, 5);
    Vec2<int> ids(-1, -1);
    EXPECT_EQ(t.CalcIncidGrpCntMax3(ids, grp, 0), 1);
    EXPECT_EQ(ids.x, 7);
    EXPECT_EQ(t.CalcIncidGrpCntMax3(ids, grp, 2), 3);
    EXPECT_EQ(ids.x, 5);
    EXPECT_EQ(ids.y, 6);
    grp[4] = -1;
    EXPECT_EQ(t.CalcIncidGrpCntMax3(ids, grp, 2), 2);
    DynamicArray<int> shortGrp;
    shortGrp.Add(1, 1);
    EXPECT_EQ(t.CalcIncidGrpCntMax3(ids, shortGrp, 2), 0);

    // A corner run that leaves the table reads as none.
    t[1].topo = Interval(6, 5);
    EXPECT_EQ(t.FindPntElemPt(1, 0), nullptr);
}

TEST(Points, UvRunsAndMaps) {
    Tab t = Table({V3(0, 0, 0)});
    const PntUv<double> e[] = {{0, 0.1, 0.2}, {2, 0.3, 0.4}, {0, 0.5, 0.6}, {1, 0.7, 0.8}, {2, 0.9, 1.0}};
    for (const auto& x : e)
        t.uvs.Add(x, 5);
    t[0].uv = Interval(2, 3);  // maps 0, 1, 2
    EXPECT_TRUE(t.IsUvIntrUniqueMapI(Interval(0, 2)));
    EXPECT_FALSE(t.IsUvIntrUniqueMapI(Interval(0, 3)));
    EXPECT_TRUE(t.IsUvIntrUniqueMapI(Interval()));
    EXPECT_EQ(t.CalcUniqueUvMapCnt(Interval(0, 2), 0), 3);  // adds map 1
    EXPECT_EQ(t.CalcUniqueUvMapCnt(Interval(), 0), 3);

    Ref r(V3{}, 0);
    r.uv = Interval(1, 1);  // map 2
    DynamicArray<int> maps;
    t.CalcUniqueUvMapI(maps, r);
    EXPECT_EQ(std::vector<int>(maps.begin(), maps.end()), (std::vector<int>{2, 0, 1}));

    PntUv<double> out;
    EXPECT_TRUE(out.Alloc(t, r, 2));  // own run first
    EXPECT_EQ(out.u, 0.3);
    EXPECT_TRUE(out.Alloc(t, r, 1));  // then the point's
    EXPECT_EQ(out.u, 0.7);
    EXPECT_FALSE(out.Alloc(t, r, 5));
    EXPECT_EQ(out.map, -1);
    r.pnt = -1;
    EXPECT_FALSE(out.Alloc(t, r, 1));
    r.uv = Interval(4, 9);  // past the entries
    EXPECT_FALSE(out.Alloc(t, r, 2));
}

TEST(PntUv, BarycentricInsideTriangle) {
    const V3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    const PntUv<double> ua{3, 1, 0}, ub{4, 0, 1}, uc{5, 0, 0};
    PntUv<double> o;
    // At b the weight of b is 1; off the plane the point is projected.
    ASSERT_TRUE(o.AllocInTriangle(ua, ub, uc, V3(1, 0, 7), a, b, c, true));
    EXPECT_EQ(o.map, 3);
    EXPECT_NEAR(o.u, 0, 1e-15);
    EXPECT_NEAR(o.v, 1, 1e-15);
    ASSERT_TRUE(o.AllocInTriangle(ua, ub, uc, V3(0.25, 0.25, 0), a, b, c, true));
    EXPECT_NEAR(o.u, 0.5, 1e-15);  // weight of a
    EXPECT_NEAR(o.v, 0.25, 1e-15);

    struct Case {
        double s;  // weight of a, along the x axis from b back to a
        bool ok;
    };
    // Position a*s + b*(1-s): weight of a = s.
    for (const Case& k : {Case{1.00000000005, true}, Case{-2e-10, false}, Case{1.5, false}, Case{0, true}}) {
        SCOPED_TRACE(k.s);
        const V3 p = a * k.s + b * (1 - k.s);
        EXPECT_EQ(o.AllocInTriangle(ua, ub, uc, p, a, b, c, true), k.ok);
        if (!k.ok) {
            EXPECT_EQ(o.map, -1);
        }
        EXPECT_TRUE(o.AllocInTriangle(ua, ub, uc, p, a, b, c, false));
    }
    // A triangle without area gives no UV, inside or not.
    EXPECT_FALSE(o.AllocInTriangle(ua, ub, uc, V3(0.5, 0, 0), a, b, V3(2, 0, 0), false));
    EXPECT_EQ(o.map, -1);
}

TEST(Points, RefreshNoPntGivesPointsAndSharesWrappedOnes) {
    Tab t = Table({V3(9, 9, 9)});
    Ref one(V3(1, 1, 1)), has(V3(5, 5, 5), 0);
    t.RefreshNoPnt(one, 1);
    t.RefreshNoPnt(has, 1);
    EXPECT_EQ(one.pnt, 1);
    EXPECT_EQ(has.pnt, 0);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t[1].state, 2);

    // A closed cubic segment: 7 references, the last 3 repeat the first 3.
    Tab c;
    ObjectArray<Ref> refs;
    for (int i = 0; i < 7; ++i)
        refs.Add(Ref(V3(i, 0, 0)), 7);
    c.RefreshNoPnt(refs, 3);
    EXPECT_EQ(c.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(refs[i].pnt, i);
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(refs[i].pnt, i - 4);

    // A wrap as long as the array cannot divide by zero.
    Tab d;
    ObjectArray<Ref> two;
    two.Add(Ref(V3{}), 2);
    two.Add(Ref(V3{}), 2);
    d.RefreshNoPnt(two, 5);
    EXPECT_EQ(two[0].pnt, 0);
    EXPECT_EQ(two[1].pnt, 0);
}

TEST(Points, RefreshNoPntOverAGridCopiesTrailingRowsAndColumns) {
    Tab t;
    ObjectGrid<Ref> g;
    g.Alloc(3, 4);  // one trailing row, one trailing column
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 4; ++v)
            g[u][v] = Ref(V3(u, v, 0));
    g[0][1].pnt = 40;  // already has a point
    t.RefreshNoPnt(g, 1, 1);
    EXPECT_EQ(t.Count(), 5);
    for (int u = 0; u < 3; ++u) {
        EXPECT_EQ(g[u][3].pnt, g[u][0].pnt);
        EXPECT_EQ(g[u][3].pos, g[u][0].pos);
    }
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(g[2][v].pnt, g[0][v].pnt);
    EXPECT_EQ(g[2][1].pnt, 40);
    EXPECT_EQ(g[2][3].pnt, g[0][0].pnt);
}

TEST(Points, LegacyRemapCopiesEachSourcePointOnce) {
    const Tab src = Table({V3(0, 0, 0), V3(1, 1, 1), V3(2, 2, 2)});
    Tab dst = Table({V3(7, 7, 7)});
    DynamicArray<int> map;
    for (int i = 0; i < 3; ++i)
        map.Add(-1, 3);

    Ref a(V3{}, 2, 0), b(V3{}, 2, 3), none(V3{});
    EXPECT_TRUE(dst.RemapP_Leg(a, map, src, 2));
    EXPECT_TRUE(dst.RemapP_Leg(b, map, src, 2));
    EXPECT_TRUE(dst.RemapP_Leg(none, map, src, 2));
    EXPECT_EQ(a.pnt, 1);
    EXPECT_EQ(b.pnt, 1);
    EXPECT_EQ(a.state, -1);
    EXPECT_EQ(b.state, -1);
    EXPECT_EQ(none.pnt, -1);
    EXPECT_EQ(dst.Count(), 2);
    EXPECT_EQ(dst.Pos(1), V3(2, 2, 2));
    EXPECT_EQ(map[2], 1);

    int idx = 0, noPnt = -1;
    EXPECT_TRUE(dst.RemapPntLegacy(idx, map, src, 1));
    EXPECT_EQ(idx, 2);
    EXPECT_TRUE(dst.RemapPntLegacy(noPnt, map, src, 1));
    EXPECT_EQ(noPnt, -1);

    // Indices outside the source or the map, and entries that name no target
    // point, are refused and leave the reference as it was.
    Ref far(V3{}, 3, 0);
    EXPECT_FALSE(dst.RemapP_Leg(far, map, src, 1));
    EXPECT_EQ(far.pnt, 3);
    EXPECT_EQ(far.state, 0);
    map[0] = INT_MAX;
    Ref stale(V3{}, 0, 0);
    EXPECT_FALSE(dst.RemapP_Leg(stale, map, src, 1));
    EXPECT_EQ(stale.pnt, 0);
    EXPECT_EQ(dst.Count(), 3);

    ObjectArray<Ref> arr;
    arr.Add(Ref(V3{}, 1), 2);
    arr.Add(Ref(V3{}, 2), 2);
    EXPECT_TRUE(dst.RemapP_Leg(arr, map, src));
    EXPECT_EQ(arr[0].pnt, 3);
    EXPECT_EQ(arr[1].pnt, 1);
}

TEST(WeldNew, FreeReferencesShareANewPoint) {
    NewPntCnt cnt(5);
    Ref a(V3(0, 0, 0)), b(V3(2, 4, 0));
    EXPECT_TRUE(WeldNewPRef(cnt, a, b));
    EXPECT_EQ(a.pnt, 5);
    EXPECT_EQ(b.pnt, 5);
    EXPECT_EQ(a.state, 3);
    EXPECT_EQ(b.state, 3);
    EXPECT_EQ(a.pos, V3(1, 2, 0));
    EXPECT_EQ(b.pos, V3(1, 2, 0));
    EXPECT_EQ(cnt.Count(), 6);
    // Same point, same state: nothing to do.
    EXPECT_FALSE(WeldNewPRef(cnt, a, b));
    // A negative index from the counter leaves the state.
    NewPntCnt neg(-3);
    Ref c(V3{}), d(V3{});
    EXPECT_TRUE(WeldNewPRef(neg, c, d));
    EXPECT_EQ(c.pnt, -3);
    EXPECT_EQ(c.state, -1);
    cnt.Reset();
    EXPECT_EQ(cnt.Count(), 0);
}

TEST(WeldNew, StateTable) {
    const V3 pa(0, 0, 0), pb(1, 0, 0);
    // Point -1 means free. result: 'a' a copied b, 'b' b copied a, 'n' both a
    // new point, '-' failed.
    struct Case {
        int sa, ka, sb, kb;
        char result;
    };
    const Case cases[] = {
        {0, 1, -1, -1, 'b'}, {0, -1, 0, 2, 'a'}, {0, 1, 0, 2, '-'},   {0, -1, 3, 2, 'a'}, {0, -1, 2, 2, '-'},
        {3, -1, 0, 2, 'a'},  {3, 1, 0, -1, 'b'}, {3, 1, 0, 2, '-'},   {3, 1, 2, -1, 'b'}, {3, 1, 2, 2, '-'},
        {3, -1, 3, 2, 'a'},  {3, 1, 3, 2, 'n'},  {-1, -1, 0, 2, 'a'}, {-1, 1, 0, 2, '-'}, {2, -1, 3, 2, 'a'},
        {-1, 1, 3, 2, '-'},  {1, -1, 2, 2, '-'}, {0, 1, 0, 1, '-'},   {0, 4, 3, 4, '-'},  {3, 4, 0, 4, '-'},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.sa << " " << k.ka << " / " << k.sb << " " << k.kb);
        NewPntCnt cnt(10);
        Ref a(pa, k.ka, k.sa), b(pb, k.kb, k.sb);
        const bool r = WeldNewPRef(cnt, a, b);
        EXPECT_EQ(r, k.result != '-');
        switch (k.result) {
            case 'a':
                EXPECT_EQ(a.pnt, k.kb);
                EXPECT_EQ(a.state, k.sb);
                EXPECT_EQ(a.pos, pb);
                break;
            case 'b':
                EXPECT_EQ(b.pnt, k.ka);
                EXPECT_EQ(b.state, k.sa);
                EXPECT_EQ(b.pos, pa);
                break;
            case 'n':
                EXPECT_EQ(a.pnt, 10);
                EXPECT_EQ(b.pnt, 10);
                EXPECT_EQ(a.state, 3);
                EXPECT_EQ(a.pos, V3(0.5, 0, 0));
                break;
            default:
                EXPECT_EQ(a.pnt, k.ka);
                EXPECT_EQ(b.pnt, k.kb);
                EXPECT_EQ(cnt.Count(), 10);
        }
    }
}

TEST(WeldNew, TwinsFollowTheirReference) {
    NewPntCnt cnt;
    Ref a(V3(0, 0, 0)), at(V3(0, 0, 0)), b(V3(2, 0, 0));
    ShaPRef<double, Ref> sa{&a, &at}, sb{&b, nullptr};
    EXPECT_TRUE((ShaPRef<double, Ref>::WeldNew(cnt, sa, sb)));
    EXPECT_EQ(at.pnt, 0);
    EXPECT_EQ(at.state, 3);
    EXPECT_EQ(at.pos, V3(1, 0, 0));
    // A failed weld leaves the twins alone.
    Ref c(V3{}, 1, 0), ct(V3{}, 7, -1), d(V3{}, 2, 0);
    ShaPRef<double, Ref> sc{&c, &ct}, sd{&d, nullptr};
    EXPECT_FALSE((ShaPRef<double, Ref>::WeldNew(cnt, sc, sd)));
    EXPECT_EQ(ct.pnt, 7);
}

namespace {

// An element that names a fixed list of points, walked position by position.
struct FakeElem {
    std::vector<Ref> refs;
    const Ref& PC(const PntTopo& pt) const { return refs[pt.pnt]; }
    bool IterElemP(PntTopo& pt) const {
        if (++pt.pnt < int(refs.size()))
            return true;
        pt.pnt = 0;
        return false;
    }
};
struct FakeElems {
    std::vector<FakeElem*> items;
    int Count() const { return int(items.size()); }
    FakeElem* operator[](int i) const { return items[i]; }
};

}  // namespace

TEST(Points, FreePointsFollowTheTransform) {
    Tab src = Table({V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)});
    FakeElem e1, e2;
    e1.refs = {Ref(V3{}, 1), Ref(V3{}, -1)};
    e2.refs = {Ref(V3{}, 3), Ref(V3{}, 99)};
    FakeElems list;
    list.items = {&e1, nullptr, &e2};
    // Frame turned a quarter about z and shifted by (0, 0, 5).
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(0, 0, 5));
    Tab dst = Table({V3(9, 9, 9)});
    dst.AddPntsNoElemTransf(src, list, cs);
    ASSERT_EQ(dst.Count(), 3);
    EXPECT_EQ(dst.Pos(1), V3(0, 1, 5));
    EXPECT_EQ(dst.Pos(2), V3(0, 3, 5));
    EXPECT_EQ(dst[1].srcIndex, 0);
    EXPECT_EQ(dst[2].srcIndex, 2);
    EXPECT_EQ(dst[2].state, 4);
    EXPECT_EQ(dst[2].uv, Interval(-1, 0));
    EXPECT_EQ(dst[2].topo, Interval(-1, 0));
}

namespace {

// One edge of a face through a list of points.
struct FakeEdge {
    std::vector<Ref> refs;
    const Ref& PC(const PntTopo& pt) const { return refs[pt.pnt]; }
    bool IterTpEdgPnt(PntTopo& pt) const {
        if (++pt.pnt < int(refs.size()))
            return true;
        pt.pnt = 0;
        return false;
    }
};

}  // namespace

TEST(Points, EdgesOfListedElementsThroughAllPointsOfAnEdge) {
    Tab t = Table({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    // Points 0, 1, 2 lie on edge (5, 0, 1); points 0 and 1 also on (6, 0, 0),
    // point 0 on (7, 1, 2); element 8 is not listed.
    const PntTopo c[] = {{5, 0, 1, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0, 0}, {7, 1, 2, 0, 0, 0, 0},
                         {8, 0, 0, 0, 0, 0, 0}, {6, 0, 0, 1, 0, 0, 1}, {5, 0, 1, 1, 0, 0, 1},
                         {8, 0, 0, 1, 0, 0, 1}, {5, 0, 1, 2, 0, 0, 2}};
    for (const PntTopo& r : c)
        t.topo.Add(r, 8);
    t[0].topo = Interval(0, 4);
    t[1].topo = Interval(4, 3);
    t[2].topo = Interval(7, 1);
    DynamicArray<int> elems;
    for (int e : {5, 6, 7})
        elems.Add(e, 3);
    DynamicArray<EdgTopo> out;

    FakeEdge two;
    two.refs = {Ref(V3{}, 0), Ref(V3{}, 1)};
    EXPECT_EQ(t.CalcElemEdgPnt_ShaEtp(out, elems, two, EdgTopo{0, 0, 0}), 2);
    EXPECT_EQ(out[0], (EdgTopo{5, 0, 1}));
    EXPECT_EQ(out[1], (EdgTopo{6, 0, 0}));

    FakeEdge three;
    three.refs = {Ref(V3{}, 0), Ref(V3{}, 1), Ref(V3{}, 2)};
    EXPECT_EQ(t.CalcElemEdgPnt_ShaEtp(out, elems, three, EdgTopo{0, 0, 0}), 1);
    EXPECT_EQ(out[0], (EdgTopo{5, 0, 1}));

    // A point without corners, or outside the table, leaves nothing.
    FakeEdge far;
    far.refs = {Ref(V3{}, 0), Ref(V3{}, 40)};
    EXPECT_EQ(t.CalcElemEdgPnt_ShaEtp(out, elems, far, EdgTopo{0, 0, 0}), 0);
}

TEST(Points, ThreeDifferentNormals) {
    struct Case {
        std::vector<V3> n;
        std::vector<int> want;
    };
    const Case cases[] = {
        {{}, {}},
        {{V3(0, 0, 1)}, {0}},
        {{V3(0, 0, 1), V3(0, 0, 2), V3(0, 0.0005, 1)}, {0}},  // all within 0.001 rad
        {{V3(0, 0, 1), V3(0, 1, 0), V3(0, 2, 0), V3(1, 0, 0)}, {0, 1, 3}},
        {{V3(0, 0, 1), V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 3), V3(0, 1, 0), V3(1, 1, 1)}, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        VectorArray<V3, double> a;
        for (const V3& v : c.n)
            a.Add(v, 4);
        DynamicArray<int> idx;
        idx.Add(99, 1);
        EXPECT_EQ(Find3DifferentNormals(a, idx), int(c.want.size()));
        EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), c.want);
    }
}

}  // namespace PointsTest
