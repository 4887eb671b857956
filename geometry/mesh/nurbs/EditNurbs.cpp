/*
 * Copies another edit onto this one from the base class up: the edge operation's Copy runs the
 * edit's, which runs the model's. Each level then adds its own fields only if the other cell is of
 * its class and another object, so a plain model copies just the model part.
 */
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
void EditNurbs<T>::Copy(const Cell& other) {
    Nurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const EditNurbs*>(&other);
    if (!o || o == this)
        return;
    m_src = o->m_src;
    m_aux = o->m_aux;
    delSrcElems = o->delSrcElems;
    auxElems = o->auxElems;
    tol = o->tol;
    // The two links are shared with the other edit, but each edit owns its handed-out selection,
    // hence the clone.
    m_outSel.MoveObj(o->m_outSel.IsNull() ? nullptr : o->m_outSel->Clone());
}

template <class T>
void EtpNurbs<T>::Copy(const Cell& other) {
    EditNurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const EtpNurbs*>(&other);
    if (!o || o == this)
        return;
    elemFilter = o->elemFilter;
    pickEtp = o->pickEtp;
    etpI.Reset();
    CloneContToCont(etpI, o->etpI);
    cornMarks = o->cornMarks;
    shaGroupCount = o->shaGroupCount;
    chainIds = o->chainIds;
    chainCount = o->chainCount;
    params = o->params;
    outEtp = o->outEtp;
}

template class EditNurbs<double>;
template class EtpNurbs<double>;
