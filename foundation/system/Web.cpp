#include "foundation/system/Web.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

bool WebRunOpener(const char* arg) {
    if (arg == nullptr || arg[0] == 0 || arg[0] == '-')
        return false;
    const char* opener = getenv("STAVORA_OPENER");
    if (opener == nullptr || opener[0] == 0)
        opener = "xdg-open";

    char* argv[3] = {const_cast<char*>(opener), const_cast<char*>(arg), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener may live as long as what it opens: reap it on the side so
    // the host's thread never waits and no zombie is left.
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        int status = 0;
        waitpid(pid, &status, WNOHANG);
    }
    return true;
}

bool Web::OpenWebPage(const char* address) const {
    return WebRunOpener(address);
}
