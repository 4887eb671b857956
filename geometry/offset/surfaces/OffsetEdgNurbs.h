#pragma once
// The offset-edge and round-edge operations on a NURBS model: edge
// operations over the picked shared edges with their values, their records
// and shared edges, and the kind of edge each creates. Their builds run on a
// working copy of the source, whose touched surfaces the result replaces.
// The operations' bodies are above this layer (modify/smart/, which builds
// both classes); the records they drive are here.

#include <memory>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/offset/ShaEdg.h"

template <class T>
class OffsetEdgNurbs : public EtpNurbs<T> {
    CELL_DECLARE_KEYS(EtpNurbs<T>, "OEDGNURBD")
    static Cell* Create() { return new OffsetEdgNurbs; }
    double DataVer() const override { return 2020.0; }

    DynamicArray<T> offsets;           // the offset values of every edge
    Container<ShaEdg<T>> shaEdgs;      // owned
    Container<SrcShaElem<T>> records;  // per element of the source; null for none
    Container<Element<T>> out;         // the build's elements; null where one was removed
    DynamicArray<int> touched;         // elements with a record, in creation order
    GrpNewPntCnt cnt;                  // new points of the build, from 0

    OffsetEdgNurbs() = default;
    OffsetEdgNurbs(const OffsetEdgNurbs&) = delete;
    OffsetEdgNurbs& operator=(const OffsetEdgNurbs&) = delete;
    ~OffsetEdgNurbs() override;

    // A new offset edge over the values, owned by the caller.
    virtual OEdge<T>* CreateEdg() { return new OEdge<T>(&offsets); }

    // An OEdgOpt becomes the options (it must outlive this); anything else
    // goes to the edge operation (the source, the picked edges with their
    // distances).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The offset of every picked edge across its surfaces, written as the
    // result in place of the touched surfaces.
    void Alloc() override;
    // The offset edges, then with "ShowIso" the offset surfaces' previews.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const Cell* Vault() const override;

    // The offset over the model's picked edges (its corner table current),
    // the distances of the picks per iso point in values; the rebuilt
    // surfaces in out. refine is the largest angle step of refitted cuts.
    void AllocOffset(Nurbs<T>& model, const ArrIntrArr<T>& values, int side, T refine, T tol);

protected:
    // out becomes the result on the working copy's points; the touched
    // surfaces are the replaced sources.
    void TakeOut();
    // A fresh working copy of the source with its corner table; null
    // without a source.
    Nurbs<T>* WorkDefer();

    SSlave<Cell> m_opt;
    std::unique_ptr<Nurbs<T>> m_work;
};

template <class T>
class RoundEdgNurbs : public OffsetEdgNurbs<T> {
    CELL_DECLARE_KEYS(OffsetEdgNurbs<T>, "REDGNURBD")
    static Cell* Create() { return new RoundEdgNurbs; }
    double DataVer() const override { return 2020.0; }

    Container<RCorn<T>> corners;  // one per iso point of every rounded edge
    Container<RPnt<T>> rpnts;     // per model point; null where no edge ends

    RoundEdgNurbs() = default;
    ~RoundEdgNurbs() override;

    OEdge<T>* CreateEdg() override { return new REdg<T>(&this->offsets, &corners); }
    // The calling thread's edge-removal list, emptied.
    static DynamicArray<RemEdgTopo>& EditEtpBuffM_Reset() {
        thread_local DynamicArray<RemEdgTopo> s_buff;
        s_buff.ReAlloc(0);
        return s_buff;
    }

    // An REdgOpt becomes the options; anything else goes to the edge
    // operation.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The round of every picked edge by its pick's first value, written as
    // the result in place of the touched surfaces; nothing without options.
    void Alloc() override;
    // With "ShowIso": every round point's iso curves, then every rounded
    // edge.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const Cell* Vault() const override;

    // The whole Round Edge over the model's picked edges, value i for pick
    // i along its whole edge: records, setbacks, the faces cut back, rails,
    // corner rounds, strips, corner patches and the edge edits. Everything
    // of an earlier build is dropped first. False for a value list shorter
    // than the picks (RoundEdgNurbs.cpp).
    bool AllocRound(Nurbs<T>& model, const DynamicArray<EdgTopo>& picks, const DynamicArray<T>& values,
                    e_RoundMode mode, const RoundOpt& opt, T tol);

protected:
    // The build's surfaces aligned and written onto the source's points:
    // points it kept are the source's, new ones merged where they meet,
    // flat results of straight edges as faces; the touched surfaces are the
    // replaced sources.
    void WriteRound();
};

extern template class OffsetEdgNurbs<double>;
extern template class RoundEdgNurbs<double>;
