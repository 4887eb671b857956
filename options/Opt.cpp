#include "options/Opt.h"

SObject<Opt> g_opt;
