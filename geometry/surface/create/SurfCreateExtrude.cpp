// The side element between two matching segments: a flat quad between two
// lines, else the ruled NURBS surface from the first to the second.

#include <cmath>
#include <memory>

#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfCreate.h"

namespace {

// The two knot vectors are one up to an affine change of parameter, so the
// ruled surface, which runs on the first one's, meets the second exactly.
bool IsSameKnotShape(const BaseSeg<double>& a, const BaseSeg<double>& b) {
    const BKnot<double>&ka = a.Knot(), &kb = b.Knot();
    if (ka.p != kb.p || ka.Count() != kb.Count() || ka.Count() < 2)
        return false;
    const double la = ka[ka.Count() - 1] - ka[0], lb = kb[kb.Count() - 1] - kb[0];
    if (!(la > 0) || !(lb > 0))
        return la == lb;
    for (int i = 0; i < ka.Count(); ++i)
        if (std::fabs((ka[i] - ka[0]) / la - (kb[i] - kb[0]) / lb) > 1e-10)
            return false;
    return true;
}

}  // namespace

int Surf::CreateExtrude2Seg(Container<Surf>& out, Pnts& table, const Seg& a, const Seg& b) {
    const bool lineA = a.Count() == 2, lineB = b.Count() == 2;
    if (lineA && lineB) {
        // The quad's loop names the ends' points: ends without a point of
        // the table give no element.
        const int q[4] = {a.Pnt(0), b.Pnt(0), b.Pnt(1), a.Pnt(1)};
        DynamicArray<int> idx;
        for (int i : q) {
            if (!table.IsPnt(i))
                return -1;
            idx.Add(i, 4);
        }
        std::unique_ptr<FSurf> e(new FSurf(table));
        e->AddEmptyCurM(1)->AllocPolyLine(idx, true);
        out.Add(e.release(), 1);
        return out.Count() - 1;
    }
    if (lineA || lineB)
        return -1;
    // Segments of unlike counts or knots would give a side that leaves the
    // second one: none is made.
    if (a.Count() != b.Count() || !IsSameKnotShape(a, b))
        return -1;
    std::unique_ptr<NSurf> e(new NSurf(table));
    if (!e->surf->Alloc2SegU(a, b, Vec2<double>(0, 1)))
        return -1;
    out.Add(e.release(), 1);
    return out.Count() - 1;
}
