// The volumes' faces sliced along curves or where other faces meet them:
// each cut face is replaced by the faces its cuts divide it into.

#include "foundation/spatial/BBtree.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// Rows of pieces a slice usually makes, reserved up front.
constexpr int kSlicePieceRows = 128;

// The pieces of made (split from obj) written one by one; the count refused.
int WritePieces(Elements& es, const CutEdgLeg& obj, Polys& made) {
    Container<Polys> pieces;
    ExplodeSplit(pieces, obj, made);
    int refused = 0;
    for (int l = 0; l < pieces.Count(); ++l)
        if (pieces[l])
            refused += WriteModel(es, *pieces[l]);
    return refused;
}

// The frozen curves split where they cross or touch each other, into
// pieces, so crossing slices share their crossing point in a face: a face
// cut by two crossing lines is divided in four. False, pieces left empty,
// when nothing crosses.
bool SplitAtCrossings(Curs& lines, Curs& pieces, double tol) {
    static constexpr e_PAxis kAlong[3] = {e_PAxis_Right, e_PAxis_Top, e_PAxis_Front};
    const int axis = lines.CheckAxis();
    if (axis < 0 || axis > 2)
        return false;
    Container<Index> scratch;
    lines.CutCurs(scratch, tol, kAlong[axis]);
    DynamicArray<int> uncut;
    lines.ExportUnCutsCurI(uncut);
    if (uncut.Count() == lines.CurCount()) {
        lines.ResetCuts();
        return false;
    }
    lines.DivideCutCurs(pieces, true, f_CutCurFlag_None, tol);
    for (int k = 0; k < uncut.Count(); ++k)
        pieces.AddCurEx(*pieces.PntStore, *lines.CurAt(uncut[k]), 4);
    return true;
}

}  // namespace

void AddSplitElems(DynamicArray<int>& gone, const Polys& set, const DynamicArray<int>& split) {
    for (int k = 0; k < split.Count(); ++k)
        if (const Pol* f = split[k] >= 0 && split[k] < set.pols.Count() ? set.pols[split[k]] : nullptr)
            gone.Add(f->elem, 16);
}

int WriteSplitFaces(Elements& es, CutEdgLeg& obj, DynamicArray<int>& gone, bool byPieces, double tol) {
    DynamicArray<int> split;
    Polys made(es);
    obj.splitPolysUV(split, made, false, tol);
    if (split.Count() == 0)
        return 0;
    AddSplitElems(gone, obj, split);
    return byPieces ? WritePieces(es, obj, made) : WriteModel(es, made);
}

void ExplodeSplit(Container<Polys>& pieces, const CutEdgLeg& obj, Polys& made) {
    made.polTopo.AllocPntPolI();
    DynamicArray2D<int> piecePnts;
    piecePnts.ReAllocMem(kSlicePieceRows);
    Container<DynamicArray<int>> pieceEdges;
    obj.explodeSplitPolys(pieces, piecePnts, pieceEdges, made);
}

bool GObj::SlicePolyLine(const Curs& curs, int mode, double freezeTol, double tol) {
    if (!m_geomSet)
        return false;
    Curs frozen(curs);
    Box3<double> box;
    frozen.CalcBox(box);
    frozen.FreezeCurs(freezeTol);
    if (mode == 0 || !m_geom || m_geom->vols.Count() == 0)
        return true;
    Curs pieces;
    const Curs& lines = SplitAtCrossings(frozen, pieces, tol) ? pieces : frozen;

    Elements& es = *m_geomSet;
    int refused = 0;
    DynamicArray<int> gone;
    ForEachVolume(m_geom->vols, [&](CutEdgLeg& obj, const BBtree3d& tree) {
        obj.ReAllocEdgesMem();
        if (!tree.box.IsBoxOverlap(box, tol))
            return;
        CUT_Polys_PolyLines(obj, tree, lines, tol);
        refused += WriteSplitFaces(es, obj, gone, mode != 1, tol);
    });
    return RemoveWhenWritten(es, refused, gone);
}

bool GObj::SliceWithPolygons(const Polys& cutter, double tol) {
    if (!m_geomSet)
        return false;
    int faces = 0;
    for (int k = 0; k < cutter.pols.Count(); ++k)
        faces += cutter.pols[k] ? 1 : 0;
    if (faces == 0 || !m_geom)
        return true;
    CutEdgLeg cut(cutter, false);
    Box3<double> box;
    cut.CalcBox(box);

    Elements& es = *m_geomSet;
    int refused = 0;
    DynamicArray<int> gone;
    ForEachVolume(m_geom->vols, [&](CutEdgLeg& obj, const BBtree3d& tree) {
        if (obj.pols.Count() == 0)
            return;
        if (!tree.box.IsBoxOverlap(box, tol)) {
            // Faces not yet in the host mesh are written even where nothing cuts them.
            bool unwritten = false;
            for (int k = 0; k < obj.pols.Count() && !unwritten; ++k)
                unwritten = obj.pols[k] && obj.pols[k]->elem == -1;
            if (unwritten)
                refused += WriteModel(es, obj);
            return;
        }
        cut.ReAllocEdgesMem();
        obj.ReAllocEdgesMem();
        cut.CUT_A_B(obj, tree, tol);
        refused += WriteSplitFaces(es, obj, gone, false, tol);
    });
    return RemoveWhenWritten(es, refused, gone);
}
