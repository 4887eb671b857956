#pragma once
// In-place ascending sorts of value arrays and of item-pointer arrays.
//
// Ranges are (first, last), both inclusive. Up to 15 items go through fixed
// sorting networks, 16 and more through smoothsort. Neither engine allocates
// or recurses, and neither is stable: the fixed order of comparisons below
// decides where equal items end up, and callers rely on that placement, so
// the comparator lists and the tie rules must not be "improved".
//
// The item type supplies `<` and `>` on its key (they must agree). Pointer
// forms (`SortCont`, `sortSmoothP`, `SortNetworkP`) compare the pointed-to
// items and move only the pointers.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

// Leonardo numbers L(0) .. L(45): L(k) = L(k-1) + L(k-2) + 1. The last two
// exceed the int range, so sums with them are formed in 64 bits.
inline constexpr std::uint32_t SmoothSortLEONARDO[46] = {
    1u,         1u,         3u,         5u,          9u,          15u,        25u,        41u,
    67u,        109u,       177u,       287u,        465u,        753u,       1219u,      1973u,
    3193u,      5167u,      8361u,      13529u,      21891u,      35421u,     57313u,     92735u,
    150049u,    242785u,    392835u,    635621u,     1028457u,    1664079u,   2692537u,   4356617u,
    7049155u,   11405773u,  18454929u,  29860703u,   48315633u,   78176337u,  126491971u, 204668309u,
    331160281u, 535828591u, 866988873u, 1402817465u, 2269806339u, 3672623805u};

// Exchanges two values through a temporary copy of a.
template <class T>
inline void SwapVal(T& a, T& b) {
    T t(a);
    a = b;
    b = t;
}

namespace sort_detail {

// Item pointers sorted as values are ordered by their unsigned address
// (a plain `>` on unrelated pointers is unspecified).
template <class T>
inline bool Gt(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(a) > reinterpret_cast<std::uintptr_t>(b);
    else
        return a > b;
}

template <class T>
inline bool Lt(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    else
        return a < b;
}

// Access to the compared item: the slot itself (value form) or the item the
// slot points at (pointer form).
struct ValAcc {
    template <class T>
    static const T& K(const T& x) {
        return x;
    }
};
struct PtrAcc {
    template <class T>
    static const T& K(T* const& x) {
        return *x;
    }
};

inline std::ptrdiff_t Leo(int q) {
    return static_cast<std::ptrdiff_t>(SmoothSortLEONARDO[q]);
}

// One comparator: exchange when the first item is greater; equal items stay.
template <class A, class E>
inline void CmpX(E& a, E& b) {
    if constexpr (std::is_scalar_v<E>) {
        // Select instead of branching: same result, no mispredictions.
        const bool g = Gt(A::K(a), A::K(b));
        const E lo = g ? b : a;
        const E hi = g ? a : b;
        a = lo;
        b = hi;
    } else {
        if (Gt(A::K(a), A::K(b)))
            SwapVal(a, b);
    }
}

// One comparator of a network: the two slots it orders.
struct NetPair {
    std::uint8_t a, b;
};

// The networks for 2 to 15 items, comparators in the order they run.
inline constexpr NetPair kNet2[] = {{0, 1}};
inline constexpr NetPair kNet3[] = {{1, 2}, {0, 2}, {0, 1}};
inline constexpr NetPair kNet4[] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
inline constexpr NetPair kNet5[] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {0, 2}, {1, 4}, {1, 3}, {1, 2}};
inline constexpr NetPair kNet6[] = {{1, 2}, {0, 2}, {0, 1}, {4, 5}, {3, 5}, {3, 4},
                                    {0, 3}, {1, 4}, {2, 5}, {2, 4}, {1, 3}, {2, 3}};
inline constexpr NetPair kNet7[] = {{1, 2}, {0, 2}, {0, 1}, {3, 4}, {5, 6}, {3, 5}, {4, 6}, {4, 5},
                                    {0, 4}, {0, 3}, {1, 5}, {2, 6}, {2, 5}, {1, 3}, {2, 4}, {2, 3}};
inline constexpr NetPair kNet8[] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}, {4, 5}, {6, 7},
                                    {4, 6}, {5, 7}, {5, 6}, {0, 4}, {1, 5}, {1, 4}, {2, 6},
                                    {3, 7}, {3, 6}, {2, 4}, {3, 5}, {3, 4}};
