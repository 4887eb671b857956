/*
 * Carries out the group operations on a zone's value handles, the boxes around its control points,
 * and the search for which zone owns each pick. Handle loops go through the weak links and pass
 * over any whose handle is gone. Both box methods take their points from the zone kind's own
 * ExportCP, and the pick search relies on each kind's CalcPickUsability. The model and scene
 * object are read from the tool on each call, so nothing is cached here.
 */
#include "tools/framework/zones/Zone.h"

#include <cmath>

#include "tools/framework/EditTool.h"

Zone::~Zone() = default;

void Zone::AddHnd(const HndLeg& hnd, int growth) {
    m_hnds.Add(new SSlave<HndLeg>(hnd), growth);
}

void Zone::SetValues(double v) {
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (HndLeg* h = HndM(i))
            h->val.SetValLimitDirt(v);
}

void Zone::DownZone() {
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (HndLeg* h = HndM(i))
            h->DownHnd();
}

void Zone::AddValues(double d) {
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (HndLeg* h = HndM(i)) {
            double v = 0;
            if (!h->val.Value(v))
                v = 0;
            h->val.SetValLimitDirt(v + d);
        }
}

bool Zone::AdjustValue(const BEvent& event) {
    bool changed = false;
    // The call stands before the || so that later handles still get the event once one has
    // changed.
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (HndLeg* h = HndM(i))
            changed = h->AdjustValue(event) || changed;
    return changed;
}

bool Zone::IsTouched() const {
    for (int i = 0; i < m_hnds.Count(); ++i) {
        const HndLeg* h = m_hnds[i]->Get();
        double v = 0;
        if (h && h->val.Value(v) && (v != 0 || std::isnan(v)))
            return true;
    }
    return false;
}

// Points are added to what box already holds, so pass an inverted box to get the bounds of the
// points alone.
bool Zone::CalcBox(Box3<double>& box) const {
    VectorArray<Vec3<double>, double> pts;
    ExportCP(pts);
    for (int i = 0; i < pts.Count(); ++i)
        box += pts[i];
    return pts.Count() > 0;
}

bool Zone::CalcVptBox(Box2<double>& box, const Vpt<double>& vpt) const {
    const int axis = vpt.PAxis();
    const bool view3d = axis == e_PAxis_Persp || axis == e_PAxis_3D;
    if (!IsPAxisView(axis) && !view3d)
        return false;
    VectorArray<Vec3<double>, double> pts;
    ExportCP(pts);
    const CSys<double>& rc = vpt.RCSysC();
    const BRay3<double>& cam = vpt.CamRay();
    int added = 0;
    for (int i = 0; i < pts.Count(); ++i) {
        Vec3<double> p = pts[i];
        // With the camera at (0.5, 0.5, 10) looking down -z and the plane's origin at (0.5, 0.5,
        // 0), point (1, 2, 5) is replaced by its hit (1.5, 3.5, 0) and adds (1, 3) to the box.
        if (view3d) {
            const Vec3<double> d = p - cam.o;
            if (!(d.Dot(cam.d) > 0) || !BRay3<double>(cam.o, d.Normalized()).IntersectRayPlane(p, rc.O, rc.K))
                continue;
        }
        const Vec3<double> q = p - rc.O;
        box += Vec2<double>(q.Dot(rc.I), q.Dot(rc.J));
        ++added;
    }
    return added > 0;
}

bool Zone::IsNurbs() const {
    return m_tool->Model() != nullptr;
}

const GObj* Zone::GObjC() const {
    return m_tool->Obj();
}

const Nurbs<double>* Zone::SnapNurbsC() const {
    return m_tool->Model();
}

int Zone::CalcPicksZoneI(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks,
                         const Interval& range, const Container<Zone>& zones) {
    int counted = 0;
    const int end = range.start + range.count;
    for (int p = range.start; p >= 0 && p < end && p < picks.Count() && p < zoneOfPick.Count(); ++p) {
        const GeomPick<double>* pick = picks[p];
        if (!pick)
            continue;
        int found = -1;
        bool decided = false;
        for (int z = 0; z < zones.Count(); ++z) {
            const Zone* zone = zones[z];
            if (!zone)
                continue;
            e_Bool use = e_Bool_Unset;
            const int r = zone->CalcPickUsability(*pick, use);
            // A stop before any 0 still counts the pick, and its entry is set to -1.
            if (r == e_ZoneUse_OwnStop) {
                decided = true;
                break;
            }
            // Once a zone is found, a later 1 is ignored: answers 2, 0, 1 record zone 1, while 1,
            // 0 leave the pick undecided.
            if (r == e_ZoneUse_Blocked && found < 0)
                break;
            if (r == e_ZoneUse_Own && found < 0) {
                found = z;
                decided = true;
            }
        }
        // Undecided entries are not written, so the caller must size zoneOfPick and fill it with
        // -1 beforehand.
        if (decided) {
            zoneOfPick[p] = found;
            ++counted;
        }
    }
    return counted;
}
