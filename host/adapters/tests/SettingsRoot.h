#pragma once
// A settings folder of its own for a host test: emptied, created and named
// in STAVORA_SETTINGS_ROOT, below STAVORA_TEST_TMP (or /tmp).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hosttest {

// folder under the test root; with perTest the running test's name below it.
inline std::string UseFreshSettingsRoot(const std::string& folder, bool perTest = true) {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    std::string root = std::string(t && *t ? t : "/tmp") + "/" + folder;
    if (perTest)
        root += std::string("/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    setenv("STAVORA_SETTINGS_ROOT", root.c_str(), 1);
    return root;
}

}  // namespace hosttest
