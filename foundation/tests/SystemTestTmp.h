#pragma once
// A fresh temporary folder per test, under STAVORA_TEST_TMP when set (ctest
// sets it to a folder of the build), else under /tmp. Removed with its
// content, links not followed, when the test ends.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class SystemTestTmp {
public:
    SystemTestTmp() {
        const char* base = getenv("STAVORA_TEST_TMP");
        std::string root = (base != nullptr && base[0] != 0) ? base : "/tmp";
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        std::string templ = root + "/sys_XXXXXX";
        if (mkdtemp(templ.data()) != nullptr)
            dir = templ;
    }
    ~SystemTestTmp() {
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
    SystemTestTmp(const SystemTestTmp&) = delete;
    SystemTestTmp& operator=(const SystemTestTmp&) = delete;

    bool Ok() const { return !dir.empty(); }
    std::string operator/(const std::string& rel) const { return dir + "/" + rel; }

    static void Write(const std::string& path, const std::string& data) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << data;
    }
    static std::string Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    std::string dir;
};
