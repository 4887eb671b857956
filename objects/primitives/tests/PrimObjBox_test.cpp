// The box generator against its input: corners at the sizes, faces that
// close and face outwards in the host (volume w h d, a third of it for the
// pyramid), the UV grids mirrored by the signs of the sides, patches that
// face like the faces, the parametric form's top below the base, and input
// that builds nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <random>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "options/OptLeg.h"

namespace PrimObjBoxTest {

using namespace primtest;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One generator object over its own scene stub. The stub is declared before the object because
// members are initialised in that order and the object is constructed from it.
struct Obj {
    meshtest::NoElems es;
    _PrimObj o{es};
    Polys& P() { return o.GeomM()->polys; }
};

// Copies the corner numbers of the faces, in face order, into plain vectors so that whole layouts
// compare with ==. The comparison is strict about the first corner too: {0, 1, 3, 2} and {1, 3, 2,
// 0} are the same loop but count as different.
std::vector<std::vector<int>> Corners(const Polys& p) {
    std::vector<std::vector<int>> out;
    for (const Pol* f : p.pols)
        out.push_back(std::vector<int>(f->corners.data, f->corners.data + f->Count()));
    return out;
}

// Signed side lengths. A negative X or Y leaves the corners where the positive size puts them and
// shows in the UVs, while a negative Z builds the solid below the base.
struct SizeCase {
    double X, Y, Z;
};

// Small, large, mirrored and downward boxes, each also as a pyramid.
const SizeCase kSizes[] = {{2, 3, 4},          {-2, 3, 4},      {2, -3, -4},   {-1.5, -0.5, -2},
                           {1e-4, 2e-4, 3e-4}, {1e6, 2e6, 5e5}, {7, 1e-3, 1e3}};

// Corner i is read as bits: bit 0 picks the side in x, bit 1 the side in y, and i >= 4 the far
// end. For sizes 2, 3, 4 corner 5 is therefore (1, -1.5, 4). Tests that name corner numbers rely
// on this numbering.
TEST(PrimObjBox, CornersAtTheSizesClosedAndOutward) {
    for (const SizeCase& c : kSizes) {
        const double x = std::fabs(c.X) / 2, y = std::fabs(c.Y) / 2, vol = std::fabs(c.X * c.Y * c.Z);
        for (const int kind : {e_BoxPrim_Box, e_BoxPrim_Pyr}) {
            SCOPED_TRACE(testing::Message() << c.X << " " << c.Y << " " << c.Z << " kind " << kind);
            Obj b;
            st_UV_OPTIONS uv;
            ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, kind, c.X, c.Y, c.Z, 5, nullptr, uv));
            const Polys& p = b.P();
            EXPECT_FALSE(b.o.m_is2d);
            // A pyramid has the eight box corners plus the apex as point 8, so the apex number
            // does not depend on the faces that use it.
            ASSERT_EQ(p.pnts.Count(), kind == e_BoxPrim_Box ? 8 : 9);
            for (int i = 0; i < 8; ++i) {
                const V want((i & 1) ? x : -x, (i & 2) ? y : -y, i < 4 ? 0 : c.Z);
                // Exact comparison is right here: halving a double of these magnitudes loses no
                // bits.
                EXPECT_EQ(p.pnts.Pos(i).x, want.x) << i;
                EXPECT_EQ(p.pnts.Pos(i).y, want.y) << i;
                EXPECT_EQ(p.pnts.Pos(i).z, want.z) << i;
            }
            EXPECT_EQ(OpenEdges(p), 0);
            if (kind == e_BoxPrim_Box) {
                EXPECT_EQ(p.pols.Count(), 6);
                // The tolerance scales with the volume because the table runs from 6e-12 to 1e18;
                // a fixed one would be meaningless at one end or the other.
                EXPECT_NEAR(HostVolume(p), vol, 1e-12 * vol);
            } else {
                EXPECT_EQ(p.pols.Count(), 5);
                EXPECT_EQ(p.pnts.Pos(8).x, 0);
                EXPECT_EQ(p.pnts.Pos(8).y, 0);
                EXPECT_EQ(p.pnts.Pos(8).z, c.Z);
                EXPECT_NEAR(HostVolume(p), vol / 3, 1e-12 * vol);
                // The top corners stay in the list, used by no face.
                for (const Pol* f : p.pols)
                    for (int k = 0; k < f->Count(); ++k)
                        EXPECT_TRUE(f->corners[k] < 4 || f->corners[k] == 8);
            }
            for (const Pol* f : p.pols)
                EXPECT_EQ(f->sketch, 5);
        }
    }
}

