#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"

namespace CVolumesTouchingTest {
using namespace cvoltest;

// A prism: the anticlockwise outline in x-y raised from z0 to z1, every face
// running anticlockwise seen from outside.
struct Prism {
    std::vector<std::pair<double, double>> outline;
    double z0 = 0, z1 = 0;
};

void AddPrism(Polys& s, const Prism& p) {
    const int base = s.pnts.Count(), n = int(p.outline.size());
    for (double z : {p.z0, p.z1})
        for (const auto& [x, y] : p.outline)
            s.pnts.AddPoint(V(x, y, z), 16);
    DynamicArray<int> bottom, top;
    for (int i = 0; i < n; ++i) {
        bottom.Add(base + n - 1 - i, n);
        top.Add(base + n + i, n);
    }
    s.AddPol(bottom, 16);
    s.AddPol(top, 16);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        s.AddPol(meshtest::Ints({base + i, base + j, base + n + j, base + n + i}), 16);
    }
}

Prism BoxPrism(const V& lo, const V& hi) {
    return Prism{{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}, lo.z, hi.z};
}

// Whether (x, y) lies inside the outline (never asked on an edge).
bool InOutline(const Prism& p, double x, double y) {
    bool in = false;
    const size_t n = p.outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = p.outline[i];
        const auto [xj, yj] = p.outline[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

bool InPrism(const Prism& p, double x, double y, double z) {
    return z > p.z0 && z < p.z1 && InOutline(p, x, y);
}

// Hand sums on the unit grid: every outline runs along grid lines and cell
// diagonals, so each quarter of a cell cut by both its diagonals lies wholly
// inside or outside, and its centre decides. Volume of the cells where
// `in` holds.
template <class F>
double GridVolume(int size, F in) {
    const double quarter[4][2] = {{0.5, 1.0 / 6}, {5.0 / 6, 0.5}, {0.5, 5.0 / 6}, {1.0 / 6, 0.5}};
    double v = 0;
    for (int x = -1; x <= size; ++x)
        for (int y = -1; y <= size; ++y)
            for (int z = -1; z <= size; ++z)
                for (const auto& q : quarter)
                    if (in(x + q[0], y + q[1], z + 0.5))
                        v += 0.25;
    return v;
}

// Runs b by mode against the prisms taken as objects in the given order.
void RunScene(const std::vector<Prism>& objs, const std::vector<int>& order, const Prism& b, e_RTBOOL mode,
              Outcome& o) {
    Scene sc;
    for (int k : order) {
        Polys s(sc.elems);
        AddPrism(s, objs[size_t(k)]);
        for (int i = 0; i < s.pols.Count(); ++i)
            s.pols[i]->elem = 100 * sc.vols.Count() + i;
        sc.vols.AddObject(s, false, 8);
    }
    NoElems be;
    Polys nb(be);
    AddPrism(nb, b);
    RunBool(sc, nb, mode, o);
}

// Fault: the working volume is open after the first object, and the next
// object's pieces were classified against it as inside, so a union across
// two touching objects deleted one of them whole. And: an object the new
// object only touches kept its face where an earlier object had taken that
// part of the new object in (the face was not parted along the open end).
TEST(CVolumesTouching, NewObjectAcrossTouchingObjects) {
    struct Row {
        const char* name;
        std::vector<Prism> objs;
        Prism b;
        e_RTBOOL mode;
        double want;
    };
    const Prism left = BoxPrism(V(0, 0, 0), V(2, 2, 2)), right = BoxPrism(V(2, 0, 0), V(4, 2, 2));
    const Prism across = BoxPrism(V(1, 0.5, 0.5), V(3, 1.5, 1.5));
    const Prism poking = BoxPrism(V(1, 0.5, 0.5), V(3, 1.5, 3));  // out through both tops
    // Two walls meeting at a corner, a box across the corner.
    const Prism wallX = BoxPrism(V(0, 0, 0), V(4, 1, 2)), wallY = BoxPrism(V(0, 1, 0), V(1, 4, 2));
    const Prism corner = BoxPrism(V(-1, -1, 0.5), V(2, 2, 1.5));
    // A slab on a block, a box half in the block and under the slab: the
    // slab's underside goes only where the box is left after the block took
    // its part in.
    const Prism block = BoxPrism(V(1, 1, 1), V(4, 4, 3)), slab = BoxPrism(V(0, 3, 3), V(4, 4, 4));
    const Prism under = BoxPrism(V(0, 3, 2), V(3, 4, 3));
    // A box touching two objects, the first taking away the face it shares
    // with the box before the second is met.
    const Prism beside = BoxPrism(V(2, 1, 3), V(4, 3, 4)), below = BoxPrism(V(2, 0, 1), V(3, 3, 3));
    const Prism touching = BoxPrism(V(2, 0, 3), V(4, 1, 4));
    const Row rows[] = {
        {"across add", {left, right}, across, e_RTBOOL_Add, 16},
        {"across sub", {left, right}, across, e_RTBOOL_Sub, 14},
        {"across int", {left, right}, across, e_RTBOOL_Int, 2},
        {"poking add", {left, right}, poking, e_RTBOOL_Add, 18},
        {"poking sub", {left, right}, poking, e_RTBOOL_Sub, 13},
        {"poking int", {left, right}, poking, e_RTBOOL_Int, 3},
        {"corner add", {wallX, wallY}, corner, e_RTBOOL_Add, 8 + 6 + 9 - 3},
        {"corner sub", {wallX, wallY}, corner, e_RTBOOL_Sub, 8 + 6 - 3},
        {"corner int", {wallX, wallY}, corner, e_RTBOOL_Int, 3},
        {"under add", {block, slab}, under, e_RTBOOL_Add, 18 + 4 + 3 - 2},
        {"under sub", {block, slab}, under, e_RTBOOL_Sub, 18 - 2 + 4},
        {"under int", {block, slab}, under, e_RTBOOL_Int, 2 + 4},
        {"touching add", {beside, below}, touching, e_RTBOOL_Add, 4 + 6 + 2},
        {"touching sub", {beside, below}, touching, e_RTBOOL_Sub, 4 + 6},
        {"touching int", {beside, below}, touching, e_RTBOOL_Int, 4 + 6},
    };
    for (const Row& r : rows)
        for (const std::vector<int>& order : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
            const std::string what = std::string(r.name) + (order[0] == 0 ? "" : " swapped");
            SCOPED_TRACE(what);
            Outcome o;
            RunScene(r.objs, order, r.b, r.mode, o);
            EXPECT_NEAR(Volume(o.all), r.want, 1e-9);
            ExpectSound(o, what);
        }
}

// Fault: two boxes touching along an edge were welded into one shell whose
// edge carried four faces. Touching along an edge, part of one or at a
// corner, they stay two shells: no face of one shares a point with a face
// of the other, and no edge carries more than two faces.
TEST(CVolumesTouching, BoxesTouchingAlongAnEdgeOrAtACornerStayTwoShells) {
    struct Row {
        const char* name;
        V lo, hi;  // the new box against [0, 2]^3
    };
    const Row rows[] = {
        {"edge along z", V(2, 2, 0), V(3, 3, 2)},
        {"edge along x", V(0, 2, 2), V(2, 3, 3)},
        {"part of an edge", V(2, 2, 0.5), V(3, 3, 1.5)},
        {"edge past both ends", V(2, -1, 2), V(3, 3, 3)},
        {"corner", V(2, 2, 2), V(3, 3, 3)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const V d = r.hi - r.lo;
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        Outcome o;
        RunBox(sc, r.lo, r.hi, e_RTBOOL_Add, o);
        EXPECT_NEAR(Volume(o.all), 8 + d.x * d.y * d.z, 1e-9);
        ExpectSound(o, r.name);
        // Each shell of the result lies on one side.
        const std::map<int, int> shell = ShellOfPoints(o.r);
        std::map<int, int> side;  // shell: 1 the object's, 2 the new box's
        for (int i = 0; i < o.r.pols.Count(); ++i) {
            const Pol* f = o.r.pols[i];
            if (!f)
                continue;
            V c;
            for (int k = 0; k < f->Count(); ++k)
                c = c + f->CornerPos(k) / double(f->Count());
            const bool inNew = c.x > r.lo.x - 1e-9 && c.y > r.lo.y - 1e-9 && c.z > r.lo.z - 1e-9 &&
                               c.x < r.hi.x + 1e-9 && c.y < r.hi.y + 1e-9 && c.z < r.hi.z + 1e-9;
            side[shell.at(f->corners[0])] |= inNew ? 2 : 1;
        }
        for (const auto& [s, sides] : side)
            EXPECT_NE(sides, 3) << "a shell on both sides";
        std::map<std::pair<int, int>, int> faces;
        for (int i = 0; i < o.r.pols.Count(); ++i)
            for (int k = 0; o.r.pols[i] && k < o.r.pols[i]->Count(); ++k) {
                const Pol& f = *o.r.pols[i];
                const int a = f.corners[k], b = f.corners[(k + 1) % f.Count()];
                ++faces[{std::min(a, b), std::max(a, b)}];
            }
        for (const auto& [e, count] : faces)
            EXPECT_LE(count, 2) << "edge " << e.first << " " << e.second;
    }
}

// Fault: an open new object in a union or subtraction cut away half the
// box. An open object cuts or splits; it removes no material.
TEST(CVolumesTouching, OpenNewObjectRemovesNoMaterial) {
    for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub}) {
        SCOPED_TRACE(mode);
        SheetRun run(mode);
        const Outcome& o = run.o;
        // The faces off the sheet's plane are the box's, whole.
        std::vector<Face> off;
        for (const Face& f : o.all)
            if (!IsOnPlaneZ(f, 1))
                off.push_back(f);
        EXPECT_NEAR(Area(off), 24, 1e-9);
        // Whatever lies in the sheet's plane inside the box comes in pairs,
        // so both halves close.
        std::vector<Face> in;
        for (const Face& f : o.all)
            if (std::all_of(f.begin(), f.end(), [](const V& p) {
                    return p.x > -1e-9 && p.x < 2 + 1e-9 && p.y > -1e-9 && p.y < 2 + 1e-9;
                }))
                in.push_back(f);
        EXPECT_NEAR(Volume(in), 8, 1e-9);
        ExpectClosed(in, "inside the box");
    }
}

// Fault: a new object thinner than the tolerance wrecked the object it met,
// and slabs a few times the tolerance gave volumes far off. A new object
// without volume above the tolerance changes nothing; thin overlaps come out
// exact.
TEST(CVolumesTouching, ThinNewObjects) {
    const std::vector<double> thin = {0, 1e-7, 1e-6};
    for (double t : thin)
        for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int})
            for (int axis = 0; axis < 3; ++axis) {
                SCOPED_TRACE(::testing::Message()
                             << "thickness " << t << " mode " << mode << " axis " << axis);
                V lo(-1, -1, -1), hi(3, 3, 3);
                lo[axis] = 1;
                hi[axis] = 1 + t;
                Scene sc;
                sc.Add(V(0, 0, 0), V(2, 2, 2));
                Outcome o;
                RunBox(sc, lo, hi, mode, o);
                EXPECT_EQ(o.r.pols.Count(), 0);
                EXPECT_EQ(o.removed.Count(), 0);
                EXPECT_NEAR(Volume(o.all), 8, 1e-9);
            }
    for (double t : {2e-6, 5e-6, 1e-5, 1e-4})
        for (int axis = 0; axis < 3; ++axis) {
            // A slab through the box, and one lying into its top by t / 2.
            for (const double at : {1.0, 2 - t / 2}) {
                V lo(-1, -1, -1), hi(3, 3, 3);
                lo[axis] = at;
                hi[axis] = at + t;
                const double overlap = 4 * (std::min(2.0, at + t) - at);
                const double slab = 16 * t;
                const std::pair<e_RTBOOL, double> rows[] = {
                    {e_RTBOOL_Add, 8 + slab - overlap}, {e_RTBOOL_Sub, 8 - overlap}, {e_RTBOOL_Int, overlap}};
                for (const auto& [mode, want] : rows) {
                    SCOPED_TRACE(::testing::Message() << "thickness " << t << " at " << at << " mode " << mode
                                                      << " axis " << axis);
                    Scene sc;
                    sc.Add(V(0, 0, 0), V(2, 2, 2));
                    Outcome o;
                    RunBox(sc, lo, hi, mode, o);
                    EXPECT_NEAR(Volume(o.all), want, 1e-9);
                    ExpectSound(o, "thin slab");
                }
            }
        }
}

