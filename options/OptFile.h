#pragma once
// The two per-user option files: "options_hw<N>.cfg", the legacy record as
// 3000 raw bytes, and the same name with "g" appended, the global option tree
// in the cell format. N is the per-host number. Loading never creates folders;
// saving the legacy file does. Both files are written to a temporary file
// beside the target first and replace it only when complete, so a failed save
// never leaves a damaged or empty option file behind.

#include <cstdint>

#include "foundation/DynamicString.h"
#include "foundation/SRef.h"

class Opt;
struct OptLeg;

// Largest tree file read; a bigger one is not an option tree.
inline constexpr uint64_t kOptTreeFileMax = uint64_t(64) << 20;

// The files are named by the system services (SysIO::PathToOptionsCfg, made
// by start-up or by the first caller); without them the files cannot be
// opened.

// Reads both files into the record and the tree of the holders. True when the
// legacy file gave a whole record, or when the tree file was read (even when
// its content was refused and the tree replaced by a fresh one); see the
// file functions below for each case.
bool LoadOptions(SObject<OptLeg>& leg, SObject<Opt>& tree);
// Stores the host's words in the record, then writes the legacy file and the
// tree file; false when either could not be written whole (a short legacy
// write leaves the tree file alone).
bool SaveOptions(SObject<OptLeg>& leg, SObject<Opt>& tree);
// Writes the tree file only, without making folders.
bool SaveGOpt(SObject<Opt>& tree);

// The file steps on a given legacy path (the tree file is the path + "g").
// A null or empty path behaves as a file that cannot be opened.
bool LoadOptionsFile(const char* legacyPath, SObject<OptLeg>& leg, SObject<Opt>& tree);
bool SaveOptionsFile(const char* legacyPath, SObject<OptLeg>& leg, SObject<Opt>& tree);
bool SaveGOptFile(const char* legacyPath, SObject<Opt>& tree);
