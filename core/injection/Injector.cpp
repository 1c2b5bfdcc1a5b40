#include "core/injection/Injector.h"

#include "core/injection/Context.h"

namespace Injection {

Injector::Injector(Context& context) : _context(&context) {
    _fieldsMap.reserve(kInitialCapacity);
}

const std::vector<detail::FieldInfo>& Injector::FieldsOf(Injectable& value, const void* complete) {
    std::type_index type(typeid(value));
    auto found = _fieldsMap.find(type);
    if (found != _fieldsMap.end()) return found->second;
    std::vector<detail::FieldInfo> fields;
    FieldList list(complete, fields);
    value.DeclareInjections(list);
    return _fieldsMap.emplace(type, std::move(fields)).first->second;
}

void Injector::Inject(Injectable& value) {
    // Offsets are taken from the complete object, whose layout is fixed per run-time class.
    char* complete = static_cast<char*>(dynamic_cast<void*>(&value));
    for (const detail::FieldInfo& field : FieldsOf(value, complete)) {
        const Entry* entry = _context->Find(field.type);
        if (!entry) throw NotFoundError(field.type);
        field.assign(complete + field.offset, *entry);
    }
}

}  // namespace Injection
