#pragma once
// The surface stage of the walls network: the outlines of the planar stage
// raised into walls. One vertical face per outline segment, strips that
// bridge each face to its opposite face (tops, bottoms), and flat caps over
// the junctions where the strips leave the top or the bottom open. The
// faces are WallSur.h; the caps WallsCaps.cpp.

#include <cstdint>
#include <memory>

#include "architecture/walls/WallSur.h"
#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/Vec.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class Walls2dNurbs;
template <class T>
class Surface;

template <class T>
class WallsNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "WALLNURBD")
    static Cell* Create() { return new WallsNurbs; }

    WallsNurbs();
    WallsNurbs(const WallsNurbs&) = delete;
    WallsNurbs& operator=(const WallsNurbs&) = delete;
    ~WallsNurbs() override;

    // One degree, and 180 degrees less and more one degree: the normals of
    // top and bottom surfaces against the height vector.
    static constexpr double kCapAngle = 0.017453292519943295;
    static constexpr double kBottomLow = 3.12413936106985;
    static constexpr double kBottomHigh = 3.159045946109736;

    // A walls option set becomes the option link; any other cell goes to the
    // base (the source, the planar stage).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The edit, then from other walls: tolerance, clones of the bottom and
    // top curves on this table, the new-point count, the option link and the
    // id counter. The faces are the build's own: Alloc makes them again.
    void Copy(const Cell& other) override;
    // The walls, when the option link is set; then the source's plane axis
    // and level.
    void Alloc() override;
    // The bottom and top curves in colour 8.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    BaseNurbs<T>* CloneCacheType(const e_CacheGeomType& type) const override;

    // The height vector of the option set: "Height" along the depth axis of
    // view ("Axis" + 8) modulo 8, signed as the view; zero for the views 6
    // and 7 and for a height that is not a finite number.
    static Vec3<T> CalcHeightVec(const Cell* opt);

    // The planar stage the walls are raised from; null when it is not one.
    const Walls2dNurbs<T>* Src2d() const;
    // The face of (curve, segment); null outside the lists.
    WallSur<T>* FaceAt(const WallSurI& f) const {
        if (f.cur < 0 || f.cur >= faces.Count() || !faces[f.cur])
            return nullptr;
        const Container<WallSur<T>>& list = *faces[f.cur];
        return f.seg >= 0 && f.seg < list.Count() ? list[f.seg] : nullptr;
    }
    // Adds a made surface (owned from here on); false for null.
    bool AddSurf(Surface<T>* s);
    // Takes a fresh new-point number.
    int32_t TakePnt() { return cnt.Take(); }

    T tol = T(0);
    Container<Element<T>> bottomCurs;        // per source curve, on new points
    Container<Element<T>> topCurs;           // the same raised
    Container<Container<WallSur<T>>> faces;  // per bottom curve, one face per segment
    NewPntCnt cnt;                           // new points of the build

private:
    void AllocWalls3d(const Walls2dNurbs<T>& src, const Vec3<T>& hv);
    void AllocFaces(const Walls2dNurbs<T>& src);
    void PairIds();
    void UnifyOutlineWithInline();
    void DropSeams();

    SSlave<Cell> m_opt;
    int32_t m_ids = 0;  // running id counter of the pairing
};

// The caps over the junctions of m's walls (WallsCaps.cpp): the open edges
// of the surfaces facing along hv, and against it, closed by flat surfaces.
template <class T>
void AllocWallsCaps(WallsNurbs<T>& m, const Vec3<T>& hv);

extern template class WallsNurbs<double>;
extern template void AllocWallsCaps(WallsNurbs<double>&, const Vec3<double>&);
