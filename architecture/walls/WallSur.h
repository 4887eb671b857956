#pragma once
// One vertical face of a wall network: the face between a bottom outline
// segment and the same segment raised by the wall height, with its vertical
// edges, its opposite face across the wall and the division points of its
// four edges. A face over a straight segment (WallFSur) keeps its outline as
// line pieces, so that its bridges to the opposite face can follow the
// divisions; any other face (WallGSur) is one ruled surface with two flat
// strips to its opposite. Bodies in WallSur.cpp.

#include <cstdint>
#include <memory>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/IdT.h"
#include "geometry/curve/segments/BaseSeg.h"

template <class T>
class WallsNurbs;

// Segment flag bits of the faces: the partner on the opposite face still
// waits for its bridge; the piece is linked to an inner piece; visited by an
// outline walk.
inline constexpr uint32_t kWallSegPaired = 0x10000;
inline constexpr uint32_t kWallSegLinked = 0x4000;
inline constexpr uint32_t kWallSegVisited = 0x8000;

// A face of the list of one bottom curve: (curve, 0, segment).
struct WallSurI {
    int32_t cur = -1;
    int32_t loop = 0;
    int32_t seg = -1;
    bool IsSet() const { return cur >= 0 && seg >= 0; }
};

template <class T>
class WallSur {
public:
    using Seg = BaseSeg<T>;
    using Divs = DynamicArray<IdT<T>>;

    // Takes both segments; the vertical edges join their ends.
    WallSur(Seg* bottomSeg, Seg* topSeg, int planeAxis);
    WallSur(const WallSur&) = delete;
    WallSur& operator=(const WallSur&) = delete;
    virtual ~WallSur() = default;

    // Inner pieces (openings) on the face and on its opposite: none here.
    virtual void AddInline() {}
    virtual void AddInlineOp() {}
    // The division lists as pieces of the outline.
    virtual void DivideOutline() {}
    virtual void MergeOutInSeg() {}
    // Appends the division points that lie on line (parameters along it);
    // with end also the line's end points, unless a parameter is there
    // already.
    virtual void CalcEdgNewPnt(Divs& out, const Seg& line, bool end) const;
    // Appends the face's surfaces to m; false when none could be made.
    virtual bool CalcSideElemOut(WallsNurbs<T>& m) = 0;
    // Appends the bridges to the opposite face.
    virtual void CalcBridgeElemOut(WallsNurbs<T>& m, WallSur& opp) = 0;
    // The divided outline, or null.
    virtual Container<Seg>* OutlineDivM() { return nullptr; }
    // The first right-edge and left-edge piece of the outline; -1 none.
    virtual int OutlineRight() const { return -1; }
    virtual int OutlineLeft() const { return -1; }
    virtual int OutlineRightCount() const { return 0; }
    virtual int OutlineLeftCount() const { return 0; }

    std::unique_ptr<Seg> bottom, top;  // owned copies
    std::unique_ptr<Seg> right, left;  // bottom end to top end, bottom start to top start
    WallSurI opp, next, prev;
    int32_t axis = -1;
    Vec3<T> norm;
    Divs divBottom, divRight, divTop, divLeft;
};

// A face over a straight bottom segment.
template <class T>
class WallFSur : public WallSur<T> {
public:
    using typename WallSur<T>::Seg;
    using typename WallSur<T>::Divs;

    WallFSur(Seg* bottomSeg, Seg* topSeg, int planeAxis);

    void DivideOutline() override;
    bool CalcSideElemOut(WallsNurbs<T>& m) override;
    void CalcBridgeElemOut(WallsNurbs<T>& m, WallSur<T>& opp) override;
    Container<Seg>* OutlineDivM() override { return &outline; }
    int OutlineRight() const override { return rightI; }
    int OutlineLeft() const override { return leftI; }
    int OutlineRightCount() const override { return rightN; }
    int OutlineLeftCount() const override { return leftN; }

    // Bridges piece i of the outline to its partner on opp's outline.
    void CalcBridgeSur(WallsNurbs<T>& m, WallSur<T>& opp, int i);
    // The walk from piece start (see the build): the pieces chained end to
    // start, appended to chain; true when the chain closes.
    bool IterOutlineOut(DynamicArray<int>& chain, int start);

    Container<Seg> outline;  // bottom, right edge, top reversed, left edge reversed
    int32_t rightI = -1, rightN = 0;
    int32_t leftI = -1, leftN = 0;
};

// A face over a curved bottom segment.
template <class T>
class WallGSur : public WallSur<T> {
public:
    using typename WallSur<T>::Seg;
    WallGSur(Seg* bottomSeg, Seg* topSeg, int planeAxis) : WallSur<T>(bottomSeg, topSeg, planeAxis) {}

    bool CalcSideElemOut(WallsNurbs<T>& m) override;
    void CalcBridgeElemOut(WallsNurbs<T>& m, WallSur<T>& opp) override;
};

extern template class WallSur<double>;
extern template class WallFSur<double>;
extern template class WallGSur<double>;
