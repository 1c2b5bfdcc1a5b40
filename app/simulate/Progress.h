#pragma once
// How far a simulation has got: on a terminal a bar redrawn in place (games done, games per
// second, time left); otherwise a plain line now and then.

#include <chrono>
#include <cstdio>

namespace App::Simulate {

class Progress {
  public:
    Progress(int total, std::FILE* out);
    void Update(int done);
    // The last state, and a line break on a terminal.
    void Finish(int done);
    double ElapsedSeconds() const;

  private:
    void Draw(int done);

    int total_;
    std::FILE* out_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
    int lastDone_ = -1;
};

}  // namespace App::Simulate
