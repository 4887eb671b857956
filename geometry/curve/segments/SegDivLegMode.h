#pragma once
// How the older division shapes its pieces.

#include <cstdint>

// 0 kinks inserted at the cuts and the segment exploded there; 1 each piece
// replaced by a cubic Bezier through four of its points. Other values
// append nothing.
enum e_SegDivLeg : int32_t {
    e_SegDivLeg_Kinks = 0,
    e_SegDivLeg_Bezier = 1,
};
