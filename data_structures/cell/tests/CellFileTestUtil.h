#pragma once
// A temporary folder for the tests that write files, removed afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/system/SysIO.h"

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("STAVORA_TEST_TMP");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/cellfileXXXXXX";
        SysIO::IsDir(base && *base ? base : "/tmp") || OsSys::MakeDirRecur(base);
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        const char* made = mkdtemp(buf.data());
        EXPECT_NE(made, nullptr);
        m_path = made ? made : "";
    }
    ~TempDir() {
        if (!m_path.empty())
            SysIO::DelDirRecursive(m_path.c_str(), nullptr);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const char* name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
