// The one-parameter searches: five-point minimum in one bracket and over
// groups, validity boundary, target value and Newton's iteration.
#include "geometry/base/IterPnt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace IterPntTest {

namespace {

constexpr double kBig = std::numeric_limits<double>::max();

// f(t) with a validity rule; counts evaluations; the range test answers a
// fixed flag after a given number of calls.
struct Fn : IterPos<double> {
    double (*f)(double) = nullptr;
    double validFrom = -kBig;  // valid for t >= validFrom
    double validTo = kBig;     // and t <= validTo
    int* evals = nullptr;
    int* rangeCalls = nullptr;
    int failRangeAt = -1;  // the range test fails from this call on

    std::pair<bool, double> CalcVal(double t) override {
        if (evals)
            ++*evals;
        pnt = Vec3<double>(t, 0, 0);
        return {t >= validFrom && t <= validTo, f(t)};
    }
    bool IsInRange(const IterVal<double>&) const override {
        const int n = rangeCalls ? (*rangeCalls)++ : 0;
        return failRangeAt < 0 || n < failRangeAt;
    }
};

void Make5(Fn* f, double (*fn)(double), int* evals) {
    for (int k = 0; k < 5; ++k) {
        f[k].f = fn;
        f[k].evals = evals;
    }
}

double Parab(double t) {
    return (t - 0.3) * (t - 0.3);
}
double Const(double) {
    return 2.0;
}
double Falling(double t) {
    return -t;
}
double Line2(double t) {
    return 2 * t;
}

TEST(Iterate5PntMin, FindsInnerAndEndMinima) {
    struct Case {
        double (*fn)(double);
        double a, b, want;
    } cases[] = {
        {Parab, 0, 1, 0.3},     {Parab, -2, 0.1, 0.1},  // minimum at b: quarters towards b
        {Falling, 0, 1, 1},                             // likewise
        {Const, 0, 1, 0},                               // equal values: the lowest index wins
        {Line2, 0.25, 4, 0.25},                         // minimum at a
    };
    for (const Case& c : cases) {
        int evals = 0;
        Fn f[5];
        Make5(f, c.fn, &evals);
        EXPECT_TRUE(IterPnt<double>::Iterate5PntMin(f, c.a, c.b));
        EXPECT_NEAR(f[2].t, c.want, 1e-9);
        EXPECT_LE(f[0].t, f[2].t);
        EXPECT_LE(f[2].t, f[4].t);
        EXPECT_LE(evals, 5 + 3 * 64);
    }
}

TEST(Iterate5PntMin, ZeroLengthBracketStopsAfterOneStep) {
    int evals = 0;
    Fn f[5];
    Make5(f, Parab, &evals);
    EXPECT_TRUE(IterPnt<double>::Iterate5PntMin(f, 0.7, 0.7));
    EXPECT_EQ(f[2].t, 0.7);
    EXPECT_EQ(evals, 5 + 3);  // seeding, then one narrowing towards sample 0
}

TEST(Iterate5PntMin, FailedRangeTestStopsTheSearch) {
    int evals = 0, calls = 0;
    Fn f[5];
    Make5(f, Parab, &evals);
    for (Fn& x : f) {
        x.rangeCalls = &calls;
        x.failRangeAt = 0;
    }
    EXPECT_FALSE(IterPnt<double>::Iterate5PntMin(f, 0, 1));
    EXPECT_EQ(evals, 5);  // no narrowing
    EXPECT_EQ(f[2].t, 0.5);

    // Failing after three narrowing steps leaves the samples of that step.
    evals = calls = 0;
    for (Fn& x : f)
        x.failRangeAt = 3;
    EXPECT_FALSE(IterPnt<double>::Iterate5PntMin(f[0], f[1], f[2], f[3], f[4], 0.0, 1.0));
    EXPECT_EQ(calls, 4);
    EXPECT_NEAR(f[4].t - f[0].t, 1.0 / 8, 1e-15);
}

// Groups of five functors in a container of containers.
void MakeGroups(Container<Container<Fn>>& g, int n, double (*fn)(double), int* evals) {
    for (int i = 0; i < n; ++i) {
        auto* grp = new Container<Fn>;
        for (int k = 0; k < 5; ++k) {
            Fn* f = new Fn;
            f->f = fn;
            f->evals = evals;
            grp->Add(f, 5);
        }
        g.Add(grp, n);
    }
}

double TwoDips(double t) {
    return std::min((t - 0.2) * (t - 0.2), (t - 2.8) * (t - 2.8) + 0.01);
}

TEST(Iterate5PntMinGroups, NarrowsAllGroupsAndKeepsTheBest) {
    int evals = 0;
    Container<Container<Fn>> g;
    MakeGroups(g, 3, TwoDips, &evals);
    DynamicArray<double> b;
    for (double v : {0.0, 1.0, 2.0, 3.0})
        b.Add(v, 4);
    // The base range test keeps every group: the passes run out and the
    // middle samples decide.
    EXPECT_TRUE(IterPnt<double>::Iterate5PntMin(g, b, 1e-10));
    ASSERT_EQ(g.Count(), 1);
    EXPECT_NEAR((*g[0])[2]->t, 0.2, 1e-7);  // a square is flat to sqrt(eps)
}

TEST(Iterate5PntMinGroups, EqualMiddlesLeaveTheLastGroup) {
    Container<Container<Fn>> g;
    MakeGroups(g, 2, Const, nullptr);
    DynamicArray<double> b;
    for (double v : {0.0, 1.0, 2.0})
        b.Add(v, 4);
    EXPECT_TRUE(IterPnt<double>::Iterate5PntMin(g, b, -1.0));
    ASSERT_EQ(g.Count(), 1);
    EXPECT_GE((*g[0])[2]->t, 1.0);  // the group of [1, 2]
}

TEST(Iterate5PntMinGroups, ZeroLengthGroupEndsEveryPass) {
    // Groups [0, 1], [1, 1], [1, 2]: passes run from the last group and end
    // at the empty one, so the first group keeps its seeding samples; the
    // final choice still prefers its middle sample.
    Container<Container<Fn>> g;
    MakeGroups(g, 3, Parab, nullptr);
    DynamicArray<double> b;
    for (double v : {0.0, 1.0, 1.0, 2.0})
        b.Add(v, 4);
    EXPECT_TRUE(IterPnt<double>::Iterate5PntMin(g, b, 1e-10));
    ASSERT_EQ(g.Count(), 1);
    EXPECT_EQ((*g[0])[0]->t, 0.0);
    EXPECT_EQ((*g[0])[2]->t, 0.5);
    EXPECT_EQ((*g[0])[4]->t, 1.0);
}

TEST(Iterate5PntMinGroups, SeedingThatPrunesEverythingFails) {
    int evals = 0, calls = 0;
    Container<Container<Fn>> g;
    MakeGroups(g, 4, Parab, &evals);
    for (int i = 0; i < g.Count(); ++i)
        for (int k = 0; k < 5; ++k) {
            (*g[i])[k]->rangeCalls = &calls;
            (*g[i])[k]->failRangeAt = 0;
        }
    DynamicArray<double> b;
    for (double v : {0.0, 1.0, 2.0, 3.0, 4.0})
        b.Add(v, 4);
    EXPECT_FALSE(IterPnt<double>::Iterate5PntMin(g, b, 1e-10));
    EXPECT_EQ(g.Count(), 0);
    EXPECT_EQ(evals, 8);  // only the bracket ends of each group
}

TEST(Iterate5PntMinGroups, MoreGroupsThanIntervalsFail) {
    Container<Container<Fn>> g;
    MakeGroups(g, 3, Parab, nullptr);
    DynamicArray<double> b;
    b.Add(0.0, 4);
    b.Add(1.0, 4);
    EXPECT_FALSE(IterPnt<double>::Iterate5PntMin(g, b, 1e-10));
}

// A work container of three functors over fn, valid on [from, to].
void MakeWork(Container<Fn>& w, double (*fn)(double), double from, double to) {
    for (int k = 0; k < 3; ++k) {
        Fn* f = new Fn;
        f->f = fn;
        f->validFrom = from;
        f->validTo = to;
        w.Add(f, 3);
    }
}

TEST(IterateValidBounday, EqualEndsChangeNothing) {
    Container<Fn> w;
    MakeWork(w, Line2, 0.0, 10.0);
    Fn a, b;
    a.f = b.f = Line2;
    a.validFrom = b.validFrom = 0.0;
    a.Refresh(1);
    b.Refresh(2);
    EXPECT_TRUE(IterPnt<double>::IterateValidBounday(a, b, w, 1e-12));
    EXPECT_EQ(a.t, 1);
    EXPECT_EQ(b.t, 2);
    a.Refresh(-2);
    b.Refresh(-1);
    EXPECT_FALSE(IterPnt<double>::IterateValidBounday(a, b, w, 1e-12));
    EXPECT_EQ(a.t, -2);
    EXPECT_EQ(b.t, -1);
}

TEST(IterateValidBounday, InvalidEndMovesToTheBoundary) {
    Container<Fn> w;
    MakeWork(w, Line2, 0.25, 10.0);
    Fn a, b;
    a.f = b.f = Line2;
    a.validFrom = b.validFrom = 0.25;
    a.Refresh(0);
    b.Refresh(1);
    EXPECT_TRUE(IterPnt<double>::IterateValidBounday(a, b, w, 1e-9));
    EXPECT_TRUE(a.valid);
    EXPECT_GE(a.t, 0.25);
    EXPECT_NEAR(a.t, 0.25, 1e-9);
    EXPECT_EQ(b.t, 1);
}

TEST(Iterate3Value, MeetsTheTarget) {
    Container<Fn> w;
    MakeWork(w, Parab, -kBig, kBig);
    // Rising on [0.3, 2]: (t - 0.3)^2 = 0.25 at t = 0.8.
    Fn& r = IterPnt<double>::Iterate3Value(w, 0.3, 2.0, 0.25, 1e-12, 1e-14);
    EXPECT_TRUE(r.valid);
    EXPECT_NEAR(r.t, 0.8, 1e-9);
    // Falling on [-1, 0.3]: at t = -0.2.
    Fn& f = IterPnt<double>::Iterate3Value(w, -1.0, 0.3, 0.25, 1e-12, 1e-14);
    EXPECT_NEAR(f.t, -0.2, 1e-9);
    // A target at an end is that end.
    Fn& e = IterPnt<double>::Iterate3Value(w, 0.3, 2.0, 0.0, 1e-12, 1e-14);
    EXPECT_EQ(&e, w[0]);
}

TEST(Iterate3Value, InvalidStartGivesTheSampleAtTheBoundary) {
    for (double ttol : {0.0, 1e-6, 0.5}) {
        Container<Fn> w;
        MakeWork(w, Line2, 0.4, kBig);
        Fn& r = IterPnt<double>::Iterate3Value(w, 0.0, 1.0, 100.0, 0.0, ttol);
        EXPECT_TRUE(r.valid) << ttol;
        EXPECT_GE(r.t, 0.4);
        EXPECT_LE(r.t, 0.4 + std::max(ttol, 1e-15) + 1e-15) << ttol;
    }
}

TEST(Iterate3Value, BothEndsInvalidGiveTheMiddle) {
    Container<Fn> w;
    MakeWork(w, Line2, 5.0, 6.0);
    Fn& r = IterPnt<double>::Iterate3Value(w, 0.0, 1.0, 1.0, 1e-9, 1e-9);
    EXPECT_EQ(&r, w[1]);
    EXPECT_EQ(r.t, 0.5);
    EXPECT_FALSE(r.valid);
}

// Newton functor of f(t) = t^2 - c with a chosen derivative.
struct Sq : IterValDer<double> {
    double c = 2;
    bool nanDer = false;
    int steps = 0;
    void Refresh(double t_) override {
        ++steps;
        t = t_;
        valid = derValid = true;
        val = t * t - c;
        der = nanDer ? std::nan("") : 2 * t;
    }
};

TEST(IterNewton, ConvergesInsideTheRange) {
    Sq f;
    EXPECT_EQ(IterNewton<double>::CalcIter(f, 1.0, Range<double>(0, 2), 1e-12), 0);
    EXPECT_NEAR(f.t, std::sqrt(2.0), 1e-12);
}

TEST(IterNewton, ExactZeroAtStartTakesNoStep) {
    Sq f;
    f.c = 4;
    EXPECT_EQ(IterNewton<double>::CalcIter(f, 2.0, Range<double>(0, 3), 1e-12), 0);
    EXPECT_EQ(f.steps, 1);
    EXPECT_EQ(f.t, 2.0);
}

TEST(IterNewton, StepOutOfTheRangeGoesToTheMiddle) {
    // From t = 0.1 the step goes to 10.05, beyond 1: the next sample is the
    // middle of 0.1 and 1.
    struct Rec : Sq {
        double second = -1;
        void Refresh(double t_) override {
            if (steps == 1)
                second = t_;
            Sq::Refresh(t_);
        }
    } r;
    r.c = 1;
    EXPECT_EQ(IterNewton<double>::CalcIter(r, 0.1, Range<double>(0, 1), 1e-12), 0);
    EXPECT_DOUBLE_EQ(r.second, 0.55);
    EXPECT_NEAR(r.t, 1.0, 1e-12);
}

TEST(IterNewton, FailuresEndTheIteration) {
    Sq f;
    f.nanDer = true;  // a step that is not a number
    EXPECT_EQ(IterNewton<double>::CalcIter(f, 1.0, Range<double>(0, 2), 1e-12), -1);
    EXPECT_EQ(f.steps, 1);
    struct Bad : IterValDer<double> {
        void Refresh(double t_) override {
            t = t_;
            valid = false;
        }
    } b;
    EXPECT_EQ(IterNewton<double>::CalcIter(b, 1.0, Range<double>(0, 2), 1e-12), -1);
    // No root: the residuals stop falling and the answer is -1.
    Sq n;
    n.c = -1;
    EXPECT_EQ(IterNewton<double>::CalcIter(n, 1.0, Range<double>(-2, 2), 1e-12), -1);
}

TEST(IterPos, NewSamplesHaveNoParameterAndCopyTheirPosition) {
    Fn a, b;
    EXPECT_EQ(a.t, kBig);
    EXPECT_FALSE(a.valid);
    b.f = Parab;
    b.Refresh(0.5);
    a.Copy(b);
    EXPECT_EQ(a.pnt.x, 0.5);
    EXPECT_EQ(a.val, b.val);
    Fn c;
    c.val = b.val - 1;
    EXPECT_TRUE(c.IsThisBetter(b));
    EXPECT_FALSE(b.IsThisBetter(b));
    Sq d, e;
    e.Refresh(3);
    d.Copy(e);
    EXPECT_TRUE(d.derValid);
    EXPECT_EQ(d.der, 6);
}

}  // namespace