// Pins the corner order of the faces, not just their closure, because the UV tests address faces
// and corners by these numbers. A change in the tables has to be carried over to them.
TEST(PrimObjBox, FaceTablesByTheSignOfTheHeight) {
    // The corners run clockwise seen from outside the solid. The base {0, 1, 3, 2} goes
    // counterclockwise seen from above, which is clockwise from below, where the outside is when
    // the height is positive.
    const std::vector<std::vector<int>> up = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                              {1, 5, 7, 3}, {3, 7, 6, 2}, {2, 6, 4, 0}};
    // With a negative height the base lies on top of the solid, so the loops turn round. Each
    // keeps its first corner and reverses the rest: {0, 4, 5, 1} becomes {0, 1, 5, 4}.
    const std::vector<std::vector<int>> down = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    const std::vector<std::vector<int>> pyrUp = {{0, 1, 3, 2}, {0, 8, 1}, {1, 8, 3}, {3, 8, 2}, {2, 8, 0}};
    const std::vector<std::vector<int>> pyrDown = {{0, 2, 3, 1}, {0, 1, 8}, {1, 3, 8}, {3, 2, 8}, {2, 0, 8}};
    struct Case {
        int kind;
        double Z;
        const std::vector<std::vector<int>>* want;
    } cases[] = {{e_BoxPrim_Box, 1, &up},
                 {e_BoxPrim_Box, -1, &down},
                 {e_BoxPrim_Pyr, 1, &pyrUp},
                 {e_BoxPrim_Pyr, -1, &pyrDown}};
    for (const Case& c : cases) {
        Obj b;
        st_UV_OPTIONS uv;
        ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, c.kind, 1, 1, c.Z, -1, nullptr, uv));
        EXPECT_EQ(Corners(b.P()), *c.want) << c.kind << " " << c.Z;
    }
}

TEST(PrimObjBox, FlatBelowTheTolerance) {
    // The limit is the float 1e-5 widened to double, about 9.9999997e-6, and not the double 1e-5.
    // Stepping to the next double towards zero gives the largest height that still counts as flat.
    const double below = std::nextafter(double(1e-5f), 0.0);
    for (const double Z : {0.0, below, -below}) {
        Obj b;
        // Preset to the opposite value, so the check below proves that the build set the flag.
        b.o.m_is2d = false;
        st_UV_OPTIONS uv;
        ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 2, 4, Z, -1, nullptr, uv));
        EXPECT_TRUE(b.o.m_is2d);
        EXPECT_EQ(b.P().pnts.Count(), 4);
        // One quad for either sign of the height, with the loop of a downward box's base. The tiny
        // height itself is dropped: the points lie at exactly z = 0.
        EXPECT_EQ(Corners(b.P()), (std::vector<std::vector<int>>{{0, 2, 3, 1}}));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b.P().pnts.Pos(i).z, 0);
    }
    Obj b;
    st_UV_OPTIONS uv;
    // A height equal to the limit already builds the full solid, so the generator's comparison
    // must be strict.
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 2, 4, double(1e-5f), -1, nullptr, uv));
    EXPECT_FALSE(b.o.m_is2d);
    EXPECT_EQ(b.P().pols.Count(), 6);
}

