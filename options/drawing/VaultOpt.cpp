/*
 * Gives VaultOpt one kept path and four integer switches starting at 0.
 */
#include "options/drawing/VaultOpt.h"

OPT_SET_TABLE(VaultOpt, OptKeep<StringCell>("Path"), OptVal<IntCell>("SceneIn", 0),
              OptVal<IntCell>("SceneOut", 0), OptVal<IntCell>("WriteTestObj", 0),
              OptVal<IntCell>("DrawTestObj", 0))
