#pragma once
// The versioned binary form shared by every stored cell tree: raw
// little-endian values, texts as an int32 count and one 16-bit unit per
// character, and per tag a record of name, class key, payload size, version
// text, data and end marker.

#include <cstdint>

#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"

// The version of data written now; newer data is refused.
inline constexpr double kCellDataVersion = 2025.2031;
// Its text in every stored tag: the number printed with six decimals.
inline constexpr char kCellDataVersionText[] = "2025.203100";
// The version given to data whose version text is missing or begins with "0".
inline constexpr double kCellMissingVersion = 5.2036;

// Stored text: the count, then each character sign-extended to 16 bits.
bool WriteStoredText(MemBlockW& out, const char* text, int n);
bool WriteStoredText(MemBlockW& out, const DynamicString<char>& text);
// Fails on an unreadable or negative count and on one that needs more bytes
// than are left, before anything is read, and on a text with a zero
// character inside: the text stays as it was. A unit that cannot be read
// empties the text. A count of 0 gives the text that was never set.
bool ReadStoredText(MemBlockR& in, DynamicString<char>& text);

// The version a payload's stored text names.
double ParseVersionText(const DynamicString<char>& text);

// Moves the reader to start + size, the end of a record. A size that points
// past the stream leaves the reader at the end and fails.
bool SkipRecord(MemBlockR& in, uint64_t start, uint64_t size);
