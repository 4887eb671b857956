#include "options/OptLeg.h"

SObject<OptLeg> g_opt_leg;

OptLeg::OptLeg()
{
    std::memset(bytes, 0, sizeof bytes);
    SetInt(kNurbsDivisions, 16);
}
