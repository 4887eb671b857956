#include "foundation/DynamicString.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>

template <class C>
DynamicString<C>& DynamicString<C>::SetString(const C* s) {
    if (!s) {
        Reset();
        return *this;
    }
    const size_t n = std::strlen(s);
    // Counts past 2^31-1 are refused as everywhere in the heap helpers.
    if (n >= size_t(INT32_MAX))
        throw std::bad_alloc();
    const int len = int(n);
    // A source inside this buffer is shorter than the buffer, so the buffer
    // does not move and memmove copies it safely.
    str.ReAlloc(len + 1);
    std::memmove(str.data, s, size_t(len));
    str.data[len] = 0;
    return *this;
}

template <class C>
DynamicString<C>& DynamicString<C>::SetString(const DynamicString& s) {
    if (&s == this)
        return *this;
    if (s.str.count == 0) {
        Reset();
        return *this;
    }
    return SetString(s.str.data);
}

template <class C>
DynamicString<C>& DynamicString<C>::SetString(const C* s, int n) {
    if (!s) {
        Reset();
        return *this;
    }
    if (n < 0)
        n = 0;
    if (Inside(s)) {
        // Growing would move the source; take it out first.
        DynamicString tmp(s, n);
        str = tmp.str;
        return *this;
    }
    str.ReAlloc(n + 1);
    std::memcpy(str.data, s, size_t(n));
    str.data[n] = 0;
    return *this;
}

template <class C>
DynamicString<C>& DynamicString<C>::AddString(const C* s) {
    if (!s || !s[0])
        return *this;
    if (str.count == 0)
        return SetString(s);
    const bool inside = Inside(s);
    const ptrdiff_t off = inside ? s - str.data : 0;
    const int len = int(std::strlen(s));
    // Texts built piece by piece grow by half again, so that long ones are
    // not copied on every append.
    const int need = str.count + len + 1;
    if (need > str.capacity)
        str.ReAllocMem(need > str.capacity + str.capacity / 2 ? need : str.capacity + str.capacity / 2);
    if (inside)
        s = str.data + off;
    std::memmove(str.data + str.count - 1, s, size_t(len));
    str.count += len;
    str.data[str.count - 1] = 0;
    return *this;
}

template <class C>
DynamicString<C>& DynamicString<C>::Add(C c, int step) {
    if (step < 1)
        step = 1;
    if (str.count == 0) {
        str.ReAllocMem(step + 1);
        str.data[0] = c;
        str.data[1] = 0;
        str.count = 2;
        return *this;
    }
    str.ReAllocMem(str.count + step);
    str.data[str.count - 1] = c;
    str.data[str.count] = 0;
    ++str.count;
    return *this;
}

template <class C>
int DynamicString<C>::VPrintf(int size, const C* format, va_list args) {
    if (size < 0)
        size = 0;
    const int cap = str.capacity > size + 1 ? str.capacity : size + 1;
    // Formatting into a scratch buffer first lets arguments point into this
    // string's own text, which growing or overwriting would spoil. Short
    // texts stay on the stack; a longer one is formatted again on the heap.
    va_list again;
    va_copy(again, args);
    C local[256];
    const int first = cap < int(std::size(local)) ? cap : int(std::size(local));
    local[0] = 0;
    const int r = std::vsnprintf(local, size_t(first), format ? format : "", args);
    std::unique_ptr<C[]> heap;
    C* buf = local;
    if (r >= first && cap > first) {
        const int n = r + 1 < cap ? r + 1 : cap;
        heap.reset(new C[size_t(n)]);
        buf = heap.get();
        buf[0] = 0;
        std::vsnprintf(buf, size_t(n), format ? format : "", again);
    }
    va_end(again);
    const int len = int(std::strlen(buf));
    str.ReAllocMem(cap);
    std::memcpy(str.data, buf, size_t(len) + 1);
    str.count = len + 1;
    return r;
}

template <class C>
int DynamicString<C>::Printf(int size, const C* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = VPrintf(size, format, ap);
    va_end(ap);
    return r;
}

template <class C>
int DynamicString<C>::PrintfAdd(int size, const C* format, ...) {
    DynamicString tmp;
    va_list ap;
    va_start(ap, format);
    const int r = tmp.VPrintf(size, format, ap);
    va_end(ap);
    AddString(tmp);
    return r;
}

template <class C>
int DynamicString<C>::Cmp(const DynamicString& s) const {
    const bool e0 = IsEmpty();
    const bool e1 = s.IsEmpty();
    if (e0 && e1)
        return 0;
    if (e0)
        return -1;
    if (e1)
        return 1;
    return std::strcmp(str.data, s.str.data);
}

