// The command activation path: the version check and, for commands that
// show option panels, loading the option files once.

#include "host/Activation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/tests/SettingsRoot.h"
#include "host/HostGlobals.h"
#include "host/Startup.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

namespace ActivationTest {

namespace {

void* NoServices(const char*, int) {
    return nullptr;
}

int s_runs = 0;
void CountRun(HostModCommand*) {
    ++s_runs;
}

class CommandOptionLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = hosttest::UseFreshSettingsRoot("activation");
        m_start = Startup();
        s_runs = 0;
    }
    void TearDown() override {
        Shutdown(m_start);
        globalm = nullptr;
        unsetenv("STAVORA_SETTINGS_ROOT");
    }
    // Files holding a snap threshold of 23, and 5 in memory.
    void SaveThreshold23() {
        // No files yet: the defaults, with the record's version.
        LoadOptions(g_opt_leg, g_opt);
        g_opt_leg->SetInt(OptLeg::kSnapPixels, 23);
        ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
        g_opt_leg->SetInt(OptLeg::kSnapPixels, 5);
    }

    std::string m_root;
    void* m_start = nullptr;
};

TEST_F(CommandOptionLoadTest, WrongVersionRunsNothingAndLoadsNothing) {
    SaveThreshold23();
    for (int v : {0, 2, 4, 5})
        EXPECT_EQ(ActivateCommand(v, NoServices, nullptr, e_CommandLoadOptions, CountRun), 1);
    EXPECT_EQ(s_runs, 0);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 5);
    EXPECT_EQ(globalm, nullptr);
}

TEST_F(CommandOptionLoadTest, OptionPanelCommandsLoadTheFilesOnce) {
    SaveThreshold23();
    g_opt.MoveObj(new Opt);
    ASSERT_FALSE(g_opt->IsLoaded());
    // Commands without option panels leave the options alone.
    EXPECT_EQ(ActivateCommand(3, NoServices, nullptr, e_CommandKeepNothing, CountRun), 0);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 5);
    EXPECT_EQ(ActivateCommand(3, NoServices, nullptr, e_CommandLoadOptions, CountRun), 0);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 23);
    EXPECT_TRUE(g_opt->IsLoaded());
    // Loaded once: what changed in memory since stays.
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 6);
    EXPECT_EQ(ActivateCommand(3, NoServices, nullptr, e_CommandLoadOptions, CountRun), 0);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 6);
    EXPECT_EQ(s_runs, 3);
}

}  // namespace

}  // namespace ActivationTest
