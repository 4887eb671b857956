#include "servers/vr/ViewerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <mutex>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/DynamicArray.h"
#include "foundation/system/EntryGuard.h"
#include "host/adapters/HostGlobals.h"

extern char** environ;

namespace {

// Viewers this process started: reaped once they end, so that none lingers
// as a zombie that would still read as running.
std::mutex g_childrenMutex;
DynamicArray<pid_t> g_children;

void ReapViewers() {
    std::lock_guard<std::mutex> lock(g_childrenMutex);
    for (int i = g_children.Count() - 1; i >= 0; --i)
        if (waitpid(g_children[i], nullptr, WNOHANG) != 0)
            g_children.Delete(i);
}

// The command name of a process and whether it still runs; false when it is
// gone or cannot be read.
bool ReadProcess(const char* pid, std::string& name, bool& live) {
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // "<pid> (<name>) <state> ...": the name may hold blanks and ')'.
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= line.size())
        return false;
    name = line.substr(open + 1, close - open - 1);
    const char state = line[close + 2];
    live = state != 'Z' && state != 'X' && state != 'x';
    return true;
}

bool IsAllDigits(const char* s) {
    if (!*s)
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// Calls visit(pid) for each live process of that name until it answers
// true; false when the process list cannot be read (told with error).
template <class F>
bool ForEachViewer(const char* name, F visit, const char* error) {
    DIR* d = opendir("/proc");
    if (!d) {
        if (error)
            std::cerr << error << errno << std::endl;
        return false;
    }
    while (const dirent* e = readdir(d)) {
        std::string comm;
        bool live = false;
        if (!IsAllDigits(e->d_name) || !ReadProcess(e->d_name, comm, live) || !live)
            continue;
        if (strcasecmp(comm.c_str(), name) == 0 && visit(pid_t(std::atoi(e->d_name))))
            break;
    }
    closedir(d);
    return true;
}

void ViewerMarker() {}

}  // namespace

std::string ViewerPathBeside(const std::string& modulePath) {
    const size_t slash = modulePath.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return modulePath.substr(0, slash + 1) + "VR/" + kViewerName;
}

bool IsViewerRunning(const char* name) {
    ReapViewers();
    bool found = false;
    ForEachViewer(
        name,
        [&](pid_t) {
            found = true;
            return true;
        },
        nullptr);
    return found;
}

bool StartViewerAt(const std::string& path) {
    ReapViewers();
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attr);
    // Only the standard streams go along; the viewer starts with the usual
    // signal handling, whatever the host blocks or ignores.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    sigset_t none, stops;
    sigemptyset(&none);
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &stops);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const int rc = posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        std::cerr << "Failed to start process. Error: " << rc << std::endl;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_childrenMutex);
        g_children.Add(pid, 4);
    }
    std::cout << "StavoraVR started successfully!" << std::endl;
    return true;
}

bool StartViewer() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ViewerMarker), &info) || !info.dli_fname)
        return false;
    const std::string path = ViewerPathBeside(info.dli_fname);
    if (path.empty())
        return false;
    return StartViewerAt(path);
}

bool StopViewer(const char* name) {
    ReapViewers();
    bool stopped = false;
    const bool listed = ForEachViewer(
        name,
        [&](pid_t pid) {
            if (kill(pid, SIGTERM) != 0) {
                std::cerr << "Failed to terminate " << name << ". Error: " << errno << std::endl;
                return false;
            }
            std::cout << name << " terminated successfully." << std::endl;
            stopped = true;
            return true;
        },
        "Failed to create process snapshot. Error: ");
    if (!listed)
        return false;
    if (!stopped)
        std::cerr << name << " not found." << std::endl;
    return stopped;
}

int Activate_VRReStart(int /*version*/, HostGlobalFunc* global, void* /*local*/, void* /*serverData*/) {
    globalm = global;
    GuardEntry([] {
        if (!IsViewerRunning())
            StartViewer();
        else if (StopViewer())
            StartViewer();
    });
    return 0;
}
