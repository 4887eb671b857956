/*
 * Turns plug-in and script text into printable form, reads numbers from script words and checks
 * that a line is well-formed UTF-8. The functions keep no state and report failure through their
 * result. The number readers accept a word only when the conversion reaches its end. TextFault
 * walks a line one sequence at a time, with Utf8Length giving the size of each step.
 */
#include "headless_host/HostText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace headless {

std::string Show(const char* s) {
    if (!s)
        return "(null)";
    std::string r = "\"";
    for (const char* p = s; *p; ++p)
        r += (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) ? '?' : *p;
    return r + "\"";
}

bool ParseReal(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod itself accepts "inf" and "nan" and turns "1e999" into infinity; isfinite refuses all
    // three. out is written even when the result is false.
    return *end == 0 && std::isfinite(out);
}

bool ParseReal3(const std::vector<std::string>& words, size_t at, double out[3]) {
    return at + 3 <= words.size() && ParseReal(words[at], out[0]) && ParseReal(words[at + 1], out[1]) &&
           ParseReal(words[at + 2], out[2]);
}

std::string Printable(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == '\t')
            c = ' ';
        else if (u < 0x20 || u == 0x7F)
            c = '?';
    }
    return r;
}

bool ParseNumber(const std::string& s, uint32_t& out) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    // errno catches values beyond 64 bits, the comparison those beyond 32. strtoull would accept
    // "-1" and wrap it to a huge value, hence the sign test.
    if (errno != 0 || *end != 0 || v > 0xFFFFFFFFull || s[0] == '-')
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

namespace {

// Length of the UTF-8 sequence at s[i], 0 when it is not well formed
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8Length(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    size_t n = 0;
    // lo and hi bound the second byte only. E0 80 80 is overlong and fails because E0 needs at
    // least A0 there; ED A0 80 is a surrogate and fails because ED allows at most 9F.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            return 0;
    }
    return n;
}

}  // namespace

std::string TextFault(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const size_t n = (c < 0x20 && c != '\t') || c == 0x7F ? 0 : Utf8Length(line, i);
        if (n == 0) {
            char what[64];
            std::snprintf(what, sizeof what, "not text (byte 0x%02X at column %zu)", c, i + 1);
            return what;
        }
        i += n;
    }
    return "";
}

}  // namespace headless