// Zero is refused for X and Y but not for Z, where it means a flat box. The -0.0 row counts as
// zero because it compares equal to 0. NaN and infinity are refused in any of the three sizes.
TEST(PrimObjBox, RefusedInputBuildsNothing) {
    struct Case {
        int type, kind;
        double X, Y, Z;
    } cases[] = {
        {0, 0, 0, 1, 1},    {0, 0, 1, 0, 1},     {0, 0, -0.0, 1, 1}, {0, 0, kNaN, 1, 1}, {0, 0, 1, kInf, 1},
        {0, 0, 1, 1, kNaN}, {0, 0, 1, 1, -kInf}, {2, 0, 1, 1, 1},    {-1, 0, 1, 1, 1},   {1, 0, kNaN, 1, 1},
        {1, 2, 1, 1, 1},    {1, 3, 1, 1, 1},     {1, -1, 1, 1, 1},   {1, 0, 1, 1, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.kind << " " << c.X << " " << c.Y << " " << c.Z);
        Obj b;
        b.o.m_is2d = false;
        st_UV_OPTIONS uv;
        // UVs are requested so that the empty map list below shows the refusal came before any map
        // was made.
        uv.Active = 1;
        EXPECT_FALSE(b.o.AllocBox(c.type, c.kind, c.X, c.Y, c.Z, 3, "map", uv));
        const Polys& p = b.P();
        EXPECT_EQ(p.pnts.Count(), 0);
        EXPECT_EQ(p.pols.Count(), 0);
        EXPECT_EQ(p.surfs.Count(), 0);
        EXPECT_EQ(p.uvMaps.Count(), 0);
        // The flag is checked just for rows with a bad size; rows refused for their type or kind
        // are not held to it.
        if (!std::isfinite(c.X) || !std::isfinite(c.Y) || !std::isfinite(c.Z) || c.X == 0 || c.Y == 0) {
            EXPECT_FALSE(b.o.m_is2d) << "a refused size keeps the flag";
        }
    }
}

// The UV of point pnt in face f of map m; (-1, -1) without one.
Vec2<double> UvAt(const Polys& p, int m, int f, int pnt) {
    const Pol& face = *p.pols[f];
    // The list runs parallel to the face's corners and holds indexes into uvs. A missing list or a
    // negative entry counts as unmapped. The look-up goes by point number, so it still finds the
    // right UV after a face has been reversed.
    const DynamicArray<int>* l = p.uvMaps[m]->List(f);
    for (int k = 0; k < face.Count(); ++k)
        if (face.corners[k] == pnt && l && (*l)[k] >= 0)
            return p.uvMaps[m]->uvs[(*l)[k]];
    return Vec2<double>(-1, -1);
}

TEST(PrimObjBox, UvGridsFollowTheSignsOfTheSides) {
    for (const double X : {2.0, -2.0})
        for (const double Y : {3.0, -3.0}) {
            SCOPED_TRACE(testing::Message() << X << " " << Y);
            Obj b;
            st_UV_OPTIONS uv;
            uv.Active = 1;
            // Preset to a value other than the one expected, to show that the generator writes the
            // mode back into the caller's record.
            uv.StretchMode = 4;
            ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, X, Y, 1, -1, nullptr, uv));
            const Polys& p = b.P();
            EXPECT_EQ(uv.StretchMode, 1) << "the caller's record is set";
            ASSERT_EQ(p.uvMaps.Count(), 1);
            EXPECT_STREQ(p.uvMaps[0]->Name(), "1");
            for (int f = 0; f < p.pols.Count(); ++f)
                for (int k = 0; k < p.pols[f]->Count(); ++k)
                    EXPECT_GE((*p.uvMaps[0]->List(f))[k], 0) << f << " " << k;
            // Stretch 1 without real-world sizes: one unit per grid step.
            const double u0 = X > 0 ? 0 : 1, v0 = Y > 0 ? 0 : 1;
            // Points 0 and 4 both stand at the low x and low y corner whatever the signs of the
            // sides. With X = -2 point 0 is still at x = -1, but its u is 1 instead of 0: the sign
            // mirrors the texture, not the geometry.
            const Vec2<double> base = UvAt(p, 0, 0, 0), top = UvAt(p, 0, 1, 4);
            EXPECT_EQ(base.x, u0);
            EXPECT_EQ(base.y, v0);
            EXPECT_EQ(top.x, u0);
            EXPECT_EQ(top.y, v0);
            // The side strip does not mirror: the face x = +x/2 runs from
            // column 1 to 2 of it.
            EXPECT_EQ(UvAt(p, 0, 3, 1).x, 1);
            // Face 3 is {1, 5, 7, 3}: its base corners are points 1 and 3, so u going from 1 to 2
            // shows the faces sharing one strip instead of each starting at 0.
            EXPECT_EQ(UvAt(p, 0, 3, 3).x, 2);
        }
}

