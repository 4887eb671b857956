/*
 * Turns profile curves and rails into geometry in two ways: polygon sets swept along frozen rails,
 * and NURBS surfaces lofted along the rail of one zone. Both hold the division count to its range,
 * wrap the ground axis into 0 .. 7 and append the rail frames to a list the caller owns. The sweep
 * hands each polygon set to a callback and sums the refusals, while the loft only adds surfaces to
 * the caller's set. Mirroring a shape is a separate step, which neither of them runs itself.
 */
#include "servers/modify/meshedit/ProfileSweep.h"

#include <cmath>

#include "architecture/stairs/CRail.h"
#include "foundation/PAxis.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptLeg.h"
#include "tools/framework/zones/ProfileZone.h"

namespace profilesweep {

int RailDivisionsInRange(int v, bool* held) {
    // 0 and -5 become 1, 300 becomes 256, and 40 stays as it is with held false.
    const int c = v < 1 ? 1 : v > kMaxRailDivisions ? kMaxRailDivisions : v;
    if (held)
        *held = c != v;
    return c;
}

bool PrepareShape(Curs& work, const Curs& shape, bool flipH, bool flipV) {
    if (shape.CurCount() == 0)
        return false;
    // The work set must come with its own point store, which is dereferenced here, and with no
    // curves of its own: the loop below treats every curve in it, so one already there would be
    // mirrored too.
    work.AddCurs(*work.PntStore, shape);
    for (int i = 0; i < work.CurCount(); ++i) {
        Cur* c = work.CurAt(i);
        if (!c)
            continue;
        Container<BaseSeg<double>>& segs = c->SegM();
        for (int j = 0; j < segs.Count(); ++j) {
            BaseSeg<double>* s = segs[j];
            if (!s)
                continue;
            s->ClearPnt();
            // Across the unit square's middle: the pivot stays on the same
            // point of the shape.
            if (flipH) {
                // Scaling comes before the move: x = 0.2 goes to -0.2 and then to 0.8. Moving
                // first would give -1.2, outside the unit square.
                s->Scale2D_leg(Vec2<double>(-1, 1));
                s->Move2D_leg(Vec2<double>(1, 0));
            }
            if (flipV) {
                s->Scale2D_leg(Vec2<double>(1, -1));
                s->Move2D_leg(Vec2<double>(0, 1));
            }
        }
        // Points are rebuilt only after all segments of the curve are mirrored, and the box after
        // that, so both follow the final shape.
        BaseSeg<double>::RefreshNoPntCur(*work.PntStore, segs, c->closed != 0);
        c->RefreshBoxRecur();
    }
    return work.CurCount() > 0;
}

namespace {

// The x and y of a frozen shape curve's points, each joint once.
void ShapePoints(const Cur& c, VectorArray<Vec2<double>, double>& out) {
    DynamicArray<Vec3<double>> pts;
    // One division per segment is enough because SweepPolys has already frozen the shape curves
    // into lines.
    BaseSeg<double>::Calc5IsoDivPoints(pts, c.Seg(), 1, c.closed != 0, true);
    out.ReAlloc(0);
    for (int k = 0; k < pts.Count(); ++k)
        out.Add(Vec2<double>(pts[k].x, pts[k].y), pts.Count());
}

// Some frame has a section, and none a size or turn that is not finite: a
// rail whose handles all say 0 would give faces of no area.
bool Sized(const DynamicArray<RailFrame>& frames) {
    // Stays false for an empty frame list, so a rail without frames is skipped as well. Sizes of 0
    // and 0.2 pass, since one section with a size is enough.
    bool some = false;
    for (int f = 0; f < frames.Count(); ++f) {
        const RailFrame& r = frames[f];
        if (!std::isfinite(r.size.x) || !std::isfinite(r.size.y) || !std::isfinite(r.rot))
            return false;
        some = some || r.size.x != 0 || r.size.y != 0;
    }
    return some;
}

void MapSweepUv(Polys& m, const DynamicGrid<int>& grid, const DynamicArray<PlanarUVCS<double>>& caps,
                const PolySweepOptions& o) {
    if (!o.uv || o.uv->Active == 0)
        return;
    // The topology is built anew from the polygons just swept, before the map is begun on them.
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    Polys::Map* map = PrimUvBegin(m, o.uvName && *o.uvName ? o.uvName : "1", *o.uv, 2);
    if (!map)
        return;
    PrimUvGrid(*map, m, grid, *o.uv);
    // A cap with a negative index is left out of the mapping.
    for (int i = 0; i < caps.Count(); ++i)
        if (caps[i].index >= 0)
            map->MapPlanar(caps[i], m, *o.uv);
}

}  // namespace

int SweepPolys(Elements& es, Curs& shape, Curs& rails, const RailHandles& h, const PolySweepOptions& o,
               DynamicArray<CSys<double>>& frames, const std::function<int(Polys&)>& write) {
    // Shape and rails are frozen once, ahead of the loops, because every rail and shape pair reads
    // the frozen segments. An error that is zero, negative or not finite falls back to 0.05.
    shape.FreezeCurs(std::isfinite(o.freezeErr) && o.freezeErr > 0 ? o.freezeErr : 0.05);
    rails.FreezeCurs(RailDivisionsInRange(o.railDivisions));
    const double prop = std::isfinite(o.proportion) && o.proportion > 0 ? o.proportion : 1;
    // A handle of diameter d sizes its section (d, proportion x d).
    DynamicArray<Vec2<double>> sizes;
    // Sizes keep the order of the handles, so one index from h.idx finds a handle's position, size
    // and angle alike. With proportion 0.5 a diameter of 2 gives (2, 1).
    for (int i = 0; i < h.diameters.Count(); ++i)
        sizes.Add(Vec2<double>(h.diameters[i], prop * h.diameters[i]), h.diameters.Count());
    // The double remainder keeps negative values in range: -1 becomes 7, and 9 becomes 1.
    const e_PAxis axis = e_PAxis(((o.groundAxis % 8) + 8) % 8);
    int refused = 0;
    for (int r = 0; r < h.idx.Count() && r < rails.CurCount(); ++r) {
        const Cur* rail = rails.CurAt(r);
        const DynamicArray<int>* idx = h.idx[r];
        if (!rail || !idx)
            continue;
        CRail sweep;
        if (!sweep.AllocCoordSys(*rail, axis, o.alignGround))
            continue;
        // The frames must exist before the handles can size and turn them, and Sized can judge
        // them only after that.
        sweep.SetDimAngleFromHnd(o.handleMode, h.pts, sizes, h.angles, idx->Data(), idx->Count());
        if (!Sized(sweep.frames))
            continue;
        // Frames are reported once per rail, before its sweeps, so they are in the list even when
        // no shape curve yields polygons.
        for (int f = 0; f < sweep.frames.Count(); ++f)
            frames.Add(sweep.frames[f].cs, sweep.frames.Count());
        for (int k = 0; k < shape.CurCount(); ++k) {
            const Cur* c = shape.CurAt(k);
            if (!c)
                continue;
            VectorArray<Vec2<double>, double> profile;
            ShapePoints(*c, profile);
            // Each rail and shape curve pair gets a fresh set, so its UV map and its write stay
            // apart from the others.
            Polys m(es);
            DynamicGrid<int> grid;
            DynamicArray<PlanarUVCS<double>> caps;
            if (!sweep.ExtrudeShapePnts(m, grid, caps, profile, c->closed != 0, o.pivot, o.caps, false))
                continue;
            MapSweepUv(m, grid, caps, o);
            refused += write(m);
        }
    }
    // Zero means that no write was refused, not that something was written: skipped rails and
    // curves add nothing to the sum.
    return refused;
}

void GroundAxes(int viewAxis, Vec3<double>& normal, Vec3<double>& xAxis) {
    // By view axis: the normal's axis and sign, the x axis and its sign.
    static constexpr int kTable[8][4] = {{0, 1, 2, 1},  {1, 1, 0, 1},  {2, 1, 0, -1}, {0, -1, 2, -1},
                                         {1, -1, 0, 1}, {2, -1, 0, 1}, {0, 0, 0, 0},  {0, 0, 0, 0}};
    // Both vectors are cleared first because the table sets just one component of each, and a view
    // axis out of range returns with them zero.
    normal = xAxis = Vec3<double>(0, 0, 0);
    if (viewAxis < 0 || viewAxis >= 8)
        return;
    // View axis 3 reads {0, -1, 2, -1}: the normal becomes (-1, 0, 0) and the x axis (0, 0, -1).
    const int* row = kTable[viewAxis];
    normal[row[0]] = row[1];
    xAxis[row[2]] = row[3];
}

bool LoftZone(Polys& out, const ProfileZone& zone, const Curs& shape, const DynamicArray<int>& closedFlags,
              const LoftOptions& o, DynamicArray<CSys<double>>& frames) {
    Container<BaseSeg<double>> rail;
    if (!zone.ExportRailNSeg(rail, -1) || rail.Count() == 0)
        return false;
    const bool closed = ChainHPick::IsClosed(zone.Chain());
    Vec3<double> normal, xAxis;
    GroundAxes(((o.groundAxis % 8) + 8) % 8, normal, xAxis);
    Container<DynamicArray<CSys<double>>> railFrames;
    NurbsSegment<double>::CreateRail_legacy(railFrames, rail, closed, normal, xAxis, o.alignGround,
                                            RailDivisionsInRange(o.railDivisions));
    for (int s = 0; s < railFrames.Count(); ++s)
        if (const DynamicArray<CSys<double>>* row = railFrames[s])
            for (int f = 0; f < row->Count(); ++f)
                frames.Add((*row)[f], row->Count());
    VectorArray<Vec2<double>, double> keys;
    if (!zone.ExportRadAng(keys))
        return false;
    const double prop = std::isfinite(o.proportion) && o.proportion > 0 ? o.proportion : 1;
    // The caller's set may already hold surfaces, so success is judged by growth and not by the
    // count itself.
    const int before = out.surfs.Count();
    for (int k = 0; k < shape.CurCount(); ++k) {
        const Cur* c = shape.CurAt(k);
        if (!c)
            continue;
        // A flag in closedFlags overrides the curve's own, matched by curve index; curves past the
        // end of that list keep their own flag.
        const bool closedShape = k < closedFlags.Count() ? closedFlags[k] != 0 : c->closed != 0;
        Surf::CreateRailLoft(out.surfs, out.pnts, railFrames, keys, closed, c->Seg(), closedShape, prop,
                             o.pivot);
    }
    return out.surfs.Count() > before;
}

}  // namespace profilesweep
