/*
 * Takes the required names in order and scans the offered list for each, ending that scan at a
 * match; null entries among the offered are passed over.
 */
#include "vr/viewer/VrExtensions.h"

#include <cstring>

const char* FirstMissingExtension(const char* const* required, uint32_t requiredCount,
                                  const char* const* offered, uint32_t offeredCount) {
    for (uint32_t r = 0; r < requiredCount; ++r) {
        bool found = false;
        for (uint32_t o = 0; o < offeredCount && !found; ++o)
            found = offered[o] && std::strcmp(offered[o], required[r]) == 0;
        if (!found)
            return required[r];
    }
    return nullptr;
}
