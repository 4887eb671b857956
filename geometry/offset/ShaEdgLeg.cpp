// The unified cuts of a shared edge of the older mesh offset and its pieces
// between them.

#include "geometry/curve/segments/SegDivLeg.h"
#include "geometry/base/Remap.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "foundation/VecNear.h"

namespace {

// Parameter u in [0, 1] of s into its own range (a line's range is [0, 1]).
double ShaLegToSegT(const BaseSeg<double>& s, double u) {
    // With a range of [2, 6], u = 0.25 gives 3.
    return s.IsLSEG() ? u : s.StartT() + u * (s.EndT() - s.StartT());
}

// The relative position of t in s's range.
double ShaLegToRelT(const BaseSeg<double>& s, double t) {
    if (s.IsLSEG())
        return t;
    const double d = s.EndT() - s.StartT();
    // The inverse of the mapping above: 3 in [2, 6] gives 0.25. A range of no length gives 0
    // instead of a division by zero.
    return d != 0 ? (t - s.StartT()) / d : 0;
}

}  // namespace

// The start point's segment is preferred because it already runs the edge's way; the edge's own
// segment is the last resort. With none of them seg stays null, which the methods that use it test
// for.
ShaEdgLeg::ShaEdgLeg(SEdg& e) : edge(&e) {
    const SPnt* s = e.pntS.Get();
    const SPnt* t = e.pntE.Get();
    if (s != nullptr && s->Seg() != nullptr) {
        seg.MoveObj(s->Seg()->Clone());
    } else if (t != nullptr && t->Seg() != nullptr) {
        seg.MoveObj(t->Seg()->Clone());
        // The end point's polygon runs the edge backwards, so its clone is turned to make cut
        // parameters count from the start point.
        if (!seg.IsNull())
            seg->Reverse();
    } else if (!e.seg.IsNull()) {
        seg.MoveObj(e.seg->Clone());
    }
}

int ShaEdgLeg::CheckOrder(const SPnt& p) const {
    if (&p == edge->pntS.Get())
        return 0;
    if (&p == edge->pntE.Get())
        return 1;
    return -1;
}

// One matching end is enough, so the order is still found when the other shared point is null. The
// start point is asked first.
int ShaEdgLeg::CheckOrder(int a, int b) const {
    const SPnt* s = edge->pntS.Get();
    const SPnt* e = edge->pntE.Get();
    if (s != nullptr) {
        if (s->MeshPnt() == a)
            return 0;
        if (s->MeshPnt() == b)
            return 1;
    }
    if (e != nullptr) {
        if (e->MeshPnt() == a)
            return 1;
        if (e->MeshPnt() == b)
            return 0;
    }
    return -1;
}

int ShaEdgLeg::CalcCutIOriented(int i, int order) const {
    // With 5 cuts, cut 1 seen from the end point is 5 - 1 - 1 = 3. An order of -1 counts forwards
    // like 0.
    return order == 1 ? cuts.Count() - 1 - i : i;
}

int ShaEdgLeg::FindOrientedCutI(const CutSrcObj& src, int a, int b) const {
    for (int i = 0; i < cuts.Count(); ++i) {
        for (const CutSrcObj* c : cuts[i]->srcs)
            if (c != nullptr && c->IsEqual(src))
                return CalcCutIOriented(i, CheckOrder(a, b));
    }
    return -1;
}

