// The "CUR2" polygon type: its handler record and server, the sampled
// polyline, the cache and its mesh test, and polygons it must not draw.

#include "host/nurbs/NurbCurveType.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "geometry/curve/NurbsCurve.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPol.h"
#include "host/nurbs/NurbSurfaceType.h"
#include "host/mesh/tests/FakeTypeAccess.h"
#include "options/OptLeg.h"

namespace NurbCurveTypeTest {

using namespace fake_type_access;

namespace {

// "Nurbs Divisions" set for one test, the record put back after.
class Divisions {
public:
    // Runs without start-up too: when no legacy options exist, it makes a record and remembers
    // that in m_made. The object has to live across the sampling calls, because the setting goes
    // back as soon as it leaves scope.
    explicit Divisions(int n) {
        if (g_opt_leg.IsNull()) {
            g_opt_leg.MoveObj(new OptLeg);
            m_made = true;
        }
        m_old = g_opt_leg->GetInt(OptLeg::kNurbsDivisions);
        g_opt_leg->SetInt(OptLeg::kNurbsDivisions, n);
    }
    ~Divisions() {
        // The value goes back before the record may be dropped; the other order would write
        // through an emptied holder.
        g_opt_leg->SetInt(OptLeg::kNurbsDivisions, m_old);
        if (m_made)
            g_opt_leg.ResetObj();
    }

private:
    bool m_made = false;
    int32_t m_old = 0;
};

// A segment from (x0, 0, 0) to (x0 + 3, 0, 0) with its inner points off that line. Cubic(3)
// therefore starts where Cubic(0) ends, which lets tests chain segments by stepping x0 by 3. Knots
// and weights stay empty unless the test sets them.
SegDesc Cubic(double x0) {
    SegDesc s;
    s.pnts = {{x0, 0, 0}, {x0 + 1, 2, 0}, {x0 + 2, -1, 1}, {x0 + 3, 0, 0}};
    s.degree = 3;
    return s;
}

// A host global function that offers nothing. The activation test only compares its address with
// what lands in globalm.
void* NoServices(const char*, int) {
    return nullptr;
}

}  // namespace

TEST(NurbCurveTypeSamples, DivisionsPerSpanBetweenPeaks) {
    // One cubic of four points: three gaps between its basis peaks, the end
    // point only for the last segment.
    const struct {
        int divisions;
        int segs;
        // Three gaps times the divisions, per segment, plus one end point: 16 divisions and 2
        // segments give 48 + 48 + 1 = 97. Zero divisions count as 1, giving 3 + 1.
        int expect;
    } cases[] = {
        {1, 1, 3 + 1}, {16, 1, 48 + 1}, {0, 1, 3 + 1}, {2, 1, 6 + 1}, {16, 2, 48 + 48 + 1}, {1, 3, 3 * 3 + 1},
    };
    for (const auto& c : cases) {
        Divisions d(c.divisions);
        FakeTypeAccess host;
        std::vector<SegDesc> segs;
        for (int s = 0; s < c.segs; ++s)
            segs.push_back(Cubic(3.0 * s));
        // All segments go into one polygon, so the joints between them must not add points: 3
        // segments at 1 division give 10 points, not 12.
        st_GCorePolygon* pol = host.AddCurve(segs);
        st_NurbCurveInstance2 inst;
        const auto& line = inst.GetMesh(host.Access(), pol);
        EXPECT_EQ(line.Count(), c.expect) << c.divisions << " divisions, " << c.segs << " segments";
        // The curve's ends are its end control points (clamped knots).
        ASSERT_GT(line.Count(), 1);
        EXPECT_NEAR(line[0].x, 0.0, 1e-5);
        EXPECT_NEAR(line[line.Count() - 1].x, 3.0 * c.segs, 1e-5);
    }
}

// A two-point segment is not divided, whatever the setting; its end comes from the segment that
// follows.
TEST(NurbCurveTypeSamples, TwoPointSegmentGivesItsFirstPoint) {
    Divisions d(16);
    FakeTypeAccess host;
    SegDesc line;
    line.pnts = {{0, 0, 0}, {1, 0, 0}};
    line.degree = 1;
    SegDesc cubic = Cubic(1.0);
    st_GCorePolygon* pol = host.AddCurve({line, cubic});
    st_NurbCurveInstance2 inst;
    const auto& pts = inst.GetMesh(host.Access(), pol);
    // One point from the line, 3 x 16 from the cubic, then the curve's end: 50. Index 1 is thus
    // already the cubic's start at x = 1, and the joint appears once.
    ASSERT_EQ(pts.Count(), 1 + 48 + 1);
    EXPECT_EQ(pts[0].x, 0.0f);
    EXPECT_NEAR(pts[1].x, 1.0, 1e-6);
}

TEST(NurbCurveTypeSamples, PolygonsThatAreNotDrawn) {
    // Degrees outside 1..3 or not below the point count, too few points,
    // missing or short tags, hostile counts.
    FakeTypeAccess host;
    // Gathers polygons with one defect each; the loop at the end puts them all through the same
    // instance.
    std::vector<st_GCorePolygon*> bad;
    for (int deg : {0, 4, 5, -1}) {
        SegDesc s = Cubic(0);
        s.degree = deg;
        // Knots of a proper cubic are given by hand, so that the degree alone is wrong.
        s.knots = ClampedKnots(4, 3);
        bad.push_back(host.AddCurve({s}));
    }
    {
        SegDesc s;
        s.pnts = {{0, 0, 0}, {1, 0, 0}};
        // Degree 2 needs at least three points. The five knots do match 2 points + degree 2 + 1,
        // so the knot count is not what rules this segment out.
        s.degree = 2;
        s.knots = {0, 0, 0, 1, 1};
        bad.push_back(host.AddCurve({s}));
    }
    bad.push_back(host.AddCurve({SegDesc{{{0, 0, 0}}, 1, {0, 1}, {}}}));  // one point
    {
        // Zero weights: the line's points are 0/0.
        SegDesc s;
        s.pnts = {{0, 0, 0}, {1, 0, 0}};
        s.degree = 1;
        s.weights = {0, 0};
        bad.push_back(host.AddCurve({s}));
    }
    {
        st_GCorePolygon* p = host.AddCurve({Cubic(0)});
        // The points and the other two tag texts stay intact; the weights alone are taken away.
        host.SetPolTag(p, kPolTagNWGT, nullptr);
        bad.push_back(p);
    }
    {
        st_GCorePolygon* p = host.AddCurve({Cubic(0)});
        host.DropPoints(p, 1);  // the tags ask for a point the polygon lacks
        bad.push_back(p);
    }
    // The polygon really has one segment. 0 asks for none, 2 for more than the text describes, and
    // the last two are the largest signed 32-bit integer and, read as signed, -1.
    for (uint32_t segs : {0u, 2u, 0x7fffffffu, 0xffffffffu}) {
        st_GCorePolygon* p = host.AddCurve({Cubic(0)});
        LWChunkString t;
        t.ChunkWriteInt(segs);
        t.ChunkWriteInt(4);
        host.SetPolTag(p, kPolTagNURB, t.GetString());
        bad.push_back(p);
    }
    // Here the segment count is right and the point count is not: 0x40000000 times 4 bytes is
    // 2^32, which is 0 in 32 bits, and 0xffffffff is -1 when read as signed.
    for (uint32_t n : {0x40000000u, 0xffffffffu}) {
        st_GCorePolygon* p = host.AddCurve({Cubic(0)});
        LWChunkString t;
        t.ChunkWriteInt(1);
        t.ChunkWriteInt(n);
        host.SetPolTag(p, kPolTagNURB, t.GetString());
        bad.push_back(p);
    }
    st_NurbCurveInstance2 inst;
    for (size_t i = 0; i < bad.size(); ++i) {
        WireRecorder rec;
        NurbCurve_Display(&inst, bad[i], rec.Draw(), host.Access());
        EXPECT_TRUE(rec.lines.empty()) << "polygon " << i;
        // Asked after Display has already handled the polygon, so a failed sampling must leave no
        // points behind for a second request either.
        EXPECT_EQ(inst.GetMesh(host.Access(), bad[i]).Count(), 0) << "polygon " << i;
    }
}

// The steps build on each other through one cache entry: not cached, drawn, drawn again, knots
// changed, point moved, drawn anew.
TEST(NurbCurveTypeCache, MovedPointResamplesKnotChangeKeepsTheCache) {
    Divisions d(4);
    FakeTypeAccess host;
    st_GCorePolygon* pol = host.AddCurve({Cubic(0)});
    st_NurbCurveInstance2 inst;
    // Not cached yet: the mesh test answers 1.
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 1);
    WireRecorder first;
    NurbCurve_Display(&inst, pol, first.Draw(), host.Access());
    ASSERT_EQ(first.lines.size(), 1u);
    // 3 gaps x 4 divisions + 1 end point.
    ASSERT_EQ(first.lines[0].size(), 13u);
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 0);

    // Drawing a current entry reads no tags.
    const int reads = host.tagReads;
    WireRecorder again;
    NurbCurve_Display(&inst, pol, again.Draw(), host.Access());
    EXPECT_EQ(host.tagReads, reads);
    EXPECT_EQ(again.lines, first.lines);

    // Knots alone: not seen, the old polyline stays.
    SegDesc other = Cubic(0);
    // Still a clamped cubic, with its range now ending at 2. The checksum covers the weighted
    // points and no knots, so the entry counts as current.
    other.knots = {0, 0, 0, 0, 2, 2, 2, 2};
    host.TagCurve(pol, {other});
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 0);

    // A moved control point changes the hash: emptied, then resampled.
    const st_NurbCurveInstance2::Cache::PairT* e = inst.cache.FindPair(pol);
    ASSERT_NE(e, nullptr);
    const uint32_t before = e->second.checksum;
    // Only y changes, from 2 to 5; x and z keep the values Cubic(0) gave them.
    host.MovePoint(pol, 1, {1, 5, 0});
    // Answering 1 also empties the stored polyline. The mesh test answers 0 again only after a
    // drawing has refilled it.
    EXPECT_EQ(NurbCurve_TstMesh(&inst, pol, host.Access()), 1);
    EXPECT_EQ(e->second.polyline.Count(), 0);
    WireRecorder moved;
    NurbCurve_Display(&inst, pol, moved.Draw(), host.Access());
    ASSERT_EQ(moved.lines.size(), 1u);
    EXPECT_NE(moved.lines, first.lines);
    EXPECT_NE(e->second.checksum, before);
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 0);
}