// The sides 4, 2 and 3 are all different, so a UV that scaled with a size would miss the unit
// values expected here.
TEST(PrimObjBox, PyramidTrianglesMappedOnTheBoundingSides) {
    Obj b;
    st_UV_OPTIONS uv;
    uv.Active = 1;
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Pyr, 4, 2, 3, -1, "Texture", uv));
    const Polys& p = b.P();
    ASSERT_EQ(p.uvMaps.Count(), 1);
    EXPECT_STREQ(p.uvMaps[0]->Name(), "Texture");
    // Triangle (0, 8, 1) on the side P0, P1, P4: the apex halfway along and
    // at the full height.
    const Vec2<double> a0 = UvAt(p, 0, 1, 0), a1 = UvAt(p, 0, 1, 1), apex = UvAt(p, 0, 1, 8);
    EXPECT_NEAR(a0.x, 0, 1e-12);
    EXPECT_NEAR(a0.y, 0, 1e-12);
    EXPECT_NEAR(a1.x, 1, 1e-12);
    EXPECT_NEAR(a1.y, 0, 1e-12);
    // Half of the base edge's 0 to 1 in u and the full height in v: the triangle takes the middle
    // of the rectangle that a box side would fill.
    EXPECT_NEAR(apex.x, 0.5, 1e-12);
    EXPECT_NEAR(apex.y, 1, 1e-12);
    for (int f = 0; f < p.pols.Count(); ++f)
        for (int k = 0; k < p.pols[f]->Count(); ++k)
            EXPECT_GE((*p.uvMaps[0]->List(f))[k], 0) << f << " " << k;
}

// The polygon face over the same corner positions as the patch's net
// (both bodies place them alike); null when none is.
const Pol* FaceUnder(const Polys& faces, const Polys& patches, int s) {
    // Matches by position because the two forms number their points differently: a pyramid has
    // nine points as polygons and five as patches. Sets ignore the order, and a net point that
    // occurs twice enters once, so a four-point net ending in the apex can match a three-corner
    // face. The coordinates must be bit-equal.
    const NurbsSurface<double>& net = Net(patches, s);
    std::set<std::tuple<double, double, double>> want;
    for (int u = 0; u < net.net.CountU(); ++u)
        for (int v = 0; v < net.net.CountV(); ++v) {
            const V q = patches.pnts.Pos(net.net[u][v].pnt);
            want.insert({q.x, q.y, q.z});
        }
    for (const Pol* f : faces.pols) {
        std::set<std::tuple<double, double, double>> have;
        for (int k = 0; k < f->Count(); ++k) {
            const V q = f->CornerPos(k);
            have.insert({q.x, q.y, q.z});
        }
        if (have == want)
            return f;
    }
    return nullptr;
}

// Builds the same shape in both forms and pairs each patch with the face over the same points.
// This ties the patch normals to the winding already checked on the polygons.
TEST(PrimObjBox, PatchesLieOnTheFacesAndFaceTheirWay) {
    for (const SizeCase& c : kSizes)
        for (const int kind : {e_BoxPrim_Box, e_BoxPrim_Pyr}) {
            SCOPED_TRACE(testing::Message() << c.X << " " << c.Y << " " << c.Z << " kind " << kind);
            Obj n, f;
            st_UV_OPTIONS uv;
            ASSERT_TRUE(n.o.AllocBox(e_PolysType_Nurbs, kind, c.X, c.Y, c.Z, 2, nullptr, uv));
            ASSERT_TRUE(f.o.AllocBox(e_PolysType_Polygons, kind, c.X, c.Y, c.Z, 2, nullptr, uv));
            const Polys& p = n.P();
            EXPECT_EQ(p.pols.Count(), 0);
            ASSERT_EQ(p.surfs.Count(), kind == e_BoxPrim_Box ? 6 : 5);
            // The patch form stores no unused top corners: a pyramid is four base points and the
            // apex.
            EXPECT_EQ(p.pnts.Count(), kind == e_BoxPrim_Box ? 8 : 5);
            const double size = std::max({std::fabs(c.X), std::fabs(c.Y), std::fabs(c.Z)});
            for (int s = 0; s < p.surfs.Count(); ++s) {
                EXPECT_EQ(p.surfs[s]->sketch, 2);
                // The middle of a patch is the middle of its face (a
                // pyramid side's bilinear middle lies halfway up).
                V mid;
                CSys<double> cs;
                ASSERT_TRUE(SurfAt(Net(p, s), 0.5, 0.5, mid, &cs)) << s;
                const Pol* face = FaceUnder(f.P(), p, s);
                ASSERT_NE(face, nullptr) << s;
                const V fn = FaceNormal(*face);
                // K must lie within about 2.6 degrees of the face normal (cosine 0.999). Scaling
                // by the normal's length keeps the test independent of the face's size, and a
                // patch turned the other way gives a negative product.
                EXPECT_GT(cs.K.Dot(fn), 0.999 * fn.Length()) << "surface " << s << " faces its face's way";
                // Measures the distance along the normal only. On a pyramid side the two middles
                // differ within the plane, at half the height for the patch and a third for a
                // triangle's centroid, so comparing the points directly would fail.
                EXPECT_LT(std::fabs((mid - FaceCentre(*face)).Dot(fn / fn.Length())), 1e-12 * size) << s;
            }
        }
}

