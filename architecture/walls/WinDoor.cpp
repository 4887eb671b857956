// The window-and-door fitting: the object, the wall behind the first
// placement's outline, and the outer corners at the rectangle's sides.

#include "architecture/walls/WinDoor.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "architecture/walls/WallDepthEdge.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/Sort.h"
#include "geometry/volumes/CVolumes.h"
#include "library/Shape3D.h"
#include "library/ShapeGeom.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/sketch/RectCorn.h"

namespace {

using V3 = Vec3<double>;

// The most frequent host face of a list (the first on ties), -1 for none.
int CommonFace(DynamicArray<int>& elems) {
    // The sorted search needs equal faces side by side, and the sort reorders the caller's list:
    // {7, 3, 7} becomes {3, 7, 7} and gives 7.
    if (elems.Count() >= 2)
        SortArray(elems.Data(), 0, elems.Count() - 1);
    int e = -1;
    return ArrayFindCommonItemSorted(elems, e) ? e : -1;
}

// The unit square, closed: the outline of a shape without one.
void UnitSquare(VectorArray<V3, double>& out) {
    // The first corner is repeated at the end, as CalculateWallDepth leaves out the last point of
    // an outline.
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)})
        out.Add(p, 5);
}

}  // namespace

WinDoor::WinDoor(Elements& elems, GObj* background, RectCorn* corn, Shape3D* const* shapes,
                 const double* offsets, const int32_t* rotations)
    : _PrimObj(elems),
      m_background(background),
      m_shapes(shapes),
      m_offsets(offsets),
      m_rotations(rotations) {
    m_corn = corn;
}

WinDoor::~WinDoor() = default;

int WinDoor::Turns(int placement) const {
    return m_rotations ? QuarterTurnsInRange(m_rotations[placement]) : 0;
}

bool WinDoor::IsLeftCorn() const {
    const RectCorn* c = m_corn.Get();
    return c && c->IsLeftCorn();
}

bool WinDoor::IsRightCorn() const {
    const RectCorn* c = m_corn.Get();
    return c && c->IsRightCorn();
}

CVolumes* WinDoor::Walls() const {
    GObjGeom* g = m_background ? m_background->Geom() : nullptr;
    return g ? &g->vols : nullptr;
}

bool WinDoor::CreateWinDoor(SObject<Polys>& drill, const CSys<double>& frame, double tol) {
    int first = -1;
    for (int j = 0; j < kPlacements && first < 0; ++j)
        if (m_shapes && m_shapes[j])
            first = j;
    if (first < 0)
        return false;
    CSys<double> cs = frame;
    const double k = cs.K.Length();
    cs.K = k > 0 && std::isfinite(k) ? cs.K / k : V3();
    Shape3D& shape = *m_shapes[first];
    const double offset = m_offsets && KeepsOwnDepth(shape) ? m_offsets[first] : 0.0;
    // This must come first: it resets and refills the outline, the depth and the face indices that
    // describe the wall.
    CalculateWallDepth(cs, shape, Turns(first), tol);
    CalculateWallDrillCorners(drill, cs, shape, offset, tol);
    CalculateWindDoors(cs, tol);
    return true;
}

