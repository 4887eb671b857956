/*
 * Turns picks into round zones and hands out their values. AddPickToZones checks tags, options and
 * geometry once, then sends surface edges to AddSurfEdgPick and curve picks to AddCurPick. Corners
 * and surface edges end in AddThreshZone, which measures the finished zone and drops it when its
 * angle is too small. A pair of open curve ends takes two calls, with m_pending holding the first
 * end in between. ReduceAngleThresh repeats the angle test on group 0, and ExportFillet reads that
 * group out.
 */
#include "tools/sketch/RoundTool.h"

#include <memory>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/OffsetOpt.h"
#include "options/PresetOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/zones/RoundZone.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/sketch/ToolDefaults.h"

// Each step runs only when the count stands exactly at its slot, so a partly filled tool is
// completed in order: with 7 tags just the last two are added.
void RoundTool::AllocTags() {
    if (TagCount() >= kTagCount)
        return;
    if (TagCount() < kData)
        EditTool::AllocTags();
    if (TagCount() == kData)
        AddTag("Data", new RoundObjOpt);
    if (TagCount() == kRoundValType)
        AddTag("RoundValType", new ValType);
    if (TagCount() == kRayValType)
        AddTag("RayValType", new ValType);
}

void RoundTool::DefaultTags() {
    DefaultSetAt<RoundObjOpt>(*this, kData);
    DefaultSetAt<ValType>(*this, kRoundValType);
    RayValTypeDefault();
    // Goes straight to the BTool defaults, naming that class rather than EditTool.
    BTool::DefaultTags();
}

void RoundTool::RayValTypeDefault() {
    DefaultSetAt<ValType>(*this, kRayValType);
}

namespace {

// Null while the tags are incomplete or the tag holds another class; a derived option set is
// accepted.
const RoundObjOpt* DataOf(const RoundTool& t) {
    if (RoundTool::kData >= t.TagCount())
        return nullptr;
    const Cell* c = t.GetTag(RoundTool::kData)->Get();
    return c && c->IsInherited(RoundObjOpt::kCellKey) ? static_cast<const RoundObjOpt*>(c) : nullptr;
}

}  // namespace

// Without options or a double in the tag the threshold is 0, which refuses no angle of 0 or more.
double RoundTool::AngleThresh() const {
    const RoundObjOpt* d = DataOf(*this);
    const BTag* t = d ? d->GetTag(RoundObjOpt::kAngleThresh) : nullptr;
    return t && t->IsDbl() ? static_cast<const DblCell*>(t->Get())->m_val : 0.0;
}

const ec_RoundMode* RoundTool::RoundMode() const {
    const RoundObjOpt* d = DataOf(*this);
    const Cell* c = d ? d->GetTag(RoundObjOpt::kMode)->Get() : nullptr;
    return c && c->IsInherited(ec_RoundMode::kCellKey) ? static_cast<const ec_RoundMode*>(c) : nullptr;
}

// Takes over the zone, which must be a RoundZone: it is either deleted here or handed to the
// group. The test is strict, so with a threshold of 0.2 an angle of 0.1 is refused and one of
// exactly 0.2 stays.
int RoundTool::AddThreshZone(int group, Zone* zone, int growth) {
    auto* round = static_cast<RoundZone*>(zone);
    if (round->CalcThreshAngle().second < AngleThresh()) {
        delete zone;
        return -1;
    }
    ZoneGroup& grp = GroupM(group);
    grp.Add(zone, growth);
    ZonesChanged();
    return grp.Count() - 1;
}

// The checks here are what lets both helpers use ObjM()->Geom() and GroupM(group) without testing
// them again.
int RoundTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int growth) {
    if (group < 0 || group >= ZoneGroupCount() || kTagCount > TagCount() || !DataOf(*this) || !ObjM() ||
        !ObjM()->Geom())
        return -1;
    if (!pick.IsCurSegI())
        return AddSurfEdgPick(group, pick, growth);
    return AddCurPick(group, pick, growth);
}

int RoundTool::AddSurfEdgPick(int group, const GeomPick<double>& pick, int growth) {
    if (!pick.IsSurfEdgI())
        return -1;
    Polys& polys = ObjM()->Geom()->polys;
    polys.surfTopo.AllocIfMissing();
    // Open: one surface only runs over the edge.
    if (polys.IsSurfEdgOpen(pick.ItemI(), pick.Ih(), pick.EdgI(), false))
        return -1;
    Container<GeomPick<double>> faces;
    polys.CalculateEdgIncidPicks(faces, pick, true);
    // An edge where three surfaces meet gives three picks and is refused like one with a single
    // surface.
    if (faces.Count() != 2 || !faces[0] || !faces[1])
        return -1;
    const ec_RoundMode* mode = RoundMode();
    if (!mode)
        return -1;
    return AddThreshZone(group,
                         new RoundZone(*this, group, *mode, e_FilletHnd_SurfEdg, *faces[0], *faces[1],
                                       *GetTagTM(kRoundValType), *GetTagTM(kRayValType)),
                         growth);
}

