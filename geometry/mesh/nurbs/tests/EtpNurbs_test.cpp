// Edge operations on the NURBS model: picking by filter and by message, the
// per-element edge records, shared-edge groups, chains through points, output
// edges, the curves left of partly picked curves, and the edit result's
// points, UV maps and materials.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"

namespace EtpNurbsTest {

namespace {

using V = Vec3<double>;

void Add(Nurbs<double>& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    m.elems.Add(e, 8);
}
void AddTri(Nurbs<double>& m, int a, int b, int c) {
    const int idx[3] = {a, b, c};
    Add(m, new Triangle<double>(m.pnts, nullptr, idx));
}
void AddQuad(Nurbs<double>& m, int a, int b, int c, int d) {
    const int idx[4] = {a, b, c, d};
    Add(m, new Quad<double>(m.pnts, nullptr, idx));
}
// A polyline curve through the listed table points.
NurbsCurve<double>* AddCur(Nurbs<double>& m, std::initializer_list<int> pts) {
    DynamicArray<int> idx;
    for (int p : pts)
        idx.Add(p, 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, false);
    Add(m, c);
    return c;
}
// n points, four to a row, no three of a row in line.
void FillPoints(Nurbs<double>& m, int n) {
    for (int i = 0; i < n; ++i)
        m.pnts.AddPoint(V(i % 4, i / 4 + 0.25 * (i % 4) * (i % 4), 0), n);
}
DynamicArray<EdgTopo> Edges(std::initializer_list<EdgTopo> list) {
    DynamicArray<EdgTopo> a;
    for (const EdgTopo& e : list)
        a.Add(e, 8);
    return a;
}
template <class R>
std::vector<R> Vec(const DynamicArray<R>& a) {
    std::vector<R> v;
    for (int i = 0; i < a.Count(); ++i)
        v.push_back(a[i]);
    return v;
}
// The point indices of every control point of every segment.
std::vector<int> CurPnts(const Element<double>& e) {
    std::vector<int> v;
    const auto& c = static_cast<const BaseCurve<double>&>(e);
    for (int s = 0; s < c.SegCount(); ++s)
        for (int k = 0; k < c.SegAt(s)->Count(); ++k)
            v.push_back(c.SegAt(s)->Pnt(k));
    return v;
}

}  // namespace

// ---- the examples of the edge operations, one row each

TEST(EtpNurbs, ExamplesPickGroupAndChainEdges) {
    const struct {
        const char* what;
        std::function<void()> run;
    } rows[] = {
        {"element filter 0x02 picks exactly the curves' edges",
         [] {
             Nurbs<double> src;
             FillPoints(src, 8);
             AddCur(src, {0, 1, 2});
             AddTri(src, 4, 5, 6);
             AddCur(src, {3, 7});
             src.AllocPntTopo();
             EtpNurbs<double> op(src, f_Elem_Curve, f_Elem_None, false);
             EXPECT_EQ(Vec(op.pickEtp), (std::vector<EdgTopo>{{0, 0, 0}, {0, 0, 1}, {2, 0, 0}}));
             EXPECT_EQ(op.elemFilter, uint32_t(f_Elem_Curve));
             EXPECT_EQ(op.etpI[1], nullptr);  // the triangle has no records
             ASSERT_NE(op.etpI[0], nullptr);
             EXPECT_EQ(op.etpI[0]->Count(), 2);
             EXPECT_EQ(op.delSrcElems.Count(), 0);
         }},
        {"delete filter 0xFC deletes every surface with a picked edge once",
         [] {
             Nurbs<double> src;
             FillPoints(src, 8);
             AddTri(src, 0, 1, 4);
             AddCur(src, {1, 2});
             AddTri(src, 1, 5, 4);
             AddQuad(src, 2, 3, 7, 6);
             src.AllocPntTopo();
             // Two edges of the first triangle, the curve, one quad edge; the
             // second triangle has none picked.
             EtpNurbs<double> op(src, Edges({{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {3, 0, 1}}), f_Elem(0xFC),
                                 false);
             EXPECT_EQ(Vec(op.delSrcElems), (std::vector<int>{0, 3}));
             EXPECT_EQ(op.etpI[2], nullptr);
             // Every edge picked: every surface, still once each.
             EtpNurbs<double> all(src, f_Elem(0xFC), false);
             EXPECT_EQ(Vec(all.delSrcElems), (std::vector<int>{0, 2, 3}));
             EXPECT_EQ(all.pickEtp.Count(), src.CalcAllEtpCount());
         }},
        {"two triangles sharing one edge, both copies picked, give one group",
         [] {
             Nurbs<double> src;
             FillPoints(src, 4);
             AddTri(src, 0, 1, 2);  // edge 1 runs 1 -> 2
             AddTri(src, 2, 1, 3);  // edge 0 runs 2 -> 1
             src.AllocPntTopo();
             EtpNurbs<double> op(src, Edges({{0, 0, 1}, {1, 0, 0}, {0, 0, 0}}), f_Elem_None, false);
             op.AllocEtpShaEdg();
             const ShaEtpI* a = op.EtpI(EdgTopo{0, 0, 1});
             const ShaEtpI* b = op.EtpI(EdgTopo{1, 0, 0});
             ASSERT_TRUE(a && b);
             EXPECT_EQ(a->group, 0);
             EXPECT_EQ(b->group, 0);
             EXPECT_EQ(a->reversed, 0);
             EXPECT_EQ(b->reversed, 1);  // it runs against the first
             // The open edge makes a group of its own.
             EXPECT_EQ(op.EtpI(EdgTopo{0, 0, 0})->group, 1);
             EXPECT_EQ(op.shaGroupCount, 2);
             // Unpicked edges stay out of every group.
             EXPECT_EQ(op.EtpI(EdgTopo{1, 0, 1})->group, -1);
         }},
        {"a path a-b, b-c and a separate edge d-e give chains 0, 0, 1",
         [] {
             Nurbs<double> src;
             FillPoints(src, 8);
             AddCur(src, {0, 1});  // a-b
             AddCur(src, {4, 5});  // d-e
             AddCur(src, {1, 2});  // b-c
             src.AllocPntTopo();
             EtpNurbs<double> op(src, Edges({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}), f_Elem_None, true);
             op.AllocSelEtpGrp();
             EXPECT_EQ(Vec(op.chainIds), (std::vector<int>{0, 0, 1}));
             EXPECT_EQ(op.chainCount, 2);
         }},
        {"a curve of five segments with 1 and 3 picked leaves curves of 0, 2 and 4",
         [] {
             Nurbs<double> src;
             FillPoints(src, 8);
             AddCur(src, {0, 1, 2, 3, 4, 5});
             src.elems[0]->mat = 0;
             src.elems[0]->sketch = 5;
             EtpNurbs<double> op(src, Edges({{0, 0, 1}, {0, 0, 3}}), f_Elem_None, false);
             Points<double> table;
             Container<Element<double>> out;
             op.CalcCursFromUnSelEtp(out, table);
             ASSERT_EQ(out.Count(), 3);
             const std::vector<int> want[] = {{0, 1}, {2, 3}, {4, 5}};
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(out[i]->Type(), e_ElemType_Curve);
                 EXPECT_EQ(CurPnts(*out[i]), want[i]) << i;
                 EXPECT_EQ(out[i]->points, &table);
                 EXPECT_EQ(out[i]->mat, 0);
                 EXPECT_EQ(out[i]->sketch, 5);
                 // Marked changed: the caller remaps them.
                 EXPECT_EQ(out[i]->PC(PntTopo{-1, 0, 0, 0}).state, e_PRefState_Dirty);
             }
             EXPECT_EQ(src.elems[0]->PC(PntTopo{0, 0, 0, 0}).state, e_PRefState_None);
         }},
        {"parameters imported and exported give the same edges and values",
         [] {
             Nurbs<double> src;
             FillPoints(src, 4);
             AddTri(src, 0, 1, 2);
             EtpParamSel<double> sel;
             sel.edges = Edges({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
             sel.values.Add(0.25, 4);
             sel.values.Add(0.5, 4);
             sel.values.Add(0.75, 4);
             sel.entries.Add(EtpParamEntry{2, -1, Interval(0, 2)}, 4);  // the last edge only
             sel.entries.Add(EtpParamEntry{0, -1, Interval(2, 1)}, 4);
             EtpNurbs<double> op(src);
             EXPECT_EQ(op.ProcessObj(sel).Get(), nullptr);
             EXPECT_EQ(Vec(op.pickEtp), Vec(sel.edges));
             std::unique_ptr<EtpParamSel<double>> back(op.ExportEtpParamSel());
             EXPECT_EQ(Vec(back->edges), Vec(sel.edges));
             ASSERT_EQ(back->entries.Count(), 3);
             const EtpParamEntry want[] = {
                 {0, -1, Interval(2, 1)}, {1, -1, Interval(0, 0)}, {2, -1, Interval(0, 2)}};
             for (int j = 0; j < 3; ++j)
                 EXPECT_EQ(back->entries[j], want[j]) << j;
             ASSERT_EQ(back->values.Count(), 3);
             EXPECT_EQ(back->values[2], 0.75);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.run();
    }
}

// ---- picking

// Points 0-3 a square, 4 above it; a triangle, a quad and a curve.
class EtpPick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 1)})
            src.pnts.AddPoint(p, 8);
        AddTri(src, 0, 1, 4);
        AddQuad(src, 0, 1, 2, 3);
        AddCur(src, {3, 4});
        src.AllocPntTopo();
    }
    Nurbs<double> src;
};

