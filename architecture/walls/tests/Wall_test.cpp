// The wall band: boxes centred on or beside a segment with their long faces
// named, flat bands, rings from closed chains, cut ends, repeated points,
// and closed solids (every edge shared by two faces) on random chains.

#include "architecture/walls/Wall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"

namespace WallTest {

using V = Vec3<double>;
using V3Arr = Wall::V3Arr;

// The ground frame of the host: K is +Y.
CSys<double> Ground() {
    CSys<double> cs;
    cs.AllocRCSysInLeft(e_PAxis_Top);
    return cs;
}

V3Arr Chain(std::initializer_list<V> pts) {
    V3Arr a;
    for (const V& p : pts)
        a.Add(p, 8);
    return a;
}

struct Built {
    meshtest::NoElems elems;
    Wall wall{elems};
    bool ok = false;
    const Polys& P() const { return wall.Geom()->polys; }
    int Faces() const {
        int n = 0;
        for (int i = 0; i < P().pols.Count(); ++i)
            n += P().pols[i] && P().pols[i]->Count() > 2 ? 1 : 0;
        return n;
    }
    std::vector<V> Corners(int i) const {
        std::vector<V> c;
        const Pol* p = P().pols[i];
        for (int k = 0; k < p->Count(); ++k)
            c.push_back(P().pnts[p->At(k)].pos);
        return c;
    }
    // The material name of face i; "" for none.
    std::string Surface(int i) const {
        const int m = P().pols[i]->mat;
        if (m < 0 || m >= elems.materials.Count() || !elems.materials[m])
            return "";
        const char* n = elems.materials[m]->m_val.GetString();
        return n ? n : "";
    }
    // Signed volume: positive when the faces face out.
    double Volume() const {
        double v = 0;
        for (int i = 0; i < P().pols.Count(); ++i) {
            if (!P().pols[i])
                continue;
            const std::vector<V> f = Corners(i);
            for (size_t k = 1; k + 1 < f.size(); ++k)
                v += f[0].Dot(f[k].Cross(f[k + 1]));
        }
        return v / 6;
    }
    // Every edge (by corner positions rounded to 1e-7) used once in each
    // direction: a closed, consistently turned surface.
    bool Watertight(std::string& why) const {
        auto key = [](const V& p) {
            return std::to_string(std::llround(p.x * 1e7)) + "," + std::to_string(std::llround(p.y * 1e7)) +
                   "," + std::to_string(std::llround(p.z * 1e7));
        };
        std::map<std::pair<std::string, std::string>, int> uses;
        for (int i = 0; i < P().pols.Count(); ++i) {
            if (!P().pols[i])
                continue;
            const std::vector<V> f = Corners(i);
            for (size_t k = 0; k < f.size(); ++k) {
                const std::string a = key(f[k]), b = key(f[(k + 1) % f.size()]);
                if (a == b)
                    continue;
                ++uses[{a, b}];
            }
        }
        for (const auto& [e, n] : uses) {
            auto back = uses.find({e.second, e.first});
            if (n != 1 || back == uses.end() || back->second != 1) {
                why = e.first + " -> " + e.second + " used " + std::to_string(n) + ", back " +
                      std::to_string(back == uses.end() ? 0 : back->second);
                return false;
            }
        }
        return true;
    }
};

void Build(Built& b, const V3Arr& pts, int side, double width, double height, const char* s1 = "Left Wall",
           const char* s2 = "Right Wall", const V3Arr& ends = V3Arr(), st_UV_OPTIONS* uv = nullptr,
           double tol = 1e-6, const char* uvName = "Wall UV") {
    b.ok = b.wall.AllocWallUV(pts, ends, side, width, height, 3, s1, s2, Ground(), tol, uvName, uv);
}

// Newell normal of a face (right-handed), not normalised.
V Normal(const std::vector<V>& f) {
    V n(0, 0, 0);
    for (size_t k = 0; k < f.size(); ++k) {
        const V& a = f[k];
        const V& b = f[(k + 1) % f.size()];
        n = n + a.Cross(b);
    }
    return n * 0.5;
}

double Length(const V3Arr& pts) {
    double l = 0;
    for (int k = 1; k < pts.Count(); ++k)
        l += (pts[k] - pts[k - 1]).Length();
    return l;
}

// The box of every corner of the wall.
void Bounds(const Built& b, V& lo, V& hi) {
    lo = V(1e300, 1e300, 1e300);
    hi = V(-1e300, -1e300, -1e300);
    for (int i = 0; i < b.P().pols.Count(); ++i)
        if (b.P().pols[i])
            for (const V& p : b.Corners(i)) {
                lo = V(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = V(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
}

// Two points on the ground, each side: a closed box of six faces along the
// segment, on the chain's left (+Z, facing +X in the host's frame), right
// or centred; the two long faces take the names (first on the left), the
// ends, top and bottom keep the current surface.
TEST(Wall, BoxBySide) {
    struct Case {
        int side;
        double z0, z1;
    } cases[] = {{0, 0, 0.2}, {1, -0.2, 0}, {2, -0.1, 0.1}};
    for (const Case& c : cases) {
        Built b;
        Build(b, Chain({V(0, 0, 0), V(4, 0, 0)}), c.side, 0.2, 2.5);
        ASSERT_TRUE(b.ok) << c.side;
        EXPECT_FALSE(b.wall.IsFlat());
        EXPECT_EQ(b.Faces(), 6) << c.side;
        std::string why;
        EXPECT_TRUE(b.Watertight(why)) << c.side << " " << why;
        EXPECT_NEAR(b.Volume(), 4 * 0.2 * 2.5, 1e-9) << c.side;
        V lo, hi;
        Bounds(b, lo, hi);
        EXPECT_NEAR(lo.x, 0, 1e-12);
        EXPECT_NEAR(hi.x, 4, 1e-12);
        EXPECT_NEAR(lo.y, 0, 1e-12);
        EXPECT_NEAR(hi.y, 2.5, 1e-12);
        EXPECT_NEAR(lo.z, c.z0, 1e-12) << c.side;
        EXPECT_NEAR(hi.z, c.z1, 1e-12) << c.side;
        int named = 0;
        for (int i = 0; i < b.P().pols.Count(); ++i) {
            const std::string s = b.Surface(i);
            if (s.empty())
                continue;
            ++named;
            // A long face lies in one plane z = z0 or z1 over the whole length.
            V flo(1e300, 1e300, 1e300), fhi(-1e300, -1e300, -1e300);
            for (const V& p : b.Corners(i)) {
                flo = V(std::min(flo.x, p.x), 0, std::min(flo.z, p.z));
                fhi = V(std::max(fhi.x, p.x), 0, std::max(fhi.z, p.z));
            }
            EXPECT_NEAR(fhi.z - flo.z, 0, 1e-12) << s;
            EXPECT_NEAR(fhi.x - flo.x, 4, 1e-12) << s;
            EXPECT_NEAR(flo.z, s == "Left Wall" ? c.z1 : c.z0, 1e-12) << c.side << " " << s;
        }
        EXPECT_EQ(named, 2) << c.side;
    }
}

// Without names no face takes a surface and no material is made; a
// negative height builds the same box downwards.
TEST(Wall, NoNamesAndDownwards) {
    Built b;
    Build(b, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, 2.5, nullptr, nullptr);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.elems.materials.Count(), 0);
    for (int i = 0; i < b.P().pols.Count(); ++i)
        EXPECT_EQ(b.P().pols[i]->mat, -1);
    Built d;
    Build(d, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, -2.5);
    ASSERT_TRUE(d.ok);
    std::string why;
    EXPECT_TRUE(d.Watertight(why)) << why;
    EXPECT_NEAR(d.Volume(), 2.0, 1e-9);
    V lo, hi;
    Bounds(d, lo, hi);
    EXPECT_NEAR(lo.y, -2.5, 1e-12);
    EXPECT_NEAR(hi.y, 0, 1e-12);
}

// No height (and below the single-precision 1e-5): one flat band of the
// wall's footprint, facing up as an extruded wall's top does, unnamed.
TEST(Wall, FlatBand) {
    Built solid;
    Build(solid, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, 2.5);
    ASSERT_TRUE(solid.ok);
    double topUp = 0;
    for (int i = 0; i < solid.P().pols.Count(); ++i) {
        const std::vector<V> c = solid.Corners(i);
        bool top = true;
        for (const V& p : c)
            top = top && std::abs(p.y - 2.5) < 1e-12;
        if (top)
            topUp = Normal(c).y;
    }
    ASSERT_NE(topUp, 0);
    for (double h : {0.0, 1e-7, -9e-6}) {
        Built b;
        Build(b, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, h);
        ASSERT_TRUE(b.ok) << h;
        EXPECT_TRUE(b.wall.IsFlat()) << h;
        ASSERT_EQ(b.Faces(), 1) << h;
        const std::vector<V> c = b.Corners(0);
        EXPECT_NEAR(std::abs(Normal(c).y), 4 * 0.2, 1e-12) << h;
        EXPECT_GT(Normal(c).y * topUp, 0) << h;
        EXPECT_EQ(b.Surface(0), "") << h;
        for (const V& p : c)
            EXPECT_EQ(p.y, 0) << h;
    }
}

// A closed chain gives a ring: outer and inner walls, a top and a bottom
// with a hole; the outer walls take the first name when the chain runs
// anticlockwise (seen along K), the second otherwise.
TEST(Wall, ClosedChainRing) {
    struct Case {
        const char* name;
        V3Arr pts;
        const char* outer;
    } cases[] = {
        {"anticlockwise", Chain({V(0, 0, 0), V(8, 0, 0), V(8, 0, 6), V(0, 0, 6), V(0, 0, 0)}), "Left Wall"},
        {"clockwise", Chain({V(0, 0, 0), V(0, 0, 6), V(8, 0, 6), V(8, 0, 0), V(0, 0, 0)}), "Right Wall"},
    };
    for (const Case& c : cases) {
        for (int side : {0, 1, 2}) {
            Built b;
            Build(b, c.pts, side, 0.3, 2.6);
            ASSERT_TRUE(b.ok) << c.name << side;
            EXPECT_EQ(b.Faces(), 10) << c.name << side;
            std::string why;
            EXPECT_TRUE(b.Watertight(why)) << c.name << side << " " << why;
            // The centred ring's footprint is the perimeter times the width.
            if (side == 2) {
                EXPECT_NEAR(b.Volume(), 28 * 0.3 * 2.6, 1e-9) << c.name;
            }
            V lo, hi;
            Bounds(b, lo, hi);
            int outer = 0, holed = 0;
            for (int i = 0; i < b.P().pols.Count(); ++i) {
                const std::vector<V> f = b.Corners(i);
                holed += f.size() > 4 ? 1 : 0;
                bool onBox = false;
                for (const V& p : f)
                    onBox = onBox || std::abs(p.x - lo.x) < 1e-9 || std::abs(p.x - hi.x) < 1e-9;
                bool allOnBox = f.size() == 4;
                for (const V& p : f)
                    allOnBox = allOnBox && (std::abs(p.x - lo.x) < 1e-9 || std::abs(p.x - hi.x) < 1e-9 ||
                                            std::abs(p.z - lo.z) < 1e-9 || std::abs(p.z - hi.z) < 1e-9);
                if (allOnBox) {
                    ++outer;
                    EXPECT_EQ(b.Surface(i), c.outer) << c.name << side;
                } else if (f.size() == 4) {
                    EXPECT_NE(b.Surface(i), c.outer) << c.name << side;
                    EXPECT_NE(b.Surface(i), "") << c.name << side;
                } else {
                    EXPECT_EQ(b.Surface(i), "") << c.name << side;
                }
            }
            EXPECT_EQ(outer, 4) << c.name << side;
            EXPECT_EQ(holed, 2) << c.name << side;
        }
    }
}

// End directions cut the ends along them instead of square to the chain.
TEST(Wall, EndDirectionsCutTheEnds) {
    Built b;
    Build(b, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, 2.5, "L", "R", Chain({V(1, 0, 1), V(1, 0, -1)}));
    ASSERT_TRUE(b.ok);
    std::string why;
    EXPECT_TRUE(b.Watertight(why)) << why;
    EXPECT_NEAR(b.Volume(), 2.0, 1e-9);
    // Every corner lies on a long side (z = +-0.1) and on one of the cuts:
    // x = z at the start, x = 4 - z at the end.
    for (int i = 0; i < b.P().pols.Count(); ++i)
        for (const V& p : b.Corners(i)) {
            EXPECT_NEAR(std::abs(p.z), 0.1, 1e-12);
            EXPECT_TRUE(std::abs(p.x - p.z) < 1e-12 || std::abs(p.x - (4 - p.z)) < 1e-12)
                << p.x << " " << p.z;
        }
}

// Repeated points are welded before the offset: the wall is the one of the
// chain without them.
TEST(Wall, RepeatedPointsWelded) {
    Built plain, dup;
    Build(plain, Chain({V(0, 0, 0), V(4, 0, 0), V(4, 0, 3)}), 2, 0.2, 2.5);
    Build(dup, Chain({V(0, 0, 0), V(0, 0, 0), V(4, 0, 0), V(4, 0, 0), V(4, 0, 0), V(4, 0, 3), V(4, 0, 3)}), 2,
          0.2, 2.5);
    ASSERT_TRUE(plain.ok && dup.ok);
    EXPECT_EQ(dup.Faces(), plain.Faces());
    EXPECT_NEAR(dup.Volume(), plain.Volume(), 1e-12);
    EXPECT_NEAR(dup.Volume(), 7 * 0.2 * 2.5, 1e-9);
    std::string why;
    EXPECT_TRUE(dup.Watertight(why)) << why;
}

// What builds nothing: fewer than two points, a side outside 0 to 2, no
// width, values that are not finite, a chain of one repeated point.
TEST(Wall, RefusedInput) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        V3Arr pts;
        int side;
        double w, h;
    } cases[] = {
        {"one point", Chain({V(0, 0, 0)}), 2, 0.2, 2.5},
        {"no points", Chain({}), 2, 0.2, 2.5},
        {"side 3", Chain({V(0, 0, 0), V(4, 0, 0)}), 3, 0.2, 2.5},
        {"side -1", Chain({V(0, 0, 0), V(4, 0, 0)}), -1, 0.2, 2.5},
        {"width 0", Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.0, 2.5},
        {"width 1e-12", Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 1e-12, 2.5},
        {"width nan", Chain({V(0, 0, 0), V(4, 0, 0)}), 2, nan, 2.5},
        {"height inf", Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, HUGE_VAL},
        {"point nan", Chain({V(0, 0, 0), V(nan, 0, 0)}), 2, 0.2, 2.5},
        {"one place", Chain({V(1, 0, 1), V(1, 0, 1), V(1, 0, 1)}), 2, 0.2, 2.5},
    };
    for (const Case& c : cases) {
        Built b;
        Build(b, c.pts, c.side, c.w, c.h);
        EXPECT_FALSE(b.ok) << c.name;
        EXPECT_TRUE(!b.wall.Geom() || b.P().pols.Count() == 0) << c.name;
        EXPECT_EQ(b.elems.materials.Count(), 0) << c.name;
    }
}

// A chain that turns back within the wall's width has no band that closes:
// it is refused with a message rather than built as nothing (a hairpin of
// 2 degrees, a U narrower than the wall). Nothing trivial is a refusal.
TEST(Wall, TurnsBackWithinTheWidthAreRefusedAloud) {
    const double a = 2 * 3.141592653589793 / 180;
    struct Case {
        const char* name;
        V3Arr pts;
        int side;
    } cases[] = {
        {"hairpin", Chain({V(0, 0, 0), V(4, 0, 0), V(4 - 4 * std::cos(a), 0, 4 * std::sin(a))}), 2},
        {"U", Chain({V(0, 0, 0), V(4, 0, 0), V(4, 0, 0.014), V(0, 0, 0.014)}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b;
        Build(b, c.pts, c.side, 0.2, 2.5);
        EXPECT_FALSE(b.ok);
        EXPECT_STREQ(b.wall.Refusal(),
                     "The wall's chain turns back within the wall's width: nothing is built.");
        EXPECT_TRUE(!b.wall.Geom() || b.P().pols.Count() == 0);
    }
    Built trivial;
    Build(trivial, Chain({V(0, 0, 0)}), 2, 0.2, 2.5);
    EXPECT_STREQ(trivial.wall.Refusal(), "");
    // A jog far narrower than the wall still builds a closed wall.
    Built jog;
    Build(jog, Chain({V(0, 0, 0), V(4, 0, 0), V(4, 0, 0.014), V(8, 0, 0.014)}), 2, 0.2, 2.5);
    ASSERT_TRUE(jog.ok);
    std::string why;
    EXPECT_TRUE(jog.Watertight(why)) << why;
}

// With the UV options on, the walls get a map of the given name, "1"
// without one.
TEST(Wall, UvMapNamed) {
    for (const char* name : {"Wall UV", static_cast<const char*>(nullptr)}) {
        st_UV_OPTIONS uv;
        uv.Active = 1;
        Built b;
        Build(b, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, 2.5, "L", "R", V3Arr(), &uv, 1e-6, name);
        ASSERT_TRUE(b.ok);
        ASSERT_EQ(b.P().uvMaps.Count(), 1);
        EXPECT_STREQ(b.P().uvMaps[0]->name.GetString(), name ? name : "1");
    }
    Built off;
    Build(off, Chain({V(0, 0, 0), V(4, 0, 0)}), 2, 0.2, 2.5);
    ASSERT_TRUE(off.ok);
    EXPECT_EQ(off.P().uvMaps.Count(), 0);
}

namespace {

// Distance between two segments in the ground plane (x, z).
double SegDist(const V& a, const V& b, const V& c, const V& d) {
    auto pd = [](const V& p, const V& s, const V& e) {
        const V se = e - s;
        const double l = se.Dot(se);
        double t = l > 0 ? (p - s).Dot(se) / l : 0;
        t = std::max(0.0, std::min(1.0, t));
        return (p - (s + se * t)).Length();
    };
    auto cross = [](const V& u, const V& v) { return u.x * v.z - u.z * v.x; };
    const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)))
        return 0;
    return std::min(std::min(pd(a, c, d), pd(b, c, d)), std::min(pd(c, a, b), pd(d, a, b)));
}

// A chain whose offsets cannot overlap: turns of at most 150 degrees on
// segments long enough for their mitres, and non-neighbouring segments
// farther apart than the wall is wide (with the mitre's reach).
bool IsClear(const std::vector<V>& p, bool closed, double w) {
    const int n = int(p.size());
    const int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        const V a = p[i], b = p[(i + 1) % n];
        if ((b - a).Length() < 12 * w)
            return false;
        const bool hasNext = closed || i + 2 < n;
        if (hasNext) {
            const V c = p[(i + 2) % n];
            const V u = (b - a) * (1 / (b - a).Length()), v = (c - b) * (1 / (c - b).Length());
            if (u.Dot(v) < std::cos(150 * 3.14159265358979 / 180))
                return false;
        }
        for (int j = i + 2; j < segs; ++j) {
            if (closed && i == 0 && j == segs - 1)
                continue;
            if (SegDist(a, b, p[j], p[(j + 1) % n]) < 8 * w)
                return false;
        }
    }
    return true;
}

}  // namespace

