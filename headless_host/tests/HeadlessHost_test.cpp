// The headless host on scripts: its own parsing, the recorded output of
// scripted runs over the test module and the plug-in module, and the built
// program on the sample script.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_host/HeadlessHost.h"

namespace {

std::string TmpDir() {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    return std::string(t && *t ? t : "/tmp") + "/headless_host";
}

// Runs a script over a module in this process; the recorded output.
std::string RunScript(const char* module, const std::string& script, bool* ok = nullptr) {
    std::ostringstream out;
    {
        HeadlessHost host(out);
        bool r = host.Load(module);
        if (r)
            r = host.RunScript(script);
        if (ok)
            *ok = r;
    }
    return out.str();
}

// Runs the built program; its exit code, the standard output in out.
int Spawn(const std::vector<std::string>& args, std::string& out) {
    std::filesystem::create_directories(TmpDir());
    const std::string file = TmpDir() + "/program.out";
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            _exit(127);
        dup2(fd, 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HeadlessScript, Words) {
    std::vector<std::string> w;
    ASSERT_TRUE(HeadlessHost::SplitWords("  panel set \"Enter Name\" \"a  b\"\t x", w));
    EXPECT_EQ(w, (std::vector<std::string>{"panel", "set", "Enter Name", "a  b", "x"}));
    ASSERT_TRUE(HeadlessHost::SplitWords("echo \"\"", w));
    EXPECT_EQ(w, (std::vector<std::string>{"echo", ""}));
    EXPECT_FALSE(HeadlessHost::SplitWords("echo \"open", w));
}

TEST(HeadlessScript, SafePaths) {
    struct Case {
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"/tmp/a.txt", true},
        {"rel/dir", true},
        {"/tmp/..x/y", true},
        {"", false},
        {"/tmp/../etc/passwd", false},
        {"..", false},
        {"a/..", false},
        {"/tmp/a\nb", false},
        {std::string("/tmp/a\x7f", 7), false},
        {"/" + std::string(258, 'a'), true},
        {"/" + std::string(259, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadlessHost::IsSafePath(c.path), c.safe) << c.path;
}

TEST(HeadlessRun, PluginModuleStartsListsAndShutsDown) {
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, "list\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out,
              "load: ok\nstartup: 4\n"
              "server 0: \"CommandSequence\" \"MENU_Kemdo2025_KemdoOptions\" user \"Kemdo Options\" "
              "group \"Kemdo2025_Options\" button \"Kemdo Options\"\n"
              "servers: 1\nshutdown\n");
}

TEST(HeadlessRun, PluginDescriptorFields) {
    void* m = dlopen(KEMDO_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m, nullptr) << dlerror();
    const auto* d = static_cast<const HostModuleDescriptor*>(dlsym(m, "_mod_descrip"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sync, 0x04121994u);
    EXPECT_EQ(d->version, 3u);
    EXPECT_EQ(d->machine, 0x400u);
    EXPECT_NE(d->startup, nullptr);
    EXPECT_NE(d->shutdown, nullptr);
    ASSERT_NE(d->servers, nullptr);
    dlclose(m);
}

TEST(HeadlessRun, RefusedModules) {
    // Refused before start-up runs.
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/module.so", "error: load: "},
        {KEMDO_BAD_SYNC, "error: load: bad sync word\n"},
        {KEMDO_BAD_VERSION, "error: load: descriptor version 4\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        HeadlessHost host(out);
        EXPECT_FALSE(host.Load(c.first));
        EXPECT_EQ(out.str().rfind(c.second, 0), 0u) << out.str();
        EXPECT_EQ(out.str().find("startup"), std::string::npos);
    }
}

TEST(HeadlessRun, CommandsAndTheirHostServices) {
    const std::string settings = TmpDir() + "/settings";
    const std::string script = "settings " + settings +
                               "\n"
                               "systemid 0x71234567\n"
                               "product 2284\n"
                               "plugins /opt/host/plugins\n"
                               "list\n"
                               "answer okcancel ok\n"
                               "activate TestMessages\n"
                               "answer file /tmp/a.txt\n"
                               "answer file cancel\n"
                               "answer file /tmp/../etc\n"
                               "activate MENU_Kemdo2025_TestRequesters\n"
                               "panel set \"Enter Name\" \"My layer\"\n"
                               "panel ok\n"
                               "activate TestName\n"
                               "panel set 0x8000 " +
                               std::string(261, 'n') +
                               "\n"
                               "panel ok\n"
                               "activate TestName\n"
                               "activate TestName\n"
                               "activate TestPaths\n"
                               "activate TestEdit\n"
                               "activate TestEdit version 4\n"
                               "activate TestTool version 3\n"
                               "activate TestTool\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    EXPECT_TRUE(ok);
    const std::string folder = settings + "/Library/Preferences/Pelvane3D/LightWave/ver2025.2";
    const std::string want =
        "load: ok\n"
        "startup: 4\n"
        "> settings " +
        settings +
        "\n"
        "> systemid 0x71234567\n"
        "> product 2284\n"
        "> plugins /opt/host/plugins\n"
        "server 0: \"CommandSequence\" \"MENU_Kemdo2025_TestMessages\" user \"Messages\" group "
        "\"Kemdo2025_Test\" button \"Messages\"\n"
        "server 1: \"CommandSequence\" \"MENU_Kemdo2025_TestRequesters\" user \"Requesters\" group "
        "\"Kemdo2025_Test\" button \"Requesters\"\n"
        "server 2: \"CommandSequence\" \"MENU_Kemdo2025_TestName\" user \"Name\" group \"Kemdo2025_Test\" "
        "button \"Name \"\n"
        "server 3: \"CommandSequence\" \"MENU_Kemdo2025_TestPaths\" user \"Paths\" group \"Kemdo2025_Test\" "
        "button \"Paths\"\n"
        "server 4: \"CommandSequence\" \"MENU_Kemdo2025_TestEdit\" user \"Edit\" group \"Kemdo2025_Test\" "
        "button \"Edit\" enable \"pol\"\n"
        "server 5: \"MeshEditTool\" \"MENU_Kemdo2025_TestTool\" user \"Tool\" group \"Kemdo2025_Test\" "
        "button \"Tool\"\n"
        "servers: 6\n"
        "> answer okcancel ok\n"
        "> activate TestMessages\n"
        "activate MENU_Kemdo2025_TestMessages version 3\n"
        "message info: \"info\" \"second\"\n"
        "message warning: \"warning\" (null)\n"
        "message error: \"error\" \"\"\n"
        "message okcancel: \"Stavora\" \"Go on?\" (null) -> ok\n"
        "message info: \"okcancel\" \"1\"\n"
        "activate result 0\n"
        "> answer file /tmp/a.txt\n"
        "> answer file cancel\n"
        "> answer file /tmp/../etc\n"
        "> activate MENU_Kemdo2025_TestRequesters\n"
        "activate MENU_Kemdo2025_TestRequesters version 3\n"
        "file request load \"Open text\" base \"txt\" -> \"/tmp/a.txt\"\n"
        "message info: \"open\" \"/tmp/a.txt\"\n"
        "file request save \"Save nurbs\" base \"nurbs\" -> cancel\n"
        "message info: \"save cancelled\" \"/tmp/a.txt\"\n"
        "file request folder \"Folder\" base \"\" -> refused unsafe answer\n"
        "message info: \"folder cancelled\" \"/tmp/a.txt\"\n"
        "activate result 0\n"
        "> panel set \"Enter Name\" \"My layer\"\n"
        "> panel ok\n"
        "> activate TestName\n"
        "activate MENU_Kemdo2025_TestName version 3\n"
        "panel post: \"Enter Name\"\n"
        "panel set \"Enter Name\"\n"
        "panel ok\n"
        "message info: \"name\" \"My layer\"\n"
        "activate result 0\n"
        "> panel set 0x8000 " +
        std::string(261, 'n') +
        "\n"
        "> panel ok\n"
        "> activate TestName\n"
        "activate MENU_Kemdo2025_TestName version 3\n"
        "panel post: \"Enter Name\"\n"
        "panel set \"Enter Name\"\n"
        "panel ok\n"
        "message error: \"Too long name!\" (null)\n"
        "message info: \"name\" \"(none)\"\n"
        "activate result 0\n"
        "> activate TestName\n"
        "activate MENU_Kemdo2025_TestName version 3\n"
        "panel post: \"Enter Name\"\n"
        "panel cancel (no answer)\n"
        "message info: \"name\" \"(none)\"\n"
        "activate result 0\n"
        "> activate TestPaths\n"
        "activate MENU_Kemdo2025_TestPaths version 3\n"
        "message info: \"options\" \"" +
        folder +
        "/options_hw19023207.cfg\"\n"
        "message info: \"host\" \"19023207 build 2284\"\n"
        "message info: \"plugins\" \"/opt/host/plugins\"\n"
        "activate result 0\n"
        "> activate TestEdit\n"
        "activate MENU_Kemdo2025_TestEdit version 3\n"
        "edit begin 0\n"
        "message info: \"edit\" \"open\"\n"
        "edit done 0\n"
        "activate result 0\n"
        "> activate TestEdit version 4\n"
        "activate MENU_Kemdo2025_TestEdit version 4\n"
        "activate result 1\n"
        "> activate TestTool version 3\n"
        "activate MENU_Kemdo2025_TestTool version 3\n"
        "activate result 1\n"
        "> activate TestTool\n"
        "activate MENU_Kemdo2025_TestTool version 4\n"
        "activate result 0\n"
        "tool callbacks: down test build end\n"
        "shutdown\n";
    EXPECT_EQ(out, want);
}

TEST(HeadlessRun, ScriptFaultsStopTheRun) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"frobnicate\nlist\n", "error: line 1: unknown command frobnicate\n"},
        {"settings /tmp/../x\n", "error: settings: one safe folder expected\n"},
        {"activate Nothing\n", "error: activate: no server Nothing\n"},
        {"activate TestMessages version x\n", "error: activate: bad version\n"},
        {"systemid -1\n", "error: systemid: one number expected\n"},
        {"product 5000\n", "error: product: build (0 to 4095) [major minor (0 to 15)] expected\n"},
        {"echo \"open\n", "error: line 1: unclosed quote\n"},
        {"panel push x\n", "error: panel: set <control> <value>, press <control>, ok or cancel expected\n"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const std::string out = RunScript(KEMDO_TEST_MODULE, c.script, &ok);
        EXPECT_FALSE(ok) << c.script;
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
        EXPECT_EQ(out.find("servers:"), std::string::npos) << "ran past the fault: " << out;
        // Shutdown still runs.
        EXPECT_NE(out.find("shutdown\n"), std::string::npos) << out;
    }
}

TEST(HeadlessProgram, SampleScriptAndExitCodes) {
    std::string out;
    EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, KEMDO_MODULE, HEADLESS_SAMPLE}, out), 0) << out;
    EXPECT_EQ(out.rfind("load: ok\nstartup: 4\n", 0), 0u) << out;
    EXPECT_NE(out.find("servers: "), std::string::npos) << out;
    EXPECT_NE(out.find("shutdown\n"), std::string::npos) << out;
    EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, "/nonexistent.so", HEADLESS_SAMPLE}, out), 2);
    EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, KEMDO_MODULE}, out), 2);
}