TEST_F(EtpPick, SelectionMessagesReplaceThePickedEdges) {
    DArEtpCell etp;
    etp.m_arr = Edges({{1, 0, 3}, {0, 0, 2}});
    DArPntICell pnt;
    pnt.m_arr.Add(0, 2);
    pnt.m_arr.Add(1, 2);
    DArSEtpCell sEtp;
    sEtp.m_arr.Add(SurfEtp{2, 0, 0, 1}, 2);
    EtpsCell etps;
    etps.m_arr.Add(SurfEtp{1, 0, 2, -1}, 2);
    DArElemICell elem;
    elem.m_arr.Add(2, 2);
    elem.m_arr.Add(0, 2);
    const struct {
        const char* what;
        const Cell* message;
        std::vector<EdgTopo> picked;
    } rows[] = {
        {"edges", &etp, {{1, 0, 3}, {0, 0, 2}}},
        {"points: the edges between listed points", &pnt, {{0, 0, 0}, {1, 0, 0}}},
        {"surface edges", &sEtp, {{2, 0, 0}}},
        {"picked surface edges", &etps, {{1, 0, 2}}},
        {"elements: their edges, forwards", &elem, {{2, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}}},
    };
    for (const auto& row : rows) {
        EtpNurbs<double> op(src);
        op.pickEtp = Edges({{1, 0, 1}});
        EXPECT_EQ(op.ProcessObj(*row.message).Get(), nullptr) << row.what;
        EXPECT_EQ(Vec(op.pickEtp), row.picked) << row.what;
        EXPECT_EQ(op.SrcNurbs(), &src);
    }
    // Anything else goes to the edit operation: a model becomes the source.
    EtpNurbs<double> empty;
    empty.ProcessObj(elem);
    EXPECT_EQ(empty.pickEtp.Count(), 0);  // no source to list edges of
    empty.ProcessObj(src);
    EXPECT_EQ(empty.SrcNurbs(), &src);
    empty.ProcessObj(elem);
    EXPECT_EQ(empty.pickEtp.Count(), 4);
}

