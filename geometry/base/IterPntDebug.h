#pragma once
// Optional observer of the secant solvers: the debug options that steer a
// run (step factor, iteration cap, which item to watch, what to draw) and the
// points the run visits on each of its two objects. No caller of the system
// passes one; with one the solvers only draw more.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "geometry/base/IterPnt.h"

template <class T>
class Vpt;
class NurbsDebugOpt;

namespace iterdebug_detail {

// Values of the debug option set, read by tag position; def when the set
// or the value is missing. One body for every scalar type.
int32_t OptInt(const NurbsDebugOpt* opt, int tag, int32_t def);
double OptDbl(const NurbsDebugOpt* opt, int tag, double def);

// "IterSingle" on, "IterSingleId" equal to the watched item and i equal to
// "IterMaxCnt" - 1.
bool IsSingleId(const NurbsDebugOpt* opt, const int32_t* singleId, int i);

// The iteration cap: "IterMaxCnt" held within 1 .. kIterMaxSteps, so a
// run under observation is bounded like one without.
int32_t MaxCnt(const NurbsDebugOpt* opt);
// The step factor "IterAlpha", or def when it is not a positive finite value.
double Alpha(const NurbsDebugOpt* opt, double def);
bool IsSingle(const NurbsDebugOpt* opt);
bool IsShowDestPnt(const NurbsDebugOpt* opt);
bool IsShowDestPath(const NurbsDebugOpt* opt);

}  // namespace iterdebug_detail

template <class T, class V>
struct IterPntDebug {
    Vpt<T>* vpt = nullptr;               // drawn into; not owned
    const NurbsDebugOpt* opt = nullptr;  // not owned
    int32_t* singleId = nullptr;         // the caller's current item; not owned
    DynamicArray<V> pathA;               // points visited on the first object
    DynamicArray<V> pathB;               // and on the second

    bool IsSingle() const { return iterdebug_detail::IsSingle(opt); }
    bool IsSIngleId(int i) const { return iterdebug_detail::IsSingleId(opt, singleId, i); }
    int32_t MaxCnt() const { return iterdebug_detail::MaxCnt(opt); }
    T Alpha(T def) const { return T(iterdebug_detail::Alpha(opt, double(def))); }
    bool IsShowDestPnt() const { return iterdebug_detail::IsShowDestPnt(opt); }
    bool IsShowDestPath() const { return iterdebug_detail::IsShowDestPath(opt); }
    void EmptyPaths() {
        pathA.Reset();
        pathB.Reset();
    }
};

// The step factor and iteration cap of a secant run: 0.1 and 64, or the
// observer's values.
template <class T, class V>
inline void IterSecantParams(const IterPntDebug<T, V>* debug, T& alpha, int32_t& cap) {
    alpha = T(0.1);
    cap = kIterMaxSteps;
    if (debug) {
        alpha = debug->Alpha(alpha);
        cap = debug->MaxCnt();
    }
}
