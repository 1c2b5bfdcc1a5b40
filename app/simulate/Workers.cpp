/*
 * Spreads the planned games over child processes and gathers their results over pipes, one text
 * line per game each way. RunWorkers is the parent: it spawns workers, hands each a game, polls
 * for answers and turns a lost or overdue worker into a result for its game. ServeGames is the
 * loop on the child's side, and EncodeGame and DecodeGame fix the request format both share.
 * Results are stored by plan position, so the order in which workers finish does not matter.
 */
#include "app/simulate/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace App::Simulate {
namespace {
using Clock = std::chrono::steady_clock;

// A slot that RunWorkers reuses for successive processes. A pid of -1 marks a slot without a
// process, and both descriptors are the parent's ends of the pipes.
struct Worker {
    pid_t pid = -1;
    int in = -1;   // the worker's stdin
    int out = -1;  // the worker's stdout
    std::string buffer;
    int game = -1;  // index into the plan of the game it plays; -1 while idle
    Clock::time_point since;
};

// Resetting to -1 makes a second call harmless; otherwise it could close an unrelated file that
// had since received the same number.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

Worker Spawn(const WorkerLaunch& launch) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    // The argument list is built before the fork, leaving the child only system calls until exec.
    // The pointers refer into these strings, so the vector must not change once they are taken.
    std::vector<std::string> argv{launch.program};
    argv.insert(argv.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // A group of its own, so that stopping a worker stops whatever it started too.
        setpgid(0, 0);
        // The pipes become the child's stdin and stdout, while stderr stays shared with the
        // parent. The originals must be closed: a child still holding the write end of its own
        // input would never see it end.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        execv(cargv[0], cargv.data());
        // Reached only if exec failed. _exit leaves the stdio buffers copied from the parent
        // unflushed, and the parent sees exit code 127.
        _exit(127);
    }
    // Parent and child both set the group, so it exists whichever runs first; killing by negative
    // pid depends on it.
    setpgid(pid, pid);
    // The child's ends must be closed here too, or reading its output would never report the end
    // after it dies.
    close(toChild[0]);
    close(fromChild[1]);
    // The parent's ends do not leak into the next workers it starts.
    fcntl(toChild[1], F_SETFD, FD_CLOEXEC);
    fcntl(fromChild[0], F_SETFD, FD_CLOEXEC);
    Worker w;
    w.pid = pid;
    w.in = toChild[1];
    w.out = fromChild[0];
    return w;
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status))
        return "the worker died of signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status))
        return "the worker exited with code " + std::to_string(WEXITSTATUS(status));
    return "the worker ended";
}

// A pipe may accept only part of the text, so the rest is sent in further rounds. Returns false
// when the reader is gone, which requires SIGPIPE to be ignored, as RunWorkers arranges; by
// default the signal would end the process.
bool Send(Worker& w, const std::string& line) {
    const std::string text = line + "\n";
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(w.in, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}
}  // namespace

// Six fields separated by blanks, read back by DecodeGame in the same order. The stream's default
// precision carries six significant digits of the skill.
std::string EncodeGame(const GameSpec& g) {
    std::ostringstream out;
    out << g.id << ' ' << g.level << ' ' << int(g.mode) << ' ' << g.index << ' ' << g.seed << ' '
        << g.skill;
    return out.str();
}

bool DecodeGame(const std::string& line, GameSpec& g) {
    std::istringstream in(line);
    int mode;
    if (!(in >> g.id >> g.level >> mode >> g.index >> g.seed >> g.skill)) return false;
    // Checked before the cast so that no number outside the two modes becomes a Role. On failure
    // the spec may already be partly overwritten.
    if (mode != int(Bots::Role::Hide) && mode != int(Bots::Role::Seek)) return false;
    g.mode = Bots::Role(mode);
    return true;
}

int ServeGames(const GameSetting& setting) {
    std::string line;
    // Ends normally once the parent closes the pipe, which is how RunWorkers dismisses a worker.
    while (std::getline(std::cin, line)) {
        GameSpec game;
        if (!DecodeGame(line, game)) {
            std::cerr << "hideseek simulate --worker: expected a game, got \"" << line << "\"\n";
            return 2;
        }
        // Output to a pipe is buffered, so without the flush the parent could wait for a finished
        // game until its time limit.
        std::cout << PlayGame(game, setting).Encode() << '\n' << std::flush;
    }
    return 0;
}

