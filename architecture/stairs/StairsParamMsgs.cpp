/*
 * Hands the parameter-button framework one static object whose overrides answer with references to
 * shared message cells, so callers own nothing they receive.
 */
#include <cstdint>
#include <utility>

#include "architecture/stairs/StairCells.h"
#include "architecture/stairs/StairsMsg.h"
#include "architecture/stairs/StairsParamSel.h"
#include "tools/framework/ParamButMsgs.h"

namespace {

// One shared instance per index, made on first use and destroyed at exit.
template <class M, std::size_t... I>
const M& StairsParamAt(int j, std::index_sequence<I...>) {
    // Elements are constructed in place, as M cannot be copied and its self link holds its own
    // address. An index outside 0 to kParamButSets - 1 gets set 0's message.
    static const M s_msgs[] = {M(int32_t(I))...};
    return s_msgs[j >= 0 && j < kParamButSets ? j : 0];
}
template <class M>
const M& StairsParamAt(int j) {
    return StairsParamAt<M>(j, std::make_index_sequence<kParamButSets>());
}

class StairsParamButMsgs : public ParamButMsgs {
public:
    const Cell& RefreshMsg() const override { return StairsObjRefresh::MsgCellC(); }
    const Cell& ClrMsg() const override { return StairsClr::MsgCellC(); }
    const Cell& SelMsg(int j) const override { return StairsParamAt<StairsParamSel>(j); }
    const Cell& SelPlusMsg(int j) const override { return StairsParamAt<StairsParamSelPlus>(j); }
};

const StairsParamButMsgs s_stairs_param_but_msgs;

}  // namespace

void InstallStairsParamButMsgs() {
    // Passes a bare pointer, which static storage keeps valid until exit.
    SetParamButMsgs(&s_stairs_param_but_msgs);
}
