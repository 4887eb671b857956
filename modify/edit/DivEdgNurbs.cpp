/*
 * Divides the picked edges of a source model and rebuilds the affected elements in this
 * operation's own element list. The options give a piece count per edge, the counts are evened out
 * where a surface needs it, and each element is then cloned with its new division points. Edge
 * picks, sharing groups and tolerance must be in place before the divide runs, because it only
 * reads them. Drawing and the vault record work from the tables and elements the last divide left
 * behind.
 */
#include "modify/edit/DivEdgNurbs.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Surface.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"
#include "view/Vpt.h"

// The options and tolerance are set before AllocDiv, which reads both while it counts and clones.
template <class T>
DivEdgNurbs<T>::DivEdgNurbs(const Nurbs<T>& model, const DivEdgOpt& opt, double tolerance)
    : EtpNurbs<T>(model, f_Elem_All, false) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = tolerance;
    // Shared surface edges are divided once for both sides, as Divide Edge
    // does, so that neighbours keep sharing their points.
    this->AllocEtpShaEdg();
    AllocDiv(false);
}

// The cast is unchecked: it holds because m_opt is filled only by the constructor and by
// ProcessObj after its key test. Null until options arrive, so callers test for it.
template <class T>
const DivEdgOpt* DivEdgNurbs<T>::Opt() const {
    return static_cast<const DivEdgOpt*>(m_opt.Get());
}

