#pragma once
// The shingle cover of a roof model: every sloped face gets a grid of
// library shingles clipped to its overhanging outline, with left and right
// pieces where the face ends freely; ridges, hips and free sloped edges get
// caps, ridge ends and hip feet their start and end pieces, and a
// connecting piece sits where ridges and hips meet. Nothing is kept between
// builds.
//
// Bodies: ShingleRoof.cpp (the object, the shape slots, the build),
// ShingleFaces.cpp (faces, their clipping volumes and grids),
// ShingleEdges.cpp (edge legs, caps, start, end and connecting pieces).

#include <cstdint>
#include <functional>

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"
#include "library/ParamObj.h"
#include "library/Shape3D.h"
#include "library/ShinglesPreset.h"

// The shapes of a cover by piece kind (slots 0 to 9 as the shingle
// variants; the connectors apart). A slot may be empty.
struct RoofShapes {
    static constexpr int kSlots = 10;
    const Shape3D* slot[kSlots] = {};
    DynamicArray<const Shape3D*> connect;

    RoofShapes() = default;
    // The object's shapes by variant (a later one replaces an earlier),
    // then the defaults: the side slots take the shingle when empty or when
    // the preset staggers the rows.
    explicit RoofShapes(const _ParamObj& obj);
    void Add(const Shape3D* s);
    void Finish(double driftX);
    // The shape of slot i when it is there and places something.
    const Shape3D* At(int i) const;
};

// Optional counts of a build: pieces placed and grid pieces clipped per slot
// (10 the connectors), and per face its area and slope.
struct RoofStatistic {
    static constexpr int kCounters = 11;
    int32_t placed[kCounters] = {};
    int32_t clipped[kCounters] = {};
    DynamicArray<double> areas;
    DynamicArray<double> slopes;
    // When set, told of every grid piece that goes to clipping, with the
    // slab it is clipped by (for measurements against other clippers).
    std::function<void(const Polys& piece, const Polys& slab)> onClip;
    void Reset();
};

// One sloped face: its frame (K the normal, I horizontal, J up the slope),
// its outer loop in the face plane (anticlockwise) and the flags of its
// edges.
struct RoofPolygon {
    enum : uint32_t { kFree = 1, kValley = 2, kLeft = 4, kRight = 8, kBottom = 0x10, kTop = 0x20 };

    int face = -1;
    CSys<double> cs;
    double slope = 0;
    DynamicArray<int> outer;                     // point indices, anticlockwise in cs
    VectorArray<Vec2<double>, double> outer2d;   // their local (x, y)
    VectorArray<Vec2<double>, double> cover;     // the clipping outline, from the moved origin
    DynamicArray<uint32_t> flags;                // per outer edge e (e to e + 1)
    DynamicArray<int> bottom, right, top, left;  // edge indices by side
    double coverW = 0, coverH = 0;               // the clipping outline's extent
    CVolumes volume;                             // the clipping slab, object 0

    bool isEdgLeft(int a, int b) const { return HasEdge(left, a, b); }
    bool isEdgRight(int a, int b) const { return HasEdge(right, a, b); }
    bool IsSideFree(const DynamicArray<int>& side) const;

private:
    bool HasEdge(const DynamicArray<int>& side, int a, int b) const;
};

// One edge of the roof faces; sloped legs run downwards from A to B.
struct RoofEdgeLeg {
    enum : int { kPlain = 0, kRidge = 1, kHip = 2, kBargeLeft = 3, kBargeRight = 4, kValley = 5 };

    int a = -1, b = -1;  // point indices
    Vec3<double> A, B, dir;
    Vec3<double> ref;  // up for two faces, the face normal for one
    int kind = kPlain;
    bool sloped = false;
    DynamicArray<int> faces;  // roof faces (their numbers among the selected)
};

class ShingleRoof : public _ParamObj {
public:
    // Most elements of a roof model the builder covers, most roof polygons
    // the tool hands it, and most pieces one build places.
    static constexpr int kMaxElements = 4096;
    static constexpr int kMaxRoofPolygons = 1024;
    static constexpr int kMaxPieces = 200000;

