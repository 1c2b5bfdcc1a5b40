/*
 * Checks how type names are written and what the game's log functions leave in the engine's
 * console. Names have two forms: TypeName joins the parts with dots, also inside template
 * arguments, while DemangledName keeps the C++ colons.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/Log.h"
#include "core/TypeName.h"
#include "engine/Log.h"

namespace Game::Probe {
template <class T>
struct Box {};
struct Thing {};
class ProbeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
}  // namespace Game::Probe

TEST(TypeNameTest, FullNamesUseDots) {
    EXPECT_EQ(Game::Core::TypeName<Game::Probe::Thing>(), "Game.Probe.Thing");
    EXPECT_EQ(Game::Core::TypeName<Game::Probe::Box<Game::Probe::Thing>>(),
              "Game.Probe.Box<Game.Probe.Thing>");
    EXPECT_EQ(Game::Core::DemangledName(typeid(Game::Probe::Thing)), "Game::Probe::Thing");
    EXPECT_EQ(Game::Core::TypeName<int>(), "int");
}

TEST(LogTest, WritesInfoAndExceptionEntries) {
    Engine::LogConsole::SetEchoToStderr(false);
    // The console is shared and keeps earlier entries; without clearing, the count and the indexes
    // below would not hold.
    Engine::LogConsole::Clear();
    Game::Log::Info("GameStartBehaviour");
    Game::Log::Exception(Game::Probe::ProbeError("went wrong"));
    const auto& entries = Engine::LogConsole::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(entries[0].text, "GameStartBehaviour");
    EXPECT_EQ(entries[1].level, Engine::LogLevel::Exception);
    // An exception's text is its type name in the form with colons, then ": " and its message.
    EXPECT_EQ(entries[1].text, "Game::Probe::ProbeError: went wrong");
}
