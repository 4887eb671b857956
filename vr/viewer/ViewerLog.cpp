/*
 * Prints a failed OpenXR or Vulkan call as one line and flushes it with std::endl, so it is
 * visible even if the viewer ends right after.
 */
#include "vr/viewer/ViewerLog.h"

#include <iostream>

void PrintXrError(int64_t result, const char* message, const char* file, int line) {
    std::cout << "\u274C OpenXR Error: " << result << " - " << message << " at " << file << ":" << line
              << std::endl;
}

void PrintVkError(int64_t result, const char* message, const char* file, int line) {
    std::cout << "\u274C Vulkan Error: " << result << " - " << message << " at " << file << ":" << line
              << std::endl;
}
