/*
 * Writes numbers as printable text and reads them back at a moving position. Characters from 64 up
 * carry six bits each, lowest bits first; those from 32 to 63 give a digit count for an integer or
 * a small whole number for a double. The text doesn't record which kind was written, so values
 * must be read in the order and with the types of the writing. The count of str includes the
 * terminator, which every append moves to the new end.
 */
#include "host/adapters/LwChunkString.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace {

constexpr int kDigitBase = 64;
constexpr int kLengthBase = 32;
constexpr int kDoubleDigits = 11;

// The loop runs at least once, so 0 has one digit; a full 32-bit value has six.
int DigitsOf(uint32_t value) {
    int n = 0;
    do {
        ++n;
        value >>= 6;
    } while (value != 0);
    return n;
}

// Whole numbers 0..31 take one character; NaN and values out of range fail
// the comparisons, so they never count as small.
bool IsSmallWhole(double value, int& small) {
    if (!(value >= 0.0 && value < 32.0))
        return false;
    const int i = int(value);
    if (double(i) != value)
        return false;
    small = i;
    return true;
}

bool IsDigit(unsigned char ch) {
    return ch >= kDigitBase && ch < 128;
}

}  // namespace

LWChunkString::~LWChunkString() = default;

// The read position goes back too, as it would otherwise point into the old text.
void LWChunkString::Reset() {
    Base::Reset();
    pos = 0;
}

// An empty text is usable, but every read from it fails because no position lies below its count.
bool LWChunkString::Usable() const {
    const int c = str.count;
    if (c == 0)
        return true;
    return c >= 1 && c <= str.capacity && str.data[c - 1] == 0;
}

// Must agree with ChunkWriteInt: 63 takes 1 character, 100 takes 3 (a length and two digits).
int LWChunkString::IntChars(uint32_t value) {
    return value < 64 ? 1 : 1 + DigitsOf(value);
}

int LWChunkString::DoubleChars(double value) {
    int small = 0;
    return IsSmallWhole(value, small) ? 1 : kDoubleDigits;
}

bool LWChunkString::ChunkReadInt(int& value) {
    return ChunkReadInt(value, pos);
}

// The value and the position change only on success, so a failed read can be tried again as
// another type.
bool LWChunkString::ChunkReadInt(int& value, int& at) const {
    const int c = str.count;
    if (!Usable() || at < 0 || at >= c)
        return false;
    const auto* s = reinterpret_cast<const unsigned char*>(str.data);
    const unsigned char ch = s[at];
    if (IsDigit(ch)) {
        value = ch - kDigitBase;
        ++at;
        return true;
    }
    if (ch <= kLengthBase || ch >= kDigitBase)
        return false;
    const int n = ch - kLengthBase;
    // The digits end before the terminator.
    if (at + 1 + n >= c)
        return false;
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) {
        const unsigned char d = s[at + 1 + k];
        if (!IsDigit(d))
            return false;
        // Digits from the sixth on lie above 32 bits: modulo 2^32 they add nothing.
        if (6 * k < 32)
            v += uint32_t(d - kDigitBase) << (6 * k);
    }
    // A negative number written in unsigned form returns through this cast: -1 is stored as six
    // digits and reads back as -1.
    value = int(v);
    at += 1 + n;
    return true;
}

bool LWChunkString::ChunkReadDouble(double& value) {
    return ChunkReadDouble(value, pos);
}

bool LWChunkString::ChunkReadDouble(double& value, int& at) const {
    const int c = str.count;
    if (!Usable() || at < 0 || at >= c)
        return false;
    const auto* s = reinterpret_cast<const unsigned char*>(str.data);
    const unsigned char ch = s[at];
    if (ch >= kLengthBase && ch < kDigitBase) {
        value = ch - kLengthBase;
        ++at;
        return true;
    }
    // The digits fill at to at + 10, so the terminator can stand at at + 11 at the earliest.
    if (!IsDigit(ch) || at + kDoubleDigits >= c)
        return false;
    uint64_t bits = 0;
    for (int k = 0; k < kDoubleDigits; ++k) {
        const unsigned char d = s[at + k];
        if (!IsDigit(d))
            return false;
        // The eleventh digit's bits above the low four fall off the top.
        bits |= uint64_t(d - kDigitBase) << (6 * k);
    }
    const double x = std::bit_cast<double>(bits);
    if (std::isnan(x))
        return false;
    value = x;
    at += kDoubleDigits;
    return true;
}

bool LWChunkString::ChunkReadFloat(float& value) {
    double d = 0;
    if (!ChunkReadDouble(d))
        return false;
    value = float(d);
    return true;
}

// With capacity 100, a need of 110 gives 150 and a need of 400 gives 400. The sums are 64-bit so
// that they cannot overflow before the cap at INT_MAX.
void LWChunkString::Reserve(int n) {
    // Grows by half again at least, so that a long run of values is not
    // copied on every append.
    const long long need = (long long)str.count + n;
    if (need <= str.capacity)
        return;
    const long long half = (long long)str.capacity + str.capacity / 2;
    str.ReAllocMem(int(std::min<long long>(std::max(need, half), INT_MAX)));
}

// For a count of 4 and n = 2, writing starts at index 3 and the terminator goes to 5. The pointer
// holds only until the text grows again.
char* LWChunkString::AppendRoom(int n) {
    // The new characters go over the terminator (or start an empty text).
    const int start = str.count > 0 ? str.count - 1 : 0;
    str.ReAlloc(start + n + 1);
    str.data[start + n] = 0;
    return str.data + start;
}

// 100 becomes the characters 34, 100, 65: length 2, then digit 36, then digit 1 (36 + 1 * 64).
void LWChunkString::ChunkWriteInt(uint32_t value) {
    const int digits = DigitsOf(value);
    Reserve(digits + 2);
    if (value < 64) {
        *AppendRoom(1) = char(kDigitBase + value);
        return;
    }
    char* p = AppendRoom(1 + digits);
    *p++ = char(kLengthBase + digits);
    for (int k = 0; k < digits; ++k, value >>= 6)
        *p++ = char(kDigitBase + (value & 63u));
}

// 5.0 becomes the single character 37; 0.5 is not whole and takes eleven digits of its bit
// pattern, which keeps it exact.
void LWChunkString::ChunkWriteDouble(double value) {
    Reserve(kDoubleDigits + 1);
    int small = 0;
    if (IsSmallWhole(value, small)) {
        *AppendRoom(1) = char(kLengthBase + small);
        return;
    }
    uint64_t bits = std::bit_cast<uint64_t>(value);
    char* p = AppendRoom(kDoubleDigits);
    for (int k = 0; k < kDoubleDigits; ++k, bits >>= 6)
        *p++ = char(kDigitBase + (bits & 63u));
}
