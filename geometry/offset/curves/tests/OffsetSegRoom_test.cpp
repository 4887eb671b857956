// The older offset's segments keep their parameters and knots in their own
// few slots while those fit, and their blocks go back to the thread for the
// next offset: the segments must answer as copies on the heap do, and a
// run on kept blocks as the first run did.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/curves/OffsetLegacy.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/curves/tests/OffsetTestUtil.h"

namespace OffsetSegRoomTest {

namespace {

using namespace offtest;
using OSL = OffsetSegLegacy<double>;

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const V3& a, const V3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// A closed outline of n corners around a wavy circle: nearly straight
// corners (folded connections), sharp ones, repeated points and short edges.
void Outline(Container<Seg>& out, std::mt19937& rng, int n, double scale) {
    std::uniform_real_distribution<double> u(0, 1);
    DynamicArray<V3> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.3 * u(rng)) / n;
        const double r = scale * (1 + (u(rng) < 0.2 ? 0.3 * u(rng) : 0.01 * u(rng)));
        v.Add(V3(r * std::cos(a), r * std::sin(a), 0), n);
        if (u(rng) < 0.05)
            v.Add(v.Last(), n);  // a repeated point: a line of no length
    }
    for (int i = 0; i < v.Count(); ++i)
        out.Add(new LineSegment<double>(v[i], v[(i + 1) % v.Count()]), v.Count());
}

// A chain of lines, arcs and cubics, the arcs' and cubics' knots and fit
// parameters past the segments' own slots.
void Mixed(Container<Seg>& out, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    V3 at(0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const int kind = int(3 * u(rng));
        if (kind == 0) {
            const V3 to = at + V3(1 + 2 * u(rng), u(rng) - 0.5, 0);
            out.Add(new LineSegment<double>(at, to), 8);
            at = to;
        } else if (kind == 1) {
            const double r = 1 + u(rng), sweep = 0.5 + u(rng);
            Seg* arc = MakeArc(at + V3(0, r, 0), r, -M_PI / 2, sweep);
            out.Add(arc, 8);
            arc->CalcEndPos(at);
        } else {
            const V3 to = at + V3(3, 0, 0);
            out.Add(MakeSpline({at, at + V3(1, 0.3 * u(rng), 0), at + V3(2, -0.3 * u(rng), 0), to}), 8);
            at = to;
        }
    }
}

NOffsetParam Param(double dist, int side) {
    return OffsetParamOf(dist, side, 1e-4);
}

// Every segment answers as its copy on the heap: same knots, same points
// along it, to the bit; slots borrowed exactly while the values fit.
void ExpectAsHeapCopies(const Container<Seg>& out, const char* what) {
    for (int i = 0; i < out.Count(); ++i) {
        const auto* s = dynamic_cast<const OSL*>(out[i]);
        ASSERT_NE(s, nullptr) << what;
        EXPECT_EQ(s->params.IsBorrowed(), s->params.Count() <= OSL::kOwnParams) << what << " " << i;
        EXPECT_EQ(s->knot.IsBorrowed(), s->knot.Count() <= OSL::kOwnKnots) << what << " " << i;
        EXPECT_EQ(s->cp.IsBorrowed(), s->Count() <= OSL::kOwnCp) << what << " " << i;
        const NurbsSegment<double> heap(*s);
        EXPECT_FALSE(heap.knot.IsBorrowed());
        EXPECT_FALSE(heap.cp.IsBorrowed());
        ASSERT_EQ(heap.Count(), s->Count()) << what << " " << i;
        for (int k = 0; k < s->Count(); ++k)
            EXPECT_TRUE(std::memcmp(&heap.cp[k].pw, &s->cp[k].pw, sizeof(heap.cp[k].pw)) == 0 &&
                        heap.cp[k].IsEqualId(s->cp[k]))
                << what << " " << i << " point " << k;
        EXPECT_TRUE(SameBits(heap.box.min, s->box.min) && SameBits(heap.box.max, s->box.max))
            << what << " " << i;
        ASSERT_EQ(heap.knot.Count(), s->knot.Count()) << what << " " << i;
        for (int k = 0; k < s->knot.Count(); ++k)
            EXPECT_TRUE(SameBits(heap.knot[k], s->knot[k])) << what << " " << i << " knot " << k;
        for (int k = 0; k <= 8; ++k) {
            const double t = s->StartT() + (s->EndT() - s->StartT()) * k / 8;
            V3 a, b;
            s->CalcPnt(a, t);
            heap.CalcPnt(b, t);
            EXPECT_TRUE(SameBits(a, b)) << what << " " << i << " at " << t;
        }
    }
}