// One division keeps each polyline at 3 + 1 = 4 points, so the number of entries is the load here,
// not the sampling.
TEST(NurbCurveTypeCache, ManyPolygonsShareOneCache) {
    Divisions d(1);
    FakeTypeAccess host;
    st_NurbCurveInstance2 inst;
    std::vector<st_GCorePolygon*> pols;
    for (int i = 0; i < 3000; ++i)
        pols.push_back(host.AddCurve({Cubic(i)}));
    for (st_GCorePolygon* p : pols)
        EXPECT_EQ(inst.GetMesh(host.Access(), p).Count(), 4);
    EXPECT_EQ(inst.cache.Count(), 3000);
    // Reads back 31 entries, 0 to 2910, once the cache has its full size. The first x equals the
    // polygon's number, so an entry mixed up with another would show. Floats near 2910 are about
    // 0.00024 apart, hence the wider tolerance.
    for (size_t i = 0; i < pols.size(); i += 97)
        EXPECT_NEAR(inst.GetMesh(host.Access(), pols[i])[0].x, double(i), 1e-3);
}

TEST(NurbCurveTypeCache, ChecksumIsTheCurvesWeightedPointHash) {
    FakeTypeAccess host;
    SegDesc s = Cubic(0);
    // Weights other than 1 make the hashed values differ from the plain positions: point 1, (1, 2,
    // 0) with weight 0.5, enters as (0.5, 1, 0, 0.5).
    s.weights = {1, 0.5, 2, 1};
    st_GCorePolygon* pol = host.AddCurve({s, Cubic(3)});
    NurbsCurve<float> cur;
    ASSERT_TRUE(ScanPolygonNCUR2(cur, pol, host.Access()));
    ASSERT_EQ(cur.SegCount(), 2);
    // Point indices run on through the segments: 0 to 3, then 4 to 7. The joint is stored twice in
    // the polygon, as 3 and as 4.
    EXPECT_EQ(cur.SegAt(0)->Pnt(3), 3);
    EXPECT_EQ(cur.SegAt(1)->Pnt(0), 4);
    EXPECT_FLOAT_EQ(cur.SegAt(0)->Weight(1), 0.5f);
    // The hash continues from the value passed in, so it has to start at 0 to match the one
    // DrawMesh reports.
    uint32_t h = 0;
    cur.WangSumF32_Pw(h);
    VectorArray<Vec3<float>, float> line;
    uint32_t sum = 0;
    st_NurbCurveInstance2::DrawMesh(line, sum, host.Access(), pol);
    EXPECT_EQ(sum, h);
    NurbsCurvePolygonDesc desc;
    // The polyline stays empty on purpose: the answer of IsValid follows the checksum alone.
    desc.checksum = sum;
    EXPECT_TRUE(st_NurbCurveInstance2::IsValid(desc, host.Access(), pol));
    desc.checksum = sum + 1;
    EXPECT_FALSE(st_NurbCurveInstance2::IsValid(desc, host.Access(), pol));
}

