// The side test of a tool boolean: the divided curves welded, the loops of
// the new pieces and of the existing ones formed, and each piece kept when
// it lies on the side the mode asks for.

#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "modify/edit/TBoolNurbs.h"

namespace {

// Inside (0) becomes inside or outside by the parity of the holes around.
template <class T>
int ToolPieceSide(const Loops<T>& loops, const Element<T>& el, const CSys<T>* cs, T tol) {
    // The parity rule applies only to a result of 0: with a count of 1 the piece stays 0, with a
    // count of 2 it becomes 1. Other results, such as the 2 that AllocAdd treats as undecided,
    // pass through unchanged.
    int count = 0;
    const int r = loops.IsCurInsideHoles(count, el, cs, tol);
    return r == 0 ? (count % 2 == 1 ? 0 : 1) : r;
}

template <class T>
bool ToolPieceSameEnd(const PRef<T>& a, const PRef<T>& b) {
    // Ends match by point index and state, not by coordinates, so both references must index the
    // same point array. A negative index matches nothing, not even another negative one.
    return a.pnt >= 0 && a.pnt == b.pnt && a.State() == b.State();
}

// First and last point reference of an open curve with segments.
template <class T>
bool ToolPieceEnds(const Nurbs<T>& m, int index, const PRef<T>*& first, const PRef<T>*& last) {
    const Element<T>* el = index >= 0 && index < m.elems.Count() ? m.elems[index] : nullptr;
    const auto* cur = el ? dynamic_cast<const BaseCurve<T>*>(el) : nullptr;
    if (!cur || cur->SegCount() == 0 || !cur->IsPt())
        return false;
    first = &cur->PC(cur->EdgPT(EdgTopo{index, 0, 0}, 0));
    last = &cur->EtpEndP(EdgTopo{index, 0, cur->SegCount() - 1});
    return true;
}

}  // namespace

template <class T>
void AddToolNurbs<T>::Alloc() {
    this->AllocUnSel();
    AllocAdd();
}

// True when either end of an open piece meets an end of a piece in the list. It looks one step
// only and does not follow chains of pieces.
template <class T>
bool AddToolNurbs<T>::IsPieceConnected(const Nurbs<T>& m, int index, const DynamicArray<int>& list) const {
    const Element<T>* el = index >= 0 && index < m.elems.Count() ? m.elems[index] : nullptr;
    const auto* cur = el ? dynamic_cast<const BaseCurve<T>*>(el) : nullptr;
    if (!cur || cur->closed)
        return false;
    const PRef<T>* first = nullptr;
    const PRef<T>* last = nullptr;
    if (!ToolPieceEnds(m, index, first, last))
        return false;
    for (const PRef<T>* end : {first, last})
        for (int k : list) {
            const PRef<T>* a = nullptr;
            const PRef<T>* b = nullptr;
            if (ToolPieceEnds(m, k, a, b) && (ToolPieceSameEnd(*end, *a) || ToolPieceSameEnd(*end, *b)))
                return true;
        }
    return false;
}

// Results are appended to elems, which is not cleared here, so elements already present also keep
// the fallback near the end from running.
template <class T>
void AddToolNurbs<T>::AllocAdd() {
    newEdges.Reset();
    oldEdges.Reset();
    newLoops.reset();
    oldLoops.reset();
    merge.reset();
    division.reset();
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const double tol = this->tol;
    division = std::make_unique<IntTooNurbs<T>>(*src, this->toolIdx, e_IntCutMode_All, axis, tol);
    const IntTooNurbs<T>& div = *division;
    const int n = div.elems.Count();
    auto add = [&](int e) {
        if (const Element<T>* el = div.elems[e])
            if (Element<T>* c = el->CloneDirtyPnt(this->pnts))
                this->elems.Add(c, n);
    };
    if (n > 0) {
        merge = std::make_unique<MergeNurbs<T>>(div, f_Elem_Curve,
                                                f_MergeFlag_Pnt | f_MergeFlag_Edg | f_MergeFlag_Sur, tol);
        merge->AddUntouchedElem(div, merge->delSrcElems);
        merge->AllocPntTopo();
        merge->CalcPlatfElemEtp(oldEdges, newEdges);
        // Each side is tested against the loops of the other, so both edge lists must be filled;
        // otherwise no piece is judged here.
        if (newEdges.Count() > 0 && oldEdges.Count() > 0) {
            // An all-zero frame spans no plane: the loops then lie in x-y.
            const CSys<T>* cs = frame.K.Dot(frame.K) > 0 ? &frame : nullptr;
            newLoops = std::make_unique<Loops<T>>(new NurbsSrcObj<T, EdgTopo>(*merge, &newEdges),
                                                  e_LoopsMode_RemoveScratch, cs);
            oldLoops = std::make_unique<Loops<T>>(new NurbsSrcObj<T, EdgTopo>(*merge, &oldEdges),
                                                  e_LoopsMode_RemoveScratch, cs);
            DynamicArray<int> undecided, inside, outside;
            for (int e = 0; e < n; ++e) {
                const Element<T>* el = div.elems[e];
                if (!el)
                    continue;
                // A piece without a hostPol is tested against the old loops: mode 0 keeps side 1,
                // mode 1 keeps side 0, and the rejected ones are remembered for the undecided
                // pass. A piece with a hostPol is kept only on side 1 of the new loops, whatever
                // the mode.
                if (!el->hostPol) {
                    const int side = ToolPieceSide<T>(*oldLoops, *el, cs, T(tol));
                    if (side == 2)
                        undecided.Add(e, n);
                    else if (mode == 0)
                        side == 1 ? add(e) : inside.Add(e, n);
                    else if (mode == 1)
                        side == 0 ? add(e) : outside.Add(e, n);
                } else if (ToolPieceSide<T>(*newLoops, *el, cs, T(tol)) == 1) {
                    add(e);
                }
            }
            // This waits until the lists of rejected pieces are complete. In mode 0, an undecided
            // piece whose neighbour runs inside the old loops is kept, while one that touches only
            // kept pieces is dropped.
            for (int u : undecided)
                if ((mode == 0 && IsPieceConnected(div, u, inside)) ||
                    (mode == 1 && IsPieceConnected(div, u, outside)))
                    add(u);
        }
    }
    // With elems still empty, whether no loops were formed or no piece passed, every divided piece
    // is added.
    if (this->elems.Count() == 0)
        for (int e = 0; e < n; ++e)
            add(e);
    // The copies came from the division, so their points are carried over from its array before
    // the boxes and isos are built from them.
    Remap<T> remap(this->pnts, &div.pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(this->elems, 0, nullptr, 0, f_RemapFlag_None);
    for (Element<T>* el : this->elems)
        if (el) {
            el->RefreshBox();
            el->AllocIso(1);
        }
}

// The member templates are defined in this source file, so another element type needs its own
// instantiation here to link.
template class AddToolNurbs<double>;