// The point is taken on p's own segment, but the cut is stored relative to seg, so that both
// polygons' cuts can be compared. The list keeps the cut; the caller gets only a reference to it.
SSlave<ShaEdgLeg::UCut> ShaEdgLeg::AddUniCutT(double t, const CutSrcObj& src, const SPnt& p, double tol) {
    SSlave<UCut> out;
    const BaseSeg<double>* ps = p.Seg();
    const int order = CheckOrder(p);
    if (seg.IsNull() || ps == nullptr || order < 0 || seg->Count() < 2)
        return out;
    Vec3<double> pos;
    ps->CalcPnt(pos, t);
    double u = ShaLegToRelT(*ps, t);
    // A relative position of 0.25 seen from the end point is 0.75 along the edge.
    if (order == 1)
        u = 1 - u;
    if (IsNearEach(pos, seg->PC(0).CalcCp(), tol) || IsNearEach(pos, seg->PC(seg->Count() - 1).CalcCp(), tol))
        return out;
    for (UCut* c : cuts) {
        Vec3<double> at;
        seg->CalcPnt(at, ShaLegToSegT(*seg, c->t));
        // Cuts are matched by their points in space, not by parameter, so tol is a length here. A
        // cut that is found keeps its own parameter.
        if (!IsNearEach(pos, at, tol))
            continue;
        bool held = false;
        for (const CutSrcObj* s : c->srcs)
            held = held || (s != nullptr && s->IsEqual(src));
        if (!held)
            c->srcs.Add(src.Clone(), 4);
        out = *c;
        return out;
    }
    auto* c = new UCut(u, src.Clone());
    // Appended without regard to order; the list is sorted only when the edge is split, so indexes
    // taken before that may change.
    cuts.Add(c, cuts.Count() + 4);
    out = *c;
    return out;
}

void ShaEdgLeg::SplitToChunkAndRemapPnts(Remap<double>& remap, double tol) {
    pieces.Reset();
    if (seg.IsNull())
        return;
    if (cuts.Count() > 1)
        SortCont(cuts.items, 0, cuts.Count() - 1);
    // A cut within tol of the one before it divides nothing: its sources
    // join that cut, so that cut k still ends piece k.
    using LegCut = SegCutLeg<double, segdivleg_detail::NoLegPnt>;
    ObjectArray<LegCut> legCuts;
    Vec3<double> last;
    int kept = 0;
    for (int i = 0; i < cuts.Count(); ++i) {
        UCut* c = cuts.items[i];
        const double t = ShaLegToSegT(*seg, c->t);
        Vec3<double> at;
        seg->CalcPnt(at, t);
        // Measured from the last cut kept, not the last one merged: with cuts at 0, 0.6 and 1.2
        // times tol along an axis, the second joins the first and the third stays.
        if (kept > 0 && IsNearEach(at, last, tol)) {
            UCut* k = cuts.items[kept - 1];
            for (int j = 0; j < c->srcs.Count(); ++j) {
                CutSrcObj* src = c->srcs.items[j];
                bool held = false;
                for (const CutSrcObj* h : k->srcs)
                    held = held || (h != nullptr && src != nullptr && h->IsEqual(*src));
                if (!held && src != nullptr) {
                    k->srcs.Add(src, 4);
                    // The source has moved to the kept cut; its old slot is emptied so that
                    // deleting c does not take the source with it.
                    c->srcs.items[j] = nullptr;
                }
            }
            // A plain pointer to a merged cut is invalid from here on; its sources are found
            // through the kept cut.
            delete c;
            cuts.items[i] = nullptr;
            continue;
        }
        // Emptied before the store below, because kept may equal i and the other order would then
        // wipe out the cut just kept.
        cuts.items[i] = nullptr;
        cuts.items[kept++] = c;
        legCuts.Add(LegCut(at, t), cuts.Count());
        last = at;
    }
    // The slots past kept are all null by now, so shortening the list loses no cut.
    cuts.count = kept;
    if (legCuts.Count() > 0)
        seg->DivideLegacy(pieces, legCuts, e_SegDivLeg_Kinks);
    // Without a division the whole segment is the one piece, so the exports work the same for an
    // uncut edge.
    if (pieces.Count() == 0)
        pieces.Add(seg->Clone(), 1);
    for (BaseSeg<double>* s : pieces) {
        s->DirtyPnt();
        s->RemapPLegacy(remap);
    }
    // Each inner joint is one new point of the target, shared by both pieces.
    for (int i = 0; i + 1 < pieces.Count(); ++i) {
        BaseSeg<double>& a = *pieces[i];
        BaseSeg<double>& b = *pieces[i + 1];
        PRef<double>& end = a.PM(a.Count() - 1);
        // Done after the remap of all pieces, so that the new index is already one of the
        // target's. Three pieces have two inner joints and add two points.
        const int k = remap.target.AddPoint(end.CalcCp(), pieces.Count());
        end.pnt = k;
        end.state = b.PC(b.Count() - 1).state;
        // The second piece takes over the same point, which keeps the pieces attached at the cut.
        b.PM(0).CopyId(end);
    }
}

