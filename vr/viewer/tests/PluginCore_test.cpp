// The add-on loader over folders of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vr/viewer/PluginCore.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the tests' temporary folder.
fs::path Folder(const std::string& name) {
    const char* tmp = std::getenv("STAVORA_TEST_TMP");
    const fs::path p = fs::path(tmp ? tmp : "/tmp") / ("plugins_" + name);
    // The names are fixed, so what an earlier run left has to go first, or its add-ons would be
    // loaded again.
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// What loading the folder's add-ons printed (both streams), and how many
// were kept.
std::string Load(const fs::path& folder, size_t& kept) {
    // The returned text is stderr alone; anything printed to stdout is not in it.
    testing::internal::CaptureStderr();
    PluginCore core(folder.string());
    kept = core.Count();
    // The text is taken while the loader still exists, so output from its destruction is not
    // included.
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(PluginCore, AMissingPluginsFolderIsMadeAndNothingLoaded) {
    const fs::path f = Folder("missing");
    // Starts at a count no case expects, so a 0 afterwards is the loader's own answer.
    size_t kept = 9;
    EXPECT_EQ(Load(f, kept), "");
    EXPECT_EQ(kept, 0u);
    EXPECT_TRUE(fs::is_directory(f / "Plugins"));
}

TEST(PluginCore, APluginsFileInPlaceOfTheFolderIsToldAndStartUpGoesOn) {
    const fs::path f = Folder("file");
    // A regular file holding the name keeps the directory from being created. The loader reports
    // it and its constructor still returns, with no add-on kept.
    std::ofstream(f / "Plugins") << "not a folder";
    size_t kept = 9;
    EXPECT_EQ(Load(f, kept), "\u274C Failed to create Plugins folder: " + (f / "Plugins").string() + "\n");
    EXPECT_EQ(kept, 0u);
}

TEST(PluginCore, AnAddOnIsKeptAndOtherFilesAndFoldersAreIgnored) {
    const fs::path f = Folder("good");
    // This makes the Plugins folder too. A directory ending in .so must be skipped without a
    // message, as must the same library under .dll; only good.so counts.
    fs::create_directories(f / "Plugins" / "sub.so");
    fs::copy_file(STAVORA_TEST_PLUGIN_LIB, f / "Plugins" / "good.so");
    fs::copy_file(STAVORA_TEST_PLUGIN_LIB, f / "Plugins" / "good.dll");
    std::ofstream(f / "Plugins" / "notes.txt") << "text";
    size_t kept = 0;
    EXPECT_EQ(Load(f, kept), "");
    EXPECT_EQ(kept, 1u);
}

TEST(PluginCore, ALibraryWithoutCreatePluginIsToldTwice) {
    const fs::path f = Folder("nocreate");
    fs::create_directories(f / "Plugins");
    const fs::path lib = f / "Plugins" / "runtime.so";
    // The runtime is a real library that opens but does not export CreatePlugin, so the first
    // message names the symbol and the second the failed load.
    fs::copy_file(STAVORA_XR_RUNTIME_LIB, lib);
    size_t kept = 9;
    EXPECT_EQ(Load(f, kept), "\u274C CreatePlugin not found in " + lib.string() +
                                 "\n\u274C Failed to load plugin: " + lib.string() + "\n");
    EXPECT_EQ(kept, 0u);
}

TEST(PluginCore, AFileThatIsNoLibraryIsToldTwice) {
    const fs::path f = Folder("broken");
    fs::create_directories(f / "Plugins");
    const fs::path lib = f / "Plugins" / "broken.so";
    // Here opening the library already fails, and both steps report it with the same text.
    std::ofstream(lib) << "not a library";
    size_t kept = 9;
    EXPECT_EQ(Load(f, kept), "\u274C Failed to load plugin: " + lib.string() +
                                 "\n\u274C Failed to load plugin: " + lib.string() + "\n");
    EXPECT_EQ(kept, 0u);
}

TEST(PluginCore, AnAddOnWhoseInitialiseThrowsIsToldWithTheTextAndDropped) {
    const fs::path f = Folder("throws");
    fs::create_directories(f / "Plugins");
    const fs::path lib = f / "Plugins" / "throws.so";
    fs::copy_file(STAVORA_TEST_PLUGIN_LIB, lib);
    // The add-on reads this variable in its Initialize, in this same process. It is unset right
    // after the load, before the checks, so no other test meets it.
    setenv("STAVORA_TEST_PLUGIN_THROW", "no headset here", 1);
    size_t kept = 9;
    const std::string said = Load(f, kept);
    unsetenv("STAVORA_TEST_PLUGIN_THROW");
    EXPECT_EQ(said, "\u274C Failed to initialize plugin: " + lib.string() + " (no headset here)\n");
    EXPECT_EQ(kept, 0u);
}
