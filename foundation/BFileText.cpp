// Text strings and integer lines of the library text formats.

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "foundation/SysIO.h"

namespace {

// Skips blanks and line ends; the next character stays unread.
void SkipSpace(FILE* f) {
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            ungetc(c, f);
            return;
        }
    }
}

// A decimal integer with an optional sign, checked against the int range
// digit by digit (scanf's "%d" has no defined result on overflow).
bool ReadDecimal(FILE* f, int& v) {
    SkipSpace(f);
    int c = fgetc(f);
    bool neg = false;
    if (c == '-' || c == '+') {
        neg = c == '-';
        c = fgetc(f);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF)
            ungetc(c, f);
        return false;
    }
    long long n = 0;
    while (c != EOF && std::isdigit(c)) {
        n = n * 10 + (c - '0');
        if (n > static_cast<long long>(INT_MAX) + 1)
            return false;
        c = fgetc(f);
    }
    if (c != EOF)
        ungetc(c, f);
    if (neg)
        n = -n;
    if (n > INT_MAX || n < INT_MIN)
        return false;
    v = static_cast<int>(n);
    return true;
}

// Skips one line end ("\n" or "\r\n") when it comes next.
void SkipLineEnd(FILE* f) {
    int c = fgetc(f);
    if (c == '\r')
        c = fgetc(f);
    if (c != '\n' && c != EOF)
        ungetc(c, f);
}

}  // namespace

bool BFile::WriteSTR(const char* text) {
    if (file == nullptr)
        return false;
    const char* t = text ? text : "";
    return fprintf(file, "%d %s\n", static_cast<int>(std::strlen(t)), t) > 0;
}

bool BFile::ReadSTR(DynamicString<char>& out, int maxLen) {
    if (file == nullptr)
        return false;
    int n = 0;
    if (!ReadDecimal(file, n) || n < 0 || n > maxLen)
        return false;
    // Exactly one separator after the length.
    if (fgetc(file) == EOF)
        return false;
    std::string text(static_cast<size_t>(n), '\0');
    if (n > 0 && fread(text.data(), 1, static_cast<size_t>(n), file) != static_cast<size_t>(n))
        return false;
    if (text.find('\0') != std::string::npos)
        return false;
    SkipLineEnd(file);
    out.SetString(text.c_str());
    return true;
}

bool BFile::WriteINT(int v) {
    return file != nullptr && fprintf(file, "%d\n", v) > 0;
}

bool BFile::ReadINT(int& v) {
    if (file == nullptr)
        return false;
    int t = 0;
    if (!ReadDecimal(file, t))
        return false;
    SkipLineEnd(file);
    v = t;
    return true;
}
