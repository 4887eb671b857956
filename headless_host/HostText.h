#pragma once
// Text helpers of the headless host: how plug-in and script texts are shown,
// numbers of script words, and the check that a script line is text.

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// A plug-in text in quotes, control characters shown as "?"; "(null)" for
// a null pointer.
std::string Show(const char* s);
// Script text as recorded: tabs become blanks, other control characters "?".
std::string Printable(const std::string& s);
// A whole number of 0 to 0xFFFFFFFF in C notation (decimal, 0x hex, 0 octal).
bool ParseNumber(const std::string& s, uint32_t& out);
// A finite real number, the whole word.
bool ParseReal(const std::string& s, double& out);
// Three of them, the words at, at + 1 and at + 2.
bool ParseReal3(const std::vector<std::string>& words, size_t at, double out[3]);
// Empty when the line is UTF-8 text with no control character but tabs;
// else what is wrong, naming the byte and its column.
std::string TextFault(const std::string& line);

}  // namespace headless
