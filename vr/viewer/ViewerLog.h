#pragma once
// The viewer's console lines. A failed OpenXR or Vulkan call prints one line:
// "❌ OpenXR Error: " or "❌ Vulkan Error: ", the call's result in decimal,
// " - ", the message, " at ", the source file and line. Helpers that cannot
// answer a status throw a runtime error whose text begins with "❌".

#include <cstdint>

// One failure line on standard output.
void PrintXrError(int64_t result, const char* message, const char* file, int line);
void PrintVkError(int64_t result, const char* message, const char* file, int line);

#define VR_XR_ERROR(result, message) PrintXrError(int64_t(result), message, __FILE__, __LINE__)
#define VR_VK_ERROR(result, message) PrintVkError(int64_t(result), message, __FILE__, __LINE__)
