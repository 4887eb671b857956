#pragma once
// The vault button of the edit tools: the kept result describes its run as a
// vault record, the user names the case ("Case"), and the record is written
// into its case folder under the vault path of the options. A cancelled
// dialog stores nothing; a refused name, a missing vault path and a write
// that fails are told to the user.

#include <string>

#include "geometry/mesh/nurbs/Nurbs.h"

// What the hook did, for the tools' tests.
enum class e_VaultSave { kNothing, kCancelled, kRefused, kDeclined, kFailed, kSaved };

e_VaultSave SaveResultToVault(const BaseNurbs<double>* result);
// The vault root of the options ("" without one).
std::string VaultRootPath();