inline constexpr NetPair kNet9[] = {{0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7},
                                    {0, 3}, {3, 6}, {0, 3}, {1, 4}, {4, 7}, {1, 4}, {2, 5}, {5, 8}, {2, 5},
                                    {1, 3}, {5, 7}, {2, 6}, {4, 6}, {2, 4}, {2, 3}, {5, 6}};
inline constexpr NetPair kNet10[] = {{4, 9}, {3, 8}, {2, 7}, {1, 6}, {0, 5}, {1, 4}, {6, 9}, {0, 3},
                                     {5, 8}, {0, 2}, {3, 6}, {7, 9}, {0, 1}, {2, 4}, {5, 7}, {8, 9},
                                     {1, 2}, {4, 6}, {7, 8}, {3, 5}, {2, 5}, {6, 8}, {1, 3}, {4, 7},
                                     {2, 3}, {6, 7}, {3, 4}, {5, 6}, {4, 5}};
inline constexpr NetPair kNet11[] = {
    {0, 1},  {2, 3}, {4, 5},  {6, 7}, {8, 9}, {1, 3}, {5, 7},  {0, 2}, {4, 6}, {8, 10}, {1, 2}, {5, 6},
    {9, 10}, {1, 5}, {6, 10}, {5, 9}, {2, 6}, {1, 5}, {6, 10}, {0, 4}, {3, 7}, {4, 8},  {0, 4}, {1, 4},
    {7, 10}, {3, 8}, {2, 3},  {8, 9}, {2, 4}, {7, 9}, {3, 5},  {6, 8}, {3, 4}, {5, 6},  {7, 8}};
inline constexpr NetPair kNet12[] = {{0, 1},  {2, 3}, {4, 5},  {6, 7},  {8, 9},  {10, 11}, {1, 3},  {5, 7},
                                     {9, 11}, {0, 2}, {4, 6},  {8, 10}, {1, 2},  {5, 6},   {9, 10}, {1, 5},
                                     {6, 10}, {5, 9}, {2, 6},  {1, 5},  {6, 10}, {0, 4},   {7, 11}, {3, 7},
                                     {4, 8},  {0, 4}, {7, 11}, {1, 4},  {7, 10}, {3, 8},   {2, 3},  {8, 9},
                                     {2, 4},  {7, 9}, {3, 5},  {6, 8},  {3, 4},  {5, 6},   {7, 8}};
inline constexpr NetPair kNet13[] = {{1, 7},   {9, 11}, {3, 4},   {5, 8},  {0, 12}, {2, 6}, {0, 1},   {2, 3},
                                     {4, 6},   {8, 11}, {7, 12},  {5, 9},  {0, 2},  {3, 7}, {10, 11}, {1, 4},
                                     {6, 12},  {7, 8},  {11, 12}, {4, 9},  {6, 10}, {3, 4}, {5, 6},   {8, 9},
                                     {10, 11}, {1, 7},  {2, 6},   {9, 11}, {1, 3},  {4, 7}, {8, 10},  {0, 5},
                                     {2, 5},   {6, 8},  {9, 10},  {1, 2},  {3, 5},  {7, 8}, {4, 6},   {2, 3},
                                     {4, 5},   {6, 7},  {8, 9},   {3, 4},  {5, 6}};
inline constexpr NetPair kNet14[] = {
    {0, 1},  {2, 3},  {4, 5},  {6, 7},  {8, 9},   {10, 11}, {12, 13}, {0, 2}, {4, 6},   {8, 10}, {1, 3},
    {5, 7},  {9, 11}, {0, 4},  {8, 12}, {1, 5},   {9, 13},  {2, 6},   {3, 7}, {0, 8},   {1, 9},  {2, 10},
    {3, 11}, {4, 12}, {5, 13}, {5, 10}, {6, 9},   {3, 12},  {7, 11},  {1, 2}, {4, 8},   {1, 4},  {7, 13},
    {2, 8},  {2, 4},  {5, 6},  {9, 10}, {11, 13}, {3, 8},   {7, 12},  {6, 8}, {10, 12}, {3, 5},  {7, 9},
    {3, 4},  {5, 6},  {7, 8},  {9, 10}, {11, 12}, {6, 7},   {8, 9}};
