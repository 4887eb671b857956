#pragma once
// The result of one query of the legacy snap engine: the work plane and
// constraint of the query, the candidate snap points in the order they came
// with the index of the best one, the label of the mode that won, the
// projection points kept across queries and the rays made from them, and the
// refinements several modes share (radius test, UCS grid, ruler divisions,
// constraint ray). The legacy snap block is read at every call.
//
// Bodies: SnapRes.cpp (storage, radius test, picks, projection points),
// SnapResRefine.cpp (grid, constraint, projection rays, ruler and grid
// refinements), SnapResDraw.cpp.

#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "options/OptLeg.h"
#include "view/GeomPick.h"
#include "view/Vpt.h"

class BEvent;
class CSnap;

// How a near test offers a candidate: skip, test only, store, occlude.
enum e_SnapStore : int32_t {
    e_SnapStore_Skip = -1,
    e_SnapStore_Test = 0,
    e_SnapStore_Store = 1,
    e_SnapStore_Occlude = 2,
};

// Answers of AddSnapPoint below the stored indices.
inline constexpr int kSnapOutside = -1;
inline constexpr int kSnapInsideNotStored = -2;

// An unset parameter.
inline constexpr double kSnapNoT = std::numeric_limits<double>::max();

// Flags of a candidate.
inline constexpr int32_t kSnapPntRuler = 1;   // moved onto a ruler division
inline constexpr int32_t kSnapPntHidden = 2;  // behind a nearer face
inline constexpr int32_t kSnapPntInt = 4;     // an intersection

// One candidate: position, ranking distance (squared screen distance in axis
// views, squared camera distance in 3D views), flags, the geometry it lies on
// (owned, may be empty) and the projection rays that made it.
class SnapPnt {
public:
    Vec3<double> pos;
    double dist = 0;
    int32_t flags = 0;
    SObject<GeomPick<double>> pick;
    DynamicArray<int> refs;

    SnapPnt() = default;
    SnapPnt(const Vec3<double>& p, double d, const DynamicArray<int>* references);
    SnapPnt(const SnapPnt& o);
    SnapPnt& operator=(const SnapPnt&) = delete;
    ~SnapPnt();

    const GeomPick<double>* Pick() const { return pick.Get(); }
    // Picks of different kinds differ; otherwise the coordinates decide.
    bool operator==(const SnapPnt& o) const;
};

// A projection ray: origin, unit direction, kind 0 tangent, 1 perpendicular,
// 2 along a UCS axis.
template <class T>
struct ProjRay {
    Vec3<T> o;
    Vec3<T> d;
    int32_t kind = 0;
};

// The depth axis of a 3D view's work plane: the dominant component of K
// (x wins only when strictly larger than both, then z over y on ties).
e_PAxis SnapDominantAxis(const Vec3<double>& k);

class SnapRes {
public:
    static constexpr int kCommentSize = 8;
    static constexpr const char* kRayLabels[3] = {"tan", "perp", "ortho"};

    // Reads the legacy snap block (not owned) at every call.
    explicit SnapRes(SNAP_OPTIONS& options) : m_options(options) {}
    SnapRes(const SnapRes&) = delete;
    SnapRes& operator=(const SnapRes&) = delete;

    SNAP_OPTIONS& Options() const { return m_options; }

    // ---- the query's frame

    // Empties the result at the start of a query: work plane, constraint,
    // points, best index and label. Projection points and rays and the ruler
    // reference stay.
    void Reset();
    // The work plane (copied; null for none), whether the event was carried
    // onto it, the constraint's pivot (the previous point) and the ray the
    // constraint gives for the event ray, kept only when the constraint key
    // state differs from the "AngleCtrl" snap option.
    void InitializeWorkplane(const BEvent& ev, const CSys<double>* ucs, bool onPlane,
                             const Vec3<double>* pivot, const BRay3<double>* constraintRay);
    const CSys<double>* Ucs() const { return m_ucs.Get(); }
    bool OnPlane() const { return m_onPlane; }
    // On a UCS work plane with the legacy grid mode 2.
    bool OnUcsGrid() const { return m_onPlane && m_ucs.Get() && m_options.GRID_MODE == 2; }
    const Vec3<double>* Pivot() const { return m_pivot.Get(); }
    const BRay3<double>* ConstraintRay() const { return m_constrRay.Get(); }

    // ---- candidates

    // The radius test: the new index when stored, kSnapInsideNotStored for a
    // point inside the radius not stored (test only, or occlude in a 3D
    // view), kSnapOutside otherwise. refs (optional) are copied.
    int AddSnapPoint(const BEvent& ev, const Vec3<double>& p, e_SnapStore store,
                     const DynamicArray<int>* refs);
    // False only when the radius test fails for every point of the box
    // [lo, hi] and every point rounding may put just outside it: the modes
    // skip the work on a segment whose points could never be stored.
    bool MayStore(const BEvent& ev, const Vec3<double>& lo, const Vec3<double>& hi) const;
    // MayStore with what it reads of the event and the options taken once,
    // for the many boxes of one query: the same answers, bit for bit.
    class StoreTest {
    public:
        StoreTest(const SnapRes& res, const BEvent& ev);
        bool operator()(const Vec3<double>& lo, const Vec3<double>& hi) const;