void ShaEdgLeg::ExportRange(Container<Seg>& out, int first, int last, const SPnt& p) const {
    const int order = CheckOrder(p);
    const int n = pieces.Count();
    // A point that is neither end of this edge has no direction to export in.
    if (order < 0)
        return;
    first = first < 0 ? 0 : first;
    last = last > n ? n : last;
    for (int k = first; k < last; ++k) {
        // Of 4 pieces, the range [0, 2) seen from the end point gives pieces 3 and 2, each
        // reversed below so that they join up in p's direction.
        Seg* s = pieces[order == 1 ? n - 1 - k : k]->Clone();
        if (s == nullptr)
            continue;
        if (order == 1)
            s->Reverse();
        out.Add(s, last - first);
    }
}

int ShaEdgLeg::CutIndex(const UCut* c) const {
    // Compared by address: an equal cut from ExportUniCutOrient is not found, only the objects
    // held in the list.
    for (int i = 0; i < cuts.Count(); ++i)
        if (cuts[i] == c)
            return i;
    return -1;
}

void ShaEdgLeg::ExportAllBaseChunks(Container<Seg>& out, const SPnt& p) const {
    ExportRange(out, 0, pieces.Count(), p);
}

void ShaEdgLeg::ExportStartPartBaseChunk(Container<Seg>& out, const UCut* c, const SPnt& p) const {
    const int i = CutIndex(c);
    // Cut i ends piece i, hence the + 1. With 3 cuts and 4 pieces, cut 0 seen from the end point
    // is 2, and [0, 3) gives pieces 3, 2 and 1.
    if (i >= 0)
        ExportRange(out, 0, CalcCutIOriented(i, CheckOrder(p)) + 1, p);
}

void ShaEdgLeg::ExportMidPartsBaseChunks(Container<Seg>& out, const UCut* a, const UCut* b,
                                         const SPnt& p) const {
    const int i = CutIndex(a), j = CutIndex(b);
    if (i < 0 || j < 0)
        return;
    const int order = CheckOrder(p);
    // a must come before b in p's direction, otherwise the range is empty. Cuts 0 and 2 from the
    // start point give [1, 3), pieces 1 and 2.
    ExportRange(out, CalcCutIOriented(i, order) + 1, CalcCutIOriented(j, order) + 1, p);
}

void ShaEdgLeg::ExportEndPartBaseChunk(Container<Seg>& out, const UCut* c, const SPnt& p) const {
    const int i = CutIndex(c);
    // Starts at the piece after the cut, so together with the start part it covers each piece
    // once.
    if (i >= 0)
        ExportRange(out, CalcCutIOriented(i, CheckOrder(p)) + 1, pieces.Count(), p);
}

ShaEdgLeg::UCut* ShaEdgLeg::ExportUniCutOrient(int i, const SPnt& p) const {
    const BaseSeg<double>* ps = p.Seg();
    if (i < 0 || i >= cuts.Count() || ps == nullptr)
        return nullptr;
    // i counts in the stored order, whichever end p is; only the parameter is turned.
    const double u = CheckOrder(p) == 1 ? 1 - cuts[i]->t : cuts[i]->t;
    // No list here holds the new cut, so the caller has to take it over.
    return new UCut(ShaLegToSegT(*ps, u), cuts[i]->srcs);
}

bool ShaEdgLeg::CalcTanEndRev(BRay3<double>& out) const {
    if (seg.IsNull() || seg->Count() < 2)
        return false;
    seg->CalcTan(out, seg->EndT());
    // Turned to point back from the end into the segment, the way a walk from the end point sets
    // out.
    out.d = out.d * -1.0;
    return true;
}
