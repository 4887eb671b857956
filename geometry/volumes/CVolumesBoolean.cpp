// Volume sets: a new object added to, subtracted from, intersected with or
// cutting the objects, one object at a time. Both sides are cut against
// each other, split and exploded into pieces; each piece is classified once
// against the other side and the mode decides what stays. Uncut faces
// follow the piece they hang on. An object and a new object that do not
// cross but lie one inside the other are taken or left whole.
//
// The objects' pieces are classified against the new object as it came, a
// closed volume (never against what is left of it after earlier objects,
// which is open); an open new object cuts or splits and removes no
// material; a new object without volume above the tolerance changes
// nothing, and the cut tolerance stays well below a thin one's thickness.
// The result is welded and its T-junctions split in CVolumesWeld.cpp.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "foundation/ObjBlock.h"
#include "geometry/mesh/pol/PolsReadAhead.h"
#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/CVolumesSnap.h"
#include "geometry/volumes/CVolumesWeld.h"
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

// The same for a piece that is read no more: its faces move over.
void CvbMovePiece(Polys& to, Polys& piece) {
    to.uvMaps.Unify(piece.uvMaps, to.pols.Count());
    to.MovePolysEqualPntsUV(piece);
}

// The seeds of a piece: its points on no cut edge.
void CvbExtend(CutEdgLeg& s, DynamicArray<int>& list, const DynamicArray2D<int>& piecePnts, int l) {
    s.ExportConnectedPolys_cumulative(list, CutEdgLeg::RowAt(piecePnts, l), CutEdgLeg::RowLen(piecePnts, l));
}

// Whether p lies on a face of object obj (within tol).
bool CvbOnSurface(CVolumes& vols, int obj, const Vec3<double>& p, double tol) {
    DynamicArray<int> list;
    vols.trees[obj]->CalcOverlapedAbscissa(list, p, p, tol);
    CutEdgLeg& o = *vols.objects[obj];
    for (int k = 0; k < list.Count(); ++k) {
        Pol* f = list[k] >= 0 && list[k] < o.pols.Count() ? o.pols[list[k]] : nullptr;
        if (f && (f->Is2D() || f->Alloc2d()) && f->IsPntOnPolygonCS(p, tol) &&
            (f->IsPntInsidePolygon(p, tol) || f->IsPntOnEdgePolygon(p, tol)))
            return true;
    }
    return false;
}

// The first face of s that p lies on (within tol); null for none.
const Pol* CvbFaceAt(Polys& s, const Vec3<double>& p, double tol) {
    for (int i = 0; i < s.pols.Count(); ++i) {
        Pol* f = s.pols[i];
        if (f && f->box.IsPntInsideB(p, tol) && (f->Is2D() || f->Alloc2d()) && f->IsPntOnPolygonCS(p, tol) &&
            (f->IsPntInsidePolygon(p, tol) || f->IsPntOnEdgePolygon(p, tol)))
            return f;
    }
    return nullptr;
}

