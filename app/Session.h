#pragma once
// What every run mode shares: content, stored progress, seed, the game's scenes, and the
// first scene. Ends with the store saved.

#include "app/Options.h"

namespace App {

class Session {
public:
    // Throws with a readable message when the content cannot be set up.
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the shell scene (or the --scene level alone) and starts scripted input.
    void Begin();
    // Frames the options ask for; `fallback` when they name none.
    int FrameBudget(int fallback) const;

private:
    Options options_;
};

}  // namespace App
