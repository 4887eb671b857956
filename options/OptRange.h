#pragma once
// The ranges of the values the architecture builds take. Every such value,
// typed into a panel, read from a preset, an option file or the legacy
// record, or computed by a build to be stored again, passes OptRangeCheck
// against the range of its option row (OptRow::In) or legacy field
// (kLegRanges); a value outside is refused with the fault's message and
// never stored.

#include <cstdint>
#include <initializer_list>

#include "foundation/DynamicString.h"

struct OptLeg;

// Why a value was refused.
struct OptRangeFault {
    // The tag or field name, and for a tag the class of its set.
    const char* name = nullptr;
    const char* set = nullptr;
    double value = 0.0;
    double lo = 0.0;
    double hi = 0.0;

    bool IsSet() const { return name != nullptr; }
    // "\"GlassThick\" -5 is out of range (0 to 10)." (bounds in the value's
    // own units); a number that is not finite is "not a number".
    void Message(DynamicString<char>& out) const;
};

// Whether v is finite and within lo .. hi; else fault (when given) names it.
bool OptRangeCheck(const char* name, double v, double lo, double hi, OptRangeFault* fault);

// Lengths an architecture element may take at most (metres): beyond them
// single-precision output loses every detail of a room.
inline constexpr double kOptMaxLength = 1e5;
// kOptMaxLength in host units, as a distance cell holds it.
double OptMaxLengthInUnits();
// Most parts of one kind a railing places along a segment.
inline constexpr int kOptMaxParts = 10000;

// A field of the legacy record that a build reads.
struct LegRange {
    int at;
    const char* name;
    bool isInt;
    double lo, hi;  // metres for lengths
    bool isLength;
};

// The fields of the legacy record that walls, windows, floors, roofs, stairs
// and fences read, with their ranges; the UV blocks' sizes are checked by
// CheckLegUvBlock.
extern const LegRange kLegRanges[];
extern const int kLegRangeCount;

// The legacy field at at against its row of kLegRanges; fields without a
// row pass.
bool CheckLegField(const OptLeg& leg, int at, OptRangeFault* fault);
// The sizes and ratio of the UV block at block, checked while the block's
// map is active.
bool CheckLegUvBlock(const OptLeg& leg, int block, OptRangeFault* fault);

// A build's refusal: the fault's message followed by "Nothing is built."
// into why (replacing what it held).
void OptRefusal(const OptRangeFault& fault, DynamicString<char>& why);
// The fields and UV blocks of the process's legacy record a build reads;
// false with why filled at the first out of range (true without a record).
bool CheckLegBuild(std::initializer_list<int> fields, std::initializer_list<int> uvBlocks,
                   DynamicString<char>& why);
