#include "options/PresetOpt.h"

#include "options/GlobalOpt.h"

OPT_SET_TABLE(DistSize1D, OptVal<DistCell>("Dist", 0.0))

bool DistSize1D::PopupIniName(DynamicString<char>& name) const
{
    const DblCell* d = At<DblCell>(kDist);
    AddGlobalDistText(name, d ? d->m_val : 0.0);
    return true;
}
