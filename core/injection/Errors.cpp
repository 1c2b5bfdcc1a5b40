/*
 * Builds the injection errors' messages around the dotted type name; NotFoundError also keeps the
 * type itself, so a handler can read it without parsing text.
 */
#include "core/injection/Errors.h"

#include "core/TypeName.h"

namespace Injection {

NotFoundError::NotFoundError(std::type_index type)
    : std::out_of_range("Injection: no object of type " + Game::Core::TypeName(type) +
                        " is installed in the context"),
      type_(type) {}

EmptyFieldError::EmptyFieldError(std::type_index type)
    : std::logic_error("Injection: the field of type " + Game::Core::TypeName(type) +
                       " is empty (not injected, or its object was destroyed)") {}

}  // namespace Injection
