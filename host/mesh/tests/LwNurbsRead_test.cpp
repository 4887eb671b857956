/*
 * Checks how the LwNurbs constructor gathers a host layer and rebuilds it as elements. Helpers
 * fill a fake mesh with curves, faces and tagged surfaces, and each test reads it and looks at one
 * stage: the sorted points, the object name, the layer and selection filter, the polygon records
 * with their joined tag texts, and the elements built from them. Records keep the host's order,
 * while the element list closes up over polygons that give nothing. The last tests compare models
 * read with different worker counts. They rely on the global g_tr_cnt, which keeps the count of
 * the latest rebuild, so it must be checked before the next read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "foundation/system/ThreadWrapper.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace LwNurbsReadTest {
namespace {

using V = st_GCoreVertex*;

// A cubic of four new points.
st_GCorePolygon* AddCubic(FakeMeshEdit& m, double x, int layer = 1) {
    TagSeg s;
    s.degree = 3;
    // Four points of degree 3 take 4 + 3 + 1 = 8 knots. Repeating each end value four times makes
    // the curve start and end on its outer points.
    s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    for (int k = 0; k < 4; ++k)
        s.pnts.push_back(m.AddPnt(x + k, k % 2, 0, layer));
    return AddCur2(m, {s}, layer);
}

// A face with four new corners, one unit on a side, starting at (x, 0). It reads back as a quad
// and needs no tags.
st_GCorePolygon* AddSquare(FakeMeshEdit& m, double x, int layer = 1) {
    std::vector<V> p = {m.AddPnt(x, 0, 0, layer), m.AddPnt(x + 1, 0, 0, layer), m.AddPnt(x + 1, 1, 0, layer),
                        m.AddPnt(x, 1, 0, layer)};
    return m.AddPol(HOST_ID_FACE, p, nullptr, layer);
}

// A 3 x 3 grid of new points: Bezier kind, or NURBS with a weight of 2.
st_GCorePolygon* AddGrid3(FakeMeshEdit& m, double x, bool weighted = false) {
    TagGrid g;
    g.nu = g.nv = 3;
    g.pu = g.pv = 2;
    g.ku = g.kv = {0, 0, 0, 1, 1, 1};
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            g.pnts.push_back(m.AddPnt(x + u, v, (u == 1 && v == 1) ? 1 : 0));
            // The weights are written out in both cases. Nine ones still read as a Bezier surface,
            // and the 2.0 at the middle point alone is enough to make it a NURBS surface.
            g.weights.push_back(weighted && u == 1 && v == 1 ? 2.0 : 1.0);
        }
    return AddGrid(m, g);
}

// A flat square of line edges with a square hole.
st_GCorePolygon* AddFlatHoled(FakeMeshEdit& m, double x) {
    // The offset x0 - x serves as the lower y, so a loop moves up as far as it moves right. For x
    // = 40 the outline spans (40, 0) to (44, 4) and the hole (41, 1) to (42, 2), inside it.
    auto loop = [&](double x0, double s) {
        const std::vector<V> p = {m.AddPnt(x0, x0 - x, 0), m.AddPnt(x0 + s, x0 - x, 0),
                                  m.AddPnt(x0 + s, x0 - x + s, 0), m.AddPnt(x0, x0 - x + s, 0)};
        std::vector<TagSeg> segs;
        for (size_t k = 0; k < 4; ++k)
            segs.push_back(TagSeg{1, {0, 0, 1, 1}, {}, {p[k], p[(k + 1) % 4]}});
        return segs;
    };
    return AddFlat(m, {loop(x, 4), loop(x + 1, 1)});
}

// A layer of n records cycling through every kind the reader builds.
void FillLayer(FakeMeshEdit& m, int n) {
    for (int i = 0; i < n; ++i) {
        // Ten units apart, more than the widest shape here, so neighbouring records do not
        // overlap.
        const double x = 10.0 * i;
        // The kind depends on the index alone, so two meshes filled with the same n hold the same
        // sequence of shapes. Each record gives exactly one element, which lets a test expect n
        // elements.
        switch (i % 6) {
            case 0:
                AddCubic(m, x);
                break;
            case 1:
                AddSquare(m, x);
                break;
            case 2:
                AddGrid3(m, x);
                break;
            case 3:
                AddGrid3(m, x, true);
                break;
            case 4:
                AddFlatHoled(m, x);
                break;
            default: {
                std::vector<V> p;
                // Corners one radian apart on a unit circle. The last is at 5 radians, short of a
                // full turn of about 6.28, so the ring is convex and does not cross itself. Six
                // corners are too many for a triangle or a quad.
                for (int k = 0; k < 6; ++k)
                    p.push_back(m.AddPnt(x + std::cos(k), std::sin(k), 0));
                m.AddPol(HOST_ID_FACE, p);
                break;
            }
        }
    }
}

// Same elements in the same order: kind, host polygon and equal content.
void ExpectSameElems(const LwNurbs& a, const LwNurbs& b) {
    // Fatal, so the loop cannot index past the shorter list. It leaves only this helper, and the
    // calling test carries on.
    ASSERT_EQ(a.elems.Count(), b.elems.Count());
    for (int i = 0; i < a.elems.Count(); ++i) {
        EXPECT_EQ(a.elems[i]->Type(), b.elems[i]->Type()) << i;
        // Host polygons are compared as handles, so both models must have been read from the same
        // mesh.
        EXPECT_EQ(a.elems[i]->hostPol, b.elems[i]->hostPol) << i;
        EXPECT_EQ(a.elems[i]->elemIndex, i);
        EXPECT_TRUE(a.elems[i]->IsEqual(*b.elems[i])) << i;
    }
}

// Makes the member mesh current before each test. A test that needs several meshes builds its own
// in a loop and makes each of them current in turn.
class LwNurbsReadF : public ::testing::Test {
protected:
    void SetUp() override { m.MakeCurrent(); }
    FakeMeshEdit m;
};

TEST_F(LwNurbsReadF, PointsAreSortedHostPointsWithTheirLinks) {
    std::vector<V> h;
    for (int k = 0; k < 7; ++k)
        h.push_back(m.AddPnt(k, 2 * k, -k));
    // A marker that no worker count can equal. If it is still there after the read, no rebuild has
    // set the count.
    g_tr_cnt = -7;
    const LwNurbs model(m.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
    // Without polygons no rebuild runs.
    EXPECT_EQ(g_tr_cnt, -7);
    // Put back before the first fatal assertion, so that a failure below cannot leave the marker
    // behind for later tests.
    g_tr_cnt = Thread::Count();
    ASSERT_EQ(model.pnts.Count(), 7);
    // std::less gives a total order even for pointers into unrelated objects, which the plain <
    // operator does not promise.
    EXPECT_TRUE(std::is_sorted(model.hostPnts.begin(), model.hostPnts.end(), std::less<V>()));
    for (int i = 0; i < model.pnts.Count(); ++i) {
        const Pnt<double>& p = model.pnts[i];
        EXPECT_EQ(p.hostPnt, model.hostPnts[i]);
        EXPECT_EQ(p.state, e_PntState_HostNurbs);
        EXPECT_EQ(p.topo, Interval());
        EXPECT_EQ(p.uv, Interval());
        EXPECT_EQ(p.srcIndex, -1);
        const FakeMeshEdit::Pnt* hp = m.PntOf(p.hostPnt);
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(p.pos, Vec3<double>(hp->pos[0], hp->pos[1], hp->pos[2]));
        // Index to handle and back must be the identity; a null handle, checked after the loop,
        // gives -1.
        EXPECT_EQ(model.PntIndexOfHost(p.hostPnt), i);
    }
    EXPECT_EQ(model.PntIndexOfHost(nullptr), -1);
    EXPECT_EQ(model.elems.Count(), 0);
    EXPECT_EQ(model.polRecs.Count(), 0);
}

TEST_F(LwNurbsReadF, ObjectNameIsKeptWhenTheHostGivesOne) {
    m.objectName = "Chair";
    EXPECT_STREQ(LwNurbs(m.Op(), FakeMeshEdit::Global(), 0, false).objName.GetString(), "Chair");
    // Turning the object off must give an empty name even though objectName still holds "Chair".
    m.hasObject = false;
    EXPECT_TRUE(LwNurbs(m.Op(), FakeMeshEdit::Global(), 0, false).objName.IsEmpty());
    // A null second argument is accepted as well and leaves the name empty.
    EXPECT_TRUE(LwNurbs(m.Op(), nullptr, 0, false).objName.IsEmpty());
}

TEST_F(LwNurbsReadF, LayerSelectorGoesToEveryCountAndScan) {
    m.primaryLayer = 1;
    m.fgLayers = {1, 2};
    m.bgLayers = {3};
    AddCubic(m, 0, 1);
    AddCubic(m, 10, 2);
    AddCubic(m, 20, 3);
    // Primary reads layer 1 alone, foreground layers 1 and 2, background layer 3, and the last
    // selector all three. With one curve on each layer the curve count tells which layers were
    // read.
    const struct {
        int layers;
        int curves;
    } cases[] = {{HOST_LAYER_PRIMARY, 1}, {HOST_LAYER_FG, 2}, {HOST_LAYER_BG, 1}, {HOST_LAYER_FG_BG, 3}};
    for (const auto& c : cases) {
        // The fake logs the selector of each call, so the logs are emptied to hold only the calls
        // of the read that follows.
        m.countLayers.clear();
        m.scanLayers.clear();
        // The selected-only flag is on although nothing is selected, so the filter must fall back
        // to every polygon of the chosen layers.
        const LwNurbs model(m.Op(), FakeMeshEdit::Global(), c.layers, true);
        EXPECT_EQ(model.elems.Count(), c.curves) << c.layers;
        EXPECT_EQ(model.pnts.Count(), 4 * c.curves) << c.layers;
        ASSERT_FALSE(m.countLayers.empty());
        ASSERT_FALSE(m.scanLayers.empty());
        // Counting and scanning have to cover the same layers; a count taken over other layers
        // would not fit the points and polygons the scan then delivers.
        for (int l : m.countLayers)
            EXPECT_EQ(l, c.layers);
        for (int l : m.scanLayers)
            EXPECT_EQ(l, c.layers);
    }
}

TEST_F(LwNurbsReadF, SelectedOnlyReadsASelectionThatIsNeitherNoneNorAll) {
    st_GCorePolygon* pols[3] = {AddCubic(m, 0), AddSquare(m, 10), AddCubic(m, 20)};
    const struct {
        bool sel[3];
        bool flag;
        int read;
        int scans;
    } cases[] = {
        {{false, false, false}, true, 3, 2},  // nothing selected: a second scan over all
        {{true, true, true}, true, 3, 1},     // everything selected: no restriction
        {{true, false, true}, true, 2, 1},    // the two selected
        {{false, true, false}, true, 1, 1},  {{true, false, true}, false, 3, 1},  // the flag off
    };
    for (const auto& c : cases) {
        // Sets all three polygons in each row, on or off, so no selection carries over from the
        // row before.
        for (int k = 0; k < 3; ++k)
            m.Select(pols[k], c.sel[k]);
        m.polyScans = 0;
        const LwNurbs model(m.Op(), FakeMeshEdit::Global(), 0, c.flag);
        EXPECT_EQ(model.polRecs.Count(), c.read);
        EXPECT_EQ(model.elems.Count(), c.read);
        EXPECT_EQ(m.polyScans, c.scans);
        // Applies only to rows that read fewer than three. Where everything is read, the
        // unselected polygons rightly give elements too.
        for (int i = 0; i < model.elems.Count() && c.read < 3; ++i) {
            EXPECT_TRUE(m.PolOf(model.elems[i]->hostPol)->selected);
        }
        // Every point of the layer is read whatever the selection.
        EXPECT_EQ(model.pnts.Count(), 12);
    }
}

TEST_F(LwNurbsReadF, RecordsKeepHostOrderAndElementsCloseUpOverPolygonsThatGiveNone) {
    st_GCorePolygon* a = AddCubic(m, 0);
    st_GCorePolygon* bad = AddCubic(m, 10);
    m.SetTag(bad, HOST_ID_NKNT, nullptr);  // no knots: no element
    st_GCorePolygon* b = AddSquare(m, 20);
    // A polygon type that gives no element. It still takes a record and its two points still go
    // into the joined point list.
    st_GCorePolygon* curv = m.AddPol(HOST_ID_CURV, {m.AddPnt(0, 5, 0), m.AddPnt(1, 5, 0)});
    st_GCorePolygon* c = AddGrid3(m, 30);
    const LwNurbs model(m.Op(), FakeMeshEdit::Global(), 0, false);
    ASSERT_EQ(model.polRecs.Count(), 5);
    const st_GCorePolygon* order[] = {a, bad, b, curv, c};
    // Running sum of the point counts. The polygons have 4, 4, 4, 2 and 9 points, so their runs
    // start at 0, 4, 8, 12 and 14, including those that give no element.
    int first = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model.hostPols[i], order[i]);
        EXPECT_EQ(model.polRecs[i].first, first);
        EXPECT_EQ(model.polRecs[i].count, int(m.PolOf(model.hostPols[i])->pnts.size()));
        for (int k = 0; k < model.polRecs[i].count; ++k)
            EXPECT_EQ(model.polPnts[first + k], m.PolOf(model.hostPols[i])->pnts[size_t(k)]);
        first += model.polRecs[i].count;
    }
    // Five records but three elements: elements 0, 1 and 2 come from records 0, 2 and 4. An
    // element index is therefore no record index, and hostPol is what ties an element to its
    // polygon.
    ASSERT_EQ(model.elems.Count(), 3);
    EXPECT_EQ(model.elems[0]->hostPol, a);
    EXPECT_EQ(model.elems[1]->hostPol, b);
    EXPECT_EQ(model.elems[2]->hostPol, c);
    EXPECT_EQ(model.elems[0]->Type(), e_ElemType_Curve);
    EXPECT_EQ(model.elems[1]->Type(), e_ElemType_Quad);
    EXPECT_EQ(model.elems[2]->Type(), e_ElemType_BezierSurface);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.elems[i]->elemIndex, i);
    EXPECT_TRUE(model.IsValidAsrt());
}

TEST_F(LwNurbsReadF, OtherTypesGiveNoElementThoughTheirTagsAreRead) {
    const uint32_t types[] = {HOST_ID_CURV, HOST_ID_SHP3, HOST_ID_PTCH};
    for (uint32_t t : types) {
        FakeMeshEdit one;
        one.MakeCurrent();
        TagSeg s;
        s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
        for (int k = 0; k < 4; ++k)
            s.pnts.push_back(one.AddPnt(k, 0, 0));
        // Well formed curve texts put on a polygon of another type, so it is the type and not the
        // tags that keeps an element from being built.
        const TagTexts texts = CurveTexts({s});
        AddTagPol(one, t, texts);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        EXPECT_EQ(model.elems.Count(), 0);
        ASSERT_EQ(model.polRecs.Count(), 1);
        EXPECT_STREQ(model.nurbTxt.GetString(), texts.nurb.c_str());
        EXPECT_STREQ(model.nkntTxt.GetString(), texts.nknt.c_str());
    }
}

TEST_F(LwNurbsReadF, FacesReadNoTagsAndTextsJoinWithStartsAndEnds) {
    AddSquare(m, 0);
    st_GCorePolygon* c1 = AddCubic(m, 10);
    AddSquare(m, 20);
    st_GCorePolygon* c2 = AddCubic(m, 30);
    // Reset once the mesh is filled, so that only the queries of the read are counted: two curves
    // with four tags each make 8.
    m.tagQueries = 0;
    const LwNurbs model(m.Op(), FakeMeshEdit::Global(), 0, false);
    // Four tags of each curve, none of the faces (no chunk of a present tag).
    EXPECT_EQ(m.tagQueries, 8);
    const std::string n1 = *m.Tag(c1, HOST_ID_NURB), n2 = *m.Tag(c2, HOST_ID_NURB);
    EXPECT_EQ(std::string(model.nurbTxt.GetString()), n1 + n2);
    // Records 1 and 3 are the curves. A run goes from the start in polRecs to the end in polEnds,
    // and since the faces between add no text, the second curve starts where the first one ends.
    EXPECT_EQ(model.polRecs[1].nurb, 0);
    EXPECT_EQ(model.polEnds[1].nurb, int(n1.size()));
    EXPECT_EQ(model.polRecs[3].nurb, int(n1.size()));
    EXPECT_EQ(model.polEnds[3].nurb, int(n1.size() + n2.size()));
    // A curve has no "CHCK": an empty run.
    EXPECT_EQ(model.polRecs[3].chck, model.polEnds[3].chck);
}

// A polygon that lacks a tag, or whose tag stops short, never reads the
// next polygon's text: it gives no element, and its neighbours read well.
TEST_F(LwNurbsReadF, APolygonReadsOnlyItsOwnTagTexts) {
    struct Damage {
        const char* what;
        uint32_t id;
        std::string text;  // empty: the tag removed
    };
    // A line of two points needs four knots (2 + 1 + 1) and two weights, so the last two rows each
    // stop one value short. {2, 2} announces two segments but gives the point count of only one.
    const Damage cases[] = {
        {"no NURB", HOST_ID_NURB, ""},
        {"no NKNT", HOST_ID_NKNT, ""},
        {"no NWGT", HOST_ID_NWGT, ""},
        {"NURB says two segments but holds one", HOST_ID_NURB, IntsText({2, 2})},
        {"NKNT one knot short", HOST_ID_NKNT, IntsText({1}) + DoublesText({0, 0, 1})},
        {"NWGT one weight short", HOST_ID_NWGT, DoublesText({1})},
    };
    for (const Damage& d : cases) {
        FakeMeshEdit one;
        one.MakeCurrent();
        // Line curves of two points, so that the damaged texts would read
        // well with the next polygon's text appended.
        auto line = [&](double x) {
            TagSeg s;
            s.degree = 1;
            s.knots = {0, 0, 1, 1};
            s.pnts = {one.AddPnt(x, 0, 0), one.AddPnt(x + 1, 0, 0)};
            return AddCur2(one, {s});
        };
        st_GCorePolygon* a = line(0);
        // The damaged curve stands between two good ones: the one after it holds the text a reader
        // running too far would pick up, and must itself still start at the right place.
        st_GCorePolygon* bad = line(10);
        st_GCorePolygon* c = line(20);
        // An empty text in the table means the tag is taken away altogether, which is what null
        // does here.
        one.SetTag(bad, d.id, d.text.empty() ? nullptr : d.text.c_str());
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(model.elems.Count(), 2) << d.what;
        EXPECT_EQ(model.elems[0]->hostPol, a) << d.what;
        EXPECT_EQ(model.elems[1]->hostPol, c) << d.what;
    }
}

TEST_F(LwNurbsReadF, APolygonPointOutsideTheLayerGivesNoElement) {
    m.fgLayers = {1};
    // This corner is on layer 2 while the read covers layer 1, so the face has a corner without an
    // index in the model. The whole face is dropped instead of being read with two corners, and
    // the square after it still reads.
    V other = m.AddPnt(5, 5, 5, 2);
    std::vector<V> p = {m.AddPnt(0, 0, 0), m.AddPnt(1, 0, 0), other};
    m.AddPol(HOST_ID_FACE, p);
    AddSquare(m, 3);
    const LwNurbs model(m.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
    ASSERT_EQ(model.elems.Count(), 1);
    EXPECT_EQ(model.elems[0]->Type(), e_ElemType_Quad);
}

TEST_F(LwNurbsReadF, EmptyModelHasEmptyTables) {
    const LwNurbs model;
    EXPECT_EQ(model.pnts.Count(), 0);
    EXPECT_EQ(model.elems.Count(), 0);
    EXPECT_EQ(model.hostPnts.Count(), 0);
    EXPECT_EQ(model.polRecs.Count(), 0);
    EXPECT_TRUE(model.objName.IsEmpty());
}

// 999 records are rebuilt on the calling thread, 1,000 on every processor
// thread; either way the model is the one a single worker reads.
TEST_F(LwNurbsReadF, NineHundredNinetyNineAndOneThousandRecordsReadAlike) {
    for (const int n : {999, 1000}) {
        FakeMeshEdit one;
        one.MakeCurrent();
        FillLayer(one, n);
        // The marker shows that the read itself sets the count. It must become 1 for 999 records
        // and the full thread count for 1,000.
        g_tr_cnt = -7;
        const LwNurbs autoModel(one.Op(), FakeMeshEdit::Global(), 0, false);
        EXPECT_EQ(g_tr_cnt, n < LwNurbs::kTrMinRecords ? 1 : Thread::Count()) << n;
        // The last argument forces the number of workers whatever the number of records; one
        // worker gives the model to compare with.
        const LwNurbs single(one.Op(), FakeMeshEdit::Global(), 0, false, 1);
        EXPECT_EQ(g_tr_cnt, 1);
        EXPECT_EQ(autoModel.elems.Count(), n);
        ExpectSameElems(autoModel, single);
        // After both reads the worker index on the calling thread is back at -1, including after
        // the rebuild that ran with a single worker.
        EXPECT_EQ(g_trI, -1);
    }
}

TEST_F(LwNurbsReadF, ForcedWorkerCountsGiveTheSameModel) {
    // Far below 1,000 records, so more than one worker runs only because the count is forced. 37
    // is six full rounds of the six kinds plus one, and 64 asks for more workers than there are
    // records.
    FillLayer(m, 37);
    const LwNurbs single(m.Op(), FakeMeshEdit::Global(), 0, false, 1);
    for (const int w : {2, 3, 8, 64}) {
        const LwNurbs model(m.Op(), FakeMeshEdit::Global(), 0, false, w);
        // A count beyond the pool's cap takes the cap.
        EXPECT_EQ(g_tr_cnt, std::min(w, WorkerPool::kMaxWorkers));
        // Elements must come out in record order with the same indices however the records were
        // shared out among the workers.
        ExpectSameElems(model, single);
    }
}

TEST_F(LwNurbsReadF, AnEditWithoutStateReadsNothing) {
    AddCubic(m, 0);
    // A copy of the operation struct, so clearing its state leaves the mesh's own untouched. The
    // mesh does hold a curve, and the zero counts therefore come from the missing state.
    st_MeshEditOp none = *m.Op();
    none.state = nullptr;
    const LwNurbs model(&none, FakeMeshEdit::Global(), 0, false);
    EXPECT_EQ(model.pnts.Count(), 0);
    EXPECT_EQ(model.elems.Count(), 0);
    // The object name does not depend on the edit's state, so it is still read.
    EXPECT_STREQ(model.objName.GetString(), "Object");
}

}  // namespace
}  // namespace LwNurbsReadTest
