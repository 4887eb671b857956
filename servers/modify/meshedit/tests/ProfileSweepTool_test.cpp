// "Profile" over a small host mesh and a library of one 1-D shape (twice as
// high as wide) written by the shape's writer: the selected line becomes
// the rail, a build sweeps the shape there with the handle's diameter, the
// rail goes only after the sweep was written ("Keep Curves" off); a refused
// write drops the edit and keeps the rail; without a rail or a shape
// nothing is written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <algorithm>

#include "host/shell/tests/ToolRecordTest.h"
#include "library/Shape1D.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/ProfileSweepTool.h"
#include "tools/sketch/ProfileTool.h"

namespace ProfileSweepToolTest {

using V = Vec3<double>;

class ProfileRecord : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/profilerecord";
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root + "/ShapeLib1D/Profiles");
        ShapeElements elems;
        GObj obj(elems);
        VectorArray<V, double> pts;
        for (const V& p : {V(0, 0, 0), V(0.5, 0, 0), V(0.5, 1, 0)})
            pts.Add(p, 4);
        obj.GeomM()->curs.AddPolyLine(pts, false, -1, 4);
        Shape1D shape(nullptr, 0);
        int counter = 0;
        ASSERT_TRUE(shape.CreateShape(&obj, &counter, Shape1D::kFreeform));
        ASSERT_TRUE(shape.SaveFile((m_root + "/ShapeLib1D/Profiles/tall.s1d").c_str()));
        GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(m_root.c_str());
        modsrv::SetLegInt(OptLeg::kProfLibType, 0);
        modsrv::SetLegInt(OptLeg::kProfKeepCurves, 0);
    }
    void TearDown() override {
        ToolRecordTest::TearDown();
        std::filesystem::remove_all(m_root);
    }
    // A line from a to b as a NURBS curve polygon of host.
    static st_GCorePolygon* Line(FakeMeshEdit& host, const V& a, const V& b) {
        st_GCorePolygon* c = host.AddPol(
            HOST_ID_CUR2, {host.AddPnt(a.x, a.y, a.z), host.AddPnt(b.x, b.y, b.z)}, "Nurbs Curve");
        host.SetTag(c, HOST_ID_NURB, "AB");
        host.SetTag(c, HOST_ID_NKNT, "A  !!");
        host.SetTag(c, HOST_ID_NWGT, "!!");
        return c;
    }
    st_GCorePolygon* Line(const V& a, const V& b) { return Line(mesh, a, b); }
    bool Live(st_GCorePolygon* p) const { return !mesh.PolOf(p)->removed; }

    std::string m_root;
};

TEST_F(ProfileRecord, SweepsTheShapeAndRemovesTheRailOnlyAfterAWholeWrite) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        FakeMeshEdit m;
        m.MakeCurrent();
        st_GCorePolygon* rail = Line(m, V(0, 0, 0), V(4, 0, 0));
        Line(m, V(0, 3, 0), V(1, 3, 0));
        m.Select(rail, true);
        auto& rec = Activate<st_ProfileData>(Activate_q_ProfileTool);
        // The first build reads the rail; its handles have no diameter yet.
        rec.Build(m.Op());
        ASSERT_TRUE(rec.Pick().SetProfileValue(0.5));
        m.refusePolys = refuse;
        const char* answer = rec.Build(m.Op());
        if (refuse) {
            EXPECT_STREQ(answer, modsrv::kWriteError);
            EXPECT_TRUE(!m.PolOf(rail)->removed) << "a refused write keeps the rail";
            continue;
        }
        EXPECT_EQ(answer, nullptr);
        EXPECT_TRUE(m.PolOf(rail)->removed);
        // The L's two legs, 0.5 across and 1 high at both rail ends.
        const auto faces = m.FaceCorners();
        ASSERT_EQ(faces.size(), 2u);
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (const auto& f : faces)
            for (const V& p : f)
                for (int k = 0; k < 3; ++k)
                    lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
        EXPECT_NEAR(hi[0] - lo[0], 4, 1e-9);
        EXPECT_NEAR(hi[1] - lo[1], 1, 1e-9);
        EXPECT_NEAR(hi[2] - lo[2], 0.5, 1e-9);
    }
    mesh.MakeCurrent();
}

TEST_F(ProfileRecord, NothingIsWrittenWithoutARailOrAShape) {
    Line(V(0, 0, 0), V(4, 0, 0));
    Line(V(0, 3, 0), V(1, 3, 0));
    auto& rec = Activate<st_ProfileData>(Activate_q_ProfileTool);
    // Nothing selected: no rail.
    EXPECT_EQ(rec.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(mesh.FaceCorners().empty());
    EXPECT_EQ(rec.Pick().ProfileHPickP(), nullptr);
    // A rail, but an empty library folder.
    std::filesystem::remove(m_root + "/ShapeLib1D/Profiles/tall.s1d");
    st_GCorePolygon* rail = Line(V(0, 5, 0), V(4, 5, 0));
    mesh.Select(rail, true);
    auto& again = Activate<st_ProfileData>(Activate_q_ProfileTool);
    EXPECT_EQ(again.Build(mesh.Op()), nullptr);
    ASSERT_NE(again.Pick().ProfileHPickP(), nullptr);
    again.Pick().SetProfileValue(0.5);
    EXPECT_EQ(again.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(mesh.FaceCorners().empty());
    EXPECT_TRUE(Live(rail));
}

}  // namespace ProfileSweepToolTest
