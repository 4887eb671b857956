#pragma once
// Edit operations on a NURBS model. An operation is itself a model: its
// elements are the result, and it keeps a weak link to the model it edits and
// the source elements the result replaces. The edge operations add the picked
// edges with their per-element records, groups and parameter runs, and the
// edges of the result they report to their tool.
//
// Bodies by operation: EditNurbsRemap.cpp (points, UV maps and materials of
// the result), EtpNurbsPick.cpp (construction, selection messages, picked
// edges and their records), EtpNurbsGroup.cpp (shared-edge groups),
// EtpNurbsChain.cpp (chains through points), EtpNurbsOut.cpp (output edges and
// curves of what was not picked); EditNurbs.cpp (copies) instantiates the
// classes.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/ContCells.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Topo.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/Element.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "geometry/mesh/nurbs/Nurbs.h"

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

    // The model, then from another edit: the source and second links, both
    // index lists and a clone of the selection handed out.
    void Copy(const Cell& other) override;

    virtual void AddUntouchedPlatfNurbs() {}
    virtual bool IsSrcNurbs() const { return m_src.Get() != nullptr; }
    // The written result removes the deleted source elements.
    virtual bool IsRemoveEditElemI() const { return true; }
    virtual const Nurbs<T>* SrcNurbs() const { return static_cast<const Nurbs<T>*>(m_src.Get()); }
    virtual const Nurbs<T>* OutNurbs() const { return this; }
    virtual Nurbs<T>* OutNurbsM() { return this; }
    virtual const Cell* OutSelP() const { return m_outSel.Get(); }
    // The output selection handed out from now on (owned; null for none).
    void SetOutSel(Cell* sel) { m_outSel.MoveObj(sel); }

    // Records a source element the result replaces; growth 0 or less means
    // the source's element count.
    void DeleteSrcElemI(int elem, int growth) {
        if (growth <= 0) {
            const Nurbs<T>* src = SrcNurbs();
            growth = src && src->elems.Count() > 0 ? src->elems.Count() : 1;
        }
        delSrcElems.Add(elem, growth);
    }
    // A new result element (none when null) replacing source element
    // srcElem, in one step: the element is appended and srcElem recorded.
    void MoveElemDelete(Element<T>* element, int srcElem, int growth) {
        if (growth <= 0) {
            const Nurbs<T>* src = SrcNurbs();
            growth = src && src->elems.Count() > 0 ? src->elems.Count() : 1;
        }
        if (element)
            this->elems.Add(element, growth);
        delSrcElems.Add(srcElem, growth);
    }

    // ---- the result onto its own tables (EditNurbsRemap.cpp)

    // Brings every result element onto the result's point table: one fast
    // remap from the source's table (none once the source is gone), the
    // source elements and UV-name count giving the UV entries; flags pass on
    // to the remap, and bit f_RemapFlag_UvMap then runs RemapUvMap. False when
    // some reference could not be resolved.
    bool RemapPntUv(f_RemapFlag flags);
    // Only while the result has no UV names and the source has some: the
    // result's map indices are renumbered in order of first use and map k
    // takes the name of the source map numbered k (an index the source does
    // not name gets an empty name).
    void RemapUvMap();
    // The result's elements carry source material indices: the source's names
    // are merged into the result's list and the indices follow them.
    void RemapMat();

    DynamicArray<int> delSrcElems;  // source elements the result replaces
    DynamicArray<int> auxElems;     // second index list, left to the operations
    double tol = 0;                 // the operation's tolerance

protected:
    SSlave<Cell> m_src;      // the model edited; null once it is gone
    SSlave<Cell> m_aux;      // second link, left to the operations
    SObject<Cell> m_outSel;  // the selection handed out, may be null
};

// Side of an element along an edge.
enum e_LR : int32_t {
    e_LR_Left = 0,
    e_LR_Right = 1,
};

