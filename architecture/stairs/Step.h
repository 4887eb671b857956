#pragma once
// One step (tread) of a stair flight and the operations on a flight's steps:
// cutting a four-sided flight into steps, merging runs of landings, making
// the stair body and exporting the steps as plain curves.
//
// A flight is a region on the stair's base plane bounded by a front edge, a
// right side, a back edge and a left side, any of which may be a curve. The
// front and back edges of a step run from its left side to its right side;
// side pieces run from front to back. Everything is in world coordinates;
// the stair's up direction is passed in.
//
// Bodies: Step.cpp (the record, cutting, merging, curves), StepBody.cpp
// (the body).

#include <cstdint>
#include <memory>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/create/SurfCreate.h"

class Curs;
class Polys;
class StepsOpt;

class Step {
public:
    using Seg = BaseSeg<double>;
    using V3 = Vec3<double>;
    // Front, right side, back, left side; not owned, any may be null.
    using Flight = Edg4<const Seg*>;

    // Most steps one stair may have (landings count one each): a tiny step
    // depth on a long flight is refused instead of building for ever.
    static constexpr int kMaxSteps = 4096;

    uint8_t platform = 0;              // a landing
    std::unique_ptr<Seg> front;        // may be empty
    std::unique_ptr<Seg> back;         // may be empty
    std::unique_ptr<Seg> backExt;      // the back moved to the ends of the extended pieces
    Container<Seg> left, right;        // pieces from front to back; entries may be null
    Container<Seg> leftExt, rightExt;  // pieces lengthened by the step offset

    // Takes the two pieces (null for none), each the first entry of its side.
    Step(bool platform, Seg* leftPiece, Seg* rightPiece);
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    // The end of the last left (right) piece; without one, the first (last)
    // control point of the front edge. False when neither is there.
    bool LeftLastCP(V3& out) const;
    bool RightLastCP(V3& out) const;
    bool LeftExtLastCP(V3& out) const;
    bool RightExtLastCP(V3& out) const;
    // The pieces a tread outline uses: the extended ones when the side has any.
    const Container<Seg>& LeftOutline() const { return leftExt.Count() > 0 ? leftExt : left; }
    const Container<Seg>& RightOutline() const { return rightExt.Count() > 0 ? rightExt : right; }
    const Seg* BackOutline() const { return backExt ? backExt.get() : back.get(); }

    // Why AllocSteps made nothing.
    enum e_Refusal : int32_t {
        e_Refusal_None = 0,
        e_Refusal_Shape = 1,    // fewer than three edges, no side length, no step depth
        e_Refusal_TooMany = 2,  // the stair would pass kMaxSteps
    };

    // Appends the steps of one flight (platform flag for all of them), the
    // count from the mean side length over "StepDepth"; each side is cut
    // into that many equal pieces. False, nothing appended, when the flight
    // cannot be cut; refusal (when given) tells why.
    static bool AllocSteps(Container<Step>& steps, const Flight& flight, bool platform, const StepsOpt& opt,
                           const V3& up, double tol, e_Refusal* refusal = nullptr);
    // Every run of consecutive landings merged into its first; the new count.
    static int ReducePlatformSteps(Container<Step>& steps);
    // The stair body of the steps into out, step i's tread (i + 1) h above
    // the base plane through cs's origin along cs's K: a box down to the
    // base plane, a sloped slab, or separate treads of "Thickness" by
    // "Type". Every face is turned out of the body; orient only decides
    // faces whose outside the steps cannot tell.
    static void ExtrudeToPolys(Polys& out, const Container<Step>& steps, const StepsOpt& opt,
                               const CSys<double>& cs, double h, e_CwAcw orient, double tol);
    // The front and back edges and every piece as curves of curs.
    void ExportCurs2D(Curs& curs) const;
};