// Whether set s, which does not cross object obj, lies inside it: read at
// the first of its corners (then its faces' inner points) that is not on
// the object's surface. False when every one is: the two coincide.
bool CvbInsideWhole(const Polys& s, CVolumes& vols, int obj, double tol) {
    if (obj < 0 || obj >= vols.Count() || obj >= vols.trees.Count() || !vols.objects[obj] || !vols.trees[obj])
        return false;
    for (int i = 0; i < s.pols.Count(); ++i)
        for (int k = 0; s.pols[i] && k < s.pols[i]->Count(); ++k) {
            const Vec3<double> p = s.pols[i]->CornerPos(k);
            if (!CvbOnSurface(vols, obj, p, tol))
                return vols.CalcPointInside(obj, p, tol);
        }
    for (int i = 0; i < s.pols.Count(); ++i) {
        const Pol* f = s.pols[i];
        if (!f || f->Count() < 3 || !f->points)
            continue;
        Vec3<double> p;
        Pol copy(*f->points, *f);
        DynamicArray<Vec3<int>> tris, pos;
        copy.CalcTriple(tris, pos);
        for (int k = 0; k < pos.Count(); ++k) {
            p = (copy.CornerPos(pos[k].x) + copy.CornerPos(pos[k].y) + copy.CornerPos(pos[k].z)) / 3.0;
            if (!CvbOnSurface(vols, obj, p, tol))
                return vols.CalcPointInside(obj, p, tol);
        }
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

// Every point a face of s names is finite.
bool CvbFinite(const Polys& s) {
    // Every point of the table is read in order first: faces name no other.
    bool all = true;
    for (int i = 0; i < s.pnts.Count() && all; ++i)
        all = s.pnts.Pos(i).IsFinite();
    if (all)
        return true;
    for (int i = 0; i < s.pols.Count(); ++i)
        for (int k = 0; s.pols[i] && k < s.pols[i]->Count(); ++k) {
            const int q = s.pols[i]->corners[k];
            if (s.pnts.IsPnt(q) && !s.pnts.Pos(q).IsFinite())
                return false;
        }
    return true;
}

// Twice the face's area along its normal (Newell's sum over its corners).
Vec3<double> CvbAreaNormal(const Pol& f) {
    // Corner places as Pol::CornerPos reads them, inline.
    const auto at = [&f](int k) {
        const int p = f.corners[k];
        return f.points && f.points->IsPnt(p) ? f.points->Pos(p) : Vec3<double>();
    };
    Vec3<double> n;
    const Vec3<double> o = at(0);
    for (int k = 1; k + 1 < f.Count(); ++k)
        n += (at(k) - o).Cross(at(k + 1) - o);
    return n;
}

// Thickness of a closed set: twice its volume over its area (a slab's
// thickness, a cube's side over three).
double CvbThickness(const Polys& s) {
    double vol = 0, area = 0;
    for (int i = 0; i < s.pols.Count(); ++i) {
        PolsReadAhead(s.pols, i);
        const Pol* f = s.pols[i];
        if (!f || f->Count() < 3)
            continue;
        const Vec3<double> n = CvbAreaNormal(*f);
        vol += f->CornerPos(0).Dot(n) / 6;
        area += n.Length() / 2;
    }
    return area > 0 ? 2 * std::abs(vol) / area : 0;
}

// The centre of the piece's largest triangle: a point on the piece away
// from its edges, and (when asked) the face it lies on. False for a piece
// without area.
bool CvbInnerPoint(const Polys& piece, Vec3<double>& out, const Pol** on = nullptr) {
    double best = 0;
    for (int i = 0; i < piece.pols.Count(); ++i) {
        const Pol* f = piece.pols[i];
        if (!f || f->Count() < 3 || !f->points)
            continue;
        Pol copy(*f->points, *f);
        DynamicArray<Vec3<int>> tris, pos;
        copy.CalcTriple(tris, pos);
        for (int k = 0; k < pos.Count(); ++k) {
            const Vec3<double> a = copy.CornerPos(pos[k].x), b = copy.CornerPos(pos[k].y),
                               c = copy.CornerPos(pos[k].z);
            const double area = (b - a).Cross(c - a).Length();
            if (area > best) {
                best = area;
                out = (a + b + c) / 3.0;
                if (on)
                    *on = f;
            }
        }
    }
    return best > 0;
}

// Code of a piece of an object that shares no volume with the new object,
// cut against W (what is left of it): against a face of W the same way (3)
// or the opposite way (5), else outside (4). Where an earlier object took a
// part of W in, W is open and its face ends there; the cut along that end
// parts the piece on W from the piece against the earlier object, which
// stays.
int CvbTouchCode(const Polys& piece, Polys& w, double tol) {
    Vec3<double> p;
    const Pol* on = nullptr;
    if (!CvbInnerPoint(piece, p, &on) || !on)
        return 4;
    const Pol* f = CvbFaceAt(w, p, tol);
    if (!f)
        return 4;
    return CvbAreaNormal(*on).Dot(CvbAreaNormal(*f)) > 0 ? 3 : 5;
}

// o's faces, which name the points of named, renumbered onto new points of
// to, appended.
void CvbAppendPoints(Polys& to, Polys& o, const Points<double>& named) {
    // Point i of named becomes to's point base + i.
    const int n = named.Count(), base = to.pnts.Count();
    CelCopyPntTable(to.pnts, named);
    for (int f = 0; f < o.pols.Count(); ++f) {
        PolsReadAhead(o.pols, f);
        for (int c = 0; o.pols[f] && c < o.pols[f]->corners.Count(); ++c)
            if (const int q = o.pols[f]->corners[c]; q >= 0 && q < n)
                o.pols[f]->corners[c] = base + q;
    }
    o.ResetTopo();
}

struct CvbPieces {
    Container<Polys> pieces;
    DynamicArray2D<int> pnts;
    Container<DynamicArray<int>> edges;

    // The pieces name split's point table (declared before them, it
    // outlives them): they are classified, then their faces move on.
    void Build(const CutEdgLeg& s, Polys& split) {
        s.explodeSplitPolys(pieces, pnts, edges, split, true);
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
    // nothing in their place; a point not finite would spread through
    // every cut.
    if (b.pols.Count() == 0 || mode < e_RTBOOL_Off || mode > e_RTBOOL_Cut || !CvbFinite(b))
        return;
    if (mode == e_RTBOOL_Off || (Count() == 0 && mode == e_RTBOOL_Cut)) {
        result.AddPolysNurbsUV(b, true, true, false);
        return;
    }
    CalculateVolumes_bool();
    // W: what is left of B as the objects take part of it in.
    // Face projections are made as cutting, splitting and point tests need
    // them: most faces are never cut.
    std::optional<ObjBlockScope<Pol::ReadBlocks>> copyBlocks(Pol::ThreadReadBlocks());
    copyBlocks->Makers().bound = b.pols.Count();
    CutEdgLeg w(b, false, cs, false);
    copyBlocks.reset();
    // Without a frame W's places are B's, read above.
    if (cs && !CvbFinite(w))
        return;
    const bool bClosed = w.pols.Count() > 0 && w.IsPolVolumeByEdges();
    double t = tol;
    if (bClosed) {
        const double thick = CvbThickness(w);
        if (!(thick > tol))
            return;  // no volume above the tolerance
        // Cut points of B's two sides must never merge.
        t = std::min(tol, thick / 8);
    }
    // B's places about a tolerance from an object's go onto them, so that
    // every test after takes such faces as one; what stays apart lies beyond
    // twice the cut tolerance, where no test's rounding reaches. Every later
    // copy of B is made from the moved places.
    std::unique_ptr<Polys> moved;
    // The trees' faces near each of W's faces, read again by the first cut
    // of W as it stands now. Kept with the thread, their room serves the
    // next boolean (nothing below runs another on this thread).
    thread_local std::vector<CvbNearFaces> nearW;
    if (CvbSnapOnto(w, *this, 2 * t, &nearW) > 0) {
        w.ReAllocEdgesMem();
        moved = std::make_unique<Polys>(w, false, nullptr);
    }
    const Polys& bAt = moved ? *moved : b;
    const CSys<double>* bCs = moved ? nullptr : cs;
    // B alone as it came: what the objects' pieces are classified against.
    // Its copy and tree are built on the first point test against it; W has
    // its faces until an object takes part of it in.
    CVolumes whole;
    const auto wholeVols = [&]() -> CVolumes& {
        if (whole.Count() == 0)
            whole.AddObject(bAt, false, 8, bCs);
        return whole;
    };
    const Box3<double> wBox = CvbBox(w);
    int inside = 0;
    // A union takes the objects that share volume with B first and those B
    // only touches after them, against what is then left of B: a face B
    // touches goes only where B still is.
    DynamicArray<int> all, later;
    bool wTaken = false;  // some object took part of W in: W is no longer B
    for (int j = 0; j < Count(); ++j)
        all.Add(j, Count());
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < (pass == 0 ? all : later).Count() && w.pols.Count() > 0; ++k) {
            const int j = (pass == 0 ? all : later)[k];
            CutEdgLeg* a = objects[j];
            const BBtree3d* tree = j < trees.Count() ? trees[j] : nullptr;
            if (!a || !tree || a->pols.Count() == 0 || CvbApart(tree->box, wBox, t))
                continue;
            // W's point-to-face table, dropped when an object took part of W
            // in, is made again when the next object needs it.
            if (!w.polTopo.IsBuilt())
                w.polTopo.AllocPntPolI();
            const bool closed = IsObjVolume(j);
            a->uvMaps.Unify(w.uvMaps, a->pols.Count());
            result.uvMaps.Unify(a->uvMaps, result.pols.Count());

            // The object is cut by and classified against B as it came. In a
            // union W loses what earlier objects took in and is open: there B
            // is taken afresh, else W is B. An object B only touches shares
            // no volume with it, and is cut against W itself: a face of it
            // goes only where W still is. Until an object takes part of W
            // in, W is B: no copy, and one cut serves both.
            const bool afresh = mode == e_RTBOOL_Add && pass == 0;
            std::unique_ptr<CutEdgLeg> fresh;
            if (afresh && wTaken)
                fresh = std::make_unique<CutEdgLeg>(bAt, false, bCs, false);
            CutEdgLeg& ob = fresh ? *fresh : w;
            a->ReAllocEdgesMem();
            ob.ReAllocEdgesMem();
            const CvbNearFaces* known = nullptr;
            for (const CvbNearFaces& l : nearW)
                if (l.object == j && !wTaken && !fresh && int(l.first.size()) == ob.pols.Count() + 1)
                    known = &l;
            if (known)
                ob.CUT_A_B(*a, *tree, t, known->first.data(), known->faces.data());
            else
                ob.CUT_A_B(*a, *tree, t);
            const bool objCut = ob.EdgCount() > 0;
            DynamicArray<int> lob, la;
            Polys sob(*ob.elements), sa(*a->elements);
            CvbPieces pa;
            DynamicArray<int> codeA, codeW;
            bool share = false;  // some volume in common
            // In a union the object's split table is appended to W's split
            // below: room for both at once, so neither is moved to grow.
            const auto roomForBoth = [&](Polys& wSplit, int wCount, int aCount) {
                if (afresh && (long long)wCount + aCount <= std::numeric_limits<int>::max())
                    wSplit.pnts.ReAllocMem(wCount + aCount);
            };
            if (objCut) {
                if (!fresh)
                    roomForBoth(sob, ob.cutPnts.Count(), a->cutPnts.Count());
                ob.splitPolysUV(lob, sob, closed, t);
                a->splitPolysUV(la, sa, true, t);
                sob.polTopo.AllocPntPolI();
                sa.polTopo.AllocPntPolI();
                pa.Build(*a, sa);
                // Where B is open the cut edges say nothing, and a point of the
                // piece decides. An open new object has no inside: every piece
                // counts as outside it.
                for (int l = 0; l < pa.pieces.Count(); ++l) {
                    const Polys* piece = pa.pieces[l];
                    int code = 4;
                    if (piece && pass == 1)
                        code = CvbTouchCode(*piece, w, t);
                    else if (piece && bClosed)
                        code = a->booleanAB(*piece, sob, pa.Edges(l), ob, 0);
                    Vec3<double> p;
                    if (code == 0)
                        code = CvbInnerPoint(*piece, p) && wholeVols().CalcPointInside(0, p, t) ? 2 : 4;
                    codeA.Add(code, pa.pieces.Count());
                    share = share || code == 2 || code == 3;
                }
            } else if ((mode == e_RTBOOL_Add || mode == e_RTBOOL_Sub) &&
                       CvbInsideWhole(*a, wholeVols(), 0, t)) {
                CvbRemoveWhole(removed, *a);  // swallowed or cut away whole
            }

            // The object's pieces that stay, numbered in its split points.
            Polys o(*w.elements);
            o.uvMaps.Unify(a->uvMaps, 0);
            const auto actObject = [&]() {
                DynamicArray<int> keep;
                for (int l = 0; l < pa.pieces.Count(); ++l) {
                    Polys* piece = pa.pieces[l];
                    if (!piece)
                        continue;
                    switch (CvbObjectAct(mode, codeA[l])) {
                        case CvbKeep:
                            CvbMovePiece(o, *piece);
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
                // The object's projections are not carried into the result.
                // Its kept faces, most of it, go to the result together:
                // they are made in blocks, not one heap call each.
                {
                    ObjBlockScope<Pol::ReadBlocks> blocks(Pol::ThreadReadBlocks());
                    blocks.Makers().bound = keep.Count();
                    o.AddPolysEqualPntsUV(*a, keep, false);
                }
                // In a union the object's split table goes straight to W's
                // below: o's faces name it and read no point before.
                if (!afresh)
                    CelCopyPntTable(o.pnts, sa.pnts);
            };
            if (afresh) {
                if (objCut && !share) {
                    later.Add(j, Count());
                    continue;
                }
                // Done before W's own cut replaces the object's cut tables.
                if (objCut)
                    actObject();
                if (fresh) {
                    a->ReAllocEdgesMem();
                    w.ReAllocEdgesMem();
                    w.CUT_A_B(*a, *tree, t);
                }
            }

            // The new object's pieces against the object. An object that is not
            // closed has no inside: every piece counts as outside it, so a union
            // with an open sheet keeps the new object whole. Where W is the
            // set cut above, its split is the one made there.
            const bool newCut = w.EdgCount() > 0;
            DynamicArray<int> lwOwn, law;
            Polys swOwn(*w.elements), saw(*a->elements);
            DynamicArray<int>& lw = fresh ? lwOwn : lob;
            Polys& sw = fresh ? swOwn : sob;
            CvbPieces pw;
            if (newCut) {
                Polys& across = fresh ? saw : sa;
                if (fresh) {
                    roomForBoth(sw, w.cutPnts.Count(), sa.pnts.Count());
                    w.splitPolysUV(lw, sw, closed, t);
                    a->splitPolysUV(law, saw, true, t);
                    saw.polTopo.AllocPntPolI();
                    sw.polTopo.AllocPntPolI();
                }
                pw.Build(w, sw);
                for (int l = 0; l < pw.pieces.Count(); ++l) {
                    const Polys* piece = pw.pieces[l];
                    int code = piece && closed ? w.booleanAB(*piece, across, pw.Edges(l), *a, 0) : 4;
                    Vec3<double> p;
                    if (code == 0)
                        code = CvbInnerPoint(*piece, p) && CalcPointInside(j, p, t) ? 2 : 4;
                    codeW.Add(code, pw.pieces.Count());
                    share = share || code == 2 || code == 3;
                }
            } else if (CvbInsideWhole(w, *this, j, t)) {
                // What is left of B lies wholly inside the object.
                ++inside;
                if (mode == e_RTBOOL_Sub)
                    CvbAddCavity(result, w);
                else if (mode == e_RTBOOL_Int)
                    CvbRemoveWhole(removed, *a);  // the new object is the result
            }
            // An intersection changes only the objects it shares volume with;
            // one the new object only touches stays whole.
            if (!objCut && !newCut)
                continue;
            if (mode == e_RTBOOL_Int && !share)
                continue;

            if (!afresh && objCut)
                actObject();

            DynamicArray<Polys*> chosen;
            for (int l = 0; l < pw.pieces.Count(); ++l) {
                Polys* piece = pw.pieces[l];
                if (!piece)
                    continue;
                const CvbAct act = CvbNewAct(mode, codeW[l]);
                DynamicArray<int> taken;
                switch (act) {
                    case CvbConsume:
                        CvbExtend(w, lw, pw.pnts, l);
                        break;
                    case CvbChoose:
                        chosen.Add(piece, 16);
                        break;
                    case CvbChooseFlipTake:
                        CvbExtend(w, taken, pw.pnts, l);
                        result.uvMaps.Unify(w.uvMaps, result.pols.Count());
                        if (!bClosed) {
                            // An open new object splits the object: its piece
                            // inside closes both sides.
                            CvbAddPiece(result, *piece);
                            result.AddPolysEqualPntsUV(w, taken);
                        }
                        piece->FlipPolysUV();
                        chosen.Add(piece, 16);
                        // Turned for the result only: W stays as it came for
                        // the objects still to come.
                        w.FlipPolysUV(taken);
                        result.AddPolysEqualPntsUV(w, taken);
                        w.FlipPolysUV(taken);
                        for (int i = 0; i < taken.Count(); ++i)
                            lw.Add(taken[i], 16);
                        break;
                    case CvbAddTake:
                        CvbMovePiece(result, *piece);
                        CvbExtend(w, taken, pw.pnts, l);
                        result.uvMaps.Unify(w.uvMaps, result.pols.Count());
                        result.AddPolysEqualPntsUV(w, taken);
                        for (int i = 0; i < taken.Count(); ++i)
                            lw.Add(taken[i], 16);
                        break;
                    case CvbAdd:
                        CvbMovePiece(result, *piece);
                        break;
                    default:
                        break;
                }
            }
            if (newCut) {
                if (mode == e_RTBOOL_Add) {
                    w.SetPolNull(lw);
                    w.ShrinkNull();
                }
                w.pnts.Reset();
                CelTakePntTable(w.pnts, sw.pnts);  // the split is read no more
                for (int i = 0; i < chosen.Count(); ++i)
                    CvbMovePiece(mode == e_RTBOOL_Add ? static_cast<Polys&>(w) : result, *chosen[i]);
            }

            // The object's surviving faces joined to the new object's points:
            // at the ends of the cut edges both share, or (cut apart from W)
            // as new points that the weld below joins by place.
            wTaken = true;
            if (afresh)
                CvbAppendPoints(w, o, objCut ? sa.pnts : o.pnts);
            else
                w.UnifyPointsAobj_withBobj(*a, o);
            result.uvMaps.Unify(o.uvMaps, result.pols.Count());
            result.MovePolysEqualPntsUV(o);

            w.ResetTopo();
        }
    CelTakePntTable(result.pnts, w.pnts);
    if ((mode == e_RTBOOL_Add && inside == 0) || (mode == e_RTBOOL_Int && inside > 0)) {
        result.uvMaps.Unify(w.uvMaps, result.pols.Count());
        result.MovePolysEqualPntsUV(w);
    }
    // Cut points of different objects at one place become one point, and
    // faces of different objects along one line share its points.
    DynamicArray<int> welded;
    CvbWeld(result, t, &welded);
    std::vector<const Pol*> kept;
    if (removed) {
        const std::set<int> gone(removed->begin(), removed->end());
        for (int j = 0; j < Count(); ++j)
            for (int i = 0; objects[j] && i < objects[j]->pols.Count(); ++i) {
                PolsReadAhead(objects[j]->pols, i);
                if (const Pol* f = objects[j]->pols[i]; f && f->elem != -1 && !gone.count(f->elem))
                    kept.push_back(f);
            }
    }
    DynamicArray<int>& touch = welded;
    CvbSplitEdges(result, kept, t, &touch);
    // Shells that only touch there (along an edge, at a corner) stay two.
    CvbPartShells(result, touch);
}
