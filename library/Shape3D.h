#pragma once
// A 3-D library shape (".s3d", library kinds 2 to 9): polygon geometry in its
// unit box, its real size, a closed outline, the rigid ("pivot") intervals of
// each axis, the repeated range of fences and columns, reference points
// (element pivots, shingle anchors), surfaces and UV maps. Placement
// stretches the unit geometry to a wanted size with the rigid intervals kept
// at their real length.
//
// Bodies: Shape3D.cpp (contents), Shape3DRead.cpp and Shape3DWrite.cpp (the
// file), Shape3DPlace.cpp (intervals, plain, window and element placement),
// Shape3DFence.cpp (pattern groups and the fence), Shape3DNested.cpp (the
// shapes of nested instances and their placement).

#include <cstdint>

#include "data_structures/cell/BMaterial.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/system/SysIO.h"
#include "foundation/Vec.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "library/OldLibFile.h"
#include "library/Shape.h"
#include "library/ShapeText.h"

// Interval lists of the three axes: consecutive ranges, rigid or not.
struct ShapeIntervals {
    DynamicArray<Range<double>> iv[3];
    DynamicArray<bool> rigid[3];
    void Reset() {
        for (int j = 0; j < 3; ++j) {
            iv[j].Reset();
            rigid[j].Reset();
        }
    }
};

// Destination intervals, parallel to the source lists, in fractions of the
// destination size.
struct ShapeDestIntervals {
    DynamicArray<Range<double>> iv[3];
};

// The range of each axis a placement maps onto the destination, its first
// value (the anchor) landing at 0.
struct ShapeRefRanges {
    double anchor[3] = {0, 0, 0};
    double lo[3] = {0, 0, 0};
    double hi[3] = {1, 1, 1};
};

class GObj;
struct Shape3dSettings;
class Viewport;

class Shape3D : public Shape {
    CELL_DECLARE_KEYS(Shape, "Shape3D")
    // Made by class key: a shape of library kind 2 on no element set.
    static Cell* Create() { return new Shape3D(nullptr, 2); }

    // Sub-types (the piece kinds of shingle shapes, the closure of others).
    enum : int { kSubVolume = 0, kSubVolumes = 1, kSubOpen = 2 };
    // Shingle piece variants 0 to 10.
    enum : int {
        kShingle,
        kLeft,
        kRight,
        kTop,
        kTopStart,
        kTopEnd,
        kSlope,
        kSlopeEnd,
        kBargeLeft,
        kBargeRight,
        kConnect,
        kPieceCount
    };
    // Most pattern repeats of one fence piece: a tiny pattern on a long
    // segment would otherwise write without bound.
    static constexpr int kMaxFenceRepeats = 4096;
    // The version written; 1 to 4 are read.
    static constexpr int kVersion = 4;
    // Most items one count of the file may announce, beyond the check
    // against the bytes left.
    static constexpr int kMaxCount = ShapeReader::kMaxCount;
    // Nested instances are placed this many levels deep at most, and one
    // placement places at most kMaxNestedPlacements of them: a shape that
    // reaches itself, or many instances of many, would place without bound.
    static constexpr int kMaxNestDepth = 8;
    static constexpr int kMaxNestedPlacements = 1 << 16;

    // An empty, invalid shape of library kind kind over elements (may be
    // null: the shape then keeps an element set of its own).
    Shape3D(Elements* elements, int kind);
    Shape3D(const Shape3D&) = delete;
    Shape3D& operator=(const Shape3D&) = delete;
    ~Shape3D() override;

    // ---- file (Shape3DRead.cpp, Shape3DWrite.cpp)

    bool LoadFile(const char* root, const char* folder, const char* file) override;
    // Reads the file at path. False, with the shape exactly as it was,
    // without a file or a header, for a version other than 1 to 4, and for
    // any damaged item, count or index after the header.
    bool LoadPath(const char* path);
    // Writes version 4; the old file is replaced only by a whole write.
    bool SaveFile(const char* path) const override;