TEST_F(EtpPick, AllocPicksByFilterOnlyWhenNothingIsPicked) {
    EtpNurbs<double> op;
    op.ProcessObj(src);
    op.elemFilter = f_Elem_Quad | f_Elem_Curve;
    op.Alloc();
    EXPECT_EQ(Vec(op.pickEtp), (std::vector<EdgTopo>{{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {2, 0, 0}}));
    EXPECT_EQ(op.delSrcElems.Count(), 0);
    EXPECT_TRUE(op.IsEtpSelected(EdgTopo{2, 0, 0}));
    EXPECT_EQ(op.cornMarks.Count(), 0);

    EtpNurbs<double> sent;
    sent.ProcessObj(src);
    DArEtpCell etp;
    etp.m_arr = Edges({{0, 0, 1}});
    sent.ProcessObj(etp);
    sent.Alloc();
    EXPECT_EQ(Vec(sent.pickEtp), (std::vector<EdgTopo>{{0, 0, 1}}));

    // Filter 0: every edge; the filtered lister sizes its list exactly.
    EtpNurbs<double> all;
    all.ProcessObj(src);
    all.Alloc();
    EXPECT_EQ(all.pickEtp.Count(), 8);
    DynamicArray<EdgTopo> quads;
    EtpNurbs_CalcAllEtpFnc(quads, src, f_Elem_Quad);
    EXPECT_EQ(quads.Count(), 4);
}

TEST_F(EtpPick, RecordsAndCornerMarksOfPickedEdges) {
    // Edge 1 of the triangle (1 -> 4), picked twice, and one the source lacks.
    EtpNurbs<double> op(src, Edges({{0, 0, 1}, {7, 0, 0}, {1, 0, 9}, {0, 0, 1}}), f_Elem_None, true);
    ASSERT_EQ(op.etpI.Count(), 3);
    ASSERT_NE(op.etpI[0], nullptr);
    EXPECT_EQ(op.etpI[1], nullptr);
    const ShaEtpI fresh{};
    const ShaEtpI& r0 = (*op.etpI[0])[0];
    EXPECT_EQ(r0.pick, fresh.pick);
    EXPECT_EQ(r0.state, fresh.state);
    EXPECT_EQ(r0.group, -1);
    EXPECT_EQ(r0.reversed, -1);
    // The edges the source lacks are dropped; the later pick of the same
    // edge holds its record.
    EXPECT_EQ(Vec(op.pickEtp), (std::vector<EdgTopo>{{0, 0, 1}, {0, 0, 1}}));
    EXPECT_EQ((*op.etpI[0])[1].pick, 1);
    EXPECT_EQ((*op.etpI[0])[1].state, e_EtpState_Picked);
    EXPECT_TRUE(op.IsEtpSelected(EdgTopo{0, 0, 1}));
    EXPECT_FALSE(op.IsEtpSelected(EdgTopo{0, 0, 0}));
    EXPECT_FALSE(op.IsEtpSelected(EdgTopo{1, 0, 0}));
    EXPECT_FALSE(op.IsEtpSelected(EdgTopo{9, 0, 0}));
    EXPECT_FALSE(op.IsEtpSelected(EdgTopo{-1, 0, 0}));
    EXPECT_FALSE(op.IsEtpSelected(EdgTopo{0, 0, 3}));

    // Exactly the corner records of the picked edge's two positions.
    ASSERT_EQ(op.cornMarks.Count(), src.pnts.topo.Count());
    int marked = 0;
    for (int k = 0; k < op.cornMarks.Count(); ++k) {
        if (!op.cornMarks[k])
            continue;
        ++marked;
        const PntTopo& c = src.pnts.topo[k];
        EXPECT_EQ(c.elem, 0);
        EXPECT_EQ(c.edge, 1);
        EXPECT_EQ(op.EdgEtpI(c), &(*op.etpI[0])[1]);
    }
    EXPECT_EQ(marked, 2);

    EXPECT_FALSE(op.IsElemEtpDeleted(0));
    (*op.etpI[0])[2].state = e_EtpState_Deleted;
    EXPECT_TRUE(op.IsElemEtpDeleted(0));
    EXPECT_FALSE(op.IsElemEtpDeleted(1));
    EXPECT_FALSE(op.IsElemEtpDeleted(5));
}

// A clone made by key carries everything the picks made: the source, the
// picked edges with their records and corner marks, the deleted sources,
// the parameter runs and the output edges. Before, it was an empty
// operation on no source.
TEST_F(EtpPick, ACloneCarriesThePicksAndTheirRecords) {
    EtpNurbs<double> op(src, Edges({{0, 0, 1}, {1, 0, 2}}), f_Elem_Quad, true);
    op.elemFilter = f_Elem_Quad;
    op.params.AddIntr2Item(0.25, 0.5, 2, 2);
    op.outEtp = Edges({{0, 0, 2}});
    op.AllocEtpShaEdg();
    op.AllocSelEtpGrp();
    ASSERT_EQ(op.delSrcElems.Count(), 1);
    std::unique_ptr<Cell> made(static_cast<const Cell&>(op).Clone());
    const auto* clone = dynamic_cast<const EtpNurbs<double>*>(made.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->SrcNurbs(), &src);
    EXPECT_EQ(clone->elemFilter, op.elemFilter);
    EXPECT_EQ(Vec(clone->pickEtp), Vec(op.pickEtp));
    EXPECT_EQ(Vec(clone->outEtp), Vec(op.outEtp));
    EXPECT_EQ(Vec(clone->delSrcElems), Vec(op.delSrcElems));
    EXPECT_EQ(Vec(clone->cornMarks), Vec(op.cornMarks));
    EXPECT_EQ(Vec(clone->chainIds), Vec(op.chainIds));
    EXPECT_EQ(clone->chainCount, op.chainCount);
    EXPECT_EQ(clone->shaGroupCount, op.shaGroupCount);
    EXPECT_EQ(Vec(clone->params.arr), Vec(op.params.arr));
    EXPECT_EQ(clone->params.IntrCount(), op.params.IntrCount());
    ASSERT_EQ(clone->etpI.Count(), op.etpI.Count());
    for (int i = 0; i < op.etpI.Count(); ++i) {
        ASSERT_EQ(clone->etpI[i] != nullptr, op.etpI[i] != nullptr) << i;
        if (!op.etpI[i])
            continue;
        EXPECT_NE(clone->etpI[i], op.etpI[i]) << "records of its own";
        ASSERT_EQ(clone->etpI[i]->Count(), op.etpI[i]->Count());
        for (int k = 0; k < op.etpI[i]->Count(); ++k)
            EXPECT_EQ(std::memcmp(&(*clone->etpI[i])[k], &(*op.etpI[i])[k], sizeof(ShaEtpI)), 0)
                << i << " " << k;
    }
}

// ---- output edges

TEST_F(EtpPick, OutputEdges) {
    EtpNurbs<double> op(src, Edges({{1, 0, 1}, {1, 0, 3}}), f_Elem_None, false);
    op.AddElemOutEtp(5, 1, 0);
    EXPECT_EQ(Vec(op.outEtp), (std::vector<EdgTopo>{{5, 0, 1}, {5, 0, 3}}));
    op.AddElemOutEtp(6, 0, 0);  // no records: nothing
    op.AddElemOutEtp(6, 9, 0);
    EXPECT_EQ(op.outEtp.Count(), 2);

    // The result: a copy of the quad and of the curve; the quad is given
    // segment flags where the element keeps segments.
    op.AddNurbs(src, nullptr, nullptr);
    op.outEtp.Reset();
    op.AllocOutEtp_AllElems();
    EXPECT_EQ(op.outEtp.Count(), 8);

    auto* cur = static_cast<NurbsCurve<double>*>(op.elems[2]);
    cur->SegAtM(0)->flags = kSegFlagOutEtp | 0x1;
    cur->SegAtM(0)->id = 7;
    op.outEtp.Reset();
    op.AllocOutEtp_id_optim_seletp(false);
    EXPECT_EQ(Vec(op.outEtp), (std::vector<EdgTopo>{{2, 0, 0}}));
    EXPECT_EQ(cur->SegAt(0)->id, 7);
    op.AllocOutEtp_id_optim_seletp(true);
    EXPECT_EQ(op.outEtp.Count(), 2);
    EXPECT_EQ(cur->SegAt(0)->flags, 0u);
    EXPECT_EQ(cur->SegAt(0)->id, -1);
    op.outEtp.Reset();
    op.AllocOutEtp_id_optim_seletp(true);
    EXPECT_EQ(op.outEtp.Count(), 0);
}

// Taking away a quad with two of its four edges picked keeps the other two
// as curves of their own, on the result's table and with the quad's host
// polygon, material and sketch colour.
TEST_F(EtpPick, UnpickedEdgesOfRemovedElementsStayAsCurves) {
    EtpNurbs<double> op(src, Edges({{1, 0, 0}, {1, 0, 2}}), f_Elem_Surface, false);
    ASSERT_EQ(Vec(op.delSrcElems), (std::vector<int>{1}));
    src.elems[1]->mat = 3;
    src.elems[1]->sketch = 5;
    EXPECT_EQ(op.AddRemUnSelEtpCurs(), 2);
    ASSERT_EQ(op.elems.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto* c = dynamic_cast<const NurbsCurve<double>*>(op.elems[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->SegCount(), 1);
        EXPECT_EQ(c->points, &op.pnts);
        EXPECT_EQ(c->mat, 3);
        EXPECT_EQ(c->sketch, 5);
        EXPECT_EQ(c->hostPol, src.elems[1]->hostPol);
    }
    // Edges 1 (1-2) and 3 (3-0) of the quad, each point once in the result.
    EXPECT_EQ(op.pnts.Count(), 4);
    const auto pos = [&](int e, int k) { return op.pnts[CurPnts(*op.elems[e])[size_t(k)]].pos; };
    EXPECT_EQ(pos(0, 0), V(1, 0, 0));
    EXPECT_EQ(pos(0, 1), V(1, 1, 0));
    EXPECT_EQ(pos(1, 0), V(0, 1, 0));
    EXPECT_EQ(pos(1, 1), V(0, 0, 0));
    // Nothing more once every edge is picked, and nothing without records.
    EtpNurbs<double> all(src, f_Elem_Surface, false);
    EXPECT_EQ(all.AddRemUnSelEtpCurs(), 0);
}

// A replacing element and its source in one step; a null element records
// the source alone.
TEST_F(EtpPick, MoveElemDeleteAppendsAndRecords) {
    EtpNurbs<double> op(src);
    op.MoveElemDelete(src.elems[0]->CloneDirtyPnt(op.pnts), 0, 0);
    op.MoveElemDelete(nullptr, 2, 4);
    EXPECT_EQ(op.elems.Count(), 1);
    EXPECT_EQ(Vec(op.delSrcElems), (std::vector<int>{0, 2}));
}

// The side a record on a shared edge fills, by its side and the element's
// orientation; no shared edge, or orientations other than 0 and 1, none.
TEST_F(EtpPick, SourceEdgeAndSideOfASharedEdgeRecord) {
    EtpNurbs<double> op(src, Edges({{1, 0, 2}}), f_Elem_None, false);
    const int o = src.elems[1]->Orient();
    ASSERT_TRUE(o == 0 || o == 1);
    struct Case {
        int group, side;
        bool ok;
        int want;
    };
    const Case cases[] = {
        {-1, 1, false, 0}, {0, 1, true, o}, {0, 0, true, 1 - o}, {3, -1, false, 0}, {2, 2, false, 0}};
    for (const Case& c : cases) {
        SurfEtp id{-9, -9, -9, -9};
        e_LR side = e_LR(-5);
        const ShaEtpI rec{0, e_EtpState_Picked, c.group, c.side};
        EXPECT_EQ(op.CalcSrcSurfEdg_ShaEtpISEtpSide(id, side, rec), c.ok) << c.group << " " << c.side;
        if (!c.ok)
            continue;
        EXPECT_EQ(id, (SurfEtp{1, 0, 2, o}));
        EXPECT_EQ(int(side), c.want);
    }
    const ShaEtpI noPick{5, e_EtpState_Picked, 0, 1};
    SurfEtp id{};
    e_LR side{};
    EXPECT_FALSE(op.CalcSrcSurfEdg_ShaEtpISEtpSide(id, side, noPick));
}

// ---- the result's points, UV maps and materials

// A result whose materials already equal the source's is not renumbered.
TEST(EditNurbsRemap, EqualMaterialListsChangeNoElement) {
    Nurbs<double> src;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)})
        src.pnts.AddPoint(p, 4);
    for (const char* n : {"a", "b"})
        src.matNames.Add(new DynamicString<char>(n), 2);
    AddTri(src, 0, 1, 2);
    EditNurbs<double> op(src);
    for (const char* n : {"a", "b"})
        op.matNames.Add(new DynamicString<char>(n), 2);
    Element<double>* c = src.elems[0]->CloneDirtyPnt(op.pnts);
    c->mat = 1;
    op.elems.Add(c, 1);
    op.RemapMat();
    EXPECT_EQ(op.matNames.Count(), 2);
    EXPECT_EQ(op.elems[0]->mat, 1);
}

