// Polygon cut sets: the lookups of the cutting. Each searches one face's
// row or one point's row, never the whole table.

#include "foundation/VecNear.h"
#include "geometry/volumes/CutEdgLeg.h"

namespace {

// The first id of the row within tol of pos in each coordinate, or -1.
int CelFindNearInRow(const CutEdgLeg& s, const DynamicArray2D<int>& t, int row, const Vec3<double>& pos,
                     double tol) {
    const int n = CutEdgLeg::RowLen(t, row);
    const int* r = CutEdgLeg::RowAt(t, row);
    for (int i = 0; i < n; ++i) {
        const int id = r[i];
        if (id >= 0 && id < s.cutPnts.Count() && IsNearEach(s.cutPnts[id], pos, tol))
            return id;
    }
    return -1;
}

}  // namespace

bool CutEdgLeg::edgeAlreadyExist(int /*unused*/, int a, int b) const {
    if (a == -1 || b == -1)
        return false;
    const int n = RowLen(pntEdges, a);
    const EDGPNTI* r = RowAt(pntEdges, a);
    for (int i = 0; i < n; ++i) {
        const DynamicArray<int>& other = r[i].end == 0 ? edgPnt1 : edgPnt0;
        if (r[i].edge >= 0 && r[i].edge < other.Count() && other[r[i].edge] == b)
            return true;
    }
    return false;
}

int CutEdgLeg::findEquivalentEdgePnt(const CutEdgLeg& other, int q) const {
    if (q == -1)
        return -1;
    const int n = RowLen(other.pntEdges, q);
    const EDGPNTI* r = RowAt(other.pntEdges, q);
    for (int i = 0; i < n; ++i) {
        if (r[i].edge < 0 || r[i].edge >= EdgCount())
            continue;
        return r[i].end == 0 ? edgPnt0[r[i].edge] : edgPnt1[r[i].edge];
    }
    return -1;
}

int CutEdgLeg::findPntInsidePol_threshold(int pol, const Vec3<double>& pos, double tol) const {
    return CelFindNearInRow(*this, polInPnts, pol, pos, tol);
}

int CutEdgLeg::findConnectionPntOnPolygonEdges(int pol, int /*unusedEdge*/, const Vec3<double>& pos,
                                               double tol) const {
    return CelFindNearInRow(*this, polEdgPnts, pol, pos, tol);
}
