#include <gtest/gtest.h>

#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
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

// A random model of the kinds a block holds, drawn from the cases a write
// must keep: weights other than 1 (rational curves and surfaces), flat
// surfaces with holes, elements sharing points and points repeated at one
// position, UV entries, empty slots in the element list.
class RandomModel {
public:
    explicit RandomModel(unsigned seed) : m_rng(seed) {}

    void Fill(Nurbs<double>& m, int elems) {
        AddElems(m, elems);
        Finish(m);
    }
    void AddElems(Nurbs<double>& m, int elems) {
        for (int i = 0; i < elems; ++i) {
            const int kind = Pick(6);
            if (kind == 5) {
                m.elems.Add(nullptr, 64);
                continue;
            }
            Element<double>* e = Make(m, kind);
            e->elemIndex = m.elems.Count();
            e->mat = Pick(3) - 1;
            e->sketch = Pick(14) - 1;
            m.elems.Add(e, 64);
        }
    }
    // UV entries and the name lists.
    void Finish(Nurbs<double>& m) {
        const int uvs = Pick(4);
        for (int k = 0; k < uvs; ++k) {
            const int map = Pick(2);
            const double u = Real(), v = Real();
            m.pnts.uvs.Add(PntUv<double>{map, u, v}, 4);
        }
        if (uvs > 0 && m.pnts.Count() > 0)
            m.pnts[0].uv = Interval(0, uvs);
        m.uvNames.Add(new DynamicString<char>("uv"), 1);
        m.matNames.Add(new DynamicString<char>("a"), 2);
        m.matNames.Add(new DynamicString<char>("b"), 2);
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    double Real() { return std::uniform_real_distribution<double>(-10, 10)(m_rng); }
    double Weight() { return std::uniform_real_distribution<double>(0.25, 4)(m_rng); }

    // A point of its own, or (one time in four) one already there: shared
    // by elements, or a new point at an old point's position.
    int Point(Nurbs<double>& m) {
        const int have = m.pnts.Count();
        if (have > 0 && Pick(4) == 0) {
            const int old = Pick(have);
            if (Pick(2) == 0)
                return old;
            const V at = m.pnts.Pos(old);
            return m.pnts.AddPoint(at, 256);
        }
        const double x = Real(), y = Real(), z = Real();
        return m.pnts.AddPoint(V(x, y, z), 256);
    }

    Chain* Ring(Nurbs<double>& m, int n) {
        std::vector<int> idx;
        for (int k = 0; k < n; ++k)
            idx.push_back(Point(m));
        return nurbsmodeltest::Ring(m.pnts, idx);
    }

    Element<double>* Make(Nurbs<double>& m, int kind) {
        switch (kind) {
            case 0: {
                auto* chain = new Chain;
                const int segs = 1 + Pick(12);
                for (int k = 0; k < segs; ++k) {
                    DynamicArray<int> idx;
                    DynamicArray<double> w;
                    const int n = 2 + Pick(4);
                    for (int j = 0; j < n; ++j) {
                        const int p = Point(m);
                        idx.Add(p, n);
                        const double wt = Weight();
                        w.Add(wt, n);
                    }
                    BaseSeg<double>* s = nullptr;
                    if (Pick(3) == 0) {
                        const int a = idx[0], b = idx[1];
                        s = new LineSegment<double>(m.pnts, a, b);
                    } else if (Pick(2) == 0 && n >= 4) {
                        s = curvetest::Cubic(m.pnts, {idx[0], idx[1], idx[2], idx[3]});
                    } else {
                        s = new NurbsSegment<double>(m.pnts, idx, &w, e_p(n - 1 < 3 ? n - 1 : 3), false);
                    }
                    s->RefreshBox();
                    chain->Add(s, segs);
                }
                auto* c = new NurbsCurve<double>(m.pnts, *chain, Pick(2) == 0);
                delete chain;
                return c;
            }
            case 1: {
                Container<Chain> loops;
                const int holes = Pick(3);
                loops.Add(Ring(m, 3 + Pick(4)), holes + 1);
                for (int h = 0; h < holes; ++h)
                    loops.Add(Ring(m, 3 + Pick(3)), holes + 1);
                return new FlatSurface<double>(m.pnts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1));
            }
            case 2: {
                auto* s = new BezierSurface<double>(&m.pnts);
                const int nu = 2 + Pick(3), nv = 2 + Pick(3);
                s->KnotUM() = BKnot<double>(nu - 1, false, nu);
                s->KnotVM() = BKnot<double>(nv - 1, false, nv);
                s->NetM().Alloc(nu, nv);
                for (int u = 0; u < nu; ++u)
                    for (int v = 0; v < nv; ++v) {
                        const int p = Point(m);
                        s->NetM()[u][v].AllocCpPnt(m.pnts.Pos(p), p);
                    }
                s->RefreshBox();
                return s;
            }
            default: {
                auto* s = new NurbsSurface<double>(&m.pnts);
                const int nu = 2 + Pick(4), nv = 2 + Pick(4);
                DynamicGrid<int> idx;
                DynamicGrid<double> w;
                idx.Alloc(nu, nv);
                w.Alloc(nu, nv);
                for (int u = 0; u < nu; ++u)
                    for (int v = 0; v < nv; ++v) {
                        idx[u][v] = Point(m);
                        w[u][v] = Weight();
                    }
                s->AllocGrid(idx, &w);
                return s;
            }
        }
    }

    std::mt19937 m_rng;
};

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
