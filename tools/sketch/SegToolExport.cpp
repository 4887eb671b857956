/*
 * Reads the distances of the zones in group 0 out as offsets. The curve segments are numbered
 * first, because the loop over the zones uses those numbers as indexes into offsets.
 */
#include "data_structures/cell/Tag.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/sketch/SegTool.h"

bool SegTool::ExportOffsetParam(DynamicArray<int>& segIds, DynamicArray<double>& offsets,
                                Container<HndParam>& edges, double tol) {
    const GObj* obj = Obj();
    GObjGeom* geom = obj ? obj->Geom() : nullptr;
    if (geom) {
        geom->curs.SetUniqueSegID(segIds);
        // Without segments the caller's offsets stay as they were.
        if (segIds.Count() > 0) {
            offsets.ReAlloc(segIds.Count());
            for (double& o : offsets)
                o = 0;
        }
    }
    // Comes after the numbering, so a tool without zone groups still gives the caller ids and
    // zeroed offsets.
    if (ZoneGroupCount() < 1)
        return false;
    bool exported = false;
    const ZoneGroup& grp = Group(0);
    for (int z = 0; z < grp.Count(); ++z) {
        const auto* zone = dynamic_cast<const SegValZone*>(grp[z]);
        const GeomPick<double>* pick = zone ? zone->Pick() : nullptr;
        if (!pick)
            continue;
        double d = 0;
        if (const HndLeg* h = zone->Hnd(); !h || !h->val.Value(d))
            d = 0;
        if (pick->IsCurSegI()) {
            // The segment's number is the id its curve set just gave it.
            const BaseSeg<double>* seg = geom ? obj->PickSeg(*pick) : nullptr;
            const int i = seg ? seg->id : -1;
            // Skips a segment that was not found or whose id lies outside the array.
            if (i < 0 || i >= offsets.Count())
                continue;
            // The bounds are strict: with tol 0.01 a value of 0.005 becomes 0 and 0.01 stays. If
            // two zones share a segment, the later one overwrites the earlier.
            offsets[i] = -tol < d && d < tol ? 0.0 : d;
            exported = true;
        } else if (pick->IsSurfEdgI()) {
            edges.Add(new HndParam(pick->Clone(), d), 4);
            exported = true;
        }
    }
    return exported;
}