std::vector<GameResult> RunWorkers(const WorkerLaunch& launch, int count,
                                   const std::vector<GameSpec>& games,
                                   const std::function<void(int done)>& progress) {
    // A worker gone is seen when its pipe closes, not by a signal that ends this process.
    signal(SIGPIPE, SIG_IGN);
    std::vector<GameResult> results(games.size());
    std::vector<bool> have(games.size(), false);
    size_t next = 0;
    int done = 0;
    std::vector<Worker> workers;
    // Every outcome passes through here exactly once per game, since the main loop ends on this
    // count. The id is taken from the plan, whatever the worker's answer said.
    auto finish = [&](int game, GameResult result) {
        result.id = games[size_t(game)].id;
        results[size_t(game)] = std::move(result);
        have[size_t(game)] = true;
        ++done;
        progress(done);
    };
    auto fail = [&](int game, GameResult::Status status, std::string what) {
        GameResult r;
        r.status = status;
        r.problem = std::move(what);
        finish(game, std::move(r));
    };
    // Gives an idle worker its next game; false when there is none left.
    auto feed = [&](Worker& w) {
        while (next < games.size()) {
            // Claims the game first and gives it back if sending fails, so it is neither lost nor
            // played twice. The worker then stays idle until its closed output is noticed and it
            // is replaced.
            const int game = int(next++);
            if (Send(w, EncodeGame(games[size_t(game)]))) {
                w.game = game;
                w.since = Clock::now();
                return true;
            }
            // The worker is gone already; the game goes to another.
            --next;
            return false;
        }
        return false;
    };
    // No more workers than games: 8 requested for 3 games starts 3. An empty plan still starts
    // one, which is dismissed at the end.
    const int wanted = std::max(1, std::min<int>(count, int(games.size())));
    for (int i = 0; i < wanted; ++i) {
        workers.push_back(Spawn(launch));
        feed(workers.back());
    }
    // Closing the input comes first, because a worker waiting for a game leaves only when its
    // input ends, and waitpid blocks until it has left. An overdue worker may never read again, so
    // its whole group is killed before the wait. A game still assigned gets a failure here; after
    // an answer there is none, and nothing more is recorded.
    auto end = [&](Worker& w, const std::string& why, bool killed) {
        CloseFd(w.in);
        CloseFd(w.out);
        int status = 0;
        if (killed) kill(-w.pid, SIGKILL);
        waitpid(w.pid, &status, 0);
        if (w.game >= 0)
            fail(w.game, killed ? GameResult::Status::Hung : GameResult::Status::Failed,
                 why.empty() ? HowItEnded(status) : why);
        w.game = -1;
        w.pid = -1;
    };
    while (done < int(games.size())) {
        // Rebuilt each round because slots change processes, with entry i belonging to worker i. A
        // slot without a process has descriptor -1, which poll skips.
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            fds.push_back({w.out, POLLIN, 0});
        // The 200 ms timeout lets the time limit below be checked even when no worker writes
        // anything.
        const int ready = poll(fds.data(), fds.size(), 200);
        if (ready < 0 && errno != EINTR)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        for (size_t i = 0; i < workers.size(); ++i) {
            Worker& w = workers[i];
            if (w.pid < 0) continue;
            bool closed = false;
            // One read per round, which does not block after these events. After a hang-up,
            // remaining data is still delivered before the read returns 0.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char chunk[4096];
                const ssize_t n = read(w.out, chunk, sizeof chunk);
                if (n > 0)
                    w.buffer.append(chunk, size_t(n));
                else if (n == 0 || errno != EINTR)
                    closed = true;
            }
            bool answered = false;
            // An answer may arrive in pieces, so text waits in the buffer until its line break.
            // This runs before the closed check, so an answer that came just before the worker's
            // exit still counts.
            for (size_t at; !answered && (at = w.buffer.find('\n')) != std::string::npos;) {
                const std::string line = w.buffer.substr(0, at);
                w.buffer.erase(0, at + 1);
                std::optional<GameResult> r = GameResult::Decode(line);
                if (w.game < 0) continue;
                const int game = w.game;
                // Cleared before the result is recorded, or end would report the same game again
                // as failed.
                w.game = -1;
                if (r)
                    finish(game, *r);
                else
                    fail(game, GameResult::Status::Failed, "the worker answered \"" + line + "\"");
                answered = true;
            }
            // One game per worker, at about a sixth of the throughput: process-wide state left
            // by earlier games must never tip a game's close calls, or the report would hang
            // on which games each worker happened to get. A worker told nothing more ends; a
            // new one follows.
            if (answered) {
                end(w, "", false);
            } else if (closed) {
                // Closed without an answer: the game in hand, if there is one, fails with the exit
                // code or signal as its reason.
                end(w, "", false);
            } else if (w.game >= 0 &&
                       std::chrono::duration<double>(Clock::now() - w.since).count() >
                           launch.wallLimitSeconds) {
                end(w,
                    "no answer within " + std::to_string(int(launch.wallLimitSeconds)) +
                        " s of wall-clock time",
                    true);
            }
            // A worker lost while games remain is replaced.
            if (w.pid < 0 && next < games.size()) {
                w = Spawn(launch);
                feed(w);
            }
        }
        // A quiet round still calls back with the unchanged count, so a display can refresh its
        // time.
        if (ready == 0) progress(done);
    }
    // Workers left now have no game, so closing their input is enough; waiting for them leaves no
    // zombie processes.
    for (Worker& w : workers)
        if (w.pid >= 0) end(w, "", false);
    return results;
}

}  // namespace App::Simulate
