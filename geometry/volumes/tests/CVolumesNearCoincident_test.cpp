// Faces within the tolerance of each other: a box, cylinder or sphere
// stacked on another across a gap of 0, one tolerance either way (and a
// billionth off it) or ten tolerances, or sunk into it with its top that
// close to the other's top, at sizes from 1e-3 to 1e4. Whether the kernel
// takes such faces as one or as two, every result closes by edge counting,
// each of its shells faces out (a cavity's lining in, inside one that faces
// out), and its volume is the hand value of one of the two readings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"

namespace CVolumesNearCoincidentTest {
using namespace cvoltest;

enum Kind { kBox, kCyl, kSph };
const char* const kKindNames[] = {"box", "cylinder", "sphere"};

// A solid of the kind in the box [lo, hi] (the cylinder and sphere inscribed,
// the cylinder standing along z), every face anticlockwise seen from outside.
void AddSolid(Polys& s, Kind kind, const V& lo, const V& hi, int sides) {
    if (kind == kBox) {
        AddBox(s, lo, hi);
        return;
    }
    const V c = (lo + hi) * 0.5, r = (hi - lo) * 0.5;
    const int base = s.pnts.Count(), n = 4 * sides;
    if (kind == kCyl) {
        for (double z : {lo.z, hi.z})
            for (int i = 0; i < n; ++i) {
                const double a = 2 * std::numbers::pi * i / n;
                s.pnts.AddPoint(V(c.x + r.x * std::cos(a), c.y + r.y * std::sin(a), z), 64);
            }
        DynamicArray<int> bottom, top;
        for (int i = 0; i < n; ++i) {
            bottom.Add(base + n - 1 - i, n);
            top.Add(base + n + i, n);
        }
        s.AddPol(bottom, 64);
        s.AddPol(top, 64);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            s.AddPol(meshtest::Ints({base + i, base + j, base + n + j, base + n + i}), 64);
        }
        return;
    }
    // Poles on z, rows of n points between them.
    const int rows = 2 * sides - 1;
    s.pnts.AddPoint(V(c.x, c.y, lo.z), 64);
    for (int j = 1; j <= rows; ++j) {
        const double t = std::numbers::pi * j / (rows + 1) - std::numbers::pi / 2;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            s.pnts.AddPoint(V(c.x + r.x * std::cos(t) * std::cos(a), c.y + r.y * std::cos(t) * std::sin(a),
                              c.z + r.z * std::sin(t)),
                            64);
        }
    }
    const int top = s.pnts.AddPoint(V(c.x, c.y, hi.z), 64);
    const auto at = [&](int j, int i) { return base + 1 + (j - 1) * n + (i % n); };
    for (int i = 0; i < n; ++i) {
        s.AddPol(meshtest::Ints({base, at(1, i + 1), at(1, i)}), 64);
        for (int j = 1; j < rows; ++j)
            s.AddPol(meshtest::Ints({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)}), 64);
        s.AddPol(meshtest::Ints({at(rows, i), at(rows, i + 1), top}), 64);
    }
}

// An area whose prism over the overlap depth bounds what the solid's top or
// bottom takes in: its flat cap, or for a sphere the fan round its pole.
double CapArea(Kind kind, const V& lo, const V& hi, int sides) {
    const V d = hi - lo;
    if (kind == kBox)
        return d.x * d.y;
    const int n = 4 * sides;
    const double ring = kind == kCyl ? 1 : std::sin(std::numbers::pi / (2 * sides));
    return n * 0.5 * (ring * d.x / 2) * (ring * d.y / 2) * std::sin(2 * std::numbers::pi / n);
}

// Axes turned round: x to y, y to z, z to x, `turns` times (no mirror).
void Turn(Polys& s, int turns) {
    for (int i = 0; i < s.pnts.Count(); ++i) {
        V q = s.pnts.Pos(i);
        for (int k = 0; k < turns; ++k)
            q = V(q.z, q.x, q.y);
        s.pnts.PosM(i) = q;
    }
    Refresh(s);
}

// Positions within a quarter of the tolerance are one point; the id of each.
struct Places {
    std::vector<V> at;
    double near;
    int Id(const V& p) {
        for (size_t i = 0; i < at.size(); ++i)
            if (IsNearEach(at[i], p, near))
                return int(i);
        at.push_back(p);
        return int(at.size()) - 1;
    }
};

struct Shells {
    int open = 0;
    std::vector<double> volumes;  // each shell's, faces joined through edges
};

