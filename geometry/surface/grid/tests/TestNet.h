/*
 * Gives the grid tests a concrete GridSurface whose control points a test sets directly. Reads go
 * through the const net reference and writes through NetM, which counts the edit. The evaluators
 * build basis records from the base's knots and sum them over the net, so knots and net must agree
 * in size. MakeNet therefore sizes the net and both knots first, then fills the points and takes
 * the box last.
 */
#pragma once
// A grid surface over a net of weighted references for the grid tests: the
// net and its accessors, evaluated through the basis records. MakeNet builds a net on fresh store points,
// sharing the repeated rows (columns) of a closed direction.

#include "geometry/base/Points.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/SurfBasis.h"

class TestNet : public GridSurface<double> {
public:
    using Base = GridSurface<double>;
    using Elem = Element<double>;
    using Ref = PRef<double>;
    using Pw4 = PntPw4<double>;
    using Base::CalcEdgTan;
    using Base::IterElemEdgPnt;

private:
    ObjectGrid<Pw4> netData;

public:
    // Read-only as in the kinds; NetM counts an edit.
    const ObjectGrid<Pw4>& net = netData;
    int type = e_ElemType_NurbsSurface;

    explicit TestNet(Points<double>* table = nullptr) : Base(table) {}
    // net is missing from the list, so its default initializer binds it to this object's own
    // netData; a defaulted copy would bind it to the grid inside o.
    TestNet(const TestNet& o) : Base(o), netData(o.netData), type(o.type) {}
    ObjectGrid<Pw4>& NetM() {
        Touch();
        return netData;
    }

    // ---- the net
    int CountU() const override { return net.CountU(); }
    int CountV() const override { return net.CountV(); }
    const Ref& operator[](const GPU& uv) const override { return net[uv.u][uv.v]; }
    int PntLegacy(int u, int v) const override { return net[u][v].PntI(); }
    const Ref& GridPC(int u, int v) const override { return net[u][v]; }
    Ref& GridPM(int u, int v) override { return NetM()[u][v]; }
    // CornM needs a non-const grid, hence the cast; going through net instead of NetM keeps a read
    // from counting as an edit.
    const Ref& CornPC(e_AcwCorn4 c) const override { return const_cast<ObjectGrid<Pw4>&>(net).CornM(c); }
    Ref& CornPM(e_AcwCorn4 c) override { return NetM().CornM(c); }
    const Ref& EdgUvPC(e_AcwEdg4 e, int i, int j) const override { return net.EdgUVPnt(e, i, j); }
    void Cp(Vec3<double>& p, const GPU& uv) const override { p = net[uv.u][uv.v].CalcCp(); }
    void Pw(Pw4& p, const GPU& uv) const override { p = net[uv.u][uv.v]; }
    double Weight(const GPU& uv) const override { return net[uv.u][uv.v].Weight(); }

    // ---- evaluation
    TestNet* CloneEmptyGSur() const override { return new TestNet(this->points); }
    bool CalcPnt(Vec3<double>& p, double u, double v) const override {
        // When Alloc fails, CalcPnt is not reached and the caller gets false with p at zero.
        p = Vec3<double>();
        SurfN<double> n;
        return n.Alloc(knotU, u, knotV, v) && n.CalcPnt(p, net);
    }
    bool CalcVel(StaticGrid<Vec3<double>, 2>& d, double u, double v) const override {
        return SurfDerN<double, Vec3<double>, 2>(knotU, knotV, u, v).CalcDerivPw(d, net);
    }
    bool CalcAcc(StaticGrid<Vec3<double>, 3>& d, double u, double v) const override {
        return SurfDerN<double, Vec3<double>, 3>(knotU, knotV, u, v).CalcDerivPw(d, net);
    }
    bool CalcRayNorm(BRay3<double>& ray, double u, double v) const override {
        return CalcPoleOrVelNorm(ray, u, v);
    }
    void WangSumF32(uint32_t&) const override {}
    bool IsPntInSurface(const Polygon2D<double>&, const Vec2<double>&, double) const override {
        return false;
    }

    // ---- element slots
    TestNet* Clone(Points<double>& table) const override {
        // The copied net keeps its point indices, so table must hold the same points in the same
        // slots as the old one.
        auto* c = new TestNet(*this);
        c->points = &table;
        return c;
    }
    Elem* CloneCsToWorld(Points<double>&, const CSys<double>&, e_CloneP) const override { return nullptr; }
    void RefreshNoPnt(Points<double>&) override {}
    void RefreshBox() override {
        // Starts from an empty box, since adding points can only enlarge it.
        box = Box3<double>();
        for (int u = 0; u < CountU(); ++u)
            for (int v = 0; v < CountV(); ++v)
                box += net[u][v].CalcCp();
    }
    void RemapPntLegacy(Remap<double>&) override {}

    GeomPick<double>* CalcElemPick(int) const override { return nullptr; }
    GeomPick<double>* CalcElemEdgPick(const EdgTopo&) const override { return nullptr; }
    void DrawEdg(Vpt<double>&, const EdgTopo&, e_Col, const char*, const CSys<double>*) const override {}
    int Type() const override { return type; }
    uint32_t Flag() const override { return ElemFlagOfType(type); }
    uint32_t ElemSNapMask() const override { return 0; }
};

// A net of nu x nv control points of degrees pu, pv on new store points at
// pos(u, v); a closed direction repeats its first p lines on the same points.
template <class F>
TestNet* MakeNet(Points<double>& t, int nu, int nv, int pu, int pv, bool closedU, bool closedV, F pos) {
    auto* s = new TestNet(&t);
    s->NetM().Alloc(nu, nv);
    s->KnotUM().AllocDefKnot(pu, closedU, nu);
    s->KnotVM().AllocDefKnot(pv, closedV, nv);
    // nu includes the repeated rows: 7 closed rows of degree 3 have 4 distinct ones, and rows 4,
    // 5, 6 repeat 0, 1, 2. A closed direction needs more lines than its degree; with equal numbers
    // the modulo below would divide by zero.
    const int tu = closedU ? nu - pu : nu, tv = closedV ? nv - pv : nv;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const int su = u % tu, sv = v % tv;
            PntPw4<double>& r = s->NetM()[u][v];
            if (su == u && sv == v) {
                const Vec3<double> p = pos(u, v);
                r.AllocCpPnt(p, t.AddPoint(p, nu * nv));
                r.state = 0;
            } else {
                // Here su <= u and sv <= v, so the source was filled earlier in the loop; copying
                // it shares its store point instead of adding another.
                r = s->net[su][sv];
            }
        }
    s->AllocIso(1);
    s->RefreshBox();
    return s;
}

inline TestNet* MakeFlatNet(Points<double>& t, int nu, int nv, int pu, int pv, bool closedU = false,
                            bool closedV = false) {
    // The heights form a bilinear saddle: control point (2, 3) lies at 1.5, while row 0 and column
    // 0 stay at 0.
    return MakeNet(t, nu, nv, pu, pv, closedU, closedV,
                   [](int u, int v) { return Vec3<double>(u, v, 0.25 * u * v); });
}
