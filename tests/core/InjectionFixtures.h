#pragma once
// Small classes shared by the injection, state and mediator tests.

#include <memory>
#include <string>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injectable.h"
#include "core/injection/Injector.h"
#include "engine/Component.h"

namespace CoreTest {

struct Config {
    int value = 0;
};
struct Model {
    std::string name;
};
struct Extra {};

// A polymorphic base and its subclass: keys are exact run-time types.
struct Service {
    virtual ~Service() = default;
    int id = 0;
};
struct SpecialService : Service {};

// A scene component that can be installed (held weakly).
class View : public Engine::Script {
  public:
    int shown = 0;
};

}  // namespace CoreTest
