#pragma once
// Solids of flat faces over store points for the Round Edge tests: a model,
// the operation, edge picks by their end points and one build.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/DynamicArray.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/offset/tests/ElemEdgeUses.h"
#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace roundsolid {

using V = Vec3<double>;

// Corner k of the box: k = x + 2y + 4z.
inline V BoxCorner(int k, double s) {
    return V((k & 1) ? s : 0, (k & 2) ? s : 0, (k & 4) ? s : 0);
}

// Faces of the box, each anticlockwise seen from outside.
inline const std::vector<std::vector<int>> kBoxFaces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// Edges between two distinct points of the elements (null slots skipped)
// not used exactly twice, each reported as a test failure; an edge end
// without a point counts as open too.
inline int OpenEdgeCount(const Container<Element<double>>& out) {
    const elemedges::Uses u = elemedges::CountUses(out);
    int bad = u.pointless;
    for (const auto& [k, n] : u.edges)
        if (n != 2) {
            ++bad;
            ADD_FAILURE() << "edge " << k.first << "-" << k.second << " used " << n;
        }
    return bad;
}

// The edge of a flat face of m from store point first + a to first + b (or
// back); elem -1 for none.
inline EdgTopo PickEdge(const Nurbs<double>& m, int first, int a, int b) {
    for (int e = 0; e < m.elems.Count(); ++e) {
        const auto* F = dynamic_cast<const FlatSurface<double>*>(m.elems[e]);
        for (int k = 0; F != nullptr && k < F->EdgCount(0); ++k) {
            const BaseSeg<double>& s = *F->SegAt(0, k);
            const int p = s.PC(0).pnt - first, q = s.PC(s.Count() - 1).pnt - first;
            if ((p == a && q == b) || (p == b && q == a))
                return EdgTopo{e, 0, k};
        }
    }
    return EdgTopo{-1, 0, 0};
}

// A model of flat faces over store points, rounded through the operation's
// whole build.
struct Solid {
    Nurbs<double> m;
    RoundEdgNurbs<double> op;
    e_RoundMode mode = e_RoundMode_Fillet;
    std::unique_ptr<RoundOpt> opt = rctest::Opt(e_RoundMode_Fillet);
    int first = 0;  // store index of point 0

    void Faces(const std::vector<V>& pts, const std::vector<std::vector<int>>& faces) {
        first = fsuretest::AddPnts(m.pnts, pts);
        for (const auto& f : faces) {
            std::vector<int> idx;
            for (int k : f)
                idx.push_back(first + k);
            edgeop::AddFlat(m, idx);
        }
    }
    // The face edge from point a to point b (or back).
    EdgTopo Pick(int a, int b) const { return PickEdge(m, first, a, b); }
    bool Round(const std::vector<std::pair<int, int>>& edges, double r) {
        return Round(edges, std::vector<double>(edges.size(), r));
    }
    // Edge k rounded by r[k].
    bool Round(const std::vector<std::pair<int, int>>& edges, const std::vector<double>& r) {
        DynamicArray<EdgTopo> picks;
        DynamicArray<double> values;
        for (size_t k = 0; k < edges.size(); ++k) {
            picks.Add(Pick(edges[k].first, edges[k].second), 4);
            values.Add(k < r.size() ? r[k] : 0.0, 4);
        }
        opt = rctest::Opt(mode);
        return op.AllocRound(m, picks, values, mode, *opt, 1e-9);
    }
    const RPnt<double>* Point(int k) const {
        const int p = first + k;
        return p < op.rpnts.Count() ? op.rpnts[p] : nullptr;
    }
    REdg<double>* EdgeAt(const FwdEdgI& f) const {
        return f.index >= 0 && f.index < op.shaEdgs.Count() ? dynamic_cast<REdg<double>*>(op.shaEdgs[f.index])
                                                            : nullptr;
    }
};

struct Box : Solid {
    explicit Box(double s = 1) {
        std::vector<V> pts;
        for (int k = 0; k < 8; ++k)
            pts.push_back(BoxCorner(k, s));
        Faces(pts, kBoxFaces);
    }
};

}  // namespace roundsolid
