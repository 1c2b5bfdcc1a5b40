/*
 * Draws the answers to load requests on a thread of its own. Submit appends a job under the mutex
 * and wakes the thread; Run takes the jobs in that order and has Answer post each outcome with the
 * time it falls due. The counts of submitted and answered jobs let WaitIdle tell when the thread
 * has caught up.
 */
#include "ads/LoadWorker.h"

#include <cmath>

namespace Engine::Ads {

namespace {
constexpr size_t kJobRoom = 32;
}

LoadWorker::LoadWorker(CallbackQueue& out, uint32_t seed)
    : out_(out), random_(seed), jobs_(Reserved(kJobRoom)), thread_([this] { Run(); }) {}

std::vector<LoadJob> LoadWorker::Reserved(size_t room) {
    std::vector<LoadJob> jobs;
    jobs.reserve(room);
    return jobs;
}

// Jobs still waiting are answered before the join returns, so the queue must outlive the worker.
LoadWorker::~LoadWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void LoadWorker::Submit(LoadJob job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++submitted_;
    }
    wake_.notify_one();
}

void LoadWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return answered_ == submitted_; });
}

void LoadWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || next_ < jobs_.size(); });
        if (next_ == jobs_.size()) return;  // stopping, with nothing left to answer
        // A copy, since a Submit during the unlocked stretch may move the storage.
        const LoadJob job = jobs_[next_++];
        if (next_ == jobs_.size()) {
            jobs_.clear();
            next_ = 0;
        }
        lock.unlock();
        Answer(job);
        lock.lock();
        ++answered_;
        idle_.notify_all();
    }
}

// For example, a raw 0x80000000 becomes 8388608 / 16777216 = 0.5.
double LoadWorker::Uniform() {
    // 24 bits of the generator: the same numbers with every standard library.
    return double(random_() >> 8) / double(1u << 24);
}

double LoadWorker::Draw(const Range& range) {
    const double u = Uniform();
    return range.min + (range.max - range.min) * u;
}

void LoadWorker::Answer(const LoadJob& job) {
    // A reseed posts nothing, yet Run counts it as answered, so WaitIdle covers it too.
    if (job.reseed) {
        random_.seed(*job.reseed);
        return;
    }
    Delivery d;
    d.order = job.order;
    if (job.initLatency) {
        d.due = job.requestedAt + *job.initLatency;
        d.what = LoadOutcome{true, 0, false};
        out_.Post(std::move(d));
        return;
    }
    // Every draw is made whatever the earlier ones gave, so one answer never shifts the
    // numbers of the next.
    const Draws& s = job.draws;
    LoadOutcome outcome;
    outcome.filled = Uniform() < s.fill;
    const double latency = Draw(s.latency);
    // In millionths: a drawn 0.0025 becomes 2500.
    outcome.valueMicros = std::llround(Draw(s.value) * 1e6);
    outcome.failsToPresent = Uniform() < s.presentFailRate;
    d.due = job.requestedAt + latency;
    d.what = outcome;
    out_.Post(std::move(d));
}

}  // namespace Engine::Ads