// Random chains from the hard cases (collinear runs, sharp turns, repeated
// points, open and closed, every side, tiny and large scales): each builds
// a closed solid (every edge used once each way, facing out), as high as
// asked, whose centred footprint is the width times the chain's length, and
// whose side walls keep the chain's points as corners.
TEST(Wall, RandomChainsAreClosedSolids) {
    std::mt19937 rng(20250);
    std::uniform_real_distribution<double> u(0, 1);
    int built = 0;
    for (int t = 0; t < 240; ++t) {
        const double scale = t % 3 == 0 ? 0.01 : t % 3 == 1 ? 1.0 : 1000.0;
        const bool closed = t % 4 == 0;
        const double w = (0.05 + 0.25 * u(rng)) * scale;
        std::vector<V> p;
        std::vector<bool> turns;  // a point where the chain turns (collinear ones are merged away)
        for (int attempt = 0; attempt < 50; ++attempt) {
            p.clear();
            turns.clear();
            const int n = closed ? 3 + int(rng() % 5) : 2 + int(rng() % 6);
            if (closed) {
                // Star-shaped around the origin: angles in order, radii vary.
                double a = 0;
                for (int k = 0; k < n; ++k) {
                    a += (2 * 3.14159265358979 / n) * (0.6 + 0.8 * u(rng));
                    if (a >= 2 * 3.14159265358979)
                        break;
                    const double r = (3 + 4 * u(rng)) * scale;
                    p.push_back(V(r * std::cos(a), 0, r * std::sin(a)));
                    turns.push_back(true);
                }
            } else {
                double heading = 2 * 3.14159265358979 * u(rng);
                V at(scale * (u(rng) - 0.5), 0, scale * (u(rng) - 0.5));
                p.push_back(at);
                turns.push_back(true);
                for (int k = 1; k < n; ++k) {
                    const int kind = int(rng() % 3);
                    // Straight on, a sharp turn (120 to 150 degrees) or any
                    // turn within 90 degrees.
                    const double turn = kind == 0   ? 0.0
                                        : kind == 1 ? (u(rng) < 0.5 ? -1 : 1) * (120 + 30 * u(rng))
                                                    : 180 * (u(rng) - 0.5);
                    heading += turn * 3.14159265358979 / 180;
                    turns.back() = k == 1 || turn != 0;
                    at = at + V(std::cos(heading), 0, std::sin(heading)) * ((1.5 + 3 * u(rng)) * scale);
                    p.push_back(at);
                    turns.push_back(true);
                }
            }
            if (int(p.size()) >= (closed ? 3 : 2) && IsClear(p, closed, w))
                break;
            p.clear();
        }
        if (p.empty())
            continue;
        V3Arr pts;
        double len = 0;
        for (size_t k = 0; k < p.size(); ++k) {
            pts.Add(p[k], 8);
            if (u(rng) < 0.2)
                pts.Add(p[k], 8);  // a repeated point
            if (k > 0)
                len += (p[k] - p[k - 1]).Length();
        }
        if (closed) {
            pts.Add(p[0], 8);
            len += (p.back() - p[0]).Length();
        }
        const int side = int(rng() % 3);
        const double h = (0.5 + 2 * u(rng)) * scale;
        Built b;
        Build(b, pts, side, w, h, "L", "R", V3Arr(), nullptr, 1e-7 * scale);
        const std::string what = "t " + std::to_string(t) + " side " + std::to_string(side) +
                                 (closed ? " closed" : " open") + " scale " + std::to_string(scale);
        ASSERT_TRUE(b.ok) << what;
        ++built;
        std::string why;
        EXPECT_TRUE(b.Watertight(why)) << what << " " << why;
        const double vol = b.Volume();
        EXPECT_GT(vol, 0) << what;
        if (side == 2) {
            EXPECT_NEAR(vol, w * h * len, 1e-9 * w * h * len) << what;
        }
        V lo, hi;
        Bounds(b, lo, hi);
        EXPECT_NEAR(lo.y, 0, 1e-9 * scale) << what;
        EXPECT_NEAR(hi.y, h, 1e-9 * scale) << what;
        // Beside the chain (left or right) the chain's points are corners.
        if (side != 2)
            for (size_t k = 0; k < p.size(); ++k) {
                if (!turns[k])
                    continue;
                const V& q = p[k];
                bool found = false;
                for (int i = 0; i < b.P().pnts.Count() && !found; ++i)
                    found = (b.P().pnts[i].pos - q).Length() < 1e-9 * scale;
                EXPECT_TRUE(found) << what;
            }
    }
    EXPECT_GT(built, 200);
}

}  // namespace WallTest
