#pragma once
// 8-bit text and file-system paths.
//
// The characters live in a DynamicArray whose count includes the terminating
// zero: count 0 is the empty string with no terminator (and, until something
// is set, no buffer); the text "" has count 1. Text is carried as bytes
// (UTF-8 where it is UTF-8) and never converted.
//
// Stored form: int32 length N (without terminator), then N 16-bit units, each
// character sign-extended on writing; reading keeps the low byte.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"

#if defined(__GNUC__)
#define STAVORA_PRINTF_FMT(f, a) __attribute__((format(printf, f, a)))
#define STAVORA_SCANF_FMT(f, a) __attribute__((format(scanf, f, a)))
#else
#define STAVORA_PRINTF_FMT(f, a)
#define STAVORA_SCANF_FMT(f, a)
#endif
// For a format whose character type is a template parameter: clang takes the
// attribute only on a plain character pointer, so there it checks nothing.
#if defined(__clang__)
#define STAVORA_PRINTF_FMT_T(f, a)
#else
#define STAVORA_PRINTF_FMT_T(f, a) STAVORA_PRINTF_FMT(f, a)
#endif

template <class C>
class DynamicString {
public:
    // Text followed by its terminator; see the header comment.
    DynamicArray<C> str;

    DynamicString() = default;
    DynamicString(const C* s) { SetString(s); }
    DynamicString(const C* s, int n) { SetString(s, n); }
    DynamicString(const DynamicString& src) : str(src.str) {}
    // Takes the buffer over; the source is left with none.
    DynamicString(DynamicString&& src) noexcept { Swap(src); }
    DynamicString& operator=(const DynamicString& src) { return SetString(src); }
    DynamicString& operator=(DynamicString&& src) noexcept {
        Swap(src);
        return *this;
    }
    // Exchanges the buffers of two strings.
    void Swap(DynamicString& o) noexcept {
        std::swap(str.data, o.str.data);
        std::swap(str.count, o.str.count);
        std::swap(str.capacity, o.str.capacity);
    }
    DynamicString& operator=(const C* s) { return SetString(s); }

    virtual ~DynamicString() = default;

    // Count 0; the buffer stays for reuse.
    virtual void Reset() { str.Reset(); }

    // --- access --------------------------------------------------------------

    // Characters including the terminator; 0 for the empty string.
    int Count() const { return str.count; }
    int Capacity() const { return str.capacity; }
    // Text length: count - 1, or 0 for count 0.
    int Length() const { return str.count > 0 ? str.count - 1 : 0; }
    // Count 0 or the text "".
    bool IsEmpty() const { return str.count == 0 || str.data[0] == 0; }
    // The text; "" for the empty string, so it is always printable.
    const C* GetString() const { return str.count > 0 ? str.data : Empty(); }
    // The buffer itself: null or meaningless while nothing is held.
    C* Data() { return str.data; }
    const C* Data() const { return str.data; }
    C operator[](int i) const { return str.data[i]; }

    // --- construction and assignment -------------------------------------

    // Null resets; otherwise a copy of s (which may lie in this buffer).
    DynamicString& SetString(const C* s);
    // A source with count 0 resets.
    DynamicString& SetString(const DynamicString& s);
    // Exactly the first n bytes of s, whatever they are, then a terminator.
    DynamicString& SetString(const C* s, int n);

    // New heap copy owned by the caller.
    DynamicString* Clone() const { return new DynamicString(*this); }

    DynamicString operator+(const DynamicString& s) const {
        DynamicString r(*this);
        r.AddString(s);
        return r;
    }

    // --- appending ----------------------------------------------------------

    // Nothing for null or ""; on count 0 the same as SetString.
    DynamicString& AddString(const C* s);
    DynamicString& AddString(const DynamicString& s) {
        if (s.str.count > 0)
            AddString(s.str.data);
        return *this;
    }
    // Appends every piece in order: texts (null skipped) and strings or
    // paths (count 0 skipped).
    template <class A, class B, class... R>
    DynamicString& AddString(const A& a, const B& b, const R&... rest) {
        AddString(a);
        return AddString(b, rest...);
    }

    // Appends one character, first making room for count + step characters
    // (step + 1 on an empty string): callers that append many pass a larger
    // step to reserve.
    DynamicString& Add(C c, int step);

    // --- formatting ------------------------------------------------------------

    // Replaces the text by the formatted one, in a buffer of at least size + 1
    // characters (never shrunk); the text is cut to the buffer's capacity.
    // Returns the untruncated length (vsnprintf's result). Arguments may
    // point into this string's own text.
    int Printf(int size, const C* format, ...) STAVORA_PRINTF_FMT_T(3, 4);
    int VPrintf(int size, const C* format, va_list args);
    // Formats as Printf does into a temporary and appends that.
    int PrintfAdd(int size, const C* format, ...) STAVORA_PRINTF_FMT_T(3, 4);

    // --- comparison and parsing -----------------------------------------------

    // Count 0 and "" are alike here: 0 when both are empty, -1 when only
    // this one is, 1 when only s is, else strcmp.
    int Cmp(const DynamicString& s) const;
    // Count 0 equals only count 0 ("" does not); otherwise strcmp == 0.
    bool IsEqual(const DynamicString& s) const;
    // The same against a text: null stands for count 0.
    bool IsEqual(const C* s) const;
    // Equality is IsEqual, so lists of strings compare and search alike.
    bool operator==(const DynamicString& s) const { return IsEqual(s); }
    bool operator==(const C* s) const { return IsEqual(s); }

