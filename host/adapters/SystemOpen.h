#pragma once
// Opening a file or folder with the system's program for it: through the
// host's service when it offers one (sdk/HostSystemOpen.h), else with the
// system's opener (SysIO::OpenFolder). Nothing for an empty path.

void SystemOpen(const char* path);
