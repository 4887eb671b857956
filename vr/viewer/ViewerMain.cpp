// StavoraVR: the viewer's entry. It connects to the runtime and the device,
// makes its buffers and runs the compute loop until it is stopped (SIGTERM or
// SIGINT); with "--read-once" it reads one payload and ends.

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "vr/viewer/ComputeVR.h"
#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/ViewerOptions.h"

int main(int argc, char** argv) {
    // Failures and steps go to one stream, in order.
    std::cerr.rdbuf(std::cout.rdbuf());
    ViewerOptions options;
    std::string error;
    if (!ParseViewerOptions(argc, argv, options, error)) {
        std::cout << "\u274C " << error << std::endl;
        return 2;
    }
    // The stop signals are taken by sigwait below, on the main thread only.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    DeviceVR device;
    if (!device.IsValid()) {
        std::cout << "\u274C The viewer could not connect to the headset and the device." << std::endl;
        return 1;
    }
    if (options.readOnce)
        return RunViewerReader(device, options);

    BuffersVR buffers(device, options.capacity);
    if (!buffers.IsValid()) {
        std::cout << "\u274C The viewer's buffers could not be made." << std::endl;
        return 1;
    }
    ComputeVR compute(device, buffers);
    std::thread loop([&compute] { compute.Loop(); });
    int sig = 0;
    sigwait(&stop, &sig);
    compute.Stop();
    loop.join();
    return 0;
}
