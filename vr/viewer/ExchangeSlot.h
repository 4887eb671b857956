#pragma once
// Hands a fixed-size plain record from one producer thread to one consumer
// thread without ever showing the consumer a half-written record: two copies
// and an atomic index of the newest. The newest record wins; a slow consumer
// skips records.
//
// CameraExchangeSlot: Publish waits only while the consumer copies the very
// copy it wants to fill; Read copies the front out.
// InputExchangeSlot: Publish never blocks on the consumer; WaitRead waits for
// the next publish after the call began, TryRead copies at once. Both fill
// and copy under the mutex, so a second publish cannot overwrite a copy being
// read. Stop wakes a waiting reader for good (the AppCore loop's end).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <type_traits>

template <class T>
class ExchangeSlotBase {
    static_assert(std::is_trivially_copyable_v<T>, "a slot carries plain records");

public:
    ExchangeSlotBase() = default;
    ExchangeSlotBase(const ExchangeSlotBase&) = delete;
    ExchangeSlotBase& operator=(const ExchangeSlotBase&) = delete;

protected:
    T m_copies[2] = {};
    std::atomic<int32_t> m_front{0};
    int32_t m_write = 1;
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

template <class T>
class CameraExchangeSlot : public ExchangeSlotBase<T> {
public:
    void Publish(const T& record) {
        std::unique_lock<std::mutex> lock(this->m_mutex);
        this->m_wake.wait(lock, [this] { return !m_busy[this->m_write].load(); });
        this->m_copies[this->m_write] = record;
        this->m_front.store(this->m_write, std::memory_order_release);
        this->m_write = 1 - this->m_write;
    }

    void Read(T& out) {
        int32_t a = 0;
        {
            // Noted and marked together, so Publish cannot start filling it.
            std::lock_guard<std::mutex> lock(this->m_mutex);
            a = this->m_front.load(std::memory_order_acquire);
            m_busy[a].store(true);
        }
        out = this->m_copies[a];
        m_busy[a].store(false);
        std::lock_guard<std::mutex> lock(this->m_mutex);
        this->m_wake.notify_one();
    }

private:
    std::atomic<bool> m_busy[2] = {false, false};
};

template <class T>
class InputExchangeSlot : public ExchangeSlotBase<T> {
public:
    void Publish(const T& record) {
        {
            std::lock_guard<std::mutex> lock(this->m_mutex);
            this->m_copies[this->m_write] = record;
            this->m_front.store(this->m_write, std::memory_order_release);
            ++m_count;
            this->m_write = 1 - this->m_write;
        }
        this->m_wake.notify_one();
    }

    // Waits for a publish after the call began; false, out untouched, once
    // the slot is stopped.
    bool WaitRead(T& out) {
        std::unique_lock<std::mutex> lock(this->m_mutex);
        const uint32_t noted = m_count;
        this->m_wake.wait(lock, [&] { return m_count != noted || m_stopped; });
        if (m_stopped)
            return false;
        out = this->m_copies[this->m_front.load(std::memory_order_acquire)];
        return true;
    }

    void TryRead(T& out) {
        std::lock_guard<std::mutex> lock(this->m_mutex);
        out = this->m_copies[this->m_front.load(std::memory_order_acquire)];
    }

    // Ends every wait, now and later.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(this->m_mutex);
            m_stopped = true;
        }
        this->m_wake.notify_all();
    }

private:
    uint32_t m_count = 0;
    bool m_stopped = false;
};
