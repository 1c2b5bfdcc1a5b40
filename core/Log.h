#pragma once
// The game's logging front end over the engine's log console.

#include <exception>
#include <initializer_list>
#include <string_view>

namespace Game {

class Log {
  public:
    // An ordinary entry.
    static void Info(std::string_view message);
    // One entry of `pieces` joined, made without a string of its own.
    static void Info(std::initializer_list<std::string_view> pieces);
    // An error entry: the exception's type name and message.
    static void Exception(const std::exception& exception);
};

}  // namespace Game
