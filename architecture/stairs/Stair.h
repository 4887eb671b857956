#pragma once
// The stair builder: a stair tool lays the stair out once (rectangle, chain
// of points, arc, spiral or picked edges), giving the stair's frame, the
// cross edges and between each two consecutive cross edges a left and a
// right side; BuildStair then cuts every flight into steps, adds landings,
// settles the step height against the total height, makes the body, the
// rails and the stringers into the object's polygon and curve sets. A stair
// lives for one build.
//
// Everything is in world coordinates; the frame's K (unit) is up and its
// origin lies on the base plane. A negative height moves the base plane
// below the drawing plane and reverses the walking direction.
//
// Bodies: Stair.cpp (object, tags, building), StairLayout.cpp (the
// rectangle, chain, arc and spiral layouts), StairLayoutEdges.cpp (picked
// edges), StairPlatforms.cpp (steps of all flights and landings),
// StairRail.cpp (rails), StairBeam.cpp (stringers).

#include <cstdint>
#include <memory>

#include "architecture/stairs/Step.h"
#include "foundation/DynamicString.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/PAxis.h"
#include "objects/primitives/PrimObj.h"

class Tag;
class StepsOpt;
class RailingOpt;
class Zone;
struct st_UV_OPTIONS;

class Stair : public _PrimObj {
    CELL_DECLARE_KEYS(GObj, "Stair")
    // Built over an element set, never by name.
    static Cell* Create() { return nullptr; }

    using Seg = BaseSeg<double>;
    using V3 = Vec3<double>;

    // Arcs and spirals of more turns are refused: their fit solves a dense
    // system over the control points.
    static constexpr double kMaxTurns = 32;

    // Most stringers of one stair.
    static constexpr int kMaxBeams = 64;

    // Tag positions after the object-model tags.
    static constexpr int kTagUV = 0;
    static constexpr int kTagSteps = 1;

    Container<Seg> cross;   // entry k: front of flight k, back of flight k - 1; may be null
    Container<Seg> lefts;   // entry k: left side of flight k
    Container<Seg> rights;  // entry k: right side of flight k
    Container<Step> steps;
    std::unique_ptr<CSys<double>> cs;  // none until a layout ran

    // Over elems with "Steps" forwarding to steps (normally the option
    // tree's "Steps").
    Stair(Elements& elems, Tag& stepsTag);
    ~Stair() override;

    // "UV", then "Steps", each only when missing.
    void AllocTags() override;
    void DefaultTags() override;
    void SetSteps(Tag& stepsTag);
    // The step options "Steps" forwards to, or null.
    StepsOpt* StepsM();
    const StepsOpt* StepsC() const;

    // A stair drawn by a sketch tool working flat ("DepthType" 0): only
    // curves are made.
    static bool IsTool2d(const StepsOpt& opt);

    // ---- layouts (StairLayout.cpp, StairLayoutEdges.cpp). Without a frame
    // the front view's is used. A layout that fails leaves no cross edges.

    // One flight over the rectangle of the two signed sizes about the
    // frame's origin; mode and orientHV choose which end it climbs from.
    void AllocRectangle(int mode, int orientHV, double sizeX, double sizeY, double height,
                        const CSys<double>* frame);
    // One straight flight per segment of the chain, the stair on the chain's
    // left (side 0), right (1) or both sides (2). False for fewer than two
    // points or a width below tol; a chain whose offsets do not pair up is
    // laid out with its tiny pieces merged (ChainMerge.h) when that pairs
    // them, else refused (a turn too sharp for the width).
    bool AllocChain(const VectorArray<V3, double>& pnts, int side, double width, double height,
                    const CSys<double>* frame, double tol);
    // Concentric steps from the arc of the radius over the angle towards its
    // centre (outwards for a negative height).
    bool AllocArc(double radius, double angle, double height, const CSys<double>* frame, double tol);
    // Wedges between two arcs of the radii over the angle.
    bool AllocSpiral(double outer, double inner, double angle, double height, const CSys<double>* frame,
                     double tol);
    // Flights between consecutive picked edges (the zones of an edge sketch
    // tool, each's first tag its height), in the ground view's frame.
    bool AllocEdgToStair(const Container<Zone>& zones, e_PAxis ground, double tol);

    // ---- building (Stair.cpp, StairPlatforms.cpp)

    // Why the layout or the last build made nothing, "" when nothing was
    // refused (a shape that simply makes no stair is no refusal).
    const char* Refusal() const { return m_refusal.GetString(); }
    // The steps, heights, body, rails and stringers. fixedHeight keeps the
    // total height (heightTag's distance, or a picked edge's plain number) and derives the step height from
    // it; otherwise the total height follows the steps.
    void BuildStair(bool fixedHeight, Tag& heightTag, e_CwAcw orient, RailingOpt* railing, double tol);
    // The steps of every flight with their landings.
    void AllocCurveSteps(double height, double tol);
    // A flight as a whole landing, or as steps with corner landings where
    // its straight sides differ in length. False when it cannot be made.
    bool AddPlatformSteps(const Seg* left, const Seg* right, const Seg* front, const Seg* back, bool landing,
                          double tol);
    // Cross edges, sides and steps dropped; the frame stays.
    void Reset();

    // ---- rails and stringers (StairRail.cpp, StairBeam.cpp)

    // The rail along the right (side 1) or left (0) side.
    void BuildRail(int side, RailingOpt* railing, double tol);
    void BuildBeam(double tol);

    // ---- the Edge To Stair tool's helpers (StairLayoutEdges.cpp)

    // With active clear every zone's handles off; else only the last zone's on.
    static void RefreshEdgHnds(Container<Zone>& zones, bool active);
    // The last zone's value: the height of the last edge's end above the
    // first edge's end along the ground view's up axis.
    static void RefreshAutoEdgHeight(Container<Zone>& zones, e_PAxis ground);

    // Every surface of p tessellated by sides per segment through the
    // surfaces' shared edges (neighbours share their edge points), then
    // dropped: the arc and spiral stairs' polygon mode.
    static void SurfacesToFaces(Polys& p, int sides);

    // A new map named uvName ("1" without a name) over every face of p, each
    // face projected in its own plane from its first corner along its first
    // edge, sized by uv (real-world sizes or fitted) when its map is active;
    // surfaces get none. Nothing when it is not.
    static void MapFacesUV(Polys& p, const char* uvName, const st_UV_OPTIONS& uv);

    // The frame's unit K, or (0, 0, 1) before a layout.
    V3 Up() const;

private:
    // The frame of the layout: a copy of frame (normalised), or the front
    // view's.
    void IniFrame(const CSys<double>* frame);
    // Moves the base plane by height along K when height is negative.
    void LowerForHeight(double height);
    // The flights of a chain on the base plane (AllocChain's steps after the
    // frame); false, nothing laid out, when its sides do not pair up.
    bool ChainFlights(const VectorArray<V3, double>& pnts, int side, double width, double tol);
    // Refuses angles of more than kMaxTurns turns (and angles that are not
    // finite), saying so.
    void SetRefusalIfTurns(double angle);
    void SetRefusal(const char* text) {
        m_refusal.Reset();
        m_refusal.AddString(text);
    }

    DynamicString<char> m_refusal;
    bool m_reversed = false;
    bool m_tooMany = false;  // a flight would pass Step::kMaxSteps  // the walking direction was turned by a
                             // negative height
};
