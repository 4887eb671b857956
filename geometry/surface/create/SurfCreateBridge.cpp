// The side walls between a surface element and its displaced copy: one side
// element per matching real boundary edge, turned to face out of the first
// element.

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/create/SurfCreate.h"
#include "geometry/surface/Surf.h"

void Surf::CreateBridge2Surf(Container<Surf>& out, Pnts& table, const Surf& a, const Surf& b,
                             bool (*wall)(int loop, const Seg& edge)) {
    const int loops = a.IhCount();
    if (loops < 1 || b.IhCount() != loops)
        return;
    const int orient = a.CalcOrient(0);
    if (orient == -1 || b.CalcOrient(0) != orient)
        return;
    for (int j = 0; j < loops; ++j) {
        const int n = a.EdgCount(j);
        const Segs &la = a[j], &lb = b[j];
        // A loop whose containers disagree with its edge count is passed over.
        if (b.EdgCount(j) != n || la.Count() < n || lb.Count() < n)
            continue;
        for (int k = 0; k < n; ++k) {
            const Seg* sa = la[k];
            const Seg* sb = lb[k];
            if (!sa || !sb || !a.IsEdgOuterNotSing(j, k) || !b.IsEdgOuterNotSing(j, k) ||
                sa->Count() != sb->Count() || (wall && !wall(j, *sa)))
                continue;
            const int e = CreateExtrude2Seg(out, table, *sa, *sb);
            if (e < 0)
                continue;
            Surf& side = *out[e];
            side.CopyAttributes(a);
            BRay3<double> perp;
            if (a.CalcEdgPerpOut(perp, e_CwAcw(orient), IhEdgT{j, k, sa->StartT()}))
                side.AlignSurf(perp.d);
        }
    }
}
