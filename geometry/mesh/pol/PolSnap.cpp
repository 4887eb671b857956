// Faces of a polygon set: snap candidates near the cursor.

#include <algorithm>
#include <cmath>

#include "geometry/mesh/pol/Pol.h"
#include "view/Event.h"
#include "view/PolPick.h"
#include "view/SnapMask.h"

namespace {

// Serves twice: tested in the caller's mask to switch corner candidates on, and passed to
// AddGeomSnapPnt as their kind.
constexpr uint32_t kCornerBit = 0x10000;

// d2 is a squared distance in the picture; k is the position in the face's corner list, not a
// point index.
struct NearCorner {
    double d2;
    int k;
};

// The point's picture in the view kind's projection.
Vec2<double> Picture(const Event<double>& ev, int viewKind, const Vec3<double>& p) {
    Vec2<double> v;
    if (viewKind == e_PAxis_Persp)
        ev.CalcPerspPntVpt(v, p);
    else if (viewKind == e_PAxis_3D)
        ev.CalcParallelPntVpt(v, p);
    else
        ev.CalcOrthoPntVpt(v, p, e_PAxis(viewKind));
    return v;
}

// Crossing parity of a ray from q along +x over the closed picture.
bool IsInsidePicture(const DynamicArray<Vec2<double>>& pic, const Vec2<double>& q) {
    bool in = false;
    const int n = pic.Count();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vec2<double>&a = pic[i], &b = pic[j];
        // One end must lie strictly above q and the other not, so a corner level with q is counted
        // by one rule, level edges are skipped and b.y - a.y cannot be zero here. With q.y = 2, an
        // edge from y 0 to 2 does not count and the next one, from 2 to 5, does.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
    }
    return in;
}

}  // namespace

// Offers corners first, then edges, then the face's inside, and returns how many candidates the
// event took. radius is compared with squared picture distances, so 25 reaches 5 units.
int Pol::CalcNearSnap(Event<double>& ev, const SSlave<Wrap<double>>& wrap, const CSys<double>* cs,
                      int viewKind, f_SnapMask mask, double radius, int slot) const {
    const int n = corners.Count();
    if (n == 0 || !points)
        return 0;
    DynamicArray<Pos3> world;
    DynamicArray<Vec2<double>> pic;
    world.ReAlloc(n);
    pic.ReAlloc(n);
    for (int k = 0; k < n; ++k) {
        world[k] = CornerPos(k);
        if (cs)
            cs->CalcPntIjkToWorld(world[k], CornerPos(k));
        pic[k] = Picture(ev, viewKind, world[k]);
    }
    const Vec2<double> cur = ev.EventVpt();
    int added = 0;
    DynamicArray<int> snapped;  // point indices given as corners

    if (HasSnapBits(mask, kCornerBit)) {
        DynamicArray<NearCorner> near;
        for (int k = 0; k < n; ++k)
            if (const double d2 = (pic[k] - cur).LengthSq(); d2 <= radius)
                near.Add(NearCorner{d2, k}, n);
        // The stable order lets the lowest corner position stand for a point the face uses more
        // than once.
        std::stable_sort(near.begin(), near.end(),
                         [](const NearCorner& a, const NearCorner& b) { return a.d2 < b.d2; });
        for (int i = 0; i < near.Count(); ++i) {
            const int k = near[i].k;
            if (std::find(snapped.begin(), snapped.end(), corners[k]) != snapped.end())
                continue;
            snapped.Add(corners[k], 4);
            const PolPick<double> pick(slot, 0, k, 0, 0, world[k]);
            added += ev.AddGeomSnapPnt(wrap, f_SnapMask(kCornerBit), pick, world[k], nullptr) ? 1 : 0;
        }
    }
    if (HasSnapBits(mask, f_SnapMask_PolEdg)) {
        const BRay3<double>& ray = ev.EventRay();
        for (int k = 0; k < n && n >= 2; ++k) {
            const int k1 = WrapIndex(k + 1LL, n);
            // A snapped corner takes precedence over the edges that meet there.
            if (std::find(snapped.begin(), snapped.end(), corners[k]) != snapped.end() ||
                std::find(snapped.begin(), snapped.end(), corners[k1]) != snapped.end())
                continue;
            // The edge point nearest the event ray.
            const Pos3 e = world[k1] - world[k], w = world[k] - ray.o;
            // Closest approach of the edge line and the ray. For an edge from (0,0,0) to (4,0,0)
            // and a ray from (1,0,5) along (0,0,-1): a = 16, b = 0, c = 1, d = -4, f = 5, so t =
            // 4/16 = 0.25 and q = (1,0,0).
            const double a = e.Dot(e), b = e.Dot(ray.d), c = ray.d.Dot(ray.d), d = e.Dot(w), f = ray.d.Dot(w);
            const double den = a * c - b * b;
            // Zero for an edge without length or parallel to the ray; written this way round, the
            // test also turns away NaN.
            if (!(den > 0))
                continue;
            const double t = (b * f - c * d) / den;
            if (!(t > 0 && t < 1))
                continue;
            const Pos3 q = world[k] + e * t;
            if ((Picture(ev, viewKind, q) - cur).LengthSq() > radius)
                continue;
            const PolPick<double> pick(slot, 0, k, -1, t, q);
            added += ev.AddGeomSnapPnt(wrap, f_SnapMask_PolEdg, pick, q, nullptr) ? 1 : 0;
        }
    }
    // The inside is a fallback, tried only when no corner or edge was taken.
    if (added == 0 && HasSnapBits(mask, f_SnapMask_Pol) && n >= 3 && IsInsidePicture(pic, cur)) {
        Pos3 nm;
        if (CalcNorm(nm)) {
            if (cs)
                cs->CalcVectorIjkToWorld(nm, Pos3(nm));
            const BRay3<double>& ray = ev.EventRay();
            const double dn = ray.d.Dot(nm);
            if (dn != 0) {
                // The ray meets the plane through the first corner. The lengths of nm and ray.d
                // cancel out, so neither has to be a unit vector.
                const Pos3 hit = ray.o + ray.d * ((world[0] - ray.o).Dot(nm) / dn);
                const PolPick<double> pick(slot, -1, -1, -1, PolPick<double>::kUnsetT, hit);
                added += ev.AddGeomSnapPnt(wrap, f_SnapMask_Pol, pick, hit, nullptr) ? 1 : 0;
            }
        }
    }
    return added;
}
