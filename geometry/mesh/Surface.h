#pragma once
// Surfaces among the elements: the base of faces, flat, grid, NURBS and
// Bezier surfaces, with the edge curves cached per edge, and the base of the
// faces made of straight edges (triangles, quads, polygon islands).

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "geometry/base/SurFoot.h"
#include "geometry/curve/Element.h"

// The 2-D projection of a polygon in its own plane.
template <class T>
class Polygon2D;
// The curve element a region is extruded from.
template <class T>
class BaseCurve;

template <class T>
class Surface : public Element<T> {
public:
    using Base = Element<T>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::EdgSeg;
    using Base::NormalizeKnot;
    using typename Base::Seg;

    // Edge curves, one per edge, loops in order and edges in order within a
    // loop; made on first use and dropped when corners are reordered.
    mutable Container<Seg> edgSegs;

    explicit Surface(Points<T>* table = nullptr) : Base(table) {}
    Surface(const Surface& o) : Base(o) {}
    Surface& operator=(const Surface& o) {
        Base::operator=(o);
        edgSegs.Reset();
        return *this;
    }

    // ---- element slots with a surface body

    Base* CloneDelPnt(Points<T>& /*table*/, const DynamicArray<bool>& /*delFlags*/) const override {
        return nullptr;
    }
    Base* CloneExplPnt(Points<T>& /*table*/, DynamicArray<int>& /*map*/,
                       const DynamicArray<bool>& /*flags*/) const override {
        return nullptr;
    }
    bool EditEdg(const RemEdgTopo& /*remEdg*/) override { return false; }
    void ShrinkNullEdg() override {}
    // At the edge's middle, pointing into the surface.
    bool CalcEdgMidPerpIn(BRay3<T>& ray, const EdgTopo& edge) const override {
        Vec3<T> n;
        if (!CalcEdgTan(ray, edge, e_TanPos_Mid) || !CalcSurfNorm(n))
            return false;
        const Vec3<T> t = ray.d;
        if (this->Orient() == e_CwAcw_Acw)
            ray.d.CrossLeg(n, t);
        else
            ray.d.CrossLeg(t, n);
        return ray.d.Normalize();
    }
    // At a point of an edge, pointing out of the surface.
    bool CalcEdgIsoPerpOut(BRay3<T>& ray, const PntTopo& topo) const override {
        BRay3<T> nr, tr;
        if (!CalcEdgIsoNorm(nr, topo) || !this->CalcEdgIsoTan(tr, topo))
            return false;
        ray.o = tr.o;
        if (this->Orient() == e_CwAcw_Acw)
            ray.d.CrossLeg(tr.d, nr.d);
        else
            ray.d.CrossLeg(nr.d, tr.d);
        return ray.d.Normalize();
    }
    const Seg* EdgSeg(const PntTopo& topo) const override {
        return EdgSeg(EdgTopo{topo.elem, topo.loop, topo.edge});
    }
    const Seg* EdgSeg(const EdgTopo& edge) const override { return EdgSegAt(edge); }
    Seg* EdgSegM(const EdgTopo& edge) override { return EdgSegAt(edge); }
    // The element checks, no degenerate edge, and loops that close.
    bool IsValid() const override {
        if (!Base::IsValid())
            return false;
        for (int l = 0; l < this->IhCount(); ++l)
            for (int e = 0; e < this->EdgCount(l); ++e)
                if (this->IsEdgNone(EdgTopo{this->elemIndex, l, e}))
                    return false;
        return IsValidIhLoops();
    }
    // The centre of the box, in the plane of the surface frame; pos stays as
    // it was without a frame.
    void CalcCenter(Vec3<T>& pos) const override;

    // ---- slots of surfaces

