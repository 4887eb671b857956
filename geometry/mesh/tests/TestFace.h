/*
 * Lets element, surface and model code run on a face whose answers can be worked out by hand. The
 * corner list drives nearly everything: counts, iteration, positions, tangents and the stored form
 * read it, with Corner mapping an edge and an end to an index. Positions are copies taken from the
 * point table, so moving a table point does not by itself move a face already built. TestFaceT
 * works over any element base, TestFace completes it for plain elements, and TestFlatFaceT adds
 * surface answers but leaves Clone to a derived class.
 */
#pragma once
// A small planar face of straight edges for the element and model tests: one
// loop of corners, edge e running from corner e to corner e + 1, its own
// stored form (header, int32 n, n point indices). Optionally oriented.

#include <vector>

#include "geometry/curve/Element.h"
#include "geometry/mesh/Surface.h"

// The walk, access and stored form over any element base.
template <class B>
class TestFaceT : public B {
public:
    using Base = B;
    using Elem = ::Element<double>;
    using Base::box;
    using Base::CalcEdgTan;
    using Base::IterElemEdgPnt;
    using Base::points;
    using typename Base::Seg;
    static constexpr int kType = 2;

    // One entry per corner, holding both the table index and a copy of the position. The loop
    // closes by itself, so the first corner is not repeated at the end.
    std::vector<PntPos<double>> cor;
    bool oriented = false;
    int orient = -1;

    explicit TestFaceT(Points<double>* table = nullptr) : Base(table) {}
    // Corners on the given table points, positions taken from the table.
    TestFaceT(Points<double>& table, std::initializer_list<int> idx) : Base(&table) {
        // An index the table does not have is kept with a default position, so faces with missing
        // points can be built. The box is not computed here; call RefreshBox before relying on
        // CalcCenter.
        for (int i : idx)
            cor.emplace_back(table.IsPnt(i) ? table[i].pos : Vec3<double>(), i);
    }

    int N() const { return int(cor.size()); }
    // End 1 of an edge is the next corner, wrapping at the end: with three corners, edge 2 and pnt
    // 1 give (2 + 1) % 3 = 0. The 0 for an empty face only avoids dividing by zero; callers that
    // index cor with it need at least one corner.
    int Corner(const PntTopo& t) const { return N() ? (t.edge + t.pnt) % N() : 0; }

    Elem* CloneDelPnt(Points<double>&, const DynamicArray<bool>&) const override { return nullptr; }
    Elem* CloneExplPnt(Points<double>&, DynamicArray<int>&, const DynamicArray<bool>&) const override {
        return nullptr;
    }
    Elem* CloneCsToWorld(Points<double>& table, const CSys<double>& cs, e_CloneP mode) const override {
        // The virtual Clone creates the derived type, which is why the cast down holds. The clone
        // starts with untransformed corners and their old box, so the corners are converted from
        // this face's own and the box is rebuilt last.
        auto* f = static_cast<TestFaceT*>(this->Clone(table));
        for (int i = 0; i < N(); ++i)
            f->cor[i].AllocCsToWorld(cor[i], cs, mode);
        f->RefreshBox();
        return f;
    }
    // The cast is unchecked, so o must be a TestFaceT over the same base. Fields added by a
    // derived class are not copied.
    void Copy(const Elem& o) override { *this = static_cast<const TestFaceT&>(o); }
    void RefreshBox() override {
        // Starting from a fresh box lets it shrink as well as grow; a face without corners keeps
        // the default box.
        box = Box3<double>();
        for (const auto& c : cor)
            box += c.pos;
    }
    void RemapPntLegacy(Remap<double>& r) override {
        for (auto& c : cor)
            r.RemapP_Leg(c, N());
    }
    bool EditEdg(const RemEdgTopo&) override { return false; }
    void ShrinkNullEdg() override {}
    void NormalizeKnot() override {}
    void NormalizeKnot(const EdgTopo&) override {}

