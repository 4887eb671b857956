#pragma once
// The vault's regression bench: the case folders under the vault path read
// as groups (one a sub-folder, each case a sub-folder of it), replayed and
// compared, with their logs ("ValutLoad.log", "ValutTest.log", and the scene
// logs of a case's models). Process-wide, on the host's thread only; the
// Vault tool (servers/modify/nurbsedit/VaultTool.cpp) is its panel.

#include <cstdint>
#include <string>

#include "foundation/Container.h"
#include "modify/edit/VaultObj.h"

// One group folder and its cases, in name order.
struct VaultGroup {
    std::string path;
    Container<VaultObj> cases;

    // The folder's last path component.
    std::string Name() const;
};

// Log names (the files are name + ".log" in the current folder).
inline constexpr const char* kVaultLoadLog = "ValutLoad";
inline constexpr const char* kVaultTestLog = "ValutTest";

class VaultBench {
public:
    // The process-wide bench.
    static VaultBench& Get();

    bool IsLoaded() const { return groups.Count() > 0; }
    // Every group and case deleted; both indices 0.
    void Clear();
    // Starts "ValutLoad.log" with "LOAD vault groups:" and reads every
    // sub-folder of root as a group (none when root is empty or no
    // folder). False when a folder could not be listed: the load stops
    // there and the message says why.
    bool Load(const char* root, std::string& why);

    // The selected group and case; null when an index is out of range.
    VaultGroup* Group() const;
    VaultObj* Case() const;
    // A valid index, else 0; choosing a group resets the case to 0.
    void SelectGroup(int i);
    void SelectCase(int i);

    // Each starts "ValutTest.log" (also when nothing is selected); true
    // when it tested something, so that the log is to be opened.
    bool TestObject();
    bool TestGroup();
    bool TestAll();

    Container<VaultGroup> groups;
    int32_t group = 0;
    int32_t obj = 0;
};

// Replays the record and appends its line to the log: "Identical ALL %s\tOBJ
// : %s" or "Not-Identical: %s\tOBJ : %s" with the detail text (and the
// replayed model's " obj_OK" or " obj_ER") and the case folder's name.
// Returns the result.
VaultTestResult TestVaultCase(VaultObj& rec, const char* logPath);
// The replayed operation's own model passes the model checks.
bool IsReplayValid(const EditNurbs<double>& op);
// A model's scene log into name + ".log", started anew; false without a
// model. Opening the logs is the caller's.
bool VaultSceneLog(const Nurbs<double>* m, const char* name);