// ---- the handler records and servers of both polygon types

TEST(PolyTypeServers, HandlerRecordsBytesAndSlots) {
    const struct {
        void* (*create)(void*, void*, const char**);
        void (*destroy)(void*);
        uint32_t type;
        uint32_t version;
        // Pointers expected behind the two 4-byte integers: 8 + 10 x 8 = 88 bytes, the whole
        // record. Slots without a callback must be null.
        void* slots[10];
    } cases[] = {
        {NurbCurveCreate,
         NurbCurveDestroy,
         kPolTypeCUR2,
         4,
         {reinterpret_cast<void*>(NurbCurve_Display), reinterpret_cast<void*>(NurbCurve_GenMesh),
          reinterpret_cast<void*>(NurbCurve_TstMesh), nullptr, nullptr, nullptr, nullptr,
          reinterpret_cast<void*>(NurbCurve_Alloc), reinterpret_cast<void*>(NurbCurve_Free),
          reinterpret_cast<void*>(NurbCurve_Update)}},
        {NurbSurfaceCreate,
         NurbSurfaceDestroy,
         kPolTypeQSUR,
         1,
         {reinterpret_cast<void*>(NurbSurface_Display), reinterpret_cast<void*>(NurbSurface_GenMesh),
          reinterpret_cast<void*>(NurbSurface_TstMesh), nullptr, nullptr, nullptr, nullptr,
          reinterpret_cast<void*>(NurbSurface_Alloc), reinterpret_cast<void*>(NurbSurface_Free),
          reinterpret_cast<void*>(NurbSurface_Update)}},
    };
    // The offsets 8 * k below hold only with 8-byte pointers.
    static_assert(sizeof(void*) == 8);
    for (const auto& c : cases) {
        void* h = c.create(nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(h);
        uint32_t type = 0, version = 0;
        // Read by byte offset instead of through the struct, since the layout itself is what is
        // being tested.
        std::memcpy(&type, bytes, 4);
        std::memcpy(&version, bytes + 4, 4);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(version, c.version) << c.type;
        for (int k = 1; k <= 10; ++k) {
            void* slot = nullptr;
            std::memcpy(&slot, bytes + 8 * k, 8);
            EXPECT_EQ(slot, c.slots[k - 1]) << c.type << " slot " << k;
        }
        // A copy takes all 88 bytes; a missing side does nothing.
        unsigned char other[88];
        // A non-zero fill, so that bytes the copy leaves out differ from the record, even in its
        // null slots.
        std::memset(other, 0xab, sizeof other);
        EXPECT_EQ(NurbCurveCopy(other, h), 0);
        EXPECT_EQ(std::memcmp(other, h, 88), 0);
        EXPECT_EQ(NurbSurfaceCopy(nullptr, h), 0);
        EXPECT_EQ(NurbSurfaceCopy(h, nullptr), 0);
        c.destroy(h);
    }
    // Destroying or freeing null must do nothing; reaching the end of the test is the check.
    NurbCurveDestroy(nullptr);
    NurbSurfaceDestroy(nullptr);
    NurbCurve_Free(nullptr);
    NurbSurface_Free(nullptr);
}

TEST(PolyTypeServers, DescribeLoadSaveAndUpdate) {
    EXPECT_STREQ(NurbCurveDescribe(nullptr), "Nurbs curve definition Plugin");
    EXPECT_STREQ(NurbSurfaceDescribe(nullptr), "Nurbs surface definition Plugin");
    EXPECT_EQ(NurbCurveLoad(nullptr, nullptr), 0);
    EXPECT_EQ(NurbCurveSave(nullptr, nullptr), 0);
    EXPECT_EQ(NurbSurfaceLoad(nullptr, nullptr), 0);
    EXPECT_EQ(NurbSurfaceSave(nullptr, nullptr), 0);
    EXPECT_EQ(NurbCurve_Update(nullptr, 1, 2, nullptr), 0);
    EXPECT_EQ(NurbSurface_Update(nullptr, 1, 2, nullptr), 0);
    // With nothing to look up, the answer is the same 1 as for a polygon that is not cached yet.
    EXPECT_EQ(NurbCurve_TstMesh(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(NurbSurface_TstMesh(nullptr, nullptr, nullptr), 1);
}

TEST(PolyTypeServers, ActivationTakesVersionFiveOnly) {
    const struct {
        int (*activate)(int, HostGlobalFunc*, void*, void*);
        void* (*create)(void*, void*, const char**);
        const char* (*describe)(void*);
    } cases[] = {
        {Activate_q_NurbCurveType2, NurbCurveCreate, NurbCurveDescribe},
        {Activate_q_NurbSurfaceType, NurbSurfaceCreate, NurbSurfaceDescribe},
    };
    for (const auto& c : cases) {
        // Both activations write this one global, so it is cleared per case; otherwise the second
        // could pass on what the first left there.
        globalm = nullptr;
        HostInstanceFuncs funcs{};
        HostPolyTypeLocal local{&funcs};
        for (int v : {0, 3, 4, 6})
            EXPECT_EQ(c.activate(v, NoServices, &local, nullptr), 1) << v;
        // A refused version must leave both the instance functions and the global slot untouched.
        EXPECT_EQ(funcs.create, nullptr);
        EXPECT_EQ(globalm, nullptr);
        EXPECT_EQ(c.activate(5, NoServices, &local, nullptr), 0);
        EXPECT_EQ(globalm, &NoServices);
        EXPECT_EQ(funcs.create, c.create);
        EXPECT_EQ(funcs.describe, c.describe);
        EXPECT_NE(funcs.destroy, nullptr);
        EXPECT_NE(funcs.copy, nullptr);
        EXPECT_NE(funcs.load, nullptr);
        EXPECT_NE(funcs.save, nullptr);
        // The local record is optional: without it the call still succeeds and has no instance
        // functions to hand out.
        EXPECT_EQ(c.activate(5, NoServices, nullptr, nullptr), 0);
    }
    // Leaves no pointer to this test's function for the tests that run later in the same process.
    globalm = nullptr;
}

}  // namespace NurbCurveTypeTest
