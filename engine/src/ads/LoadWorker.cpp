#include "ads/LoadWorker.h"

#include <cmath>

namespace Engine::Ads {

LoadWorker::LoadWorker(CallbackQueue& out, uint32_t seed)
    : out_(out), random_(seed), thread_([this] { Run(); }) {}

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
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, with nothing left to answer
        LoadJob job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Answer(job);
        lock.lock();
        ++answered_;
        idle_.notify_all();
    }
}

double LoadWorker::Uniform() {
    // 24 bits of the generator: the same numbers with every standard library.
    return double(random_() >> 8) / double(1u << 24);
}

double LoadWorker::Draw(const Range& range) {
    const double u = Uniform();
    return range.min + (range.max - range.min) * u;
}

void LoadWorker::Answer(const LoadJob& job) {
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
    const KindSettings& s = job.settings;
    LoadOutcome outcome;
    outcome.filled = Uniform() < s.fill;
    const double latency = Draw(s.latency);
    outcome.valueMicros = std::llround(Draw(s.value) * 1e6);
    outcome.failsToPresent = Uniform() < s.presentFailRate;
    d.due = job.requestedAt + latency;
    d.what = outcome;
    out_.Post(std::move(d));
}

}  // namespace Engine::Ads
