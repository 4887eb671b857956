// Offset segment: one element of an offset loop's chain. The chain owns its
// segments through the prev and next links of its elements.
#pragma once

#include "foundation/SRef.h"

// Nothing derives from an offset segment and it is deleted only as itself, so
// its destructor is not virtual; it releases next before prev (member order).
class OSeg final {
public:
    OSeg() = default;
    OSeg(const OSeg&) = delete;
    OSeg& operator=(const OSeg&) = delete;

    // A segment hands out no own link: weak links to it are copies of the
    // chain's links.
    virtual const SMaster<OSeg>* ThisSLC() const { return nullptr; }
    virtual SMaster<OSeg>* ThisSL() { return nullptr; }

    SMaster<OSeg> prev;  // to the predecessor
    SMaster<OSeg> next;  // to the successor
};
