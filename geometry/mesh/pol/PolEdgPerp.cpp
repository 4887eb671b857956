#include "foundation/ArrayHelpers.h"
#include "geometry/mesh/pol/Pol.h"

bool Pol::CalcEdgPerpOut(BRay3<double>& ray, int e, double t) const {
    const int n = Count();
    if (!points || n < 3 || e < 0 || e >= n)
        return false;
    // The loop's vector area (Newell): it points to the side the loop turns
    // anticlockwise about, so the face lies left of every edge seen from it.
    Pos3 area;
    for (int k = 0; k < n; ++k)
        area += CornerPos(k).Cross(CornerPos(WrapIndex(k + 1LL, n)));
    const Pos3 a = CornerPos(e), b = CornerPos(WrapIndex(e + 1LL, n));
    const Pos3 out = (b - a).Cross(area);
    const double len = out.Length();
    if (!(len > 0))
        return false;
    ray.o = a + (b - a) * t;
    ray.d = out / len;
    return true;
}
