// A curve's read in one pass over its records (segments made as they come,
// box, closed flag and table check gathered on the way) against the plain
// steps: each segment made, read and refreshed alone, then the chain's
// RefreshClosed, RefreshBox and the walk over its references. Random chains
// of lines and splines (weights other than 1, closed knot vectors), repeated
// and closing points, references around the table's edges, UV runs, cut
// records, records across the stream's blocks, in a reader's blocks and
// without.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "foundation/MemBlock.h"
#include "foundation/ObjBlock.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/HardSegs.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"

namespace CurveReadTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using SegP = std::unique_ptr<Seg>;
using Curve = NurbsCurve<double>;

constexpr double kVer = 2020.0;

// The read as plain steps: the header, then each segment alone, then the
// chain's refreshes.
bool PlainRead(Curve& c, MemBlockR& r) {
    if (!c.Element<double>::Import(r, kVer))
        return false;
    int32_t n = 0;
    if (!r.ReadNext(n) || n < 0 || uint64_t(n) > r.GetRestSize() / 4)
        return false;
    for (int i = 0; i < n; ++i) {
        int32_t kind = -1;
        if (!r.ReadNext(kind))
            return false;
        SegP s(Seg::CreateEmptySeg(e_SegType(kind)));
        if (!s || !s->Import(r, kVer) || !s->ReadRefresh(c.points))
            return false;
        c.MoveSegBB(s.release(), 1);
    }
    c.RefreshClosed();
    c.RefreshBox();
    return true;
}

template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

void ExpectSameBox(const Box3<double>& a, const Box3<double>& b, int round) {
    EXPECT_EQ(a.set, b.set) << round;
    EXPECT_TRUE(SameBits(a.min, b.min) && SameBits(a.max, b.max)) << round;
}

void ExpectSameCurve(const Curve& fast, const Curve& plain, int round) {
    ASSERT_EQ(fast.SegCount(), plain.SegCount()) << round;
    EXPECT_EQ(fast.closed, plain.closed) << round;
    EXPECT_EQ(fast.mat, plain.mat) << round;
    EXPECT_EQ(fast.sketch, plain.sketch) << round;
    ExpectSameBox(fast.box, plain.box, round);
    for (int i = 0; i < fast.SegCount(); ++i) {
        const Seg& f = *fast.Seg()[i];
        const Seg& p = *plain.Seg()[i];
        ASSERT_EQ(f.SegType(), p.SegType()) << round;
        ASSERT_EQ(f.Count(), p.Count()) << round;
        EXPECT_EQ(f.closed, p.closed) << round;
        EXPECT_TRUE(f.Knot().IsEqualKnot(p.Knot())) << round;
        ExpectSameBox(f.box, p.box, round);
        for (int k = 0; k < f.Count(); ++k) {
            EXPECT_TRUE(f.PC(k).IsEqualId(p.PC(k))) << round << " " << i << " " << k;
            V3 a, b;
            f.CalcCp(a, k);
            p.CalcCp(b, k);
            EXPECT_TRUE(SameBits(a, b)) << round;
            const double wf = f.Weight(k), wp = p.Weight(k);
            EXPECT_TRUE(SameBits(wf, wp)) << round;
        }
    }
}

class CurveReadRandom : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 9; ++i)
            store.AddPoint(V3(0.5 * i, 1e9 * (i % 3), -1e-9 * i), 16);
        for (int i = 0; i < 4; ++i)
            store.uvs.Add(PntUv<double>(), 4);
    }
    int Pick(std::initializer_list<int> vals) {
        std::uniform_int_distribution<int> d(0, int(vals.size()) - 1);
        return *(vals.begin() + d(rng));
    }
    // A point index: mostly inside the table, sometimes none, below none or
    // past its end.
    int DrawPnt() {
        const int n = store.Count();
        return rng() % 5 != 0 ? int(rng() % unsigned(n)) : Pick({-2, -1, n, n + 3});
    }
    Interval DrawUv() {
        const int m = store.uvs.Count();
        if (rng() % 8 != 0)
            return Interval();
        return Interval(Pick({-1, 0, 1, m - 1, m}), Pick({-1, 0, 1, 2, m}));
    }
    // A chain whose joints share their points (a repeated point now and
    // then, a closing one when asked), each reference with its UV run.
    void DrawChain(Curve& c, int n, bool closing) {
        int joint = DrawPnt();
        const int first = joint;
        for (int i = 0; i < n; ++i) {
            const unsigned kind = rng() % 4;
            SegP s;
            if (kind < 2) {
                s.reset(new LineSegment<double>(V3(), V3()));
            } else {
                const int deg = 1 + int(rng() % 3);
                const int cps = deg + 1 + int(rng() % 3);
                const bool per = rng() % 3 == 0;
                if (kind == 2)
                    s = segtest::HardSeg<BSplineSegment<double>>(rng, deg, cps, per);
                else
                    s = segtest::HardSeg<NurbsSegment<double>>(rng, deg, cps, per);
            }
            const int last = s->Count() - 1;
            for (int k = 0; k <= last; ++k) {
                PRef<double>& r = s->PM(k);
                r.pnt = k == 0 ? joint : (rng() % 6 == 0 ? joint : DrawPnt());
                if (k == last && i == n - 1 && closing)
                    r.pnt = first;
                r.uv = DrawUv();
            }
            joint = s->PC(last).pnt;
            c.MoveSegBB(s.release(), n);
        }
    }

    Points<double> store;
    std::mt19937 rng{20261229};
};

