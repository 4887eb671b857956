// The edge tool session (headless_host/scripts/edgtool.txt) over the test
// module: after each step the dump shows which segments of the two curves
// are picked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace EdgToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

TEST(EdgToolScript, ClicksCtrlSelectAllAndBox) {
    const std::string script = headless_test::SessionScript("edgtool", TmpDir() + "/edgtool");
    ASSERT_FALSE(script.empty());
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
    EXPECT_EQ(headless_test::DumpTagTexts(out, "EDGS"), expect) << out;
}

}  // namespace EdgToolScriptTest
