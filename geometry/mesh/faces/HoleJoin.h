#pragma once
// A planar face with holes written as one closed chain: along the outline,
// into every hole through a bridge edge, once around the hole and back
// along the same bridge. Bridges are short segments that cross no loop
// edge and no other bridge; they form a tree rooted at the outline, so a
// hole may be reached through a nearer hole.
//
// IhToLwPolFnc is one body (HoleJoinBridges.h, HoleJoinWalk.h) over the
// shape that supplies the loops, read through IhShape<S>: built in
// HoleJoin.cpp for the outline and holes as 2-D projections over a double
// point table (point indices out) and over a float position array. An
// element shape (the polygon island, PntIhPntI out) instantiates it where
// the element is built, through the primary IhShape.

#include <cstdint>
#include <limits>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/mesh/PntIhPntI.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/SurfElemIds.h"

template <class T>
class Points;

// An outline and its holes projected into one plane frame over a point
// table; built by the caller on the stack.
template <class T, class P>
struct Pol2DIHWrap {
    const P* points = nullptr;
    const Polygon2D<T>* outline = nullptr;
    const Container<Polygon2D<T>>* holes = nullptr;
    Vec3<T> norm;  // reference normal of the orientation step
};

// How the joining reads a shape: loop 0 the outline, loop h + 1 hole h.
// The primary form reads an element with holes whose 2-D corner positions
// were put in the thread's buffer (IhPos2d).
template <class S>
struct IhShape {
    using Real = double;
    static int HoleCount(const S& s) { return s.IhCount() > 0 ? s.IhCount() - 1 : 0; }
    static int CornerCount(const S& s, int loop) { return s.EdgCount(loop); }
    static Vec2<double> Pos2d(const S& s, int loop, int corner) { return s.IhPos2d(loop, corner); }
    static int PntIndex(const S& s, int loop, int corner) {
        return s.Pnt(PntTopo{s.elemIndex, loop, corner, 0});
    }
    static const auto& Table(const S& s) { return *s.points; }
    static bool RefNorm(const S& s, Vec3<double>& n) { return s.CalcSurfNorm(n); }
};

template <class T, class P>
struct IhShape<Pol2DIHWrap<T, P>> {
    using S = Pol2DIHWrap<T, P>;
    using Real = T;
    static const Polygon2D<T>& Loop(const S& s, int loop) {
        return loop == 0 ? *s.outline : *(*s.holes)[loop - 1];
    }
    static int HoleCount(const S& s) { return s.holes ? s.holes->Count() : 0; }
    // A missing projection, or one without its index list (a copy), has no
    // corners: as a hole it gets no bridge, and the call fails.
    static int CornerCount(const S& s, int loop) {
        const Polygon2D<T>* p = loop == 0 ? s.outline : (*s.holes)[loop - 1];
        if (!p || !p->idx || p->idx->Count() != p->Count())
            return 0;
        return p->Count();
    }
    static Vec2<T> Pos2d(const S& s, int loop, int corner) { return Loop(s, loop).pnts[corner]; }
    static int PntIndex(const S& s, int loop, int corner) { return (*Loop(s, loop).idx)[corner]; }
    static const P& Table(const S& s) { return *s.points; }
    static bool RefNorm(const S& s, Vec3<T>& n) {
        n = s.norm;
        return true;
    }
};

// One bridge per hole, indexed by hole.
template <class T>
struct HConnect {
    enum : int32_t {
        f_Tried = 1,     // tried in the current search
        f_Expanded = 2,  // bridges to further holes sought from its corners
        f_Crossed = 4,   // crossed once in the walk
        f_Done = 8,      // crossed twice
    };
    // The length of a hole without a bridge.
    static constexpr T kNoBridge = std::numeric_limits<T>::max();

    int32_t flags = 0;
    IhPntI from{-1, -1};  // source end (loop, corner)
    IhPntI to{-1, -1};    // this hole's end
    Vec2<T> centre;       // of the hole's 2-D box
    T radius = 0;         // half the box diagonal
    T radius_sq = 0;
    T length = kNoBridge;

    bool IsSet() const { return length != kNoBridge; }
    // The end the walk meets next: from before the first crossing.
    const IhPntI& CurEnd() const { return (flags & f_Crossed) ? to : from; }
    const IhPntI& OtherEnd() const { return (flags & f_Crossed) ? from : to; }

    // Both ends name the same point.
    template <class S>
    bool IsSingular(const S& shape) const {
        return IhShape<S>::PntIndex(shape, from.loop, from.index) ==
               IhShape<S>::PntIndex(shape, to.loop, to.index);
    }
    // The best hole to try next from a point (by circleDist[j], the distance
    // from the point to hole j's circle), or -1; hole exclude - 1 is never
    // returned.
    static int FindNearestUncheckedHoleBB(const DynamicArray<HConnect>& list, int exclude,
                                          const T* circleDist);
    // The bridge the walk crosses next from corner at, or -1.
    template <class S>
    static int FindNext(const DynamicArray<HConnect>& list, const IhPntI& at, const S& shape);

    // The calling thread's bridge list; callers size and fill it.
    static DynamicArray<HConnect>& BuffM() {
        static thread_local DynamicArray<HConnect> s_list;
        return s_list;
    }
};

namespace holejoin_detail {
template <class T>
struct EdgeRuns;
}

// The candidate bridge from corner a (at pa) to corner b (at pb), of length
// len, meets an edge of a loop (edges at either end's point left out) or a
// set bridge, within tol. outline: the outline's edge runs, which let the
// test pass over the edges and runs far from the bridge (the same answer);
// null tests every edge, the plain form.
template <class S, class T>
bool IhToLwPol_IsEdgeABIntersectPolFnc(const S& shape, const DynamicArray<HConnect<T>>& list, const IhPntI& a,
                                       const IhPntI& b, const Vec2<T>& pa, const Vec2<T>& pb, T len, T tol,
                                       const holejoin_detail::EdgeRuns<T>* outline = nullptr);

// Fills out with the joined chain (first item the outline's first corner,
// unless align turns it against the shape's reference normal). False when a
// hole is left without a bridge (a hole without corners, or one that no
// bridge can reach): out then holds the chain assembled so far.
template <class T, class O, class S>
bool IhToLwPolFnc(DynamicArray<O>& out, const S& shape, bool align, T tol);

using Pol2DIHWrapD = Pol2DIHWrap<double, Points<double>>;
using Pol2DIHWrapF = Pol2DIHWrap<float, VectorArray<Vec3<float>, float>>;
extern template bool IhToLwPolFnc<double, int, Pol2DIHWrapD>(DynamicArray<int>&, const Pol2DIHWrapD&, bool,
                                                             double);
extern template bool IhToLwPolFnc<float, int, Pol2DIHWrapF>(DynamicArray<int>&, const Pol2DIHWrapF&, bool,
                                                            float);
