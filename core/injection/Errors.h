#pragma once
// The errors of injection. Both propagate to the frame loop, which logs them.

#include <stdexcept>
#include <typeindex>

namespace Injection {

// No object is installed under the requested type (a Get, or a marked field being filled).
class NotFoundError : public std::out_of_range {
  public:
    explicit NotFoundError(std::type_index type);
    std::type_index Type() const { return type_; }

  private:
    std::type_index type_;
};

// A marked field was used while empty: never injected, or its scene object is destroyed.
class EmptyFieldError : public std::logic_error {
  public:
    explicit EmptyFieldError(std::type_index type);
};

}  // namespace Injection