inline constexpr NetPair kNet15[] = {
    {0, 1},   {2, 3},   {4, 5},   {6, 7},   {8, 9},  {10, 11}, {12, 13}, {0, 2},  {4, 6},   {8, 10},
    {12, 14}, {1, 3},   {5, 7},   {9, 11},  {0, 4},  {8, 12},  {1, 5},   {9, 13}, {2, 6},   {10, 14},
    {3, 7},   {0, 8},   {1, 9},   {2, 10},  {3, 11}, {4, 12},  {5, 13},  {6, 14}, {5, 10},  {6, 9},
    {3, 12},  {13, 14}, {7, 11},  {1, 2},   {4, 8},  {1, 4},   {7, 13},  {2, 8},  {11, 14}, {2, 4},
    {5, 6},   {9, 10},  {11, 13}, {3, 8},   {7, 12}, {6, 8},   {10, 12}, {3, 5},  {7, 9},   {3, 4},
    {5, 6},   {7, 8},   {9, 10},  {11, 12}, {6, 7},  {8, 9}};

// Runs the comparators of Net on b, unrolled: every slot is a constant.
template <class A, const auto& Net, class E, std::size_t... I>
inline void RunNetworkOf(E* b, std::index_sequence<I...>) {
    (CmpX<A>(b[Net[I].a], b[Net[I].b]), ...);
}
template <class A, const auto& Net, class E>
inline void RunNetwork(E* b) {
    RunNetworkOf<A, Net>(b, std::make_index_sequence<std::size(Net)>());
}

template <class A, class E>
void Network(E* items, int first, int last) {
    const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
    if (n < 2 || n > 15)
        return;
    E* b = items + first;
    switch (n) {
        case 2:
            return RunNetwork<A, kNet2>(b);
        case 3:
            return RunNetwork<A, kNet3>(b);
        case 4:
            return RunNetwork<A, kNet4>(b);
        case 5:
            return RunNetwork<A, kNet5>(b);
        case 6:
            return RunNetwork<A, kNet6>(b);
        case 7:
            return RunNetwork<A, kNet7>(b);
        case 8:
            return RunNetwork<A, kNet8>(b);
        case 9:
            return RunNetwork<A, kNet9>(b);
        case 10:
            return RunNetwork<A, kNet10>(b);
        case 11:
            return RunNetwork<A, kNet11>(b);
        case 12:
            return RunNetwork<A, kNet12>(b);
        case 13:
            return RunNetwork<A, kNet13>(b);
        case 14:
            return RunNetwork<A, kNet14>(b);
        case 15:
            return RunNetwork<A, kNet15>(b);
        default:
            return;
    }
}

// Sift of v, the item taken out of slot r, within one heap of order q.
// On equal child keys the right child is chosen.
template <class A, class E>
inline void SiftV(E* r, int q, const E& v) {
    while (q >= 2) {
        E* rc = r - 1;
        E* lc = rc - Leo(q - 2);
        E* c;
        int qc;
        if (Lt(A::K(*rc), A::K(*lc))) {
            c = lc;
            qc = q - 1;
        } else {
            c = rc;
            qc = q - 2;
        }
        if (!Gt(A::K(*c), A::K(v)))
            break;
        *r = *c;
        r = c;
        q = qc;
    }
    *r = v;
}

// Trinkle: moves the root at r of the rightmost heap (order q, heap set h)
// left across the roots of the heaps before it, then sifts it into place.
template <class A, class E>
void Trinkle(E* r, std::uint64_t h, int q) {
    const E v(*r);
    if (h != 1) {
        for (;;) {
            const E* g = &v;
            if (q >= 2) {
                E* rc = r - 1;
                E* lc = rc - Leo(q - 2);
                if (Lt(A::K(v), A::K(*lc)))
                    g = lc;
                if (Lt(A::K(*g), A::K(*rc)))
                    g = rc;
            }
            E* s = r - Leo(q);
            if (!Gt(A::K(*s), A::K(*g)))
                break;
            *r = *s;
            do {
                h >>= 1;
                ++q;
            } while (!(h & 1));
            r = s;
            if (h == 1)
                break;
        }
    }
    SiftV<A>(r, q, v);
}

