#include "foundation/system/ThreadWrapper.h"

#include <chrono>

int g_tr_cnt = Thread::Count();
thread_local int g_trI = -1;

bool Thread::Create(Fnc fnc, void* arg) {
    Join(nullptr);
    th = std::make_unique<std::thread>(fnc, arg);
    return true;
}

bool Thread::Join(int* result) {
    if (!th || !th->joinable())
        return false;
    th->join();
    th.reset();
    if (result)
        *result = 0;
    return true;
}

bool Thread::operator==(const Thread& o) const {
    if (!th || !o.th)
        return !th && !o.th;
    return th->get_id() == o.th->get_id();
}

bool Thread::Sleep(unsigned ms, unsigned* left) {
    if (ms == 0) {
        if (left)
            *left = 0;
        return true;
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const auto passed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    if (left)
        *left = passed < int64_t(ms) ? unsigned(int64_t(ms) - passed) : 0u;
    return true;
}

void Thread::_Yield() {
    std::this_thread::yield();
}

namespace {
std::atomic<Thread::CountFunc> s_countFunc{nullptr};
}  // namespace

int Thread::PlatfCount() {
    if (const CountFunc f = s_countFunc.load())
        return f();
    return int(std::thread::hardware_concurrency());
}

int Thread::Count() {
    const int n = PlatfCount();
    return n < 1 ? 1 : n;
}

void Thread::SetCountFunc(CountFunc func) {
    s_countFunc.store(func);
}

Thread::CountFunc Thread::GetCountFunc() {
    return s_countFunc.load();
}

bool BThread::Start() {
    finished = false;
    running = true;
    return thread.Create(&BThread::MainThreadFunc, this);
}

int BThread::MainThreadFunc(void* obj) {
    BThread* b = static_cast<BThread*>(obj);
    b->running = true;
    const int r = b->Main();
    b->running = false;
    b->finished = true;
    return r;
}

bool BThread::StartDebug() {
    finished = false;
    Main();
    return true;
}

int BThread::WaitForEnd() {
    if (!running && !thread.IsThread())
        return 0;
    thread.Join(nullptr);
    finished = true;
    running = false;
    return 0;
}