    // The number at the start of the text ("%lf"); 0 when there is none.
    double GetDouble() const;
    int GetInt() const;
    unsigned long long GetU64() const;

    // 0 when the text matches the pattern, 1 when not. "*" matches any run,
    // "?" one character, everything else itself (case-sensitive). An empty
    // or null pattern matches only the empty text.
    int CmpWildcards(const C* pattern) const;

    // --- debug texts of containers --------------------------------------------
    // "[n]" with the item count, then one piece per item; an empty container
    // leaves the string unchanged.

    template <class A>
    void PrintfDAD(const A& a) {
        PrintfList(a, [this](const auto& v) { PrintfAdd(kDblHint, " %.2f", double(v)); });
    }
    template <class A>
    void PrintfDAI(const A& a) {
        PrintfList(a, [this](const auto& v) { PrintfAdd(kIntHint, " %d", int(v)); });
    }
    template <class A>
    void PrintfINTR(const A& a) {
        PrintfList(a, [this](const auto& v) {
            PrintfAdd(kIntHint, " %d", int(v.start));
            PrintfAdd(kIntHint, "(%d)", int(v.count));
        });
    }
    template <class A>
    void PrintfDAV2(const A& a) {
        PrintfList(
            a, [this](const auto& v) { PrintfAdd(2 * kDblHint, " <%.2f,%.2f>", double(v.x), double(v.y)); });
    }

    // Object arrays of point references: per reference its point index, its
    // weight when that is not exactly 1, and its UV interval when it names
    // entries.
    template <class A>
    void PrintfArrPREF(const A& a) {
        PrintfList(a, [this](const auto& p) { this->PrintfPREF(p); });
    }
    // One column of a grid of point references, appended without a head;
    // nothing when the column lies outside the grid.
    template <class G>
    void PrintfGArrPREF(const G& g, int column) {
        if (column < 0 || column >= g.CountV())
            return;
        for (int u = 0; u < g.CountU(); ++u)
            PrintfPREF(g.Item(u, column));
    }

    // --- stored form ------------------------------------------------------------

    // Reads the stored form. A length that is unreadable, negative or above
    // half the bytes left, and a text with a zero character inside, fail
    // with the string unchanged.
    bool Import(MemBlockR& r, double version);
    // Writes the stored form; reports the success of the length write.
    bool Export(MemBlockW& w) const;

protected:
    // Room for one printed number: " %.2f" of the largest double takes 313
    // characters, " %d" of an int 12.
    static constexpr int kDblHint = 320;
    static constexpr int kIntHint = 16;

    static const C* Empty() {
        static const C e[1] = {0};
        return e;
    }

    bool Inside(const C* p) const { return str.capacity > 0 && p >= str.data && p < str.data + str.capacity; }

private:
    template <class P>
    void PrintfPREF(const P& p) {
        PrintfAdd(kIntHint, "  %d", int(p.PntI()));
        if constexpr (requires { p.Weight(); }) {
            if (p.Weight() != 1)
                PrintfAdd(kDblHint, "<%.2f>", double(p.Weight()));
        }
        const auto& uv = p.UvI();
        if (uv.start >= 0 && uv.count > 0)
            PrintfAdd(2 * kIntHint, "-%d(%d) ", int(uv.start), int(uv.count));
    }

    template <class A, class F>
    void PrintfList(const A& a, F piece) {
        const int n = a.Count();
        if (n <= 0)
            return;
        Printf(16, "[%d]", n);
        for (int i = 0; i < n; ++i)
            piece(a[i]);
    }
};

// Path separator of this build.
#if defined(_WIN32)
inline constexpr char kPathSep = '\\';
#else
inline constexpr char kPathSep = '/';
#endif

// A string that joins and splits file-system paths with exactly one
// separator at every seam.
template <class C>
class Path : public DynamicString<C> {
public:
    using Base = DynamicString<C>;

    Path() = default;
    Path(const C* s) : Base(s) {}
    Path(const Base& s) : Base(s) {}
    Path(const Path& src) : Base(src) {}
    Path& operator=(const Path& src) {
        Base::SetString(src);
        return *this;
    }
    Path& operator=(const Base& src) {
        Base::SetString(src);
        return *this;
    }
    Path& operator=(const C* s) {
        Base::SetString(s);
        return *this;
    }
    ~Path() override = default;

    Path* Clone() const { return new Path(*this); }

    // Appends a component with exactly one separator at the seam: one is
    // added when neither side has it, one is removed when both have it. With
    // an empty path the component is appended as it is.
    Path& JoinPath(const C* s);
    Path& operator+=(const C* s) { return JoinPath(s); }
    Path& operator+=(const Base& s) { return JoinPath(s.Count() > 0 ? s.GetString() : nullptr); }
    Path operator+(const C* s) const {
        Path r(*this);
        return r.JoinPath(s);
    }
    Path operator+(const Base& s) const {
        Path r(*this);
        r += s;
        return r;
    }

    // Appends the components to out (not cleared first): every separator
    // ends one, so a leading one yields an empty first component and a final
    // one yields none.
    void DecomposePath(Container<DynamicString<C>>& out) const;
};

// Formatted read and write on buffered stdio files.
int WFScanf(FILE* f, const char* format, ...) STAVORA_SCANF_FMT(2, 3);
int WFPrintf(FILE* f, const char* format, ...) STAVORA_PRINTF_FMT(2, 3);

extern template class DynamicString<char>;
extern template class Path<char>;
