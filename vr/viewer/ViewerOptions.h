#pragma once
// The viewer's start options: "--read-once" (read the waiting payload into
// the buffers, record and submit its uploads once, print the heads and
// counts, and end), "--wait-ms <n>" (how long the reader waits for a
// payload, 10000 by default), and the capacities "--mesh-units <n>",
// "--heads <n>", "--commands <n>" (each 1 up to the default).

#include <cstdint>
#include <string>

#include "vr/viewer/BuffersVR.h"

struct ViewerOptions {
    bool readOnce = false;
    int waitMs = 10000;
    BuffersVRCapacity capacity;
};

// The options of argv; false, with why in error, for an unknown option or a
// value out of its range.
bool ParseViewerOptions(int argc, const char* const* argv, ViewerOptions& out, std::string& error);

// The reader of "--read-once": 0 when a payload was read and uploaded.
int RunViewerReader(const DeviceVR& device, const ViewerOptions& options);
