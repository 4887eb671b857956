#pragma once
// User coordinate systems: the work plane tools draw and snap on. Ucs is the
// cell interface the constraints hold (projections of a cursor ray onto the
// plane and its grid); BUcs is the scene's and every tool's own UCS: a
// system, the view it is aligned with and the face it was taken from.
//
// The face system (_CalcRCSys, CalcPolPickCorner, CalcAreaBoxCS) asks the
// picked item's wrap for the face's corner points.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/EventPick.h"

template <class T>
class Event;
template <class T>
class Vpt;
class BScene;

// Grid indices of a grid point, as two 32-bit ints.
struct UcsGridI {
    int32_t i = 0;
    int32_t j = 0;
};

template <class T>
class Ucs : public HCell {
    CELL_DECLARE_KEYS(HCell, "UCSD")
    static Cell* Create() { return nullptr; }

    Ucs() = default;
    ~Ucs() override = default;

    // "UcsType" (-1, none) when the tag list is empty.
    void AllocTags() override;

    virtual bool ProjectEventToCSys(Vec3<T>& out, const BRay3<T>& ray, e_PAxis view) const = 0;
    virtual bool ProjectEventToCSysCS(Vec2<T>& out, const BRay3<T>& ray, e_PAxis view) const = 0;
    virtual bool ProjectEventToGrid(Vec3<T>& out, T step, const BRay3<T>& ray, e_PAxis view) const = 0;
    // False for a step of exactly 0 (out holds the plane point unrounded);
    // else out is rounded to the step and idx, when given, gets its indices.
    virtual bool ProjectEventToGridCS(Vec2<T>& out, T step, const BRay3<T>& ray, e_PAxis view,
                                      UcsGridI* idx = nullptr) const = 0;
    virtual int PAxis() const = 0;
    virtual const CSys<T>& RCSysC() const = 0;

    // The ray onto the plane of cs: in an axis view (0 to 5) the ray origin
    // with its depth coordinate taken from cs's origin, plane2 the view's
    // signed screen coordinates of that point; in views 6 and 7 (and any
    // other) the ray's meeting with the plane, plane2 in I and J from O.
    static bool ProjectEventToCSys(Vec3<T>& out, Vec2<T>* plane2, const CSys<T>& cs, const BRay3<T>& ray,
                                   e_PAxis view);
    // Plane coordinates of the ray on cs rounded to the grid step (halves
    // away from zero, in double; the indices clamped to the int range).
    static bool ProjectEventToGridCS(Vec2<T>& out, UcsGridI* idx, T step, const CSys<T>& cs,
                                     const BRay3<T>& ray, e_PAxis view);
};

class BUcs : public Ucs<double> {
    CELL_DECLARE_KEYS(Ucs<double>, "BUcs")
    static BUcs* Create() { return new BUcs; }

    BUcs();
    ~BUcs() override;

    // Every tag, the axis and the system; the picked item is cloned only when
    // the source has one (else this one keeps its own).
    void Copy(const BUcs& src);
    void Copy(const Cell& other) override;
    void CopyData(const Cell& other) override;
    void ReAllocUcs_legacy(const BUcs& src) { Copy(src); }
    void Refresh() override;
    // "UcsType" then "UcsPol" on an empty list, "UcsPol" alone after one tag.
    void AllocTags() override;
    // "UcsPol" back to 0; "UcsType" keeps its value.
    void DefaultTags() override;

    bool ProjectEventToCSys(Vec3<double>& out, const BRay3<double>& ray, e_PAxis view) const override;
    bool ProjectEventToCSysCS(Vec2<double>& out, const BRay3<double>& ray, e_PAxis view) const override;
    bool ProjectEventToGrid(Vec3<double>& out, double step, const BRay3<double>& ray,
                            e_PAxis view) const override;
    bool ProjectEventToGridCS(Vec2<double>& out, double step, const BRay3<double>& ray, e_PAxis view,
                              UcsGridI* idx = nullptr) const override;
    int PAxis() const override { return m_axis; }
    const CSys<double>& RCSysC() const override { return m_cs; }

    CSys<double>& RCSysM() { return m_cs; }
    void SetPAxis(int axis) { m_axis = axis; }
    int UcsType() const;
    void SetUcsType(int type);

    const GeomEventPick<double>* Pick() const { return m_pick.Get(); }
    void MovePick(GeomEventPick<double>* pick) { m_pick.MoveObj(pick); }
    void ResetPick() { m_pick.ResetObj(); }
    bool IsPickPol() const;
    bool IsPickESurf() const;
    bool IsPickPolFSur() const;
    // A geometric pick on the same snap model and item.
    bool IsEqualPick(const GeomEventPick<double>& pick) const;

    // ---- the system of a picked face (UcsFace.cpp); the picked item's
    // wrap lists the face's corners

    // The picked face's corners in plane coordinates (I and J from the
    // origin); unset without a picked face or corners.
    Box2<double> CalcAreaBoxCS() const;
    // The corner of a picked polygon or flat surface nearest the corner
    // (ec_Corn4, taken modulo 4) of the corners' extremes seen in view.
    bool CalcPolPickCorner(Vec3<double>& out, int corner, const CSys<double>& view) const;
    // A system on the picked face at the "AutoCorner" corner in the event's
    // view: its normal the pick's second point (the face normal), its first
    // axis along the picked edge or the view's dominant up (or right)
    // direction. False without a corner or an axis off the normal.
    bool _CalcRCSys(CSys<double>& out, const Event<double>& event) const;

    // The first click of a drawing tool by the UCS mode of the snap options
    // (0 off, 1 auto, 2 fixed); the corner is not used.
    void AllocAutoLw_leg(const Event<double>& event, BScene& scene, int corner);
    // The scene's UCS when the focus changes, by the UCS mode.
    void ReAllocUcs(BScene& scene, const Event<double>* event, bool hoverPhase);
    // The scene's grid as the UCS: in a 3D view the grid system (axis 6), in
    // an axis view the grid seen from it (axis 7).
    void ReAllocHoverOffUcs(BScene& scene, const Event<double>* event);
    void ReAllocHoverAutoUcs(BScene& /*scene*/) {}

    // Colour 3 when fixed, else 2: the UCS symbol where the view is aligned
    // with the plane, else its I and J axes.
    void Draw(Vpt<double>& vpt, const Event<double>& event) const;

private:
    void ProjectView(e_PAxis& view) const;

    SObject<GeomEventPick<double>> m_pick;
    int32_t m_axis = -1;
    CSys<double> m_cs;
};

// The scene's grid system as seen from view (the grid system itself for
// views above 5).
void ReadGridRCSysVpt(CSys<double>& out, BScene& scene, int view);

// The index of the point nearest the target corner of the points' extremes
// (k: 0 min x min y, 1 max x min y, 2 max x max y, 3 min x max y, other the
// first point); -1 for no points.
int FindCornerPoint2D(const DynamicArray<Vec2<double>>& pts, int k);
// The unit axis of v's largest component (y over x only when strictly
// larger, z over both likewise), signed as that component (-1 at 0).
Vec3<double> DominantUnitAxis(const Vec3<double>& v);
// Euclidean, the first on ties; -1 for no points.
int FindNearestPnt(const DynamicArray<Vec2<double>>& pts, const Vec2<double>& p);

extern template class Ucs<double>;
