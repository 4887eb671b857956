// A polygon island trimmed by the other faces: cut against them, the piece
// under the pick dropped and the others written in place of the cut faces.

#include "foundation/spatial/BBtree.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CutEdgLeg.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/PolPick.h"

namespace {

// The piece the pick drops: one of its faces belongs to the picked
// element, and that element is new (-1) or that face has the pick position
// inside it and on its plane.
bool IsPickedPiece(Polys& piece, int elem, const Vec3<double>& pos, double tol) {
    const bool located = pos.x != PolPick<double>::kUnsetT;
    for (int k = 0; k < piece.pols.Count(); ++k) {
        Pol* f = piece.pols[k];
        if (!f || f->elem != elem)
            continue;
        if (elem == -1)
            return true;
        if (located && (f->Is2D() || f->Alloc2d()) && f->IsPntOnPolygonCS(pos, tol) &&
            f->IsPntInsidePolygon(pos, tol))
            return true;
    }
    return false;
}

}  // namespace

bool GObj::TrimPolygon(BWrap* /*wrap*/, const PolPick<double>& pick, double tol) {
    if (!m_geomSet)
        return false;
    if (!m_geom)
        return true;
    Polys& ps = m_geom->polys;
    const int picked = pick.ItemI();
    if (picked < 0 || picked >= ps.pols.Count() || !ps.pols[picked])
        return true;
    Elements& es = *m_geomSet;

    if (!ps.polTopo.IsBuilt())
        ps.polTopo.AllocPntPolI();
    DynamicArray<int> island, rest;
    ps.CalculateConnected_slow(island, &rest, picked);
    Polys islandSet(es), restSet(es);
    ps.ExportPolysUVslow(islandSet, island);
    ps.ExportPolysUVslow(restSet, rest);
    CutEdgLeg a(islandSet, false), b(restSet, false);
    CutEdgLeg::FaceTree tree;
    tree.AllocVolumesBBtree(b.pols);
    a.CUT_A_B(b, tree, tol);
    DynamicArray<int> split;
    Polys made(es);
    a.splitPolysUV(split, made, true, tol);
    if (split.Count() == 0)
        return true;
    DynamicArray<int> gone;
    for (int k = 0; k < split.Count(); ++k)
        if (const Pol* f = split[k] >= 0 && split[k] < a.pols.Count() ? a.pols[split[k]] : nullptr)
            gone.Add(f->elem, 16);

    // Pieces meet across cut edges only: the two sides of a cut share its
    // points, so a split through shared points would keep them together.
    Container<Polys> pieces;
    ExplodeSplit(pieces, a, made);
    const int elem = ps.pols[picked]->elem;
    int refused = 0;
    for (int l = 0; l < pieces.Count(); ++l)
        if (pieces[l] && !IsPickedPiece(*pieces[l], elem, pick.pos, tol))
            refused += WriteModel(es, *pieces[l]);
    return RemoveWhenWritten(es, refused, gone);
}
