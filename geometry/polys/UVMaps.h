#pragma once
// Named UV maps of a polygon set: per map a UV table and one list of UV
// indices per face slot (empty, or one entry per corner in corner order, -1
// for a corner without UV). The set keeps its maps in order and finds them
// by name; maps of two sets are matched by position, so sets that exchange
// lists are aligned first (Unify). UV entries may be shared by corners and
// faces and are never removed from a table.
//
// Bodies: UVMaps.cpp (upkeep and evaluation) and UVMapsGen.cpp (planar and
// quad-grid generators), built once for the polygon set.

#include <cstring>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/Vec.h"
#include "options/OptLeg.h"

template <class Polys, class Pol, class T>
class UVMap {
public:
    using UV = Vec2<T>;
    using UVArr = VectorArray<UV, T>;

    DynamicString<char> name;           // the host vertex-map name
    UVArr uvs;                          // the UV table, (u, v) entries
    Container<DynamicArray<int>> pols;  // per face: empty, or one UV index per corner

    UVMap() = default;
    explicit UVMap(const char* n) : name(n) {}
    // n empty lists.
    UVMap(const char* n, int count);
    UVMap(const UVMap& other);
    UVMap& operator=(const UVMap&) = delete;
    virtual ~UVMap() = default;
    UVMap* Clone() const { return new UVMap(*this); }

    // The name as text; an unnamed map reads as the empty text.
    const char* Name() const { return name.GetString(); }
    // Face f's list, or null for a missing or null slot.
    DynamicArray<int>* List(int f) const { return f >= 0 && f < pols.Count() ? pols[f] : nullptr; }

    // A list of n entries, all -1 (empty for n <= 0).
    void AddEmptyUVPol(int n, int reserve);
    // One such list per face (its corner count; null faces get empty lists).
    void AddEmptyUVPolys(const Polys& polys);
    void AddEmptyUVPolys(const Polys& polys, const DynamicArray<int>& faces);
    // src's whole table and copies of its lists, indices raised by this
    // table's size.
    void AddUvPolysExt(const UVMap& src);
    // Copies of the listed faces' lists, copying only the UV entries they
    // use (entries shared within the selection stay shared).
    void AddUvPolysExt(const UVMap& src, const DynamicArray<int>& faces);
    void DeletePolPnt(int face, int pos);
    // Every list: the first entry stays, the rest reversed.
    void FlipPolygons();
    // Linear between corners edge and edge + 1; false, out (0, 0), without
    // both UVs.
    bool InterpolatePolEdgPnt(UV& out, int face, int edge, T t) const;
    // Barycentric in the triangle of corner positions c with 2-D positions
    // pts2; false, out (0, 0), without the three UVs or for a triangle
    // without area.
    bool InterpolatePolInPnt(UV& out, int face, const UV& p2, const Vec3<int>& c, const Vec3<UV>& pts2) const;
    // The distinct UV indices of the listed faces in order of first use.
    void CalcObjUv(DynamicArray<int>& out, DynamicArray<bool>& flags, const DynamicArray<int>& faces) const;

    // Planar projection of one face (uvcs.index) into its list, which must
    // already be as long as the face.
    void MapPlanar(const PlanarUVCS<T>& uvcs, const Polys& polys, const st_UV_OPTIONS& opt);
    // One UV per node of a grid of point indices, given to the faces that
    // cover its cells (quads, or those the topology finds).
    void MapQuadGrid(const DynamicGrid<int>& nodes, const DynamicGrid<Vec2<T>>& lengths,
                     const DynamicGrid<int>* quads, const Polys& polys, const st_UV_OPTIONS& opt);
};

template <class Map, class Polys, class Pol>
class UVMaps : public Container<Map> {
public:
    using T = double;
    using UV = Vec2<T>;
    // One UV array per map, indexed by map.
    using Values = Container<VectorArray<UV, T>>;

    // Index of the first map named name; -1 when none and for no name.
    int FindMap(const char* n) const {
        if (!n)
            return -1;
        for (int i = 0; i < this->Count(); ++i) {
            const Map* m = (*this)[i];
            if (m && std::strcmp(m->Name(), n) == 0)
                return i;
        }
        return -1;
    }
    // Index of the first map with the name of map; -1 when none.
    int FindMap(const Map& map) const { return FindMap(map.Name()); }

    // A new map with n empty lists; its index. Names are not checked.
    int AddEmptyMap(const char* name, int n);
    // Map j takes the name of other's map j for every map of other (found
    // here, else made with n empty lists); the rest follow in their order.
    void Unify(const UVMaps& other, int n);
    // From the maps of polys's set by position, else lists of -1.
    void AddUvPolysExt(const Polys& polys);
    void AddUvPolysExt(const Polys& polys, const DynamicArray<int>& faces);

    // Per-face upkeep in every map that has a slot for the face.
    void ShiftPolygonUV(int face, int n);
    void FlipPolygonUV(int face);
    void DeletePolPntIUV(int face, const DynamicArray<int>& positions);
    void RepositionUVPolPnt(int face, const DynamicArray<int>& positions);
    // The face's list deleted and its slot nulled.
    void SetPolNull(int face);
    void ShrinkNullPolys();

    // The list of a new last face, in every map.
    void AddUvPol(int src, int reserve);
    void AddUVPol_oldpolpnt(int src, const DynamicArray<int>& positions, int n, int reserve);
    void AddUVPol_pntext(int src, int reserve, const UVMaps& other);
    void AddUVPol_pntUVext(const Values& values, const DynamicArray<int>& pick, int reserve, int src,
                           const UVMaps& other);

    // Evaluation into values[map][slot] for every map with UVs for the face.
    void EvalPnt(Values& values, int slot, int face, int corner) const;
    void EvalOnPolEdg(Values& values, int slot, int face, int edge, double t) const;
    void EvalInsidePol(Values& values, int slot, int face, const VectorArray<UV, T>& pts2,
                       const UV& p2) const;
};
