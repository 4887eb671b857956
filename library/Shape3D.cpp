#include "library/Shape3D.h"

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
