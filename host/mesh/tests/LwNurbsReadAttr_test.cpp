/*
 * Checks the attributes a model takes from a host mesh: UV runs, surface names, sketch colours and
 * the object name. The fixture holds a small fake mesh of a quad, a triangle and a curve, which a
 * test extends before Read() builds a fresh model from it. The UV, material and colour tests then
 * call the matching Alloc method and look the results up by host polygon or host point. The object
 * name test instead changes the mesh after Read(), since it asks whether an already built model
 * still fits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace LwNurbsReadAttrTest {
namespace {

using V = st_GCoreVertex*;

class LwNurbsReadAttrF : public ::testing::Test {
protected:
    // The quad and the triangle share the edge q[1] to q[2], so one host point can carry different
    // values per polygon. The order of adding is relied on later: quad, triangle and curve become
    // elements 0, 1 and 2.
    void SetUp() override {
        m.MakeCurrent();
        q = {m.AddPnt(0, 0, 0), m.AddPnt(1, 0, 0), m.AddPnt(1, 1, 0), m.AddPnt(0, 1, 0)};
        quad = m.AddPol(HOST_ID_FACE, q, "Wood");
        tri = m.AddPol(HOST_ID_FACE, {q[1], m.AddPnt(2, 0, 0), q[2]}, "Steel");
        // Degree 1 over two points takes 2 + 1 + 1 = 4 knots; the empty third list means no
        // weights are given.
        TagSeg s{1, {0, 0, 1, 1}, {}, {q[0], m.AddPnt(0, -1, 0)}};
        cur = AddCur2(m, {s});
    }
    // Replaces the model, so element references taken before this call are dead after it. Mesh
    // edits that the model should see must come first.
    void Read() { model = std::make_unique<LwNurbs>(m.Op(), FakeMeshEdit::Global(), 0, false); }
    // Finds an element by its host polygon rather than by index. A miss marks the test as failed
    // but still returns element 0, because the return type needs an object.
    const Element<double>& Elem(st_GCorePolygon* pol) const {
        for (int i = 0; i < model->elems.Count(); ++i)
            if (model->elems[i]->hostPol == pol)
                return *model->elems[i];
        ADD_FAILURE();
        return *model->elems[0];
    }
    // The UV entries of a run as (map, u, v).
    std::vector<PntUv<double>> Run(const Interval& r) const {
        // A run is a start and a count into the shared uvs table; a count of 0 gives an empty
        // vector.
        std::vector<PntUv<double>> out;
        for (int k = 0; k < r.count; ++k)
            out.push_back(model->pnts.uvs[r.start + k]);
        return out;
    }

    FakeMeshEdit m;
    std::vector<V> q;
    st_GCorePolygon *quad = nullptr, *tri = nullptr, *cur = nullptr;
    std::unique_ptr<LwNurbs> model;
};

// Compares as float because the host values were set as floats: 0.1f widened to double is about
// 0.1000000015, which does not equal the double 0.1.
void ExpectUv(const PntUv<double>& e, int map, double u, double v) {
    EXPECT_EQ(e.map, map);
    EXPECT_FLOAT_EQ(float(e.u), float(u));
    EXPECT_FLOAT_EQ(float(e.v), float(v));
}

TEST_F(LwNurbsReadAttrF, AnObjectWithoutUvMapsAddsNoNamesAndNoValues) {
    // The weight map even holds a value on q[0], so the zero counts below show that maps are
    // chosen by type.
    const HostVMapID w = m.AddVMap(HOST_ID_WGHT, "Weight", 1);
    m.SetPntVal(w, q[0], {0.5f});
    Read();
    model->AllocUV(m.Op(), FakeMeshEdit::Global());
    EXPECT_EQ(model->uvNames.Count(), 0);
    EXPECT_EQ(model->pnts.uvs.Count(), 0);
    EXPECT_TRUE(model->IsValidUv());
}

TEST_F(LwNurbsReadAttrF, UvMapsGivePerCornerAndPerPointRuns) {
    const HostVMapID a = m.AddVMap(HOST_ID_TXUV, "Front", 2);
    // Sits between the two UV maps on purpose: "Side" must get number 1, its place among the UV
    // maps, not 2, its place among all maps.
    m.AddVMap(HOST_ID_WGHT, "Weight", 1);
    const HostVMapID b = m.AddVMap(HOST_ID_TXUV, "Side", 2);
    // Per polygon: the quad's first corner in both maps, its third in the
    // second map only; the triangle's corner at q[1] in the first map.
    m.SetPolVal(a, q[0], quad, {0.1f, 0.2f});
    m.SetPolVal(b, q[0], quad, {0.3f, 0.4f});
    m.SetPolVal(b, q[2], quad, {0.5f, 0.6f});
    m.SetPolVal(a, q[1], tri, {0.7f, 0.8f});
    // Per point: q[1] in the second map, q[3] in both.
    m.SetPntVal(b, q[1], {1.5f, 1.6f});
    m.SetPntVal(a, q[3], {2.1f, 2.2f});
    m.SetPntVal(b, q[3], {2.3f, 2.4f});
    Read();
    model->AllocUV(m.Op(), FakeMeshEdit::Global());
    ASSERT_EQ(model->uvNames.Count(), 2);
    EXPECT_STREQ(model->uvNames[0]->GetString(), "Front");
    EXPECT_STREQ(model->uvNames[1]->GetString(), "Side");

    const auto& qe = Elem(quad);
    // The third PntTopo field is the corner, counted in the order the polygon's points were added:
    // corner 2 of the quad is q[2].
    auto corner = [&](const Element<double>& e, int k) { return qe.PC(PntTopo{e.elemIndex, 0, k, 0}).uv; };
    const std::vector<PntUv<double>> c0 = Run(corner(qe, 0));
    ASSERT_EQ(c0.size(), 2u);
    ExpectUv(c0[0], 0, 0.1, 0.2);
    ExpectUv(c0[1], 1, 0.3, 0.4);
    EXPECT_EQ(corner(qe, 1), Interval());  // no per-polygon value
    const std::vector<PntUv<double>> c2 = Run(corner(qe, 2));
    ASSERT_EQ(c2.size(), 1u);
    ExpectUv(c2[0], 1, 0.5, 0.6);
    const auto& te = Elem(tri);
    const std::vector<PntUv<double>> t0 = Run(te.PC(PntTopo{te.elemIndex, 0, 0, 0}).uv);
    ASSERT_EQ(t0.size(), 1u);
    ExpectUv(t0[0], 0, 0.7, 0.8);

    // q[1] has a triangle corner value in map 0 and a point value in map 1. Its point run must
    // hold just the latter, so the two kinds do not mix.
    const int p1 = model->PntIndexOfHost(q[1]), p3 = model->PntIndexOfHost(q[3]);
    const std::vector<PntUv<double>> v1 = Run(model->pnts[p1].uv);
    ASSERT_EQ(v1.size(), 1u);
    ExpectUv(v1[0], 1, 1.5, 1.6);
    const std::vector<PntUv<double>> v3 = Run(model->pnts[p3].uv);
    ASSERT_EQ(v3.size(), 2u);
    ExpectUv(v3[0], 0, 2.1, 2.2);
    ExpectUv(v3[1], 1, 2.3, 2.4);
    EXPECT_EQ(model->pnts[model->PntIndexOfHost(q[0])].uv, Interval());
    EXPECT_TRUE(model->IsValidUv());
    EXPECT_TRUE(model->IsValidAsrt());
}

TEST_F(LwNurbsReadAttrF, PolygonsOnOneSurfaceShareAMaterial) {
    // Added after the curve, so it becomes element 3 and must share its material index with the
    // quad, element 0.
    m.AddPol(HOST_ID_FACE, {q[0], q[2], q[3]}, "Wood");
    Read();
    model->AllocMat(m.Op(), FakeMeshEdit::Global());
    // "Wood", "Steel" and the curve's current surface.
    ASSERT_EQ(model->matNames.Count(), 3);
    ASSERT_EQ(model->elems.Count(), 4);
    EXPECT_EQ(model->elems[0]->mat, model->elems[3]->mat);
    EXPECT_NE(model->elems[0]->mat, model->elems[1]->mat);
    for (int i = 0; i < model->elems.Count(); ++i) {
        const int k = model->elems[i]->mat;
        // The range is asserted before the index is used on matNames, so a bad index ends the test
        // instead of reading outside the table.
        ASSERT_GE(k, 0);
        ASSERT_LT(k, model->matNames.Count());
        EXPECT_STREQ(model->matNames[k]->GetString(), m.PolOf(model->elems[i]->hostPol)->surface);
    }
    EXPECT_TRUE(model->IsValidMat());
    // A second call replaces the names.
    model->AllocMat(m.Op(), FakeMeshEdit::Global());
    EXPECT_EQ(model->matNames.Count(), 3);
}

TEST_F(LwNurbsReadAttrF, ColourTagsMatchSketchColourNamesExactly) {
    const struct {
        const char* tag;  // null: no tag
        int sketch;
    } cases[] = {{"Green", 8},   {"Black", 0},  {"White", 12}, {"green", -1},
                 {"Green ", -1}, {nullptr, -1}, {"", -1}};
    for (const auto& c : cases) {
        // The tag is set anew and the model rebuilt for each case, so no colour carries over from
        // the previous one. The untagged triangle must stay at -1 throughout.
        m.SetTag(quad, HOST_ID_COLR, c.tag);
        Read();
        model->AllocSketchCol(m.Op(), FakeMeshEdit::Global());
        EXPECT_EQ(Elem(quad).sketch, c.sketch) << (c.tag ? c.tag : "none");
        EXPECT_EQ(Elem(tri).sketch, -1);
    }
}

TEST_F(LwNurbsReadAttrF, ObjectNameStillValid) {
    // Both the presence of an object and its exact name must be unchanged since the read; a change
    // of case alone, "Chair" to "chair", makes the name invalid.
    const struct {
        bool readHas;
        const char* readName;
        bool nowHas;
        const char* nowName;
        bool valid;
    } cases[] = {
        {true, "Chair", true, "Chair", true}, {true, "Chair", true, "Table", false},
        {true, "Chair", false, "", false},    {false, "", false, "", true},
        {false, "", true, "Chair", false},    {true, "Chair", true, "chair", false},
    };
    for (const auto& c : cases) {
        m.hasObject = c.readHas;
        m.objectName = c.readName;
        Read();
        m.hasObject = c.nowHas;
        m.objectName = c.nowName;
        EXPECT_EQ(model->IsValidObjName(FakeMeshEdit::Global()), c.valid) << c.readName << " " << c.nowName;
    }
    // A model read without an object has no name to compare, and the check must then hold even
    // with a null argument.
    m.hasObject = false;
    Read();
    EXPECT_TRUE(model->IsValidObjName(nullptr));
}

}  // namespace
}  // namespace LwNurbsReadAttrTest
