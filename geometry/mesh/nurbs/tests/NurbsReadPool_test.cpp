#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "foundation/tests/BlockBytes.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "geometry/mesh/nurbs/tests/NurbsRandomModel.h"

namespace NurbsReadPoolTest {

using Bytes = std::vector<unsigned char>;
using nurbsmodeltest::RandomModel;

Bytes Written(const Nurbs<double>& m) {
    MemBlock s;
    MemBlockW w(s);
    EXPECT_TRUE(m.ExportWorkers(w, 1, 0));
    return foundtest::Bytes(s);
}

Bytes RandomBytes(unsigned seed, int elems) {
    Nurbs<double> m;
    RandomModel(seed).Fill(m, elems);
    return Written(m);
}

// A small model a failed read must leave as it was.
struct Before {
    explicit Before(unsigned seed) {
        RandomModel(seed).Fill(m, 4);
        bytes = Written(m);
    }
    Nurbs<double> m;
    Bytes bytes;
};

// Bytes kept around the block: a reader must stop exactly at its end.
constexpr size_t kLead = 5, kTail = 9;

// The model's bytes between a lead and a tail, in a stream of blocks of
// blockSize bytes (small blocks put the nets and lines across them).
struct Stream {
    explicit Stream(const Bytes& model, uint64_t blockSize) : s(blockSize) {
        MemBlockW w(s);
        const Bytes lead(kLead, 0x11), tail(kTail, 0x22);
        w.WriteNextRaw(lead.data(), lead.size());
        if (!model.empty())
            w.WriteNextRaw(model.data(), model.size());
        w.WriteNextRaw(tail.data(), tail.size());
    }
    MemBlock s;
};

struct Read {
    bool ok = false;
    uint64_t end = 0;  // where the reader stood after the read
};

Read ReadInto(Nurbs<double>& m, const MemBlock& s, int workers) {
    MemBlockR r(s);
    EXPECT_TRUE(r.Skip(kLead));
    Read out;
    EXPECT_NO_THROW(out.ok = m.ImportWorkers(r, kNurbsDataVer, workers, 0));
    out.end = r.GetPos();
    return out;
}

// Element by element: kind, place, header and box bit for bit; then the
// whole model by its bytes.
void ExpectSameModel(const Nurbs<double>& a, const Nurbs<double>& b) {
    ASSERT_EQ(a.elems.Count(), b.elems.Count());
    for (int i = 0; i < a.elems.Count(); ++i) {
        const Element<double>* x = a.elems[i];
        const Element<double>* y = b.elems[i];
        ASSERT_TRUE(x && y) << i;
        EXPECT_EQ(x->Type(), y->Type()) << i;
        EXPECT_EQ(y->elemIndex, i);
        EXPECT_EQ(x->mat, y->mat) << i;
        EXPECT_EQ(x->sketch, y->sketch) << i;
        EXPECT_EQ(y->points, &b.pnts) << i;
        EXPECT_EQ(x->IsValid(), y->IsValid()) << i;
        EXPECT_EQ(x->box.set, y->box.set) << i;
        EXPECT_EQ(std::memcmp(&x->box.min, &y->box.min, sizeof(x->box.min)), 0) << i;
        EXPECT_EQ(std::memcmp(&x->box.max, &y->box.max, sizeof(x->box.max)), 0) << i;
    }
    EXPECT_EQ(Written(a), Written(b));
}

class NurbsReadPool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nurbsmodeltest::RegisterKinds()); }
    void TearDown() override { EXPECT_TRUE(nurbsmodeltest::RegisterKinds()); }
};

// The pool's read is the plain loop's: same elements in the same order, the
// same boxes and bytes, the reader at the same place, whatever the worker
// count, the stream's block size and the model (one element, fewer
// elements than runs, thousands of every kind).
TEST_F(NurbsReadPool, ReadsThePlainLoopsModel) {
    for (const int elems : {1, 7, 300, 2000}) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            Nurbs<double> m;
            RandomModel(seed * 104729u + unsigned(elems)).Fill(m, elems);
            const Bytes bytes = Written(m);
            for (const uint64_t blockSize : {uint64_t(64), uint64_t(1024), uint64_t(1) << 16}) {
                SCOPED_TRACE(testing::Message()
                             << elems << " elements, seed " << seed << ", blocks of " << blockSize);
                const Stream s(bytes, blockSize);
                Nurbs<double> plain;
                const Read one = ReadInto(plain, s.s, 1);
                ASSERT_TRUE(one.ok);
                EXPECT_EQ(one.end, kLead + bytes.size());
                for (const int workers : {2, 3, 5}) {
                    Nurbs<double> pooled;
                    const Read many = ReadInto(pooled, s.s, workers);
                    ASSERT_TRUE(many.ok) << workers;
                    EXPECT_EQ(many.end, one.end) << workers;
                    ExpectSameModel(plain, pooled);
                }
            }
        }
    }
}

