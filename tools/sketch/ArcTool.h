#pragma once
// The arc sketcher: a circular arc in the work UCS plane by three points,
// by its end points and end tangents, or by centre, start and sweep ("Mode"
// of its option set). The tool system's origin is the centre and its I
// points at the start; "Size" holds the radius and the signed sweep (above
// 2 pi for more than a turn). Owners forward the mouse protocol and draw
// with DrawArc and DrawHelpers.

#include <cstdint>

#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/cs/CsSlotTool.h"
#include "view/DrawTypes.h"

class ArcToolOpt;
class ArcToolSize;
class Viewport;

// out := the point on the ray from A through B (the _CA form: away from B)
// as far from A as from C. False, out untouched, when two of the points are
// equal or the point is not finite (the ray square to C - A).
bool completeIsoscelesTriangleC_AC(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                                   Vec3<double>& out);
bool completeIsoscelesTriangleC_CA(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                                   Vec3<double>& out);

// The arc sketcher's handle slots, in the order IterHnd hands them out.
struct ArcToolSlots {
    enum : int { kCentre, kStart, kEnd, kMid, kStartOut, kStartTan, kEndOut, kEndTan, kHndCount };
};

class ArcTool : public CsSlotTool<ArcToolSlots, ArcToolSlots::kCentre> {
    CELL_DECLARE_KEYS(CsTool, "ArcTool")
    static ArcTool* Create() { return new ArcTool; }

    enum : int { kOpt = CsTool::kTagCount, kSize, kArcTagCount };
    enum : int { kMode3Pnt, kModeTan, kModeAngl };
    // The single-precision value of 1e-5: radii and angles at or below it
    // make no arc, and positions closer than it in every coordinate count
    // as one.
    static constexpr double kMinArc = double(1e-5f);
    static constexpr double kSame = double(1e-5f);

    // Binds "Opt" and "Size" to the global "Arc" and "ArcSize" sets when the
    // option tree is there.
    ArcTool();
    ~ArcTool() override;

    // The base tags first when missing, then "Opt", "Size".
    void AllocTags() override;
    // "Size", "Opt", the base tags, last "Fix" off.
    void DefaultTags() override;

    // Phased, with a radius and an absolute angle above kMinArc.
    bool IsValidArc() const;
    // Sets the option set's "Mode" to m wrapped by the item count (the tool
    // marked dirty with all its tags) when it differs; refreshes either way.
    void ChangeMode(int m);
    // With create, the mode buttons "3pnt", "Tan", "Angl", the orientation
    // pop-up and the "Width" and "Dim" toggles in the current group (the
    // last two on "Width" and "ShowDim"); the pop-up and "Width" work only
    // while the global "ArcPrim" holds item 1.
    void IniOglButs(bool create);
    // A three-point arc through the pattern's start, middle and end, taken
    // onto the work plane, phase 2. False, the tool untouched, for an empty
    // link, a pattern that is no arc, a tool without options or a work UCS,
    // or points that on the plane coincide or lie on one line.
    bool AllocFromPattern(const SSlave<BasePattern<double>>& pattern) override;

    ArcToolOpt* OptM();
    const ArcToolSize* SizeC() const;
    ArcToolSize* SizeM();
    // "Mode" (the angle mode without an option set), "Radius", "Angle".
    int Mode() const;
    double Radius() const;
    double Angle() const;

    // While dirty and phased: the handle set of a changed mode, handles
    // moved to a changed radius and angle; then the base.
    void Refresh() override;
    void Reset() override;
    // The base drag, then the arc from the dragged handle; the base's
    // answer, 8 for its -1.
    int MouseMove(BEvent& event, BScene& scene) override;
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;

    // The signed sweep from s through m to e about c in the work UCS plane:
    // positive anticlockwise; e on s gives a full turn in the sense of m; 0
    // for coinciding points or no turn.
    double AngleFrom3Pnt(const Vec3<double>& c, const Vec3<double>& s, const Vec3<double>& m,
                         const Vec3<double>& e) const;

    // Construction lines, the radius and angle dimensions when asked, the
    // step count; in an edge-on view only the depth dimension.
    void DrawHelpers(Viewport& vpt, bool dims, bool angle);
    // The arc in col, dotted or solid; nothing for a radius or angle of 0,
    // and none past the curve sets' turn limit.
    void DrawArc(Vpt<double>& vpt, e_Col col, bool dotted);

    void ResetArcHnd();
    // The handle set of a dirty "Mode", built at the origin and placed by
    // the radius and angle.
    void RefreshMode();
    void RefreshRadius();
    void RefreshAngle();
    // The four tangent handles from the angle, a third of the chord long.
    void RefreshTangents();
    // The tangent handles but skip pointed at the vertex v; out (when
    // given) the sum of the unit forward tangents.
    void RefreshTangents(int skip, const Vec3<double>& v, Vec3<double>* out);
    // The same with the unit arm directions from the start and the end
    // (both along the tangents for a vertex at infinity).
    void PlaceTangentArms(int skip, const Vec3<double>& toS, const Vec3<double>& toE, Vec3<double>* out);
    // The centre handle to the centre the handles define, enabled; handles
    // that define none (coinciding, on one line, tangents that never meet)
    // disable it and leave it where it was.
    void CenterFromHandles(const Vec3<double>& v);
    // Radius, angle, centre and axis from the dragged handle.
    void ChangeActiveHnd();

protected:
    Vec3<double> PosOf(int slot) const;
    bool Same(int a, int b) const;
    // Writes "Radius" or "Angle": dirty (own tag and linked ones), or only
    // the linked ones so that the handles stay where they are.
    void SetSize(int tag, double v, bool own);
    Tag* SizeTag(int tag);
    // A dirty "Radius" or "Angle" of a phased tool refreshed, then the fresh
    // tool system in cs; false when there is nothing to move.
    bool RefreshSizeTag(int tag, CSys<double>& cs);
};