void WinDoor::CalculateWallDepth(const CSys<double>& cs, Shape3D& shape, int turns, double tol) {
    outlineWorld.Reset();
    outlineUnit.Reset();
    wallDepth = 0;
    // Cleared before the check for walls, so a fitting without a background ends with zero depth
    // and -1 indices, not the values of an earlier call.
    frontPol = backPol = frontVol = frontFace = backVol = backFace = -1;
    CVolumes* vols = Walls();
    if (!vols)
        return;
    VectorArray<V3, double> unit;
    shape.CalculatePolyLineInt(unit, V3(cs.I.Length(), cs.J.Length(), cs.K.Length()));
    // A closed triangle already has four points, so fewer cannot bound an area and the unit square
    // is used instead.
    if (unit.Count() < 4) {
        unit.Reset();
        UnitSquare(unit);
    }
    DynamicArray<V3> origins;
    for (int i = 0; i + 1 < unit.Count(); ++i) {
        const Vec2<double> uv = RotateUnitQuarter(Vec2<double>(unit[i].x, unit[i].y), turns);
        const V3 w = cs.O + cs.I * uv.x + cs.J * uv.y;
        outlineUnit.Add(V3(uv.x, uv.y, unit[i].z), unit.Count());
        outlineWorld.Add(w, unit.Count());
        origins.Add(w, unit.Count());
    }
    // The centre is probed as well as the corners, so the unit square casts five rays.
    origins.Add(cs.O + cs.I * 0.5 + cs.J * 0.5, 1);

    DynamicArray<int> fronts, backs;
    double nearest = DBL_MAX;
    for (int r = 0; r < origins.Count(); ++r) {
        CRay ray(origins[r], -cs.K);
        const int n = WallDepthEdge::CutSorted(ray, *vols, tol);
        for (int h = 0; h < n; ++h) {
            const RayObjCut& c = ray.cuts[h];
            // A face whose normal lies along K is a front, one against it a back. The ray stops at
            // its first back, so walls farther behind add neither votes nor depth.
            const double a = c.norm.Angle(cs.K);
            if (a < kFaceAngle) {
                fronts.Add(c.elem, 16);
            } else if (std::fabs(a - std::numbers::pi) < kFaceAngle) {
                backs.Add(c.elem, 16);
                // The thinnest place counts: backs at 0.3 and 0.25 give 0.25.
                if (c.dist > 0 && c.dist < nearest)
                    nearest = c.dist;
                break;
            }
        }
    }
    if (drillMode == kDrillUser)
        wallDepth = userDepth > 0 && std::isfinite(userDepth) ? userDepth : 0;
    else
        wallDepth = nearest < DBL_MAX ? nearest : 0;
    frontPol = CommonFace(fronts);
    backPol = CommonFace(backs);
    // The voted face number is split into a volume and a face within it; a number that cannot be
    // placed is dropped to -1.
    if (!vols->LocateElemPol(frontVol, frontFace, frontPol))
        frontPol = -1;
    if (!vols->LocateElemPol(backVol, backFace, backPol))
        backPol = -1;
}

double WinDoor::FindCornerAngle(int& neighbour, const V3& a, const V3& b, double tol) {
    neighbour = -1;
    CVolumes* vols = Walls();
    if (!vols || frontVol < 0 || frontVol >= vols->Count() || !vols->objects[frontVol])
        return 0;
    Polys& wall = *vols->objects[frontVol];
    const Pol* front = frontFace >= 0 && frontFace < wall.pols.Count() ? wall.pols[frontFace] : nullptr;
    if (!front)
        return 0;
    // The topology is built on first use and stays with the volume for later calls.
    if (!wall.polTopo.IsBuilt()) {
        wall.polTopo.Reset();
        wall.polTopo.AllocPntPolI();
    }
    double best = 0;
    DynamicArray<SIEP> users;
    for (int e = 0; e < front->Count(); ++e) {
        if (!front->IsPolEdgOnLine(e, a, b, tol))
            continue;
        users.Reset();
        wall.polTopo.TwoPntIncidPolys(front->At(e), front->At(e + 1LL), users, false);
        for (int k = 0; k < users.Count(); ++k) {
            const int q = users[k].elem;
            if (q == frontFace)
                continue;
            const double angle = wall.CalculateTwoPolygonsAngle(frontFace, q, e, users[k].edge);
            // The smallest angle wins. The test on neighbour lets the first candidate in, since
            // best starts at 0 and no positive angle would be below it.
            if (neighbour < 0 || angle < best) {
                neighbour = q;
                best = angle;
            }
        }
    }
    return neighbour < 0 ? 0 : best;
}

// neighbour is a face of the front volume, as FindCornerAngle returns it. When the result is
// false, out is left as it was.
bool WinDoor::FindCornerEdgNorm(V3& out, int neighbour) const {
    CVolumes* vols = Walls();
    if (!vols || neighbour < 0 || frontVol < 0 || frontVol >= vols->Count() || !vols->objects[frontVol])
        return false;
    const Polys& wall = *vols->objects[frontVol];
    const Pol* front = frontFace >= 0 && frontFace < wall.pols.Count() ? wall.pols[frontFace] : nullptr;
    const Pol* other = neighbour < wall.pols.Count() ? wall.pols[neighbour] : nullptr;
    V3 a, b;
    if (!front || !other || !front->CalcNorm(a) || !other->CalcNorm(b))
        return false;
    wall.EdgeNormal(out, a, b);
    return true;
}

double WinDoor::FindCornerOffset(int neighbour, double offset, double angle) const {
    if (neighbour < 0 || frontPol < 0)
        return 0;
    // Equals offset / tan(angle / 2): an offset of 0.1 gives 0.1 at 90 degrees, about 0.173 at 60
    // and 0 at 180, where the faces lie in one plane.
    return std::tan(std::numbers::pi / 2 - angle / 2) * offset;
}
