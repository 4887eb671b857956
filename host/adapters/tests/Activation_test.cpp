// The command activation path: the version check and, for commands that
// show option panels, loading the option files once.

#include "host/adapters/Activation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system/EntryGuard.h"
#include "host/adapters/tests/SettingsRoot.h"
#include "host/adapters/HostGlobals.h"
#include "servers/table/Startup.h"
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

// The messages the entry guard shows while a test runs.
std::vector<std::string> s_said;
void Say(const char* text, const char* text2) {
    s_said.push_back(std::string(text) + "|" + (text2 ? text2 : ""));
}

// A command that opens a mesh edit, adds a point and is then stopped by the
// exception it is given.
std::exception_ptr s_throw;
int s_doneError = -1, s_points = 0;
st_MeshEditOp s_op{};
st_MeshEditOp* EditBegin(void*, int, int, int) {
    s_op = st_MeshEditOp{};
    s_op.state = &s_op;
    s_op.done = [](void*, int error, int) { s_doneError = error; };
    s_op.addPoint = [](void*, const double*) -> st_GCoreVertex* {
        ++s_points;
        return nullptr;
    };
    return &s_op;
}
void EditThenThrow(HostModCommand* local) {
    CommandMeshEdit edit(local, 0);
    const double at[3] = {1, 2, 3};
    edit.Op()->addPoint(edit.Op()->state, at);
    if (s_throw)
        std::rethrow_exception(s_throw);
}

// Nothing thrown leaves the activation: the user is told, the edit the
// work held is dropped (error 1), and the host sees 0 as for any command.
TEST_F(CommandOptionLoadTest, ACommandStoppedByAnExceptionDropsItsEdit) {
    SetEntryReport(Say);
    HostModCommand local{};
    local.editBegin = EditBegin;
    const struct {
        std::exception_ptr e;
        int error;
        const char* said;
    } rows[] = {
        {nullptr, 0, nullptr},
        {std::make_exception_ptr(std::bad_alloc()), 1,
         "Out of memory: the operation was stopped and nothing was changed.|"},
        {std::make_exception_ptr(std::runtime_error("no room")), 1,
         "The operation was stopped and nothing was changed:|no room"},
    };
    for (const auto& row : rows) {
        s_throw = row.e;
        s_said.clear();
        s_doneError = -1;
        s_points = 0;
        int answer = -1;
        EXPECT_NO_THROW(answer = ActivateCommand(3, NoServices, &local, e_CommandLoadOptions, EditThenThrow));
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(s_points, 1);
        EXPECT_EQ(s_doneError, row.error);
        if (row.said) {
            ASSERT_EQ(s_said.size(), 1u);
            EXPECT_EQ(s_said[0], row.said);
        } else {
            EXPECT_TRUE(s_said.empty());
        }
    }
    SetEntryReport(HostEntryReport);
}

}  // namespace

}  // namespace ActivationTest