TEST(EditNurbsRemap, ResultTakesPointsUvMapsAndMaterialsOfItsSource) {
    Nurbs<double> src;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)})
        src.pnts.AddPoint(p, 4);
    // Point 2 carries maps 2 and 1, point 3 map 2.
    src.pnts.uvs.Add(PntUv<double>{2, 0.5, 0.5}, 4);
    src.pnts.uvs.Add(PntUv<double>{1, 0.25, 0.75}, 4);
    src.pnts.uvs.Add(PntUv<double>{2, 1.0, 0.0}, 4);
    src.pnts[2].uv = Interval(0, 2);
    src.pnts[3].uv = Interval(2, 1);
    for (const char* n : {"m0", "m1", "m2"})
        src.uvNames.Add(new DynamicString<char>(n), 3);
    for (const char* n : {"a", "b", "c"})
        src.matNames.Add(new DynamicString<char>(n), 3);
    AddTri(src, 0, 1, 2);
    AddTri(src, 0, 2, 3);

    EditNurbs<double> op(src);
    op.matNames.Add(new DynamicString<char>("c"), 2);
    // The result: the second triangle's clone, still naming source points,
    // with source material 1 ("b").
    Element<double>* c = src.elems[1]->CloneDirtyPnt(op.pnts);
    c->mat = 1;
    op.elems.Add(c, 1);
    ASSERT_TRUE(op.RemapPntUv(f_RemapFlag_UvMap));
    op.RemapMat();
    EXPECT_EQ(op.pnts.Count(), 3);
    EXPECT_EQ(op.elems[0]->points, &op.pnts);
    // Maps in order of first use: source 2 first, then 1.
    ASSERT_EQ(op.uvNames.Count(), 2);
    EXPECT_TRUE(op.uvNames[0]->IsEqual("m2"));
    EXPECT_TRUE(op.uvNames[1]->IsEqual("m1"));
    ASSERT_EQ(op.pnts.uvs.Count(), 3);
    EXPECT_EQ(op.pnts.uvs[0].map, 0);
    EXPECT_EQ(op.pnts.uvs[1].map, 1);
    EXPECT_EQ(op.pnts.uvs[2].map, 0);
    EXPECT_TRUE(op.IsValidUv());
    // Materials merged behind the result's own "c": "c", "a", "b".
    ASSERT_EQ(op.matNames.Count(), 3);
    EXPECT_TRUE(op.matNames[1]->IsEqual("a"));
    EXPECT_EQ(op.elems[0]->mat, 2);
    // A second renumbering finds names there and changes nothing.
    op.RemapUvMap();
    EXPECT_EQ(op.uvNames.Count(), 2);

    // Without the flag the map indices stay the source's; with the source
    // gone the points are new ones at the clones' own positions.
    EditNurbs<double> plain(src);
    plain.elems.Add(src.elems[0]->CloneDirtyPnt(plain.pnts), 1);
    ASSERT_TRUE(plain.RemapPntUv(f_RemapFlag_None));
    EXPECT_EQ(plain.uvNames.Count(), 0);
    EXPECT_EQ(plain.pnts.uvs[0].map, 2);

    auto* gone = new Nurbs<double>;
    gone->pnts.AddPoint(V(5, 5, 5), 1);
    EditNurbs<double> orphan(*gone);
    // A line over positions that name no point.
    auto* line = new LineSegment<double>(PntPos<double>(V(0, 0, 0), -1), PntPos<double>(V(2, 0, 0), -1));
    orphan.elems.Add(new NurbsCurve<double>(orphan.pnts, line, false), 1);
    delete gone;
    EXPECT_EQ(orphan.SrcNurbs(), nullptr);
    EXPECT_TRUE(orphan.RemapPntUv(f_RemapFlag_UvMap));
    ASSERT_EQ(orphan.pnts.Count(), 2);
    EXPECT_EQ(orphan.pnts[1].pos.x, 2.0);
    orphan.RemapMat();
    EXPECT_EQ(orphan.matNames.Count(), 0);
}

