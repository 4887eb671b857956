// Deleting elements, edges or points of a model: which source elements go,
// the pieces that replace them, and the whole model after the delete.

#include "geometry/mesh/nurbs/DeleteNurbs.h"

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/RemapFast.h"

namespace {

// The kind also says which cell class m_sel holds: CalcSelFlags and Alloc cast by it without a
// further check.
enum e_DelKind : int {
    e_DelKind_None = -1,
    e_DelKind_Elem = 0,
    e_DelKind_Edg = 1,
    e_DelKind_Pnt = 2,
};

// A copy of a selection cell, made without the class registry.
template <class C>
C* CopySel(const C& sel) {
    auto* c = new C;
    c->Ini(sel.Arr());
    return c;
}

// Every entry is written after the resize, so nothing left from an earlier use of the same array
// remains.
void FillFlags(DynamicArray<bool>& flags, int n, bool value) {
    flags.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        flags[i] = value;
}

}  // namespace

// The constructors pass a fresh copy of the selection, which m_sel takes over. Cell and kind must
// both be set before Alloc, which reads them to work out the delete.
template <class T>
void DeleteNurbs<T>::Start(Cell* sel, int32_t kind) {
    m_sel.MoveObj(sel);
    m_kind = kind;
    Alloc();
}

template <class T>
DeleteNurbs<T>::DeleteNurbs(const Nurbs<T>& src, const DArElemICell& sel) : EditNurbs<T>(src) {
    Start(CopySel(sel), e_DelKind_Elem);
}

template <class T>
DeleteNurbs<T>::DeleteNurbs(const Nurbs<T>& src, const DArEtpCell& sel) : EditNurbs<T>(src) {
    Start(CopySel(sel), e_DelKind_Edg);
}

template <class T>
DeleteNurbs<T>::DeleteNurbs(const Nurbs<T>& src, const DArPntICell& sel) : EditNurbs<T>(src) {
    Start(CopySel(sel), e_DelKind_Pnt);
}

// Flags are indexed by element, by global edge or by point, depending on the kind returned;
// offsets is filled for edges only. empty is taken from the list before its indices are checked,
// so a selection naming only element 99 of a three-element model is not empty and deletes nothing,
// whereas an empty list deletes everything.
template <class T>
int DeleteNurbs<T>::CalcSelFlags(DynamicArray<bool>& flags, DynamicArray<int>& offsets, bool& empty) const {
    const Nurbs<T>* src = this->SrcNurbs();
    const Cell* sel = m_sel.Get();
    flags.Reset();
    empty = true;
    if (!src || !sel)
        return e_DelKind_None;
    // Indices are checked here: a selection may name what the model lacks.
    if (m_kind == e_DelKind_Elem) {
        const DynamicArray<int>& a = static_cast<const DArElemICell*>(sel)->Arr();
        empty = a.Count() == 0;
        FillFlags(flags, src->elems.Count(), false);
        for (int i = 0; i < a.Count(); ++i)
            if (src->ElemAt(a[i]))
                flags[a[i]] = true;
        return e_DelKind_Elem;
    }
    // Edge k of element i has its flag at offsets[i] + k: if element 1 starts at 3, its edge 2 is
    // flag 5. An edge the model lacks gives a negative index and is skipped.
    if (m_kind == e_DelKind_Edg) {
        const DynamicArray<EdgTopo>& a = static_cast<const DArEtpCell*>(sel)->Arr();
        empty = a.Count() == 0;
        FillFlags(flags, src->CalcEtpCount(offsets), false);
        for (int i = 0; i < a.Count(); ++i)
            if (const int k = src->GlobalEtpIndex(offsets, a[i]); k >= 0)
                flags[k] = true;
        return e_DelKind_Edg;
    }
    if (m_kind == e_DelKind_Pnt) {
        const DynamicArray<int>& a = static_cast<const DArPntICell*>(sel)->Arr();
        // Nothing selected flags every point.
        empty = a.Count() == 0;
        FillFlags(flags, src->pnts.Count(), empty);
        for (int i = 0; i < a.Count(); ++i)
            if (src->pnts.IsPnt(a[i]))
                flags[a[i]] = true;
        return e_DelKind_Pnt;
    }
    return e_DelKind_None;
}

