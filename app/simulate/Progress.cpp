/*
 * Reports how many games are done, either as a bar redrawn in place on a terminal or as separate
 * lines elsewhere. Update decides whether enough time has passed and Draw writes; Draw also
 * records the time and count that the next Update compares against. Finish skips that check, so
 * the closing state is shown even right after another redraw.
 */
#include "app/simulate/Progress.h"

#include <unistd.h>

#include <string>

namespace App::Simulate {
namespace {
constexpr int kBarWidth = 30;
// A terminal's bar is redrawn at most this often; plain lines come this far apart.
constexpr double kRedraw = 0.2, kPlainEvery = 5.0;

std::string Clock(double seconds) {
    // Rounds to the nearest second before choosing units, so 59.6 becomes 60 and prints as
    // "1m00s", not "60s".
    const long s = long(seconds + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ldm%02lds", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lds", s);
    return text;
}
}  // namespace

Progress::Progress(int total, std::FILE* out)
    : total_(total),
      out_(out),
      terminal_(isatty(fileno(out)) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

double Progress::ElapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::Update(int done) {
    const double sinceDrawn =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lastDrawn_).count();
    // An unchanged count is still redrawn once a second on a terminal, because the rate and time
    // left change with the clock.
    if (done == lastDone_ && sinceDrawn < (terminal_ ? 1.0 : kPlainEvery)) return;
    if (sinceDrawn < (terminal_ ? kRedraw : kPlainEvery)) return;
    Draw(done);
}

void Progress::Finish(int done) {
    Draw(done);
    if (terminal_) std::fputc('\n', out_);
    std::fflush(out_);
}

void Progress::Draw(int done) {
    lastDrawn_ = std::chrono::steady_clock::now();
    lastDone_ = done;
    const double elapsed = ElapsedSeconds();
    // The average since the start, so the estimate reacts slowly when speed changes.
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const std::string left =
        rate > 0 ? Clock((total_ - done) / rate) + " left" : "time left unknown";
    if (terminal_) {
        // Integer division rounds down: 45 of 100 games fills 13 of 30 cells. An empty run shows a
        // full bar instead of dividing by zero.
        const int filled = total_ ? kBarWidth * done / total_ : kBarWidth;
        std::string bar(size_t(filled), '#');
        bar.resize(kBarWidth, '.');
        std::fprintf(out_, "\r[%s] %d/%d games  %.1f games/s  %s   ", bar.c_str(), done, total_,
                     rate, left.c_str());
    } else {
        std::fprintf(out_, "simulate: %d/%d games, %.1f games/s, %s\n", done, total_, rate,
                     left.c_str());
    }
    std::fflush(out_);
}

}  // namespace App::Simulate
