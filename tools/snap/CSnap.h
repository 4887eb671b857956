#pragma once
// The legacy snap engine over an element set, reading the snap block of the
// legacy option record (SNAP_OPTIONS) at every query. The engine is an
// object of its own: it keeps a copy of the snap geometry read from its
// element set (GObj::AllocObjectTopo), lists the items near the cursor by
// their boxes (AllocBH), turns them into candidates (the near tests), tries
// the snap modes in a fixed order and leaves every candidate in its result.
//
// Bodies: CSnap.cpp (construction, the query, small services), CSnapNear.cpp
// (bounding filter and near tests), CSnapModes.cpp (the ten modes),
// CSnapPick.cpp and CSnapPickAll.cpp (geometry picks), CSnapPickUcs.cpp (a
// UCS on the face under the cursor). The query takes the work plane and the
// constraint as a system, a pivot and a ray, or through the handle being
// placed.

#include <memory>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjWrap.h"
#include "options/OptLeg.h"
#include "tools/snap/SnapRes.h"
#include "view/EventPick.h"

class BEvent;
class BUcs;
class HndLeg;
template <class T>
class BaseSeg;
template <class T>
class Constr;
class CVolumes;
class Curs;
class Polys;
class SnapBounds;

// The object kind of plain host geometry: no system of its own.
class SnapLw : public GObj {
public:
    explicit SnapLw(Elements& elements) : GObj(elements) {}
    bool CalcObjRCSys(CSys<double>& /*cs*/) override { return false; }
};

class CSnap : public SnapLw {
public:
    // Keeps the element set and the block by reference (the block is the
    // legacy record's, read afresh at every query); neither is owned.
    CSnap(Elements& elements, SNAP_OPTIONS& options);
    CSnap(const CSnap&) = delete;
    CSnap& operator=(const CSnap&) = delete;
    ~CSnap() override;

    Elements* ElementsM() const { return GeomSet(); }
    SNAP_OPTIONS& Options() const { return m_res.Options(); }
    SnapRes& Res() { return m_res; }
    const SnapRes& Res() const { return m_res; }
    const SnapRes& SnapResult() const { return m_res; }
    SnapRes& SnapResultM() { return m_res; }
    // The snap geometry; null before the first build.
    Curs* CursM() const;
    Polys* PolysM() const;
    CVolumes* VolsM() const;

    // Projection points, result and geometry dropped; usable after the next
    // build.
    void FreeSnapObj();
    void ClearSnapResult() { m_res.Reset(); }

    // ---- the query (CSnap.cpp)

    // The snap query of a mouse event: ucs the work plane (null for none),
    // pivot the previous point and constraintRay the ray of the handle's
    // constraint (each null for none). The event position (snapOutLeg)
    // becomes the snapped point; true when a candidate won.
    bool SnapPoint(BEvent& ev, const CSys<double>* ucs, const Vec3<double>* pivot = nullptr,
                   const BRay3<double>* constraintRay = nullptr);
    // The query of a handle being placed (the link may read null): the work
    // plane is ucs, else the work UCS of a UCS handle; the previous point,
    // the constraint ray and the angle fallback come from the handle's
    // constraint.
    bool SnapPoint(BEvent& ev, const SSlave<HndLeg>& hnd, const BUcs* ucs);
    // out = in, rounded to GRID_VALUE when the last query ran on a UCS grid
    // (true then).
    bool SnapLength(double& out, double in) const;
    // The best point as an event pick (mask 64, the polygon's normal for a
    // polygon pick); null without a best pick. The caller owns it.
    GeomEventPick<double>* CloneBestEPick() const;
    // The direction of the snapped curve segment or polygon edge.
    bool GetGeomSnapNorm(Vec3<double>& dir) const;

    // ---- bounding filter and near tests (CSnapNear.cpp)

