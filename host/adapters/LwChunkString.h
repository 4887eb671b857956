#pragma once
// The printable 6-bit number text of polygon tags.
//
// A digit d (0..63) is the character 64 + d. An integer (taken as unsigned
// 32 bits) up to 63 is one digit; a larger one is a length character 32 + n
// followed by its n digits, least significant first. A double that is a
// whole number 0..31 is the one character 32 + i; any other is 11 digits of
// its IEEE-754 bit pattern, low six bits first (the last digit holds the top
// four bits). Values follow each other with no separator; the text always
// ends in one zero byte.

#include <cstdint>

#include "foundation/DynamicString.h"

class LWChunkString : public DynamicString<char> {
public:
    using Base = DynamicString<char>;

    // Read position of the reads without a position argument.
    int32_t pos = 0;

    LWChunkString() = default;
    LWChunkString(const char* s) : Base(s) {}
    LWChunkString(const LWChunkString& src) = default;
    LWChunkString& operator=(const LWChunkString& src) = default;
    ~LWChunkString() override;

    // Empties the text and rewinds the read position.
    void Reset() override;

    // Each read returns false when nothing valid can be read there; the
    // position is then unspecified and the caller drops the whole tag.
    bool ChunkReadInt(int& value);
    bool ChunkReadInt(int& value, int& at) const;
    bool ChunkReadDouble(double& value);
    bool ChunkReadDouble(double& value, int& at) const;
    // The double read, converted.
    bool ChunkReadFloat(float& value);

    // Append one value; a negative int goes as its unsigned pattern.
    void ChunkWriteInt(uint32_t value);
    void ChunkWriteDouble(double value);

    // Characters a value takes in the text.
    static int IntChars(uint32_t value);
    static int DoubleChars(double value);

private:
    // Empty, or terminated inside its buffer.
    bool Usable() const;
    // Room for n more characters.
    void Reserve(int n);
    // Overwrites the terminator with n characters and terminates again.
    char* AppendRoom(int n);
};
