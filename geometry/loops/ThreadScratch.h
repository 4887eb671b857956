#pragma once
// A working object the calling thread keeps from call to call. A kernel
// that fills and empties large indexes on every call would otherwise give
// their storage back each time and take it again on the next: the C
// library then trims the top of its heap and grows it again, and the fresh
// pages fault in one by one. A nested call, while the thread's object is in
// use, gets a fresh object of its own; an object grown past what is worth
// holding goes when its user says so.

#include <memory>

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
