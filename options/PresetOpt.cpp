#include "options/PresetOpt.h"

#include "options/GlobalOpt.h"

OPT_SET_TABLE(DistSize1D, OptVal<DistCell>("Dist", 0.0))

OPT_SET_TABLE(ValType, OptKeep<ec_ValType>("Type"), OptKeep<ec_ValAdjust>("Adjust"),
              OptItem<ec_ValRange>("Range", 0))

bool DistSize1D::PopupIniName(DynamicString<char>& name) const {
    const DblCell* d = At<DblCell>(kDist);
    AddGlobalDistText(name, d ? d->m_val : 0.0);
    return true;
}
