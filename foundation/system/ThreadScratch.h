#pragma once
// A working object the calling thread keeps from call to call. A kernel
// that fills and empties large indexes on every call would otherwise give
// their storage back each time and take it again on the next: the C
// library then trims the top of its heap and grows it again, and the fresh
// pages fault in one by one. A nested call, while the thread's object is in
// use, gets a fresh object of its own; an object grown past what is worth
// holding goes when its user says so.

#include <memory>
#include <utility>

#include "foundation/DynamicArray.h"

// Items past which a kept index is let go after its use (some megabytes).
inline constexpr int kThreadKeptItems = 1 << 16;

// Use tells apart the thread's objects of one kind kept for different jobs.
template <class T, class Use = void>
class ThreadScratch {
public:
    ThreadScratch() {
        Slot& s = Thread();
        if (s.busy) {
            m_own = std::make_unique<T>();
            m_obj = m_own.get();
            return;
        }
        if (!s.kept)
            s.kept = std::make_unique<T>();
        s.busy = true;
        m_slot = &s;
        m_obj = s.kept.get();
    }
    ThreadScratch(const ThreadScratch&) = delete;
    ThreadScratch& operator=(const ThreadScratch&) = delete;
    ~ThreadScratch() {
        if (!m_slot)
            return;
        m_slot->busy = false;
        if (!m_keep)
            m_slot->kept.reset();
    }

    T& operator*() const { return *m_obj; }
    T* operator->() const { return m_obj; }
    // Whether the thread keeps the object after this use (default yes).
    void Keep(bool keep) { m_keep = keep; }

private:
    struct Slot {
        std::unique_ptr<T> kept;
        bool busy = false;
    };
    static Slot& Thread() {
        thread_local Slot s_slot;
        return s_slot;
    }

    Slot* m_slot = nullptr;
    std::unique_ptr<T> m_own;
    T* m_obj = nullptr;
    bool m_keep = true;
};

// The storage of an array an object fills on every call and frees with the
// object (a group's records and point tables): the thread keeps the largest
// given back, up to maxBytes, and the next such object takes it instead of
// growing its own again.
template <class T, class Use>
class ThreadKeptArray {
public:
    // An array with no items takes the kept storage when that is larger.
    static void Take(DynamicArray<T>& a) {
        if (s_gone || a.count != 0)
            return;
        DynamicArray<T>& s = Slot().kept;
        if (s.capacity > a.capacity)
            SwapStorage(a, s);
    }
    // The array is emptied; its storage goes to the thread when larger than
    // what the thread holds and within maxBytes (the smaller stays in a).
    static void Give(DynamicArray<T>& a, long long maxBytes) {
        a.Reset();
        if (s_gone || a.capacity == 0 || (long long)a.capacity > maxBytes / (long long)sizeof(T))
            return;
        DynamicArray<T>& s = Slot().kept;
        if (a.capacity > s.capacity)
            SwapStorage(a, s);
    }

private:
    struct Kept {
        DynamicArray<T> kept;
        ~Kept() { s_gone = true; }
    };
    static Kept& Slot() {
        thread_local Kept s_kept;
        return s_kept;
    }
    static void SwapStorage(DynamicArray<T>& a, DynamicArray<T>& b) {
        std::swap(a.data, b.data);
        std::swap(a.count, b.count);
        std::swap(a.capacity, b.capacity);
    }
    // Set once the thread's kept array is gone (its end): later gives free.
    static inline thread_local bool s_gone = false;
};