TEST(PrimObjBox, FlatPatchAndItsFlips) {
    struct Case {
        double Z;
        double kz;  // the patch normal's z
    } cases[] = {{0, -1}, {1e-6, -1}, {-1e-6, 1}};
    // Although 1e-6 and -1e-6 both count as flat, the sign still decides which way the patch
    // faces. The polygon form differs: its quad keeps one winding for both signs.
    for (const Case& c : cases) {
        Obj n;
        st_UV_OPTIONS uv;
        ASSERT_TRUE(n.o.AllocBox(e_PolysType_Nurbs, e_BoxPrim_Box, 2, 2, c.Z, -1, nullptr, uv));
        ASSERT_EQ(n.P().surfs.Count(), 1);
        EXPECT_EQ(n.P().pnts.Count(), 4);
        V mid;
        CSys<double> cs;
        ASSERT_TRUE(SurfAt(Net(n.P(), 0), 0.5, 0.5, mid, &cs));
        EXPECT_NEAR(cs.K.z, c.kz, 1e-12) << c.Z;
    }
}

// The last flag of the two static builders selects the form that extends below the base for a
// positive height. Separate containers keep the point and face numbers of the variants comparable
// one to one.
TEST(PrimObjBox, ParametricFormBuildsBelowTheBase) {
    for (const SizeCase& c : kSizes)
        for (const int kind : {e_BoxPrim_Box, e_BoxPrim_Pyr}) {
            SCOPED_TRACE(testing::Message() << c.X << " " << c.Y << " " << c.Z << " kind " << kind);
            meshtest::NoElems es;
            Polys gen(es), obj(es), genN(es), objN(es);
            st_UV_OPTIONS uv;
            uv.Active = 1;
            ASSERT_TRUE(_PrimObj::BoxPolysInto(gen, kind, c.X, c.Y, c.Z, false, nullptr, uv));
            ASSERT_TRUE(_PrimObj::BoxPolysInto(obj, kind, c.X, c.Y, c.Z, true, nullptr, uv));
            ASSERT_EQ(obj.pnts.Count(), gen.pnts.Count());
            for (int i = 0; i < gen.pnts.Count(); ++i) {
                const V g = gen.pnts.Pos(i), o = obj.pnts.Pos(i);
                EXPECT_EQ(o.x, g.x);
                EXPECT_EQ(o.y, g.y);
                // Base points have z = 0, and comparing 0 with -0.0 still succeeds.
                EXPECT_EQ(o.z, -g.z);
            }
            const double vol = std::fabs(c.X * c.Y * c.Z) / (kind == e_BoxPrim_Box ? 1 : 3);
            // Mirroring the points alone would turn the solid inside out and make the volume
            // negative, so a positive volume proves that the loops were reversed as well.
            EXPECT_NEAR(HostVolume(obj), vol, 1e-12 * vol) << "faces keep their side of the solid";
            EXPECT_EQ(OpenEdges(obj), 0);
            ASSERT_EQ(obj.uvMaps.Count(), 1);
            // The surfaces are the generator's mirrored in z: a mirror
            // turns the normal, so K' = -M K.
            ASSERT_TRUE(_PrimObj::BoxNurbsInto(genN, kind, c.X, c.Y, c.Z, false));
            ASSERT_TRUE(_PrimObj::BoxNurbsInto(objN, kind, c.X, c.Y, c.Z, true));
            ASSERT_EQ(objN.surfs.Count(), genN.surfs.Count());
            for (int s = 0; s < genN.surfs.Count(); ++s) {
                V gm, om;
                CSys<double> gc, oc;
                // An off-centre parameter pair also catches a net whose u and v are swapped or
                // reversed, which the middle of the patch would hide.
                ASSERT_TRUE(SurfAt(Net(genN, s), 0.3, 0.6, gm, &gc));
                ASSERT_TRUE(SurfAt(Net(objN, s), 0.3, 0.6, om, &oc));
                const double scale = std::fabs(c.X) + std::fabs(c.Y) + std::fabs(c.Z);
                EXPECT_NEAR(om.z, -gm.z, 1e-12 * scale) << s;
                // M is diag(1, 1, -1), so K' is (-x, -y, z): a side normal (1, 0, 0) becomes (-1,
                // 0, 0), while (0, 0, 1) stays. Unlike the polygon faces, the surfaces thus change
                // their side of the solid.
                EXPECT_NEAR(oc.K.x, -gc.K.x, 1e-12) << s;
                EXPECT_NEAR(oc.K.y, -gc.K.y, 1e-12) << s;
                EXPECT_NEAR(oc.K.z, gc.K.z, 1e-12) << s;
            }
        }
}

