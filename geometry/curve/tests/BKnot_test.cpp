/*
 * Checks knot vectors, the parameter lists derived from them and the lists of knots to insert,
 * against values worked out by hand or by a second way of computing them. Small fixed vectors pin
 * exact results, while generators with fixed seeds check rules over many shapes and repeat the
 * same draws on each run. A non-empty vector of m knots and degree p has n = m - p - 1 control
 * points and the range U[p] to U[n]; a closed one stores its first p control points again at the
 * end. The stream tests export into a MemBlock, or build the bytes by hand, and read them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "foundation/MemBlock.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/tests/KnotTestUtil.h"

namespace BKnotTest {

namespace {

using K = BKnot<double>;

using knottest::Make;

// Copies the values only, so that gtest can compare and print them; the degree is not included and
// tests check p separately.
std::vector<double> Vals(const DynamicArray<double>& a) {
    return std::vector<double>(a.begin(), a.end());
}

// The size check is an ASSERT, which leaves this helper before the loop can index past the shorter
// list. The calling test goes on.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-12) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "at " << i;
}

// Walks the block chain: a block with a successor counts as full, and only the last is cut at the
// fill mark. With 3-byte blocks and 8 bytes written that is 3 + 3 + 2.
std::vector<unsigned char> Bytes(const MemBlock& m) {
    std::vector<unsigned char> out;
    for (const MemBlock::Block* b = m.GetFirstBlock(); b; b = b->next) {
        const uint64_t n = b->next ? m.GetBlockSize() : m.GetFill();
        out.insert(out.end(), b->data, b->data + n);
    }
    return out;
}

// Writes the bytes as they are, with no length in front, so a test can assemble a damaged record.
// The writer ends with this call, before a reader is opened on the block.
void Put(MemBlock& m, const std::vector<unsigned char>& bytes) {
    MemBlockW w(m);
    w.WriteNextRaw(bytes.data(), bytes.size());
}

template <class V>
void Append(std::vector<unsigned char>& out, V v) {
    // Takes the value's bytes in the machine's order. The width comes from V, so callers pass
    // int32_t and double to get the 4 and 8 bytes of the stored form.
    unsigned char b[sizeof(V)];
    std::memcpy(b, &v, sizeof(V));
    out.insert(out.end(), b, b + sizeof(V));
}

// Random valid vectors whose first knot lies a step past -1.
K RandomKnot(std::mt19937& g, int p, int n, bool closed) {
    return knottest::RandomKnot(g, p, n, closed, -1.0);
}

}  // namespace

// --- building ----------------------------------------------------------------

TEST(BKnotBuild, DefaultVectors) {
    const double t = 1.0 / 3.0;
    struct Case {
        int p;
        bool closed;
        int n;
        int wantP;
        std::vector<double> want;
    };
    // An open vector has p + 1 copies of 0 and of 1 with n - p equal spans between them: n = 5, p
    // = 2 gives three spans of 1/3. A closed one has n - p spans in the range too, and its outer
    // knots continue them by a period: for p = 3, n = 6, U[0] = U[3] - 1 = -1 and U[9] = U[6] + 1
    // = 2.
    const std::vector<Case> cases = {
        {3, false, 4, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
        {2, false, 5, 2, {0, 0, 0, t, 2 * t, 1, 1, 1}},
        {3, true, 6, 3, {-1, -2 * t, -t, 0, t, 2 * t, 1, 1 + t, 1 + 2 * t, 2}},
        {1, false, 2, 1, {0, 0, 1, 1}},
        {3, false, 3, 2, {0, 0, 0, 1, 1, 1}},  // degree lowered to fit
        {1, true, 4, 1, {-t, 0, t, 2 * t, 1, 1 + t}},
        {1, true, 3, 0, {0, t, 2 * t, 1}},
    };
    for (const Case& c : cases) {
        K k(c.p, c.closed, c.n);
        EXPECT_EQ(k.p, c.wantP) << c.p << " " << c.closed << " " << c.n;
        ExpectNear(Vals(k), c.want);
    }
    K cl(3, true, 6);
    // The range ends are compared exactly: they have to be 0 and 1 themselves, not sums of thirds
    // that come close.
    EXPECT_EQ(cl[3], 0.0);
    EXPECT_EQ(cl[6], 1.0);
    K open(3, false, 7);
    EXPECT_EQ(open.StartT(), 0.0);
    EXPECT_EQ(open.EndT(), 1.0);
    EXPECT_FALSE(open.IsClosedKnot());
    EXPECT_TRUE(cl.IsClosedKnot());
}

TEST(BKnotBuild, AllocEmptyLowersTheDegreeAndNeverGoesNegative) {
    // Open vectors keep p at most n - 1 and closed ones at most n - 3, so closed n = 5 turns
    // degree 3 into 2. The knot count follows the lowered degree: n + wantP + 1 = 5 + 2 + 1 = 8.
    // With no control points there are no knots either.
    struct Case {
        int p;
        bool closed;
        int n;
        int wantP, wantM;
    };
    for (const Case& c :
         {Case{3, false, 3, 2, 6}, Case{3, true, 5, 2, 8}, Case{3, true, 3, 0, 4}, Case{3, false, 10, 3, 14},
          Case{2, false, 1, 0, 2},
          // Below the usable sizes: degree 0 in place of a wrapped 3.
          Case{3, true, 2, 0, 3}, Case{3, true, 1, 0, 2}, Case{3, false, 0, 0, 0}, Case{2, false, -5, 0, 0},
          // Degrees above the tables' 4 entries.
          Case{7, false, 10, 3, 14}}) {
        K k;
        EXPECT_EQ(k.AllocEmpty(c.p, c.closed, c.n), c.wantP) << c.p << " " << c.closed << " " << c.n;
        EXPECT_EQ(k.p, c.wantP);
        EXPECT_EQ(k.Count(), c.wantM);
    }
    // The smallest requests still give sound default vectors.
    ExpectNear(Vals(K(3, true, 2)), {0, 0.5, 1});
    ExpectNear(Vals(K(2, false, 1)), {0, 1});
    EXPECT_EQ(K(3, false, 0).Count(), 0);
}

TEST(BKnotBuild, LineKnotAndCopies) {
    K k;
    // A line of degree p gets p + 1 copies of each end and nothing between them.
    k.AllocLineKnot(3, 0.0, 1.0);
    EXPECT_EQ(k.p, 3);
    EXPECT_EQ(Vals(k), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    k.AllocLineKnot(1, 2.0, 5.0);
    EXPECT_EQ(Vals(k), (std::vector<double>{2, 2, 5, 5}));

    const K a = Make(2, {0, 0, 0, 0.2, 0.7, 1, 1, 1});
    // The flag asks for the mirrored copy: u becomes 0 + 1 - u, so 0.2 and 0.7 come back as 0.8
    // and 0.3. The subtraction rounds, hence the tolerance.
    const K r(a, true);
    EXPECT_EQ(r.p, 2);
    ExpectNear(Vals(r), {0, 0, 0, 0.3, 0.8, 1, 1, 1});
    K c;
    c = a;
    EXPECT_TRUE(c.IsEqualKnot(a));
}

// A vector on borrowed room (a segment's own slots) swapped with another:
// the values and degrees change places, each room stays with its owner and
// is never freed, and values past a room move to the heap.
TEST(BKnotBuild, SwapKeepsBorrowedRoomWithItsOwner) {
    std::mt19937 rng(3);
    // Lengths of 0 to 9 against rooms of 4 let the draws include empty, fitting and overflowing
    // lists, in mixes of owned and borrowed sides.
    std::uniform_int_distribution<int> len(0, 9), deg(0, 3), kind(0, 2);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    for (int it = 0; it < 300; ++it) {
        // The rooms are declared before the vectors, so they outlive them: locals are destroyed in
        // reverse order.
        double roomA[4], roomB[4];
        K a, b;
        const int ka = kind(rng), kb = kind(rng);  // 0 owned, else borrowed
        if (ka)
            a.Borrow(roomA, 4);
        if (kb)
            b.Borrow(roomB, 4);
        std::vector<double> va(size_t(len(rng))), vb(size_t(len(rng)));
        for (double& v : va)
            v = u(rng);
        for (double& v : vb)
            v = u(rng);
        // The fifth Add outgrows a borrowed room, so a longer list is already on the heap before
        // the swap.
        for (double v : va)
            a.Add(v, 1);
        for (double v : vb)
            b.Add(v, 1);
        const int pa = deg(rng), pb = deg(rng);
        a.p = pa;
        b.p = pb;
        a.Swap(b);
        EXPECT_EQ(Vals(a), vb) << it;
        EXPECT_EQ(Vals(b), va) << it;
        EXPECT_EQ(a.p, pb) << it;
        EXPECT_EQ(b.p, pa) << it;
        // A borrowed side keeps its room while the values fit it.
        if (ka) {
            // Both lengths count: more than 4 values of its own left the room before the swap, and
            // more than 4 incoming ones leave it during the swap. Three of its own against five
            // incoming ends on the heap.
            EXPECT_EQ(a.IsBorrowed(), va.size() <= 4 && vb.size() <= 4) << it;
        }
        if (kb) {
            EXPECT_EQ(b.IsBorrowed(), vb.size() <= 4 && va.size() <= 4) << it;
        }
        if (a.IsBorrowed()) {
            EXPECT_EQ(a.Data(), roomA) << it;
        }
        if (b.IsBorrowed()) {
            EXPECT_EQ(b.Data(), roomB) << it;
        }
        // Rooms must not travel with the values: a vector that holds values may not point into the
        // other's array.
        EXPECT_FALSE(a.Data() == roomB && a.Count() > 0) << it;
        EXPECT_FALSE(b.Data() == roomA && b.Count() > 0) << it;
    }
}

TEST(BKnotBuild, ScaleParamRange) {
    // Already on the range: nothing changes, not even unclamped outer knots.
    K k = Make(2, {-3, -1, 0, 0.5, 1, 4, 9});
    // The range is U[2] = 0 to U[4] = 1, just what is asked for. The exact comparison shows that
    // no knot was shifted by rounding.
    const auto before = Vals(k);
    k.ScaleParamRange(0, 1, false);
    EXPECT_EQ(Vals(k), before);

    K o = Make(2, {0, 0, 0, 0.25, 1, 1, 1});
    // The map is u -> 2 + 4u, so 0.25 becomes 3. The outermost knots are also compared exactly,
    // because they must equal the requested bounds without rounding.
    o.ScaleParamRange(2, 6, false);
    ExpectNear(Vals(o), {2, 2, 2, 3, 6, 6, 6});
    EXPECT_EQ(o[0], 2.0);
    EXPECT_EQ(o[6], 6.0);

    // Closed: the outer knots continue the spans of the other end.
    K c = Make(2, {-3, -1, 0, 1, 3, 4, 5, 7});  // n = 5, range [0, 4]
    // The range doubles and so do the inner knots. The outer ones follow from the new period of 8:
    // U[1] = U[4] - 8 = -2 and U[6] = U[3] + 8 = 10.
    c.ScaleParamRange(0, 8, true);
    ExpectNear(Vals(c), {-6, -2, 0, 2, 6, 8, 10, 14});
    K d = Make(2, {-9, -9, 0, 1, 3, 4, 9, 9});  // outer knots rebuilt from the inner ones
    d.ScaleParamRange(0, 8, true);
    ExpectNear(Vals(d), {-6, -2, 0, 2, 6, 8, 10, 14});
}

// --- searching ------------------------------------------------------------------

TEST(BKnotSearch, FindSpanAtEndsAndRepeatedKnots) {
    const K k = Make(3, {0, 0, 0, 0, 0.3, 0.5, 0.5, 0.8, 1, 1, 1, 1});  // n = 8
    // Span i holds U[i] <= u < U[i + 1]. Values below the range get the first span, p = 3, and
    // values at or past its end get the last, n - 1 = 7. For a repeated knot the last copy counts,
    // so 0.5 gives 6 and not 5.
    struct Case {
        double u;
        int span;
    };
    for (const Case& c : {Case{-1, 3}, Case{0, 3}, Case{0.1, 3}, Case{0.3, 4}, Case{0.4, 4},
                          Case{0.5, 6},  // right of the double knot
                          Case{0.79, 6}, Case{0.8, 7}, Case{0.99, 7}, Case{1, 7}, Case{7, 7}}) {
        EXPECT_EQ(k.FindSpan(c.u), c.span) << c.u;
    }
    // NaN answers some span of the range and does not hang.
    const int s = k.FindSpan(std::numeric_limits<double>::quiet_NaN());
    // Comparisons with NaN are false, so the span found depends on how the search branches. Only
    // the bounds p and n - 1 are checked; they keep indexing by the result inside the vector.
    EXPECT_GE(s, 3);
    EXPECT_LE(s, 7);
}

TEST(BKnotSearch, FindSpanHoldsTheParameterOverRandomVectors) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> f(0, 1);
    for (int trial = 0; trial < 300; ++trial) {
        const int p = trial % 4;
        const bool closed = trial % 3 == 0;
        // Sizes cycle with the trial number: degrees 0 to 3, at least p + 4 control points, every
        // third vector closed. That stays within the n - 3 limit for closed degrees.
        const K k = RandomKnot(g, p, p + 4 + trial % 9, closed);
        const int n = k.CpCount();
        for (int s = 0; s < 20; ++s) {
            // f is drawn from [0, 1), which keeps u off the range end, where the half-open check u
            // < U[sp + 1] could not hold.
            const double u = k.StartT() + f(g) * (k.EndT() - k.StartT());
            const int sp = k.FindSpan(u);
            ASSERT_GE(sp, k.p);
            ASSERT_LE(sp, n - 1);
            ASSERT_LE(k[sp], u);
            ASSERT_LT(u, k[sp + 1]);
        }
        // Every knot of the range finds the non-empty span that starts there.
        for (int i = k.p; i < n; ++i) {
            const int sp = k.FindSpan(k[i]);
            // With a repeated knot sp may be larger than i, so the values are compared and not the
            // indices.
            ASSERT_EQ(k[sp], k[i]);
            ASSERT_LT(k[sp], k[sp + 1]);
        }
    }
}

TEST(BKnotSearch, CalcValidTWrapsOnceOrClamps) {
    const K c(2, true, 5);  // range [0, 1]
    struct Case {
        double t, closedWant, openWant;
    };
    // Closed, t moves by one period at most: 2.5 becomes 1.5 and is still outside the range. A
    // value on either end is kept, so 1 does not turn into 0. Open, t is clamped to the range.
    for (const Case& x : {Case{-0.25, 0.75, 0}, Case{1.25, 0.25, 1}, Case{2.5, 1.5, 1}, Case{0.4, 0.4, 0.4},
                          Case{0, 0, 0}, Case{1, 1, 1}}) {
        EXPECT_DOUBLE_EQ(c.CalcValidT(x.t, true), x.closedWant) << x.t;
        EXPECT_DOUBLE_EQ(c.CalcValidT(x.t, false), x.openWant) << x.t;
    }
}

// --- reshaping --------------------------------------------------------------------

TEST(BKnotReshape, ReverseMirrorsOnTheSameRange) {
    K k = Make(3, {0, 0, 0, 0, 0.25, 0.5, 1, 1, 1, 1});
    // Each knot becomes start + end - u and the order is turned round, so 0.25 and 0.5 give 0.5
    // and 0.75. These values are exact in binary, so a second reversal brings back the very same
    // doubles.
    k.Reverse();
    EXPECT_EQ(Vals(k), (std::vector<double>{0, 0, 0, 0, 0.5, 0.75, 1, 1, 1, 1}));
    k.Reverse();
    EXPECT_EQ(Vals(k), (std::vector<double>{0, 0, 0, 0, 0.25, 0.5, 1, 1, 1, 1}));

    K c = Make(2, {-3, -1, 0, 2, 3, 4, 6, 7});  // periodic, range [0, 4]
    c.Reverse();
    EXPECT_EQ(c.StartT(), 0.0);
    EXPECT_EQ(c.EndT(), 4.0);
    EXPECT_EQ(Vals(c), (std::vector<double>{-3, -2, 0, 1, 2, 4, 5, 7}));  // U'[j] = 4 - U[7 - j]

    // A single knot of degree 0 leaves no control points and no span to mirror; the value has to
    // stay.
    K one = Make(0, {5});
    one.Reverse();
    EXPECT_EQ(Vals(one), (std::vector<double>{5}));
}

TEST(BKnotReshape, OverlapAndShiftContinueThePeriod) {
    // Cubic periodic vector with uneven spans: w = m - 2p - 1 = 4, period 5.
    const K k = Make(3, {-4, -3.5, -2, 0, 1, 1.5, 3, 5, 6, 6.5, 8});
    ASSERT_EQ(k.Period(), 5.0);
    for (int i = 0; i < k.Count(); ++i)
        EXPECT_EQ(k.CalcOverlapT(i), k[i]) << i;
    // Past the last knot the index steps back by the 4 spans of a period and the value rises by 5:
    // index 11 gives U[7] + 5 = 10, and index 24 takes four such steps to reach U[8].
    for (int i = 11; i < 25; ++i)
        EXPECT_DOUBLE_EQ(k.CalcOverlapT(i), k.CalcOverlapT(i - 4) + 5.0) << i;

    K s = k;
    // The shifted vector reads the same periodic sequence from index 2 on. It starts with -2, 0,
    // 1, and its last two knots are indices 11 and 12 of the sequence: 5 + 5 = 10 and 6 + 5 = 11.
    s.ShiftClosed(2);
    for (int j = 0; j < s.Count(); ++j)
        EXPECT_DOUBLE_EQ(s[j], k.CalcOverlapT(2 + j)) << j;
    EXPECT_EQ(s.p, 3);
    K same = k;
    same.ShiftClosed(0);
    // A negative count is not a shift the other way; the vector stays as it is, as with 0.
    same.ShiftClosed(-2);
    EXPECT_TRUE(same.IsEqualKnot(k));
}

TEST(BKnotReshape, ReverseIndicesEqualityAndNumericalSnap) {
    const K k = Make(1, {0, 0, 0.5, 1, 1});
    DynamicArray<int> idx;
    for (int i : {1, 2, 4})
        idx.Add(i, 3);
    // Index i of 5 knots becomes 4 - i in the reversed vector, and the list is turned round too so
    // that it stays ascending: 4, 2, 1 give 0, 2, 3.
    k.CalcReverseRemKnotI(idx);
    EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), (std::vector<int>{0, 2, 3}));

    K other = k;
    EXPECT_TRUE(other.IsEqualKnot(k));
    other.p = 2;
    EXPECT_FALSE(other.IsEqualKnot(k));  // same values, other degree
    other = k;
    other[2] = 0.5000001;
    EXPECT_FALSE(other.IsEqualKnot(k));

    K a = Make(2, {0, 0, 0, 0.3 + 1e-12, 0.6, 0.9 - 1e-12, 1, 1, 1});
    const K ref = Make(2, {0, 0, 0, 0.3, 0.9, 1, 1, 1});
    // Snapping goes by value and not by index, since the two vectors differ in length. A knot
    // within 1e-10 of one in ref takes that exact value; 0.6 has no partner and stays. The result
    // tells whether anything changed.
    EXPECT_TRUE(a.FixNumErrLegacy(ref, 1e-10));
    EXPECT_EQ(Vals(a), (std::vector<double>{0, 0, 0, 0.3, 0.6, 0.9, 1, 1, 1}));
    EXPECT_FALSE(a.FixNumErrLegacy(ref, 1e-10));  // nothing left to snap
    K empty;
    EXPECT_FALSE(empty.FixNumErrLegacy(ref, 1e-10));
}

TEST(BKnotReshape, KinkKnotsGiveFullMultiplicity) {
    const K k = Make(3, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1});
    DynamicArray<double> ts;
    // A parameter is listed as often as it takes to reach p + 1 = 4 copies: 0.5 has two and gets
    // two more, 0.25 gets four, and the end 1.0 already has four and gets none. The output keeps
    // the order of ts.
    ts.Add(0.5, 3);
    ts.Add(0.25, 3);
    ts.Add(1.0, 3);
    DynamicArray<double> out;
    // An entry put in beforehand shows that the output list is replaced and not extended.
    out.Add(9, 1);
    k.CalcKinksKnots(out, ts);
    EXPECT_EQ(Vals(out), (std::vector<double>{0.5, 0.5, 0.25, 0.25, 0.25, 0.25}));
    // The interval holds the first index and the length of the run of equal knots: index 5 lies in
    // the run of 4 and 5. Index 10 is one past the last knot and gives the default interval.
    EXPECT_EQ(ArrayFindNeighbourRedundantIntr(k, 5), Interval(4, 2));
    EXPECT_EQ(ArrayFindNeighbourRedundantIntr(k, 10), Interval());
    EXPECT_EQ(ArrayFindNeighbourRedundantCount(k, 0), 4);
    EXPECT_EQ(ArrayFindNeighbourRedundantCount(k, -1), 0);
    k.CalcKinksKnots(out, 0.75, 0.5);
    EXPECT_EQ(Vals(out), (std::vector<double>{0.75, 0.75, 0.75, 0.75, 0.5, 0.5}));
}

// --- helpers for merging and drawing ----------------------------------------------

TEST(BKnotHelpers, MissingKnotsSpanDivisionAndControlPointSpans) {
    DynamicArray<double> out;
    // True means that the argument has knots this vector lacks; out receives them.
    EXPECT_TRUE(Make(1, {0, 0, 1, 1}).CalcMissingKnots(out, Make(1, {0, 0, 0.5, 1, 1})));
    EXPECT_EQ(Vals(out), (std::vector<double>{0.5}));
    // Multiplicity counts: 0 stands four times in the other vector and twice here, so two copies
    // are listed. The list ends at 0.7 and holds no further copies of 1.
    EXPECT_TRUE(
        Make(1, {0, 0, 1, 1}).CalcMissingKnots(out, Make(3, {0, 0, 0, 0, 0.2, 0.2, 0.7, 1, 1, 1, 1})));
    EXPECT_EQ(Vals(out), (std::vector<double>{0, 0, 0.2, 0.2, 0.7}));
    // With nothing missing the result is false, and the list left by the previous call is emptied.
    EXPECT_FALSE(Make(1, {0, 0, 0.5, 1, 1}).CalcMissingKnots(out, Make(1, {0, 0, 1, 1})));
    EXPECT_EQ(out.Count(), 0);

    const K c = Make(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    // Each knot span is cut into 2 equal parts. The last argument leaves off the range end, so
    // true gives 4 values in place of 5.
    c.CalcSpanDivT(out, 2, false);
    EXPECT_EQ(Vals(out), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    c.CalcSpanDivT(out, 2, true);
    EXPECT_EQ(Vals(out), (std::vector<double>{0, 0.25, 0.5, 0.75}));
    c.CalcSpanDivT(out, 1, false);
    EXPECT_EQ(Vals(out), (std::vector<double>{0, 0.5, 1}));
    // An empty inner span repeats its value.
    Make(2, {0, 0, 0, 0.5, 0.5, 1, 1, 1}).CalcSpanDivT(out, 2, false);
    // The span [0.5, 0.5] still contributes its 2 values, so the count stays spans * 2 + 1 = 7.
    EXPECT_EQ(Vals(out), (std::vector<double>{0, 0.25, 0.5, 0.5, 0.5, 0.75, 1}));

    // Cut to an interval: a, every division value strictly inside, b.
    struct Cut {
        double a, b;
        std::vector<double> want;
    };
    for (const Cut& x :
         {Cut{0.1, 0.6, {0.1, 0.25, 0.5, 0.6}}, Cut{0, 1, {0, 0.25, 0.5, 0.75, 1}},
          Cut{0.25, 0.5, {0.25, 0.5}}, Cut{0.3, 0.4, {0.3, 0.4}}, Cut{-1, 0.3, {-1, 0, 0.25, 0.3}}}) {
        // A bound that is itself a division value appears once, as for 0.25 to 0.5. A bound
        // outside the range is not clamped: -1 stays, and the range start 0 then counts as a value
        // inside.
        c.CalcSpanDivT(out, x.a, x.b, 2);
        EXPECT_EQ(Vals(out), x.want) << x.a << " " << x.b;
    }

    // A control point acts on at most p + 1 spans, so 4 slots are enough for degree 3.
    StaticArray<int, 4, 4> spans;
    const K open(3, false, 6);  // spans 3, 4, 5
    // Control point i acts on spans i to i + p, cut to the range: 0 .. 3 leaves span 3, and 2 .. 5
    // leaves 3, 4, 5.
    EXPECT_EQ(open.CalcCpSpans(spans, 0), 1);
    EXPECT_EQ(spans[0], 3);
    EXPECT_EQ(open.CalcCpSpans(spans, 2), 3);
    EXPECT_EQ(std::vector<int>(spans.items, spans.items + 3), (std::vector<int>{3, 4, 5}));
    const K closed(2, true, 6);  // e = 4 spans: 2 .. 5
    // Closed, spans past the range wrap by e = 4 and are not cut. Control point 0 is the same as 4
    // and gives 4, 5, 6 -> 2; control point 5 gives 5, 6 -> 2, 7 -> 3. The order is that of the
    // unwrapped spans, so it need not ascend.
    EXPECT_EQ(closed.CalcCpSpans(spans, 0), 3);
    EXPECT_EQ(std::vector<int>(spans.items, spans.items + 3), (std::vector<int>{4, 5, 2}));
    EXPECT_EQ(closed.CalcCpSpans(spans, 5), 3);
    EXPECT_EQ(std::vector<int>(spans.items, spans.items + 3), (std::vector<int>{5, 2, 3}));
}

// --- control-point parameters --------------------------------------------------------

TEST(BKnotIso, GrevilleParameters) {
    const K k = Make(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});  // n = 6
    // The mean of the p knots after U[i]: i = 1 gives (0 + 0 + 1) / 3 and i = 4 gives (2 + 3 + 3)
    // / 3.
    const std::vector<double> want = {0, 1.0 / 3, 1, 2, 8.0 / 3, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(k.CalcFastIsoOpenT(i), want[i]) << i;
    const K d0 = Make(0, {0, 1, 2, 3});  // degree 0: the span's middle
    EXPECT_DOUBLE_EQ(d0.CalcFastIsoOpenT(1), 1.5);

    const K c(2, true, 6);  // uniform, range [0, 1], spacing 1/4
    // Control points 0 and 4 are one point a period apart. For 0 the mean is (-0.25 + 0) / 2 =
    // -0.125, which is brought into the range as 0.875.
    EXPECT_DOUBLE_EQ(c.CalcNewtonIsoT(0, true), c.CalcNewtonIsoT(4, true));
    EXPECT_DOUBLE_EQ(c.CalcNewtonIsoT(0, true), 0.875);
    EXPECT_DOUBLE_EQ(c.CalcNewtonIsoT(1, true), 0.125);
}

TEST(BKnotIso, BasisPeaks) {
    const K k = Make(3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5});  // n = 8
    // The functions at the clamped ends have their maximum on the range ends, which must come back
    // exactly.
    EXPECT_EQ(k.Iter5IsoT(0, false), 0.0);
    EXPECT_EQ(k.Iter5IsoT(7, false), 5.0);
    for (int i = 1; i < 7; ++i) {
        const double t = k.Iter5IsoT(i, false);
        EXPECT_GT(t, 0.0) << i;
        EXPECT_LT(t, 5.0) << i;
        double here, left, right;
        // The peak is judged by its neighbours: the function 1e-3 to either side must not be
        // larger, apart from a slack for rounding.
        BasisFun(i, t, k, here);
        BasisFun(i, t - 1e-3, k, left);
        BasisFun(i, t + 1e-3, k, right);
        EXPECT_GE(here, left - 1e-12) << i;
        EXPECT_GE(here, right - 1e-12) << i;
    }
    // Symmetric function on uniform knots 0..4: the centre of its bracket
    // (to the flatness of the peak in double precision).
    EXPECT_NEAR(k.Iter5IsoT(3, false), 2.0, 1e-8);
    // Degree 1: the hat's tip.
    EXPECT_EQ(Make(1, {0, 0, 0.3, 0.6, 1, 1}).Iter5IsoT(2, false), 0.6);
}

TEST(BKnotIso, ParameterListsOfOpenAndClosedVectors) {
    const K o(3, false, 5);  // 0,0,0,0,0.5,1,1,1,1
    DynamicArray<double> out;
    // One subdivision gives just the control points' parameters: (0 + 0 + 0.5) / 3 = 1/6, (0 + 0.5
    // + 1) / 3 = 0.5 and so on. A last argument of 1 drops the final value.
    o.CalcNewtonIsoT(out, 1, false, 0);
    ExpectNear(Vals(out), {0, 1.0 / 6, 0.5, 5.0 / 6, 1});
    o.CalcNewtonIsoT(out, 1, false, 1);
    ExpectNear(Vals(out), {0, 1.0 / 6, 0.5, 5.0 / 6});
    // Two subdivisions add the middle of each gap, such as 1/12 between 0 and 1/6. The gaps are
    // unequal, so the values are not evenly spaced over the range.
    o.CalcNewtonIsoT(out, 2, false, 2);
    ExpectNear(Vals(out), {0, 1.0 / 12, 1.0 / 6, 1.0 / 3, 0.5, 2.0 / 3, 5.0 / 6, 11.0 / 12, 1});

    const K c(2, true, 6);  // Greville of cp j: (2j - 1) / 8 wrapped; cp 0 -> 7/8
    // The closed list begins at control point 1 so that it ascends, and repeats its first value to
    // close the ring.
    c.CalcNewtonIsoT(out, 1, true, 0);
    ExpectNear(Vals(out), {0.125, 0.375, 0.625, 0.875, 0.125});
    EXPECT_DOUBLE_EQ(out[0], c.CalcNewtonIsoT(1, true));
    // The last gap runs from 0.875 to 0.125 + 1, so its middle is 1.0. That is the range end and
    // is not turned into 0.
    c.CalcNewtonIsoT(out, 2, true, 1);  // no end: the last gap wraps to the first
    ExpectNear(Vals(out), {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0});

    c.Calc5IsoT(out, 1, true, 1);  // not sorted: control point 0 first
    ASSERT_EQ(out.Count(), 4);
    EXPECT_NEAR(out[0], 0.875, 1e-8);
    EXPECT_NEAR(out[1], 0.125, 1e-8);
    EXPECT_GT(out[0], out[1]);
    o.Calc5IsoT(out, 1, false, 2);
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[4], 1.0);
    // Five values have 4 gaps, each cut in 3, without the end: 12 entries. Entry 3 is control
    // point 1 itself, so entry 1 lies a third of the way to it.
    o.Calc5IsoT(out, 3, false, 1);
    EXPECT_EQ(out.Count(), 12);
    EXPECT_NEAR(out[1] - out[0], (out[3] - out[0]) / 3, 1e-12);
}

// The count found without making the parameters is the count made, for
// open and closed vectors of every degree, many subdivisions and all three
// ranges, and for vectors too short to give any. A closed vector of degree
// 0 takes control point 0 where it is: one period on, it was read past the
// knots.
TEST(BKnotIso, NewtonIsoCountIsTheCountMade) {
    std::mt19937 rng(45);
    DynamicArray<double> out;
    for (int it = 0; it < 300; ++it) {
        // n counts the distinct control points; a closed vector stores p of them again and is
        // therefore built with n + p.
        const int p = int(rng() % 4), n = p + 1 + int(rng() % 6);
        const bool closed = rng() % 2 == 1 && n > p + 1;
        const K k(p, closed, n + (closed ? p : 0));
        for (int sub : {0, 1, 2, 3, 7, 512})
            for (int range = 0; range < 3; ++range) {
                k.CalcNewtonIsoT(out, sub, closed, range);
                EXPECT_EQ(k.CalcNewtonIsoCount(sub, closed, range), int64_t(out.Count()))
                    << "p " << p << " n " << n << " closed " << closed << " sub " << sub << " range "
                    << range;
            }
    }
    const K d0 = Make(0, {0, 0.25, 0.5, 1});
    d0.CalcNewtonIsoT(out, 2, true, 0);
    // Three control points have 3 gaps round the period: 3 * 2 + 1 = 7.
    EXPECT_EQ(out.Count(), 7);
    for (double t : Vals(out))
        EXPECT_TRUE(t >= 0 && t <= 1) << t;
    EXPECT_EQ(d0.CalcNewtonIsoT(0, true), 0.0);
    // Four knots at degree 3 leave 4 - 3 - 1 = 0 control points; the count and the list have to
    // agree here too.
    const K none = Make(3, {0, 0, 0, 1});
    none.CalcNewtonIsoT(out, 4, false, 2);
    EXPECT_EQ(none.CalcNewtonIsoCount(4, false, 2), int64_t(out.Count()));
}

TEST(BKnotIso, LegacyIndexItems) {
    DynamicArray<IdxItem<double>> items;
    K(3, false, 5).LegacyIsoIdxT(items, false, true);
    ASSERT_EQ(items.Count(), 5);
    const std::vector<double> want = {0, 1.0 / 6, 0.5, 5.0 / 6, 1};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(items[j].i, j);
        EXPECT_NEAR(items[j].t, want[size_t(j)], 1e-15);
    }
    K(2, true, 6).LegacyIsoIdxT(items, true, true);
    // Closed, only the 4 distinct control points are listed. They come in index order, so t does
    // not ascend: item 0 has 0.875 and item 3 has 0.625.
    ASSERT_EQ(items.Count(), 4);
    EXPECT_EQ(items[0].i, 0);
    EXPECT_DOUBLE_EQ(items[0].t, 0.875);  // one period on
    EXPECT_EQ(items[3].i, 3);
    EXPECT_DOUBLE_EQ(items[3].t, 0.625);
}

TEST(BKnotIso, LegacyRanges) {
    const K o(2, false, 4);  // 0,0,0,0.5,1,1,1; G = 0, 0.25, 0.75, 1
    DynamicArray<Range<double>> r;
    o.LegacyIsoRangesT(r, false);
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r[0], Range<double>(0, 0.25));
    EXPECT_EQ(r[2], Range<double>(0.75, 1));
    // The flag turns the order of the ranges round, but low stays below high inside them.
    o.LegacyIsoRangesT(r, true);
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r[0], Range<double>(0.75, 1));
    EXPECT_EQ(r[2], Range<double>(0, 0.25));

    const K c(1, true, 4);  // -1/3, 0, 1/3, 2/3, 1, 4/3; c = 3 wrapped ranges
    c.LegacyIsoRangesT(r, false);
    ASSERT_EQ(r.Count(), 3);
    EXPECT_NEAR(r[0].low, 1.0 / 3, 1e-12);
    EXPECT_NEAR(r[0].high, 2.0 / 3, 1e-12);
    c.LegacyIsoRangesT(r, true);
    ASSERT_EQ(r.Count(), 3);
    // The wrapped range runs from 1, control point 3, to 1/3, control point 1. Its low is thus
    // above its high, so code that reads it must allow for the crossing.
    EXPECT_NEAR(r[2].low, c.CalcFastIsoOpenT(3), 1e-12);  // index 0 taken one period on
    EXPECT_NEAR(r[2].high, c.CalcFastIsoOpenT(1), 1e-12);
}

// --- iso lists and insertion lists ---------------------------------------------------

TEST(KnotIsoList, AllocSpanSearchAndQuantize) {
    const K o(3, false, 5);
    KnotIso<double> iso;
    iso.Alloc(o, 1);
    EXPECT_FALSE(iso.closed);
    EXPECT_EQ(iso.range, 1.0);
    ExpectNear(Vals(iso), {0, 1.0 / 6, 0.5, 5.0 / 6, 1});
    // The answer is the last entry not above t: 1/6 <= 0.3 < 0.5 gives 1. Before the first entry
    // of an open list it is -1.
    EXPECT_EQ(iso.CalcIsoSpanI(0.3), 1);
    EXPECT_EQ(iso.CalcIsoSpanI(-0.1), -1);
    iso.Alloc(o, 2);
    EXPECT_EQ(iso.Count(), 9);
    EXPECT_EQ(iso.density, 2u);

    const K c(2, true, 6);
    iso.Alloc(c, 1);
    EXPECT_TRUE(iso.closed);
    // A closed list starts at control point 0 with its wrapped value, unlike CalcNewtonIsoT, which
    // starts at control point 1. Its first interval therefore crosses the range end, from 0.875
    // over 1 to 0.125.
    ExpectNear(Vals(iso), {0.875, 0.125, 0.375, 0.625, 0.875});
    EXPECT_EQ(iso.CalcIsoSpanI(0.95), 0);  // wrapped interval
    EXPECT_EQ(iso.CalcIsoSpanI(0.05), 0);
    EXPECT_EQ(iso.CalcIsoSpanI(0.2), 1);
    EXPECT_EQ(iso.CalcIsoSpanI(0.7), 3);
    iso.Alloc(c, 2);
    ExpectNear(Vals(iso), {0.875, 1.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875});

    // Quantising snaps parameters near a knot onto it; a closed list's range
    // end becomes its start.
    iso.QuantizeIso(c, 0.01);
    EXPECT_TRUE(iso.quantized);
    // Entry 1 was 1.0, the range end, and becomes 0. Entry 2 is farther than 0.01 from any knot
    // and keeps 0.125.
    EXPECT_EQ(iso[1], 0.0);
    EXPECT_EQ(iso[3], 0.25);
    EXPECT_EQ(iso[2], 0.125);
    const K near = Make(3, {0, 0, 0, 0, 0.50001, 1, 1, 1, 1});
    // Control point 2 has (0 + 0.50001 + 1) / 3, about 0.5000033. That is some 7e-6 from the inner
    // knot, near enough to be moved onto it.
    iso.AllocQuantize(near);
    EXPECT_EQ(iso[2], 0.50001);
    iso.Reset();
    EXPECT_FALSE(iso.closed);
    EXPECT_FALSE(iso.quantized);
    EXPECT_EQ(iso.Count(), 0);
}

// The density-1 list is filled in place; the loop of the denser lists
// makes the same entries at every density-th place, bit for bit.
TEST(KnotIsoList, DensityOneIsEveryOtherEntryOfDensityTwo) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> deg(0, 3), cps(2, 9);
    for (int it = 0; it < 400; ++it) {
        const int p = deg(rng), n = cps(rng);
        const bool closed = it % 3 == 0;
        const K k = RandomKnot(rng, p, n, closed);
        KnotIso<double> one, two;
        one.Alloc(k, 1);
        two.Alloc(k, 2);
        // Density 2 puts one value into each gap, so 5 entries become 9.
        ASSERT_EQ(two.Count(), 2 * one.Count() - 1) << it;
        EXPECT_EQ(one.closed, two.closed) << it;
        // memcmp tells 0.0 from -0.0, which == does not.
        EXPECT_EQ(std::memcmp(&one.range, &two.range, sizeof(double)), 0) << it;
        for (int i = 0; i < one.Count(); ++i)
            EXPECT_EQ(std::memcmp(&one[i], &two[2 * i], sizeof(double)), 0) << it << " at " << i;
        // In a room: the same list, borrowed only when it fits and the list
        // holds no storage.
        for (const int room : {one.Count() - 1, one.Count(), one.Count() + 2}) {
            double slots[12];
            double* at = slots;
            int left = room;
            KnotIso<double> in;
            // A list that fits takes its slots from the front of the room: at moves past its
            // entries and left falls by their number, ready for the next list. With one slot too
            // few both stay and the list goes to the heap.
            in.AllocInRoom(k, at, left);
            const bool fits = one.Count() <= room;
            EXPECT_EQ(in.IsBorrowed(), fits) << it;
            EXPECT_EQ(at, slots + (fits ? one.Count() : 0)) << it;
            EXPECT_EQ(left, room - (fits ? one.Count() : 0)) << it;
            EXPECT_EQ(Vals(in), Vals(one)) << it;
            // This list already owns storage from the denser fill. It keeps to that even where the
            // room would do, so the room is not used up.
            KnotIso<double> owned;
            owned.Alloc(k, 2);
            at = slots;
            left = room;
            owned.AllocInRoom(k, at, left);
            EXPECT_FALSE(owned.IsBorrowed()) << it;
            EXPECT_EQ(left, room) << it;
            EXPECT_EQ(Vals(owned), Vals(one)) << it;
        }
    }
}

// The density-1 list holds each control point's Greville parameter as the
// knots' own helpers give it, bit for bit, on vectors drawn from the hard
// cases: repeated knots, negative zeros, tiny and huge steps, clamped or
// not at either end.
TEST(KnotIsoList, DensityOneIsTheKnotsGrevilleParameterBitForBit) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> deg(0, 3), cps(1, 9), kind(0, 5);
    // Two entries of 0 make repeated knots frequent, and 1e-300 vanishes when added to 0.25, which
    // makes more. At most 16 knots are drawn, so steps of 1e300 stay far below the largest double.
    const double steps[] = {0.0, 0.0, 1e-300, 1e300, 0.25, 1.0 / 3.0};
    int checked = 0;
    for (int it = 0; it < 2000; ++it) {
        const int p = deg(rng), n = cps(rng);
        K k;
        k.AllocEmpty(p, false, n + p);
        const int drawnStart = kind(rng);
        // Negative zero lasts for the first knot only: adding even a step of 0.0 turns it into
        // 0.0.
        double v = drawnStart == 0 ? -0.0 : (drawnStart == 1 ? -1e300 : 0.0);
        for (int i = 0; i < k.Count(); ++i) {
            k[i] = v;
            const int step = kind(rng);
            v += steps[step];
        }
        // Clamp none, one or both ends (a vector clamped at one end only is
        // closed).
        const int clamp = it % 4;
        // clamp is a pair of bits: 1 copies U[p] over the knots before it, 2 copies U[m - 1 - p]
        // over those after it. The knots stay in non-decreasing order.
        for (int i = 0; i < k.p; ++i) {
            if (clamp & 1)
                k[i] = k[k.p];
            if (clamp & 2)
                k[k.Count() - 1 - i] = k[k.Count() - 1 - k.p];
        }
        if (!k.IsValidKnot())
            continue;
        KnotIso<double> iso;
        iso.Alloc(k, 1);
        const bool cl = k.IsClosedKnot();
        const int N = KnotIso<double>::SpanCount(k, cl);
        ASSERT_EQ(iso.Count(), N + 1) << it;
        for (int j = 0; j <= N; ++j) {
            // Entry 0 of a closed list uses control point N, the same point one period on. With N
            // = 0 there is no such point, and j < N keeps index 0.
            const double want = k.CalcValidT(k.CalcFastIsoOpenT(cl && j == 0 && j < N ? N : j), cl);
            EXPECT_EQ(std::memcmp(&iso[j], &want, sizeof(double)), 0) << it << " at " << j;
        }
        ++checked;
    }
    // Draws that are no valid vector were passed over, so this makes sure that more than half of
    // the 2000 were really compared.
    EXPECT_GT(checked, 1000);
}

TEST(KnotInsertList, AddKnotRespectsPlannedInsertionsAndMultiplicity) {
    const K a = Make(2, {0, 0, 0, 0.5, 1, 1, 1});
    const K b = Make(2, {0, 0, 0, 0.25, 0.5, 0.5, 0.75, 1, 1, 1});
    KnotInsert<double> l;
    // b has 0.25 and 0.75 once and 0.5 twice, while a has 0.5 once, so one copy of each value is
    // missing.
    EXPECT_EQ(l.AddKnot(a, b), 3);
    EXPECT_EQ(Vals(l), (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(l.AddKnot(a, b), 0);  // already planned

    KnotInsert<double> pre;
    pre.Add(0.75, 1);
    // The planned 0.75 counts as present, and the two new values go in at their sorted places
    // before it.
    EXPECT_EQ(pre.AddKnot(a, b), 2);
    EXPECT_EQ(Vals(pre), (std::vector<double>{0.25, 0.5, 0.75}));

    KnotInsert<double> leg;
    leg.Add(0.75, 1);
    EXPECT_EQ(leg.AddKnotLegacy(a, b), 3);  // the older form adds 0.75 again
    EXPECT_EQ(Vals(leg), (std::vector<double>{0.75, 0.25, 0.5, 0.75}));

    const K line = Make(1, {0, 0, 1, 1});
    // A vector with no inner knots and fewer end copies than a asks for nothing.
    EXPECT_EQ(l.AddKnot(a, line), 0);
}

// --- binary form -----------------------------------------------------------------------

TEST(BKnotStore, ByteExactFormAndRoundTrip) {
    const K k = Make(2, {0, 0, 0, 0.5, 1, 1, 1});
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(k.Export(w));
    // Degree and count come first as 4-byte integers, low byte first, then the 7 values as 8-byte
    // doubles: 8 + 56 = 64 bytes.
    std::vector<unsigned char> want = {2, 0, 0, 0, 7, 0, 0, 0};
    const unsigned char zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char half[8] = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    for (const unsigned char* v : {zero, zero, zero, half, one, one, one})
        want.insert(want.end(), v, v + 8);
    EXPECT_EQ(Bytes(m), want);

    K back;
    MemBlockR r(m);
    ASSERT_TRUE(back.Import(r, 0));
    EXPECT_TRUE(back.IsEqualKnot(k));
    // Import has to consume its record to the last byte, since the next vector of a stream starts
    // right there.
    EXPECT_EQ(r.GetRestSize(), 0u);

    // Several vectors in one stream, including an empty one.
    std::mt19937 g(3);
    MemBlock many;
    MemBlockW wm(many);
    std::vector<K> src;
    for (int i = 0; i < 20; ++i)
        src.push_back(RandomKnot(g, i % 4, 5 + i, i % 2 == 0));
    src.push_back(K());
    src.back().Reset();
    for (const K& x : src)
        ASSERT_TRUE(x.Export(wm));
    // An empty vector takes the values in place, a filled one through a
    // scratch buffer: both end equal to the source.
    MemBlockR rm(many), rf(many);
    for (const K& x : src) {
        K y, z = Make(1, {2, 2, 3, 3});
        ASSERT_TRUE(y.Import(rm, 0));
        ASSERT_TRUE(z.Import(rf, 0));
        EXPECT_TRUE(y.IsEqualKnot(x));
        EXPECT_TRUE(z.IsEqualKnot(x));
    }
}

TEST(BKnotStore, MalformedRecordsAreRefusedAndLeaveTheVector) {
    struct Case {
        const char* what;
        int32_t degree;
        int32_t count;
        std::vector<double> values;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // At 8 bytes a knot, 0x7fffffff knots exceed what a 32-bit size can hold, so this row also
    // tries the size arithmetic. Six knots at degree 3 would leave 6 - 3 - 1 = 2 control points,
    // fewer than p + 1.
    const std::vector<Case> cases = {
        {"negative count", 1, -1, {}},
        {"count beyond the bytes", 1, 5, {0, 0, 1, 1}},
        {"huge count", 1, 0x7fffffff, {0, 0, 1, 1}},
        {"decreasing knots", 1, 4, {0, 0.5, 0.25, 1}},
        {"not a number", 1, 4, {0, nan, 1, 1}},
        {"infinite", 1, 4, {0, 0, 1, inf}},
        {"too few knots for the degree", 3, 6, {0, 0, 0, 1, 1, 1}},
        {"degree below -4", -6, 4, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes;
        Append(bytes, c.degree);
        Append(bytes, c.count);
        for (double v : c.values)
            Append(bytes, v);
        MemBlock m;
        Put(m, bytes);
        // The vector starts with degree 2, which no row uses, so a degree taken over from a
        // refused record would show.
        K k = Make(2, {0, 0, 0, 1, 1, 1});
        MemBlockR r(m);
        EXPECT_FALSE(k.Import(r, 0)) << c.what;
        EXPECT_EQ(k.p, 2) << c.what;
        EXPECT_EQ(Vals(k), (std::vector<double>{0, 0, 0, 1, 1, 1})) << c.what;
        // An empty vector reads in place and is left empty.
        K e;
        e.p = 2;
        MemBlockR re(m);
        EXPECT_FALSE(e.Import(re, 0)) << c.what;
        EXPECT_EQ(e.p, 2) << c.what;
        EXPECT_EQ(e.Count(), 0) << c.what;
    }

    // Every cut of a good record fails and leaves the vector as it was.
    const K good = Make(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    MemBlock full;
    MemBlockW w(full);
    good.Export(w);
    const std::vector<unsigned char> bytes = Bytes(full);
    // The record has 8 + 9 * 8 = 80 bytes, so the cuts fall inside the degree, the count and the
    // values as well as on the borders between them.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        MemBlock m;
        Put(m, std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(cut)));
        K k = Make(1, {2, 2, 3, 3});
        MemBlockR r(m);
        EXPECT_FALSE(k.Import(r, 0)) << cut;
        EXPECT_EQ(k.p, 1) << cut;
        EXPECT_EQ(Vals(k), (std::vector<double>{2, 2, 3, 3})) << cut;
        K e;
        e.p = 1;
        MemBlockR re(m);
        EXPECT_FALSE(e.Import(re, 0)) << cut;
        EXPECT_EQ(e.p, 1) << cut;
        EXPECT_EQ(e.Count(), 0) << cut;
    }
}

// A fresh vector reads into the room it is offered when its values fit
// there, else onto the heap; both read what Import reads, in streams whose
// blocks hold the values or split them. A refusal leaves it empty, without
// storage, the room untouched.
TEST(BKnotStore, ImportInRoomBorrowsExactlyTheValuesThatFit) {
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> deg(0, 3), cps(1, 9);
    for (int it = 0; it < 200; ++it) {
        const K good = RandomKnot(rng, deg(rng), cps(rng), it % 4 == 0);
        MemBlock full;
        MemBlockW w(full);
        good.Export(w);
        const std::vector<unsigned char> bytes = Bytes(full);
        const int m = good.Count();
        // Blocks of 3 bytes split every integer and double of the record; a block of 1024 holds it
        // whole.
        for (const uint64_t bs : {uint64_t(3), uint64_t(1024)})
            for (const int room : {m - 1, m, m + 3}) {
                MemBlock blk(bs);
                Put(blk, bytes);
                // Nine control points of degree 3 make 13 knots; with the 3 spare slots that uses
                // all 16.
                double slots[16];
                double* at = slots;
                int left = room;
                K k;
                MemBlockR r(blk);
                ASSERT_TRUE(k.ImportInRoom(r, 0, at, left)) << it;
                EXPECT_EQ(Vals(k), Vals(good)) << it;
                EXPECT_EQ(k.p, good.p) << it;
                const bool fits = m <= room;
                EXPECT_EQ(k.IsBorrowed(), fits) << it;
                EXPECT_EQ(at, slots + (fits ? m : 0)) << it;
                EXPECT_EQ(left, room - (fits ? m : 0)) << it;
                if (fits) {
                    EXPECT_EQ(k.Data(), slots) << it;
                    // Only the m slots needed are borrowed, so the Add below outgrows them even in
                    // a room of m + 3 and does not write into slots left for the next vector.
                    EXPECT_EQ(k.Capacity(), m) << it;
                }
                // Growth leaves the room.
                k.Add(k.Last(), 1);
                EXPECT_FALSE(k.IsBorrowed()) << it;
            }
        // The step alternates between 1 and 2, giving cuts 0, 1, 3, 4, 6, 7 and so on: a sample
        // that includes the border after the degree.
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut % 3) {
            MemBlock blk(5);
            Put(blk, std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(cut)));
            double slots[16];
            double* at = slots;
            int left = 16;
            K k;
            // No record here has degree 7, so a refused read that changed p would show.
            k.p = 7;
            MemBlockR r(blk);
            EXPECT_FALSE(k.ImportInRoom(r, 0, at, left)) << cut;
            EXPECT_EQ(k.Count(), 0) << cut;
            EXPECT_EQ(k.Capacity(), 0) << cut;
            EXPECT_EQ(k.p, 7) << cut;
            EXPECT_EQ(at, slots) << cut;
            EXPECT_EQ(left, 16) << cut;
        }
    }
    // Values that are not sorted or not finite are refused in place too.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::vector<double>& v :
         {std::vector<double>{0, 0.5, 0.25, 1}, std::vector<double>{0, nan, 1, 1},
          std::vector<double>{0, 0, 1, -std::numeric_limits<double>::infinity()}}) {
        std::vector<unsigned char> bytes;
        // Degree 1 with 4 knots is a valid shape, so only the values can cause the refusal.
        Append(bytes, int32_t(1));
        Append(bytes, int32_t(v.size()));
        for (double x : v)
            Append(bytes, x);
        MemBlock blk;
        Put(blk, bytes);
        double slots[8];
        double* at = slots;
        int left = 8;
        K k;
        MemBlockR r(blk);
        EXPECT_FALSE(k.ImportInRoom(r, 0, at, left));
        EXPECT_EQ(k.Capacity(), 0);
        EXPECT_EQ(left, 8);
    }
}

TEST(BKnotHelpers, ListsOfAVectorWithoutKnotsAreEmpty) {
    K none;
    none.Reset();
    DynamicArray<double> out;
    // A leftover entry shows that the list is emptied even when there is nothing to compute.
    out.Add(1, 1);
    none.CalcSpanDivT(out, 2, false);
    EXPECT_EQ(out.Count(), 0);
    none.CalcNewtonIsoT(out, 2, false, 0);
    EXPECT_EQ(out.Count(), 0);
    none.Calc5IsoT(out, 2, true, 0);
    EXPECT_EQ(out.Count(), 0);
    DynamicArray<Range<double>> r;
    none.LegacyIsoRangesT(r, false);
    EXPECT_EQ(r.Count(), 0);
    KnotIso<double> iso;
    iso.Alloc(none, 1);
    EXPECT_EQ(iso.Count(), 0);
    EXPECT_FALSE(none.IsClosedKnot());
}

TEST(BKnotScratch, EachThreadHasItsOwnValueBuffer) {
    // The scope object ends with this statement. Only the address is kept, and it is compared but
    // not read through.
    const void* mine = K::TBuff_GetScopeSL().Get();
    const void* other = nullptr;
    std::thread t([&] {
        // The scope object is still held while ShiftClosed runs below, so the shift must work with
        // it open on the same thread.
        auto sl = K::TBuff_GetScopeSL();
        other = sl.Get();
        K k = Make(3, {-4, -3.5, -2, 0, 1, 1.5, 3, 5, 6, 6.5, 8});
        k.ShiftClosed(1);
        // Knot 10 of the shifted vector is index 11 of the periodic sequence: U[7] + 5 = 10.
        EXPECT_DOUBLE_EQ(k[10], 10.0);
    });
    // The join comes before other is read; without it the read would race with the thread's write.
    t.join();
    EXPECT_NE(mine, nullptr);
    EXPECT_NE(mine, other);
}

}  // namespace BKnotTest
