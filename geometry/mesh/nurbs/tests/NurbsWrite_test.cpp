#include <gtest/gtest.h>

#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "geometry/mesh/nurbs/tests/NurbsRandomModel.h"
#include "geometry/mesh/tests/TestFace.h"

namespace {

using V = Vec3<double>;
using Chain = Container<BaseSeg<double>>;
using Bytes = std::vector<unsigned char>;

Bytes StreamBytes(const MemBlock& s) {
    Bytes b(size_t(s.GetSize()));
    MemBlockR r(s);
    if (!b.empty())
        r.ReadNextRaw(b.data(), b.size());
    return b;
}

using nurbsmodeltest::RandomModel;

// Writes m after a prefix of prefix bytes (so that the pieces land across
// block boundaries at odd places), alone or on the pool.
Bytes Written(const Nurbs<double>& m, int workers, int minElems, size_t prefix, bool* ok = nullptr) {
    MemBlock s;
    MemBlockW w(s);
    const Bytes head(prefix, 0xA5);
    if (prefix)
        w.WriteNextRaw(head.data(), head.size());
    const bool wrote = m.ExportWorkers(w, workers, minElems);
    if (ok)
        *ok = wrote;
    return StreamBytes(s);
}

class NurbsWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nurbsmodeltest::RegisterKinds()); }
};

}  // namespace

// The pool's write holds the bytes of the one-thread write, whatever the
// model (empty, one element, many of every kind) and the worker count, at
// any place in the stream.
TEST_F(NurbsWrite, PoolWritesTheBytesOfTheOneThreadWrite) {
    struct Case {
        int elems;
        size_t prefix;
    };
    for (const Case c :
         {Case{0, 0}, Case{1, 3}, Case{2, 1023}, Case{17, 1024}, Case{300, 5}, Case{2500, 777}}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << c.elems << " elements, seed " << seed);
            Nurbs<double> m;
            RandomModel(seed * 7919u + unsigned(c.elems)).Fill(m, c.elems);
            bool ok = false;
            const Bytes one = Written(m, 1, 0, c.prefix, &ok);
            ASSERT_TRUE(ok);
            for (const int workers : {2, 3, 5}) {
                const Bytes pooled = Written(m, workers, 0, c.prefix, &ok);
                ASSERT_TRUE(ok) << workers;
                EXPECT_EQ(pooled, one) << workers;
            }
            // The model's own write, and the read of what it wrote.
            MemBlock s;
            MemBlockW w(s);
            ASSERT_TRUE(m.Export(w));
            EXPECT_EQ(StreamBytes(s), Written(m, 1, 0, 0));
        }
    }
}

// A model at the automatic size goes to the pool, and reads back.
TEST_F(NurbsWrite, LargeModelWrittenByThePoolReadsBack) {
    Nurbs<double> m;
    RandomModel(42).Fill(m, Nurbs<double>::kExportPoolMinElems + 100);
    const Bytes one = Written(m, 1, Nurbs<double>::kExportPoolMinElems, 0);
    EXPECT_EQ(Written(m, 4, Nurbs<double>::kExportPoolMinElems, 0), one);
    MemBlock s(one.data(), one.size());
    MemBlockR r(s);
    Nurbs<double> back;
    ASSERT_TRUE(back.Import(r, kNurbsDataVer));
    EXPECT_EQ(Written(back, 3, 0, 0), one);
}

namespace {

// A test face whose write fails, or throws.
class FailingFace : public TestFace {
public:
    using TestFace::TestFace;
    enum Mode { kFalse, kBadAlloc, kRuntime } mode = kFalse;
    bool Export(MemBlockW& w) const override {
        TestFace::Export(w);
        if (mode == kBadAlloc)
            throw std::bad_alloc();
        if (mode == kRuntime)
            throw std::runtime_error("broken");
        return false;
    }
};

}  // namespace

// A failed write anywhere fails the pool's whole write, leaves the stream as
// it was and lets no exception out; the one-thread write lets none out
// either.
TEST_F(NurbsWrite, FailedElementFailsTheWholeWriteAndLeavesTheStream) {
    for (const FailingFace::Mode mode :
         {FailingFace::kFalse, FailingFace::kBadAlloc, FailingFace::kRuntime}) {
        for (const double where : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " at " << where);
            Nurbs<double> m;
            RandomModel model(5);
            const int before = int(where * 400);
            model.AddElems(m, before);
            auto* f = new FailingFace(m.pnts, {0, 1});
            f->mode = mode;
            f->elemIndex = m.elems.Count();
            m.elems.Add(f, 64);
            model.AddElems(m, 400 - before);
            model.Finish(m);
            for (const int workers : {1, 3}) {
                MemBlock s;
                MemBlockW w(s);
                const Bytes head(1500, 0x5A);
                w.WriteNextRaw(head.data(), head.size());
                bool wrote = true;
                EXPECT_NO_THROW(wrote = m.ExportWorkers(w, workers, 0));
                EXPECT_FALSE(wrote);
                if (workers > 1) {
                    EXPECT_EQ(StreamBytes(s), head);
                }
            }
        }
    }
}
