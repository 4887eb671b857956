#pragma once
// Edit operations on a NURBS model. An operation is itself a model: its
// elements are the result, and it keeps a weak link to the model it edits and
// the source elements the result replaces. The edge operations add the picked
// edges with their per-element records, groups and parameter runs, and the
// edges of the result they report to their tool.
//
// Built so far: identity, fields, construction and the source link; the
// remapping of points, UV maps and materials, the selection messages and the
// edge records come with the edit operations themselves.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/mesh/Element.h"
#include "geometry/mesh/Nurbs.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/Topo.h"

template <class T>
class EditNurbs : public Nurbs<T> {
    CELL_DECLARE_KEYS(Nurbs<T>, "EDITNURBD")
    static Cell* Create() { return new EditNurbs; }

    // No source yet: a tool sends it as a message.
    EditNurbs() = default;
    // An empty result editing src.
    explicit EditNurbs(const Nurbs<T>& src) { m_src = static_cast<const Cell&>(src); }
    EditNurbs(const EditNurbs&) = delete;
    EditNurbs& operator=(const EditNurbs&) = delete;
    ~EditNurbs() override = default;

    // A model sent while no source is alive becomes the source. Always an
    // empty answer.
    SSlave<Cell> ProcessObj(const Cell& message) override {
        if (!IsSrcNurbs() && &message != this && message.IsInherited(Nurbs<T>::kCellKey))
            m_src = message;
        return SSlave<Cell>();
    }

    virtual void AddUntouchedPlatfNurbs() {}
    virtual bool IsSrcNurbs() const { return m_src.Get() != nullptr; }
    // The written result removes the deleted source elements.
    virtual bool IsRemoveEditElemI() const { return true; }
    virtual const Nurbs<T>* SrcNurbs() const { return static_cast<const Nurbs<T>*>(m_src.Get()); }
    virtual const Nurbs<T>* OutNurbs() const { return this; }
    virtual Nurbs<T>* OutNurbsM() { return this; }
    virtual const Cell* OutSelP() const { return m_outSel.Get(); }

    // Records a source element the result replaces; growth 0 or less means
    // the source's element count.
    void DeleteSrcElemI(int elem, int growth) {
        if (growth <= 0) {
            const Nurbs<T>* src = SrcNurbs();
            growth = src && src->elems.Count() > 0 ? src->elems.Count() : 1;
        }
        delSrcElems.Add(elem, growth);
    }

    DynamicArray<int> delSrcElems;  // source elements the result replaces
    DynamicArray<int> auxElems;     // second index list, left to the operations

protected:
    SSlave<Cell> m_src;      // the model edited; null once it is gone
    SSlave<Cell> m_aux;      // second link, left to the operations
    SObject<Cell> m_outSel;  // the selection handed out, may be null
};

// One record per edge of a source element with a picked edge.
struct ShaEtpI {
    int32_t pick = -1;      // index in the picked edges, -1 not picked
    int32_t state = 0;      // 0 untouched, 1 picked, 2 deleted by the operation
    int32_t group = -1;     // shared-edge group, -1 none
    int32_t reversed = -1;  // against (1) or with (0) its group's first edge
};
static_assert(sizeof(ShaEtpI) == 16);

template <class T>
class EtpNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "ETPNURBD")
    static Cell* Create() { return new EtpNurbs; }
    double DataVer() const override { return 2020.0; }

    EtpNurbs() = default;
    // An empty edge operation editing src; nothing picked yet.
    explicit EtpNurbs(const Nurbs<T>& src) : EditNurbs<T>(src) {}
    ~EtpNurbs() override = default;

    uint32_t elemFilter = 0;                // f_Elem: pick all edges of these kinds
    DynamicArray<EdgTopo> pickEtp;          // picked source edges, in pick order
    Container<DynamicArray<ShaEtpI>> etpI;  // per source element: null or one record per edge
    DynamicArray<bool> cornMarks;           // per corner record: on a picked edge
    int32_t shaGroupCount = 0;              // shared-edge groups made
    DynamicArray<int> chainIds;             // per picked edge: its chain, -1 before
    int32_t chainCount = 0;                 // chains made
    ArrIntrArr<T> params;                   // per picked edge: its run of parameters
    DynamicArray<EdgTopo> outEtp;           // result edges reported to the tool
};

extern template class EditNurbs<double>;
extern template class EtpNurbs<double>;

// Class keys are stored in files: they must never move.
static_assert(BaseNurbs<double>::kCellKey == 0xa60fca82838ba996ull);
static_assert(Nurbs<double>::kCellKey == 0xd6da80de5521ebb2ull);
static_assert(EditNurbs<double>::kCellKey == 0xf265fbe10cfc1ee2ull);
static_assert(EtpNurbs<double>::kCellKey == 0xe1809068f90edce3ull);
