/*
 * Each method passes the surface's own net and both knot vectors, through their mutable accessors,
 * to a free patch builder, with the segments of u before those of v. The builder's verdict becomes
 * the return value. A refusal returns before RefreshBox, so the box is recomputed only from a net
 * the builder has accepted.
 */
#pragma once
// Patches on either net (SurfPatchCoons.h, SurfPatchIso.h, SurfPatchNet.h):
// the builders replace net and knots; on success the box follows. Included
// only by NetSurfaceBodies.h.

#include "geometry/surface/nurbs/NetSurface.h"
#include "geometry/surface/patch/SurfPatchCoons.h"
#include "geometry/surface/patch/SurfPatchIso.h"
#include "geometry/surface/patch/SurfPatchNet.h"

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::AllocPatchCoons(const Container<Seg>& u, const Container<Seg>& v) {
    if (!Patch_SegU_SegV_coons(NetM(), this->KnotUM(), this->KnotVM(), u, v))
        return false;
    RefreshBox();
    return true;
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::AllocPatchIso(const Container<Seg>& u, const Container<Seg>& v) {
    if (!Patch_SegU_SegV_iso(NetM(), this->KnotUM(), this->KnotVM(), u, v))
        return false;
    RefreshBox();
    return true;
}

// The values cross, tol and refs go to the builder unchecked.
template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::AllocPatchRefine(const Container<Seg>& u, const Container<Seg>& v,
                                                 const DynamicGrid<Vec3<T>>& cross, double tol, bool refs) {
    if (!Patch_SegU_SegV_leg(NetM(), this->KnotUM(), this->KnotVM(), u, v, cross, tol, refs))
        return false;
    RefreshBox();
    return true;
}
