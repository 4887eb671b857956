#pragma once
// Patches on the weighted net (SurfPatchCoons.h, SurfPatchIso.h,
// SurfPatchNet.h): the builders replace net and knots; on success the box
// follows and the projection tree of the old net is dropped. Included only
// by NurbsSurface.cpp.

#include "geometry/surface/NurbsSurface.h"
#include "geometry/surface/SurfPatchCoons.h"
#include "geometry/surface/SurfPatchIso.h"
#include "geometry/surface/SurfPatchNet.h"

template <class T>
bool NurbsSurface<T>::AllocPatchCoons(const Container<Seg>& u, const Container<Seg>& v) {
    if (!Patch_SegU_SegV_coons(this->net, this->knotU, this->knotV, u, v))
        return false;
    this->tree.ResetObj();
    this->RefreshBox();
    return true;
}

template <class T>
bool NurbsSurface<T>::AllocPatchIso(const Container<Seg>& u, const Container<Seg>& v) {
    if (!Patch_SegU_SegV_iso(this->net, this->knotU, this->knotV, u, v))
        return false;
    this->tree.ResetObj();
    this->RefreshBox();
    return true;
}

template <class T>
bool NurbsSurface<T>::AllocPatchRefine(const Container<Seg>& u, const Container<Seg>& v,
                                       const DynamicGrid<Vec3<T>>& cross, double tol, bool refs) {
    if (!Patch_SegU_SegV_leg(this->net, this->knotU, this->knotV, u, v, cross, tol, refs))
        return false;
    this->tree.ResetObj();
    this->RefreshBox();
    return true;
}