    virtual Base* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                              MergePnts<T>* merge) const = 0;
    // The faces replacing this one when edge k (flat index over the loops)
    // is divided into divCounts[k] equal pieces (0 and 1: undivided). cuts
    // holds one segment list per shared edge, filled by the first of its two
    // surfaces; shaEtp[k].group names edge k's list (-1 none) and reversed
    // says the edge runs against it. New points are numbered by counter. A
    // new container owned by the caller; null from kinds that do not divide.
    virtual Container<Base>* CloneDivDirtyPnt(Points<T>& /*table*/, NewPntCnt& /*counter*/,
                                              Container<Container<Seg>>& /*cuts*/,
                                              const DynamicArray<ShaEtpI>& /*shaEtp*/,
                                              const DynamicArray<int>& /*divCounts*/) const {
        return nullptr;
    }
    virtual void RefreshNoPnt(Points<T>& table) = 0;
    virtual void FlipNorm() = 0;
    virtual bool ShiftEdg(int /*n*/) { return false; }
    virtual bool IterEdgAcw(EdgTopo& /*edge*/) const { return false; }
    // (points along the edge, points across it) of a grid; none elsewhere.
    virtual Vec2<int> CalcGridCountUV(const EdgTopo& /*edge*/) const { return Vec2<int>(); }
    virtual PntTopo CalcGridPT(const EdgTopo& /*edge*/, int /*i*/, int /*j*/) const { return PntTopo(); }
    // Unit normal; false when degenerate.
    virtual bool CalcSurfNorm(Vec3<T>& n) const = 0;
    virtual bool CalcCentNorm(BRay3<T>& ray) const {
        this->CalcCenter(ray.o);
        return CalcSurfNorm(ray.d);
    }
    virtual bool CalcSurfRayI(BRay3<T>& ray) const = 0;
    virtual bool CalcIsoNorm(Vec3<T>& n, const PntTopo& /*topo*/) const { return CalcSurfNorm(n); }
    virtual bool CalcEdgIsoNorm(BRay3<T>& ray, const PntTopo& topo) const {
        this->CalcIsoPnt(ray.o, topo);
        return CalcSurfNorm(ray.d);
    }
    virtual bool CalcSEtpTNorm(BRay3<T>& ray, const SurfEtp& etp, T t) const {
        return this->CalcEdgPnt(ray.o, etp, t) && CalcSurfNorm(ray.d);
    }
    // The foot of a point within the range of distances, of a ray within
    // tol; the surface kinds that can search answer them.
    virtual bool IteratePnt(SurFoot<T>& /*foot*/, const Vec3<T>& /*pos*/, const Range<T>& /*range*/) const {
        return false;
    }
    virtual bool IterateRay(SurFoot<T>& /*foot*/, const BRay3<T>& /*ray*/, T /*tol*/) const { return false; }
    virtual bool IsLinear() const { return false; }
    virtual bool IsPntInSurface(const Polygon2D<T>& poly2d, const Vec2<T>& p, T tol) const = 0;

    // ---- frame and normal, written once over the slots above

    // Origin and first axis from CalcSurfRayI and K the normal; without
    // them, from the loop points: O the first, I towards the farthest, J
    // towards the one farthest from that chord. False when all points
    // coincide or lie on one line.
    bool CalcSurfRCSys(CSys<T>& cs) const;
    // The normal, shifting the start edge until one exists; false after
    // one attempt per edge of the outer loop.
    bool FixDegeneratedNorm(Vec3<T>& n);
    // Turns the surface over when its normal points away from dir (more than
    // 90 degrees), shifting the start edge while the normal is missing.
    bool AlignNorm(const Vec3<T>& dir, bool refresh);
    // The edge curves, built on first use.
    const Container<Seg>& EdgDefer() const;
    // Box and lasso candidates: every edge whose curve lies inside (kind
    // 0x400 on surfaces, 0x800 on faces), and the whole element when all
    // its edges do. They read the element and the event only (the edge
    // curves are made for the call, never cached), for the snap workers.
    void CalcSnapRect(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                      int elemIndex) const override;
    void CalcSnapLasso(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                       int elemIndex) const override;
    // Loops that can close: each has an edge, a single edge is closed or
    // locked, two edges are not both straight.
    bool IsValidIhLoops() const;
    // The strip of grid surfaces joined through opposite edges that holds
    // grid surface s, from across edge k to across the opposite edge; the
    // walk ends at a surface of another kind (kept) or when nothing is
    // joined. A closed ring gives the other surfaces only, without s.
    static void CalcIncidGridSurfRow(DynamicArray<int>& row, const Container<Base>& elems, int s, int k);

    // ---- extrusion (SurfExtrude.cpp); containers and surfaces owned by the
    // caller, new points numbered by cnt

    // The top (moved dist along the normal), one ruled side per edge and,
    // with keepBase, the base, all facing out of the solid; empty for a grid
    // surface.
    Container<Surface>* CreateExtrude(Points<T>& table, NewPntCnt& cnt, T dist, bool keepBase) const;
    // The same for the flat region of one closed curve (consumed), its base
    // facing along dir.
    static Container<Surface>* CreateExtrude(Points<T>& table, NewPntCnt& cnt, T dist, const Vec3<T>& dir,
                                             BaseCurve<T>* cur);
    // The ruled surface between a and b: a quad for two-point segments, else
    // a grid surface; o (e_CwAcw) not 0 takes b first. Null for segments of
    // different kinds.
    static Surface* CreateLoftU(Points<T>& table, const Seg& a, const Seg& b, int o);

    // A frame looking along ray: origin the foot of the bubble centre on the
    // ray, K against the ray, J = K x the surface's first direction.
    bool CalcProjCSys(CSys<T>& cs, const BRay3<T>& ray) const {
        BRay3<T> ri;
        if (!CalcSurfRayI(ri))
            return false;
        const T dd = ray.d.Dot(ray.d);
        const T u = dd == 0 ? T(0) : (this->bubble.cent - ray.o).Dot(ray.d) / dd;
        cs.O = ray.o + ray.d * u;
        cs.K = -ray.d;
        if (!cs.K.Normalize())
            return false;
        cs.J = cs.K.Cross(ri.d);
        if (!cs.J.Normalize())
            return false;
        cs.I = cs.J.Cross(cs.K);
        return true;
    }

    // The calling thread's scratch list of 2-D points, emptied; and the same
    // list as it stands.
    static DynamicArray<Vec2<T>>& Pnt2dBuffM_Reset() {
        DynamicArray<Vec2<T>>& b = Pnt2dBuffC();
        b.Reset();
        return b;
    }
    static DynamicArray<Vec2<T>>& Pnt2dBuffC() {
        thread_local DynamicArray<Vec2<T>> s_buff;
        return s_buff;
    }

    // ---- shared edges between the surfaces of one model. They read the
    // corner table of the point table (the model's AllocPntTopo keeps it).

    // The calling thread's scratch list of directed edges, emptied.
    static DynamicArray<SurfEtp>& SEtpBuffM_Reset() {
        thread_local DynamicArray<SurfEtp> s_buff;
        s_buff.Reset();
        return s_buff;
    }
    // Edges of other surfaces over exactly the points of e, each with the
    // orientation that reads it along e's direction. False when e is
    // degenerate or none is found.
    bool CalcShaSEtp(DynamicArray<SurfEtp>& out, const Container<Base>& elems, const SurfEtp& e) const;
    // The one edge of another surface along e; with none or several, out is
    // (-1, 0, 0, -1) and the answer false.
    bool CalcIncidSEtp(SurfEtp& out, const Container<Base>& elems, const SurfEtp& e) const {
        DynamicArray<SurfEtp>& sha = SEtpBuffM_Reset();
        if (CalcShaSEtp(sha, elems, e) && sha.Count() == 1) {
            out = sha[0];
            return true;
        }
        out = SurfEtp{-1, 0, 0, -1};
        return false;
    }
    // The edge two places on around a single loop of four edges, read the
    // other way round (an unset orientation becomes 0).
    bool CalcOpositeSEtp(SurfEtp& out, const SurfEtp& e) const {
        if (this->IhCount() > 1 || this->IhCount() < 1 || this->EdgCount(0) != 4)
            return false;
        EdgTopo o{e.elem, e.loop, e.edge};
        if (!this->IsEtpValid(o))
            return false;
        this->IterElemEdgFwd(o);
        this->IterElemEdgFwd(o);
        out = SurfEtp{o.elem, o.loop, o.edge, e.orient == 0 ? 1 : 0};
        return true;
    }