// One record per edge of a source element with a picked edge.
struct ShaEtpI {
    int32_t pick = -1;      // index in the picked edges, -1 not picked
    int32_t state = 0;      // 0 untouched, 1 picked, 2 deleted by the operation
    int32_t group = -1;     // shared-edge group, -1 none
    int32_t reversed = -1;  // against (1) or with (0) its group's first edge
};
static_assert(sizeof(ShaEtpI) == 16);

// States of an edge record.
enum e_EtpState : int32_t {
    e_EtpState_Untouched = 0,
    e_EtpState_Picked = 1,
    e_EtpState_Deleted = 2,
};

template <class T>
class EtpNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "ETPNURBD")
    static Cell* Create() { return new EtpNurbs; }
    double DataVer() const override { return 2020.0; }

    // ---- construction (EtpNurbsPick.cpp). The forms that pick end with the
    // edge records (AllocElemEdgEtpI) when anything was picked; with cornMark
    // the corners on picked edges are marked, which chaining needs. The
    // source's corner table (Nurbs::AllocPntTopo) must be current for marks,
    // groups and chains.

    EtpNurbs() = default;
    // An empty edge operation editing src; nothing picked yet.
    explicit EtpNurbs(const Nurbs<T>& src) : EditNurbs<T>(src) {}
    // The listed edges picked.
    EtpNurbs(const Nurbs<T>& src, const DynamicArray<EdgTopo>& picked, f_Elem delFilter, bool cornMark);
    // Every edge of every source element picked.
    EtpNurbs(const Nurbs<T>& src, f_Elem delFilter, bool cornMark);
    // Every edge of the source elements whose kind is in filter picked.
    EtpNurbs(const Nurbs<T>& src, f_Elem filter, f_Elem delFilter, bool cornMark);
    ~EtpNurbs() override = default;

    // Picks from the element filter when nothing is picked yet, then the edge
    // records, no source element deleted and no corner marks.
    void Alloc() override;
    // The edit, then from another edge operation: the filter, the picked
    // edges with their records, corner marks, groups, chains and parameter
    // runs, and the output edges.
    void Copy(const Cell& other) override;

    // ---- selection (EtpNurbsPick.cpp)

    // By the message's class: edges (DArEtpCell), the edges between listed
    // points (DArPntICell), surface edges (DArSEtpCell, EtpsCell), edges with
    // parameters (EtpParamSel), every edge of listed elements (DArElemICell)
    // replace the picked edges; anything else goes to EditNurbs. Always an
    // empty answer.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The selection's edges picked, one parameter run per edge (empty for an
    // edge without an entry) and its values.
    void ImportSelEtpParam(const EtpParamSel<T>& sel);
    // A new selection (the caller owns it): the picked edges, entry j for run
    // j, the values.
    EtpParamSel<T>* ExportEtpParamSel() const;
    void ImportSelSEtp(const DynamicArray<SurfEtp>& sel);
    // Every edge of every listed source element, each element's forwards.
    void ImportSelElemI(const DArElemICell& sel);
    // Fills an empty picked list: every source edge with element filter 0,
    // else those of the elements whose kind is in the filter.
    void AllocSelEtp();
    // One empty record slot per source element, the corner marks sized and
    // cleared with cornMark, then per picked edge its element's records
    // (see below), its record (pick, 1, -1, -1) and with cornMark the corner
    // records of its topological points marked. Edges the source does not
    // have are left out.
    void AllocElemEdgEtpI(f_Elem delFilter, bool cornMark);
    // Nothing when the element has records already; else the element is
    // deleted when its kind is in delFilter, and gets one fresh record per
    // edge.
    void AllocElemEdgEtpI(int elem, f_Elem delFilter);

    // ---- groups and chains (EtpNurbsGroup.cpp, EtpNurbsChain.cpp)

    // Picked edges of oriented surfaces shared with other picked surface
    // edges get one group id per set; reversed says whether an edge runs
    // against the first of its group.
    void AllocEtpShaEdg();
    // Splits the picked edges into chains connected through points (marked
    // corners): chainIds and chainCount.
    void AllocSelEtpGrp();

    // ---- output (EtpNurbsOut.cpp)

    // Result element resElem's edges for every picked edge (state 1) of
    // source element srcElem, at the same loop and edge.
    void AddElemOutEtp(int resElem, int srcElem, int growth);
    // Every edge of every result element.
    void AllocOutEtp_AllElems();
    // Every result edge whose segment carries kSegFlagOutEtp; with clear that
    // segment's flag word becomes 0 and its id -1.
    void AllocOutEtp_id_optim_seletp(bool clear);
    // The source edge of a record on a shared edge, with the element's
    // orientation, and the side it fills: a record of side 1 fills the
    // side of its orientation, one of side 0 the other; false without a
    // shared edge, or for an orientation or side other than 0 and 1.
    bool CalcSrcSurfEdg_ShaEtpISEtpSide(SurfEtp& id, e_LR& side, const ShaEtpI& entry) const;
    // Every edge not picked (state 0) of every replaced source element
    // with records becomes a curve of its own in the result, of that edge's
    // segment and with the element's host polygon, material and sketch
    // colour; the new curves' points are brought from the source's table.
    // So taking an element away keeps its unpicked edges. Returns how many
    // curves were added.
    int AddRemUnSelEtpCurs();
    // For every source curve with records, each longest run of segments not
    // picked becomes a new curve on table (segments cloned and marked
    // changed, the source's material and sketch colour), appended to out,
    // which owns it. Runs stop at picked segments and do not wrap.
    void CalcCursFromUnSelEtp(Container<Element<T>>& out, Points<T>& table) const;

    // ---- queries

    // The edge's element has records and the edge is picked.
    bool IsEtpSelected(const EdgTopo& e) const {
        const ShaEtpI* r = EtpI(e);
        return r && r->pick >= 0;
    }
    // Some record of the element is deleted.
    bool IsElemEtpDeleted(int elem) const;
    // The record of the edge of a position; null when there is none.
    const ShaEtpI* EdgEtpI(const PntTopo& pt) const { return EtpI(EdgTopo{pt.elem, pt.loop, pt.edge}); }
    ShaEtpI* EdgEtpIM(const PntTopo& pt) { return EtpIM(EdgTopo{pt.elem, pt.loop, pt.edge}); }
    // The record of an edge; null when its element has none or the source
    // has no such edge.
    const ShaEtpI* EtpI(const EdgTopo& e) const;
    ShaEtpI* EtpIM(const EdgTopo& e) {
        return const_cast<ShaEtpI*>(static_cast<const EtpNurbs*>(this)->EtpI(e));
    }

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

