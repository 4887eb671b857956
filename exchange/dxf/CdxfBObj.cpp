/*
 * Turns the parser's callbacks into DxfEntity objects, which are appended to the open block or,
 * outside a block, to the top-level list. Vertices and control points arrive in callbacks of their
 * own and extend the last entity of that same list, so they depend on the callback that came just
 * before. An entity's layer name becomes an index when its callback runs, so the layers must have
 * been added by then. Shapes with an extrusion are built around a local origin and carry a
 * coordinate system that places them. Nothing is drawn here; the collected entities are built
 * later.
 */
#include "exchange/dxf/CdxfBObj.h"

#include <dxflib/dl_attributes.h>
#include <dxflib/dl_entities.h>
#include <dxflib/dl_extrusion.h>

#include <cmath>
#include <numbers>

#include "exchange/dxf/DxfColors.h"

namespace {

using V3 = Vec3<double>;

// A zero vector stays zero instead of being divided by its length.
V3 Normalised(const V3& v) {
    const double l = v.Length();
    return l > 0 ? v * (1.0 / l) : V3();
}

V3 Cross(const V3& a, const V3& b) {
    return V3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Rad(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

}  // namespace

CdxfBObj::CdxfBObj(Elements& /*elements*/) {}

Container<DxfEntity>& CdxfBObj::Target() {
    // addBlock sets currentBlock to the index of the block it has just added, so the open block is
    // the last one.
    return currentBlock >= 0 && blocks.Count() > 0 ? blocks.Last()->entities : entities;
}

bool CdxfBObj::Append(DxfEntity* e) {
    // The count runs over top-level and block entities together and is never reset, so the bound
    // applies to the file as a whole. Append owns e from here on: past the bound it is deleted,
    // and the caller must not touch it again.
    if (++m_entityCount > kDxfMaxEntities) {
        overLimit = true;
        delete e;
        return false;
    }
    Container<DxfEntity>& t = Target();
    t.Add(e, t.Count() > 0 ? t.Count() : 16);
    return true;
}

int CdxfBObj::CalcLyrIndex(const std::string& name) const {
    for (int i = 0; i < layers.Count(); ++i)
        if (layers[i]->name == name)
            return i;
    // An unknown name falls to the first layer. With an empty table the index 0 still comes true,
    // because AddDefaultLayer later puts a layer there.
    return 0;
}

int CdxfBObj::CalcSketchColor(int c, int i) const {
    DynamicArray<int> sketch;
    for (int k = 0; k < layers.Count(); ++k)
        sketch.Add(layers[k]->sketch, layers.Count());
    return ::CalcSketchColor(c, i, sketch.data, sketch.Count());
}

void CdxfBObj::CalcOCS(CSys<double>& cs, const V3& n) {
    const double e = 1.0 / 64;
    // World Y crossed with n gives the X axis when n lies within 1/64 of the Z axis in both x and
    // y; otherwise it is world Z crossed with n, which would shrink to nothing near Z. For n = (0,
    // 0, 1) the axes are the world's; for n = (0, 0, -1) they are I = (-1, 0, 0), J = (0, 1, 0), K
    // = (0, 0, -1).
    V3 ax = std::fabs(n.x) < e && std::fabs(n.y) < e ? V3(n.z, 0, -n.x) : V3(-n.y, n.x, 0);
    ax = Normalised(ax);
    const V3 ay = Normalised(Cross(n, ax));
    cs.I = ax;
    cs.J = ay;
    cs.K = Normalised(Cross(ax, ay));
}

void CdxfBObj::CalcEntityCS(CSys<double>& cs, const V3& p, bool worldCentre) {
    V3 n(0, 0, 1);
    if (const DL_Extrusion* x = getExtrusion(); x && x->getDirection()) {
        const double* d = x->getDirection();
        // Rounding to single precision comes before the axes are derived, so it also decides on
        // which side of the 1/64 test a direction falls.
        n = V3(double(float(d[0])), double(float(d[1])), double(float(d[2])));
    }
    CalcOCS(cs, n);
    // A centre in the object system is carried along the new axes: with extrusion (0, 0, -1), the
    // centre (2, 3, 0) becomes the world origin (-2, 3, 0).
    cs.O = worldCentre ? p : cs.I * p.x + cs.J * p.y + cs.K * p.z;
}

void CdxfBObj::AddDefaultLayer() {
    if (layers.Count() > 0)
        return;
    auto* l = new DxfLyr;
    l->name = "0";
    // DXF colour 7 is one of the fixed pairs and gives sketch colour 12, so no layer colours are
    // needed for the call.
    l->sketch = ::CalcSketchColor(7, -1, nullptr, 0);
    layers.Add(l, 1);
}

void CdxfBObj::addLayer(const DL_LayerData& data) {
    auto* l = new DxfLyr;
    l->name = data.name;
    // Index -1 names no layer, so a layer whose own colour is "by layer" (256) ends as 13 instead
    // of looking itself up.
    l->sketch = CalcSketchColor(getAttributes().getColor(), -1);
    layers.Add(l, layers.Count() > 0 ? layers.Count() : 8);
}

void CdxfBObj::addBlock(const DL_BlockData& data) {
    blocks.Add(new DxfBlock(data.name), blocks.Count() > 0 ? blocks.Count() : 8);
    currentBlock = blocks.Count() - 1;
    m_polylineOpen = false;
}

void CdxfBObj::endBlock() {
    // Entities that follow go to the top-level list again.
    currentBlock = -1;
    m_polylineOpen = false;
}

void CdxfBObj::addLine(const DL_LineData& d) {
    m_polylineOpen = false;
    auto* e = new DxfEntity(Layer(), false, nullptr);
    e->segments.Add(new NurbsSegment<double>(V3(d.x1, d.y1, d.z1), V3(d.x2, d.y2, d.z2)), 1);
    Append(e);
}

void CdxfBObj::add3dFace(const DL_3dFaceData& d) {
    m_polylineOpen = false;
    // A triangle comes as a face whose fourth corner repeats the third exactly. The repeat is
    // dropped, so the vertex list has three corners and not a doubled one.
    const bool three = d.x[3] == d.x[2] && d.y[3] == d.y[2] && d.z[3] == d.z[2];
    std::vector<V3> v;
    for (int i = 0; i < (three ? 3 : 4); ++i)
        v.emplace_back(d.x[i], d.y[i], d.z[i]);
    Append(new DxfEntity(Layer(), std::move(v), nullptr));
}

void CdxfBObj::addArc(const DL_ArcData& d) {
    m_polylineOpen = false;
    CSys<double> cs;
    CalcEntityCS(cs, V3(d.cx, d.cy, d.cz), false);
    auto* e = new DxfEntity(Layer(), false, &cs);
    // The end points are taken around the local origin in the XY plane; centre and tilt come from
    // cs alone.
    const V3 s(d.radius * std::cos(Rad(d.angle1)), d.radius * std::sin(Rad(d.angle1)), 0);
    const V3 t(d.radius * std::cos(Rad(d.angle2)), d.radius * std::sin(Rad(d.angle2)), 0);
    Container<BaseSeg<double>> pieces;
    NurbsSegment<double>::ArcCS(pieces, s, t);
    for (int i = 0; i < pieces.Count(); ++i)
        e->segments.Add(NurbsSegment<double>::CloneNSeg(*pieces[i]), 4);
    Append(e);
}

void CdxfBObj::addCircle(const DL_CircleData& d) {
    m_polylineOpen = false;
    CSys<double> cs;
    CalcEntityCS(cs, V3(d.cx, d.cy, d.cz), false);
    auto* e = new DxfEntity(Layer(), false, &cs);
    Container<BaseSeg<double>> pieces;
    NurbsSegment<double>::CircleCS(pieces, d.radius);
    for (int i = 0; i < pieces.Count(); ++i)
        e->segments.Add(NurbsSegment<double>::CloneNSeg(*pieces[i]), 4);
    Append(e);
}

void CdxfBObj::addEllipse(const DL_EllipseData& d) {
    m_polylineOpen = false;
    CSys<double> cs;
    CalcEntityCS(cs, V3(d.cx, d.cy, d.cz), true);
    const V3 m(d.mx, d.my, d.mz);
    const double a = m.Length();
    cs.I = Normalised(m);
    cs.J = Normalised(Cross(cs.K, cs.I));
    auto* e = new DxfEntity(Layer(), false, &cs);
    Container<BaseSeg<double>> pieces;
    NurbsSegment<double>::EllipseCS(pieces, a, d.ratio * a);
    for (int i = 0; i < pieces.Count(); ++i)
        e->segments.Add(NurbsSegment<double>::CloneNSeg(*pieces[i]), 4);
    Append(e);
}

void CdxfBObj::addPolyline(const DL_PolylineData& d) {
    m_polylineOpen = false;
    // Bit 64 (a polyface mesh) collects a vertex list. Otherwise the flags are compared whole: 0,
    // 1 and 8 open a curve, closed for 1, and another value such as 16 adds no entity and leaves
    // m_polylineOpen false, so addVertex ignores the vertices that follow.
    if (d.flags & 64) {
        m_polylineOpen = Append(new DxfEntity(Layer(), std::vector<V3>(), nullptr));
    } else if (d.flags == 0 || d.flags == 1 || d.flags == 8) {
        m_polylineOpen = Append(new DxfEntity(Layer(), (d.flags & 1) != 0, nullptr));
    }
}

void CdxfBObj::addVertex(const DL_VertexData& d) {
    Container<DxfEntity>& t = Target();
    if (!m_polylineOpen || t.Count() == 0)
        return;
    DxfEntity* e = t.Last();
    const V3 v(d.x, d.y, d.z);
    if (e->kind == DxfEntity::kVertices) {
        if (e->vertices.size() >= size_t(kDxfMaxEntityPoints)) {
            overLimit = true;
            return;
        }
        e->vertices.push_back(v);
        return;
    }
    if (e->kind != DxfEntity::kCurve)
        return;
    if (e->segments.Count() >= kDxfMaxEntityPoints) {
        overLimit = true;
        return;
    }
    if (e->segments.Count() == 0) {
        // One vertex makes no segment yet, so it is held as a segment from v to v. Vertices A, B,
        // C give AA, then AB, then AB and BC. A repeated vertex is absorbed the same way: A, B, B,
        // C passes through BB and also ends as AB and BC.
        e->segments.Add(new NurbsSegment<double>(v, v), 16);
        return;
    }
    NurbsSegment<double>* last = e->segments.Last();
    V3 first;
    last->PC(0).CalcCp(first);
    V3 end;
    last->PC(last->Count() - 1).CalcCp(end);
    // A segment of no length (the first vertex's) takes v as its end.
    if (first == end) {
        e->segments.Replace(new NurbsSegment<double>(first, v), e->segments.Count() - 1);
        return;
    }
    e->segments.Add(new NurbsSegment<double>(end, v), e->segments.Count());
}

void CdxfBObj::addSpline(const DL_SplineData& d) {
    m_polylineOpen = false;
    auto* e = new DxfEntity(Layer(), false, nullptr);
    e->spline = std::make_unique<DxfSpline>();
    const long long deg = static_cast<long long>(d.degree);
    // Widening first keeps the addition from overflowing, and the second remainder lifts a
    // negative result: 3 stays 3, 5 gives 1 and -5 gives 3.
    e->spline->degree = int(((deg + 4) % 4 + 4) % 4);
    Append(e);
}

void CdxfBObj::addControlPoint(const DL_ControlPointData& d) {
    Container<DxfEntity>& t = Target();
    if (t.Count() == 0 || !t.Last()->spline)
        return;
    DxfSpline& s = *t.Last()->spline;
    if (s.cps.size() >= size_t(kDxfMaxEntityPoints)) {
        overLimit = true;
        return;
    }
    // Stored in homogeneous form: the point (2, 4, 0) with weight 0.5 becomes (1, 2, 0, 0.5).
    s.cps.emplace_back(d.x * d.w, d.y * d.w, d.z * d.w, d.w);
}

void CdxfBObj::addInsert(const DL_InsertData& d) {
    m_polylineOpen = false;
    const double a = Rad(d.angle);
    // The scales go into the axes' lengths, so this system need not be orthonormal: angle 90 with
    // sx = 2 gives I = (0, 2, 0) up to rounding. The block is kept by name and looked up when the
    // entity is built.
    CSys<double> cs(V3(std::cos(a), std::sin(a), 0) * d.sx, V3(-std::sin(a), std::cos(a), 0) * d.sy,
                    V3(0, 0, d.sz), V3(d.ipx, d.ipy, d.ipz));
    Append(new DxfEntity(Layer(), d.name, &cs));
}
