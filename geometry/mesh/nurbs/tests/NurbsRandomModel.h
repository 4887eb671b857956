/*
 * Builds a pseudo-random Nurbs model from a seed, for tests that write a model and read it back.
 * Fill adds the elements and then the UV entries and names; Make builds one element by kind, and
 * its points come from Point, which sometimes reuses old ones. All draws come from one generator,
 * so the order of calls is part of the result: an added, removed or reordered draw changes the
 * rest of the model for that seed. The shapes are valid as data but need not make geometric sense.
 */
#pragma once
// A random model of every kind a block holds, for the block's write and read
// tests.

#include <random>
#include <vector>

#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"

namespace nurbsmodeltest {

// A random model of the kinds a block holds, drawn from the cases a write
// must keep: weights other than 1 (rational curves and surfaces), flat
// surfaces with holes, elements sharing points and points repeated at one
// position, UV entries, empty slots in the element list.
class RandomModel {
    using V = Vec3<double>;
    using Chain = Container<BaseSeg<double>>;

public:
    explicit RandomModel(unsigned seed) : m_rng(seed) {}

    // Call it once per model: Finish appends its names each time, while AddElems can be repeated
    // because it numbers from the current count.
    void Fill(Nurbs<double>& m, int elems) {
        AddElems(m, elems);
        Finish(m);
    }
    void AddElems(Nurbs<double>& m, int elems) {
        for (int i = 0; i < elems; ++i) {
            // 0 is a curve, 1 a flat surface, 2 a Bezier surface, 3 and 4 both a NURBS surface
            // (the default case of Make), and 5 an empty slot.
            const int kind = Pick(6);
            if (kind == 5) {
                m.elems.Add(nullptr, 64);
                continue;
            }
            Element<double>* e = Make(m, kind);
            e->elemIndex = m.elems.Count();
            // Gives -1, 0 or 1: no material, or one of the two names Finish adds.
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
            // Drawn into variables first, which fixes u before v.
            const double u = Real(), v = Real();
            m.pnts.uvs.Add(PntUv<double>{map, u, v}, 4);
        }
        // A model of empty slots alone has no points, so there may be nothing to attach the
        // entries to.
        if (uvs > 0 && m.pnts.Count() > 0)
            m.pnts[0].uv = Interval(0, uvs);
        m.uvNames.Add(new DynamicString<char>("uv"), 2);
        m.uvNames.Add(new DynamicString<char>("uv2"), 2);
        m.matNames.Add(new DynamicString<char>("a"), 2);
        m.matNames.Add(new DynamicString<char>("b"), 2);
    }

private:
    // Gives 0 to n - 1. n must be at least 1, since the distribution needs a range that is not
    // reversed.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    double Real() { return std::uniform_real_distribution<double>(-10, 10)(m_rng); }
    // Stays above zero, as rational shapes divide by a sum of weights.
    double Weight() { return std::uniform_real_distribution<double>(0.25, 4)(m_rng); }

    // A point of its own, or (one time in four) one already there: shared
    // by elements, or a new point at an old point's position.
    int Point(Nurbs<double>& m) {
        const int have = m.pnts.Count();
        // The count is tested first, so Pick is not asked for a point of an empty table.
        if (have > 0 && Pick(4) == 0) {
            const int old = Pick(have);
            if (Pick(2) == 0)
                return old;
            // Held by value, because AddPoint may grow the table while the position is in use.
            const V at = m.pnts.Pos(old);
            return m.pnts.AddPoint(at, 256);
        }
        // Three separate draws: as arguments of one call their order would be left to the
        // compiler, and a seed could give different points.
        const double x = Real(), y = Real(), z = Real();
        return m.pnts.AddPoint(V(x, y, z), 256);
    }

    Chain* Ring(Nurbs<double>& m, int n) {
        std::vector<int> idx;
        for (int k = 0; k < n; ++k)
            idx.push_back(Point(m));
        // Qualified because this method hides the free function of the same name.
        return nurbsmodeltest::Ring(m.pnts, idx);
    }

    Element<double>* Make(Nurbs<double>& m, int kind) {
        switch (kind) {
            case 0: {
                auto* chain = new Chain;
                const int segs = 1 + Pick(12);
                // Each segment draws its own points, so neighbours in the chain usually do not
                // meet.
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
                        // A line uses the first two points; the others drawn for it stay in the
                        // table.
                        const int a = idx[0], b = idx[1];
                        s = new LineSegment<double>(m.pnts, a, b);
                    } else if (Pick(2) == 0 && n >= 4) {
                        s = curvetest::Cubic(m.pnts, {idx[0], idx[1], idx[2], idx[3]});
                    } else {
                        // Closed ones (their knots not clamped) now and then.
                        const bool closed = n >= 3 && Pick(4) == 0;
                        // The degree is n - 1 but at most 3: two points give 1, three give 2, four
                        // or five give 3.
                        s = new NurbsSegment<double>(m.pnts, idx, &w, e_p(n - 1 < 3 ? n - 1 : 3), closed);
                    }
                    s->RefreshBox();
                    chain->Add(s, segs);
                }
                auto* c = new NurbsCurve<double>(m.pnts, *chain, Pick(2) == 0);
                // The curve must not refer to the chain after its constructor, as the chain ends
                // here.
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
                        // Drawn once and kept, so that the position and the index belong to the
                        // same point.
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
                        // Index before weight, in separate statements, keeps the draws in a fixed
                        // order.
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

}  // namespace nurbsmodeltest