// New options are only stored here; the pieces change at the next Alloc.
template <class T>
SSlave<Cell> DivEdgNurbs<T>::ProcessObj(const Cell& message) {
    if (message.IsInherited(DivEdgOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<T>::ProcessObj(message);
}

// AllocDiv comes last since it walks the edge records and sizes its cut table by the number of
// sharing groups.
template <class T>
void DivEdgNurbs<T>::Alloc() {
    this->AllocElemEdgEtpI(f_Elem_All, false);
    this->AllocEtpShaEdg();
    AllocDiv(false);
}

// Without options the mode is 0 and the count 1. An unknown mode, a distance that is not positive
// or a NaN length gives 0.
template <class T>
int DivEdgNurbs<T>::CalcCount(T len) const {
    const DivEdgOpt* o = Opt();
    const EnumICell* mode = o ? o->template At<EnumICell>(DivEdgOpt::kMode) : nullptr;
    const int m = mode ? mode->m_val : 0;
    if (m == 0) {
        const IntCell* c = o ? o->template At<IntCell>(DivEdgOpt::kCount) : nullptr;
        const int n = c && c->m_val > 0 ? c->m_val : 1;
        return n > kMaxPieces ? kMaxPieces : n;
    }
    const DblCell* d = o ? o->template At<DblCell>(DivEdgOpt::kDistance) : nullptr;
    if (m != 1 || !d || !(d->m_val > 0) || !(len >= 0))
        return 0;
    // By division, before the conversion: a tiny distance would not fit.
    const double q = double(len) / d->m_val + 0.5;
    // Written negated so that an infinite or NaN quotient also ends here and never reaches the int
    // conversion.
    if (!(q < double(kMaxPieces)))
        return kMaxPieces;
    const int n = int(q);
    return n < 2 ? 1 : n;
}

template <class T>
bool DivEdgNurbs<T>::AllocDiv(bool /*unused*/) {
    const Nurbs<T>* src = this->SrcNurbs();
    counts.Reset();
    runs.Reset();
    countsCut = 0;
    if (!src)
        return true;
    const int ne = src->elems.Count();
    // Every source slot gets a table, even a null element, so counts and runs can be indexed by
    // source element.
    for (int i = 0; i < ne; ++i) {
        counts.Add(new DynamicArray<unsigned>, ne);
        runs.Add(new DynamicArray<Interval>, ne);
    }
    // The cuts, one slot per sharing group, outlive the element loop, so a later surface can find
    // what an earlier one made on a common edge.
    Container<Container<BaseSeg<T>>> cuts;
    for (int g = 0; g < this->shaGroupCount; ++g)
        cuts.Add(new Container<BaseSeg<T>>, this->shaGroupCount);
    NewPntCnt cnt;
    for (int e = 0; e < ne && e < this->etpI.Count(); ++e) {
        const Element<T>* el = src->elems[e];
        const DynamicArray<ShaEtpI>* recs = this->etpI[e];
        if (!el || !recs || recs->Count() == 0)
            continue;
        const int n = el->CalcElemEdgCount();
        DynamicArray<unsigned>& cnts = *counts[e];
        DynamicArray<Interval>& rn = *runs[e];
        cnts.ReAlloc(n);
        rn.ReAlloc(n);
        // An edge nobody picked counts as one piece and has no run, marked by start -1.
        for (int k = 0; k < n; ++k) {
            cnts[k] = 1;
            rn[k] = Interval(-1, 0);
        }
        bool touched = false;
        for (int k = 0; k < n && k < recs->Count(); ++k) {
            const int f = (*recs)[k].pick;
            if (f < 0 || f >= this->pickEtp.Count())
                continue;
            const T len = el->CalcEdgLength(this->pickEtp[f]);
            const int c = CalcCount(len);
            // Zero leaves the edge whole and does not mark the element; a count of 1 does mark it.
            if (c <= 0)
                continue;
            if (c == kMaxPieces)
                ++countsCut;
            cnts[k] = unsigned(c);
            touched = true;
        }
        // Opposite edges, 0 with 2 and 1 with 3, take the larger count of the pair: 4, 1, 2, 1
        // becomes 4, 1, 4, 1.
        if (n == 4 && (el->Type() == e_ElemType_BezierSurface || el->Type() == e_ElemType_NurbsSurface)) {
            for (int k = 0; k < 2; ++k) {
                const unsigned m = cnts[k] > cnts[k + 2] ? cnts[k] : cnts[k + 2];
                cnts[k] = cnts[k + 2] = m;
            }
        }
        if (touched && el->Type() < e_ElemType_Triangle) {
            const auto* c = dynamic_cast<const NurbsCurve<T>*>(el);
            std::unique_ptr<NurbsCurve<T>> div(c ? c->CloneDivDirtyPnt(this->pnts, cnt, cnts, this->tol)
                                                 : nullptr);
            if (!div) {
                if (Element<T>* copy = el->CloneDirtyPnt(this->pnts))
                    this->elems.Add(copy, ne);
                continue;
            }
            // Taken before the Add, this is the index the divided curve will have, which its
            // outEtp entries refer to.
            const int at = this->elems.Count();
            div->elemIndex = e;
            this->elems.Add(div.release(), ne);
            // s is the segment index in the divided curve. With counts 1, 3, 1 the first edge
            // moves s to 1, the second records segments 1 to 3 and moves it to 4, and the last
            // ends at 5.
            int s = 0;
            for (int k = 0; k < n; ++k) {
                const int m = int(cnts[k]);
                if (m < 2) {
                    ++s;
                    continue;
                }
                rn[k] = Interval(this->outEtp.Count(), m);
                for (int q = 0; q < m; ++q)
                    this->outEtp.Add(EdgTopo{at, 0, s + q}, 16);
                s += m;
            }
        } else if (touched) {
            const auto* sur = dynamic_cast<const Surface<T>*>(el);
            DynamicArray<int> ic;
            ic.ReAlloc(n);
            for (int k = 0; k < n; ++k)
                ic[k] = int(cnts[k]);
            std::unique_ptr<Container<Element<T>>> made(
                sur ? sur->CloneDivDirtyPnt(this->pnts, cnt, cuts, *recs, ic) : nullptr);
            // A kind that does not divide is written back as it was: its
            // source is replaced all the same.
            if (!made) {
                if (Element<T>* copy = el->CloneDirtyPnt(this->pnts))
                    this->elems.Add(copy, ne);
                continue;
            }
            for (int q = 0; q < made->Count(); ++q) {
                Element<T>* x = made->items[q];
                // The slot is emptied because elems takes the piece over; otherwise made would
                // delete it as well.
                made->items[q] = nullptr;
                if (!x)
                    continue;
                x->QuantizeIso();
                x->elemIndex = e;
                this->elems.Add(x, ne);
            }
        } else if (Element<T>* copy = el->CloneDirtyPnt(this->pnts)) {
            this->elems.Add(copy, ne);
        }
    }
    // The remap and the box refresh run over the finished element list, so they must follow the
    // loop.
    this->RemapPntUv(f_RemapFlag_UvMap);
    for (Element<T>* el : this->elems)
        if (el)
            el->RefreshBox();
    return true;
}

// Labels are drawn on the source's picked edges, end points on this operation's own elements.
template <class T>
void DivEdgNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const Nurbs<T>* src = this->SrcNurbs();
    const DivEdgOpt* o = Opt();
    if (!src || !o)
        return;
    const IntCell* sc = o->template At<IntCell>(DivEdgOpt::kShowCount);
    const IntCell* sd = o->template At<IntCell>(DivEdgOpt::kShowDist);
    const EnumICell* mode = o->template At<EnumICell>(DivEdgOpt::kMode);
    const IntCell* count = o->template At<IntCell>(DivEdgOpt::kCount);
    const bool showCount = sc && sc->m_val != 0, showDist = sd && sd->m_val != 0;
    const int m = mode ? mode->m_val : 0;
    if ((showCount || showDist) && (m == 0 || m == 1))
        for (int j = 0; j < this->pickEtp.Count(); ++j) {
            const EdgTopo& e = this->pickEtp[j];
            const Element<T>* el = src->ElemAt(e.elem);
            if (!el || !el->IsEtpValid(e))
                continue;
            const T len = el->CalcEdgLength(e);
            int c = 1;
            if (m == 0) {
                c = count ? count->m_val : 1;
            } else {
                // The stored count is used in distance mode, so the label shows a grid edge's
                // count after it was raised to match its opposite.
                const int k = ElemEtpIndex(*el, e);
                const DynamicArray<unsigned>* cnts = e.elem < counts.Count() ? counts[e.elem] : nullptr;
                c = cnts && k >= 0 && k < cnts->Count() ? int((*cnts)[k]) : 1;
            }
            // Keeps the piece length below from dividing by zero or a negative count.
            if (c < 1)
                c = 1;
            std::string label;
            if (showCount) {
                label += std::to_string(c);
                label += " x ";
            }
            if (showDist)
                if (const char* d = vpt.CalcDimStr(len / T(c)))
                    label += d;
            el->DrawEdg(vpt, e, e_Col(1), label.c_str(), cs);
        }
    for (int k = 0; k < this->outEtp.Count(); ++k) {
        const EdgTopo& e = this->outEtp[k];
        const Element<T>* el = this->ElemAt(e.elem);
        const BaseSeg<T>* seg = el && el->IsEtpValid(e) ? el->EdgSeg(e) : nullptr;
        if (!seg)
            continue;
        Vec3<T> a, b;
        seg->CalcStartPos(a);
        seg->CalcEndPos(b);
        if (cs) {
            // A copy goes in as the input because the same variable receives the result.
            cs->CalcPntIjkToWorld(a, Vec3<T>(a));
            cs->CalcPntIjkToWorld(b, Vec3<T>(b));
        }
        vpt.DRAW_PNT(a, e_BrushSize(2), e_Col(3));
        vpt.DRAW_PNT(b, e_BrushSize(2), e_Col(3));
    }
}

// Options, picks, source and result are all copied, so a later divide does not alter the record.
// The cast keeps just the model part of this operation as the result. Null without a source.
template <class T>
const Cell* DivEdgNurbs<T>::Vault() const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return nullptr;
    const Cell* o = m_opt.Get();
    auto* sel = new DArEtpCell;
    sel->m_arr = this->pickEtp;
    return new VaultObj(this->tol, kCellKey, o ? o->Clone() : nullptr, sel, nullptr, new Nurbs<T>(*src),
                        new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

// The member bodies live in this file, so another number type would need its own instantiation
// here.
template class DivEdgNurbs<double>;
