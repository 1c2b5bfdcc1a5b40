#include "core/Log.h"

#include <typeinfo>

#include "core/TypeName.h"
#include "engine/Log.h"

namespace Game {

void Log::Info(std::string_view message) {
    Engine::LogConsole::Info(message);
}

void Log::Info(std::initializer_list<std::string_view> pieces) {
    Engine::LogConsole::Info(pieces);
}

void Log::Exception(const std::exception& exception) {
    // The same form as the errors the frame loop logs.
    Engine::LogConsole::Exception(Core::DemangledName(typeid(exception)), exception.what());
}

}  // namespace Game