// Flag of a result segment the operation reports as an output edge.
inline constexpr f_SegFlag kSegFlagOutEtp = 0x2000;

// Every edge of every element of m (elements in order, each forwards), or
// with a filter of the elements whose kind is in it; out is sized exactly.
template <class T>
void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>& out, const Nurbs<T>& m);
template <class T>
void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>& out, const Nurbs<T>& m, f_Elem filter);

// Index of an edge among its element's edges (loop by loop); -1 when the
// element has no such edge.
template <class T>
int ElemEtpIndex(const Element<T>& el, const EdgTopo& e) {
    if (!el.IsEtpValid(e))
        return -1;
    int k = e.edge;
    for (int l = 0; l < e.loop; ++l)
        k += el.EdgCount(l);
    return k;
}

extern template class EditNurbs<double>;
extern template class EtpNurbs<double>;
extern template void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>&, const Nurbs<double>&);
extern template void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>&, const Nurbs<double>&, f_Elem);

// Class keys are stored in files: they must never move.
static_assert(BaseNurbs<double>::kCellKey == 0xa60fca82838ba996ull);
static_assert(Nurbs<double>::kCellKey == 0xd6da80de5521ebb2ull);
static_assert(EditNurbs<double>::kCellKey == 0xf265fbe10cfc1ee2ull);
static_assert(EtpNurbs<double>::kCellKey == 0xe1809068f90edce3ull);