    bool IsPresetValid() const override { return polys.pols.Count() > 0 || polys.shpInsts.Count() > 0; }
    const char* Ext() const override { return ".s3d"; }
    int getShapeID() const override { return 2; }
    bool ShapeExtent(Vec3<double>& out) const override;
    bool IsSHapeRTBool() const override { return subType == kSubVolume; }
    // The thumbnail's first and last row for kinds 0 to 7 (0 and 1); other
    // kinds leave what the caller set.
    void thumbXY(int& a, int& b) const;
    // A new shape from obj's polygons and instances in the tool frame c by
    // the library kind (Shape3DCreate.cpp): selection 2 all polygons as one
    // open shape, 0 the volume counter names (counted on), 1 all volumes.
    // out maps the unit box to the world. False (told when report) for no
    // polygons, and for the kinds of curve shapes and presets.
    bool CreateFromScene(const char* rootPath, const GObj* obj, int* counter, int selection, int variantIn,
                         CSys<double>& out, const CSys<double>& c, const Shape3dSettings& set, bool report);
    // The shape at its own size in one of two fixed oblique views (A for
    // kinds 2 and 7 and floor furniture, B for the others) fitted into the
    // unit square: polygon edges, the outline, the reference points; with
    // label the word of its kind and variant at the top-left corner.
    // Nested instances are not drawn.
    void drawShapeThumb(BThumbDraw& canvas, bool label) override;
    // The thumbnail's word for the kind and variant; "" where the kind has
    // words but not this one, null for kinds without any.
    const char* ThumbLabel() const;
    // The preview while a library tool is active, through the placement
    // system cs (unit box to world, Shape3DViewport.cpp): outline, reference
    // points, an opening's faces or a fence's axis and pattern, the rigid
    // intervals ten pixels beside their axis. Nothing for an invalid shape.
    void drawShapeViewport(Viewport& vpt, const CSys<double>& cs) const;
    // Reads the shape an instance names under root (kind, folder, part):
    // false, nothing read, for a kind without 3-D files, a part that is not
    // a plain name or a folder that is neither empty nor one: nothing
    // outside the library is read.
    bool LoadInstanceFile(const char* root, const ShpInst& inst);
    bool isShapeVolume() const { return polys.IsPolVolumeObj(); }
    bool isShapeSingleObject() const { return polys.pols.Count() > 0; }
    // The file as a shape that was read whole and places something; null
    // for any other file object.
    static Shape3D* Ready(OldLibFile* f);
    static const Shape3D* Ready(const OldLibFile* f) { return Ready(const_cast<OldLibFile*>(f)); }
    // How an element shape is placed: 2 from a start to an end point (two
    // reference points), else by its pivot (1 with one reference point, 0
    // with none or more than two, at its origin or first point).
    int ElementMode() const { return refPoints.Count() == 2 ? 2 : refPoints.Count() == 1 ? 1 : 0; }
    // Polygons, surfaces or instances: whether placing it writes anything.
    bool HasGeometry() const { return IsPresetValid() || polys.surfs.Count() > 0; }
    Polys* PolysMP() override { return &polys; }
    // Back to a new shape: no geometry, outline, reference points,
    // intervals, groups or surfaces; pattern range (0, 1), open sub-type, no
    // variant, size 1 on each axis; invalid.
    void Reset();
    // Recomputes box from the polygons and drops the derived intervals and
    // groups (after an edit of the geometry).
    void RefreshGeometry();

    // ---- placement (Shape3DPlace.cpp); the frames passed have unit axes.
    // Output polygons and instances are appended. Modes: 0 geometry with
    // the nested instances' geometry, 1 an instance record only, 2 geometry
    // with the nested instances as records, 3 both (nested ones likewise);
    // above 3 nothing. The polygons' surfaces index materials.

    // The shape scaled to size in cs; the interval of the polygons added.
    Interval _TransfShape(Polys& out, const CSys<double>& cs, const Vec3<double>& size, int mode);
    // As _TransfShape, then the points added cut back to the mitre planes of
    // the four corner angles (null: none); tol is the side tolerance.
    Interval _TransfWinDoor(Polys& out, const CSys<double>& cs, const double* cornAngles,
                            const Vec3<double>& size, int mode, double tol);
    // The fence along cs's I over size.x, its pattern repeated (Shape3DFence.cpp)
    // at most kMaxFenceRepeats times: false when the length asked for more.
    bool _TransfFence(Polys& out, const CSys<double>& cs, const Vec3<double>& size, int mode);
    // At point p in cs's orientation, at the shape's own size, its first
    // reference point on p.
    void _TransfElement1P(Polys& out, const Vec3<double>& p, const CSys<double>& cs, int mode);
    // From p1 to p2: the reference points of a shape with exactly two land on
    // them; any other shape places nothing (false).
    bool _TransfElement2P(Polys& out, const Vec3<double>& p1, const Vec3<double>& p2, const CSys<double>& cs,
                          int mode);
    // This shape placed as a recorded instance says: windows and doors with
    // its corner angles, fences, elements by their extra points (none: plain,
    // one or two: at them, more: nothing), any other kind plainly.
    void _TransfShpInstPolysOut(Polys& out, const ShpInst& inst, int mode);
    // Appends the outline to out and maps every point of out to fractions of
    // size (the rigid intervals kept at their real length).
    void CalculatePolyLineInt(VectorArray<Vec3<double>, double>& out, const Vec3<double>& size);

