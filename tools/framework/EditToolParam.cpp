// The edit tool's stair parameter buttons and the messages they send.

#include <algorithm>
#include <cstdio>

#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "objects/NObj.h"
#include "tools/framework/ButKinds.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/ParamButMsgs.h"
#include "view/BWrap.h"

namespace {

// What the wraps hold of stair parameters.
struct ParamScan {
    bool any = false;    // an object or a child object carries them
    bool child = false;  // a child object does
    int maxSet = -1;     // the highest parameter-set index of the caches
};

bool IsStairParamObj(const NObj* o) {
    return o && (o->flags & f_NObj_StairParams) != 0;
}

// Each wrap's scene object (exactly an NObj) and its child objects (NObj or
// a kind of it); the stair objects among them appended to objs when given.
ParamScan ScanParamWraps(Wraps& wraps, Container<SSlave<NObj>>* objs) {
    ParamScan scan;
    for (int i = 0; i < wraps.Count(); ++i) {
        BWrap* w = wraps.GetC(i);
        if (!w)
            continue;
        if (const NObj* o = static_cast<const NObj*>(w->WrapNObjMP(NObj::kCellKey))) {
            if (IsStairParamObj(o)) {
                scan.any = true;
                if (objs)
                    objs->Add(new SSlave<NObj>(*o), 4);
            }
            const Container<SSlave<NObj>>& kids = o->ChildrenNObjBuff(NObj::kCellKey, true);
            for (int k = 0; k < kids.Count(); ++k) {
                const NObj* c = kids[k] ? kids[k]->Get() : nullptr;
                if (!IsStairParamObj(c))
                    continue;
                scan.any = scan.child = true;
                if (objs)
                    objs->Add(new SSlave<NObj>(*c), 4);
            }
        }
        const auto* cache = dynamic_cast<const NurbsCache<double>*>(w->NurbsCacheCell());
        if (const CacheParam* p = cache ? cache->FindParamP(f_CacheParam_StairLevels) : nullptr)
            for (int e = 0; e < p->etps.Count(); ++e)
                scan.maxSet = std::max(scan.maxSet, int(p->etps[e].id));
    }
    return scan;
}

}  // namespace

void EditTool::AllocParamButtons(Wraps* wraps) {
    m_paramWraps = wraps ? SSlave<Wraps>(*wraps) : SSlave<Wraps>();
    const ParamButMsgs* msgs = ParamButMsgsC();
    if (!wraps || !msgs)
        return;
    const ParamScan scan = ScanParamWraps(*wraps, nullptr);
    if (!scan.any)
        return;
    ButGroup<double>* grp = ButtonsM().grpD.Get();
    if (!grp)
        grp = &AllocSelButGroup();
    const SSlave<Cell> self(static_cast<const Cell&>(*this));
    auto add = [&](const char* label, const Cell& msg, int col, int row, int w) {
        grp->Add(new MsgBut(label, self, SSlave<Cell>(msg), Vec2<int>(col, row), Vec2<int>(w, 1)), 8);
    };
    add("Stairs", msgs->RefreshMsg(), 2, 0, 2);
    if (!scan.child)
        return;
    // The highest set found plus 2 (one to add), from 2 to the most offered.
    const int n = std::clamp(scan.maxSet + 2, 2, kParamButSets);
    for (int j = 0; j < n; ++j) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", j);
        add(label, msgs->SelMsg(j), 2, j + 1, 1);
        std::snprintf(label, sizeof label, "%d+", j);
        add(label, msgs->SelPlusMsg(j), 3, j + 1, 1);
    }
    add("Clr", msgs->ClrMsg(), 2, n + 1, 1);
}

void EditTool::SendParamMsg(const Cell& message) {
    const ParamButMsgs* msgs = ParamButMsgsC();
    Wraps* wraps = m_paramWraps.Get();
    if (!msgs || !wraps)
        return;
    const uint64_t key = message.CellSKey();
    if (key != msgs->RefreshMsg().CellSKey() && key != msgs->ClrMsg().CellSKey() &&
        key != msgs->SelMsg(0).CellSKey() && key != msgs->SelPlusMsg(0).CellSKey())
        return;
    // Gathered first: an object's answer may walk the wraps' children again.
    Container<SSlave<NObj>> objs;
    ScanParamWraps(*wraps, &objs);
    for (int i = 0; i < objs.Count(); ++i)
        if (NObj* o = objs[i] ? objs[i]->Get() : nullptr)
            o->ProcessObj(message);
}