    // The near lists through the cached bounds and their trees (rebuilt when
    // the geometry was read again, the curve set was edited or the counts
    // changed, all seen in constant time; DropBounds after moving faces or
    // surfaces in place, or a curve's segments but through the set).
    // AllocBHScan tests every item afresh: the same lists, kept as the
    // reference.
    void AllocBH(const BEvent& ev, bool curs, bool pols, bool surfs);
    void AllocBHScan(const BEvent& ev, bool curs, bool pols, bool surfs);
    void DropBounds();
    // The filter and the end and near modes pass over a near segment whose
    // box the radius test cannot keep a point of (SnapRes::MayStore); with
    // every set they work on each one, the plain form the results are held
    // to (and AllocBH's lists those of AllocBHScan).
    void SetEverySeg(bool every) { m_everySeg = every; }
    int NearCurCount() const { return m_nearCurs.Count(); }
    int NearPolCount() const { return m_nearPols.Count(); }
    int NearSurfCount() const { return m_nearSurfs.Count(); }
    int NearCur(int i) const { return m_nearCurs[i]; }
    int NearPol(int i) const { return m_nearPols[i]; }
    int NearSurf(int i) const { return m_nearSurfs[i]; }
    const DynamicArray<int>* NearSegs(int i) const { return m_nearSegs[i]; }
    const Container<DynamicArray<int>>* NearEdgs(int i) const { return m_nearEdgs[i]; }
    // i indexes the near lists; true when a candidate was stored or lay
    // inside the radius (a polygon face inside but not stored excepted).
    bool IsCurveNear(const BEvent& ev, int i, e_SnapStore pnts, e_SnapStore near);
    bool IsPolNear(const BEvent& ev, int i, e_SnapStore corners, e_SnapStore edges, e_SnapStore face);
    bool IsSurfNear(const BEvent& ev, int i, e_SnapStore pnts, e_SnapStore edges, e_SnapStore iso,
                    e_SnapStore face);
    // Every volume's faces under the cursor by its own tree: hits of the
    // event ray on faces in 3D views, feet on face edges in axis views, all
    // stored with object picks (face, volume); true when one was stored.
    // Nothing for other view kinds.
    bool IsVolObjNear(const BEvent& ev);

    // ---- the modes (CSnapModes.cpp): true when the result has a best point

    bool SnapToINST(BEvent& ev);
    bool SnapToINT(BEvent& ev);
    bool SnapToENDS(BEvent& ev);
    bool SnapToPERP(BEvent& ev);
    bool SnapToTAN(BEvent& ev);
    bool SnapToCENT(BEvent& ev);
    bool SnapToPOINTS(BEvent& ev);
    bool SnapToPROJ(BEvent& ev);
    bool SnapToAXIS(BEvent& ev);
    bool SnapToNEAR(BEvent& ev);
    // Stores the tangent points from p0 (tangents) or the feet of p0 on the
    // near curves' segments and on the near surfaces' edges.
    void StoreCurSegPnts(BEvent& ev, bool tangents, const Vec3<double>& p0);
    void StoreSurfEdgPnts(BEvent& ev, bool tangents, const Vec3<double>& p0);

    // ---- geometry picks (CSnapPick.cpp, CSnapPickAll.cpp)

    virtual bool PickCurve(const BEvent& ev);
    virtual bool PickSurf(const BEvent& ev);
    virtual bool PickPolygon(const BEvent& ev);
    // The volume face under the cursor (IsVolObjNear after a reset).
    bool PickObject(const BEvent& ev);
    // picks receives new picks (owned by it); ev must be a BEvent.
    bool PickGeom(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev) override;
    bool PickGeomAll(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev) override;
    // ucs onto the polygon or surface face under the cursor, its pick bound
    // to the engine's wrap; false (no pick) when none or without the wrap.
    virtual bool PickUcs(BUcs& ucs, const BEvent& ev);
    // The engine's own wrap, which face picks are bound to (null once reset).
    const GObjWrap* WrapC() const { return m_wrap.Get(); }
    void ResetWrap() { m_wrap.ResetObj(); }

private:
    // The query; constr (may be null) gives the angle fallback.
    bool SnapQuery(BEvent& ev, const CSys<double>* ucs, const Vec3<double>* pivot, const BRay3<double>* ray,
                   const Constr<double>* constr);
    // The point of segment s nearest to the cursor within the snap radius:
    // false when none.
    bool NearestOnSeg(const BEvent& ev, const BaseSeg<double>& s, double& t, Vec3<double>& p) const;
    bool AddSegCps(const BEvent& ev, const BaseSeg<double>& s, e_SnapStore store, int cur, int seg);
    // The cached bounds, read again when stale; the geometry must exist.
    const SnapBounds& Bounds();
    // Whether segment seg of curve cur may give a point the radius test
    // keeps, by the box the bounds hold; true without bounds of the geometry
    // as it stands.
    bool SegMayStore(const BEvent& ev, int cur, int seg) const;

    SnapRes m_res;
    DynamicArray<int> m_nearCurs;
    DynamicArray<int> m_nearPols;
    DynamicArray<int> m_nearSurfs;
    Container<DynamicArray<int>> m_nearSegs;
    Container<Container<DynamicArray<int>>> m_nearEdgs;
    std::unique_ptr<SnapBounds> m_bounds;
    bool m_everySeg = false;
    SObject<GObjWrap> m_wrap;
};
