// The edge tool session (headless_host/scripts/segtool.txt) over the test
// module: after each step the dump shows which segments of the two curves
// are picked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace SegToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

TEST(SegToolScript, ZonesPanelOffsetAndTolerance) {
    const std::string script = headless_test::SessionScript("segtool", TmpDir() + "/segtool");
    ASSERT_FALSE(script.empty());
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::vector<std::string> expect = {
        "0 0 | 0 0",      // no zone: every segment 0
        "0.5 0 | 0 0.5",  // two zones at the panel's 0.5
        "0 0 | 0 0.5",    // a second click removes curve 0's zone
        "0 0 | 0 0",      // 0.0004 lies inside the tolerance
    };
    EXPECT_EQ(headless_test::DumpTagTexts(out, "SOFS"), expect) << out;
    EXPECT_NE(out.find("\"Offset\" = (off)"), std::string::npos) << "no zone, no distance";
    EXPECT_NE(out.find("\"Offset\" = 0.0004"), std::string::npos) << "the zone keeps its own value";
}

}  // namespace SegToolScriptTest
