#pragma once
// Threads, recursive mutexes, the long-lived background thread and the
// worker split of an index range over the processor threads.
//
// The plug-in runs on the host's thread. Workers of the pool split an index
// range and finish before the call that handed them their runs returns; a
// background thread (BThread) lives as long as its owner.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/ArrayHelpers.h"

// Number of threads of the evaluation in progress: the processor threads of
// the machine at static initialisation, then rewritten by every worker split
// (1 when it runs alone). Written only by the thread that runs the split,
// before its workers start.
extern int g_tr_cnt;

// Worker index of the calling thread: -1 outside the workers of a split (the
// host's thread included), 0, 1, ... inside a worker. Per-worker output
// buffers are picked by it.
extern thread_local int g_trI;

// A thin owner of one system thread.
class Thread {
public:
    typedef int (*Fnc)(void*);

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { Join(nullptr); }

    // Starts fnc(arg) on a new thread, after waiting for a previous one.
    // The standard library's error is raised when no thread can be had.
    bool Create(Fnc fnc, void* arg);
    // Waits for the thread and releases it; false when there is none. The
    // thread function's own result is not passed on: 0 is stored.
    bool Join(int* result);
    bool IsThread() const { return th != nullptr; }

    bool operator==(const Thread& o) const;

    // Sleeps ms milliseconds on a steady clock; left gets the requested time
    // minus the measured one (whole milliseconds), or 0 when more passed.
    static bool Sleep(unsigned ms, unsigned* left);
    static void _Yield();
    // Processor threads that can run at once (at least 1).
    static int Count();
    // The count the platform reports now, as it is (0 when it knows none):
    // the registered source's answer, else the machine's. Asked afresh by
    // every automatic worker split, since the host may change it.
    static int PlatfCount();
    // Count(), but never more than the processors the process may run on
    // (its affinity mask): workers beyond them only take turns.
    static int RunnableCount();
    // The platform's source of the count (the host binding registers one;
    // tests force a count with it); null returns to the machine's count.
    using CountFunc = int (*)();
    static void SetCountFunc(CountFunc func);
    static CountFunc GetCountFunc();

private:
    std::unique_ptr<std::thread> th;
};

// Recursive lock: the thread that holds it may take it again and it is free
// after as many unlocks as locks.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    int _Lock() {
        mtx.lock();
        return 1;
    }
    // 1 when the lock was taken, 3 when another thread holds it; never waits.
    int TryLock() { return mtx.try_lock() ? 1 : 3; }
    int Unlock() {
        mtx.unlock();
        return 1;
    }

private:
    std::recursive_mutex mtx;
};

// Base of a long-lived background thread. A derived class gives the work in
// Main; it asks its own Main to stop and calls WaitForEnd in its destructor.
class BThread {
public:
    BThread() = default;
    BThread(const BThread&) = delete;
    BThread& operator=(const BThread&) = delete;
    virtual ~BThread() = default;

    // Runs Main on a new thread.
    virtual bool Start();
    // Runs Main on the calling thread (the flags are not touched afterwards).
    virtual bool StartDebug();
    virtual int Main() = 0;

    static int MainThreadFunc(void* obj);
    // Joins the thread; at once when it never ran.
    int WaitForEnd();

    bool IsFinished() const { return finished.load(); }
    bool IsRunning() const { return running.load(); }

protected:
    std::atomic<bool> finished{false};
    Thread thread;
    std::atomic<bool> running{false};
};

// The process's worker threads: started on first need, one more each time a
// split asks for more than are running (at most kMaxWorkers), and kept until
// the process ends, so that a split costs a wake-up instead of a thread
// start. Run hands out jobs 0 .. n - 1, each to a worker whose g_trI reads
// the job's number while it runs (job j to the same worker thread split
// after split unless that one is late, so that its allocations come from
// the same heap arena),
// and returns once all are done; an
// exception a job throws is thrown again on the caller after the others
// finished. One split runs at a time (a second caller waits its turn); a
// split asked for from a worker runs its jobs on that worker, one by one.
class WorkerPool {
public:
    // Workers one split may use: more reported processor threads only
    // cost wake-ups and cut the runs too short to gain.
    static constexpr int kMaxWorkers = 32;
    using Job = void (*)(void* arg, int j);
    static void Run(int n, Job job, void* arg);
    // Workers started so far (for tests).
    static int Started();
};

// Worker split of an index range. The evaluation object T gives:
//   int  TrSize() const               size of its index range;
//   bool TrIsAlone(int n) const       its rule for running alone when the
//                                     thread count is automatic;
//   void EvalTR(const Interval& r)    evaluates a run of indices into the
//                                     output chosen by g_trI;
// and optionally
//   void AllocTR(int cnt)             one output buffer per worker;
//   void EndTR()                      merges the worker buffers into the main
//                                     one when g_tr_cnt is 2 or more.

// Entry of one worker: takes its number and evaluates its run.
template <class T>
int TrFnc(T* t, int j, Interval r) {
    g_trI = j;
    t->EvalTR(r);
    return 0;
}

// Runs T's evaluation on threads (-1: automatic count, at most
// WorkerPool::kMaxWorkers) of the worker pool and waits for them before the
// constructor returns.
template <class T>
class TrEvalClass {
public:
    TrEvalClass(T& t, int threads) { Run(t, threads); }

    // Length of every run but the last: the ceiling of n / c. Integer
    // arithmetic keeps it exact for ranges beyond float precision, so the
    // runs never miss an index nor need a worker beyond c.
    static int Chunk(int n, int c) {
        if (n <= 0 || c <= 0)
            return 0;
        return int((int64_t(n) + c - 1) / c);
    }

private:
    struct Split {
        T* t;
        int n, chunk;
    };
    static void Job(void* arg, int j) {
        const Split& s = *static_cast<const Split*>(arg);
        const int start = s.chunk * j;
        TrFnc<T>(s.t, j, Interval(start, s.chunk < s.n - start ? s.chunk : s.n - start));
    }
    static void Alone(T& t, int n) {
        t.EvalTR(Interval(0, n));
        End(t);
    }
    static void End(T& t) {
        if constexpr (requires { t.EndTR(); })
            t.EndTR();
    }

    static void Run(T& t, int threads) {
        const int n = t.TrSize();
        if (threads == -1) {
            if (t.TrIsAlone(n)) {
                g_tr_cnt = 1;
                Alone(t, n);
                return;
            }
            threads = Thread::PlatfCount();
        }
        if (threads < 1)
            threads = 1;
        if (threads > WorkerPool::kMaxWorkers)
            threads = WorkerPool::kMaxWorkers;
        g_tr_cnt = threads;
        if (threads < 2) {
            Alone(t, n);
            return;
        }
        if constexpr (requires { t.AllocTR(threads); })
            t.AllocTR(threads);
        // The runs that hold indices: the last may end the range early.
        const int k = Chunk(n, threads);
        int used = 0;
        while (used < threads && int64_t(k) * used < n)
            ++used;
        Split s{&t, n, k};
        WorkerPool::Run(used, &TrEvalClass::Job, &s);
        End(t);
    }
};
