/*
 * Runs the near tests as complete picks for one event. The single-kind picks empty the shared
 * result and ask for one sort of point, going through the near lists except for volume objects.
 * PickGeom follows a bit mask through curves, surfaces and polygons, lets faces hide what lies
 * behind them in 3D views, and hands out clones of the picks that remain. Since all of them use
 * m_res, each run replaces the result of the one before.
 */
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"

namespace {

// One common bit is enough: a mask of 0x80 against 0x1000 | 0x80 gives Store.
e_SnapStore StoreIf(uint32_t mask, uint32_t bits) {
    return (mask & bits) != 0 ? e_SnapStore_Store : e_SnapStore_Skip;
}

}  // namespace

// Only feet are stored, no control points. With this pair of modes IsCurveNear can drop segments
// early through SegMayStore.
bool CSnap::PickCurve(const BEvent& ev) {
    m_res.Reset();
    AllocBH(ev, true, false, false);
    for (int i = 0; i < m_nearCurs.Count(); ++i)
        IsCurveNear(ev, i, e_SnapStore_Skip, e_SnapStore_Store);
    m_res.SetSnapComment("");
    return m_res.IsCurSnap();
}

// Asks for the face alone, which IsSurfNear offers only for flat surfaces and not in axis views.
bool CSnap::PickSurf(const BEvent& ev) {
    m_res.Reset();
    AllocBH(ev, false, false, true);
    for (int i = 0; i < m_nearSurfs.Count(); ++i)
        IsSurfNear(ev, i, e_SnapStore_Skip, e_SnapStore_Skip, e_SnapStore_Skip, e_SnapStore_Store);
    return m_res.IsSurfSnap();
}

bool CSnap::PickPolygon(const BEvent& ev) {
    m_res.Reset();
    // Has to come before the loop, as it also makes the 2D forms that the face test needs.
    AllocBH(ev, false, true, false);
    for (int i = 0; i < m_nearPols.Count(); ++i)
        IsPolNear(ev, i, e_SnapStore_Skip, e_SnapStore_Skip, e_SnapStore_Store);
    return m_res.IsPolSnap();
}

bool CSnap::PickObject(const BEvent& ev) {
    m_res.Reset();
    return IsVolObjNear(ev);
}

bool CSnap::PickGeom(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& e) {
    const auto* evp = dynamic_cast<const BEvent*>(&e);
    // An event of another type is turned down before the reset, so the previous result stays as it
    // was.
    if (!evp)
        return false;
    const BEvent& ev = *evp;
    const uint32_t m = static_cast<uint32_t>(mask);
    m_res.Reset();
    AllocBH(ev, true, true, true);
    const bool view3d = !IsPAxisView(ev.axis);
    if (m & (0x20000u | 0x1000u | 0x80u))
        for (int i = 0; i < m_nearCurs.Count(); ++i)
            IsCurveNear(ev, i, StoreIf(m, 0x20000u), StoreIf(m, 0x1000u | 0x80u));
    if ((m & (0x8000u | 0x400u | 0x20u | 0x4u)) || (view3d && m_res.Best())) {
        // In axis views faces stand for their edges.
        const e_SnapStore edges = (m & 0x20u) && !view3d ? e_SnapStore_Store : StoreIf(m, 0x400u);
        for (int i = 0; i < m_nearSurfs.Count(); ++i)
            IsSurfNear(ev, i, StoreIf(m, 0x8000u), edges, StoreIf(m, 0x4u), StoreIf(m, 0x20u));
    }
    if ((m & (0x10000u | 0x800u | 0x40u)) || (view3d && m_res.Best())) {
        // With 0x40 alone, an axis view stores the edges, while a 3D view skips them and stores
        // the face.
        const e_SnapStore edges = (m & 0x40u) && !view3d ? e_SnapStore_Store : StoreIf(m, 0x800u);
        for (int i = 0; i < m_nearPols.Count(); ++i)
            IsPolNear(ev, i, StoreIf(m, 0x10000u), edges, StoreIf(m, 0x40u));
    }
    // Runs after all storing passes, so that every candidate is there when the faces are held
    // against it.
    if (view3d) {
        // Candidates behind a nearer face are hidden.
        const e_SnapStore se = (m & 0x400u) ? e_SnapStore_Occlude : e_SnapStore_Skip;
        for (int i = 0; i < m_nearSurfs.Count(); ++i)
            IsSurfNear(ev, i, e_SnapStore_Skip, se, e_SnapStore_Skip, e_SnapStore_Occlude);
        const e_SnapStore pe = (m & 0x800u) ? e_SnapStore_Occlude : e_SnapStore_Skip;
        for (int i = 0; i < m_nearPols.Count(); ++i)
            IsPolNear(ev, i, e_SnapStore_Skip, pe, e_SnapStore_Occlude);
    }
    for (int k = 0; k < m_res.Count(); ++k) {
        const SnapPnt& p = m_res.At(k);
        if (!(p.flags & kSnapPntHidden) && p.Pick())
            picks.Add(p.Pick()->Clone(), 8);
    }
    m_res.SetSnapComment("");
    // Hidden points count as well, so true does not promise that a pick was added.
    return m_res.Count() > 0;
}
