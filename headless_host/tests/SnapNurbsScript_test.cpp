// The threaded snap passes run from a script: the worker counts follow the
// host's "Processor Threads" at every activation, and the picks equal a run
// on the calling thread.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace SnapNurbsScriptTest {

using headless_test::RunScript;

TEST(SnapNurbsScript, WorkersFollowTheHostsThreadCount) {
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE,
                                      "threads 4\nargument 100000\nactivate TestSnapNurbs\n"
                                      "argument 99999\nactivate TestSnapNurbs\n"
                                      "threads 8\nargument 20\nactivate TestSnapNurbs\n"
                                      "threads 0\nactivate TestSnapNurbs\n"
                                      "argument 5\nactivate TestSnapNurbs\n"
                                      "threads -1\n",
                                      &ok);
    EXPECT_FALSE(ok);  // the last line is refused
    for (const char* line : {
             "\"elements 100000 workers 4, survivors 20 workers 4, picks 20, same as one worker\"",
             "\"elements 99999 workers 1, survivors 20 workers 4, picks 20, same as one worker\"",
             "\"elements 20 workers 1, survivors 20 workers 8, picks 20, same as one worker\"",
             "\"elements 20 workers 1, survivors 20 workers 1, picks 20, same as one worker\"",
             "\"20 to 2000000 elements expected\"",
             "threads: auto or a count 0 to 1024 expected",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace SnapNurbsScriptTest