    // Corners once: edge k at position 0.
    bool IterElemP(PntTopo& t) const override {
        t.pnt = 0;
        if (++t.edge < N())
            return true;
        t.edge = 0;
        return false;
    }
    bool IterTpEdgPnt(PntTopo& t) const override { return IterEdgPnt(t); }
    bool IterEdgPnt(PntTopo& t) const override {
        if (++t.pnt < 2)
            return true;
        t.pnt = 0;
        return false;
    }
    // Runs backwards over one edge's two ends, so it has to be started at pnt 1, which is also
    // where it resets.
    bool IterEdgPntRev(PntTopo& t) const override {
        if (--t.pnt >= 0)
            return true;
        t.pnt = 1;
        return false;
    }
    // Visits both ends of each edge, so each corner turns up twice. With three corners the edge
    // and pnt pairs run 0 0, 0 1, 1 0, 1 1, 2 0, 2 1, then the call returns false at 0 0.
    bool IterElemEdgPnt(PntTopo& t) const override {
        if (++t.pnt < 2)
            return true;
        t.pnt = 0;
        if (++t.edge < N())
            return true;
        t.edge = 0;
        return false;
    }
    // The mirror of the forward walk: start at edge N() - 1 with pnt 1, and the end of the walk
    // returns there.
    bool IterElemEdgPntRev(PntTopo& t) const override {
        if (--t.pnt >= 0)
            return true;
        t.pnt = 1;
        if (--t.edge >= 0)
            return true;
        t.edge = N() - 1;
        return false;
    }
    // Edges are straight with two points each, so these variants have nothing extra to visit and
    // reuse the plain walks.
    bool IterElemTpEdgPnt(PntTopo& t) const override { return IterElemEdgPnt(t); }
    bool IterElemLpEdgPnt(PntTopo& t) const override { return IterElemP(t); }
    bool IterElemUV(PntTopo& t) const override { return IterElemP(t); }
    bool IterElemEdgFwd(EdgTopo& e) const override {
        if (++e.edge < N())
            return true;
        e.edge = 0;
        return false;
    }
    bool IterElemEdgRev(EdgTopo& e) const override {
        if (--e.edge >= 0)
            return true;
        e.edge = N() - 1;
        return false;
    }

    int CalcPRefCount() const override { return N(); }
    void CalcIsoPnt(Vec3<double>& p, const PntTopo& t) const override { p = cor[Corner(t)].pos; }
    Seg* CalcEtpSeg(const EdgTopo&) const override { return nullptr; }
    Seg* CalcSEtpSeg(const SurfEtp&) const override { return nullptr; }
    Seg* CalcEtpSeg(const GeomPick<double>&) const override { return nullptr; }
    // The end number doubles as the parameter, 0 at the start and 1 at the end, which matches the
    // range 0 to 1 given by CalcEdgRangeT.
    double CalcEdgIsoT(const PntTopo& t) const override { return t.pnt; }
    Range<double> CalcEdgRangeT(const EdgTopo&) const override { return Range<double>(0, 1); }
    bool CalcEdgTan(BRay3<double>& ray, const EdgTopo& e, e_TanPos where) const override {
        // Without corners the modulus below would divide by zero, so an empty face reports that it
        // has no tangent.
        if (!N())
            return false;
        ray.AlocEdgeTan(cor[e.edge % N()].pos, cor[(e.edge + 1) % N()].pos, where);
        return true;
    }
    bool CalcEdgIsoTan(BRay3<double>&, const PntTopo&) const override { return false; }
    void CalcCenter(Vec3<double>& p) const override { p = box.Center(); }
    GeomPick<double>* CalcElemPick(int) const override { return nullptr; }
    GeomPick<double>* CalcElemEdgPick(const EdgTopo&) const override { return nullptr; }

    bool IsOrient() const override { return oriented; }
    bool IsEdgClosed(const EdgTopo&) const override { return false; }
    bool IsEdgClosedLocked(const EdgTopo&) const override { return false; }
    bool IsEdgKnot(const EdgTopo&) const override { return false; }