// The flags live in a shared buffer that is held only until f returns, so f must not keep a
// reference to them. f also runs when there is no source or selection, with kind e_DelKind_None,
// and has to test that before it touches src.
template <class T>
template <class F>
void DeleteNurbs<T>::WithSelFlags(F&& f) const {
    SSlave<SMBuff<DynamicArray<bool>>> buff = Nurbs<T>::BoolBuff_GetScopeSL();
    DynamicArray<bool>& flags = buff.Get()->buff;
    DynamicArray<int> offsets;
    bool empty = true;
    const int kind = CalcSelFlags(flags, offsets, empty);
    f(this->SrcNurbs(), flags, offsets, empty, kind);
}

// The result is in ascending order, with no element listed twice, because each source element is
// tested once however many of its edges or points are selected.
template <class T>
void DeleteNurbs<T>::CalcDelElems(DynamicArray<int>& out) const {
    out.Reset();
    WithSelFlags([&](const Nurbs<T>* src, const DynamicArray<bool>& flags, const DynamicArray<int>& offsets,
                     bool empty, int kind) {
        if (kind == e_DelKind_None)
            return;
        // An empty element or edge selection deletes every element.
        const bool all = empty && kind != e_DelKind_Pnt;
        const int n = src->elems.Count();
        for (int i = 0; i < n; ++i) {
            const Element<T>* el = src->elems[i];
            if (!el)
                continue;
            bool del = all;
            if (!del && kind == e_DelKind_Elem)
                del = flags[i];
            else if (!del && kind == e_DelKind_Edg)
                for (int k = offsets[i], end = k + el->CalcElemEdgCount(); k < end && !del; ++k)
                    del = flags[k];
            else if (!del && kind == e_DelKind_Pnt)
                del = el->IsPntBool(flags);
            if (del)
                out.Add(i, n);
        }
    });
}

// Appends to out without clearing it and puts the points of the pieces in table. Alloc uses it for
// this object's own lists, CloneOutWhole for a complete model, and both get the same pieces in
// source order.
template <class T>
void DeleteNurbs<T>::AddPieces(Container<Element<T>>& out, Points<T>& table) const {
    WithSelFlags([&](const Nurbs<T>* src, const DynamicArray<bool>& flags, const DynamicArray<int>& offsets,
                     bool empty, int kind) {
        // Elements, and every element of an empty edge selection, go whole.
        if (kind == e_DelKind_None || kind == e_DelKind_Elem || (kind == e_DelKind_Edg && empty))
            return;
        const int n = src->elems.Count();
        DynamicArray<bool> edgFlags;
        for (int i = 0; i < n; ++i) {
            const Element<T>* el = src->elems[i];
            if (!el)
                continue;
            // This is the same test as in CalcDelElems, so a piece only comes from an element that
            // is itself deleted. A null clone means nothing of the element is left.
            if (kind == e_DelKind_Pnt) {
                if (el->IsPntBool(flags))
                    if (Element<T>* c = el->CloneDelPntDirty(table, flags))
                        out.Add(c, 4);
                continue;
            }
            // Edges: only curves leave pieces; other kinds go whole.
            const auto* cur = dynamic_cast<const NurbsCurve<T>*>(el);
            if (!cur)
                continue;
            const int ne = el->CalcElemEdgCount();
            bool any = false;
            // CloneDelEdg expects flags numbered from the curve's own edge 0, so its stretch of
            // the global flags is copied out. A curve with no flagged edge is not deleted and must
            // not leave a piece either.
            FillFlags(edgFlags, ne, false);
            for (int k = 0; k < ne; ++k) {
                edgFlags[k] = flags[offsets[i] + k];
                any = any || edgFlags[k];
            }
            if (!any)
                continue;
            // The container owns the pieces until ExcludeItem takes each one out; from then on it
            // belongs to out.
            std::unique_ptr<Container<BaseCurve<T>>> pieces(cur->CloneDelEdg(table, edgFlags, nullptr));
            for (int k = 0; pieces && k < pieces->Count(); ++k)
                if (BaseCurve<T>* p = pieces->ExcludeItem(k)) {
                    p->DirtyPnt();
                    out.Add(p, 4);
                }
        }
    });
}

