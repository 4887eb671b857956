// The clipboard over wraps of NURBS objects: copy, cut, delete and paste of
// elements, edges and points, frames between objects, and the wraps and
// selections it must pass over.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "data_structures/cell/ContCells.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObjWrap.h"
#include "objects/Clipboard.h"
#include "objects/NObj.h"

namespace ClipboardTest {

namespace {

using V3 = Vec3<double>;
using Model = Nurbs<double>;
using Curve = NurbsCurve<double>;
using Frame = CSys<double>;

// A NURBS object with a model and its three selections (no own class key:
// a wrap of it is of exactly a NURBS object).
class ModelObj : public NObj {
public:
    std::unique_ptr<Model> model{new Model};
    std::unique_ptr<DArPntICell> pnt{new DArPntICell};
    std::unique_ptr<DArEtpCell> etp{new DArEtpCell};
    std::unique_ptr<DArElemICell> elem{new DArElemICell};

    const Model* NurbsC() const override { return model.get(); }
    const DArPntICell* SelPntC() const override { return pnt.get(); }
    const DArEtpCell* SelEtpC() const override { return etp.get(); }
    const DArElemICell* SelElemC() const override { return elem.get(); }
};

// A wrap over one object in a frame; what its cache writer is handed becomes
// the object's model and selection.
class ModelWrap : public BWrap {
public:
    ModelObj* obj;
    Frame cs;
    bool valid = true;
    int writes = 0;

    explicit ModelWrap(ModelObj* o, const Frame& frame = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()))
        : BWrap(nullptr), obj(o), cs(frame) {
        kind = Clipboard::kNObjWrapKind;
    }
    bool IsValidGeom() const override { return valid; }
    CSys<double> GetPlatfObjCSys() const override { return cs; }
    void* WrapNObjMP(uint64_t key) override { return obj && obj->CellSKey() == key ? obj : nullptr; }
    void WriteNurbsCache(PickModel<double>* handed, Cell* sel, const DynamicArray<int>*,
                         e_ParamsType paramType, const Cell* tag, bool flag) override {
        std::unique_ptr<Cell> owned(sel);
        EXPECT_EQ(paramType, e_ParamsType_None);
        EXPECT_EQ(tag, nullptr);
        EXPECT_TRUE(flag);
        ++writes;
        obj->model.reset(static_cast<Model*>(handed));
        if (dynamic_cast<DArPntICell*>(sel))
            obj->pnt.reset(static_cast<DArPntICell*>(owned.release()));
        else if (dynamic_cast<DArEtpCell*>(sel))
            obj->etp.reset(static_cast<DArEtpCell*>(owned.release()));
        else if (dynamic_cast<DArElemICell*>(sel))
            obj->elem.reset(static_cast<DArElemICell*>(owned.release()));
    }
};

int Place(Model& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    m.elems.Add(e, 4);
    return e->elemIndex;
}

template <class C, class V>
void SetSel(C& c, std::initializer_list<V> v) {
    c.m_arr.Reset();
    for (const V& x : v)
        c.m_arr.Add(x, 4);
}

std::vector<int> Ints(const DynamicArray<int>& a) {
    return std::vector<int>(a.data, a.data + a.Count());
}

// A rational clamped cubic over four new points of m.
Curve* RationalCubic(Model& m, const std::vector<V3>& pos, const std::vector<double>& w) {
    auto* s =
        segtest::MakeSeg<NurbsSegment<double>>(pos, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), w, -1);
    for (int i = 0; i < 4; ++i)
        s->PM(i).pnt = m.pnts.AddPoint(pos[size_t(i)], 8);
    return new Curve(m.pnts, s, false);
}

// Object: a polyline 0-1-2 (element 0), a quad on points 3-6 (element 1), a
// rational cubic on points 7-10 (element 2).
void FillModel(Model& m) {
    for (V3 p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(0, 2, 0), V3(1, 2, 0), V3(1, 3, 0), V3(0, 3, 0)})
        m.pnts.AddPoint(p, 16);
    DynamicArray<int> line;
    for (int i : {0, 1, 2})
        line.Add(i, 4);
    Place(m, new Curve(m.pnts, line, false));
    const int corners[4] = {3, 4, 5, 6};
    Place(m, new Quad<double>(m.pnts, nullptr, corners));
    Place(m, RationalCubic(m, {V3(4, 0, 0), V3(5, 2, 1), V3(6, -1, 2), V3(7, 0, 0)}, {1, 3, 0.25, 1}));
}

