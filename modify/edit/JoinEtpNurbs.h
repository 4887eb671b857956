#pragma once
// The chaining step of a join: curves whose ends are one point of the model,
// where exactly two curve ends meet, become one curve; three or more ends at
// a point form a branch and stay apart. Every element of the model is in the
// result: chained curves first, then the other elements as copies. The
// chained segments that were picked are reported as output edges. Chaining
// (JoinEtpNurbsChain.cpp) reads the model's corner table.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

// One curve of a chain: the element and whether it runs reversed (1).
struct JoinLink {
    int32_t elem = -1;
    int32_t dir = 0;  // e_FwdRev: 0 forward, 1 reversed
};

template <class T>
class JoinEtpNurbs : public EtpNurbs<T> {
public:
    using EtpNurbs<T>::EtpNurbs;
    // The edge operation over the picked edges, then the chaining of m.
    JoinEtpNurbs(const Nurbs<T>& m, const DynamicArray<EdgTopo>& picked, double tolerance);
    ~JoinEtpNurbs() override = default;

    void AllocJoin(const Nurbs<T>& m);
    // Extends the chain at its end by the one other curve whose end is the
    // chain's free end, when exactly two curve ends meet there; marks it
    // used and keeps the two inner rays of the joint. False otherwise.
    bool AddNextJoinCurIOrder(DynamicArray<JoinLink>& chain, DynamicArray<bool>& used, const Nurbs<T>& m);

    // Every ray, mapped to world when cs is given: its origin as a point of
    // brush size 2 and 10 pixels of its direction; then every segment not
    // picked of every source curve with records, dotted. All in colour 3.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    DynamicArray<int> chained;  // result indices of the chained curves
    DynamicArray<BRay3<T>> rays;
};

extern template class JoinEtpNurbs<double>;
