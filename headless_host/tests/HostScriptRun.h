#pragma once
// Shared by the headless host's tests: a script run over a module in this
// process, and the test's scratch folder.

#include <cstdlib>
#include <sstream>
#include <string>

#include "headless_host/HeadlessHost.h"

namespace headless_test {

// The recorded output; ok tells whether loading and the script succeeded.
// Without a module the script runs on the host alone.
inline std::string RunScript(const char* module, const std::string& script, bool* ok = nullptr) {
    std::ostringstream out;
    {
        HeadlessHost host(out);
        bool r = !module || host.Load(module);
        if (r)
            r = host.RunScript(script);
        if (ok)
            *ok = r;
    }
    return out.str();
}

inline std::string TmpDir() {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    return std::string(t && *t ? t : "/tmp") + "/headless_host";
}

}  // namespace headless_test