    private:
        double m_r;
        bool m_axis;
        bool m_all = false;  // keeps every box
        int m_h = 0, m_v = 0;
        Vec3<double> m_e, m_c, m_ec;
        double m_eAbs = 0, m_ceAbs = 0, m_height = 0;
    };

    int BestIndex() const { return m_best; }
    int Count() const { return m_points.Count(); }
    const SnapPnt& At(int i) const { return *m_points[i]; }
    SnapPnt& AtM(int i) { return *m_points[i]; }
    const SnapPnt* Best() const {
        return m_best >= 0 && m_best < m_points.Count() ? m_points[m_best] : nullptr;
    }
    SnapPnt* BestM() { return m_best >= 0 && m_best < m_points.Count() ? m_points[m_best] : nullptr; }
    // Every point dropped, no best point, no label, the best's references
    // gone (the near mode's failed grid refinement).
    void ClearPoints();

    // Pick setters: the index AddSnapPoint gave, then the item. False, and
    // nothing done, for a negative index.
    bool SetGeomSnapPnt(int i, int pnt);
    bool SetGeomSnapCur(int i, int cur, int seg, int cp, double t);
    bool SetGeomSnapPol(int i, int pol, int edge, double t);
    bool SetGeomSnapPol(int i, int pol, const Vec3<double>& pos);
    bool SetGeomSnapObj(int i, int obj, int edge, double t, int part);
    bool SetGeomSnapObj(int i, int obj, const Vec3<double>& pos, int part);
    bool SetGeomSnapSurf(int i, int surf, const Vec3<double>& pos);
    bool SetGeomSnapSurfUV(int i, int surf, double u, double v);
    bool SetGeomSnapSurf(int i, int surf, int loop, int edge, double t);
    bool SetGeomSnapSurfCorner(int i, int surf, int loop, int edge, int pnt);
    bool SetGeomSnapSurfIsoU(int i, int surf, int iso, double u, double v);
    bool SetGeomSnapSurfIsoV(int i, int surf, int iso, double u, double v);
    bool SetGeomSnapSurfCP(int i, int surf, int u, int v);

    // Questions on the best point's pick; false without one.
    bool IsCurSnap() const;
    bool IsSurfSnap() const;
    bool IsPolSnap() const;
    bool IsCurSegSnap() const { return IsCurSegSnap(m_best); }
    bool IsPolEdgSnap() const { return IsPolEdgSnap(m_best); }
    bool IsSurfEdgSnap() const { return IsSurfEdgSnap(m_best); }
    bool IsGeomRulerSnap() const;
    // The same of point i (false without a best point).
    bool IsCurSegSnap(int i) const;
    bool IsPolEdgSnap(int i) const;
    bool IsSurfEdgSnap(int i) const;

    // The winning mode's label, cut to 8 characters (always terminated).
    void SetSnapComment(const char* text);
    const char* Comment() const { return m_comment; }

    // ---- projection points (kept across queries) and rays (per query)

    int ProjPntCount() const { return m_projPnts.Count(); }
    const SnapPnt& ProjPnt(int i) const { return *m_projPnts[i]; }
    int ProjRayCount() const { return m_projRays.Count(); }
    const ProjRay<double>& ProjRayAt(int i) const { return m_projRays[i]; }
    void DeleteProjPnts() { m_projPnts.Reset(); }
    // False when an equal point is kept; else a copy appended, PROJ_COUNT
    // raised to 1 in the block when below, the oldest dropped past it; with
    // setRef the ruler reference becomes p.
    bool AddUniqueProjPnt(const SnapPnt& p, bool setRef);
    void StoreBestSnapAsProjPnt();
    const Vec3<double>& RulerRef() const { return m_rulerRef; }
    void SetRulerRef(const Vec3<double>& p) { m_rulerRef = p; }

    // ---- refinements (SnapResRefine.cpp)

    // p rounded to GRID_VALUE in the work plane's coordinates; unrounded
    // without a work plane or with a step of 0 or below (false).
    bool CalculateGridEvent(Vec3<double>& p) const;
    // The event position onto the constraint ray (and its UCS grid lines).
    void CalculateConstraintEvent(BEvent& ev) const;
    // The rays of the projection points that pass near the cursor.
    void CalculateProjRays(const BEvent& ev, CSnap& snap);
    bool SetProjRulerSnap(const BRay3<double>& ray, const BEvent& ev);
    bool SetProjConstGridSnap(const BRay3<double>& ray, const BEvent& ev);
    void SetNearRulerSnap(CSnap& snap, const BEvent& ev);
    bool SetNearConstGridSnap(CSnap& snap, const BEvent& ev);

    // ---- drawing (SnapResDraw.cpp)

    void Draw(Vpt<double>& vpt, const CSnap& snap) const;

private:
    friend class CSnap;
    // The point's position written back: all three coordinates in 3D views,
    // the two view-plane ones in axis views.
    void MovePnt(SnapPnt& p, const Vec3<double>& to, int axis) const;
    bool SetPick(int i, GeomPick<double>* pick);

    SNAP_OPTIONS& m_options;
    SObject<CSys<double>> m_ucs;
    bool m_onPlane = false;
    SObject<Vec3<double>> m_pivot;
    SObject<BRay3<double>> m_constrRay;
    DynamicArray<ProjRay<double>> m_projRays;
    Container<SnapPnt> m_projPnts;
    int m_best = -1;
    Container<SnapPnt> m_points;
    char m_comment[kCommentSize + 1] = {};
    Vec3<double> m_rulerRef;
};
