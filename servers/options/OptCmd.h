#pragma once
// The options command "MENU_Kemdo2025_KemdoOptions": reloads both option
// files, shows the global settings in a modal form, writes the accepted
// values into the option tree and the legacy record, and saves both files.

#include <cstdint>

#include "sdk/HostSdk.h"

// Controls of the options form.
enum e_OptCmdControl : uint32_t {
    e_OptCmdAbout = 0x8000,
    e_OptCmdHelp = 0x8001,
    e_OptCmdVersion = 0x8002,
    e_OptCmdPresetPath = 0x8010,
    e_OptCmdVaultPath = 0x8011,
    e_OptCmdUnits = 0x8012,
    e_OptCmdDigits = 0x8013,
    e_OptCmdKnotDigits = 0x8014,
    e_OptCmdWeightStep = 0x8015,
    e_OptCmdAngleStep = 0x8016,
    e_OptCmdSnapPixels = 0x8020,
    e_OptCmdNurbsDiv = 0x8021,
    e_OptCmdDefaults = 0x8022,
};

// The version line of the form and the about box.
inline constexpr const char* kOptCmdVersionText = "2025.2031 lw BETA";
// The help page, opened with the system's web opener.
inline constexpr const char* kOptCmdHelpPage = "https://help.stavora.example/help.php?event=plugin_help";
// Longest folder text the form stores (one below the path buffer of 260).
inline constexpr int kOptCmdMaxPath = 259;

// The command's activation: 1 for an interface version other than 3, else 0.
int Activate_q_KemdoOptions(int version, HostGlobalFunc* global, void* local, void* serverData);
// Builds and posts the form and applies its values when accepted; the
// post's result (nonzero = OK). When cancelled, the options are as they were
// before the form, "Default Settings" included.
int Paneloptions();
// Writes every control from the current options.
void SetOptionsPanel();
// Clamps the numeric controls as they are edited (value events 1 and 2).
void ChgFunc(HostXPanelID panel, uint32_t cid, uint32_t vid, int event);
void BtnAboutFunc(HostXPanelID panel, uint32_t cid);
void BtnHelpFunc(HostXPanelID panel, uint32_t cid);
void BtnDefaultFunc(HostXPanelID panel, uint32_t cid);