// Building twice into one object appends. The second box's corner numbers must be shifted by the
// eight points present, or its faces would hang on the first box.
TEST(PrimObjBox, NumbersFromThePointsAlreadyThere) {
    Obj b;
    st_UV_OPTIONS uv;
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 1, 1, 1, -1, nullptr, uv));
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 2, 2, 2, -1, nullptr, uv));
    const Polys& p = b.P();
    ASSERT_EQ(p.pnts.Count(), 16);
    ASSERT_EQ(p.pols.Count(), 12);
    for (int f = 6; f < 12; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_GE(p.pols[f]->corners[k], 8);
    // The small box lies inside the large one, yet the volumes add up because the sum runs over
    // faces and knows nothing of overlap.
    EXPECT_NEAR(HostVolume(p), 1 + 8, 1e-12);
    EXPECT_EQ(OpenEdges(p), 0);
}

// The closure check itself: a face run twice makes each of its edges and
// their partners bad, eight in all.
TEST(PrimObjBox, OpenEdgesCountsEdgesNotRunOnceEachWay) {
    Obj b;
    st_UV_OPTIONS uv;
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 1, 1, 1, -1, nullptr, uv));
    Polys& p = b.P();
    ASSERT_EQ(OpenEdges(p), 0);
    DynamicArray<int> idx;
    for (int k = 0; k < p.pols[0]->Count(); ++k)
        idx.Add(p.pols[0]->At(k), 4);
    ASSERT_EQ(idx.Count(), 4);
    // The repeated base is {0, 1, 3, 2}, so the edges 0-1, 1-3, 3-2 and 2-0 now run twice one way
    // against once the other. Four edges and their four reverses give 8.
    ASSERT_TRUE(p.AddPol(idx, 1));
    EXPECT_EQ(OpenEdges(p), 8);
}

}  // namespace PrimObjBoxTest

