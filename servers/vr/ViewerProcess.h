#pragma once
// Starting, finding and stopping the viewer program, and the "VR ReStart"
// command. The viewer is "VR/StavoraVR" in the module's own folder (found
// through the dynamic loader by an address inside the module), started with
// no arguments and no shell, with this process's environment and folder and
// no open files but the standard streams; a running one is a process of
// that name, compared without regard to case; it is stopped by SIGTERM.
// Nothing is shown in the host: every message goes to the standard streams,
// errors ending with the system's error number.

#include <string>

#include "sdk/HostSdk.h"

inline constexpr const char* kViewerName = "StavoraVR";

// A live process of that name (not one that has ended and waits to be
// reaped).
bool IsViewerRunning(const char* name = kViewerName);
// The viewer beside this module; false without a message when the module's
// path cannot be had.
bool StartViewer();
// The start itself: "StavoraVR started successfully!" or "Failed to start
// process. Error: <errno>".
bool StartViewerAt(const std::string& path);
// SIGTERM to the first process of that name that takes it.
bool StopViewer(const char* name = kViewerName);
// The viewer's path beside a module file: the folder with its last '/', then
// "VR/StavoraVR"; empty for a path without a folder.
std::string ViewerPathBeside(const std::string& modulePath);

// "VR ReStart": started when not running, else stopped and started again
// (nothing more when the stop failed). No version check; 0.
int Activate_VRReStart(int version, HostGlobalFunc* global, void* local, void* serverData);
