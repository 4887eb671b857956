/*
 * Runs the explode over the source elements that have edge records and turns the result into
 * finished geometry. Both constructors and Alloc end in AllocExplode, which reads the cut mode
 * from m_opt, so the options have to be stored before it. It sends each element to the curve or
 * the surface routine, and these share the newPnts counter; the surface calls also share one usage
 * map. Only after all elements are done are the points remapped and the boxes refreshed. Draw
 * later reads the counter's records, and Vault packs up copies of the inputs and the result.
 */
#include "modify/edit/ExplodeNurbs.h"

#include <cstdio>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/ValueCells.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"
#include "view/Vpt.h"

template <class T>
f_Elem ExplodeNurbs<T>::KindMask(const ExplodeOpt& opt) {
    // A missing option counts as off, as does a value other than 1. The two single masks do not
    // overlap and add up to the full one: 3 + 252 = 255.
    const IntCell* c = opt.At<IntCell>(ExplodeOpt::kExplCur);
    const IntCell* s = opt.At<IntCell>(ExplodeOpt::kExplSur);
    const bool cur = c && c->m_val == 1, sur = s && s->m_val == 1;
    return f_Elem(cur && sur ? 255 : cur ? 3 : sur ? 252 : 0);
}

template <class T>
ExplodeNurbs<T>::ExplodeNurbs(const Nurbs<T>& model, const ExplodeOpt& opt, double tolerance)
    : EtpNurbs<T>(model, KindMask(opt), f_Elem_All, true) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = tolerance;
    AllocExplode();
}

template <class T>
ExplodeNurbs<T>::ExplodeNurbs(const Nurbs<T>& model, const DynamicArray<EdgTopo>& edges,
                              const ExplodeOpt& opt, double tolerance)
    : EtpNurbs<T>(model, edges, f_Elem_All, true) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = tolerance;
    AllocExplode();
    auto* sel = new DArEtpCell;
    // Copied after the explode, because the run itself fills outEtp.
    sel->m_arr = this->outEtp;
    this->SetOutSel(sel);
}

template <class T>
SSlave<Cell> ExplodeNurbs<T>::ProcessObj(const Cell& message) {
    // Storing the options does not rebuild anything; they take effect at the next AllocExplode.
    if (message.IsInherited(ExplodeOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<T>::ProcessObj(message);
}

template <class T>
void ExplodeNurbs<T>::Alloc() {
    // The stored selection is asked for only when no picks were given. If there are still none, no
    // edge records are built here.
    if (this->pickEtp.Count() == 0)
        this->AllocSelEtp();
    if (this->pickEtp.Count() > 0)
        this->AllocElemEdgEtpI(f_Elem_All, true);
    AllocExplode();
}

template <class T>
void ExplodeNurbs<T>::AllocExplode() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const auto* opt = static_cast<const ExplodeOpt*>(m_opt.Get());
    const EnumICell* to = opt ? opt->template At<EnumICell>(ExplodeOpt::kExplCurTo) : nullptr;
    // Without options or without this entry the mode is 0, so each picked segment is cut out
    // alone.
    const int mode = to ? to->m_val : 0;
    SSlave<SMBuff<DynamicArray<int>>> buff = this->IntBuff_GetScopeSL();
    // One slot per point usage in the source, -1 meaning no number yet. It lives across the whole
    // loop so that faces handled later find the numbers their welded neighbours were given.
    DynamicArray<int>& usageMap = buff.Get()->buff;
    usageMap.ReAlloc(src->pnts.topo.Count());
    for (int k = 0; k < usageMap.Count(); ++k)
        usageMap[k] = -1;
    const int n = this->delSrcElems.Count();
    for (int k = 0; k < n; ++k) {
        const int i = this->delSrcElems[k];
        const Element<T>* el = src->ElemAt(i);
        if (!el || i >= this->etpI.Count() || !this->etpI[i])
            continue;
        if (el->Type() >= e_ElemType_Triangle)
            ExplodeSur(usageMap, i, n);
        else if (const auto* cur = dynamic_cast<const BaseCurve<T>*>(el))
            ExplodeCurveFnc(*this, newPnts, *cur, i, *this->etpI[i], mode, n);
    }
    // Numbers handed to elements the explode does not replace (the other
    // side of a picked edge) make no point.
    this->RemapPntUv(f_RemapFlag_CompactNewPnt);
    // Boxes wait for the remap, since that is what gives the new points their places.
    for (Element<T>* el : this->elems)
        if (el) {
            el->RefreshBox();
            el->AllocIso(1);
        }
    this->RemapUvMap();
}

template <class T>
void ExplodeNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    char text[16];
    for (int k = 0; k < newPnts.recs.Count(); ++k) {
        const ExplPnt& r = newPnts.recs[k];
        if (r.count <= 1 || r.src < 0 || r.src >= src->pnts.Count())
            continue;
        Vec3<T> p = src->pnts[r.src].pos;
        // The point is passed as a temporary copy because p is also the output.
        if (cs)
            cs->CalcPntIjkToWorld(p, Vec3<T>(p));
        vpt.DRAW_PNT(p, e_BrushSize(3), e_Col(3));
        std::snprintf(text, sizeof text, "%d", r.count);
        vpt.DRAW_TEXT_UP(p, 10, text, e_Col(3));
    }
}

template <class T>
const Cell* ExplodeNurbs<T>::Vault() const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return nullptr;
    const Cell* o = m_opt.Get();
    auto* sel = new DArEtpCell;
    sel->m_arr = this->pickEtp;
    // The casts reduce the operation to its plain mesh, so the stored result is a Nurbs without
    // the explode's own state.
    return new VaultObj(this->tol, kCellKey, o ? o->Clone() : nullptr, sel, nullptr, new Nurbs<T>(*src),
                        new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

template class ExplodeNurbs<double>;