namespace PrimObjBoxTest {

// A flat box's quad faces down and its patch too; aligned to +z both face
// up, and faces already facing it stay as they were.
TEST(PrimObjBox, FlatShapeAlignsToItsFrame) {
    Obj b;
    st_UV_OPTIONS uv;
    uv.Active = 1;
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 2, 2, 0, -1, nullptr, uv));
    // Both forms go into the same container, so that a single Align call has to turn the face and
    // the patch together.
    ASSERT_TRUE(b.o.AllocBox(e_PolysType_Nurbs, e_BoxPrim_Box, 2, 2, 0, -1, nullptr, uv));
    Polys& p = b.P();
    ASSERT_EQ(p.pols.Count(), 1);
    ASSERT_EQ(p.surfs.Count(), 1);
    EXPECT_LT(FaceNormal(*p.pols[0]).z, 0);
    const DynamicArray<int> before = *p.uvMaps[0]->List(0);
    // Taken by point number before the turn, because reversing the loop moves point 1 to another
    // place in the face.
    const Vec2<double> uvOfP1 = UvAt(p, 0, 0, 1);
    p.Align(V(0, 0, 1));
    EXPECT_GT(FaceNormal(*p.pols[0]).z, 0);
    EXPECT_EQ(p.pols[0]->Count(), 4);
    EXPECT_EQ(UvAt(p, 0, 0, 1).x, uvOfP1.x) << "the UVs follow their corners";
    EXPECT_EQ(UvAt(p, 0, 0, 1).y, uvOfP1.y);
    EXPECT_EQ(p.uvMaps[0]->List(0)->Count(), before.Count());
    V mid;
    CSys<double> cs;
    ASSERT_TRUE(SurfAt(Net(p, 0), 0.5, 0.5, mid, &cs));
    EXPECT_NEAR(cs.K.z, 1, 1e-12);
    const std::vector<std::vector<int>> once = Corners(p);
    // A second call must change nothing, down to the first corner of the loop: shapes that already
    // face the direction are left alone.
    p.Align(V(0, 0, 1));
    EXPECT_EQ(Corners(p), once);
}

}  // namespace PrimObjBoxTest

namespace PrimObjBoxTest {

// Random boxes and pyramids, sides of either sign from 1e-4 to 1e6 and
// heights down to the flat limit: corners at the sizes, closed, outward,
// patches facing like the faces.
TEST(PrimObjBox, RandomSizesKeepTheInvariants) {
    // The fixed seed repeats the same generator output in each run. The standard library's
    // distributions are not specified bit for bit, so the sizes may differ between platforms.
    std::mt19937 rng(55);
    std::uniform_real_distribution<double> expo(-4, 6);
    std::bernoulli_distribution neg(0.5);
    const auto draw = [&]() { return (neg(rng) ? -1 : 1) * std::pow(10.0, expo(rng)); };
    for (int n = 0; n < 300; ++n) {
        // One trial in seven takes a height of 2e-5, just above the flat limit. The other draws
        // are at least 1e-4, so a solid is always expected. As 7 is odd, these thin trials
        // alternate between box and pyramid.
        const double X = draw(), Y = draw(), Z = n % 7 == 0 ? (neg(rng) ? -2e-5 : 2e-5) : draw();
        const int kind = n % 2;
        SCOPED_TRACE(testing::Message() << X << " " << Y << " " << Z << " kind " << kind);
        Obj f, s;
        st_UV_OPTIONS uv;
        uv.Active = n % 3 == 0;
        ASSERT_TRUE(f.o.AllocBox(e_PolysType_Polygons, kind, X, Y, Z, -1, nullptr, uv));
        ASSERT_TRUE(s.o.AllocBox(e_PolysType_Nurbs, kind, X, Y, Z, -1, nullptr, uv));
        const Polys& p = f.P();
        const double vol = std::fabs(X * Y * Z) / (kind == e_BoxPrim_Box ? 1 : 3);
        EXPECT_NEAR(HostVolume(p), vol, 1e-9 * vol);
        EXPECT_EQ(OpenEdges(p), 0);
        for (int i = 0; i < 4; ++i) {
            // Just the four base corners are compared, since box and pyramid share them; the
            // closure and volume checks cover the rest.
            EXPECT_EQ(std::fabs(p.pnts.Pos(i).x), std::fabs(X) / 2);
            EXPECT_EQ(std::fabs(p.pnts.Pos(i).y), std::fabs(Y) / 2);
        }
        for (int k = 0; k < s.P().surfs.Count(); ++k) {
            V mid;
            CSys<double> cs;
            ASSERT_TRUE(SurfAt(Net(s.P(), k), 0.5, 0.5, mid, &cs)) << k;
            // Exact matching has to hold for random sizes too, so both forms must compute their
            // corners with the same arithmetic.
            const Pol* face = FaceUnder(p, s.P(), k);
            ASSERT_NE(face, nullptr) << k;
            const V fn = FaceNormal(*face);
            EXPECT_GT(cs.K.Dot(fn), 0.999 * fn.Length()) << k;
        }
    }
}

}  // namespace PrimObjBoxTest