void ExpectSame(const Container<Seg>& a, const Container<Seg>& b, const char* what) {
    ASSERT_EQ(a.Count(), b.Count()) << what;
    for (int i = 0; i < a.Count(); ++i) {
        const auto &x = static_cast<const OSL&>(*a[i]), &y = static_cast<const OSL&>(*b[i]);
        EXPECT_EQ(x.kind, y.kind) << what << " " << i;
        EXPECT_EQ(x.id, y.id) << what << " " << i;
        ASSERT_EQ(x.params.Count(), y.params.Count()) << what << " " << i;
        for (int k = 0; k < x.params.Count(); ++k)
            EXPECT_TRUE(SameBits(x.params[k], y.params[k])) << what << " " << i;
        ASSERT_EQ(x.Count(), y.Count()) << what << " " << i;
        for (int k = 0; k < x.Count(); ++k)
            EXPECT_TRUE(SameBits(x.cp[k].pw.x, y.cp[k].pw.x) && SameBits(x.cp[k].pw.y, y.cp[k].pw.y) &&
                        SameBits(x.cp[k].pw.w, y.cp[k].pw.w))
                << what << " " << i << " point " << k;
        ASSERT_EQ(x.knot.Count(), y.knot.Count()) << what << " " << i;
        for (int k = 0; k < x.knot.Count(); ++k)
            EXPECT_TRUE(SameBits(x.knot[k], y.knot[k])) << what << " " << i;
        EXPECT_EQ(x.knot.p, y.knot.p) << what << " " << i;
        EXPECT_EQ(x.box.set, y.box.set) << what << " " << i;
        EXPECT_TRUE(SameBits(x.box.min, y.box.min) && SameBits(x.box.max, y.box.max)) << what << " " << i;
    }
}

TEST(OffsetSegRoom, SegmentsAnswerAsHeapCopiesAndKeptBlocksRepeatTheRun) {
    std::mt19937 rng(61);
    for (int round = 0; round < 9; ++round) {
        Container<Seg> src;
        const bool lines = round % 3 != 2;
        if (lines)
            Outline(src, rng, round < 4 ? 40 : 300, round % 2 ? 1e-3 : 1e4);
        else
            Mixed(src, rng);
        const double d = (lines ? (round % 2 ? 1e-5 : 50.0) : 0.2) * (round % 4 < 2 ? 1 : -1);
        const NOffsetParam p = Param(d, round % 2);
        const bool closed = lines;
        auto first = std::make_unique<Container<Seg>>();
        OSL::OffsetLegacy(true, *first, src, p, closed, nullptr, 1e-9);
        ASSERT_GT(first->Count(), 0) << "round " << round;
        ExpectAsHeapCopies(*first, "first");
        // Again while the first run's segments live, and after they are
        // gone (on the blocks they gave back).
        Container<Seg> second, third;
        OSL::OffsetLegacy(true, second, src, p, closed, nullptr, 1e-9);
        ExpectSame(*first, second, "second");
        Container<Seg> plain;
        OSL::OffsetLegacy(true, plain, src, p, closed, nullptr, 1e-9, OSL::kLinesPlain);
        ExpectSame(*first, plain, "plain");
        first.reset();
        OSL::OffsetLegacy(true, third, src, p, closed, nullptr, 1e-9);
        ExpectSame(second, third, "third");
        ExpectAsHeapCopies(third, "third");
    }
}

