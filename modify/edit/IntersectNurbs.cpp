/*
 * Cuts picked curve segments where they cross and rebuilds the affected elements. AllocIntersect
 * first copies faces and surfaces and opens a cut record for each curve that has edge records,
 * then tests segment pairs, and only then divides the curves, since a curve can gain cuts from any
 * later partner. Point remapping, boxes and UV names follow once all pieces are in place. The cut
 * records stay in cuts afterwards, which is where Draw finds the crossings.
 */
#include "modify/edit/IntersectNurbs.h"

#include <memory>

#include "geometry/curve/segments/SegBox.h"
#include "view/Vpt.h"

namespace {

// Joins the boxes of the segments, passing over null segments and unset boxes. The result may
// itself be unset, so callers check set before using it.
template <class T>
Box3<T> CurveBoxOf(const BaseCurve<T>& c) {
    Box3<T> b;
    for (int s = 0; s < c.SegCount(); ++s)
        if (const BaseSeg<T>* seg = c.SegAt(s)) {
            const Box3<T> sb = SegBox(*seg);
            if (sb.set)
                b += sb;
        }
    return b;
}

}  // namespace

template <class T>
IntersectNurbs<T>::IntersectNurbs(const Nurbs<T>& src, const DynamicArray<EdgTopo>& picked, double tolerance)
    : EtpNurbs<T>(src, picked, f_Elem_All, false) {
    // AllocIntersect reads the tolerance from here, so it is set first.
    this->tol = tolerance;
    AllocIntersect();
}

template <class T>
void IntersectNurbs<T>::Alloc() {
    if (this->pickEtp.Count() == 0)
        this->AllocSelEtp();
    if (this->pickEtp.Count() > 0)
        this->AllocElemEdgEtpI(f_Elem_All, false);
    AllocIntersect();
}

