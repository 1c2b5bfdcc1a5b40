#pragma once
// The network's side of the service: a thread that answers load requests with what the
// settings make of them (filled or not, after which latency, what the impression pays,
// whether it will fail to present) and posts each answer to the callback queue, keyed to
// the time it falls due. It touches nothing of the game; its random source is its own and
// is drawn in request order, so the answers are the same for a seed however the threads
// are scheduled.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "ads/CallbackQueue.h"
#include "engine/ads/AdSettings.h"

namespace Engine::Ads {

// What a load's answer is drawn from: the numbers of its kind's settings.
struct Draws {
    double fill = 1;
    Range latency;
    Range value;
    double presentFailRate = 0;
};

struct LoadJob {
    uint64_t order = 0;
    double requestedAt = 0;
    Draws draws;                        // for a load
    std::optional<double> initLatency;  // set for the initialisation instead
    std::optional<uint32_t> reseed;     // set to restart the random source instead
};

class LoadWorker {
  public:
    LoadWorker(CallbackQueue& out, uint32_t seed);
    ~LoadWorker();
    LoadWorker(const LoadWorker&) = delete;
    LoadWorker& operator=(const LoadWorker&) = delete;

    void Submit(LoadJob job);
    // Until every job submitted so far has been answered.
    void WaitIdle();

  private:
    static std::vector<LoadJob> Reserved(size_t room);
    void Run();
    void Answer(const LoadJob& job);
    double Uniform();  // [0, 1)
    double Draw(const Range& range);

    CallbackQueue& out_;
    std::mt19937 random_;  // worker thread only
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<LoadJob> jobs_;  // kept storage: jobs_[next_] is the next to answer
    size_t next_ = 0;
    uint64_t submitted_ = 0, answered_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the rest exists
};

}  // namespace Engine::Ads
