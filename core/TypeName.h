#pragma once
// Readable type names for log lines and error messages.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Game::Core {

// The C++ name: "Game::States::GameMenuState".
std::string DemangledName(const std::type_info& type);
std::string DemangledName(std::type_index type);
// The full name with dots between namespaces: "Game.States.GameMenuState".
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Game::Core
