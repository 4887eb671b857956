// Volume sets: a new object added to, subtracted from, intersected with or
// cutting the objects, one object at a time. Both sides are cut against
// each other, split and exploded into pieces; each piece is classified once
// against the other side and the mode decides what stays. Uncut faces
// follow the piece they hang on. An object and a new object that do not
// cross but lie one inside the other are taken or left whole.

#include <memory>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/CutEdgLegWork.h"

namespace {

// What the mode does with a piece.
enum CvbAct : int32_t {
    CvbIgnore,
    CvbKeep,            // an object's piece stays (with the faces hanging on it)
    CvbRemove,          // an object's piece goes (with the faces hanging on it)
    CvbConsume,         // the new object's piece goes with the faces hanging on it
    CvbChoose,          // the new object's piece stays
    CvbChooseFlipTake,  // reversed, with the faces hanging on it reversed too
    CvbAddTake,         // straight to the result, with the faces hanging on it
    CvbAdd,             // straight to the result
};

// Column of a classification code: inside, outside, same way, opposite way.
int CvbColumn(int code) {
    switch (code) {
        case 2:
            return 0;
        case 3:
            return 2;
        case 5:
            return 3;
        default:
            return 1;
    }
}

CvbAct CvbObjectAct(e_RTBOOL mode, int code) {
    static constexpr CvbAct kTable[3][4] = {
        {CvbRemove, CvbKeep, CvbKeep, CvbIgnore},    // add
        {CvbRemove, CvbKeep, CvbIgnore, CvbKeep},    // subtract
        {CvbKeep, CvbRemove, CvbIgnore, CvbIgnore},  // intersect
    };
    if (mode == e_RTBOOL_Cut)
        return CvbKeep;  // the objects are divided at the cuts, nothing lost
    if (mode < e_RTBOOL_Add || mode > e_RTBOOL_Int)
        return CvbIgnore;
    return kTable[mode - 1][CvbColumn(code)];
}

CvbAct CvbNewAct(e_RTBOOL mode, int code) {
    static constexpr CvbAct kTable[3][4] = {
        {CvbConsume, CvbChoose, CvbIgnore, CvbIgnore},          // add
        {CvbChooseFlipTake, CvbConsume, CvbIgnore, CvbIgnore},  // subtract
        {CvbAddTake, CvbIgnore, CvbAdd, CvbIgnore},             // intersect
    };
    if (mode < e_RTBOOL_Add || mode > e_RTBOOL_Int)
        return CvbIgnore;
    return kTable[mode - 1][CvbColumn(code)];
}

Box3<double> CvbBox(const Polys& s) {
    Box3<double> b;
    for (int i = 0; i < s.pnts.Count(); ++i)
        b += s.pnts.Pos(i);
    return b;
}

// On some axis one box ends more than tol before the other starts.
bool CvbApart(const Box3<double>& a, const Box3<double>& b, double tol) {
    if (!a.set || !b.set)
        return true;
    return a.min.x - tol > b.max.x || b.min.x - tol > a.max.x || a.min.y - tol > b.max.y ||
           b.min.y - tol > a.max.y || a.min.z - tol > b.max.z || b.min.z - tol > a.max.z;
}

// Faces of piece added to to, whose point table the piece's ids name.
void CvbAddPiece(Polys& to, const Polys& piece) {
    to.uvMaps.Unify(piece.uvMaps, to.pols.Count());
    to.AddPolysEqualPntsUV(piece);
}

// The seeds of a piece: its points on no cut edge.
void CvbExtend(CutEdgLeg& s, DynamicArray<int>& list, const DynamicArray2D<int>& piecePnts, int l) {
    s.ExportConnectedPolys_cumulative(list, CutEdgLeg::RowAt(piecePnts, l), CutEdgLeg::RowLen(piecePnts, l));
}

// The first corner of the first face: a point of the set's surface.
bool CvbFirstCorner(const Polys& s, Vec3<double>& p) {
    for (int i = 0; i < s.pols.Count(); ++i)
        if (s.pols[i] && s.pols[i]->Count() > 0) {
            p = s.pols[i]->CornerPos(0);
            return true;
        }
    return false;
}

// Every face of the object listed for removal.
void CvbRemoveWhole(DynamicArray<int>* removed, const Polys& a) {
    if (!removed)
        return;
    DynamicArray<int> all;
    for (int i = 0; i < a.pols.Count(); ++i)
        if (a.pols[i])
            all.Add(i, a.pols.Count());
    a.ExportElemPolys(*removed, all);
}

// The new object's faces, reversed, line the cavity it leaves inside an
// object. W itself stays as it is for the objects still to come.
void CvbAddCavity(Polys& result, const Polys& w) {
    result.uvMaps.Unify(w.uvMaps, result.pols.Count());
    const int before = result.pols.Count();
    result.AddPolysEqualPntsUV(w);
    DynamicArray<int> added;
    for (int i = before; i < result.pols.Count(); ++i)
        added.Add(i, result.pols.Count() - before);
    result.FlipPolysUV(added);
}

struct CvbPieces {
    Container<Polys> pieces;
    DynamicArray2D<int> pnts;
    Container<DynamicArray<int>> edges;

