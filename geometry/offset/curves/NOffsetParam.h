#pragma once
// The parameter of an older offset: a plain record copied by value.

#include "foundation/Box.h"

struct NOffsetParam {
    double dist = 0;             // signed distance; 0 copies the segment
    double thresh = 0;           // arc test and approximation tolerance; 0 takes the iso offset
    e_CwAcw side = e_CwAcw(-1);  // 0 right of the direction of travel, 1 left, -1 none
    double spare = 0;            // carried along, never read by the offsets

    // The other side: 1 and 0 swap, anything else is none.
    static e_CwAcw OtherSide(e_CwAcw s) {
        return s == e_CwAcw_Acw ? e_CwAcw_Cw : (s == e_CwAcw_Cw ? e_CwAcw_Acw : e_CwAcw(-1));
    }
    // The side the offset really goes to: a negative distance goes to the
    // other side, a zero one nowhere.
    e_CwAcw EffSide() const {
        if (dist > 0 && (side == e_CwAcw_Cw || side == e_CwAcw_Acw))
            return side;
        if (dist < 0)
            return OtherSide(side);
        return e_CwAcw(-1);
    }
};
