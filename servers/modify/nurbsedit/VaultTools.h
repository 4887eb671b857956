#pragma once
// The vault and the diagnostic commands: the "Vault" tool, the regression
// bench's panel over modify/edit/VaultBench.h (VaultTool.cpp); "Log Scene",
// the scene log of the foreground layer, and "Test", the allocator timing
// (DiagnoseCmds.cpp). Their logs are written into the current folder and
// opened with the system's opener.

#include <cstdint>

#include "host/shell/LwPlugin.h"
#include "sdk/HostSdk.h"

class EditTool;

class ValutLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    // The replayed operation of the case, when "DrawTestObj" is set.
    void Draw(HostWireDraw* access) override;
    // The case's models the switches name written in place of the layer's
    // geometry; nothing changes while no switch names a model.
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern ValutLwPlugin Valut_lw_plugin;

enum e_VaultCtl : uint32_t {
    kVaultCtlLoadAll = 0x8001,
    kVaultCtlTestAll = 0x8002,
    kVaultCtlGroup = 0x8010,
    kVaultCtlTestGroup = 0x8011,
    kVaultCtlOpenGroup = 0x8012,
    kVaultCtlObject = 0x8020,
    kVaultCtlTestObject = 0x8021,
    kVaultCtlOpenObject = 0x8022,
    kVaultCtlReWrite = 0x8023,
    kVaultCtlLogSceneIn = 0x8034,
    kVaultCtlLogSceneOut = 0x8035,
    kVaultCtlLogTestObj = 0x8036,
    kVaultCtlWriteSceneIn = 0x8044,
    kVaultCtlWriteSceneOut = 0x8045,
    kVaultCtlWriteTestObj = 0x8046,
    kVaultCtlDrawTestObj = 0x8047,
};

int VaultActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetVault(void* inst, uint32_t vid);
int SetVault(void* inst, uint32_t vid, void* value);
// The buttons, each by its control id.
void VaultButtonFnc(HostXPanelID panel, uint32_t cid);

// Log names of the commands.
inline constexpr const char* kSceneLogName = "scene";
inline constexpr const char* kTestLogName = "test";

int Activate_q_LogScene(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_Test(int version, HostGlobalFunc* global, void* local, void* serverData);
// The Test command's work: three phases of 8,000,000 allocations and frees
// ("new_delete", "malloc_free", "mi_malloc_fee") and their report in
// "test.log".
void RunAllocatorTest();