// ---- chains on random quad grids

// Every picked edge is in exactly one chain; edges of one chain are joined
// through shared points; picked edges that share a point are in one chain.
TEST(EtpNurbsChains, RandomPicksOnRandomQuadGridsChainConsistently) {
    std::mt19937 rng(29122);
    for (int round = 0; round < 40; ++round) {
        const int w = 2 + int(rng() % 6), h = 2 + int(rng() % 6);
        Nurbs<double> src;
        for (int j = 0; j <= h; ++j)
            for (int i = 0; i <= w; ++i)
                src.pnts.AddPoint(V(i, j, 0), (w + 1) * (h + 1));
        auto at = [&](int i, int j) { return j * (w + 1) + i; };
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (rng() % 5 != 0)  // holes in the grid
                    AddQuad(src, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        src.AllocPntTopo();
        DynamicArray<EdgTopo> all;
        src.CalcAllEtp(all);
        DynamicArray<EdgTopo> picked;
        const int share = 1 + int(rng() % 4);
        for (int k = 0; k < all.Count(); ++k)
            if (int(rng() % 8) < share)
                picked.Add(all[k], 16);
        EtpNurbs<double> op(src, picked, f_Elem_None, true);
        op.AllocSelEtpGrp();
        const int n = picked.Count();
        ASSERT_EQ(op.chainIds.Count(), n);

        // Brute force: union of picked edges sharing an end point.
        std::vector<int> parent(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            parent[size_t(j)] = j;
        std::function<int(int)> root = [&](int j) {
            return parent[size_t(j)] == j ? j : parent[size_t(j)] = root(parent[size_t(j)]);
        };
        auto ends = [&](const EdgTopo& e) { return std::pair{src.EdgStartPnt(e), src.EdgEndPnt(e)}; };
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const auto [a0, a1] = ends(picked[a]);
                const auto [b0, b1] = ends(picked[b]);
                if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1)
                    parent[size_t(root(a))] = root(b);
            }
        std::vector<int> seen(size_t(op.chainCount), 0);
        for (int a = 0; a < n; ++a) {
            ASSERT_GE(op.chainIds[a], 0);
            ASSERT_LT(op.chainIds[a], op.chainCount);
            ++seen[size_t(op.chainIds[a])];
            for (int b = 0; b < n; ++b)
                EXPECT_EQ(op.chainIds[a] == op.chainIds[b], root(a) == root(b))
                    << "round " << round << " edges " << a << " " << b;
        }
        for (int c = 0; c < op.chainCount; ++c)
            EXPECT_GT(seen[size_t(c)], 0) << "empty chain " << c;
        // Chain ids are given in pick order.
        int next = 0;
        for (int a = 0; a < n; ++a) {
            EXPECT_LE(op.chainIds[a], next);
            if (op.chainIds[a] == next)
                ++next;
        }
    }
}

