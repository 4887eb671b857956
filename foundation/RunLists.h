#pragma once
// Many short lists of plain values (the corners of each element, the faces
// at each point) kept as runs of one shared block instead of one heap array
// each: a reader that makes a million lists makes two heap blocks.
//
// Each list has a run (start, count, room) in the block. A list that grows
// past its room moves to the end of the block with twice the room; the room
// it leaves is reused when the block is packed again (Reserve, or by itself
// once the unused room outweighs the used). Views of a list (RunSpan) point
// into the block: any change of the lists may move them.

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/DynamicArray.h"

// The values of one list in place; valid until the lists change.
template <class T>
class RunSpan {
public:
    RunSpan() = default;
    RunSpan(T* first, int n) : m_data(first), m_count(n) {}
    // A view of a whole array's values.
    template <class U>
    RunSpan(const DynamicArray<U>& a) : m_data(a.Data()), m_count(a.Count()) {}
    template <class U>
    RunSpan(DynamicArray<U>& a) : m_data(a.Data()), m_count(a.Count()) {}

    int Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    T* Data() const { return m_data; }
    T& operator[](int i) const { return m_data[i]; }
    T& Last() const { return m_data[m_count - 1]; }
    T* begin() const { return m_data; }
    T* end() const { return m_data + m_count; }
    operator RunSpan<const T>() const { return RunSpan<const T>(m_data, m_count); }

private:
    T* m_data = nullptr;
    int m_count = 0;
};

template <class T>
class RunLists {
public:
    using Span = RunSpan<T>;
    using ConstSpan = RunSpan<const T>;

    RunLists() = default;
    RunLists(const RunLists&) = default;
    RunLists& operator=(const RunLists& o) {
        if (this != &o) {
            m_values = o.m_values;
            m_runs = o.m_runs;
            m_dead = o.m_dead;
        }
        return *this;
    }

    // Lists, empty ones included.
    int Count() const { return m_runs.Count(); }
    // Values of list i; 0 for an index outside.
    int Size(int i) const { return i >= 0 && i < m_runs.Count() ? m_runs[i].count : 0; }
    // List i; empty for an index outside.
    ConstSpan operator[](int i) const {
        if (i < 0 || i >= m_runs.Count())
            return ConstSpan();
        const Run& r = m_runs[i];
        return ConstSpan(m_values.Data() + r.start, r.count);
    }
    Span At(int i) {
        if (i < 0 || i >= m_runs.Count())
            return Span();
        const Run& r = m_runs[i];
        return Span(m_values.Data() + r.start, r.count);
    }

    // No lists; storage is kept.
    void Reset() {
        m_runs.ReAlloc(0);
        m_values.ReAlloc(0);
        m_dead = 0;
    }
    // n lists: the first ones keep their values, new ones are empty.
    void ReAlloc(int n) {
        if (n < 0)
            n = 0;
        const int old = m_runs.Count();
        for (int i = n; i < old; ++i)
            m_dead += m_runs[i].room;
        m_runs.ReAlloc(n);
        for (int i = old; i < n; ++i)
            m_runs[i] = Run{};
    }
    // Storage for lists lists and values values in all; nothing changes.
    void ReAllocMem(int lists, long long values) {
        m_runs.ReAllocMem(lists);
        m_values.ReAllocMem(values > INT_MAX ? throw std::bad_alloc() : int(values));
    }
    // Drops the last list.
    void DeleteLast() { ReAlloc(m_runs.Count() - 1); }

    // Appends a list of the n values; returns its index.
    int AddList(const T* first, int n) {
        if (n < 0)
            n = 0;
        Run r;
        r.start = m_values.Count();
        r.count = n;
        r.room = n;
        if (n > 0) {
            TakeValues(n);
            std::memcpy(static_cast<void*>(m_values.Data() + r.start), static_cast<const void*>(first),
                        sizeof(T) * size_t(n));
        }
        m_runs.Add(r, m_runs.Count() < 16 ? 16 : m_runs.Count());
        return m_runs.Count() - 1;
    }
    int AddList(ConstSpan list) { return AddList(list.Data(), list.Count()); }