    bool Import(MemBlockR& r, double version) override {
        if (!Base::Import(r, version))
            return false;
        int32_t n = 0;
        // Each index takes 4 bytes, so n = 3 needs 12 bytes left in the block. Checking this
        // before the resize keeps a damaged count from causing a huge allocation, and the 64-bit
        // product cannot overflow.
        if (!r.ReadNext(n) || n < 0 || uint64_t(n) * 4 > r.GetRestSize())
            return false;
        cor.assign(size_t(n), PntPos<double>());
        // A read that fails part way returns false with the corners already resized and the box
        // not refreshed, so the face should not be used after a failure.
        for (auto& c : cor) {
            int32_t k = 0;
            if (!r.ReadNext(k))
                return false;
            // The index is kept even if the table lacks the point. Positions are not in the stored
            // form, so the table has to be filled before faces are imported.
            c.pnt = k;
            if (points && points->IsPnt(k))
                c.pos = (*points)[k].pos;
        }
        RefreshBox();
        return true;
    }
    // Has to write in the order Import reads: the base's part, the count, then one 4-byte index
    // per corner.
    bool Export(MemBlockW& w) const override {
        if (!Base::Export(w))
            return false;
        const int32_t n = N();
        if (!w.WriteNextRaw(&n, 4))
            return false;
        for (const auto& c : cor)
            if (!w.WriteNextRaw(&c.pnt, 4))
                return false;
        return true;
    }

    void DrawEdg(Vpt<double>&, const EdgTopo&, e_Col, const char*, const CSys<double>*) const override {}

    int Type() const override { return kType; }
    // One bit per type: kType 2 gives the value 4.
    uint32_t Flag() const override { return 1u << kType; }
    uint32_t ElemSNapMask() const override { return 64; }
    int Orient() const override { return orient; }
    int Pnt(const PntTopo& t) const override { return cor[Corner(t)].pnt; }
    const PRef<double>& PC(const PntTopo& t) const override { return cor[Corner(t)]; }
    // Gives write access to the corner itself, so changing its position calls for RefreshBox
    // afterwards.
    PRef<double>& PM(const PntTopo& t) override { return cor[Corner(t)]; }
    // There is a single loop, so a loop number other than 0 has no edges.
    int EdgCount(int loop) const override { return loop == 0 ? N() : 0; }
    int EdgPntCount(const EdgTopo&) const override { return N() ? 2 : 0; }
    int EdgPntTpCount(const EdgTopo&) const override { return N() ? 2 : 0; }
    int EdgDegree(const EdgTopo&) const override { return 1; }
    int IhCount() const override { return 1; }
};

class TestFace : public TestFaceT<Element<double>> {
public:
    using TestFaceT::TestFaceT;
    // Starts with no corners; Import can then fill them from the given table.
    static Element<double>* Make(Points<double>& table) { return new TestFace(&table); }
    TestFace* Clone(Points<double>& table) const override {
        // The copy constructor brings the corners along but also the old table pointer, hence the
        // redirect.
        auto* f = new TestFace(*this);
        f->points = &table;
        return f;
    }
    const Seg* EdgSeg(const PntTopo&) const override { return nullptr; }
    const Seg* EdgSeg(const EdgTopo&) const override { return nullptr; }
    bool CalcEdgMidPerpIn(BRay3<double>&, const EdgTopo&) const override { return false; }
};

// The surface slots of a flat test face in the plane z = 0 over a surface
// base B: normal +z, the face's ray from corner 0 along x, no edges deleted
// or divided, no point missing, no point inside.
template <class B>
class TestFlatFaceT : public TestFaceT<B> {
public:
    using TestFaceT<B>::TestFaceT;
    using typename TestFaceT<B>::Elem;

    Elem* CloneDelEdg(Points<double>&, const DynamicArray<bool>&, MergePnts<double>*) const override {
        return nullptr;
    }
    Container<Elem>* CloneDivDirtyPnt(Points<double>&, NewPntCnt&, Container<Container<BaseSeg<double>>>&,
                                      const DynamicArray<ShaEtpI>&, const DynamicArray<int>&) const override {
        return nullptr;
    }
    void RefreshNoPnt(Points<double>&) override {}
    bool CalcSurfNorm(Vec3<double>& n) const override {
        n = Vec3<double>(0, 0, 1);
        return true;
    }
    bool CalcSurfRayI(BRay3<double>& r) const override {
        // The direction is fixed along x whatever edge 0 does, and the origin needs at least one
        // corner. The this-> is required because cor lives in a base that depends on B.
        r = BRay3<double>(this->cor[0].pos, Vec3<double>(1, 0, 0));
        return true;
    }
    bool IsPntInSurface(const Polygon2D<double>&, const Vec2<double>&, double) const override {
        return false;
    }
};
