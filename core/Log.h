#pragma once
// The game's logging front end over the engine's log console.

#include <exception>
#include <string_view>

namespace Game {

class Log {
  public:
    // An ordinary entry.
    static void Info(std::string_view message);
    // An error entry: the exception's type name and message.
    static void Exception(const std::exception& exception);
};

}  // namespace Game
