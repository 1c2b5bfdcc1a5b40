#include "core/injection/Injector.h"

#include "core/injection/Context.h"

namespace Injection {

// A class declares a few fields; four each on average is room enough.
constexpr size_t kFieldsPerClass = 4;

Injector::Injector(Context& context) : _context(&context) {
    _fieldsMap.reserve(kInitialCapacity);
    _fields.reserve(kInitialCapacity * kFieldsPerClass);
}

std::span<const detail::FieldInfo> Injector::FieldsOf(Injectable& value, const void* complete) {
    std::type_index type(typeid(value));
    for (const Declared& d : _fieldsMap)
        if (d.type == type) return {_fields.data() + d.first, d.count};
    const size_t first = _fields.size();
    FieldList list(complete, _fields);
    value.DeclareInjections(list);
    _fieldsMap.push_back({type, first, _fields.size() - first});
    return {_fields.data() + first, _fields.size() - first};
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