template <class C>
bool DynamicString<C>::IsEqual(const DynamicString& s) const {
    if (str.count == 0 || s.str.count == 0)
        return str.count == 0 && s.str.count == 0;
    return std::strcmp(str.data, s.str.data) == 0;
}

template <class C>
bool DynamicString<C>::IsEqual(const C* s) const {
    if (!s || str.count == 0)
        return !s && str.count == 0;
    return std::strcmp(str.data, s) == 0;
}

template <class C>
double DynamicString<C>::GetDouble() const {
    double v = 0;
    if (str.count == 0 || std::sscanf(str.data, "%lf", &v) != 1)
        return 0;
    return v;
}

template <class C>
int DynamicString<C>::GetInt() const {
    int v = 0;
    if (str.count == 0 || std::sscanf(str.data, "%d", &v) != 1)
        return 0;
    return v;
}

template <class C>
unsigned long long DynamicString<C>::GetU64() const {
    unsigned long long v = 0;
    if (str.count == 0 || std::sscanf(str.data, "%llu", &v) != 1)
        return 0;
    return v;
}

template <class C>
int DynamicString<C>::CmpWildcards(const C* pattern) const {
    const C* t = GetString();
    const C* p = pattern ? pattern : Empty();
    // Greedy match with one fallback: the last "*" seen. On a mismatch the
    // text it swallowed grows by one character and matching resumes after it.
    const C* starP = nullptr;
    const C* starT = nullptr;
    while (*t) {
        if (*p == '*') {
            starP = ++p;
            starT = t;
        } else if (*p == '?' || (*p && *p == *t)) {
            ++p;
            ++t;
        } else if (starP) {
            p = starP;
            t = ++starT;
        } else {
            return 1;
        }
    }
    while (*p == '*')
        ++p;
    return *p ? 1 : 0;
}

template <class C>
bool DynamicString<C>::Import(MemBlockR& r, double /*version*/) {
    int32_t n = 0;
    if (!r.ReadNext(n) || n < 0)
        return false;
    // Each character takes two bytes; a larger length cannot be met.
    if (uint64_t(n) > r.GetRestSize() / 2 || n == INT32_MAX)
        return false;
    if (n == 0) {
        Reset();
        return true;
    }
    // Read aside, so that a refused text leaves this one as it was.
    DynamicString text;
    text.str.ReAlloc(n + 1);
    uint16_t units[256];
    for (int32_t done = 0; done < n;) {
        const int32_t k = n - done < 256 ? n - done : 256;
        if (!r.ReadNextRaw(units, uint64_t(k) * 2)) {
            Reset();
            return false;
        }
        for (int32_t j = 0; j < k; ++j) {
            // A zero inside would end the text early for every later copy,
            // comparison and file name: such a text is refused.
            const C c = C(units[j] & 0xFF);
            if (c == 0)
                return false;
            text.str.data[done + j] = c;
        }
        done += k;
    }
    text.str.data[n] = 0;
    Swap(text);
    return true;
}

template <class C>
bool DynamicString<C>::Export(MemBlockW& w) const {
    const int32_t n = Length();
    const bool ok = w.WriteNextRaw(&n, sizeof(n));
    uint16_t units[256];
    for (int32_t done = 0; done < n;) {
        const int32_t k = n - done < 256 ? n - done : 256;
        for (int32_t j = 0; j < k; ++j)
            units[j] = uint16_t(int16_t(static_cast<signed char>(str.data[done + j])));
        w.WriteNextRaw(units, uint64_t(k) * 2);
        done += k;
    }
    return ok;
}

template <class C>
Path<C>& Path<C>::JoinPath(const C* s) {
    if (!s || !s[0])
        return *this;
    if (!this->IsEmpty()) {
        const bool tailSep = this->str.data[this->str.count - 2] == kPathSep;
        const bool headSep = s[0] == kPathSep;
        if (tailSep && headSep) {
            // Drop our separator; the component brings its own.
            this->str.data[this->str.count - 2] = 0;
            --this->str.count;
        } else if (!tailSep && !headSep) {
            this->Add(kPathSep, int(std::strlen(s)) + 1);
        }
    }
    this->AddString(s);
    return *this;
}

template <class C>
void Path<C>::DecomposePath(Container<DynamicString<C>>& out) const {
    if (this->str.count <= 1)
        return;
    const C* p = this->str.data;
    const C* end = p + this->str.count - 1;
    while (p < end) {
        const C* q = p;
        while (q < end && *q != kPathSep)
            ++q;
        out.Add(new DynamicString<C>(p, int(q - p)), 16);
        p = q + 1;
    }
}

int WFScanf(FILE* f, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = std::vfscanf(f, format, ap);
    va_end(ap);
    return r;
}

int WFPrintf(FILE* f, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = std::vfprintf(f, format, ap);
    va_end(ap);
    return r;
}

template class DynamicString<char>;
template class Path<char>;
