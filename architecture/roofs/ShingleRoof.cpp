/*
 * Sorts library shapes into slots by variant and covers each volume of a roof model with them.
 * BuildShingles walks the volumes with one piece counter for all and stops at the first volume
 * that runs into the limit. BuildVolume picks the sloped faces, numbers them and lays their grids,
 * then collects shared edges as legs and places connectors, start and end pieces and caps, in that
 * order. The face numbers and the topology must exist before the first face is made, as the edge
 * flags are read from them.
 */
#include "architecture/roofs/ShingleRoof.h"

#include <cmath>
#include <numbers>

#include "foundation/system/SysIO.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// Roof faces: normals between 0.001 and pi/2 - 0.001 from up.
constexpr double kRoofFaceLow = 0.001;
// Level faces and walls fall outside this range: they get no grid and do not count as neighbours
// on an edge.
constexpr double kRoofFaceHigh = 1.5697963267948967;

}  // namespace

// ---- shapes and counts

RoofShapes::RoofShapes(const _ParamObj& obj) {
    for (int i = 0; i < obj.Shapes().Count(); ++i) {
        const OldLibFile* f = obj.Shapes()[i];
        if (f && f->CellSKey() == Shape3D::kCellKey)
            Add(static_cast<const Shape3D*>(f));
    }
    // The key is checked before the cast; with another kind of preset the drift is taken as 0.
    const ParamPreset& p = obj.Preset();
    Finish(p.CellSKey() == ShinglesPreset::kCellKey
               ? static_cast<const ShinglesPreset&>(p).Val(ShinglesPreset::kDriftX)
               : 0.0);
}

void RoofShapes::Add(const Shape3D* s) {
    if (!s)
        return;
    // Connectors are all kept, in the order given; shapes of other variants beyond the slots are
    // dropped.
    if (s->variant >= 0 && s->variant < kSlots)
        slot[s->variant] = s;
    else if (s->variant == Shape3D::kConnect)
        connect.Add(s, 4);
}

void RoofShapes::Finish(double driftX) {
    const Shape3D* s = slot[Shape3D::kShingle];
    if (!s)
        return;
    // Staggered rows have no straight side column, so a drift replaces even side shapes that were
    // supplied.
    for (int i : {int(Shape3D::kLeft), int(Shape3D::kRight)})
        if (!slot[i] || driftX != 0)
            slot[i] = s;
}

const Shape3D* RoofShapes::At(int i) const {
    const Shape3D* s = i >= 0 && i < kSlots ? slot[i] : nullptr;
    return s && s->HasGeometry() ? s : nullptr;
}

// The onClip callback survives a reset.
void RoofStatistic::Reset() {
    for (int i = 0; i < kCounters; ++i)
        placed[i] = clipped[i] = 0;
    areas.Reset();
    slopes.Reset();
}

// ---- the object

ShingleRoof::ShingleRoof(Elements& elements, BShapeLibrary* presetLib, BShapeLibrary* shapeLib, void* tool)
    : _ParamObj(elements, presetLib, shapeLib, new ShinglesPreset), m_tool(tool) {}

bool ShingleRoof::CheckRoofPolygonCount(int count) {
    if (count <= kMaxRoofPolygons)
        return true;
    if (SysIO* sys = SysM())
        // The host's message has no title: the title is its first line.
        sys->MessageError("Roof Error!", "Too many roof polygons!");
    return false;
}

bool ShingleRoof::BuildShingles(Polys& out, const CSys<double>& frame, const ShinglesPreset& preset,
                                const RoofShapes& shapes, double tol, RoofStatistic* stat) {
    // This refusal comes before the reset, so stat keeps its old counts.
    if (GeomSet() && GeomSet()->ElemCount() > kMaxElements)
        return false;
    if (stat)
        stat->Reset();
    GObjGeom* g = Geom();
    if (!g)
        return true;
    int pieces = 0;
    bool whole = true;
    // A volume cut short ends the walk, so later volumes stay bare and the user is told once.
    for (int i = 0; i < g->vols.Count() && whole; ++i)
        if (g->vols.objects[i])
            whole = BuildVolume(out, *g->vols.objects[i], frame, preset, shapes, tol, stat, pieces);
    return whole;
}

bool ShingleBuild::TakePiece() {
    // The truncated flag keeps the message to one per volume build, however often a piece is asked
    // for afterwards.
    if (pieces >= ShingleRoof::kMaxPieces) {
        if (!truncated)
            if (SysIO* sys = SysM())
                sys->MessageError("Too many shingle pieces!", "Only part of the roof was covered.");
        truncated = true;
        return false;
    }
    ++pieces;
    return true;
}

