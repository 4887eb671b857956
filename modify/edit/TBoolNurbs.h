#pragma once
// Tool booleans: a set of tool elements, given by their indices, combined
// with the other elements of the model. TBoolNurbs sorts the elements into
// tool and other; IntTooNurbs divides the curves where tool curves cross the
// other curves; AddToolNurbs runs that division, welds the pieces and keeps
// those on one side of the loops they form. No tool makes them with a tool
// list yet: they come from stored cells by class key (a vault replay), with
// the defaults below. Bodies: TBoolNurbs.cpp (sorting and division),
// AddToolNurbs.cpp (the side test).

#include <cstdint>
#include <memory>

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Topo.h"
#include "geometry/loops/Loops.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "modify/edit/MergeNurbs.h"

// Per source element: a tool element or any other.
enum e_IntSrcElemType : int32_t {
    e_IntSrcElemType_Tool = 0,
    e_IntSrcElemType_Other = 1,
};

// What the division keeps: every curve divided, only the other curves
// divided (the tool curves dropped); any other value drops every curve.
enum e_IntCutMode : int32_t {
    e_IntCutMode_All = 0,
    e_IntCutMode_Other = 1,
};

template <class T>
class TBoolNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "TBOOLNURBD")
    static Cell* Create() { return new TBoolNurbs; }
    double DataVer() const override { return 2020.0; }

    TBoolNurbs() = default;
    TBoolNurbs(const Nurbs<T>& src, const DynamicArray<int>& tools);
    ~TBoolNurbs() override = default;

    // The source flags and the other indices.
    void Alloc() override { AllocUnSel(); }
    // One flag per source element (tool indices outside the source are
    // left out), then every other index ascending.
    void AllocUnSel();

    DynamicArray<int> toolIdx;                // tool elements of the source
    DynamicArray<int> otherIdx;               // every other source element, ascending
    DynamicArray<e_IntSrcElemType> srcFlags;  // per source element
};

template <class T>
class IntTooNurbs : public TBoolNurbs<T> {
    CELL_DECLARE_KEYS(TBoolNurbs<T>, "INTNURBD")
    static Cell* Create() { return new IntTooNurbs; }
    double DataVer() const override { return 2020.0; }

    IntTooNurbs() = default;
    IntTooNurbs(const Nurbs<T>& src, const DynamicArray<int>& tools, e_IntCutMode mode, e_PAxis axis,
                double tolerance);
    ~IntTooNurbs() override = default;

    void Alloc() override;
    // Every source curve replaced; the crossings of tool curves with the
    // other curves divide those the cut mode keeps.
    void AllocInt();

    int32_t cutMode = -1;
    e_PAxis axis = e_PAxis_None;
    DynamicArray<PntTopo> newPnts;  // result positions on crossings (reference state 3)
};

template <class T>
class AddToolNurbs : public TBoolNurbs<T> {
    CELL_DECLARE_KEYS(TBoolNurbs<T>, "ADDNURBD")
    static Cell* Create() { return new AddToolNurbs; }
    double DataVer() const override { return 2020.0; }

    AddToolNurbs() = default;
    ~AddToolNurbs() override = default;

    void Alloc() override;
    // The division, the weld of its pieces and the pieces kept by the mode;
    // every piece when the weld leaves no side to test.
    void AllocAdd();
    // The open curve index of m has an end point (same index, not negative,
    // same state) that some curve of list starts or ends at.
    bool IsPieceConnected(const Nurbs<T>& m, int index, const DynamicArray<int>& list) const;

    int32_t mode = -1;  // 0 keeps the pieces outside, 1 those inside
    e_PAxis axis = e_PAxis_None;
    CSys<T> frame{Vec3<T>(), Vec3<T>(), Vec3<T>(), Vec3<T>()};
    std::unique_ptr<IntTooNurbs<T>> division;
    std::unique_ptr<MergeNurbs<T>> merge;
    DynamicArray<EdgTopo> newEdges;  // merged elements without a host polygon
    std::unique_ptr<Loops<T>> newLoops;
    DynamicArray<EdgTopo> oldEdges;  // merged elements with one
    std::unique_ptr<Loops<T>> oldLoops;
};

extern template class TBoolNurbs<double>;
extern template class IntTooNurbs<double>;
extern template class AddToolNurbs<double>;

// The class keys are stored in files: they must never move.
static_assert(TBoolNurbs<double>::kCellKey == 0x18c80188565a8d5bull);
static_assert(IntTooNurbs<double>::kCellKey == 0x204f26f3ead8a973ull);
static_assert(AddToolNurbs<double>::kCellKey == 0xf628e6d83aa44600ull);