// Two NURBS surfaces sharing a row of points: their copies of the edge form
// one group, everything picked is one chain, the far edges two.
TEST(EtpNurbsChains, GridSurfacesGroupAndChainThroughTheirGridPoints) {
    Nurbs<double> src;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            src.pnts.AddPoint(V(c, r, 0.1 * r * c), 15);
    Add(src, nurbsmodeltest::Grid3(src.pnts, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    Add(src, nurbsmodeltest::Grid3(src.pnts, {12, 13, 14, 9, 10, 11, 6, 7, 8}));
    src.AllocPntTopo();
    // The edge of a surface between two corner points.
    auto edge = [&](int elem, int a, int b) {
        for (int e = 0; e < 4; ++e) {
            const EdgTopo x{elem, 0, e};
            const int s = src.EdgStartPnt(x), t = src.EdgEndPnt(x);
            if ((s == a && t == b) || (s == b && t == a))
                return x;
        }
        return EdgTopo{-1, 0, 0};
    };
    const EdgTopo a = edge(0, 6, 8), b = edge(1, 6, 8);
    ASSERT_GE(a.elem, 0);
    ASSERT_GE(b.elem, 0);

    EtpNurbs<double> all(src, f_Elem_None, true);
    ASSERT_EQ(all.pickEtp.Count(), 8);
    all.AllocEtpShaEdg();
    EXPECT_EQ(all.shaGroupCount, 7);
    EXPECT_EQ(all.EtpI(a)->group, all.EtpI(b)->group);
    EXPECT_EQ(all.EtpI(a)->reversed, 0);
    EXPECT_NE(all.EtpI(b)->reversed, -1);
    all.AllocSelEtpGrp();
    EXPECT_EQ(all.chainCount, 1);

    EtpNurbs<double> far(src, Edges({edge(0, 0, 2), edge(1, 12, 14), a}), f_Elem_None, true);
    far.AllocSelEtpGrp();
    EXPECT_EQ(Vec(far.chainIds), (std::vector<int>{0, 1, 2}));
    EtpNurbs<double> joined(src, Edges({edge(0, 0, 6), edge(1, 12, 14), edge(1, 6, 12)}), f_Elem_None, true);
    joined.AllocSelEtpGrp();
    EXPECT_EQ(Vec(joined.chainIds), (std::vector<int>{0, 0, 0}));
}

// Without corner marks nothing joins: one chain per picked edge.
TEST(EtpNurbsChains, WithoutCornerMarksEveryEdgeIsItsOwnChain) {
    Nurbs<double> src;
    for (int i = 0; i < 3; ++i)
        src.pnts.AddPoint(V(i, 0, 0), 3);
    AddCur(src, {0, 1, 2});
    src.AllocPntTopo();
    EtpNurbs<double> op(src, f_Elem_None, false);
    op.AllocSelEtpGrp();
    EXPECT_EQ(Vec(op.chainIds), (std::vector<int>{0, 1}));
    EtpNurbs<double> marked(src, f_Elem_None, true);
    marked.AllocSelEtpGrp();
    EXPECT_EQ(Vec(marked.chainIds), (std::vector<int>{0, 0}));
}

}  // namespace EtpNurbsTest
