#pragma once
// Memory a thread keeps for its own next allocation of the same size, so that
// memory freed and made again is not faulted in fresh. Bounded in pieces and
// bytes; what does not fit, and what is left at the thread's end, goes back
// through Release. Never shared between threads.

#include <cstddef>

template <int MaxCount, size_t MaxBytes, void (*Release)(void*, size_t)>
class KeptMemory {
public:
    // Kept memory of exactly bytes, or null.
    static void* Take(size_t bytes) noexcept { return Gone() ? nullptr : Own().Take(bytes); }
    // False when full or once the thread's store is gone: the caller releases
    // the memory itself.
    static bool Put(void* mem, size_t bytes) noexcept { return !Gone() && Own().Put(mem, bytes); }

    // What the thread keeps now.
    static int Count() noexcept { return Gone() ? 0 : Own().count; }
    static size_t Bytes() noexcept { return Gone() ? 0 : Own().total; }

private:
    struct Store {
        void* mem[MaxCount] = {};
        size_t bytes[MaxCount] = {};
        int count = 0;
        size_t total = 0;

        Store() = default;
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        ~Store() {
            Gone() = true;
            for (int i = 0; i < count; ++i)
                Release(mem[i], bytes[i]);
        }
        void* Take(size_t n) {
            for (int i = count - 1; i >= 0; --i)
                if (bytes[i] == n) {
                    void* m = mem[i];
                    --count;
                    mem[i] = mem[count];
                    bytes[i] = bytes[count];
                    total -= n;
                    return m;
                }
            return nullptr;
        }
        bool Put(void* m, size_t n) {
            if (count == MaxCount || n > MaxBytes - total)
                return false;
            mem[count] = m;
            bytes[count] = n;
            ++count;
            total += n;
            return true;
        }
    };

    // Plain, so still readable after the store's end at the thread's exit
    // (a stream freed by a later destructor then goes to the heap).
    static bool& Gone() noexcept {
        static thread_local bool gone = false;
        return gone;
    }
    static Store& Own() noexcept {
        static thread_local Store store;
        return store;
    }
};
