// Text strings and integer lines of the library text formats.

#include <cctype>
#include <cmath>
#include <climits>
#include <cstring>
#include <string>

#include "foundation/system/SysIO.h"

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
    // Any whitespace before the number is skipped, line ends included, so blank lines between
    // values do no harm.
    SkipSpace(f);
    int c = fgetc(f);
    bool neg = false;
    if (c == '-' || c == '+') {
        neg = c == '-';
        c = fgetc(f);
    }
    // Only the offending character goes back; a sign already read stays consumed, so "-x" fails
    // with "x" next.
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF)
            ungetc(c, f);
        return false;
    }
    long long n = 0;
    while (c != EOF && std::isdigit(c)) {
        n = n * 10 + (c - '0');
        // The limit is 2147483648, one above INT_MAX, because the sign is applied later:
        // "-2147483648" passes as INT_MIN, while the same digits unsigned fail the range test
        // below. Stopping here also keeps n from overflowing on long digit runs.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return false;
        c = fgetc(f);
    }
    // The character after the number must stay readable: ReadSTR takes it as the separator,
    // ReadINT as the line end.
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
    // Null is written like an empty string, as "0 " and a line end. The length counts bytes, so "a
    // b" becomes "3 a b" and the text may itself hold blanks or line ends.
    const char* t = text ? text : "";
    return fprintf(file, "%d %s\n", static_cast<int>(std::strlen(t)), t) > 0;
}

bool BFile::ReadSTR(DynamicString<char>& out, int maxLen) {
    if (file == nullptr)
        return false;
    int n = 0;
    // The length is bounded before it sizes the buffer; maxLen itself is allowed.
    if (!ReadDecimal(file, n) || n < 0 || n > maxLen)
        return false;
    // Exactly one separator after the length.
    if (fgetc(file) == EOF)
        return false;
    std::string text(static_cast<size_t>(n), '\0');
    if (n > 0 && fread(text.data(), 1, static_cast<size_t>(n), file) != static_cast<size_t>(n))
        return false;
    // An embedded zero byte would cut the text short at c_str() below.
    if (text.find('\0') != std::string::npos)
        return false;
    SkipLineEnd(file);
    // Assigned last, so a failed read leaves out unchanged, though the file position has moved.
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

bool BFile::ReadDBL(double& v) {
    double t = 0.0;
    // The finite test is needed because "%lf" also accepts "inf" and "nan".
    if (file == nullptr || fscanf(file, "%lf", &t) != 1 || !std::isfinite(t))
        return false;
    SkipLineEnd(file);
    v = t;
    return true;
}

bool BFile::ReadVEC3D(Vec3<double>& v) {
    Vec3<double> t;
    if (file == nullptr || fscanf(file, "%lf %lf %lf", &t.x, &t.y, &t.z) != 3 || !std::isfinite(t.x) ||
        !std::isfinite(t.y) || !std::isfinite(t.z))
        return false;
    SkipLineEnd(file);
    v = t;
    return true;
}

bool BFile::ReadVEC2D(double& a, double& b) {
    double x = 0.0, y = 0.0;
    if (file == nullptr || fscanf(file, "%lf %lf", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    SkipLineEnd(file);
    a = x;
    b = y;
    return true;
}

bool BFile::WriteDBL(double v) {
    // "%lf" keeps six decimals: 0.1234567 is written as 0.123457.
    return file != nullptr && fprintf(file, "%lf\n", v) > 0;
}

bool BFile::WriteVEC3D(const Vec3<double>& v) {
    return file != nullptr && fprintf(file, "%lf %lf %lf\n", v.x, v.y, v.z) > 0;
}

bool BFile::WriteVEC2D(double a, double b) {
    return file != nullptr && fprintf(file, "%lf %lf\n", a, b) > 0;
}
