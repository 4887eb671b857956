// The Offset Edge operation: the picked surface edges offset across their
// surfaces on a working copy of the source, whose touched surfaces the
// rebuilt ones replace. Builds both edge operation classes' common part.

#include <memory>

#include "geometry/loops/Loops.h"
#include "geometry/mesh/RemapFast.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/offset/surfaces/OEdgeLoops.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "modify/smart/SmartVault.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/OffsetOpt.h"
#include "view/Vpt.h"

template <class T>
OffsetEdgNurbs<T>::~OffsetEdgNurbs() {
    // The records and edges name the working copy's elements.
    this->shaEdgs.Reset();
    this->records.Reset();
    out.Reset();
}

template <class T>
SSlave<Cell> OffsetEdgNurbs<T>::ProcessObj(const Cell& message) {
    if (message.IsInherited(OEdgOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<T>::ProcessObj(message);
}

template <class T>
Nurbs<T>* OffsetEdgNurbs<T>::WorkDefer() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return nullptr;
    m_work = std::make_unique<Nurbs<T>>(*src);
    m_work->AllocPntTopo();
    return m_work.get();
}

template <class T>
void OffsetEdgNurbs<T>::TakeOut() {
    this->elems.Reset();
    this->delSrcElems.Reset();
    this->pnts.Copy(Points<T>());
    if (!m_work)
        return;
    for (int i = 0; i < out.Count(); ++i)
        if (const Element<T>* e = out[i])
            this->elems.Add(e->Clone(this->pnts), out.Count());
    // From the working copy's table onto the result's own: its points once
    // each, the build's new points and unplaced references as new points.
    Remap<T> remap(this->pnts, &m_work->pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(this->elems, 0, &m_work->elems, m_work->uvNames.Count(), f_RemapFlag_None);
    this->pntBox.set = false;
    this->RemapUvMap();
    for (int i = 0; i < touched.Count(); ++i)
        this->DeleteSrcElemI(touched[i], 0);
}

template <class T>
void OffsetEdgNurbs<T>::AllocOffset(Nurbs<T>& model, const ArrIntrArr<T>& values, int side, T refine, T tol) {
    this->shaEdgs.Reset();
    this->records.Reset();
    offsets.Reset();
    out.Reset();
    touched.Reset();
    cnt.Reset();
    if (this->pickEtp.Count() == 0)
        return;
    // 1-4. Loops of the picks, the surface records and the offset edges.
    Loops<T> loops(new NurbsSrcObj<T, EdgTopo>(model, &this->pickEtp), e_LoopsMode_OpenScratch);
    OSur<T>::CreateOSurFromLoops(this->records, &this->shaEdgs, touched, model, loops);
    CreateOEdgFromLoops(*this, this->shaEdgs, this->records, model.elems, loops);
    // 5. The picks' distances by "Side" and each loop's winding.
    OEdge<T>::AllocOffsets(this->shaEdgs, loops, values, side);
    // 7-8. The surfaces cut along the offsets, aligned with their sources.
    OSur<T>::CreateSurfOutFromOSurOEdg(cnt, model.pnts, out, model.elems, this->records, this->shaEdgs,
                                       e_OSegExtend(1), true, refine, tol);
    for (int i = 0; i < this->records.Count(); ++i)
        if (auto* r = dynamic_cast<OSur<T>*>(this->records[i]))
            r->AlignSurfOut(out);
    // 10. Flat results of straight edges as faces.
    FlatSurface<T>::CloneReplaceToLSur(out);
}

template <class T>
void OffsetEdgNurbs<T>::Alloc() {
    const OptSet* o = static_cast<const OptSet*>(m_opt.Get());
    this->AllocElemEdgEtpI(f_Elem_None, false);
    Nurbs<T>* work = WorkDefer();
    if (!work) {
        this->elems.Reset();
        return;
    }
    const T refine = T(smart::RefineAngle(smart::OptOn(o, OEdgOpt::kRefine, true),
                                          smart::OptInt(o, OEdgOpt::kRefineType, 2)));
    AllocOffset(*work, this->params, smart::OptInt(o, OEdgOpt::kSide, 0), refine, T(this->tol));
    TakeOut();
}

template <class T>
void OffsetEdgNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    for (const ShaEdg<T>* e : this->shaEdgs)
        if (e)
            e->Draw(vpt, cs);
    if (!smart::OptOn(static_cast<const OptSet*>(m_opt.Get()), OEdgOpt::kShowIso, true))
        return;
    for (const SrcShaElem<T>* r : this->records)
        if (const auto* s = dynamic_cast<const OSur<T>*>(r))
            s->Draw(vpt, cs);
}

template <class T>
const Cell* OffsetEdgNurbs<T>::Vault() const {
    return smart::VaultOf(*this, kCellKey, m_opt.Get(), this->ExportEtpParamSel());
}

template class OffsetEdgNurbs<double>;
template void CreateOEdgFromLoops<OffsetEdgNurbs<double>, double>(OffsetEdgNurbs<double>&,
                                                                  Container<ShaEdg<double>>&,
                                                                  const Container<SrcShaElem<double>>&,
                                                                  const Container<Element<double>>&,
                                                                  const Loops<double>&);
template void CreateOEdgFromLoops<RoundEdgNurbs<double>, double>(RoundEdgNurbs<double>&,
                                                                 Container<ShaEdg<double>>&,
                                                                 const Container<SrcShaElem<double>>&,
                                                                 const Container<Element<double>>&,
                                                                 const Loops<double>&);