// A segment's parameters, knots and control points grow from its own slots
// to the heap keeping their values.
TEST(OffsetSegRoom, ParamsKnotsAndPointsGrowPastTheOwnSlots) {
    OSL s;
    EXPECT_TRUE(s.params.IsBorrowed());
    EXPECT_TRUE(s.knot.IsBorrowed());
    EXPECT_TRUE(s.cp.IsBorrowed());
    for (int i = 0; i < 7; ++i)
        s.params.Add(0.5 * i, 2);
    EXPECT_FALSE(s.params.IsBorrowed());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.params[i], 0.5 * i);
    std::unique_ptr<Seg> arc(MakeArc(V3(), 2, 0, 3));  // more than one span: more than four knots
    s.Copy(*arc, false);
    ASSERT_GT(s.knot.Count(), OSL::kOwnKnots);
    EXPECT_FALSE(s.knot.IsBorrowed());
    EXPECT_FALSE(s.cp.IsBorrowed());
    const auto& a = static_cast<const NurbsSegment<double>&>(*arc);
    ASSERT_EQ(s.knot.Count(), a.knot.Count());
    for (int k = 0; k < a.knot.Count(); ++k)
        EXPECT_EQ(s.knot[k], a.knot[k]);
    ASSERT_EQ(s.Count(), a.Count());
    for (int k = 0; k < a.Count(); ++k) {
        V3 x, y;
        s.CalcCp(x, k);
        a.CalcCp(y, k);
        EXPECT_TRUE(SameBits(x, y)) << k;
        EXPECT_EQ(s.cp[k].Weight(), a.cp[k].Weight()) << k;
    }
    OSL line;
    line.AllocLine(V3(0, 0, 0), V3(1, 0, 0));
    EXPECT_TRUE(line.knot.IsBorrowed());
    EXPECT_TRUE(line.cp.IsBorrowed());
    EXPECT_EQ(line.knot.Count(), 4);
    // Back to a line after the heap: the heap block is kept.
    s.AllocLine(V3(0, 0, 0), V3(2, 0, 0));
    EXPECT_FALSE(s.cp.IsBorrowed());
    EXPECT_EQ(s.Count(), 2);
}

// A line made in place on a fresh segment is AllocLine's to the bit, on the
// hard values too (signed zeros, a point twice, huge and tiny, not finite);
// a segment that holds values already goes the plain way.
TEST(OffsetSegRoom, MakeLineIsAllocLineToTheBit) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double vals[] = {0.0, -0.0, 1.0, -3.5, 1e-300, -1e300, 1.0 / 3.0, inf, -inf, nan};
    std::mt19937 rng(7);
    auto pick = [&] { return vals[rng() % 10]; };
    for (int round = 0; round < 400; ++round) {
        const V3 s(pick(), pick(), pick());
        const V3 e = round % 5 == 0 ? s : V3(pick(), pick(), pick());
        const double t0 = pick(), t1 = pick();
        OSL made, plain;
        if (round % 7 == 0) {  // not fresh: the plain way on both
            made.AllocLine(e, s);
            made.params.Add(2.0, 2);
            plain.AllocLine(e, s);
            plain.params.Add(2.0, 2);
        }
        made.MakeLine(s, e, t0, t1);
        plain.AllocLine(s, e);
        plain.params.Add(t0, 2);
        plain.params.Add(t1, 2);
        ASSERT_EQ(made.Count(), plain.Count());
        for (int k = 0; k < plain.Count(); ++k) {
            EXPECT_EQ(std::memcmp(&made.cp[k].pw, &plain.cp[k].pw, sizeof(plain.cp[k].pw)), 0) << round;
            EXPECT_TRUE(made.cp[k].IsEqualId(plain.cp[k])) << round;
        }
        ASSERT_EQ(made.knot.Count(), plain.knot.Count());
        EXPECT_EQ(made.knot.p, plain.knot.p);
        for (int k = 0; k < plain.knot.Count(); ++k)
            EXPECT_TRUE(SameBits(made.knot[k], plain.knot[k])) << round;
        ASSERT_EQ(made.params.Count(), plain.params.Count());
        for (int k = 0; k < plain.params.Count(); ++k)
            EXPECT_TRUE(SameBits(made.params[k], plain.params[k])) << round;
        EXPECT_EQ(made.box.set, plain.box.set);
        EXPECT_TRUE(SameBits(made.box.min, plain.box.min) && SameBits(made.box.max, plain.box.max)) << round;
        EXPECT_EQ(made.closed, plain.closed);
        EXPECT_EQ(made.cp.IsBorrowed(), plain.cp.IsBorrowed());
    }
}

}  // namespace

}  // namespace OffsetSegRoomTest
