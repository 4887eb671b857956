/*
 * Turns the join options into a run of cut, weld and chaining steps. Both constructors that take a
 * model, and the message route through ProcessObj and Alloc(), end in the four-argument Alloc,
 * which passes each step's result and output edges on to the next. ProcessObj only stores picks
 * and options, so Alloc() has to follow before they take effect. m_first and m_last point into the
 * three owned steps and are valid only until the next run; drawing and Vault read what the latest
 * run left.
 */
#include "modify/edit/JoinNurbs.h"

#include <memory>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/ValueCells.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"

namespace {

// An option cell that is absent reads as 0, which the callers treat as switched off.
int OptIntOf(const JoinOpt& o, int tag) {
    const IntCell* c = o.At<IntCell>(tag);
    return c ? c->m_val : 0;
}

}  // namespace

// The two masks share no bits, so both options together give their union, 3 + 252 = 255. A value
// other than 1 counts as off.
template <class T>
f_Elem JoinNurbs<T>::KindMask(const JoinOpt& opt) {
    const bool cur = OptIntOf(opt, JoinOpt::kJoinCur) == 1;
    const bool sur = OptIntOf(opt, JoinOpt::kJoinSur) == 1;
    return f_Elem(cur && sur ? 255 : cur ? 3 : sur ? 252 : 0);
}

template <class T>
JoinNurbs<T>::JoinNurbs(const Nurbs<T>& model, const JoinOpt& opt) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = opt.EffectiveThresh();
    DynamicArray<EdgTopo> edges;
    const f_Elem mask = KindMask(opt);
    // With neither kind chosen the edge list stays empty, and the enabled steps still run, with no
    // picks.
    if (mask != 0)
        EtpNurbs_CalcAllEtpFnc(edges, model, mask);
    Alloc(model, edges, opt, this->tol);
}

template <class T>
JoinNurbs<T>::JoinNurbs(const Nurbs<T>& model, const DynamicArray<EdgTopo>& edges, const JoinOpt& opt) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = opt.EffectiveThresh();
    Alloc(model, edges, opt, this->tol);
    // m_last is null when no step was enabled, and then there is no output selection to set.
    if (m_last) {
        auto* sel = new DArEtpCell;
        sel->m_arr = m_last->outEtp;
        m_last->SetOutSel(sel);
    }
}

template <class T>
SSlave<Cell> JoinNurbs<T>::ProcessObj(const Cell& message) {
    if (message.IsInherited(EtpsCell::kCellKey)) {
        const DynamicArray<SurfEtp>& a = static_cast<const EtpsCell&>(message).Arr();
        picked.ReAlloc(a.Count());
        for (int i = 0; i < a.Count(); ++i)
            picked[i] = EdgTopo{a[i].elem, a[i].loop, a[i].edge};
        return SSlave<Cell>();
    }
    if (message.IsInherited(DArEtpCell::kCellKey)) {
        picked = static_cast<const DArEtpCell&>(message).Arr();
        return SSlave<Cell>();
    }
    if (message.IsInherited(JoinOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
void JoinNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    const auto* opt = static_cast<const JoinOpt*>(m_opt.Get());
    // This route uses the edit's own tol, whereas the constructors take the tolerance from the
    // options.
    if (src && opt)
        Alloc(*src, picked, *opt, this->tol);
}

template <class T>
void JoinNurbs<T>::TakeFirst(EtpNurbs<T>* step) {
    m_first = step;
    if (const Nurbs<T>* src = step->SrcNurbs())
        this->m_src = static_cast<const Cell&>(*src);
    // Only the first step's list indexes the join's source; a later step's list refers to the
    // result of the step before it.
    this->delSrcElems = step->delSrcElems;
}

template <class T>
void JoinNurbs<T>::Alloc(const Nurbs<T>& model, const DynamicArray<EdgTopo>& edges, const JoinOpt& opt,
                         double tolerance) {
    intersect.reset();
    merge.reset();
    join.reset();
    // The resets above destroy the steps these two pointers may refer to, so they are cleared
    // before anything can read them.
    m_first = m_last = nullptr;
    this->delSrcElems.Reset();
    // Counts the picked edges that lie on curves in the input model, before any step renumbers
    // elements. Chaining needs at least one.
    int k = 0;
    for (int i = 0; i < edges.Count(); ++i)
        if (const Element<T>* el = model.ElemAt(edges[i].elem); el && el->Type() < e_ElemType_Triangle)
            ++k;
    DynamicArray<EdgTopo> current = edges;
    const Nurbs<T>* m = &model;
    if (OptIntOf(opt, JoinOpt::kIntCur) == 1) {
        intersect = std::make_unique<IntersectNurbs<T>>(*m, current, tolerance);
        TakeFirst(intersect.get());
        m_last = intersect.get();
        current = intersect->outEtp;
        m = intersect.get();
    }
    if (OptIntOf(opt, JoinOpt::kMergePnt) == 1) {
        Nurbs<T>* mm = m_last ? m_last : nullptr;
        // The weld's input gets its corner table only when it lacks one, and only when it is the
        // cut's result: the caller's model is const and stays as it came.
        if (mm && mm->pnts.topo.Count() == 0)
            mm->AllocPntTopo();
        // Point merging is always part of the weld, and the options add to it: segments alone give
        // 0x1 | 0x2 = 0x3.
        uint32_t flags = f_MergeFlag_Pnt;
        if (OptIntOf(opt, JoinOpt::kMergeCurSeg) == 1)
            flags |= f_MergeFlag_Edg;
        if (OptIntOf(opt, JoinOpt::kMergeSur) == 1)
            flags |= f_MergeFlag_Sur;
        merge = std::make_unique<MergeNurbs<T>>(*m, current, f_MergeFlag(flags), tolerance);
        if (!m_first)
            TakeFirst(merge.get());
        m_last = merge.get();
        current = merge->outEtp;
        m = merge.get();
    }
    // Chaining never runs alone: the curves' ends meet only once the cut or
    // the weld made them points of one model.
    if (OptIntOf(opt, JoinOpt::kJoinCur) == 1 && m_last && k > 0) {
        // Chaining finds meeting ends through this table, so it is built on the last step's result
        // just before the join reads it.
        m_last->AllocPntTopo();
        join = std::make_unique<JoinEtpNurbs<T>>(*m_last, current, tolerance);
        m_last = join.get();
    }
}

template <class T>
void JoinNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    if (intersect && intersect->IsSrcNurbs())
        intersect->Draw(vpt, cs);
    if (merge && merge->IsSrcNurbs())
        merge->Draw(vpt, cs);
    if (join && join->IsSrcNurbs())
        join->Draw(vpt, cs);
}

template <class T>
const Cell* JoinNurbs<T>::Vault() const {
    const Nurbs<T>* src = m_first ? m_first->SrcNurbs() : nullptr;
    const Cell* o = m_opt.Get();
    if (!m_first || !m_last || !src)
        return nullptr;
    // The picks saved are the first step's, because their indices refer to the source model saved
    // beside them. Both models are stored as new copies, so the vault object does not depend on
    // the steps.
    auto* sel = new DArEtpCell;
    sel->m_arr = m_first->pickEtp;
    return new VaultObj(this->tol, kCellKey, o ? o->Clone() : nullptr, sel, nullptr, new Nurbs<T>(*src),
                        new Nurbs<T>(static_cast<const Nurbs<T>&>(*m_last)));
}

template class JoinNurbs<double>;