int RoundTool::AddCurPick(int group, const GeomPick<double>& pick, int growth) {
    const auto* cur = dynamic_cast<const CurPick<double>*>(&pick);
    if (!cur)
        return -1;
    const Curs& curs = ObjM()->Geom()->curs;
    CurPick<double> copy = *cur;
    if (cur->IsEdgT()) {
        // A negative answer means no end was found; the copy then keeps the point it was picked
        // with.
        const int end = curs.CalcNearestEndSegPntI(copy);
        if (end >= 0)
            copy.pnt = end;
    }
    const ec_RoundMode* mode = RoundMode();
    if (!mode)
        return -1;
    ZoneGroup& grp = GroupM(group);
    // The waiting end is one per tool, not per group, so the second end may come from another
    // group. That is why the search below walks all groups, while the new zone goes into the group
    // of the second pick.
    if (cur->IsEdgT() && curs.IsOpenCurPick(copy)) {
        SegZone* pending = m_pending.Get();
        if (!pending) {
            auto* zone = new SegZone(*this, group, copy);
            grp.Add(zone, growth);
            m_pending = *zone;
            ZonesChanged();
            return grp.Count() - 1;
        }
        // The second open end: the waiting segment zone gives way to one
        // round zone of the two ends, with no threshold.
        std::unique_ptr<GeomPick<double>> first(pending->Pick() ? pending->Pick()->Clone() : nullptr);
        // The first pick was cloned above because it is reached through the zone about to go. From
        // here on pending is only compared as an address, not followed.
        m_pending = nullptr;
        for (int g = 0; g < ZoneGroupCount(); ++g) {
            ZoneGroup& each = GroupM(g);
            for (int z = 0; z < each.Count(); ++z)
                if (each[z] == pending)
                    SetNullInCont(each.items, each.count, z);
        }
        CleanUpPickHnd();
        ZonesChanged();
        if (!first)
            return -1;
        grp.Add(new RoundZone(*this, group, *mode, e_FilletHnd_Rays, copy, *first, *GetTagTM(kRoundValType),
                              *GetTagTM(kRayValType)),
                growth);
        return grp.Count() - 1;
    }
    // What is neither an open end nor a corner is refused; a corner is split into the picks of its
    // two sides.
    if (!curs.IsCornPick(copy))
        return -1;
    CurPick<double> in, out;
    curs.CalcCornPicks(in, out, copy);
    return AddThreshZone(group,
                         new RoundZone(*this, group, *mode, e_FilletHnd_Corner, in, out,
                                       *GetTagTM(kRoundValType), *GetTagTM(kRayValType)),
                         growth);
}

void RoundTool::ReduceAngleThresh() {
    if (ZoneGroupCount() == 0)
        return;
    const double thresh = AngleThresh();
    ZoneGroup& grp = GroupM(0);
    bool changed = false;
    // Walks down because the last zone fills a gap: when zone 1 of 0..3 goes, zone 3 moves into
    // its place and has already been tested.
    for (int z = grp.Count() - 1; z >= 0; --z) {
        const auto* round = dynamic_cast<const RoundZone*>(grp[z]);
        if (!round || round->CalcThreshAngle().second >= thresh)
            continue;
        DeleteItemInContFast(grp.items, grp.count, z);
        changed = true;
    }
    if (changed)
        ZonesChanged();
}

bool RoundTool::ExportFillet(Container<HndParam>& out, double /*unused*/) const {
    if (ZoneGroupCount() == 0)
        return false;
    const ZoneGroup& grp = Group(0);
    bool any = false;
    for (int z = 0; z < grp.Count(); ++z) {
        const auto* round = dynamic_cast<const RoundZone*>(grp[z]);
        if (!round || round->HndMode() != e_FilletHnd_SurfEdg)
            continue;
        double v = 0;
        // Reset to 0 on failure, so the record does not depend on what a failed read left in v.
        if (const HndLeg* h = round->ValueHnd(); !h || !h->val.Value(v))
            v = 0;
        out.Add(new HndParam(round->First().Clone(), v), 4);
        any = true;
    }
    return any;
}