// Each kind's skip steps over exactly the bytes its read takes, whatever
// the stream's block size. A skip off by a byte fails no read (the plain
// loop then answers), so only this shows it: every large read would go
// back to one thread unnoticed.
TEST_F(NurbsReadPool, EachKindsSkipEndsWhereItsReadEnds) {
    Nurbs<double> m;
    RandomModel(77).Fill(m, 400);
    const Bytes bytes = Written(m);
    for (const uint64_t blockSize : {uint64_t(64), uint64_t(1024), uint64_t(1) << 16}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << blockSize);
        const Stream s(bytes, blockSize);
        MemBlockR r(s.s);
        ASSERT_TRUE(r.Skip(kLead));
        Nurbs<double> table;
        ASSERT_TRUE(table.pnts.Import(r, kNurbsDataVer));
        int32_t n = 0;
        ASSERT_TRUE(r.ReadNext(n));
        ASSERT_GT(n, 0);
        bool kinds[8] = {};
        for (int32_t i = 0; i < n; ++i) {
            int32_t type = 0;
            ASSERT_TRUE(r.ReadNext(type)) << i;
            ASSERT_TRUE(type >= 0 && type < 8) << i;
            const Nurbs<double>::ElemSkip skip = Nurbs<double>::ElemSkipOf(type);
            const Nurbs<double>::ElemFactory make = Nurbs<double>::ElemFactoryOf(type);
            ASSERT_TRUE(skip && make) << i << " kind " << type;
            MemBlockR stepped = r;
            ASSERT_TRUE(skip(stepped, kNurbsDataVer)) << i << " kind " << type;
            std::unique_ptr<Element<double>> e(make(table.pnts));
            ASSERT_TRUE(e && e->Import(r, kNurbsDataVer)) << i << " kind " << type;
            EXPECT_EQ(stepped.GetPos(), r.GetPos()) << i << " kind " << type;
            kinds[type] = true;
        }
        for (const int kind :
             {e_ElemType_Curve, e_ElemType_FlatSurface, e_ElemType_BezierSurface, e_ElemType_NurbsSurface})
            EXPECT_TRUE(kinds[kind]) << "no element of kind " << kind;
    }
}

// A damaged block (cut anywhere, a count or an index made hostile, a kind
// word made unknown) fails the pool's read exactly when it fails the plain
// loop's, leaving the model as it was; when both read it, they read the
// same model.
TEST_F(NurbsReadPool, DamagedBlocksFailAsThePlainLoopFails) {
    const Bytes bytes = RandomBytes(77, 160);
    const Before before(5);
    const auto check = [&](const Bytes& damaged) {
        const Stream s(damaged, 256);
        Nurbs<double> plain;
        const Read one = ReadInto(plain, s.s, 1);
        for (const int workers : {2, 4}) {
            Nurbs<double> pooled;
            pooled.CopyNurbs(before.m);
            const Read many = ReadInto(pooled, s.s, workers);
            ASSERT_EQ(many.ok, one.ok) << workers;
            if (one.ok) {
                EXPECT_EQ(many.end, one.end);
                ExpectSameModel(plain, pooled);
            } else {
                EXPECT_EQ(Written(pooled), before.bytes);
            }
        }
    };
    // Every cut, in steps that land on all offsets within a record.
    for (size_t cut = 0; cut < bytes.size(); cut += 149) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        check(Bytes(bytes.begin(), bytes.begin() + long(cut)));
    }
    std::mt19937 rng(2024);
    const int32_t hostile[] = {-1, -2, 0, 1, 7, 0x7fffffff, 0x40000000, int32_t(0x80000000), 100000};
    for (int trial = 0; trial < 150; ++trial) {
        Bytes damaged = bytes;
        const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 4)(rng);
        const int32_t v = hostile[std::uniform_int_distribution<size_t>(0, std::size(hostile) - 1)(rng)];
        std::memcpy(damaged.data() + at, &v, sizeof(v));
        SCOPED_TRACE(testing::Message() << "word " << v << " at " << at);
        check(damaged);
    }
}

// A kind registered without a skip leaves the model to the plain loop.
TEST_F(NurbsReadPool, KindWithoutSkipReadsPlainly) {
    const Stream s(RandomBytes(9, 400), 1024);
    Nurbs<double> plain;
    ASSERT_TRUE(ReadInto(plain, s.s, 1).ok);
    ASSERT_TRUE(Nurbs<double>::RegisterElemType(e_ElemType_FlatSurface,
                                                Nurbs<double>::ElemFactoryOf(e_ElemType_FlatSurface)));
    EXPECT_EQ(Nurbs<double>::ElemSkipOf(e_ElemType_FlatSurface), nullptr);
    Nurbs<double> pooled;
    ASSERT_TRUE(ReadInto(pooled, s.s, 3).ok);
    ExpectSameModel(plain, pooled);
}

// A curve whose read throws from its nth call on (counted over all
// threads), so that the plain loop throws too.
std::atomic<int> s_throwAt{1 << 30};

class ThrowingCurve : public NurbsCurve<double> {
public:
    using NurbsCurve<double>::NurbsCurve;
    bool Import(MemBlockR& r, double version) override {
        if (s_throwAt.fetch_sub(1) <= 0)
            throw std::bad_alloc();
        return NurbsCurve<double>::Import(r, version);
    }
};

Element<double>* MakeThrowingCurve(Points<double>& table) {
    return new ThrowingCurve(&table);
}

// An exception in any run's element fails the whole read without leaving
// the reader or a worker, and the model stays as it was.
TEST_F(NurbsReadPool, ThrowingElementFailsTheWholeRead) {
    const Stream s(RandomBytes(31, 600), 1024);
    const Before before(6);
    ASSERT_TRUE(Nurbs<double>::RegisterElemType(e_ElemType_Curve, &MakeThrowingCurve,
                                                Nurbs<double>::ElemSkipOf(e_ElemType_Curve)));
    for (const int at : {0, 25, 60}) {
        SCOPED_TRACE(testing::Message() << "throws at curve " << at);
        for (const int workers : {1, 3}) {
            s_throwAt = at;
            Nurbs<double> pooled;
            pooled.CopyNurbs(before.m);
            EXPECT_FALSE(ReadInto(pooled, s.s, workers).ok);
            EXPECT_EQ(Written(pooled), before.bytes);
        }
    }
    s_throwAt = 1 << 30;
}

}  // namespace NurbsReadPoolTest