void ShingleBuild::Count(int slot, bool clipped) {
    if (!stat || slot < 0 || slot >= RoofStatistic::kCounters)
        return;
    ++stat->placed[slot];
    if (clipped)
        ++stat->clipped[slot];
}

Interval ShingleBuild::Place(Polys& into, const Shape3D& s, const CSys<double>& cs,
                             const Vec3<double>& size) {
    const Interval iv = const_cast<Shape3D&>(s)._TransfShape(into, cs, size, 0);
    // Limited to the polygons just added, because earlier ones already carry indices of the
    // output's materials.
    into.RemapMat(iv, s.materials);
    return iv;
}

bool ShingleRoof::BuildVolume(Polys& out, Polys& vol, const CSys<double>& frame, const ShinglesPreset& preset,
                              const RoofShapes& shapes, double tol, RoofStatistic* stat, int& pieces) {
    ShingleBuild b{out, vol, frame, preset, shapes, tol, stat, pieces};
    const Vec3<double> up = b.Up();
    if (up.IsZero())
        return true;
    vol.ExportOrientedPoly(b.roofFaces, up, kRoofFaceHigh, kRoofFaceLow);
    // The inverse of roofFaces: faceNumber[roofFaces[k]] is k, and -1 marks polygons that are not
    // roof faces.
    b.faceNumber.ReAlloc(vol.pols.Count());
    for (int i = 0; i < vol.pols.Count(); ++i)
        b.faceNumber[i] = -1;
    for (int k = 0; k < b.roofFaces.Count(); ++k)
        b.faceNumber[b.roofFaces[k]] = k;
    if (!vol.polTopo.IsBuilt())
        vol.polTopo.AllocPntPolI();

    for (int k = 0; k < b.roofFaces.Count() && !b.truncated; ++k) {
        RoofPolygon* rp = new RoofPolygon;
        // Added even if MakePolygon fails, so that polygons[k] keeps matching roofFaces[k].
        b.polygons.Add(rp, b.roofFaces.Count());
        if (b.MakePolygon(*rp, b.roofFaces[k]))
            b.CreateRegLeftRighShingles(*rp);
        if (stat) {
            // Recorded for failed faces too, which keep slope 0.
            stat->areas.Add(vol.CalculatePolygonArea(b.roofFaces[k]), b.roofFaces.Count());
            stat->slopes.Add(rp->slope, b.roofFaces.Count());
        }
    }

    // Legs, one per edge, shared through per-point lists of ridges, hips
    // and barges.
    Container<RoofEdgeLeg> legs;
    Container<DynamicArray<int>> at;
    at.ReAlloc(vol.pnts.Count());
    for (int k = 0; k < b.polygons.Count(); ++k) {
        const RoofPolygon& rp = *b.polygons[k];
        const int n = rp.outer.Count();
        for (int e = 0; e < n; ++e) {
            const int p = rp.outer[e], q = rp.outer[(e + 1) % n];
            if (p == q)
                continue;
            bool found = false;
            const DynamicArray<int>& lp = *at[p];
            const DynamicArray<int>& lq = *at[q];
            // A leg is listed at its two end points, so an index found in both lists is the leg of
            // this very edge, made by a neighbouring face.
            for (int i = 0; i < lp.Count() && !found; ++i)
                for (int j = 0; j < lq.Count() && !found; ++j)
                    found = lp[i] == lq[j];
            if (found)
                continue;
            // Legs listed nowhere (plain edges, valleys) are still made once
            // per face edge; they place nothing.
            RoofEdgeLeg* leg = new RoofEdgeLeg;
            b.MakeLeg(*leg, p, q);
            legs.Add(leg, 16);
            // The range test relies on the enum order: ridge, hip and the two barges are 1 to 4.
            if (leg->kind >= RoofEdgeLeg::kRidge && leg->kind <= RoofEdgeLeg::kBargeRight) {
                at[p]->Add(legs.Count() - 1, 4);
                at[q]->Add(legs.Count() - 1, 4);
            }
        }
    }
    for (int p = 0; p < at.Count() && !b.truncated; ++p)
        if (at[p]->Count() > 1)
            b.CreateConnectShingle(legs, *at[p], p);
    // Each leg comes up once at each end, with the number of legs meeting there. The legs are
    // writable here, before the caps below read them.
    for (int p = 0; p < at.Count(); ++p)
        for (int i = 0; i < at[p]->Count(); ++i)
            b.CreateRidgeStartEndShingle(*legs[(*at[p])[i]], p, at[p]->Count());
    for (int i = 0; i < legs.Count() && !b.truncated; ++i)
        if (legs[i]->kind >= RoofEdgeLeg::kRidge && legs[i]->kind <= RoofEdgeLeg::kBargeRight)
            b.CreateRidgeShingle(*legs[i]);
    return !b.truncated;
}