class ClipboardOps : public ::testing::Test {
protected:
    Clipboard clip;
    ModelObj obj;
    std::unique_ptr<ModelWrap> wrap{new ModelWrap(&obj)};
    Wraps wraps;
    bool changed = false;

    void SetUp() override {
        FillModel(*obj.model);
        wraps.Add(*wrap);
    }
    int Run(e_ClipboardSel kind, e_ClipboardOp op) {
        changed = false;
        return clip.WriteCopyCutDel(changed, wraps, kind, op);
    }
    int Paste(BWrap& w) {
        changed = false;
        return clip.WritePaste(changed, w, e_ClipboardSel_None);
    }
};

}  // namespace

TEST_F(ClipboardOps, CopiedPointsPasteAppendedAndSelected) {
    SetSel(*obj.pnt, {4, 1, 99, -2});
    EXPECT_EQ(Run(e_ClipboardSel_Pnt, e_ClipboardOp_Copy), 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(wrap->writes, 0);
    EXPECT_EQ(clip.Kind(), e_ClipboardSel_Pnt);
    ASSERT_EQ(clip.Entries().Count(), 1);
    // Points the model lacks were passed over.
    EXPECT_EQ(clip.Entries()[0]->model->pnts.Count(), 2);
    const int before = obj.model->pnts.Count();
    EXPECT_EQ(Paste(*wrap), 0);
    EXPECT_TRUE(changed);
    ASSERT_EQ(obj.model->pnts.Count(), before + 2);
    EXPECT_EQ(obj.model->pnts.Pos(before), V3(1, 2, 0));
    EXPECT_EQ(obj.model->pnts.Pos(before + 1), V3(1, 0, 0));
    EXPECT_EQ(obj.model->elems.Count(), 3);
    EXPECT_EQ(Ints(obj.pnt->Arr()), (std::vector<int>{before, before + 1}));
}

// Elements copied from an object in frame S and pasted into one in frame C
// store every control point p as S(C^-1(p)), weights unchanged; C is a
// random rigid frame (C^-1 by dot products), S any invertible frame.
TEST(Clipboard, PasteFromOneFrameIntoAnotherStoresSOfCInverse) {
    std::mt19937 rng(52);
    std::uniform_real_distribution<double> u(-3, 3);
    auto rv = [&] { return V3(u(rng), u(rng), u(rng)); };
    int ran = 0;
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(trial);
        Frame s(rv(), rv(), rv(), rv() * 10);
        if (std::abs(s.I.Dot(s.J.Cross(s.K))) < 0.5)
            continue;
        ++ran;
        const V3 i = rv().Normalized();
        const V3 j = i.Cross(rv()).Normalized();
        V3 k = trial % 2 ? i.Cross(j) : j.Cross(i);
        const Frame c(i, j, k, rv() * 100);
        ModelObj from, to;
        FillModel(*from.model);
        FillModel(*to.model);
        ModelWrap src(&from, s), dst(&to, c);
        Wraps list;
        list.Add(src);
        SetSel(*from.elem, {2, 0});
        Clipboard clip;
        bool changed = false;
        ASSERT_EQ(clip.WriteCopyCutDel(changed, list, e_ClipboardSel_Elem, e_ClipboardOp_Copy), 1);
        clip.WritePaste(changed, dst, e_ClipboardSel_Elem);
        ASSERT_TRUE(changed);
        ASSERT_EQ(to.model->elems.Count(), 5);
        EXPECT_EQ(Ints(to.elem->Arr()), (std::vector<int>{3, 4}));
        const Model& in = *from.model;
        for (int e = 0; e < 2; ++e) {
            const auto& a = static_cast<const Curve&>(*in.elems[e == 0 ? 2 : 0]);
            const auto& b = static_cast<const Curve&>(*to.model->elems[3 + e]);
            ASSERT_EQ(a.SegCount(), b.SegCount());
            for (int g = 0; g < a.SegCount(); ++g)
                for (int n = 0; n < a.SegAt(g)->Count(); ++n) {
                    V3 local, want;
                    c.CalcPntWorldToIjk(local, segtest::Cp(*a.SegAt(g), n));
                    s.CalcPntIjkToWorld(want, local);
                    segtest::ExpectNear(segtest::Cp(*b.SegAt(g), n), want, 1e-9 * (1 + want.Length()));
                    EXPECT_EQ(b.SegAt(g)->Weight(n), a.SegAt(g)->Weight(n));
                    const int p = b.SegAt(g)->PC(n).pnt;
                    ASSERT_TRUE(to.model->pnts.IsPnt(p));
                    segtest::ExpectNear(to.model->pnts.Pos(p), want, 1e-9 * (1 + want.Length()));
                }
        }
    }
    EXPECT_GE(ran, 15);
}