protected:
    // Drops the cached edge curves; kinds call it when corners are reordered.
    void ResetEdgSegs() { edgSegs.Reset(); }

private:
    Seg* EdgSegAt(const EdgTopo& edge) const {
        if (!this->IsEtpValid(edge))
            return nullptr;
        EdgDefer();
        int k = edge.edge;
        for (int l = 0; l < edge.loop; ++l)
            k += this->EdgCount(l);
        return edgSegs[k];
    }
};

template <class T>
bool Surface<T>::CalcShaSEtp(DynamicArray<SurfEtp>& out, const Container<Base>& elems,
                             const SurfEtp& e) const {
    out.Reset();
    const EdgTopo me{e.elem, e.loop, e.edge};
    if (!this->points || !this->IsEtpValid(me) || this->IsEdgNone(me))
        return false;
    const int n = this->EdgPntCount(me);
    const bool rev = e.orient != -1 && this->IsOrient() && e.orient != this->Orient();
    PntTopo a;
    this->CalcPT(a, e.elem, e.loop, e.edge, rev ? n - 1 : 0);
    const Points<T>& table = *this->points;
    const Interval run = table.CornerRun(this->Pnt(a));
    if (run.count <= 0)
        return false;
    for (int k = run.start; k < run.start + run.count; ++k) {
        const PntTopo q = table.topo[k];
        if (q.elem == e.elem || q.elem < 0 || q.elem >= elems.Count())
            continue;
        const Base* o = elems[q.elem];
        const EdgTopo oe{q.elem, q.loop, q.edge};
        // The corner table may be older than the elements: check before reading.
        if (!o || !(o->Flag() & f_Elem_Surface) || !o->IsEtpValid(oe) || o->EdgPntCount(oe) != n)
            continue;
        if (q.pnt != 0 && q.pnt != n - 1)
            continue;
        const bool oRev = q.pnt != 0;
        PntTopo pa = a, pb;
        o->CalcPT(pb, q.elem, q.loop, q.edge, q.pnt);
        for (int step = 0; step < n; ++step) {
            if (this->Pnt(pa) != o->Pnt(pb))
                break;
            const bool endA = !this->IterEdgPntOrder(pa, rev ? e_FwdRev(1) : e_FwdRev(0));
            const bool endB = !o->IterEdgPntOrder(pb, oRev ? e_FwdRev(1) : e_FwdRev(0));
            if (endA || endB) {
                if (endA && endB && step == n - 1) {
                    const int own = o->Orient();
                    out.Add(SurfEtp{q.elem, q.loop, q.edge, oRev ? (own == 0 ? 1 : 0) : own}, 4);
                }
                break;
            }
        }
    }
    return out.Count() > 0;
}