template <class T>
void IntersectNurbs<T>::AllocIntersect() {
    const Nurbs<T>* src = this->SrcNurbs();
    // Emptied before the source is checked, so that a run without a source leaves no old crossings
    // for Draw.
    cuts.Reset();
    if (!src)
        return;
    const T t = T(this->tol);
    const int n = src->elems.Count();
    cuts.ReAllocMem(n);
    // One null slot per source element keeps cuts indexed like src->elems; curves with records are
    // then put in by index.
    for (int i = 0; i < n; ++i)
        cuts.Add(nullptr, n);
    // False for an element without records and for a segment past the end of its records.
    auto picked = [&](int elem, int seg) {
        const DynamicArray<ShaEtpI>* r = elem < this->etpI.Count() ? this->etpI[elem] : nullptr;
        return r && seg < r->Count() && (*r)[seg].state == e_EtpState_Picked;
    };
    for (int i = 0; i < n && i < this->etpI.Count(); ++i) {
        const Element<T>* el = src->elems[i];
        if (!el || !this->etpI[i])
            continue;
        if (el->Type() >= e_ElemType_Triangle) {
            Element<T>* c = el->CloneDirtyPnt(this->pnts);
            if (!c)
                continue;
            const int at = this->elems.Count();
            this->elems.Add(c, n);
            this->AddElemOutEtp(at, i, n);
        } else if (const auto* cur = dynamic_cast<const BaseCurve<T>*>(el)) {
            // Opened for a curve whether or not it turns out to cross anything, so an uncrossed
            // one still goes through the division below.
            cuts.Replace(new CutCurveEdg<T>(*cur), i);
        }
    }
    // Crossings of the picked segments, each pair of curves once.
    NewPntCnt cnt;
    using Ops = CutCurveRec<SegCutEdg<T>>;
    for (int j = 0; j < n; ++j) {
        CutCurveEdg<T>* a = cuts[j];
        if (!a)
            continue;
        const Box3<T> boxA = CurveBoxOf(a->curve);
        // Starting at j tests each curve against itself too and avoids meeting a pair a second
        // time as k, j.
        for (int k = j; k < n; ++k) {
            CutCurveEdg<T>* b = cuts[k];
            if (!b)
                continue;
            const Box3<T> boxB = CurveBoxOf(b->curve);
            // Whole-curve boxes are compared first and segment boxes after that, so the exact
            // intersection runs only for segment pairs whose boxes overlap within the tolerance.
            if (!boxA.set || !boxB.set || !boxA.IsBoxOverlap(boxB, e_PAxis_Persp, t))
                continue;
            const bool same = j == k;
            for (int sa = 0; sa < a->curve.SegCount(); ++sa) {
                const BaseSeg<T>* segA = a->curve.SegAt(sa);
                if (!segA || !picked(j, sa))
                    continue;
                const Box3<T> ba = SegBox(*segA);
                if (!ba.set || !ba.IsBoxOverlap(boxB, e_PAxis_Persp, t))
                    continue;
                // Along one curve each pair of its segments once.
                for (int sb = same ? sa : 0; sb < b->curve.SegCount(); ++sb) {
                    const BaseSeg<T>* segB = b->curve.SegAt(sb);
                    if (!segB || !picked(k, sb))
                        continue;
                    const Box3<T> bb = SegBox(*segB);
                    if (!bb.set || !bb.IsBoxOverlap(ba, e_PAxis_Persp, t))
                        continue;
                    // Asked for only after the box tests, so segments that come near nothing are
                    // not given a cut record here.
                    SegCutEdg<T>* ra = a->CutSegDefer(sa);
                    SegCutEdg<T>* rb = b->CutSegDefer(sb);
                    if (!ra || !rb)
                        continue;
                    Ops::Intersect(cnt, *ra, *rb, same, e_PAxis_Persp, t);
                    // Done after every pair, for just the two segments that may have gained cuts
                    // from it.
                    a->ReduceDupliciteStartEndCuts(sa);
                    b->ReduceDupliciteStartEndCuts(sb);
                }
            }
        }
    }
    // Every cut curve divided into new curves; their segments from picked
    // ones are the output edges.
    for (int j = 0; j < n; ++j) {
        CutCurveEdg<T>* a = cuts[j];
        if (!a)
            continue;
        Container<NurbsCurve<T>> pieces;
        a->DivideNew(this->pnts, pieces, f_CutCurFlag_NewCur | f_CutCurFlag_Tag, t);
        for (int p = 0; p < pieces.Count(); ++p) {
            // Ownership moves from the container to the local pointer, and the slot is cleared so
            // the piece is not freed twice. An empty piece is freed by the continue below.
            std::unique_ptr<NurbsCurve<T>> piece(pieces.items[p]);
            pieces.items[p] = nullptr;
            if (!piece || piece->SegCount() == 0)
                continue;
            const int at = this->elems.Count();
            for (int s = 0; s < piece->SegCount(); ++s) {
                BaseSeg<T>* seg = piece->SegAtM(s);
                // At this point id still holds the index of the source segment the piece came
                // from, which is how the pick is looked up. It has to be read before the reset
                // that follows.
                if (seg && picked(j, seg->id))
                    this->outEtp.Add(EdgTopo{at, 0, s}, 8);
                if (seg) {
                    // The tags served only to trace segments back to the source, so they are
                    // cleared before the piece joins the result.
                    seg->flags = 0;
                    seg->id = -1;
                }
            }
            piece->elemIndex = j;
            piece->mat = a->curve.mat;
            piece->sketch = a->curve.sketch;
            this->elems.Add(piece.release(), n);
        }
    }
    this->RemapPntUv(f_RemapFlag_None);
    for (Element<T>* el : this->elems)
        if (el) {
            el->RefreshBox();
            el->AllocIso(1);
        }
    // A null name becomes an empty string instead of being skipped, so the later names keep their
    // indices.
    this->uvNames.Reset();
    for (int k = 0; k < src->uvNames.Count(); ++k)
        this->uvNames.Add(src->uvNames[k] ? src->uvNames[k]->Clone() : new DynamicString<char>(),
                          src->uvNames.Count());
}

template <class T>
void IntersectNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    for (int j = 0; j < cuts.Count(); ++j) {
        const CutCurveEdg<T>* a = cuts[j];
        // A null curve record ends this loop at once, and the inner one does the same for a null
        // segment record.
        for (int s = 0; a && s < a->records.Count(); ++s) {
            const SegCutEdg<T>* r = a->records[s];
            for (int c = 0; r && c < r->cuts.Count(); ++c) {
                if (!r->cuts[c])
                    continue;
                // Worked on as a copy, so the transform leaves the stored cut point as it is.
                Vec3<T> p = r->cuts[c]->pnt;
                if (cs)
                    cs->CalcPntIjkToWorld(p, Vec3<T>(p));
                vpt.DRAW_CROSS(p, 6u, e_Col(3), nullptr);
            }
        }
    }
}

template class IntersectNurbs<double>;
