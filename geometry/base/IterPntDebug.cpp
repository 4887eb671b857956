#include "geometry/base/IterPntDebug.h"

#include <cmath>

#include "data_structures/cell/ValueCells.h"
#include "options/GlobalOpt.h"

namespace iterdebug_detail {

int32_t OptInt(const NurbsDebugOpt* opt, int tag, int32_t def) {
    const IntCell* c = opt ? opt->At<IntCell>(tag) : nullptr;
    return c ? c->m_val : def;
}

double OptDbl(const NurbsDebugOpt* opt, int tag, double def) {
    const DblCell* c = opt ? opt->At<DblCell>(tag) : nullptr;
    return c ? c->m_val : def;
}

bool IsSingle(const NurbsDebugOpt* opt) {
    return OptInt(opt, NurbsDebugOpt::kIterSingle, 0) != 0;
}

bool IsSingleId(const NurbsDebugOpt* opt, const int32_t* singleId, int i) {
    if (!IsSingle(opt) || !singleId)
        return false;
    if (OptInt(opt, NurbsDebugOpt::kIterSingleId, 0) != *singleId)
        return false;
    return int64_t(i) == int64_t(OptInt(opt, NurbsDebugOpt::kIterMaxCnt, 0)) - 1;
}

int32_t MaxCnt(const NurbsDebugOpt* opt) {
    const int32_t n = OptInt(opt, NurbsDebugOpt::kIterMaxCnt, kIterMaxSteps);
    if (n < 1)
        return 1;
    return n > kIterMaxSteps ? kIterMaxSteps : n;
}

double Alpha(const NurbsDebugOpt* opt, double def) {
    const double a = OptDbl(opt, NurbsDebugOpt::kIterAlpha, def);
    return std::isfinite(a) && a > 0 ? a : def;
}

bool IsShowDestPnt(const NurbsDebugOpt* opt) {
    return OptInt(opt, NurbsDebugOpt::kIterShowDestPnt, 0) != 0;
}

bool IsShowDestPath(const NurbsDebugOpt* opt) {
    return OptInt(opt, NurbsDebugOpt::kIterShowDestPath, 0) != 0;
}

}  // namespace iterdebug_detail