    // The derived lists (computed once, kept until Reset or RefreshGeometry).
    const ShapeIntervals& CalculateSrcIntervals();
    // Destination intervals for a destination size; ranges null for the
    // defaults (the Z of windows and doors is (-1, 0)).
    void CalculateDestIntervals(ShapeDestIntervals& out, const Vec3<double>& size,
                                const ShapeRefRanges* ranges) const;
    void DefaultRefRanges(ShapeRefRanges& out) const;
    // The size whose placement puts the two reference points p1 and p2
    // apart; (0, 0, 0) for a shape without exactly two reference points.
    void CalculateDestDim2Pivots(Vec3<double>& out, const Vec3<double>& p1, const Vec3<double>& p2);
    // Maps a point from unit to destination fractions.
    void TransfPntsSrcDest(Vec3<double>& p, const ShapeDestIntervals& dst) const;
    // The polygons (all, or the listed ones) mapped with the intervals and
    // taken into cs (its axes scaled by the size), appended to out, then the
    // nested instances (all, or the listed ones) moved through the same
    // placement and placed by the mode (0: their geometry, 2: as records, 3:
    // both); the interval of polygons added. Their surfaces become this
    // shape's (taken into materials by name).
    Interval FreezeShapePolys(Polys& out, const CSys<double>& cs, const ShapeDestIntervals& dst, int mode,
                              const DynamicArray<int>* polSel, const DynamicArray<int>* instSel);
    // The shape of a nested instance from the top shape's cache, read (once
    // per top shape, kept even when the read fails) when missing.
    Shape3D* GetInstanceShapeBuffered(const ShpInst& inst);
    // The instance, given in this shape's unit box, moved through the
    // intervals and the placement frame cs (axes scaled by the size): its
    // extra points, and its frame and size (an element's frame only turns
    // and its size stays).
    void TransfShpInstPivotsCSys(const ShapeDestIntervals& dst, ShpInst& inst, const CSys<double>& cs) const;
    // The step values of a fence made of this fence shape and column (either
    // may be null): the fixed part of a snapped length and one module.
    static void FenceSteps(const Shape3D* fence, const Shape3D* column, double& stepDist, double& stepOffset);
    // Fence groups by the pattern range (Shape3DFence.cpp).
    void SortPatternGroups(double tol);

    // ---- data, in file order

    Box3<double> box;
    int32_t subType = kSubOpen;
    int32_t variant = -1;
    Container<BMaterial> materials;  // the surfaces; polygons' mat indexes it
    VectorArray<Vec3<double>, double> outline;
    VectorArray<Vec3<double>, double> refPoints;
    Range<double> patternRange{0.0, 1.0};
    DynamicArray<Range<double>> srcPivots[3];

    // Fence groups (polygon and nested instance indices).
    bool patternSorted = false;
    DynamicArray<int> startPolys, endPolys, patternPolys, wholePolys;
    DynamicArray<int> startInsts, endInsts, patternInsts, wholeInsts;

    // The shapes read for nested instances, owned by the top shape; a shape
    // in such a cache names it in cacheOwner (null in a top shape), so that
    // one file is read once per top shape however deep it is nested.
    Container<Shape3D> instanceCache;
    Container<Shape3D>* cacheOwner = nullptr;

private:
    // One placement from its outermost call: the nesting bound's count
    // starts afresh, and what the bound left out is told once at its end.
    class PlaceScope {
    public:
        explicit PlaceScope(Shape3D& s);
        PlaceScope(const PlaceScope&) = delete;
        PlaceScope& operator=(const PlaceScope&) = delete;
        ~PlaceScope();

    private:
        Shape3D& m_top;
    };
    // The shape this nested shape is placed for while it is, up to the top.
    Shape3D& Top();
    // The instances of instSel (all when null) placed through the placement.
    void PlaceNested(Polys& out, const CSys<double>& cs, const ShapeDestIntervals& dst, int mode,
                     const DynamicArray<int>* instSel);
    // Index in materials of a surface of m's name, appended when missing.
    int AdoptMaterial(const BMaterial& m);

    bool ReadBody(BFile& f, int version, long size);
    bool ReadBodyV1(BFile& f, long size);
    // Everything a whole read gave the new shape read becomes this shape's.
    void TakeRead(Shape3D& read);
    void MarkPlacementDirty();

    ShapeElements m_ownElements;  // used when the shape is made on no element set

public:
    Polys polys;  // points, polygons (sketch colour, mat = surface, fourth = part), instances, UV maps

private:
    ShapeIntervals m_src;
    bool m_srcValid = false;
    // Placement of nested shapes: the shape placing this one (null in a
    // top shape or when none is), the open placements of a top shape, the
    // nested placements so far and whether the bound left any out.
    Shape3D* m_placingParent = nullptr;
    int m_placeDepth = 0;
    int m_nestPlaced = 0;
    bool m_nestCut = false;
    bool m_nestTold = false;
};
