/*
 * Keeps a 3-D shape's contents and the lists derived from them in step. Reset empties the shape
 * and RefreshGeometry recomputes its box; both end in MarkPlacementDirty, since the pattern groups
 * hold indices into polygons that may be gone. Ready turns a general file object into a shape only
 * when it is valid and has polygons or instances.
 */
#include "library/Shape3D.h"

// polys may refer to m_ownElements, which must therefore stay declared before polys in the class.
Shape3D::Shape3D(Elements* elements, int kind)
    : Shape(elements, kind), polys(elements ? *elements : m_ownElements) {}

Shape3D::~Shape3D() = default;

void Shape3D::MarkPlacementDirty() {
    m_src.Reset();
    m_srcValid = false;
    patternSorted = false;
    startPolys.Reset();
    endPolys.Reset();
    patternPolys.Reset();
    wholePolys.Reset();
    startInsts.Reset();
    endInsts.Reset();
    patternInsts.Reset();
    wholeInsts.Reset();
}

void Shape3D::Reset() {
    polys.Reset();
    materials.Reset();
    outline.Reset();
    refPoints.Reset();
    for (auto& p : srcPivots)
        p.Reset();
    patternRange = Range<double>(0.0, 1.0);
    subType = kSubOpen;
    variant = -1;
    dim = Vec3<double>(1.0, 1.0, 1.0);
    box = Box3<double>();
    valid = false;
    // Files read for the old nested instances may have changed since.
    instanceCache.Reset();
    MarkPlacementDirty();
}

void Shape3D::RefreshGeometry() {
    box = Box3<double>();
    polys.CalcBoxPrecise(box);
    MarkPlacementDirty();
}

bool Shape3D::ShapeExtent(Vec3<double>& out) const {
    if (!valid)
        return false;
    out = dim;
    return true;
}

Shape3D* Shape3D::Ready(OldLibFile* f) {
    if (!f || !f->IsInherited(Shape3D::kCellKey))
        return nullptr;
    Shape3D* s = static_cast<Shape3D*>(f);
    return s->valid && s->IsPresetValid() ? s : nullptr;
}

void Shape3D::thumbXY(int& a, int& b) const {
    if (id.kind >= 0 && id.kind <= 7) {
        a = 0;
        b = 1;
    }
}
