#pragma once
// Shared by the headless host's tests: a script run over a module in this
// process, and the test's scratch folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/HeadlessHost.h"
#include "headless_host/tests/DumpFaces.h"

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

inline std::string TmpDir();

// A run over module with the settings folder <TmpDir>/<prefix>_<name>/s made
// afresh, so that it starts from the default options (tools save theirs);
// expects the script to succeed unless ok is given.
inline std::string RunFresh(const char* module, const std::string& prefix, const std::string& name,
                            const std::string& lines, bool* ok = nullptr) {
    const std::string dir = TmpDir() + "/" + prefix + "_" + name;
    std::filesystem::remove_all(dir);
    bool r = false;
    const std::string out = RunScript(module, "settings " + dir + "/s\n" + lines, &r);
    if (ok)
        *ok = r;
    else
        EXPECT_TRUE(r) << out;
    return out;
}

// Whether the output holds text; the output from its last "> dump" on
// (empty without one); how often what occurs, not overlapping.
inline bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}
inline std::string LastDump(const std::string& out) {
    const size_t at = out.rfind("> dump\n");
    return at == std::string::npos ? std::string() : out.substr(at);
}
// The output of the n-th (from 0) command line "> <command>" up to the next
// command line (the rest of the output after the last one); empty when the
// command ran fewer times. The printed drawing after a "> tool draw" line.
inline std::string OutputAfter(const std::string& out, const std::string& command, int n) {
    const std::string line = "> " + command + "\n";
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = out.find(line, at);
        if (at == std::string::npos)
            return "";
        at += line.size();
    }
    const size_t end = out.find("\n> ", at);
    return out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}
inline std::string DrawAfter(const std::string& out, int n) {
    return OutputAfter(out, "tool draw", n);
}
inline int CountOf(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size()))
        ++n;
    return n;
}

inline std::string TmpDir() {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    return std::string(t && *t ? t : "/tmp") + "/headless_host";
}

// The script run over module with a settings folder of its own, made
// afresh under the scratch folder's dir (the tools save their options there,
// so every run starts from the defaults).
inline std::string RunFresh(const char* module, const std::string& dir, const std::string& lines,
                            bool* ok = nullptr) {
    std::filesystem::remove_all(TmpDir() + "/" + dir);
    return RunScript(module, "settings " + TmpDir() + "/" + dir + "/s\n" + lines, ok);
}

// The whole text of a file; empty when it cannot be read.
inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifdef HEADLESS_SAMPLE
// The session headless_host/scripts/<name>.txt with every path under its
// build folder ("build/headless_<name>") moved under dir; empty when the
// script cannot be read.
inline std::string SessionScript(const std::string& name, const std::string& dir) {
    const std::string path =
        (std::filesystem::path(HEADLESS_SAMPLE).parent_path() / (name + ".txt")).string();
    std::string s = ReadTextFile(path);
    const std::string from = "build/headless_" + name;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + dir.size()))
        s.replace(at, from.size(), dir);
    return s;
}
#endif

// Per "> dump" of the output, the text of tag on each polygon in order,
// joined by " | " ("-" for a polygon without it).
inline std::vector<std::string> DumpTagTexts(const std::string& out, const std::string& tag) {
    const std::string key = "tag " + tag + " \"";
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
            const size_t t = block.find(key);
            sel += sel.empty() ? "" : " | ";
            if (t == std::string::npos) {
                sel += "-";
            } else {
                const size_t v = t + key.size();
                sel += block.substr(v, block.find('"', v) - v);
            }
            p = next == std::string::npos ? d.size() : next + 1;
        }
        dumps.push_back(sel);
    }
    return dumps;
}

// Clicks in the top view, each with the drag a host sends after it.
inline std::string Clicks(std::initializer_list<P3> pts) {
    std::string s;
    for (const P3& p : pts) {
        char line[200];
        std::snprintf(line, sizeof line, "tool down %g %g %g axis 1\ntool drag %g %g %g\n", p.x, p.y, p.z,
                      p.x, p.y, p.z);
        s += line;
    }
    return s;
}

}  // namespace headless_test
