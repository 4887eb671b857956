/*
 * Builds a mutex and an auto-reset event that work between processes, each inside its own named
 * shared mapping. Open must succeed before either can be used; until then locking and timed waits
 * answer false, and the other calls do nothing. The mutex relies on pthread's shared, robust mode,
 * while the event is a single word, 0 or 1, that waiters swap back to 0 and sleep on through the
 * futex call.
 */
#include "bridge/BridgeSync.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The mutex object: the set-up mark the creator stores last, then the mutex.
struct SharedMutex {
    uint32_t ready;
    uint32_t pad;
    pthread_mutex_t mutex;
};
constexpr uint32_t kMutexReady = 0x5354564du;

// FUTEX_WAIT sleeps only while the word still equals value, and FUTEX_WAKE wakes at most value
// waiters. Callers ignore the result, since they test the word themselves.
long Futex(uint32_t* word, int op, uint32_t value, const timespec* timeout) {
    // Not private: the word is shared between processes.
    return syscall(SYS_futex, word, op, value, timeout, nullptr, 0);
}

}  // namespace

bool BridgeMutex::Open(const std::string& name) {
    m_mutex = nullptr;
    if (!m_map.Open(name, sizeof(SharedMutex)))
        return false;
    auto* s = reinterpret_cast<SharedMutex*>(m_map.View());
    std::atomic_ref<uint32_t> ready(s->ready);
    if (m_map.Created()) {
        pthread_mutexattr_t attr;
        bool made = pthread_mutexattr_init(&attr) == 0;
        made = made && pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0 &&
               pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
               pthread_mutex_init(&s->mutex, &attr) == 0;
        pthread_mutexattr_destroy(&attr);
        if (!made) {
            m_map.Close();
            return false;
        }
        // The release store pairs with the acquire load in the opener's loop, so a process that
        // sees the mark also sees the finished mutex.
        ready.store(kMutexReady, std::memory_order_release);
    } else {
        // The creator may still be setting it up; one that died doing so
        // leaves a mutex nobody can use.
        for (int waited = 0; ready.load(std::memory_order_acquire) != kMutexReady; ++waited) {
            if (waited >= kInitWaitMs) {
                m_map.Close();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    m_mutex = &s->mutex;
    return true;
}

bool BridgeMutex::Lock() {
    if (!m_mutex)
        return false;
    auto* m = static_cast<pthread_mutex_t*>(m_mutex);
    const int rc = pthread_mutex_lock(m);
    // Without pthread_mutex_consistent, the next unlock would make the mutex permanently unusable
    // for every process.
    if (rc == EOWNERDEAD) {
        // The holder died inside its hold: what it guarded is the header,
        // whose every field the readers check, so the mutex is taken over.
        pthread_mutex_consistent(m);
        return true;
    }
    return rc == 0;
}

void BridgeMutex::Unlock() {
    if (m_mutex)
        pthread_mutex_unlock(static_cast<pthread_mutex_t*>(m_mutex));
}

bool BridgeEvent::Open(const std::string& name) {
    m_word = m_map.Open(name, sizeof(uint32_t)) ? reinterpret_cast<uint32_t*>(m_map.View()) : nullptr;
    return m_word != nullptr;
}

void BridgeEvent::Signal() {
    if (!m_word)
        return;
    // The word is set before the wake, so a woken waiter finds the signal. Setting it again while
    // it is still 1 changes nothing, which is how repeated signals merge.
    std::atomic_ref<uint32_t>(*m_word).store(1, std::memory_order_release);
    Futex(m_word, FUTEX_WAKE, 1, nullptr);
}

void BridgeEvent::Wait() {
    if (!m_word)
        return;
    std::atomic_ref<uint32_t> word(*m_word);
    // The exchange tests and clears in one step, so one signal releases one waiter. A signal
    // landing between the exchange and the futex call is not lost: the word is then 1, the kernel
    // refuses to sleep on 0, and the loop takes it.
    while (word.exchange(0, std::memory_order_acq_rel) != 1)
        Futex(m_word, FUTEX_WAIT, 0, nullptr);
}

bool BridgeEvent::WaitFor(int ms) {
    if (!m_word)
        return false;
    std::atomic_ref<uint32_t> word(*m_word);
    // A fixed end time keeps early wake-ups from lengthening the wait. A negative ms counts as 0,
    // which still takes a signal already present.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    while (word.exchange(0, std::memory_order_acq_rel) != 1) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds(0))
            return false;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // The futex timeout is relative, so it is worked out anew each round: 1.5 s left becomes 1
        // s and 500000000 ns.
        const timespec t{time_t(ns / 1000000000), long(ns % 1000000000)};
        Futex(m_word, FUTEX_WAIT, 0, &t);
    }
    return true;
}
