// Area and enclosed volume of a polygon set, as triangles.

#include <cmath>

#include "geometry/polys/Polys.h"

bool Polys::CalcAreaVolume(double& area, double& volume) {
    // Asked first, because cutting the faces below changes the set.
    const bool closed = IsPolVolumeByEdges();
    for (int i = 0, n = pols.Count(); i < n; ++i)
        if (pols[i] && pols[i]->Count() > 3)
            TriplePolygonUV(i);
    area = 0;
    volume = 0;
    // The count is read afresh, so triangles appended by the cutting are summed too.
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* p = pols[i];
        if (!p || p->Count() != 3 || !pnts.IsPnt(p->corners[0]) || !pnts.IsPnt(p->corners[1]) ||
            !pnts.IsPnt(p->corners[2]))
            continue;
        const Pos3& a = pnts[p->corners[0]].pos;
        const Pos3& b = pnts[p->corners[1]].pos;
        const Pos3& c = pnts[p->corners[2]].pos;
        area += (a - b).Cross(c - b).Length() / 2;
        // Signed prism between the triangle and z = 0: corners (0,0,1), (1,0,1), (0,1,1) give 1 *
        // 3 / 6 = 0.5, and the reverse winding -0.5.
        volume +=
            (a.x * b.y - b.x * a.y + b.x * c.y - c.x * b.y + c.x * a.y - a.x * c.y) * (a.z + b.z + c.z) / 6;
    }
    return closed;
}
