#pragma once
// What the stair tools (line, rectangle, arc and spiral stairs) share over
// the classic tool shell: one element set with a snap engine over it and the
// sketch sub-tool, the option bindings of their activation, the rule that
// fixes either the total height or the step height, the frame of their
// build and their end. A stair tool derives StairToolRecord and supplies
// its sub-tool, its layout (LayoutStair), and, where they differ, its
// orientation and its conversions and write order (Writes).
//
//   struct st_ArcStairData : StairToolRecord {
//       st_ArcStairData() : StairToolRecord(new ArcTool, down_viewport) {
//           // the sub-tool's own settings, then:
//           BindHeight();
//           BindStepSnap(Vec2<int>(2, 2));
//           FinishActivation();
//       }
//       bool LayoutStair(Stair& s, double tol) override;  // check, frame, layout
//       e_CwAcw Orientation() const override;
//       Writes WriteSteps() const override { return {.polygonMode = true, ...}; }
//   };
//
// The panels' shared controls are StairPanel.h.

#include <string>

#include "foundation/Box.h"
#include "foundation/Vec.h"
#include "host/shell/LwToolRecord.h"

class CsTool;
class Polys;
class Stair;
class StepsOpt;
class StairsOpt;
class Tag;
class RailingOpt;

struct StairToolRecord : LwToolRecord {
    // The conversions of a build before the writes, and their order.
    struct Writes {
        enum Order { kCursPolysSurfs, kPolysSurfsCurs };
        // Planar NURBS surfaces become flat ones first (the rectangle stair).
        bool flatNurbs = false;
        // With "PolygonsNurbs" 0 the surfaces are tessellated by the legacy
        // sides per segment (the arc and spiral stairs).
        bool polygonMode = false;
        // The angle within which "Reduce" merges coplanar neighbours.
        double reduceTol = 0.001;
        Order order = kCursPolysSurfs;
        // The curves' point references are made (joints shared) before
        // they are written (the arc stair).
        bool refreshCurvePnts = false;
    };

    // One set read as a snap set is (every layer with SNAP and SNAP BG),
    // a snap engine over it, no geometry object, no refresh before the
    // tool's build, the classic end (the work UCS copied back).
    static LwToolShape Shape();
    // The slots of the four tools: no start, move or up.
    static LwToolSlots Slots();

    StairToolRecord(CsTool* sub, LwViewport& downVpt);

    CsTool& Sub();
    const CsTool& Sub() const;

    // ---- activation, after the sub-tool's own settings

    // "DepthType" and "Depth" linked both ways with "HeightType" and
    // "Height" of the option tree's "Stairs".
    void BindHeight();
    // Step snapping on "Snap" of "Stairs" with "StepDepth" of "Steps" as the
    // step, its "step" toggle at place (x in the row, y the row).
    void BindStepSnap(Vec2<int> place);
    // "Steps" weakly linked to the sub-tool, the option tags focused on it,
    // the first test an update.
    void FinishActivation();

    // ---- building

    // The total height is fixed (and the step height follows it) while the
    // sub-tool's depth handle is its current handle.
    bool IsFixedHeight() const;
    // The tool's check and layout: false when nothing is to be built. The
    // layout's frame comes from the sub-tool.
    virtual bool LayoutStair(Stair& stair, double tol) = 0;
    virtual e_CwAcw Orientation() const { return e_CwAcw_Acw; }
    virtual Writes WriteSteps() const { return Writes{}; }
    // The shared build: layout, steps and heights, conversions, writes. A
    // stair past one of the builder's limits writes nothing and tells the
    // user why; a write the set refused drops the edit.
    const char* BuildTool(st_MeshEditOp* op) override;
    // The message of the last refused build ("" when none).
    const char* LastRefusal() const { return m_refusal; }

private:
    const char* m_refusal = "";
};

// What every stair build does after its layout (the Edge To Stair tool's
// too): the steps, heights, body, rails and stringers, the conversions of w
// and the writes in w's order through elems. A stair past one of the
// builder's limits writes nothing and tells the user why (refusal gets the
// text); a write the set refused answers an error text, else null.
const char* BuildAndWriteStair(LwElements& elems, Stair& stair, bool fixedHeight, Tag& heightTag,
                               e_CwAcw orient, const StairToolRecord::Writes& w, double tol,
                               std::string& refusal);

// The stair's refusal (why its layout or build made nothing past a limit)
// into refusal and told to the user; false when there is none.
bool ReportStairRefusal(const Stair& stair, std::string& refusal);

// The conversions of w on a built stair's polygon set: planar NURBS
// surfaces to flat ones (flatNurbs), flat surfaces bounded by lines to
// faces; in polygon mode (polygons, with w.polygonMode) every other surface
// tessellated by sides per segment through the surfaces' shared edges and
// the faces' T-junctions closed.
void ConvertStairPolys(Polys& p, const StairToolRecord::Writes& w, bool polygons, int sides, double tol);

// Whether the arc and spiral stairs go out as polygons ("PolygonsNurbs" 0
// or missing), and the legacy sides per segment clamped to 2 .. 512.
bool StairPolygonMode();
int StairSidesPerSeg();

// The tolerance of the stair builds: the scene event's view threshold.
double StairViewThresh();

// The option tree's stair sets, or null before the tree is made.
StepsOpt* StairStepsOpt();
StairsOpt* StairStairsOpt();
RailingOpt* StairRailingOpt();
