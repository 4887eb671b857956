#pragma once
// CRC-64/WE: polynomial 0x42F0E1EBA9EA3693, MSB first, initial value and final
// XOR all ones. Class keys are this CRC over a cell name; chunked cell files use
// the table form over their data. Everything here is usable at compile time so
// that class keys are constants of the build.

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc64_detail {

constexpr uint64_t kPoly = 0x42F0E1EBA9EA3693ull;

constexpr std::array<uint64_t, 256> MakeTable() {
    std::array<uint64_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        uint64_t r = uint64_t(i) << 56;
        for (int b = 0; b < 8; ++b)
            r = (r & 0x8000000000000000ull) ? (r << 1) ^ kPoly : (r << 1);
        t[size_t(i)] = r;
    }
    return t;
}

}  // namespace crc64_detail

// Entry i is i in the top byte, shifted left eight times with the polynomial
// folded in whenever the top bit falls out.
inline constexpr std::array<uint64_t, 256> Crc64Table = crc64_detail::MakeTable();

inline constexpr uint64_t kCrc64Init = 0xFFFFFFFFFFFFFFFFull;

// Feeds bytes into a running register (start from kCrc64Init, finish with
// Crc64Final). Lets a reader check data that arrives in pieces.
constexpr uint64_t Crc64Update(uint64_t reg, const unsigned char* data, size_t n) {
    for (size_t i = 0; i < n; ++i)
        reg = (reg << 8) ^ Crc64Table[size_t((reg >> 56) ^ data[i])];
    return reg;
}

constexpr uint64_t Crc64Final(uint64_t reg) {
    return reg ^ 0xFFFFFFFFFFFFFFFFull;
}

// --- eight bytes per step, for file data ---------------------------------------
// Table k maps a byte to its contribution after k further zero bytes, so eight
// data bytes fold into the register with eight lookups and no dependency chain
// between them.

namespace crc64_detail {

constexpr std::array<std::array<uint64_t, 256>, 8> MakeSliceTables() {
    std::array<std::array<uint64_t, 256>, 8> t{};
    t[0] = MakeTable();
    for (size_t k = 1; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i) {
            const uint64_t prev = t[k - 1][i];
            t[k][i] = (prev << 8) ^ t[0][size_t(prev >> 56)];
        }
    return t;
}

inline constexpr std::array<std::array<uint64_t, 256>, 8> kSliceTables = MakeSliceTables();

}  // namespace crc64_detail

// The same register update as Crc64Update, eight bytes at a time.
inline uint64_t Crc64UpdateFast(uint64_t reg, const unsigned char* data, size_t n) {
    const auto& t = crc64_detail::kSliceTables;
    while (n >= 8) {
        const uint64_t x =
            reg ^ (uint64_t(data[0]) << 56 | uint64_t(data[1]) << 48 | uint64_t(data[2]) << 40 |
                   uint64_t(data[3]) << 32 | uint64_t(data[4]) << 24 | uint64_t(data[5]) << 16 |
                   uint64_t(data[6]) << 8 | uint64_t(data[7]));
        reg = t[7][x >> 56] ^ t[6][(x >> 48) & 0xFF] ^ t[5][(x >> 40) & 0xFF] ^ t[4][(x >> 32) & 0xFF] ^
              t[3][(x >> 24) & 0xFF] ^ t[2][(x >> 16) & 0xFF] ^ t[1][(x >> 8) & 0xFF] ^ t[0][x & 0xFF];
        data += 8;
        n -= 8;
    }
    return Crc64Update(reg, data, n);
}

// Whole-buffer CRC of raw bytes (run time).
inline uint64_t Crc64We(const void* data, size_t n) {
    return Crc64Final(Crc64UpdateFast(kCrc64Init, static_cast<const unsigned char*>(data), n));
}

// CRC of a text without its terminating zero; constexpr for class keys.
constexpr uint64_t Crc64WeText(const char* s, size_t n) {
    uint64_t reg = kCrc64Init;
    for (size_t i = 0; i < n; ++i)
        reg = (reg << 8) ^ Crc64Table[size_t((reg >> 56) ^ static_cast<unsigned char>(s[i]))];
    return Crc64Final(reg);
}

// Class key of a cell name, forced to compile time.
template <size_t N>
consteval uint64_t CellKeyOf(const char (&name)[N]) {
    return Crc64WeText(name, N - 1);
}

static_assert(Crc64WeText("123456789", 9) == 0x62EC59E3F1A4F00Aull, "CRC-64/WE check value");
static_assert(CellKeyOf("") == 0, "empty text");
static_assert(CellKeyOf("Cell") == 0x002531B29CE02FC7ull);
static_assert(CellKeyOf("HCell") == 0x3C9B5C209794D713ull);
