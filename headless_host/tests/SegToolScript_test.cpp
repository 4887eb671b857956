// The edge tool session (headless_host/scripts/segtool.txt) over the test
// module: after each step the dump shows which segments of the two curves
// are picked.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace SegToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

namespace {

std::string ReadScript() {
    std::string dir = __FILE__;
    dir = dir.substr(0, dir.rfind('/'));
    std::ifstream in(dir + "/../scripts/segtool.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Per dump, the two curves' "SOFS" texts ("-" for none).
std::vector<std::string> Selections(const std::string& out) {
    std::vector<std::string> dumps;
    size_t at = 0;
    while ((at = out.find("> dump\n", at)) != std::string::npos) {
        at += 7;
        const size_t end = out.find("\n> ", at);
        const std::string d = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string sel;
        size_t p = 0;
        while ((p = d.find("polygon ", p)) != std::string::npos) {
            const size_t next = d.find("\npolygon ", p + 1);
            const std::string block = d.substr(p, next == std::string::npos ? std::string::npos : next - p);
            const size_t tag = block.find("tag SOFS \"");
            sel += sel.empty() ? "" : " | ";
            sel +=
                tag == std::string::npos ? "-" : block.substr(tag + 10, block.find('"', tag + 10) - tag - 10);
            p = next == std::string::npos ? d.size() : next + 1;
        }
        dumps.push_back(sel);
    }
    return dumps;
}

}  // namespace

TEST(SegToolScript, ZonesPanelOffsetAndTolerance) {
    std::string script = ReadScript();
    ASSERT_FALSE(script.empty());
    const std::string from = "settings build/headless_segtool/settings";
    const size_t at = script.find(from);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, from.size(), "settings " + TmpDir() + "/segtool");
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::vector<std::string> expect = {
        "0 0 | 0 0",      // no zone: every segment 0
        "0.5 0 | 0 0.5",  // two zones at the panel's 0.5
        "0 0 | 0 0.5",    // a second click removes curve 0's zone
        "0 0 | 0 0",      // 0.0004 lies inside the tolerance
    };
    EXPECT_EQ(Selections(out), expect) << out;
    EXPECT_NE(out.find("\"Offset\" = (off)"), std::string::npos) << "no zone, no distance";
    EXPECT_NE(out.find("\"Offset\" = 0.0004"), std::string::npos) << "the zone keeps its own value";
}

}  // namespace SegToolScriptTest