    // v at the end of list i (inside the lists).
    void Add(int i, T v) {
        Run& r = m_runs[i];
        if (r.count == r.room)
            Grow(i, r.count + 1);
        m_values[m_runs[i].start + m_runs[i].count++] = v;
    }
    // v at the end of list i unless the list holds it; whether it was added.
    bool AddUnique(int i, T v) {
        for (const T& x : (*this)[i])
            if (x == v)
                return false;
        Add(i, v);
        return true;
    }
    // v before position at (0 to the list's count) of list i.
    void Insert(int i, int at, T v) {
        Add(i, v);
        Span s = At(i);
        std::memmove(static_cast<void*>(s.Data() + at + 1), static_cast<const void*>(s.Data() + at),
                     sizeof(T) * size_t(s.Count() - 1 - at));
        s[at] = v;
    }
    // List i holds the n values (which must not lie in these lists).
    void Assign(int i, const T* first, int n) {
        if (n < 0)
            n = 0;
        if (n > m_runs[i].room)
            Grow(i, n);
        if (n > 0)
            std::memcpy(static_cast<void*>(m_values.Data() + m_runs[i].start),
                        static_cast<const void*>(first), sizeof(T) * size_t(n));
        m_runs[i].count = n;
    }
    // List i keeps its first n values (n at most its count).
    void Truncate(int i, int n) { m_runs[i].count = n < 0 ? 0 : n; }

    // Every list i gets room for extra[i] values more (extra has Count()
    // entries, none negative); the lists are laid out anew in list order,
    // so that filling them moves nothing.
    void Reserve(const int* extra) { Pack(extra, -1, 0); }

    // Room the lists take in the block, unused room left behind included.
    int BlockCount() const { return m_values.Count(); }

private:
    struct Run {
        int start = 0;
        int count = 0;
        int room = 0;
    };

    // n more values at the end of the block, grown by its own size.
    void TakeValues(int n) {
        const long long want = (long long)m_values.Count() + n;
        if (want > INT_MAX)
            throw std::bad_alloc();
        if (want > m_values.Capacity()) {
            const long long twice = 2LL * m_values.Capacity();
            m_values.ReAllocMem(int(want > twice ? want : twice > INT_MAX ? INT_MAX : twice));
        }
        m_values.ReAlloc(int(want));
    }

    // List i gets room for at least n values: at the end of the block with
    // twice its room, or everything packed when the room left behind
    // outweighs what is used.
    void Grow(int i, int n) {
        Run& r = m_runs[i];
        long long room = 2LL * r.room;
        if (room < n)
            room = n;
        if (room < 4)
            room = 4;
        if (room > INT_MAX)
            throw std::bad_alloc();
        if (m_dead + r.room > m_values.Count() / 2 && m_values.Count() >= 64) {
            Pack(nullptr, i, int(room) - r.count);
            return;
        }
        const int start = m_values.Count();
        TakeValues(int(room));
        Run& g = m_runs[i];
        std::memmove(static_cast<void*>(m_values.Data() + start),
                     static_cast<const void*>(m_values.Data() + g.start), sizeof(T) * size_t(g.count));
        m_dead += g.room;
        g.start = start;
        g.room = int(room);
    }

    // A fresh block: each list's values, then room for extra[i] (or none
    // without extra), list grow taking growRoom more besides.
    void Pack(const int* extra, int grow, int growRoom) {
        long long total = 0;
        for (int i = 0; i < m_runs.Count(); ++i)
            total += m_runs[i].count + (extra ? extra[i] : 0) + (i == grow ? growRoom : 0);
        if (total > INT_MAX)
            throw std::bad_alloc();
        DynamicArray<T> fresh;
        fresh.ReAlloc(int(total));
        int at = 0;
        for (int i = 0; i < m_runs.Count(); ++i) {
            Run& r = m_runs[i];
            if (r.count > 0)
                std::memcpy(static_cast<void*>(fresh.Data() + at),
                            static_cast<const void*>(m_values.Data() + r.start), sizeof(T) * size_t(r.count));
            r.start = at;
            r.room = r.count + (extra ? extra[i] : 0) + (i == grow ? growRoom : 0);
            at += r.room;
        }
        std::swap(m_values.data, fresh.data);
        std::swap(m_values.count, fresh.count);
        std::swap(m_values.capacity, fresh.capacity);
        m_dead = 0;
    }

    DynamicArray<T> m_values;
    DynamicArray<Run> m_runs;
    long long m_dead = 0;  // room of moved or dropped lists, unused until a pack
};
