/*
 * Links a corner's two picks to the tags and handles that edit its radius. The constructor
 * allocates the tags, clones the picks, makes the value handle and then, by handle mode, either
 * adds two ray handles or moves the value handle onto the geometry. A drag on a ray handle updates
 * that handle first, then reads both ray directions through the zone and writes a radius into the
 * value handle. Picking, angle and drawing code look the stored picks up in the tool's object on
 * every call, so a missing object or segment has to be handled each time.
 */
#include "tools/framework/zones/RoundZone.h"

#include <cmath>
#include <limits>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/Viewport.h"

namespace {

// Marks a pick without a parameter along its edge; CalcPickUsability then goes by the pick's point
// index instead.
constexpr double kNoT = std::numeric_limits<double>::max();

// The curve pick a pick stands for; false for another kind.
bool AsCurPick(CurPick<double>& out, const GeomPick<double>& pick) {
    if (!pick.IsCurPick() || !pick.IsCurSegI())
        return false;
    out.Copy(pick);
    return true;
}

// The ray at the picked segment end: at a start the reversed tangent at the
// start parameter, at an end the tangent at the end parameter.
bool CalcRoundRay(BRay3<double>& ray, const GeomPick<double>& pick, const GObj& obj) {
    CurPick<double> c;
    const GObjGeom* g = obj.Geom();
    const BaseSeg<double>* seg = obj.PickSeg(pick);
    if (!g || !seg || !AsCurPick(c, pick))
        return false;
    Vec3<double> t;
    // Both cases give a ray leaving the segment. For a line from (0,0,0) to (10,0,0), a start pick
    // gives origin (0,0,0) and direction (-1,0,0), an end pick origin (10,0,0) and direction
    // (1,0,0).
    if (g->curs.IsSegStartPick(c)) {
        seg->CalcTan(t, seg->StartT());
        seg->CalcCp(ray.o, 0);
        t = -t;
    } else if (g->curs.IsSegEndPick(c)) {
        seg->CalcTan(t, seg->EndT());
        seg->CalcCp(ray.o, seg->Count() - 1);
    } else {
        return false;
    }
    const double l = t.Length();
    // Stops a zero tangent from being divided by its length; written this way the test turns down
    // NaN too. By now ray.o is already set, so a caller must not use the ray after false.
    if (!(l > 0))
        return false;
    ray.d = t / l;
    return true;
}

}  // namespace

RoundRayHnd::RoundRayHnd(RoundZone& zone, const GeomPick<double>& pick, const ec_RoundMode& mode,
                         const GObj& obj, Tag& value, Tag& option)
    : RayHnd(pick, obj, value, option), m_mode(&mode), m_zone(&zone) {
    // The position stays the one the plain ray gave.
    BRay3<double> r;
    // On failure a default ray is taken rather than r, which may be half filled.
    ray = CalcRoundRay(r, pick, obj) ? r : BRay3<double>();
}

void RoundRayHnd::MoveHnd_leg(const BEvent& event) {
    // Has to run before the radius is worked out, since val is read below as the setback after the
    // drag.
    RayHnd::MoveHnd_leg(event);
    if (m_mode->Int() == kRoundBlend)
        return;
    // Both rays are needed for the angle, whichever one is dragged. The cast turns an absent
    // handle into null, which ends the update with the radius untouched.
    const auto* a = dynamic_cast<const RayHnd*>(m_zone->RayHndAt(0));
    const auto* b = dynamic_cast<const RayHnd*>(m_zone->RayHndAt(1));
    HndLeg* value = m_zone->ValueHndM();
    if (!a || !b || !value)
        return;
    const double theta = a->ray.d.Angle(b->ray.d);
    if (theta < 0)
        return;
    double v = 0;
    if (!val.Value(v))
        v = 0;
    // The setback is the distance from the ray's origin to the value handle, less the ray's own
    // value. With a distance of 12, a value of 2 and rays at 90 degrees, it is 10: a fillet gets
    // 10 * tan(45°) = 10, a chamfer 2 * 10 * sin(45°), about 14.14.
    const double dist = (ray.o - value->pos).Length() - v;
    const double r =
        m_mode->Int() == kRoundFillet ? dist * std::tan(theta / 2) : dist * 2 * std::sin(theta / 2);
    value->val.SetValLimitDirt(r);
}

