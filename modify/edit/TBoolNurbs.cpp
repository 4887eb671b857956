/*
 * Splits the source's elements into tools and others and cuts the curves of both sets where they
 * cross. AllocUnSel has to run before AllocInt, which relies on its srcFlags and otherIdx.
 * AllocInt gathers the crossings on one cutter per curve, divides the curves, keeps the pieces
 * that cutMode asks for and lists points of the result in newPnts. Elements that are not curves
 * get no cutter and stay out of it.
 */
#include "modify/edit/TBoolNurbs.h"

#include "geometry/intersect/CutCurve.h"

template <class T>
TBoolNurbs<T>::TBoolNurbs(const Nurbs<T>& src, const DynamicArray<int>& tools) : EditNurbs<T>(src) {
    toolIdx = tools;
}

template <class T>
void TBoolNurbs<T>::AllocUnSel() {
    srcFlags.Reset();
    otherIdx.Reset();
    const Nurbs<T>* src = this->SrcNurbs();
    const int n = src ? src->elems.Count() : 0;
    for (int i = 0; i < n; ++i)
        srcFlags.Add(e_IntSrcElemType_Other, n);
    // Stored tool lists are user input: indices outside the source are
    // not tools.
    int tools = 0;
    for (int k = 0; k < toolIdx.Count(); ++k) {
        const int t = toolIdx[k];
        // The flag also catches repeated indices: with n = 5, the tools 2, 2, 9 count as one tool
        // and leave 0, 1, 3, 4 as the others.
        if (t >= 0 && t < n && srcFlags[t] == e_IntSrcElemType_Other) {
            srcFlags[t] = e_IntSrcElemType_Tool;
            ++tools;
        }
    }
    if (n > tools)
        otherIdx.ReAllocMem(n - tools);
    for (int i = 0; i < n; ++i)
        if (srcFlags[i] == e_IntSrcElemType_Other)
            otherIdx.Add(i, n);
}

template <class T>
IntTooNurbs<T>::IntTooNurbs(const Nurbs<T>& src, const DynamicArray<int>& tools, e_IntCutMode mode,
                            e_PAxis ax, double tolerance)
    : TBoolNurbs<T>(src, tools), cutMode(mode), axis(ax) {
    // Must be set before AllocInt, which cuts with it.
    this->tol = tolerance;
    this->AllocUnSel();
    AllocInt();
}

template <class T>
void IntTooNurbs<T>::Alloc() {
    this->AllocUnSel();
    AllocInt();
}

template <class T>
void IntTooNurbs<T>::AllocInt() {
    newPnts.Reset();
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const T t = T(this->tol);
    const int n = src->elems.Count();
    Container<CutCurveEdg<T>> cuts;
    cuts.ReAllocMem(n);
    for (int i = 0; i < n; ++i) {
        const Element<T>* el = src->elems[i];
        const auto* cur =
            el && el->Type() < e_ElemType_Triangle ? dynamic_cast<const BaseCurve<T>*>(el) : nullptr;
        // Elements that are not curves add a null, which keeps the position in cuts equal to the
        // element index.
        cuts.Add(cur ? new CutCurveEdg<T>(*cur) : nullptr, n);
    }
    // Crossings of every tool curve with every other curve, one counter of
    // shared points.
    NewPntCnt cnt;
    for (int k = 0; k < this->toolIdx.Count(); ++k) {
        // toolIdx is still the raw list here, so range and flag are checked again before cuts is
        // indexed.
        const int ti = this->toolIdx[k];
        CutCurveEdg<T>* a =
            ti >= 0 && ti < n && this->srcFlags[ti] == e_IntSrcElemType_Tool ? cuts[ti] : nullptr;
        if (!a)
            continue;
        for (int o : this->otherIdx)
            if (CutCurveEdg<T>* b = cuts[o])
                a->CutCurveBB_leg(cnt, *b, axis, t);
    }
    // Dividing waits until every pair has been crossed, since one curve can be cut by several
    // others.
    for (int j = 0; j < n; ++j) {
        CutCurveEdg<T>* a = cuts[j];
        if (!a)
            continue;
        // Comes before the keep test: a curve whose pieces are not wanted, such as a tool in mode
        // Other, still leaves the source.
        this->DeleteSrcElemI(j, n);
        const bool keep = cutMode == e_IntCutMode_All ||
                          (cutMode == e_IntCutMode_Other && this->srcFlags[j] == e_IntSrcElemType_Other);
        if (!keep)
            continue;
        Container<NurbsCurve<T>> pieces;
        a->DivideNew(this->pnts, pieces, f_CutCurFlag_NewCur, t);
        for (int p = 0; p < pieces.Count(); ++p) {
            std::unique_ptr<NurbsCurve<T>> piece(pieces.items[p]);
            // The slot is cleared because piece now owns the curve; otherwise it would be deleted
            // twice. Empty pieces are freed on continue.
            pieces.items[p] = nullptr;
            if (!piece || piece->SegCount() == 0)
                continue;
            piece->mat = a->curve.mat;
            piece->sketch = a->curve.sketch;
            piece->hostPol = a->curve.hostPol;
            this->elems.Add(piece.release(), n);
        }
    }
    // Reads the point references as the division left them, so it runs before RemapPntUv.
    for (int e = 0; e < this->elems.Count(); ++e) {
        const Element<T>* el = this->elems[e];
        if (!el || !el->IsPt())
            continue;
        PntTopo pt = el->FirstTopo();
        // Set to the position in the result, so that entries of newPnts can be looked up in elems.
        pt.elem = e;
        do {
            if (el->PC(pt).State() == 3)
                newPnts.Add(pt, 8);
        } while (el->IterElemP(pt));
    }
    this->RemapPntUv(f_RemapFlag_UvMap);
    for (Element<T>* el : this->elems)
        if (el) {
            el->RefreshBox();
            el->AllocIso(1);
        }
}

template class TBoolNurbs<double>;
template class IntTooNurbs<double>;