// Equal frames paste unchanged; points go through the same frames.
TEST(Clipboard, EqualFramesPasteUnchangedAndPointsFollowFrames) {
    const Frame s(V3(0, 2, 0), V3(-1, 0, 0), V3(0, 0, 3), V3(5, 6, 7));
    const Frame c(V3(0, 0, 1), V3(1, 0, 0), V3(0, 1, 0), V3(-1, 2, -3));
    ModelObj from, same, other;
    FillModel(*from.model);
    ModelWrap src(&from, s), toSame(&same, s), toOther(&other, c);
    Wraps list;
    list.Add(src);
    SetSel(*from.pnt, {8});
    Clipboard clip;
    bool changed = false;
    clip.WriteCopyCutDel(changed, list, e_ClipboardSel_Pnt, e_ClipboardOp_Copy);
    clip.WritePaste(changed, toSame, e_ClipboardSel_Pnt);
    ASSERT_EQ(same.model->pnts.Count(), 1);
    EXPECT_EQ(same.model->pnts.Pos(0), from.model->pnts.Pos(8));
    clip.WritePaste(changed, toOther, e_ClipboardSel_Pnt);
    ASSERT_EQ(other.model->pnts.Count(), 1);
    V3 local, want;
    c.CalcPntWorldToIjk(local, from.model->pnts.Pos(8));
    s.CalcPntIjkToWorld(want, local);
    segtest::ExpectNear(other.model->pnts.Pos(0), want, 1e-12);
    EXPECT_EQ(Ints(other.pnt->Arr()), std::vector<int>{0});
}

// Delete with nothing selected removes every element; the clipboard keeps
// what it held.
TEST_F(ClipboardOps, DeleteWithNothingSelectedRemovesEveryElement) {
    SetSel(*obj.pnt, {0});
    Run(e_ClipboardSel_Pnt, e_ClipboardOp_Copy);
    EXPECT_EQ(Run(e_ClipboardSel_Elem, e_ClipboardOp_Del), 1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(wrap->writes, 1);
    EXPECT_EQ(obj.model->elems.Count(), 0);
    EXPECT_EQ(obj.model->pnts.Count(), 0);
    EXPECT_EQ(clip.Kind(), e_ClipboardSel_Pnt);
    EXPECT_EQ(clip.Entries().Count(), 1);
}

// One quad edge takes the quad; the other elements stay as they were.
TEST_F(ClipboardOps, DeletingOneQuadEdgeRemovesTheQuad) {
    SetSel(*obj.etp, {EdgTopo{1, 0, 2}});
    EXPECT_EQ(Run(e_ClipboardSel_Edg, e_ClipboardOp_Del), 1);
    ASSERT_EQ(obj.model->elems.Count(), 2);
    EXPECT_EQ(obj.model->elems[0]->Type(), e_ElemType_Curve);
    EXPECT_EQ(obj.model->elems[1]->Type(), e_ElemType_Curve);
    EXPECT_EQ(obj.model->pnts.Count(), 7);
    EXPECT_TRUE(obj.model->IsValidAsrt());
}

// Deleting the polyline's first edge leaves its second as a curve.
TEST_F(ClipboardOps, DeletingCurveEdgesLeavesTheRest) {
    SetSel(*obj.etp, {EdgTopo{0, 0, 0}});
    EXPECT_EQ(Run(e_ClipboardSel_Edg, e_ClipboardOp_Del), 1);
    ASSERT_EQ(obj.model->elems.Count(), 3);
    const auto& rest = static_cast<const Curve&>(*obj.model->elems[2]);
    ASSERT_EQ(rest.SegCount(), 1);
    EXPECT_EQ(segtest::Cp(*rest.SegAt(0), 0), V3(1, 0, 0));
    EXPECT_EQ(segtest::Cp(*rest.SegAt(0), 1), V3(2, 1, 0));
}

TEST_F(ClipboardOps, CopyThenCopyReplaces) {
    SetSel(*obj.elem, {0, 2});
    Run(e_ClipboardSel_Elem, e_ClipboardOp_Copy);
    ASSERT_EQ(clip.Entries().Count(), 1);
    EXPECT_EQ(clip.Entries()[0]->model->elems.Count(), 2);
    SetSel(*obj.pnt, {1});
    Run(e_ClipboardSel_Pnt, e_ClipboardOp_Copy);
    EXPECT_EQ(clip.Kind(), e_ClipboardSel_Pnt);
    ASSERT_EQ(clip.Entries().Count(), 1);
    EXPECT_EQ(clip.Entries()[0]->model->elems.Count(), 0);
    EXPECT_EQ(clip.Entries()[0]->model->pnts.Count(), 1);
    EXPECT_EQ(wrap->writes, 0);
}

// Cut: the clipboard holds the elements, the object loses them.
TEST_F(ClipboardOps, CutMovesElementsToTheClipboard) {
    SetSel(*obj.elem, {2});
    EXPECT_EQ(Run(e_ClipboardSel_Elem, e_ClipboardOp_Cut), 1);
    EXPECT_TRUE(changed);
    ASSERT_EQ(clip.Entries().Count(), 1);
    const Model& held = *clip.Entries()[0]->model;
    ASSERT_EQ(held.elems.Count(), 1);
    const auto& cur = static_cast<const Curve&>(*held.elems[0]);
    EXPECT_EQ(cur.SegAt(0)->Weight(1), 3);
    EXPECT_EQ(held.pnts.Count(), 4);
    ASSERT_EQ(obj.model->elems.Count(), 2);
    EXPECT_EQ(obj.model->elems[1]->Type(), e_ElemType_Quad);
    EXPECT_EQ(obj.model->pnts.Count(), 7);
    // Pasted back, it is selected after the elements that stayed.
    EXPECT_EQ(Paste(*wrap), 0);
    ASSERT_EQ(obj.model->elems.Count(), 3);
    EXPECT_EQ(Ints(obj.elem->Arr()), std::vector<int>{2});
}

// Copied edges paste as curves, and their edges become the selection.
TEST_F(ClipboardOps, PastedEdgesSelectTheNewCurvesEdges) {
    SetSel(*obj.etp, {EdgTopo{1, 0, 0}, EdgTopo{0, 0, 1}});
    Run(e_ClipboardSel_Edg, e_ClipboardOp_Copy);
    ASSERT_EQ(clip.Entries()[0]->model->elems.Count(), 2);
    Paste(*wrap);
    ASSERT_EQ(obj.model->elems.Count(), 5);
    const DynamicArray<EdgTopo>& sel = obj.etp->Arr();
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel[0].elem, 3);
    EXPECT_EQ(sel[1].elem, 4);
}