    // On an element set, with the preset browser (kind 10), the shape
    // browser (kind 7) and the tool that adjusts it (not owned, may be null).
    ShingleRoof(Elements& elements, BShapeLibrary* presetLib, BShapeLibrary* shapeLib, void* tool = nullptr);

    ShinglesPreset& ShinglePreset() { return static_cast<ShinglesPreset&>(Preset()); }
    void* Tool() const { return m_tool; }

    // Whether count roof polygons may be covered; above the limit the user
    // is told "Too many roof polygons!" ("Roof Error!").
    static bool CheckRoofPolygonCount(int count);

    // The cover of every sloped face of the object's volumes, appended to
    // out; up is frame's K. False when the piece limit cut the build short
    // (the user is told) or the model has too many elements.
    bool BuildShingles(Polys& out, const CSys<double>& frame, const ShinglesPreset& preset,
                       const RoofShapes& shapes, double tol, RoofStatistic* stat);
    // The same over one roof volume (the object's volumes call it).
    static bool BuildVolume(Polys& out, Polys& vol, const CSys<double>& frame, const ShinglesPreset& preset,
                            const RoofShapes& shapes, double tol, RoofStatistic* stat, int& pieces);

private:
    void* m_tool;  // not owned
};

// ---- the phases (ShingleFaces.cpp, ShingleEdges.cpp); shared state of one
// volume's build

struct ShingleBuild {
    ShingleBuild(Polys& o, Polys& v, const CSys<double>& f, const ShinglesPreset& p, const RoofShapes& s,
                 double t, RoofStatistic* st, int& n)
        : out(o), vol(v), frame(f), preset(p), shapes(s), tol(t), stat(st), pieces(n) {}

    Polys& out;
    Polys& vol;
    const CSys<double>& frame;
    const ShinglesPreset& preset;
    const RoofShapes& shapes;
    double tol;
    RoofStatistic* stat;
    int& pieces;
    bool truncated = false;

    DynamicArray<int> roofFaces;      // selected face indices
    DynamicArray<int> faceNumber;     // per polygon slot: its number among them, -1
    Container<RoofPolygon> polygons;  // per selected face

    Vec3<double> Up() const { return frame.K.Normalized(); }
    double V(int i) const { return preset.Val(i); }
    // Room for one more piece; false (and truncated) past the limit.
    bool TakePiece();
    // A piece placed at a frame with unit axes and a size; the polygons
    // added, their materials taken into the output's element set.
    Interval Place(Polys& into, const Shape3D& s, const CSys<double>& cs, const Vec3<double>& size);
    void Count(int slot, bool clipped);

    // ShingleFaces.cpp
    // The roof faces on edge a-b, each once.
    void EdgeFaces(DynamicArray<int>& out, int a, int b) const;
    // A face's unit area normal; zero for none.
    Vec3<double> FaceNormal(int face) const;
    // Face other rises above face's plane beyond their edge: a valley.
    bool IsValley(int face, int other) const;
    bool MakePolygon(RoofPolygon& rp, int face);
    void CreateRoofVolume(RoofPolygon& rp);
    void CreateRegLeftRighShingles(RoofPolygon& rp);
    // ShingleEdges.cpp
    void MakeLeg(RoofEdgeLeg& leg, int a, int b);
    // A piece whose height runs along j from origin, its frame made with
    // ref, moved sideways by lateral and up by offset, its height scaled.
    Interval PlaceCap(const Shape3D& s, const Vec3<double>& origin, const Vec3<double>& j,
                      const Vec3<double>& ref, double lateral, double offset, double scale);
    void CreateConnectShingle(const Container<RoofEdgeLeg>& legs, const DynamicArray<int>& at, int p);
    void CreateRidgeStartEndShingle(RoofEdgeLeg& leg, int p, int listed);
    void CreateRidgeShingle(const RoofEdgeLeg& leg);
};