namespace {

// A unit circle turning by `turn` radians per unit of t: the cosine of the
// turn between t1 and t2 is cos(turn (t2 - t1)).
enum TestDer : int32_t { kDer1 = 1, kDer2 = 2 };
struct TurnSeg {
    double turn = 2.0;
    bool fail = false;
    double StartT() const { return 0.25; }
    bool CalcCosAngle(Vec3<double>& r, TestDer, double t1, double t2) const {
        if (fail)
            return false;
        const double a = turn * (t2 - t1);
        r = Vec3<double>(std::cos(a), -turn * std::sin(a), -turn * turn * std::cos(a));
        return true;
    }
};

TEST(IterValSegCosAngle, NewtonFindsTheTurnAngle) {
    TurnSeg seg;
    // Where the direction has turned by 60 degrees from t = 0.1.
    IterValSegCosAngle<double, const TurnSeg> f(&seg, 0.5, 0.1);
    EXPECT_EQ(IterNewton<double>::CalcIter(f, 0.2, Range<double>(0.1, 1.0), 1e-12), 0);
    EXPECT_NEAR(f.t, 0.1 + std::acos(0.5) / 2, 1e-12);
    seg.fail = true;
    f.Refresh(0.3);
    EXPECT_FALSE(f.valid);
    EXPECT_FALSE(f.derValid);
    EXPECT_EQ(f.val, 0);
    EXPECT_EQ(IterNewton<double>::CalcIter(f, 0.2, Range<double>(0.1, 1.0), 1e-12), -1);
}

TEST(IterValSegCosAngleDer, ValueAndDerivativeFromTheStart) {
    const TurnSeg seg;
    IterValSegCosAngleDer<double, const TurnSeg> f(&seg);
    f.Refresh(0.75);
    EXPECT_TRUE(f.valid && f.derValid);
    EXPECT_DOUBLE_EQ(f.val, -2 * std::sin(1.0));
    EXPECT_DOUBLE_EQ(f.der, -4 * std::cos(1.0));
}

// The display caches run the same searches in single precision.
struct FnF : IterPos<float> {
    std::pair<bool, float> CalcVal(float t) override { return {true, (t - 0.25f) * (t - 0.25f)}; }
};

TEST(IterPnt, SinglePrecision) {
    FnF f[5];
    EXPECT_TRUE(IterPnt<float>::Iterate5PntMin(f, 0.0f, 1.0f));
    EXPECT_NEAR(f[2].t, 0.25f, 1e-3f);
}

}  // namespace

}  // namespace IterPntTest
