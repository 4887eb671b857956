#pragma once
// The wall band of the Wall tool: a drawn chain (a polyline in a user
// coordinate system) turned into a band of a width on the left, right or
// centre of the chain, closed into one outline (a ring for a closed chain),
// made into faces and extruded to a height along the system's K, its two
// long sides named as two surfaces. The tool makes one on every build over
// its object set, writes it and discards it.

#include "foundation/CSys.h"
#include "foundation/DynamicString.h"
#include "foundation/ObjectArray.h"
#include "objects/primitives/PrimObj.h"

class Tag;
class WallObjOpt;
struct st_UV_OPTIONS;

class Wall : public _PrimObj {
public:
    using V3Arr = VectorArray<Vec3<double>, double>;

    // Below this height (the single-precision 1e-5) a wall is flat.
    static constexpr double kFlatHeight = 9.999999747378752e-6;
    // Segment ids of the outline: the side taking the first surface name and
    // the one taking the second.
    static constexpr int kIdFirst = 8;
    static constexpr int kIdSecond = 2;
    // The colours of the two surfaces when the host has none of that name.
    static constexpr double kFirstRgb[3] = {1, 0, 0};
    static constexpr double kSecondRgb[3] = {0, 1, 0};

    explicit Wall(Elements& elems) : _PrimObj(elems) {}
    ~Wall() override;

    // Whether the last build made a flat band (no height).
    bool IsFlat() const { return m_is2d; }

    // Builds the wall into the object's polygon model. pts: the chain (a
    // last point repeating the first closes it); ends: empty, or the
    // directions of the start and end cuts; side an ec_LRC (0 left, 1 right,
    // 2 centre); sketchColor for the outline curves; surf1 and surf2 the
    // names of the two long sides (null: none); cs: the wall's frame, K up;
    // tol the weld and merge tolerance; uvName the map made when uv is
    // active ("1" without a name). False, with nothing built, for fewer than
    // two points, values that are not finite, a width of no size or a side
    // outside 0 to 2. A chain whose band crosses or opens (a jog or a
    // hairpin within the width) is built with its tiny pieces merged when
    // that closes (ChainMerge.h), else refused (Refusal).
    bool AllocWallUV(const V3Arr& pts, const V3Arr& ends, int side, double width, double height,
                     int sketchColor, const char* surf1, const char* surf2, const CSys<double>& cs,
                     double tol, const char* uvName, st_UV_OPTIONS* uv);

    // Why the last AllocWallUV built nothing, "" when it was no refusal (too
    // few points, a width of no size, values not finite).
    const char* Refusal() const { return m_refusal.GetString(); }

    // The plane of a frame's K: the axis of its largest component (X 0, Y 1,
    // Z 2), ties to the later axis.
    static e_PAxis PlaneAxis(const Vec3<double>& k);

private:
    // The band of the chain as given; false when it makes no face.
    bool AllocBand(const V3Arr& pts, const V3Arr& ends, int side, double width, double height,
                   int sketchColor, const char* surf1, const char* surf2, const CSys<double>& cs, double tol,
                   const char* uvName, st_UV_OPTIONS* uv);

    DynamicString<char> m_refusal;
};

// ---- the wall's option set (the root option "Wall"), read by position

// The tree's "Wall" set; null without a tree or set.
WallObjOpt* WallOptOfTree();
// "CustSurf" on: the long sides take "Left Wall" and "Right Wall".
bool WallCustSurf(const WallObjOpt& opt);
// "Side" (0 left, 1 right, 2 centre); 2 without a value.
int WallSide(const WallObjOpt& opt);
// The distance tag inside the "Width" preset set (what the chain's "Width"
// binds to); null without one.
Tag* WallWidthTag(WallObjOpt& opt);
// "Height" as a distance; 0 without a value.
double WallHeight(const WallObjOpt& opt);
