#pragma once
// What every run mode shares: content, stored progress, seed, the game's scenes, and the
// first scene. Ends with the store saved. Every run logs its seed ("Seed N"), so that any
// run can be repeated with --seed N.

#include <cstdint>
#include <stdexcept>

#include "app/Options.h"

namespace App {

// A command-line value that the content refutes (--scene naming no level): a bad argument
// like the ones the parser finds, so the run exits with code 2.
class BadArgument : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Session {
  public:
    // Throws with a readable message when the content cannot be set up.
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the shell scene (or the --scene level alone) and starts scripted input. Throws
    // BadArgument when --scene names no level.
    void Begin();
    // Frames the options ask for; `fallback` when they name none.
    int FrameBudget(int fallback) const;

  private:
    Options options_;
    uint32_t seed_ = 0;
};

}  // namespace App