// Faces of straight edges.
template <class T>
class LinearSurface : public Surface<T> {
public:
    using Base = Surface<T>;
    using Base::NormalizeKnot;

    explicit LinearSurface(Points<T>* table = nullptr) : Base(table) {}

    void NormalizeKnot() override {}
    void NormalizeKnot(const EdgTopo& /*edge*/) override {}
    // The distance of the edge's two corners.
    T CalcEdgLength(const EdgTopo& edge) const override {
        const Vec3<T> a = this->PC(PntTopo{edge.elem, edge.loop, edge.edge, 0}).CalcCp();
        const Vec3<T> b = this->EtpEndP(edge).CalcCp();
        return a.Dist(b);
    }
    T CalcEdgIsoLength(const EdgTopo& edge) const override { return CalcEdgLength(edge); }
    bool IsEdgKnot(const EdgTopo& /*edge*/) const override { return false; }
    bool IsLinear() const override { return true; }
    // The edge from its first corner to its last, in pixels: dash 0 dashed
    // (dash and gap both spacing), 1 dotted with the smallest brush.
    void DrawEdgDots(Vpt<T>& vpt, const EdgTopo& edge, int spacing, e_DashDot dash, e_Col col,
                     const CSys<T>* cs) const override;

protected:
    // The edge of corners pa and pb (in the frame cs when given) drawn as a
    // line, the label, when given, beside its middle.
    static void DrawEdgLine(Vpt<T>& vpt, const Vec3<T>& pa, const Vec3<T>& pb, e_Col col, const char* label,
                            const CSys<T>* cs);
};

// Built once in Surface.cpp (bodies in SurfaceBodies.h).
extern template class Surface<double>;
extern template class LinearSurface<double>;
extern template class Surface<float>;