TEST_F(CurveReadRandom, OnePassReadMatchesThePlainSteps) {
    const int nPnt = store.Count(), nUv = store.uvs.Count();
    int read = 0, answered = 0;
    for (int round = 0; round < 1500; ++round) {
        Curve src(&store);
        const int n = 1 + int(rng() % 6);
        DrawChain(src, n, rng() % 3 == 0);
        src.mat = int(rng() % 3) - 1;
        Bytes bytes = RecordBytes(src);
        // Cut records, and now and then a count past the segments.
        if (round % 5 == 0)
            bytes.resize(size_t(rng() % bytes.size()));
        else if (round % 11 == 0)
            bytes[8] = uint8_t(n + 1);
        const MemBlock whole(bytes.data(), bytes.size());
        // Now and then in blocks of a few bytes: records straddle them, and
        // runs of lines read in place stop and start again.
        const uint64_t blockBytes = 5 + uint64_t(round % 40);
        MemBlock pieces(blockBytes);
        ASSERT_TRUE(bytes.empty() || MemBlockW(pieces).WriteNextRaw(bytes.data(), bytes.size()));
        const MemBlock& m = round % 3 == 1 ? pieces : whole;
        const Points<double>* table = round % 7 == 3 ? nullptr : &store;

        Curve plain(const_cast<Points<double>*>(table));
        MemBlockR rp(m);
        const bool okPlain = PlainRead(plain, rp);

        Curve fast(const_cast<Points<double>*>(table));
        MemBlockR rf(m);
        bool okFast;
        if (round % 2) {
            ObjBlockScope<Seg::ReadBlocks> blocks(Seg::ThreadReadBlocks());
            okFast = fast.Import(rf, kVer);
        } else {
            okFast = fast.Import(rf, kVer);
        }
        ASSERT_EQ(okFast, okPlain) << round;
        if (!okFast)
            continue;
        ++read;
        EXPECT_EQ(rf.GetPos(), rp.GetPos()) << round;
        ExpectSameCurve(fast, plain, round);

        // The table check the read answered holds; a chain of lines on a
        // table is always answered.
        const bool inTable = plain.IsRefInTable(nPnt, nUv);
        bool allLines = true, pntEach = true;
        for (const Seg* s : plain.Seg()) {
            allLines &= s->IsLSEG();
            pntEach &= s->IsRefInTable(nPnt, nUv, true);
        }
        if (fast.IsImportInTable()) {
            ++answered;
            EXPECT_TRUE(inTable) << round;
        }
        if (fast.IsReadInTable(true)) {
            EXPECT_TRUE(pntEach) << round;
        }
        if (table && allLines) {
            EXPECT_EQ(fast.IsImportInTable(), inTable) << round;
            EXPECT_EQ(fast.IsReadInTable(true), pntEach) << round;
        }
        EXPECT_EQ(plain.IsImportInTable(), false) << round;

        EXPECT_EQ(RecordBytes(fast), bytes) << round;  // the same bytes written back
    }
    EXPECT_GT(read, 500);
    EXPECT_GT(answered, 50);
}

// A read onto a curve that holds segments already appends them, the box
// and closed flag taken over the whole chain, as the plain steps do.
TEST_F(CurveReadRandom, ReadOntoSegmentsAppendsAsThePlainSteps) {
    for (int round = 0; round < 60; ++round) {
        Curve src(&store);
        DrawChain(src, 1 + int(rng() % 4), round % 2 == 0);
        const Bytes bytes = RecordBytes(src);
        const MemBlock m(bytes.data(), bytes.size());
        Curve fast(&store), plain(&store);
        fast.MoveSegBB(new LineSegment<double>(store, 1, 2), 1);
        plain.MoveSegBB(new LineSegment<double>(store, 1, 2), 1);
        MemBlockR rf(m), rp(m);
        const bool ok = fast.Import(rf, kVer);
        ASSERT_EQ(ok, PlainRead(plain, rp)) << round;
        if (ok)
            ExpectSameCurve(fast, plain, round);
        EXPECT_FALSE(fast.IsImportInTable()) << round;
    }
}

}  // namespace

}  // namespace CurveReadTest