// Selected elements, parts, edges and points the model lacks are passed
// over by copy and delete alike.
TEST_F(ClipboardOps, ItemsTheModelLacksArePassedOver) {
    SetSel(*obj.elem, {7, -1, 1});
    Run(e_ClipboardSel_Elem, e_ClipboardOp_Copy);
    EXPECT_EQ(clip.Entries()[0]->model->elems.Count(), 1);
    SetSel(*obj.etp, {EdgTopo{0, 0, 9}, EdgTopo{0, 2, 0}, EdgTopo{12, 0, 0}, EdgTopo{1, 0, -1}});
    Run(e_ClipboardSel_Edg, e_ClipboardOp_Copy);
    EXPECT_EQ(clip.Entries()[0]->model->elems.Count(), 0);
    EXPECT_EQ(Run(e_ClipboardSel_Edg, e_ClipboardOp_Del), 1);
    EXPECT_EQ(obj.model->elems.Count(), 3);
    SetSel(*obj.pnt, {500, -7});
    EXPECT_EQ(Run(e_ClipboardSel_Pnt, e_ClipboardOp_Del), 1);
    EXPECT_EQ(obj.model->elems.Count(), 3);
    EXPECT_EQ(obj.model->pnts.Count(), 11);
}

// Gone, invalid and other wraps, and objects without a model or without a
// selection of the kind, are passed over: the first usable wrap is the only
// one processed.
TEST_F(ClipboardOps, OnlyTheFirstUsableWrapIsProcessed) {
    ModelObj o1, o2, o3, o4;
    FillModel(*o1.model);
    FillModel(*o2.model);
    FillModel(*o4.model);
    o3.model.reset();
    o4.elem.reset();
    auto gone = std::make_unique<ModelWrap>(&o1);
    ModelWrap invalid(&o1), derived(&o2), noModel(&o3), noSel(&o4), empty(nullptr), second(&o2);
    invalid.valid = false;
    derived.kind = 5;
    Wraps list;
    for (ModelWrap* w : {gone.get(), &invalid, &derived, &noModel, &noSel, &empty})
        list.Add(*w);
    gone.reset();
    EXPECT_EQ(clip.WriteCopyCutDel(changed, list, e_ClipboardSel_Elem, e_ClipboardOp_Del), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(o1.model->elems.Count(), 3);
    EXPECT_EQ(o2.model->elems.Count(), 3);
    EXPECT_EQ(o4.model->elems.Count(), 3);
    list.Add(*wrap);
    list.Add(second);
    EXPECT_EQ(clip.WriteCopyCutDel(changed, list, e_ClipboardSel_Elem, e_ClipboardOp_Del), 1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(obj.model->elems.Count(), 0);
    EXPECT_EQ(second.writes, 0);
    // Any other kind does nothing; copy still empties the clipboard first.
    obj.pnt->m_arr.Reset();
    Run(e_ClipboardSel_Pnt, e_ClipboardOp_Copy);
    EXPECT_EQ(Run(e_ClipboardSel_None, e_ClipboardOp_Copy), 0);
    EXPECT_EQ(clip.Kind(), e_ClipboardSel_None);
    EXPECT_TRUE(clip.IsEmpty());
}

// Nothing to paste (no entries, or entries without elements and points),
// or a wrap not of a NURBS object: nothing changes.
TEST_F(ClipboardOps, PasteOfNothingOrIntoAnotherKindChangesNothing) {
    EXPECT_EQ(Paste(*wrap), 0);
    EXPECT_FALSE(changed);
    SetSel(*obj.elem, {9});
    Run(e_ClipboardSel_Elem, e_ClipboardOp_Copy);
    ASSERT_EQ(clip.Entries().Count(), 1);
    Paste(*wrap);
    EXPECT_FALSE(changed);
    SetSel(*obj.elem, {0});
    Run(e_ClipboardSel_Elem, e_ClipboardOp_Copy);
    wrap->kind = 5;
    Paste(*wrap);
    EXPECT_FALSE(changed);
    wrap->kind = Clipboard::kNObjWrapKind;
    wrap->valid = false;
    Paste(*wrap);
    EXPECT_FALSE(changed);
    EXPECT_EQ(wrap->writes, 0);
    EXPECT_EQ(obj.model->elems.Count(), 3);
}

// The wrap base keeps nothing it is handed (the sanitizer build sees a leak).
TEST(Clipboard, WrapBaseDropsWhatItIsHanded) {
    BWrap base(nullptr);
    base.WriteNurbsCache(new Model, new DArPntICell, nullptr, e_ParamsType_None, nullptr, true);
    base.WriteNurbsCache(nullptr, nullptr, nullptr, e_ParamsType_None, nullptr, false);
    base.WriteParamCacheCmd(e_ParamsType_None, nullptr, e_SelMode_Elem, true);
}

// The object model's wrap keeps what it is handed in its NURBS cache: the
// model as a new read, the selection by its kind; a handed cell of another
// kind or a model of another kind goes, and without a model the cached one
// stays.
TEST(Clipboard, ObjectWrapCacheTakesWhatItIsHanded) {
    meshtest::NoElems elems;
    GObj obj(elems);
    GObjWrap wrap(nullptr, obj);
    EXPECT_EQ(wrap.NurbsCacheCell(), nullptr);
    auto* first = new Model;
    auto* sel = new DArElemICell;
    sel->m_arr.Add(2, 4);
    wrap.WriteNurbsCache(first, sel, nullptr, e_ParamsType_None, nullptr, true);
    const auto* cache = dynamic_cast<const NurbsCache<double>*>(wrap.NurbsCacheCell());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->model.Get(), first);
    ASSERT_EQ(cache->selElem.Arr().Count(), 1);
    EXPECT_EQ(cache->selElem.Arr()[0], 2);
    const int32_t rev = cache->Stamp();
    // No model, a point selection: the model stays, the stamp too.
    auto* pnts = new DArPntICell;
    pnts->m_arr.Add(5, 4);
    wrap.WriteNurbsCache(nullptr, pnts, nullptr, e_ParamsType_None, nullptr, false);
    EXPECT_EQ(cache->model.Get(), first);
    EXPECT_EQ(cache->Stamp(), rev);
    ASSERT_EQ(cache->selPnt.Arr().Count(), 1);
    // A new model: a new read; a cell of another kind is dropped.
    auto* second = new Model;
    wrap.WriteNurbsCache(second, new DArEtpTDCell, nullptr, e_ParamsType_None, nullptr, true);
    EXPECT_EQ(cache->model.Get(), second);
    EXPECT_NE(cache->Stamp(), rev);
    EXPECT_EQ(cache->selElem.Arr().Count(), 1);
    wrap.WriteParamCacheCmd(e_ParamsType_None, nullptr, e_SelMode_Pnt, true);
    EXPECT_EQ(wrap.NurbsCacheCell(), cache);
}

}  // namespace ClipboardTest
