#include "foundation/system/ThreadWrapper.h"

#include <chrono>
#include <condition_variable>
#include <exception>

#ifdef __linux__
#include <sched.h>
#endif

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

int Thread::RunnableCount() {
    int n = Count();
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed >= 1 && allowed < n)
            n = allowed;
    }
#endif
    return n;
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

namespace {

// Set on the pool's own threads: a split asked for there runs in place.
thread_local bool t_inPool = false;

// Workers wait for a split, each runs the jobs of its own number (worker w
// jobs w, w + S, ... for S workers started), then any job no worker has
// begun yet, and the last to finish wakes the caller. So job j of every
// split runs on the same thread unless that one is late, and what a job
// allocates comes from the heap arena where the memory of the last split's
// job went back when it was freed: jobs taken by whichever worker woke
// first faulted in fresh pages split after split. A late worker's job taken
// by another is mostly one that finds its work gone (the jobs that take
// runs from a shared counter), so the caller never waits for every worker
// to wake.
class Pool {
public:
    ~Pool() {
        {
            std::lock_guard<std::mutex> l(m_m);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    void Run(int n, WorkerPool::Job job, void* arg) {
        std::lock_guard<std::mutex> turn(m_turn);
        std::unique_lock<std::mutex> l(m_m);
        const size_t want = size_t(n < WorkerPool::kMaxWorkers ? n : WorkerPool::kMaxWorkers);
        while (m_threads.size() < want) {
            const size_t w = m_threads.size();
            m_threads.emplace_back([this, w] { Loop(int(w)); });
        }
        m_job = job;
        m_arg = arg;
        m_n = n;
        m_stride = int(m_threads.size());
        m_begun.assign(size_t(n), 0);
        m_any = 0;
        m_left = n;
        ++m_split;
        m_error = nullptr;
        l.unlock();
        m_work.notify_all();
        l.lock();
        m_done.wait(l, [this] { return m_left == 0; });
        const std::exception_ptr e = m_error;
        m_error = nullptr;
        m_job = nullptr;
        m_arg = nullptr;
        m_n = 0;
        l.unlock();
        if (e)
            std::rethrow_exception(e);
    }

    int Started() {
        std::lock_guard<std::mutex> l(m_m);
        return int(m_threads.size());
    }

private:
    void Loop(int w) {
        t_inPool = true;
        uint64_t seen = 0;
        std::unique_lock<std::mutex> l(m_m);
        for (;;) {
            m_work.wait(l, [&] { return m_stop || m_split != seen; });
            if (m_stop)
                return;
            seen = m_split;
            int own = w;
            for (int j; (j = NextJob(own)) >= 0;) {
                m_begun[size_t(j)] = 1;
                const WorkerPool::Job job = m_job;
                void* const arg = m_arg;
                l.unlock();
                std::exception_ptr e;
                g_trI = j;
                try {
                    job(arg, j);
                } catch (...) {
                    e = std::current_exception();
                }
                g_trI = -1;
                l.lock();
                if (e && !m_error)
                    m_error = e;
                if (--m_left == 0)
                    m_done.notify_all();
            }
        }
    }

    // Under m_m: the worker's next job of its own not begun (own steps
    // over its jobs once a split), else the first of any (m_any steps over
    // the jobs once a split); -1 when all have begun.
    int NextJob(int& own) {
        while (own < m_n && m_begun[size_t(own)])
            own += m_stride;
        if (own < m_n)
            return own;
        while (m_any < m_n && m_begun[size_t(m_any)])
            ++m_any;
        return m_any < m_n ? m_any : -1;
    }

    std::mutex m_turn;  // one split at a time
    std::mutex m_m;     // everything below
    std::condition_variable m_work, m_done;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
    WorkerPool::Job m_job = nullptr;
    void* m_arg = nullptr;
    int m_n = 0, m_stride = 1, m_left = 0, m_any = 0;
    uint64_t m_split = 0;                // splits handed out so far
    std::vector<unsigned char> m_begun;  // per job of the split: taken by a worker
    std::exception_ptr m_error;
};

Pool& ThePool() {
    static Pool s_pool;
    return s_pool;
}

}  // namespace

void WorkerPool::Run(int n, Job job, void* arg) {
    if (n <= 0 || !job)
        return;
    if (t_inPool) {
        struct Restore {
            int outer;
            ~Restore() { g_trI = outer; }
        } restore{g_trI};
        for (int j = 0; j < n; ++j) {
            g_trI = j;
            job(arg, j);
        }
        return;
    }
    ThePool().Run(n, job, arg);
}

int WorkerPool::Started() {
    return ThePool().Started();
}
