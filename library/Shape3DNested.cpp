// Nested instances of a 3-D shape: the shapes they name, read once per top
// shape into its cache, moved through the placement of the shape holding
// them and placed in turn, as deep as the bound allows.

#include <cstring>
#include <exception>

#include "library/Shape3D.h"

namespace {

const char* Text(const DynamicString<char>& s) {
    const char* t = s.GetString();
    return t ? t : "";
}

}  // namespace

bool Shape3D::LoadInstanceFile(const char* root, const ShpInst& inst) {
    const int kind = inst.kind;
    if (kind < 0 || kind >= kLibKindCount || kLibDesc[kind].fileClass != 2)
        return false;
    const char* folder = Text(inst.folder);
    const char* part = Text(inst.part);
    // Texts from a polygon's tags or a file: a separator or ".." would
    // reach outside the library.
    if ((folder[0] && !IsPlainLibName(folder)) || !IsPlainLibName(part))
        return false;
    return LoadFile(root, folder, part);
}

Shape3D& Shape3D::Top() {
    Shape3D* s = this;
    while (s->m_placingParent)
        s = s->m_placingParent;
    return *s;
}

Shape3D::PlaceScope::PlaceScope(Shape3D& s) : m_top(s.Top()) {
    if (m_top.m_placeDepth++ == 0) {
        m_top.m_nestPlaced = 0;
        m_top.m_nestCut = false;
    }
}

Shape3D::PlaceScope::~PlaceScope() {
    if (--m_top.m_placeDepth != 0 || !m_top.m_nestCut || m_top.m_nestTold || std::uncaught_exceptions() > 0)
        return;
    // Once per shape: a shape placed again and again would tell again and
    // again.
    m_top.m_nestTold = true;
    if (SysIO* sys = SysM()) {
        DynamicString<char> path;
        m_top.id.RenderAbsPath(path, m_top.root.GetString());
        sys->MessageWarning(
            "Nested shape instances too deep, reaching their own shape or too many were not "
            "placed:",
            path.GetString());
    }
}

Shape3D* Shape3D::GetInstanceShapeBuffered(const ShpInst& inst) {
    Container<Shape3D>& cache = cacheOwner ? *cacheOwner : instanceCache;
    for (int i = 0; i < cache.Count(); ++i)
        if (cache[i] && cache[i]->IsEqualPresetPath(inst))
            return cache[i];
    Shape3D* s = new Shape3D(elements, inst.kind);
    cache.Add(s, 8);
    s->cacheOwner = &cache;
    // A failed read stays in the cache, invalid, and is not tried again.
    s->LoadInstanceFile(root.GetString(), inst);
    // The identity the instance gave, also when the read refused it.
    s->id.kind = inst.kind;
    s->id.folder.SetString(Text(inst.folder));
    s->id.name.SetString(Text(inst.part));
    return s;
}

void Shape3D::TransfShpInstPivotsCSys(const ShapeDestIntervals& dst, ShpInst& inst,
                                      const CSys<double>& cs) const {
    const auto place = [&](Vec3<double> p) {
        TransfPntsSrcDest(p, dst);
        Vec3<double> w;
        cs.CalcPntIjkToWorld(w, p);
        return w;
    };
    for (int k = 0; k < inst.points.Count(); ++k)
        inst.points[k] = place(inst.points[k]);
    const CSys<double> was = inst.cs;
    if (inst.kind == 8) {
        // Elements keep their size: their frame only turns with the parent.
        CSys<double> unit = cs;
        unit.Normalize();
        inst.cs.O = place(was.O);
        unit.CalcVectorIjkToWorld(inst.cs.I, was.I);
        unit.CalcVectorIjkToWorld(inst.cs.J, was.J);
        unit.CalcVectorIjkToWorld(inst.cs.K, was.K);
    } else {
        const Vec3<double> o = place(was.O);
        inst.cs.O = o;
        inst.cs.I = place(was.O + was.I * inst.size.x) - o;
        inst.cs.J = place(was.O + was.J * inst.size.y) - o;
        inst.cs.K = place(was.O + was.K * inst.size.z) - o;
        inst.cs.CalcDim(inst.size);
        inst.cs.Normalize();
    }
    inst.AllocBox();
}

int Shape3D::AdoptMaterial(const BMaterial& m) {
    const char* name = m.m_val.GetString();
    for (int i = 0; i < materials.Count(); ++i) {
        const char* have = materials[i] ? materials[i]->m_val.GetString() : nullptr;
        if (materials[i] && std::strcmp(have ? have : "", name ? name : "") == 0)
            return i;
    }
    BMaterial* copy = new BMaterial;
    copy->m_val.SetString(name ? name : "");
    copy->m_color = m.m_color;
    materials.Add(copy, 8);
    return materials.Count() - 1;
}

void Shape3D::PlaceNested(Polys& out, const CSys<double>& cs, const ShapeDestIntervals& dst, int mode,
                          const DynamicArray<int>* instSel) {
    const int nestedMode = mode == 2 ? 1 : mode;
    const int n = instSel ? instSel->Count() : polys.shpInsts.Count();
    if (n == 0 || mode == 1 || mode < 0 || mode > 3)
        return;
    Shape3D& top = Top();
    int depth = 0;
    for (Shape3D* s = this; s->m_placingParent; s = s->m_placingParent)
        ++depth;
    for (int k = 0; k < n; ++k) {
        const int i = instSel ? (*instSel)[k] : k;
        const ShpInst* src = i >= 0 && i < polys.shpInsts.Count() ? polys.shpInsts[i] : nullptr;
        if (!src)
            continue;
        bool refused = depth + 1 > kMaxNestDepth || top.m_nestPlaced >= kMaxNestedPlacements;
        // A shape reaching itself through its instances.
        for (const Shape3D* s = this; s && !refused; s = s->m_placingParent)
            refused = s->IsEqualPresetPath(*src);
        if (refused) {
            top.m_nestCut = true;
            continue;
        }
        Shape3D* shape = GetInstanceShapeBuffered(*src);
        if (!shape || !shape->valid)
            continue;
        if (shape->m_placingParent) {
            top.m_nestCut = true;
            continue;
        }
        ++top.m_nestPlaced;
        ShpInst inst(*src);
        TransfShpInstPivotsCSys(dst, inst, cs);
        const int before = out.pols.Count();
        shape->m_placingParent = this;
        try {
            shape->_TransfShpInstPolysOut(out, inst, nestedMode);
        } catch (...) {
            shape->m_placingParent = nullptr;
            throw;
        }
        shape->m_placingParent = nullptr;
        // Its faces name its surfaces: they become this shape's.
        DynamicArray<int> map;
        map.ReAlloc(shape->materials.Count());
        for (int m = 0; m < shape->materials.Count(); ++m)
            map[m] = shape->materials[m] ? AdoptMaterial(*shape->materials[m]) : -1;
        for (int f = before; f < out.pols.Count(); ++f) {
            Pol* p = out.pols[f];
            if (p && p->mat >= 0)
                p->mat = p->mat < map.Count() ? map[p->mat] : -1;
        }
    }
}
