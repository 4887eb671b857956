/*
 * Holds one unowned pointer shared by all callers, null until it is set.
 */
#include "tools/framework/ParamButMsgs.h"

namespace {
const ParamButMsgs* s_param_but_msgs = nullptr;
}  // namespace

const ParamButMsgs* ParamButMsgsC() {
    return s_param_but_msgs;
}

void SetParamButMsgs(const ParamButMsgs* msgs) {
    s_param_but_msgs = msgs;
}
