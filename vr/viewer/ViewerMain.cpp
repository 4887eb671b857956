// StavoraVR: the viewer's entry. It makes the session (device, buffers,
// session and space), loads the add-ons, runs the session thread and the
// AppCore thread until the runtime ends the session (or SIGTERM or SIGINT
// asks), stops the AppCore loop, prompts and reads one character (not after
// a stop signal), and ends.
// With "--read-once" it reads one payload and ends. Without arguments the
// options come from STAVORA_VR_OPTIONS (blank-separated), as the plug-in
// starts the viewer with none.

#include <signal.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vr/viewer/AppCore.h"
#include "vr/viewer/PluginCore.h"
#include "vr/viewer/SessionVR.h"
#include "vr/viewer/ViewerOptions.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    const char* env = std::getenv("STAVORA_VR_OPTIONS");
    if (argc == 1 && env) {
        std::istringstream in(env);
        for (std::string word; in >> word && args.size() < 64;)
            args.push_back(word);
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    // Failures and steps go to one stream, in order.
    std::cerr.rdbuf(std::cout.rdbuf());
    const std::vector<std::string> args = Arguments(argc, argv);
    std::vector<const char*> argp;
    for (const std::string& a : args)
        argp.push_back(a.c_str());
    ViewerOptions options;
    std::string error;
    if (!ParseViewerOptions(int(argp.size()), argp.data(), options, error)) {
        std::cout << "\u274C " << error << std::endl;
        return 2;
    }
    // The stop signals are taken by the watcher below only.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    if (options.readOnce) {
        DeviceVR device;
        if (!device.IsValid()) {
            std::cout << "\u274C The viewer could not connect to the headset and the device." << std::endl;
            return 1;
        }
        return RunViewerReader(device, options);
    }

    SessionVR sessionVR(options.capacity);
    AppCore appCore;
    std::atomic<bool> signalled{false};
    {
        PluginCore pluginCore;
        if (sessionVR.IsValid()) {
            std::atomic<bool> done{false};
            std::thread watcher([&] {
                const timespec tick{0, 100000000};
                while (!done.load()) {
                    if (sigtimedwait(&stop, nullptr, &tick) > 0) {
                        signalled.store(true);
                        sessionVR.running.store(false);
                    }
                }
            });
            std::thread sessionThread([&sessionVR] { sessionVR.RenderFrame(); });
            std::thread appCoreThread([&appCore] { appCore.Loop(); });
            sessionThread.join();
            // Nothing publishes input here: the loop is woken for good.
            InputSlot().Stop();
            appCoreThread.join();
            done.store(true);
            watcher.join();
        }
        std::cout << "Press any key to exit..." << std::flush;
        // A stop signal asked for the end: no key is waited for then.
        if (!signalled.load())
            std::getchar();
        std::cout << "\n";
    }
    return 0;
}
