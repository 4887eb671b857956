#pragma once
// UV remap records of planar elements (flat surfaces, polygon faces): given a
// point on the element, the UV that continues the element's existing mapping,
// so that points an edit creates (edge divisions, extrusions, freezes) get
// matching UVs. The element keeps per map the four of its points whose UVs lie
// nearest the corners of its UV box and interpolates in the quadrilateral they
// span. Grid surfaces have their own record (geometry/surface/SurfRemapUv.h).

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/base/ElemRemapUv.h"
#include "geometry/base/Points.h"
#include "geometry/curve/Element.h"

// An element point standing for one corner of the UV box.
template <class T>
struct FlatUvCorn {
    PntTopo topo;  // the element point; the reset value until one is taken
    Vec2<T> uv;
    Vec3<T> pos;  // its position, filled after the walk
};

// One UV map of one planar element.
template <class T>
class FlatUv {
public:
    Box2<T> uvBox;  // starts set and inverted: the first UV becomes the box
    // Nearest the box corners (min u, min v), (max u, min v), (max u, max v),
    // (min u, max v).
    FlatUvCorn<T> corn[4];

    FlatUv() { uvBox.SetInverted(); }

    // Fills recs (sized to mapCnt when empty, a slot per map) from every
    // distinct point of elem: the reference's own UV entries first, then
    // those of its stored point. Entries of maps outside [0, slots) or with
    // non-finite coordinates are passed over.
    static void Alloc(Container<FlatUv>& recs, const Element<T>& elem, int mapCnt);

    // The UV of pos in map: in the corner triangle 0, 1, 2 when pos lies in
    // it, else in 2, 3, 0 (extrapolated when outside that one too). Map -1
    // when neither triangle has an area or the result is not finite.
    PntUv<T> CalcPntUv(const Vec3<T>& pos, int map) const;

    // Takes one UV entry of an element point: grows the box, then hands each
    // corner to the point when it lies strictly nearer. The first entry
    // takes every corner.
    void AddUv(const PntTopo& topo, const Vec2<T>& uv, bool first);
};

// The record of flat surfaces and polygon faces.
template <class T>
class FlatRemapUv : public ElemRemapUv<T> {
public:
    Container<FlatUv<T>> flatUvs;  // a slot per map of the store; null for maps not used

    // Any element walked by its distinct points (flat surfaces, polygon faces).
    FlatRemapUv(const Element<T>& elem, int mapCnt);
    ~FlatRemapUv() override = default;

    // uvMapI = the maps that have a record, ascending.
    void AllocUvMapI();
    // Map -1 for a map without a record.
    PntUv<T> CalcPntUv(const Vec3<T>& pos, int map) const override;
};

extern template class FlatUv<double>;
extern template class FlatRemapUv<double>;
