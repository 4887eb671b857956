// The offset of a flat face (see OPol.h): the operations in the driver's
// order; their steps are OFlatFace.cpp.

#include "geometry/base/Remap.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

// Takes a flat face through its offset in stages that build on each other. The constructor finds
// the plane's frame and offsets the loops in it, Divide turns them into face curves and side
// strips, RoundCorner alters the face curves, and DrawExclude moves the curves into the output.
// The remap given to Divide is kept by pointer until DrawExclude, so it must live that long.
OFlat::OFlat(SPol& p, bool isOffset, double tol) : OPol(p), offset(isOffset) {
    hasFrame = p.surf != nullptr && p.surf->CalcCSys(frame);
    if (hasFrame)
        AllocOSegs(tol);
}

bool OFlat::Divide(Remap<double>& remap, double tol) {
    remapUsed = &remap;
    faceCurs.Reset();
    sideCurs.Reset();
    faceOf.Reset();
    faceSegOf.Reset();
    ids.Reset();
    if (!hasFrame)
        return false;
    for (int j = 0; j < osegs.Count(); ++j) {
        faceOf.Add(-1, osegs.Count());
        faceSegOf.Add(new DynamicArray<int>, osegs.Count());
    }
    for (int j = 0; j < osegs.Count(); ++j)
        DivideToFSur(remap, j, tol);
    // A second pass, because each strip is bounded by its loop's finished face curve.
    for (int j = 0; j < osegs.Count(); ++j)
        DivideToFSurSide(j);
    // Only the outline, loop 0, decides success.
    return faceOf.Count() > 0 && faceOf[0] >= 0;
}

bool OFlat::RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& /*curves*/, int i,
                        const BaseSeg<double>& corner) {
    if (corner.Count() < 2)
        return false;
    DynamicArray<int> one;
    one.Add(i, 1);
    if (i < 0 || !remap.RemapPntLegacy(one) || one[0] < 0)
        return false;
    return RoundCornerFSur(one[0], corner);
}

int OFlat::DrawExclude(Polys& out) {
    if (remapUsed == nullptr || pol->surf == nullptr)
        return 0;
    Vec3<double> n;
    const bool hasN = pol->surf->CalcNorm(n);
    const int added = DrawFSur(out, hasN ? &n : nullptr);
    remapUsed = nullptr;
    return added;
}