    void Build(const CutEdgLeg& s, Polys& split) {
        s.explodeSplitPolys(pieces, pnts, edges, split);
        for (int l = 0; l < pieces.Count(); ++l)
            if (pieces[l])
                pieces[l]->polTopo.AllocPntPolI();
    }
    const DynamicArray<int>& Edges(int l) const {
        static const DynamicArray<int> kNone;
        return l < edges.Count() && edges[l] ? *edges[l] : kNone;
    }
};

}  // namespace

void CVolumes::BooleanRT_UV(Polys& result, DynamicArray<int>* removed, const Polys& b, const CSys<double>* cs,
                            e_RTBOOL mode, double tol) {
    // An unknown mode would list the objects' cut faces for removal with
    // nothing in their place.
    if (b.pols.Count() == 0 || mode < e_RTBOOL_Off || mode > e_RTBOOL_Cut)
        return;
    if (mode == e_RTBOOL_Off || (Count() == 0 && mode == e_RTBOOL_Cut)) {
        result.AddPolysNurbsUV(b, true, false, false);
        return;
    }
    CalculateVolumes_bool();
    CutEdgLeg w(b, false, cs);
    const Box3<double> wBox = CvbBox(w);
    int inside = 0;
    std::unique_ptr<CVolumes> whole;  // B alone, for objects nested inside it; made on first need
    for (int j = 0; j < Count() && w.pols.Count() > 0; ++j) {
        CutEdgLeg* a = objects[j];
        const BBtree3d* tree = j < trees.Count() ? trees[j] : nullptr;
        if (!a || !tree || a->pols.Count() == 0 || CvbApart(tree->box, wBox, tol))
            continue;
        const bool closed = IsObjVolume(j);
        a->uvMaps.Unify(w.uvMaps, a->pols.Count());
        result.uvMaps.Unify(a->uvMaps, result.pols.Count());
        a->ReAllocEdgesMem();
        w.ReAllocEdgesMem();
        w.CUT_A_B(*a, *tree, tol);
        if (w.EdgCount() == 0) {
            // Nothing crosses: one lies wholly inside the other, or they are
            // apart. Only closed volumes have an inside.
            Vec3<double> p;
            if (CvbFirstCorner(w, p) && CalcPointInside(j, p, tol)) {
                ++inside;
                if (mode == e_RTBOOL_Sub)
                    CvbAddCavity(result, w);
                else if (mode == e_RTBOOL_Int)
                    CvbRemoveWhole(removed, *a);  // the new object is the result
            } else if ((mode == e_RTBOOL_Add || mode == e_RTBOOL_Sub) && CvbFirstCorner(*a, p)) {
                // The whole new object as it came, not W: W may have lost or
                // turned faces at the objects before.
                if (!whole) {
                    whole = std::make_unique<CVolumes>();
                    whole->AddObject(b, false, 8, cs);
                }
                if (whole->CalcPointInside(0, p, tol))
                    CvbRemoveWhole(removed, *a);  // swallowed or cut away whole
            }
            continue;
        }

        // Split and explode both sides.
        DynamicArray<int> lw, la;
        Polys sw(*w.elements), sa(*a->elements);
        w.splitPolysUV(lw, sw, closed, tol);
        a->splitPolysUV(la, sa, true, tol);
        sw.polTopo.AllocPntPolI();
        sa.polTopo.AllocPntPolI();
        CvbPieces pw, pa;
        pw.Build(w, sw);
        pa.Build(*a, sa);

        // The object's pieces against the new object.
        Polys o(*w.elements);
        o.uvMaps.Unify(a->uvMaps, 0);
        DynamicArray<int> keep;
        for (int l = 0; l < pa.pieces.Count(); ++l) {
            const Polys* piece = pa.pieces[l];
            if (!piece)
                continue;
            const int code = a->booleanAB(*piece, sw, pa.Edges(l), w);
            switch (CvbObjectAct(mode, code)) {
                case CvbKeep:
                    CvbAddPiece(o, *piece);
                    CvbExtend(*a, keep, pa.pnts, l);
                    break;
                case CvbRemove:
                    CvbExtend(*a, la, pa.pnts, l);
                    break;
                default:
                    break;
            }
        }
        if (removed) {
            a->ExportElemPolys(*removed, la);
            // Faces read from the host that stay whole stay there.
            for (int i = 0; i < keep.Count();) {
                const int f = keep[i];
                if (f >= 0 && f < a->pols.Count() && a->pols[f] && a->pols[f]->elem != -1) {
                    keep[i] = keep.Last();
                    keep.ReAlloc(keep.Count() - 1);
                } else {
                    ++i;
                }
            }
        }
        o.AddPolysEqualPntsUV(*a, keep);

        // The new object's pieces against the object. An object that is not
        // closed has no inside: every piece counts as outside it, so a union
        // with an open sheet keeps the new object whole.
        DynamicArray<const Polys*> chosen;
        for (int l = 0; l < pw.pieces.Count(); ++l) {
            Polys* piece = pw.pieces[l];
            if (!piece)
                continue;
            const int code = closed ? w.booleanAB(*piece, sa, pw.Edges(l), *a) : 4;
            const CvbAct act = CvbNewAct(mode, code);
            DynamicArray<int> taken;
            switch (act) {
                case CvbConsume:
                    CvbExtend(w, lw, pw.pnts, l);
                    break;
                case CvbChoose:
                    chosen.Add(piece, 16);
                    break;
                case CvbChooseFlipTake:
                    piece->FlipPolysUV();
                    chosen.Add(piece, 16);
                    [[fallthrough]];
                case CvbAddTake:
                    if (act == CvbAddTake)
                        CvbAddPiece(result, *piece);
                    CvbExtend(w, taken, pw.pnts, l);
                    if (act == CvbChooseFlipTake)
                        w.FlipPolysUV(taken);
                    result.uvMaps.Unify(w.uvMaps, result.pols.Count());
                    result.AddPolysEqualPntsUV(w, taken);
                    for (int i = 0; i < taken.Count(); ++i)
                        lw.Add(taken[i], 16);
                    break;
                case CvbAdd:
                    CvbAddPiece(result, *piece);
                    break;
                default:
                    break;
            }
        }
        if (mode == e_RTBOOL_Add) {
            w.SetPolNull(lw);
            w.ShrinkNull();
        }
        w.pnts.Reset();
        CelCopyPntTable(w.pnts, sw.pnts);
        for (int i = 0; i < chosen.Count(); ++i)
            CvbAddPiece(mode == e_RTBOOL_Add ? static_cast<Polys&>(w) : result, *chosen[i]);

        // The object's surviving faces joined to the new object's points.
        CelCopyPntTable(o.pnts, sa.pnts);
        w.UnifyPointsAobj_withBobj(*a, o);
        result.uvMaps.Unify(o.uvMaps, result.pols.Count());
        result.AddPolysEqualPntsUV(o);

        w.ResetTopo();
        w.polTopo.AllocPntPolI();
        w.surfTopo.AllocPntSurfI();
        w.surfTopo.AllocEdges();
        w.AllocMissing2D();
    }
    CelCopyPntTable(result.pnts, w.pnts);
    if ((mode == e_RTBOOL_Add && inside == 0) || (mode == e_RTBOOL_Int && inside > 0)) {
        result.uvMaps.Unify(w.uvMaps, result.pols.Count());
        result.AddPolysEqualPntsUV(w);
    }
}
