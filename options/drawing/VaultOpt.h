#pragma once
// The vault settings: the root folder of recorded operation cases and the
// switches of the vault tool. Held by the global option tag "Vault".

#include "options/OptSet.h"

#define VAULTOPT_TAGS(F) F(Path) F(SceneIn) F(SceneOut) F(WriteTestObj) F(DrawTestObj)

class VaultOpt : public OptSet {
    OPT_SET_BODY(VaultOpt, VAULTOPT_TAGS)
};