// Rebuilds everything from the source and the selection, so results of an earlier call are cleared
// first. Without either of them the object stays empty.
template <class T>
void DeleteNurbs<T>::Alloc() {
    this->Reset();
    this->delSrcElems.Reset();
    delPnts.Reset();
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src || m_sel.IsNull())
        return;
    CalcDelElems(this->delSrcElems);
    AddPieces(this->elems, this->pnts);
    // Only points named in the selection and present in the source are listed. An empty selection
    // therefore leaves delPnts empty, although every point is flagged for the elements.
    if (m_kind == e_DelKind_Pnt) {
        const DynamicArray<int>& a = static_cast<const DArPntICell*>(m_sel.Get())->Arr();
        for (int i = 0; i < a.Count(); ++i)
            if (src->pnts.IsPnt(a[i]))
                delPnts.Add(a[i], a.Count());
    }
    // UV maps keep the source's numbers, so that the source's names still
    // name them: renumbering by use and then taking the source's whole list
    // would name a map after another.
    this->RemapPntUv(f_RemapFlag_None);
    this->uvNames.Reset();
    CloneContToCont(this->uvNames, src->uvNames);
}

// The caller owns the result. Surviving elements keep their order but close the gaps, and the
// pieces follow: with element 1 of 4 deleted, old 2 and 3 become 1 and 2, and pieces start at 3.
template <class T>
Nurbs<T>* DeleteNurbs<T>::CloneOutWhole() const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return this->Clone();
    std::unique_ptr<Nurbs<T>> out(new Nurbs<T>);
    const int n = src->elems.Count();
    // A flag per source element turns the list into a direct lookup; entries outside the source's
    // range are passed over.
    DynamicArray<bool> gone;
    FillFlags(gone, n, false);
    for (int i = 0; i < this->delSrcElems.Count(); ++i)
        if (this->delSrcElems[i] >= 0 && this->delSrcElems[i] < n)
            gone[this->delSrcElems[i]] = true;
    for (int i = 0; i < n; ++i)
        if (!gone[i] && src->elems[i])
            if (Element<T>* c = src->elems[i]->CloneDirtyPnt(out->pnts))
                out->elems.Add(c, n);
    // The pieces are made again on the new table, so that one remap over the
    // source brings every point across once.
    AddPieces(out->elems, out->pnts);
    Remap<T> remap(out->pnts, &src->pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(out->elems, 0, &src->elems, src->uvNames.Count(), f_RemapFlag_None);
    CloneContToCont(out->uvNames, src->uvNames);
    CloneContToCont(out->matNames, src->matNames);

    // Points no element uses stay unless the delete named them.
    const int np = src->pnts.Count();
    // keep starts as the delete flags, is inverted, and then loses every point an element uses.
    // With five points, elements on 0 to 2 and point 4 deleted, only point 3 stays true and is
    // carried over.
    DynamicArray<bool> keep;
    DynamicArray<int> offsets;
    bool empty = true;
    // For the other kinds the flags count elements or edges, so they are replaced by one entry per
    // point, none of them deleted.
    if (CalcSelFlags(keep, offsets, empty) != e_DelKind_Pnt)
        FillFlags(keep, np, false);
    for (int i = 0; i < np; ++i)
        keep[i] = !keep[i];
    // Deleted source elements count as users too, so a point that only they used is not kept as a
    // free one; it comes across only if a piece needs it.
    for (const Element<T>* e : src->elems) {
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do {
            const int k = e->PC(pt).pnt;
            if (k >= 0 && k < np)
                keep[k] = false;
        } while (e->IterElemP(pt));
    }
    DynamicArray<int> free;
    for (int i = 0; i < np; ++i)
        if (keep[i])
            free.Add(i, 4);
    // AddPoints is called only with a list that has entries, so an empty one is never passed as
    // the choice of points.
    if (free.Count() > 0)
        out->AddPoints(*src, &free, nullptr);
    return out.release();
}

// The member templates are defined in this source file, so each scalar type needs its own
// instantiation here; double is the one provided.
template class DeleteNurbs<double>;
