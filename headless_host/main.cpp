// headless_host <module> <script>: loads the plug-in module, runs the script
// and writes what happened to the standard output. Exit 0 when all went
// well, 1 at a script error (named "<script>:<line>: error: ..."), 2 when the
// module could not be used or the arguments are wrong.

#include <iostream>
#include <string>

#include "headless_host/HeadlessHost.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: headless_host <module> <script>\n";
        return 2;
    }
    std::string text;
    if (!HeadlessHost::ReadScript(argv[2], text, std::cout)) {
        std::cout.flush();
        return 1;
    }
    HeadlessHost host(std::cout);
    if (!host.Load(argv[1])) {
        std::cout.flush();
        return 2;
    }
    const bool ok = host.RunScript(text, argv[2]);
    std::cout.flush();
    return ok ? 0 : 1;
}