template <class A, class E>
void Smooth(E* items, int first, int last) {
    const std::int64_t m0 = static_cast<std::int64_t>(last) - first;
    if (m0 <= 0)
        return;
    E* b = items + first;
    const std::int64_t n = m0 + 1;

    // h: bit i set when there is a heap of order k + i; bit 0 is the rightmost heap.
    std::uint64_t h = 1;
    int k = 1;
    for (std::int64_t p = 1; p <= m0; ++p) {
        std::uint64_t nh;
        int c;
        if (h & 2) {
            c = k + 2;
            nh = (h >> 2) | 1;
        } else if (k == 1) {
            c = 0;
            nh = (h << 1) | 1;
        } else {
            c = 1;
            nh = (h << (k - 1)) | 1;
        }
        // A heap that will be merged again only needs its own heap property;
        // a final one is trinkled so that the roots stay ascending.
        const bool merged = (p < m0 && (nh & 2)) || (c >= 1 && p + Leo(c - 1) + 1 < n);
        if (merged)
            SiftV<A>(b + p, c, E(b[p]));
        else
            Trinkle<A>(b + p, nh, c);
        h = nh;
        k = c;
    }

    std::int64_t m = m0;
    while (m > 1) {
        if (k <= 1) {
            // A single-item heap: its item is the greatest left and in place.
            do {
                h >>= 1;
                ++k;
            } while (!(h & 1));
            --m;
        } else {
            --m;
            const int ks = k;
            h = ((h & ~std::uint64_t(1)) << 1) | 1;
            --k;
            Trinkle<A>(b + m - Leo(ks - 2), h, k);
            h = (h << 1) | 1;
            --k;
            Trinkle<A>(b + m, h, k);
        }
    }
}

}  // namespace sort_detail

// Sorts items[first..last] with the fixed network for 2 to 15 items; any
// other count is left alone.
template <class T>
void SortNetwork(T* items, int first, int last) {
    sort_detail::Network<sort_detail::ValAcc>(items, first, last);
}

template <class T>
void SortNetworkP(T** items, int first, int last) {
    sort_detail::Network<sort_detail::PtrAcc>(items, first, last);
}

// The trinkle step of smoothsort: root points at the root of the rightmost
// heap, heaps is the heap set with that heap as bit 0, order its order.
template <class T>
void sortSmoothInterheapSift(T* root, std::uint64_t heaps, int order) {
    sort_detail::Trinkle<sort_detail::ValAcc>(root, heaps, order);
}

template <class T>
void sortSmoothInterheapSiftP(T** root, std::uint64_t heaps, int order) {
    sort_detail::Trinkle<sort_detail::PtrAcc>(root, heaps, order);
}

// Smoothsort of items[first..last], any length: O(n log n) worst case,
// O(n) on sorted input, which it leaves untouched.
template <class T>
void SortSmooth(T* items, int first, int last) {
    sort_detail::Smooth<sort_detail::ValAcc>(items, first, last);
}

template <class T>
void sortSmoothP(T** items, int first, int last) {
    sort_detail::Smooth<sort_detail::PtrAcc>(items, first, last);
}

// Sorts items[first..last] ascending: smoothsort from 16 items, else a network.
// The difference is formed in 64 bits, so every inverted range is left alone.
template <class T>
void SortArray(T* items, int first, int last) {
    if (static_cast<std::int64_t>(last) - first > 14)
        SortSmooth(items, first, last);
    else
        SortNetwork(items, first, last);
}

// Second name of SortArray.
template <class T>
void sort(T* items, int first, int last) {
    SortArray(items, first, last);
}

// Pointer form of SortArray: orders the pointers by the items they point at.
template <class T>
void SortCont(T** items, int first, int last) {
    if (static_cast<std::int64_t>(last) - first > 14)
        sortSmoothP(items, first, last);
    else
        SortNetworkP(items, first, last);
}

// Reverses items[0..count-1] in place; the middle item of an odd count stays.
template <class T>
void ReverseArray(T* items, int count) {
    for (int j = 0, e = count - 1; j < count / 2; ++j, --e) {
        T t(items[e]);
        items[e] = items[j];
        items[j] = t;
    }
}

// Reverses an array of item pointers, then reverses every item itself
// (a chain of segments turns round together with each segment). An empty
// slot moves with the others and is skipped.
template <class P>
void ReverseArrayRecur(P* items, int count) {
    static_assert(std::is_pointer_v<P>, "ReverseArrayRecur takes an array of item pointers");
    ReverseArray(items, count);
    for (int i = 0; i < count; ++i)
        if (items[i])
            items[i]->Reverse();
}
