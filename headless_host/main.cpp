// headless_host <module> <script>: loads the plug-in module, runs the script
// and writes what happened to the standard output. Exit 0 when all went
// well, 1 when a script line failed, 2 when the module could not be used.

#include <fstream>
#include <iostream>
#include <sstream>

#include "headless_host/HeadlessHost.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: headless_host <module> <script>\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read script " << argv[2] << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    HeadlessHost host(std::cout);
    if (!host.Load(argv[1])) {
        std::cout.flush();
        return 2;
    }
    const bool ok = host.RunScript(text.str());
    std::cout.flush();
    return ok ? 0 : 1;
}
