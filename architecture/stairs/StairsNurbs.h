#pragma once
// The NURBS stairs: an edit operation that turns the closed flat outlines of
// its source model into flights and landings. The outlines' edges carry
// level marks (a StairsCacheParam): a flight climbs from the edges of one
// level to those of a higher one, an outline whose marks all carry one level
// above 0 is a landing. Steps, treads, risers, landings and open stringers
// are written as surfaces into the result. No tool offers it: it is made by
// class key and sent the source model, a StairsNurbsOpt and the marks.
//
// Bodies: StairsNurbs.cpp (messages, the build, the vault record); the
// platforms StairsNurbsPlatf.h, their steps StairsNurbsStep.h.

#include <cstdint>
#include <memory>

#include "architecture/stairs/StairsNurbsPlatf.h"
#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

class StairsCacheParam;
template <class T>
class Loop;

template <class T>
class StairsNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "STAIRSNURBSD")
    static Cell* Create() { return new StairsNurbs; }

    StairsNurbs();
    StairsNurbs(const StairsNurbs&) = delete;
    StairsNurbs& operator=(const StairsNurbs&) = delete;
    // Platforms, merged source and marks go before the model.
    ~StairsNurbs() override;

    // Marks (by class key) are copied and replace the held ones; an option
    // set becomes the option link; anything else goes to the base (the
    // source model). Always an empty answer.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The edit, then from other stairs: tolerance, the option link, copies
    // of the marks and of the merged source, and the new-point count. The
    // platforms are the build's own: Alloc makes them again.
    void Copy(const Cell& other) override;
    // The stairs anew: the merged source with its point topology, then
    // AllocStairs. Nothing without the option link.
    void Alloc() override;
    void Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const override {}
    // A new vault record: tolerance, class key, copies of the options, the
    // marks, the source and the result.
    const Cell* Vault() const override;
    bool IsSrcNurbs() const override { return m_merged != nullptr; }
    // The merged source, which the result's points are remapped from.
    const Nurbs<T>* SrcNurbs() const override;

    // The platforms of the outlines, the step counts, the steps and their
    // surfaces, the result's points remapped; nothing without options or
    // marks.
    void AllocStairs();

    // The loop frame (left-handed) and the platform frame (right-handed) of
    // the option set's "Axis" ((value + 8) mod 8); false for a view without
    // a depth axis.
    static bool CalcFrames(CSys<T>& loopCs, CSys<T>& platfCs, const StairsNurbsOpt& opt);

    const StairsNurbsOpt* OptC() const;
    const StairsCacheParam* CacheC() const { return m_cache.get(); }

    T tol = T(9.999999747378752e-6);
    Container<StairsPlatf<T>> platfs;  // owned, one per outline
    NewPntCnt cnt;                     // new points of the build

private:
    // Level of every edge of the merged source (-1 none), by the element's
    // first edge in edgeBase; marks naming edges the merged source lacks are
    // left out.
    void AllocLevelBuff(DynamicArray<int>& levels, DynamicArray<int>& edgeBase) const;
    // The edges the loops walk: every edge of the merged source but the
    // later ones of coincident curve edges (same end points, middles within
    // the tolerance), whose level an unmarked first one takes.
    void AllocLoopEdges(DynamicArray<EdgTopo>& edges, DynamicArray<int>& levels,
                        const DynamicArray<int>& edgeBase) const;
    // The loop's edges as segments of the merged source, with the level of
    // each; edges too short to have a direction are left out.
    void AllocLoopSegs(Container<BaseSeg<T>>& segs, DynamicArray<int>& marks, const Loop<T>& loop,
                       const DynamicArray<int>& levels, const DynamicArray<int>& edgeBase) const;

    SSlave<Cell> m_opt;
    std::unique_ptr<StairsCacheParam> m_cache;
    std::unique_ptr<Nurbs<T>> m_merged;
};

extern template class StairsNurbs<double>;

// Class keys are stored in files: they must never move.
static_assert(StairsNurbs<double>::kCellKey == 0xC223553AF7DDCEEEull);
