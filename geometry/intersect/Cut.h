#pragma once
// The cut record: one place where a curve segment is met.

#include <cstdint>
#include <limits>

// Reference to the model point at which a cut lies; cuts standing for one
// point of the model carry equal references. index -1: no shared point.
struct ShaPnt {
    int32_t kind = -1;
    int32_t index = -1;
};
static_assert(sizeof(ShaPnt) == 8);

// A cut over scalar T and point type V (a 3-D or planar vector). Plain value
// record; cut lists are kept ascending by t, and the sorts compare t alone.
template <class T, class V>
struct Cut {
    T t = std::numeric_limits<T>::max();  // parameter on the segment
    V pnt{};                               // position
    int32_t orient = -1;  // -1 unset, 0 kept piece runs to the end, 1 kept piece ends here
    T dist = std::numeric_limits<T>::max();  // search distance or offset arc length
    ShaPnt shaPnt;
    int32_t hits = 1;  // times this place was found

    bool operator<(const Cut& o) const { return t < o.t; }
    bool operator>(const Cut& o) const { return t > o.t; }
};
