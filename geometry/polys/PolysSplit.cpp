// Polygon sets: faces replaced by triangles or by convex pieces, their
// attributes and UVs carried to every new face.

#include "geometry/mesh/faces/ConvexSplit.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/polys/Polys.h"

namespace {

// A new face over idx with the source's attributes, its UV lists from the
// source's entries at positions (every map gets one), turned to nrm (the
// source's winding normal: a corner's would turn over at a reflex corner)
// when the source had one. A point repeated at once (a bridge's ear) is
// kept once, in the face and its lists alike; -1, nothing added, when
// fewer than three corners are left.
int SplitAddPiece(Polys& set, int src, const DynamicArray<int>& idx, const DynamicArray<int>& positions,
                  const Vec3<double>* nrm) {
    DynamicArray<int> keep, at;
    for (int i = 0; i < idx.Count() && i < positions.Count(); ++i)
        if (keep.Count() == 0 || keep.Last() != idx[i]) {
            keep.Add(idx[i], idx.Count());
            at.Add(positions[i], idx.Count());
        }
    while (keep.Count() > 1 && keep.Last() == keep[0]) {
        keep.Delete(keep.Count() - 1);
        at.Delete(at.Count() - 1);
    }
    if (keep.Count() < 3 || !set.AddPol(keep, 16))
        return -1;
    const int face = set.pols.Count() - 1;
    set.pols[face]->SetElemSketchMat(*set.pols[src]);
    if (set.uvMaps.Count() > 0)
        set.uvMaps.AddUVPol_oldpolpnt(src, at, at.Count(), 16);
    if (nrm)
        set.AlignPolygonUV(face, *nrm);
    return face;
}

// The source gives way to its pieces: its slot and list slots nulled. The
// incidence table no longer matches and is rebuilt on next use.
void SplitRemoveSource(Polys& set, int src) {
    if (set.polTopo.IsBuilt())
        set.polTopo.Reset();
    DynamicArray<int> one;
    one.Add(src, 1);
    set.SetPolNull(one);
}

}  // namespace

int Polys::TriplePolygonUV(int face) {
    Pol* f = face >= 0 && face < pols.Count() ? pols[face] : nullptr;
    if (!f || f->Count() <= 3)
        return 0;
    Pos3 nrm;
    const bool hasNorm = CalcPolWindNormFnc(pnts, f->corners, nrm);
    DynamicArray<Vec3<int>> tris, pos;
    // A face cut only in part keeps its place: the triangles would lose
    // the rest of it.
    if (!f->CalcTriple(tris, pos) || tris.Count() == 0)
        return 0;
    if (polTopo.IsBuilt())
        polTopo.Reset();
    DynamicArray<int> idx, at;
    idx.ReAlloc(3);
    at.ReAlloc(3);
    int made = 0;
    for (int t = 0; t < tris.Count(); ++t) {
        for (int i = 0; i < 3; ++i) {
            idx[i] = tris[t][i];
            at[i] = pos[t][i];
        }
        if (SplitAddPiece(*this, face, idx, at, hasNorm ? &nrm : nullptr) >= 0)
            ++made;
    }
    if (made > 0)
        SplitRemoveSource(*this, face);
    return made;
}

int Polys::_ConvertPolygonUV(DynamicArray<int>& outNew, int face, int maxSides, int mode) {
    Pol* f = face >= 0 && face < pols.Count() ? pols[face] : nullptr;
    if (!f || f->Count() <= 3)
        return 0;
    Pos3 nrm;
    const bool hasNorm = CalcPolWindNormFnc(pnts, f->corners, nrm);
    if ((!f->Is2D() || f->cache.GetM()->Count() != f->Count()) && !f->Alloc2d())
        return 0;
    Pol::Pol2d& p2 = *f->cache.GetM();
    if (!p2.orientSet) {
        p2.acw = CalcAcwOrient2dFnc(p2.pnts);
        p2.orientSet = true;
    }
    Container<DynamicArray<int>> pieces, positions;
    _ConvertPolygon2(pieces, positions, p2.pnts, f->corners, maxSides, mode, p2.acw);
    if (pieces.Count() == 0)
        return 0;
    if (polTopo.IsBuilt())
        polTopo.Reset();
    int made = 0;
    for (int k = 0; k < pieces.Count(); ++k) {
        const int nf = SplitAddPiece(*this, face, *pieces[k], *positions[k], hasNorm ? &nrm : nullptr);
        if (nf < 0)
            continue;
        outNew.Add(nf, 16);
        ++made;
    }
    if (made > 0)
        SplitRemoveSource(*this, face);
    return made;
}
