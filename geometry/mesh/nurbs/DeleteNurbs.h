#pragma once
// Deleting part of a NURBS model: the elements, edges or points one
// selection cell names. Like every edit, the result holds only what replaces
// the touched source elements (a curve's pieces without the deleted edges or
// points) and lists the touched ones as removed; CloneOutWhole gives the
// whole model after the delete.

#include <cstdint>

#include "data_structures/cell/ContCells.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class DeleteNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "DELNURBD")
    // Made only from a selection, never by name.
    static Cell* Create() { return nullptr; }

    // Each keeps a clone of the selection and computes the edit. An empty
    // selection deletes every element. Selected elements, edges and points
    // the source lacks are passed over.
    DeleteNurbs(const Nurbs<T>& src, const DArElemICell& sel);
    DeleteNurbs(const Nurbs<T>& src, const DArEtpCell& sel);
    DeleteNurbs(const Nurbs<T>& src, const DArPntICell& sel);
    DeleteNurbs(const DeleteNurbs&) = delete;
    DeleteNurbs& operator=(const DeleteNurbs&) = delete;
    ~DeleteNurbs() override = default;

    // By the selection's class: the removed source elements (each once, in
    // order), the pieces that replace them on the result's own points, the
    // source's UV-map names.
    void Alloc() override;

    // A new model (the caller owns it): the source's elements that stay, the
    // pieces, and the source points no element uses that the delete did not
    // name, on one point table (a point the pieces share with the elements
    // that stay is one point), with the source's UV and material names. A
    // copy of the result alone once the source is gone.
    Nurbs<T>* CloneOutWhole() const;

    const Cell* SelC() const { return m_sel.Get(); }

    DynamicArray<int> delPnts;  // the deleted points the source has

private:
    // The constructors' common end: the copied selection sel of class kind
    // taken over, then the delete worked out.
    void Start(Cell* sel, int32_t kind);
    // f(src, flags, offsets, empty, kind) on the selection as flags
    // (CalcSelFlags), the flags in the calling thread's buffer.
    template <class F>
    void WithSelFlags(F&& f) const;
    // The selection as flags: elements by index, edges by the global index of
    // Nurbs::CalcEtpCount (offsets), points by index (every point when none
    // is selected); kind 0, 1, 2 as the selection's class, -1 for none.
    int CalcSelFlags(DynamicArray<bool>& flags, DynamicArray<int>& offsets, bool& empty) const;
    // The source elements the delete removes, each once, in order.
    void CalcDelElems(DynamicArray<int>& out) const;
    // The pieces replacing the removed elements, on table still naming source
    // points (marked changed), appended to out.
    void AddPieces(Container<Element<T>>& out, Points<T>& table) const;

    SObject<Cell> m_sel;
    int32_t m_kind = -1;  // the selection's class: 0 elements, 1 edges, 2 points
};

extern template class DeleteNurbs<double>;
