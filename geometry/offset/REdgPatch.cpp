// The patches of a rounded edge: one round surface per pair of rails, swept
// by the round segments across the edge, and the patch edges the corner
// rounds meet.

#include "geometry/mesh/Element.h"
#include "geometry/mesh/Points.h"
#include "geometry/offset/REdg.h"
#include "modify/smart/SegRef.h"
#include "tools/framework/Vpt.h"

template <class T>
void REdg<T>::AllocEdgPatch(NewPntCnt& /*cnt*/, Container<Element<T>>& /*out*/, Points<T>& /*table*/,
                            Container<ShaEdg<T>>& /*edges*/) {}

template <class T>
void REdg<T>::AllocEdgPatch(NewPntCnt& /*cnt*/, Container<Element<T>>& /*out*/, Points<T>& /*table*/,
                            int /*grow*/) {}

template <class T>
ElemEdgRef* REdg<T>::CalcAcwRoundSeg(const Container<Element<T>>& /*out*/, int /*d*/) const {
    return nullptr;
}

template <class T>
const BaseSeg<T>* REdg<T>::FindRoundSeg(const Container<Element<T>>& /*out*/, int /*d*/) const {
    return nullptr;
}

template <class T>
void REdg<T>::Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const {}

template void REdg<double>::AllocEdgPatch(NewPntCnt&, Container<Element<double>>&, Points<double>&,
                                          Container<ShaEdg<double>>&);
template void REdg<double>::AllocEdgPatch(NewPntCnt&, Container<Element<double>>&, Points<double>&, int);
template ElemEdgRef* REdg<double>::CalcAcwRoundSeg(const Container<Element<double>>&, int) const;
template const BaseSeg<double>* REdg<double>::FindRoundSeg(const Container<Element<double>>&, int) const;
template void REdg<double>::Draw(Vpt<double>&, const CSys<double>*) const;