RoundZone::RoundZone(EditTool& tool, int index, const ec_RoundMode& mode, e_FilletHndMode hndMode,
                     const GeomPick<double>& first, const GeomPick<double>& second, Tag& valueOption,
                     Tag& rayOption)
    : Zone(tool, index), m_hndMode(hndMode) {
    // The handles below are made on these tags, so the tags must exist first.
    RoundZone::AllocTags();
    m_first.MoveObj(first.Clone());
    m_second.MoveObj(second.Clone());
    m_value.MoveObj(new HndLeg(*GetTagTM(kRadius), valueOption));
    AddHnd(*m_value.Get(), 64);
    // Without an object the zone still has its picks and value handle, but no ray handles, so
    // users of RayHndAt must expect null.
    const GObj* obj = GObjC();
    if (!obj)
        return;
    if (hndMode == e_FilletHnd_Rays) {
        // Each ray measures its own setback.
        m_ray0.MoveObj(new RoundRayHnd(*this, first, mode, *obj, *GetTagTM(kRay0Dist), rayOption));
        m_ray1.MoveObj(new RoundRayHnd(*this, second, mode, *obj, *GetTagTM(kRay1Dist), rayOption));
        AddHnd(*m_ray0.Get(), 16);
        AddHnd(*m_ray1.Get(), 16);
        // The setbacks are set to 1 here, in place of the 0 their tags were created with.
        m_ray0.GetM()->val.SetValLimitDirt(1);
        m_ray1.GetM()->val.SetValLimitDirt(1);
    } else if (hndMode == e_FilletHnd_Corner) {
        // The second pick's point index chooses the control point. An index outside the segment
        // leaves the handle where its constructor put it.
        const BaseSeg<double>* seg = obj->PickSeg(second);
        const int i = second.EdgPntI();
        if (seg && i >= 0 && i < seg->Count()) {
            seg->CalcCp(m_value.GetM()->pos, i);
            // pos and downPos are kept equal whenever the handle is placed by code.
            m_value.GetM()->downPos = m_value.Get()->pos;
        }
    } else if (hndMode == e_FilletHnd_SurfEdg) {
        const BaseSeg<double>* seg = obj->PickSeg(first);
        if (seg && seg->Count() > 0) {
            seg->CalcCp(m_value.GetM()->pos, seg->Count() - 1);
            m_value.GetM()->downPos = m_value.Get()->pos;
        }
    }
}

RoundZone::~RoundZone() {
    m_ray0.ResetObj();
    m_ray1.ResetObj();
    m_value.ResetObj();
}

void RoundZone::AllocTags() {
    // Safe to repeat: only missing tags are added. The names must stay in the order of the
    // kRadius, kRay0Dist, kRay1Dist enum, because tags are fetched by those indices.
    if (TagCount() > 2)
        return;
    const char* names[] = {"Radius", "Ray0Dist", "Ray1Dist"};
    for (int i = TagCount(); i < 3; ++i)
        AddTag(names[i], new DblCell(0));
}

void RoundZone::DefaultTags() {
    for (int i = kRay1Dist; i >= kRadius; --i)
        if (i < TagCount())
            if (auto* c = dynamic_cast<DblCell*>(GetTagTM(i)->GetDirt()))
                c->m_val = 0;
}

int RoundZone::RemPick(const GeomPick<double>& pick) {
    return pick.IsEqualItemEdg(First()) || pick.IsEqualItemEdg(Second()) ? 0 : -1;
}

int RoundZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    const GObj* obj = GObjC();
    CurPick<double> c;
    if (AsCurPick(c, pick)) {
        const GeomPick<double>* stored[] = {m_first.Get(), m_second.Get()};
        // Both stored picks are tried even after an edge match, since they may lie on the same
        // edge at different ends.
        for (const GeomPick<double>* s : stored) {
            if (!pick.IsEqualItemEdg(*s))
                continue;
            // -1 means no end was found. It is excluded below so that it cannot match a stored
            // pick whose own point index is -1.
            int g = -1;
            if (pick.EdgT() == kNoT)
                g = pick.EdgPntI();
            else if (obj && obj->Geom())
                g = obj->Geom()->curs.CalcNearestEndSegPntI(c);
            if (g != -1 && g == s->EdgPntI())
                return e_ZoneUse_Own;
        }
        return e_ZoneUse_Other;
    }
    if (obj && (pick.IsESurfPick() || pick.IsFSurfPick()) && obj->IsEqualPickEdg(pick, First()))
        return e_ZoneUse_Own;
    return e_ZoneUse_Other;
}

bool RoundZone::ExportPicks(Container<GeomPick<double>>& out) const {
    out.Add(First().Clone(), 64);
    out.Add(Second().Clone(), 64);
    return true;
}

std::pair<e_FilletHndMode, double> RoundZone::CalcThreshAngle() const {
    const GObj* obj = GObjC();
    // This value also comes back when an object, segment, surface or normal is missing, so it
    // doubles as "no angle".
    double angle = std::numeric_limits<double>::max();
    if (obj && m_hndMode == e_FilletHnd_Corner) {
        const BaseSeg<double>* a = obj->PickSeg(First());
        const BaseSeg<double>* b = obj->PickSeg(Second());
        if (a && b) {
            Vec3<double> ta, tb;
            // The order of the picks matters: the first segment's end meets the second's start.
            // The result is the turn at the corner, 0 for a straight run and pi/2 for a right
            // angle, unlike the angle between outgoing rays used in RoundRayHnd::MoveHnd_leg.
            a->CalcTan(ta, a->EndT());
            b->CalcTan(tb, b->StartT());
            angle = ta.Angle(tb);
        }
    } else if (obj && obj->Geom() && m_hndMode == e_FilletHnd_SurfEdg) {
        const Container<Surf>& surfs = obj->Geom()->polys.surfs;
        Vec3<double> n[2];
        bool ok = true;
        const GeomPick<double>* picks[] = {m_first.Get(), m_second.Get()};
        for (int k = 0; k < 2 && ok; ++k) {
            const int item = picks[k]->ItemI();
            const Surf* s = item >= 0 && item < surfs.Count() ? surfs[item] : nullptr;
            const BaseSeg<double>* seg = obj->PickSeg(*picks[k]);
            // Each surface's normal is taken at the middle of its edge's parameter range, so 2 to
            // 6 is sampled at 4. One failure ends the loop, and the angle is then not computed
            // from an unset normal.
            ok = s && seg &&
                 s->CalcEdgNorm(n[k],
                                IhEdgT{picks[k]->Ih(), picks[k]->EdgI(), (seg->StartT() + seg->EndT()) / 2});
        }
        if (ok)
            angle = n[0].Angle(n[1]);
    }
    return {m_hndMode, angle};
}

void RoundZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    auto* view = dynamic_cast<Viewport*>(&vpt);
    const GObj* obj = GObjC();
    if (!view || !obj || !obj->Geom())
        return;
    if (m_hndMode == e_FilletHnd_SurfEdg) {
        if (const BaseSeg<double>* seg = obj->PickSeg(First()))
            view->DRAW_NSEG(*seg, e_Col(3));
        return;
    }
    const GeomPick<double>* picks[] = {m_first.Get(), m_second.Get()};
    // For curves only the picked ends are highlighted, not whole segments; a stored pick of
    // another kind is skipped.
    for (const GeomPick<double>* p : picks) {
        CurPick<double> c;
        if (AsCurPick(c, *p))
            view->DRAW_NSEGEND(obj->Geom()->curs, c, e_Col(3));
    }
}
