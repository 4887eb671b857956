// The edge tool session (headless_host/scripts/edgtool.txt) over the test
// module: after each step the dump shows which segments of the two curves
// are picked.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace EdgToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

namespace {

std::string ReadScript() {
    std::string dir = __FILE__;
    dir = dir.substr(0, dir.rfind('/'));
    std::ifstream in(dir + "/../scripts/edgtool.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Per dump, the two curves' "EDGS" texts ("-" for none).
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
            const size_t tag = block.find("tag EDGS \"");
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

TEST(EdgToolScript, ClicksCtrlSelectAllAndBox) {
    std::string script = ReadScript();
    ASSERT_FALSE(script.empty());
    const std::string from = "settings build/headless_edgtool/settings";
    const size_t at = script.find(from);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, from.size(), "settings " + TmpDir() + "/edgtool");
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::vector<std::string> expect = {
        "0 | 1",      // a click on each curve adds
        "- | 1",      // clicking the picked line again removes it
        "0 1 | 1",    // Ctrl takes the whole curve
        "0 1 | 0 1",  // select all adds what is missing
        "- | -",      // and again removes everything
        "0 1 | 0",    // a box adds only the lines not picked yet
    };
    EXPECT_EQ(Selections(out), expect) << out;
}

}  // namespace EdgToolScriptTest
