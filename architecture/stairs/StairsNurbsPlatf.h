#pragma once
// One closed outline of the NURBS stairs: a flight or a landing. A flight's
// outline is split into a bottom line (the edges of the lower level), a top
// line (those of the higher level, reversed so that it runs the same way)
// and the two sides between them; the sides are divided into equal pieces
// and step lines run across from piece to piece, from the bottom line (line
// 0) to the top line (line c). A landing keeps the whole outline.
//
// Bodies by phase: StairsNurbsPlatf.cpp (the split, the steps, counts),
// StairsNurbsPlatfLines.cpp (the step lines), StairsNurbsPlatfOut.cpp
// (writing: steps, landing, stringers).

#include <climits>
#include <cstdint>
#include <memory>

#include "architecture/stairs/StairsNurbsStep.h"
#include "foundation/Container.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "options/building/StairOpt.h"

template <class T>
class Nurbs;

// Segment flag of a landing edge that meets a flight: tread plates and
// stringer landings are not widened across it.
inline constexpr uint32_t kStairsSegConnect = 0x200000;

template <class T>
class StairsPlatf {
public:
    using Seg = BaseSeg<T>;
    using Cur = NurbsCurve<T>;
    using V3 = Vec3<T>;

    // Most steps one flight takes: a longer flight is built without steps.
    static constexpr int kMaxSteps = 1000;
    // Most stringers a flight takes: more build none.
    static constexpr int kMaxStringers = 100;
    // Tolerance of the side division (1e-5 in single precision).
    static constexpr T kDivTol = T(9.999999747378752e-6);

    // The loop's segments (copies on the merged source's points, joined end
    // to start) with one level per segment (-1 unmarked); splits the loop
    // and divides a flight into step lines.
    StairsPlatf(StairsNurbsOpt& options, Points<T>& table, NewPntCnt& counter, const CSys<T>& cs,
                const Container<Seg>& loop, const DynamicArray<int>& marks);
    StairsPlatf(const StairsPlatf&) = delete;
    StairsPlatf& operator=(const StairsPlatf&) = delete;
    ~StairsPlatf() = default;

    // The curve split: levels, bottom, top and side lines, or the landing.
    void AllocPlatfCurs(const Container<Seg>& loop, const DynamicArray<int>& marks);
    // The side pieces and the step lines between them, their points welded.
    void AllocStepCurs();
    // One step per pair of neighbouring step lines.
    void AllocSteps();
    // Surfaces WriteOut may add, to size the output.
    int CalcSurfCnt() const;
    // The steps' surfaces in order (the last one closing the flight), the
    // landing, the stringers, moved into out.
    void WriteOut(Nurbs<T>& out, NewPntCnt& counter) const;
    // The landing's slab and tread plate (WriteOut's second part).
    void WritePlatf(Nurbs<T>& out, NewPntCnt& counter) const;
    // The open stringers: a slice per step, and the stringer landing.
    void WriteStringers(Nurbs<T>& out, NewPntCnt& counter) const;

    // A flight: a bottom or a top line and a side.
    bool IsFlight() const { return (bottom || top) && (right || left); }
    // The landing is written: its outline runs the way the frame admits.
    bool IsLanding() const { return landing != nullptr && landingOrient == 0; }
    // Steps of the flight: step lines less one, 0 without them.
    int StepCount() const { return lines.Count() > 0 ? lines.Count() - 1 : 0; }
    // The levels and step lines, for the level table.
    StairsFlightLevels FlightLevels() const { return StairsFlightLevels{levelFrom, levelTo, lines.Count()}; }

    StairsNurbsOpt& opt;
    Points<T>& table;
    NewPntCnt& cnt;
    CSys<T> frame;
    int32_t levelFrom = INT_MAX, levelTo = INT_MIN;
    std::unique_ptr<Cur> bottom, top, right, left;
    std::unique_ptr<Cur> landing;  // closed
    int32_t landingOrient = -1;
    Container<Cur> rightPieces, leftPieces;  // bottom to top; slots may be empty
    Container<Cur> lines;                    // c + 1 step lines; 0 and c may be empty
    Container<StairsStep<T>> steps;

private:
    // The rise of the frame's K for a height.
    Vec3<T> Up(T h) const { return frame.K * h; }
    // The top of a landing's slab: its level's height less the tread
    // thickness (none without treads); e gets that thickness.
    T LandingSlabTop(T& e) const;
    // The material name when "Materials" is on, else none.
    const char* MatName(const char* name) const;
};

extern template class StairsPlatf<double>;
