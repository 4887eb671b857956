/*
 * Turns the command line into a ViewerOptions in one pass, with ParseCount checking every number.
 * The default capacities are also the upper limits, and parsing stops at the first bad option,
 * leaving earlier ones already written to out.
 */
#include "vr/viewer/ViewerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseCount(const char* text, uint64_t most, uint64_t& out) {
    // A leading minus is refused here because strtoull would accept it and wrap the value to a
    // huge one.
    if (!text || !*text || *text == '-')
        return false;
    // strtoull sets errno on overflow but never clears it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // Text left after the digits fails too: "12ms" stops at 'm'.
    if (errno != 0 || *end != '\0' || v < 1 || v > most)
        return false;
    out = v;
    return true;
}

}  // namespace

bool ParseViewerOptions(int argc, const char* const* argv, ViewerOptions& out, std::string& error) {
    const BuffersVRCapacity defaults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        uint64_t v = 0;
        if (a == "--read-once") {
            out.readOnce = true;
            continue;
        }
        uint64_t* target = nullptr;
        uint64_t most = 0;
        if (a == "--mesh-units") {
            target = &out.capacity.meshUnits;
            most = defaults.meshUnits;
        } else if (a == "--heads") {
            target = &out.capacity.heads;
            most = defaults.heads;
        } else if (a == "--commands") {
            target = &out.capacity.commands;
            most = defaults.commands;
        } else if (a == "--wait-ms") {
            if (!ParseCount(value, 86400000, v)) {
                error = "--wait-ms takes 1 to 86400000";
                return false;
            }
            out.waitMs = int(v);
            ++i;
            continue;
        } else {
            error = "unknown option " + a;
            return false;
        }
        if (!ParseCount(value, most, v)) {
            error = a + " takes 1 to " + std::to_string(most);
            return false;
        }
        *target = v;
        // Steps over the value just used.
        ++i;
    }
    return true;
}