// Fault: a NaN or infinite point of the new object gave NaN points in the
// result. Refused, nothing changed.
TEST(CVolumesTouching, NonFiniteNewObjectIsRefused) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (e_RTBOOL mode : {e_RTBOOL_Off, e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int, e_RTBOOL_Cut}) {
            SCOPED_TRACE(::testing::Message() << bad << " mode " << mode);
            Scene sc;
            sc.Add(V(0, 0, 0), V(2, 2, 2));
            NoElems be;
            Polys b(be);
            AddBox(b, V(1, 1, 1), V(3, 3, 3));
            b.pnts.PosM(7) = V(3, bad, 3);
            Refresh(b);
            Outcome o;
            RunBool(sc, b, mode, o);
            EXPECT_EQ(o.r.pols.Count(), 0);
            EXPECT_EQ(o.removed.Count(), 0);
            EXPECT_EQ(sc.vols.objects[0]->EdgCount(), 0);
        }
}

// Random grid-snapped scenes: two or three boxes and prisms that touch,
// share faces or stand apart, and a new box or prism that crosses, touches,
// nests or is flat, in every object order and mode. The result closes,
// holds no two points at one position, and its volume is the hand sum.
TEST(CVolumesTouching, RandomGridScenes) {
    constexpr int kGrid = 4;
    std::mt19937 g(43);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    // A box or a right-angled triangle prism on the grid.
    const auto make = [&](bool flat) {
        const int x0 = pick(0, kGrid - 1), y0 = pick(0, kGrid - 1), z0 = pick(0, kGrid - 1);
        const int x1 = pick(x0 + 1, kGrid), y1 = pick(y0 + 1, kGrid), z1 = flat ? z0 : pick(z0 + 1, kGrid);
        if (pick(0, 2) > 0)
            return BoxPrism(V(x0, y0, z0), V(x1, y1, z1));
        const int l = std::min(x1 - x0, y1 - y0);
        Prism p;
        p.z0 = z0;
        p.z1 = z1;
        switch (pick(0, 3)) {  // the right angle at one of the square's corners
            case 0:
                p.outline = {{x0, y0}, {x0 + l, y0}, {x0, y0 + l}};
                break;
            case 1:
                p.outline = {{x0 + l, y0}, {x0 + l, y0 + l}, {x0, y0}};
                break;
            case 2:
                p.outline = {{x0 + l, y0 + l}, {x0, y0 + l}, {x0 + l, y0}};
                break;
            default:
                p.outline = {{x0, y0 + l}, {x0, y0}, {x0 + l, y0 + l}};
                break;
        }
        return p;
    };
    int runs = 0;
    for (int scene = 0; scene < 100; ++scene) {
        // Objects whose insides do not meet.
        std::vector<Prism> objs;
        const int want = pick(2, 3);
        for (int tries = 0; tries < 200 && int(objs.size()) < want; ++tries) {
            const Prism c = make(false);
            bool meets = false;
            for (const Prism& o : objs)
                meets = meets || GridVolume(kGrid, [&](double x, double y, double z) {
                                     return InPrism(c, x, y, z) && InPrism(o, x, y, z);
                                 }) > 0;
            if (!meets)
                objs.push_back(c);
        }
        const bool flat = pick(0, 7) == 0;
        const Prism b = make(flat);
        const auto inA = [&](double x, double y, double z) {
            return std::any_of(objs.begin(), objs.end(), [&](const Prism& o) { return InPrism(o, x, y, z); });
        };
        const auto inB = [&](double x, double y, double z) { return !flat && InPrism(b, x, y, z); };
        const double vAdd =
            GridVolume(kGrid, [&](double x, double y, double z) { return inA(x, y, z) || inB(x, y, z); });
        const double vSub =
            GridVolume(kGrid, [&](double x, double y, double z) { return inA(x, y, z) && !inB(x, y, z); });
        // An intersection changes only the objects it shares volume with.
        double vInt = 0;
        for (const Prism& o : objs) {
            const double common = GridVolume(
                kGrid, [&](double x, double y, double z) { return InPrism(o, x, y, z) && inB(x, y, z); });
            vInt += common > 0 ? common : GridVolume(kGrid, [&](double x, double y, double z) {
                return InPrism(o, x, y, z);
            });
        }
        std::vector<int> order(objs.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            const std::pair<e_RTBOOL, double> rows[] = {
                {e_RTBOOL_Add, vAdd}, {e_RTBOOL_Sub, vSub}, {e_RTBOOL_Int, vInt}};
            for (const auto& [mode, vol] : rows) {
                const std::string what = ::testing::PrintToString(scene) + " mode " +
                                         ::testing::PrintToString(int(mode)) + " order " +
                                         ::testing::PrintToString(order);
                SCOPED_TRACE(what);
                Outcome o;
                RunScene(objs, order, b, mode, o);
                EXPECT_NEAR(Volume(o.all), vol, 1e-9);
                ExpectSound(o, what);
                ++runs;
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
    EXPECT_GT(runs, 800);
}

}  // namespace CVolumesTouchingTest