// Edges counted by place: each run one way as often as the other. Shells are
// the faces joined through such edges.
Shells CountEdges(const std::vector<Face>& faces, double near) {
    Places places{{}, near};
    std::vector<std::vector<int>> ids(faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
        for (const V& p : faces[f])
            ids[f].push_back(places.Id(p));
    std::map<std::pair<int, int>, std::vector<int>> runs;
    for (size_t f = 0; f < faces.size(); ++f)
        for (size_t k = 0; k < ids[f].size(); ++k) {
            const int a = ids[f][k], b = ids[f][(k + 1) % ids[f].size()];
            if (a != b)
                runs[{a, b}].push_back(int(f));
        }
    std::vector<int> shell(faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
        shell[f] = int(f);
    const auto root = [&](int f) {
        while (shell[size_t(f)] != f)
            f = shell[size_t(f)] = shell[size_t(shell[size_t(f)])];
        return f;
    };
    Shells out;
    for (const auto& [e, users] : runs) {
        const auto back = runs.find({e.second, e.first});
        if (back == runs.end() || back->second.size() != users.size()) {
            ++out.open;
            continue;
        }
        for (int u : users)
            for (int v : back->second)
                shell[size_t(root(u))] = root(v);
    }
    std::map<int, std::vector<Face>> byShell;
    for (size_t f = 0; f < faces.size(); ++f)
        byShell[root(int(f))].push_back(faces[f]);
    for (const auto& [r, fs] : byShell)
        out.volumes.push_back(Volume(fs));
    return out;
}

struct Span {
    double lo, hi;
};

// One run: the object a (host faces), the new object b, the mode, the
// volumes the two readings allow.
struct BoolRun {
    Kind ka, kb;
    V a0, a1, b0, b1;
    int sides, turns;
    e_RTBOOL mode;
    std::vector<Span> allowed;
    double scale, tol;
    std::string what;
    double merge = 0;  // how far faces taken as one may move the volume
};

void Check(const BoolRun& r) {
    Scene sc;
    {
        Polys a(sc.elems);
        AddSolid(a, r.ka, r.a0, r.a1, r.sides);
        Turn(a, r.turns);
        for (int i = 0; i < a.pols.Count(); ++i)
            a.pols[i]->elem = i;
        sc.vols.AddObject(a, false, 8);
    }
    NoElems be;
    Polys b(be);
    AddSolid(b, r.kb, r.b0, r.b1, r.sides);
    Turn(b, r.turns);
    Outcome o;
    RunBool(sc, b, r.mode, o, r.tol);
    const Shells sh = CountEdges(o.all, r.tol / 4);
    // Faces taken as one move by up to the gap across the cap; a sliver
    // within rounding has no side.
    const double noise = 1e-9 * r.scale * r.scale * r.scale, slack = noise + r.merge;
    // A cavity's lining faces in, inside a shell facing out.
    double outer = 0;
    for (double v : sh.volumes)
        outer = std::max(outer, v);
    int in = 0;
    for (double v : sh.volumes)
        in += v < -noise && -v >= outer ? 1 : 0;
    const double v = Volume(o.all);
    bool fits = false;
    for (const Span& s : r.allowed)
        fits = fits || (v > s.lo - slack && v < s.hi + slack);
    std::string spans;
    for (const Span& s : r.allowed)
        spans += " [" + ::testing::PrintToString(s.lo) + ", " + ::testing::PrintToString(s.hi) + "]";
    EXPECT_TRUE(sh.open == 0 && in == 0 && fits)
        << r.what << ": " << sh.open << " open edges, " << in << " shells facing in, volume " << v
        << (fits ? " in" : " outside") << spans;
}

Span Exact(double v) {
    return {v, v};
}

// Draws of each case.
constexpr int kDraws = 6;

// Gaps in tolerances: none, one either way and a billionth off it, ten
// either way.
const double kGapFactors[] = {0, 1, -1, 1 + 1e-9, 1 - 1e-9, -(1 + 1e-9), -(1 - 1e-9), 10, -10};

// Within a billionth of one tolerance: the faces may be taken as one.
bool EitherReading(double f) {
    return std::abs(f) <= 1 + 1e-6;
}

struct Draws {
    std::mt19937 g{74};
    double Uni(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
};

// A scale from 1e-3 to 1e4, a tolerance of 1e-6 to 1e-4 of it, sides and a
// turn of the axes.
struct Frame {
    double scale, tol;
    int sides, turns;
    explicit Frame(Draws& d) {
        const double decade = std::floor(d.Uni(-3, 5));
        const double rel = d.Uni(-6, -4);
        scale = std::pow(10.0, decade);
        tol = scale * std::pow(10.0, rel);
        sides = 1 + int(d.Uni(0, 3));
        turns = int(d.Uni(0, 3));
    }
};

std::string Describe(Kind ka, Kind kb, const char* how, double f, const Frame& fr, e_RTBOOL mode) {
    return std::string(kKindNames[ka]) + how + kKindNames[kb] + ", gap " + std::to_string(f) + " tol, tol " +
           std::to_string(fr.tol) + ", scale " + std::to_string(fr.scale) + ", sides " +
           std::to_string(fr.sides) + ", turns " + std::to_string(fr.turns) + ", mode " +
           std::to_string(int(mode));
}

// The run of mode over a in [a0, a1] and b in [b0, b1] in the frame, told
// as a how b at gap factor f; its allowed volumes still to be given.
BoolRun RunOf(Kind ka, Kind kb, const char* how, double f, const Frame& fr, e_RTBOOL mode, const V& a0,
              const V& a1, const V& b0, const V& b1) {
    return BoolRun{ka,
                   kb,
                   a0,
                   a1,
                   b0,
                   b1,
                   fr.sides,
                   fr.turns,
                   mode,
                   {},
                   fr.scale,
                   fr.tol,
                   Describe(ka, kb, how, f, fr, mode)};
}

double SolidVolume(Kind k, const V& lo, const V& hi, int sides) {
    NoElems e;
    Polys s(e);
    AddSolid(s, k, lo, hi, sides);
    return Volume(Faces(s));
}

// The new object on top of the object, its base at the object's top plus
// the gap, over the object's footprint.
TEST(CVolumesNearCoincident, StackedAcrossAGapOfAboutTheTolerance) {
    Draws d;
    int runs = 0;
    for (int ka = 0; ka < 3; ++ka)
        for (int kb = 0; kb < 3; ++kb)
            for (double f : kGapFactors)
                for (int draw = 0; draw < kDraws; ++draw) {
                    const Frame fr(d);
                    const double ha = d.Uni(0.5, 2), hb = d.Uni(0.5, 2);
                    const double bx = d.Uni(-0.7, 1.5), by = d.Uni(-0.7, 1.5), bw = d.Uni(0.6, 3);
                    const double s = fr.scale, gap = f * fr.tol;
                    const V a0(0, 0, 0), a1(2 * s, 2 * s, ha * s);
                    const V b0(bx * s, by * s, a1.z + gap),
                        b1((bx + bw) * s, (by + bw) * s, a1.z + gap + hb * s);
                    const double va = SolidVolume(Kind(ka), a0, a1, fr.sides);
                    const double vb = SolidVolume(Kind(kb), b0, b1, fr.sides);
                    const double capA = CapArea(Kind(ka), a0, a1, fr.sides),
                                 capB = CapArea(Kind(kb), b0, b1, fr.sides);
                    const double cap = std::min(capA, capB);
                    // Overlapping by up to |gap| over the cap.
                    const double over = gap < 0 ? -gap * cap : 0;
                    for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int}) {
                        BoolRun r = RunOf(Kind(ka), Kind(kb), " under ", f, fr, mode, a0, a1, b0, b1);
                        r.what += ", b at " + std::to_string(bx) + " " + std::to_string(by) + " wide " +
                                  std::to_string(bw);
                        r.merge = EitherReading(f) ? std::abs(gap) * (capA + capB) : 0;
                        if (mode == e_RTBOOL_Add)
                            r.allowed = {{va + vb - over, va + vb}};
                        else if (mode == e_RTBOOL_Sub)
                            r.allowed = {{va - over, va}};
                        else if (gap < 0)
                            r.allowed = {{0, over}};  // the thin overlap
                        // Touching, or sharing no volume (a pole or corner beside
                        // the other's top): a stays whole.
                        if (mode == e_RTBOOL_Int)
                            r.allowed.push_back(Exact(va));
                        Check(r);
                        ++runs;
                    }
                }
    EXPECT_GT(runs, 400);
}

// The new object sunk into a box or cylinder from above, its top the gap
// above the object's top.
TEST(CVolumesNearCoincident, SunkWithItsTopAboutTheToleranceFromTheTop) {
    Draws d;
    int runs = 0;
    for (int ka = 0; ka < 2; ++ka)
        for (int kb = 0; kb < 3; ++kb)
            for (double f : kGapFactors)
                for (int draw = 0; draw < kDraws; ++draw) {
                    const Frame fr(d);
                    const double ha = d.Uni(1, 2), hb = d.Uni(0.3, 0.9);
                    const double bx = d.Uni(0.6, 0.7), by = d.Uni(0.6, 0.7), bw = d.Uni(0.5, 0.7);
                    const double s = fr.scale, gap = f * fr.tol;
                    const V a0(0, 0, 0), a1(2 * s, 2 * s, ha * s);
                    const V b1((bx + bw) * s, (by + bw) * s, a1.z + gap), b0(bx * s, by * s, b1.z - hb * s);
                    const double va = SolidVolume(Kind(ka), a0, a1, fr.sides);
                    const double vb = SolidVolume(Kind(kb), b0, b1, fr.sides);
                    // Out through the top by up to the gap over b's cap.
                    const double capB = CapArea(Kind(kb), b0, b1, fr.sides);
                    const double out = gap > 0 ? gap * capB : 0;
                    for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int}) {
                        BoolRun r = RunOf(Kind(ka), Kind(kb), " holding ", f, fr, mode, a0, a1, b0, b1);
                        r.merge = EitherReading(f) ? std::abs(gap) * capB : 0;
                        if (mode == e_RTBOOL_Add)
                            r.allowed = {{va, va + out}};
                        else if (mode == e_RTBOOL_Sub)
                            r.allowed = {{va - vb, va - vb + out}};
                        else
                            r.allowed = {{vb - out, vb}};
                        Check(r);
                        ++runs;
                    }
                }
    EXPECT_GT(runs, 250);
}

}  // namespace CVolumesNearCoincidentTest
