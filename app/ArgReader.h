#pragma once
// Reads a command line option by option, for the game's and simulate's parsers alike: the
// option at hand, the value after it, and numbers that must be read whole.

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace App {

// True when the whole of `text` is a number of type T (no sign of '+', no spaces, no rest).
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Whether `path` names an existing folder, where a file was asked for.
bool IsFolder(const std::string& path);

class ArgReader {
  public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next option; false past the last one.
    bool Next() { return ++at_ < args_.size(); }
    const std::string& Option() const { return args_[at_]; }

    // Takes the value after the option into `out`; false, taking nothing, when there is none
    // or the next word is itself an option ("--...").
    bool Value(std::string& out);
    // The value read whole as a number; false when it is missing or not a number.
    template <class T>
    bool Number(T& out) {
        std::string text;
        return Value(text) && ParseNumber(text, out);
    }

  private:
    const std::vector<std::string>& args_;
    size_t at_ = size_t(-1);
};

}  // namespace App
