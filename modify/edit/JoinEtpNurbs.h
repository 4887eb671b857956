#pragma once
// The join tool's edge operation, as far as its drawing: the rays it keeps
// (an origin and a direction each) and the curve segments it leaves alone.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class JoinEtpNurbs : public EtpNurbs<T> {
public:
    using EtpNurbs<T>::EtpNurbs;
    ~JoinEtpNurbs() override = default;

    // Every ray, mapped to world when cs is given: its origin as a point of
    // brush size 2 and 10 pixels of its direction; then every segment not
    // picked of every source curve with records, dotted. All in colour 3.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    DynamicArray<BRay3<T>> rays;
};

extern template class JoinEtpNurbs<double>;
