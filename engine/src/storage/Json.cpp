/*
 * Implements a JSON value as a light handle: a shared document, a pointer to one node in it and
 * the path to that node. Looking up a member or element makes another handle on the same document,
 * so no tree is copied and an error can name its place. An absent member becomes a handle without
 * a node, which fails once it is read. Set and Push work on a document that no other handle
 * shares, copying the tree first where needed.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "storage/JsonImpl.h"

namespace Engine {
namespace {
// Read and Peek return references, so the null they give for a handle without content has to
// outlive the call.
const JsonTree& NullTree() {
    static const JsonTree tree;
    return tree;
}

const std::string& NoText() {
    static const std::string text;
    return text;
}

// 0.1f is kept as 0.1, not as the double nearest to the float (0.10000000149011612).
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float;
    // parsing "0.1" as a double then gives 0.1.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

std::string Found(const char* expected, const JsonTree& value) {
    return std::string("expected ") + expected + ", found " + JsonKindName(value);
}
}  // namespace

const char* JsonKindName(const JsonTree& value) {
    switch (value.type()) {
        case JsonTree::value_t::null:
            return "null";
        case JsonTree::value_t::boolean:
            return "a boolean";
        case JsonTree::value_t::number_integer:
        case JsonTree::value_t::number_unsigned:
        case JsonTree::value_t::number_float:
            return "a number";
        case JsonTree::value_t::string:
            return "a string";
        case JsonTree::value_t::array:
            return "an array";
        case JsonTree::value_t::object:
            return "an object";
        case JsonTree::value_t::binary:
            return "binary data";
        case JsonTree::value_t::discarded:
            return "nothing";
    }
    return "nothing";
}

void AppendPointerStep(std::string& path, std::string_view key) {
    path += '/';
    for (char c : key) {
        // Keys may hold the separator itself: "a/b" becomes "/a~1b" and "m~n" becomes "/m~0n", so
        // one key stays one step.
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path += c;
        }
    }
}

// Source "a.json" and path "/x/0" give "a.json: at /x/0". An empty path is the root and is shown
// as "/".
std::string JsonWhere(std::string_view source, std::string_view path) {
    std::string where;
    if (!source.empty()) {
        where += source;
        where += ": ";
    }
    where += "at ";
    where += path.empty() ? std::string_view("/") : path;
    return where;
}

// --- JsonAccess -------------------------------------------------------------------------

Json JsonAccess::Fresh(JsonTree value, std::string source, std::string path) {
    auto impl = std::make_unique<Json::Impl>();
    impl->doc = std::make_shared<JsonDocument>(JsonDocument{std::move(value), std::move(source)});
    impl->node = &impl->doc->root;
    // The path may be non-empty although the node is a root: Own passes the old path, so a copied
    // subtree still reports where it came from.
    impl->path = std::move(path);
    return Json(std::move(impl));
}

// The node must lie in the parent's document. Sharing that document keeps the node alive after the
// parent handle is gone.
Json JsonAccess::Child(const Json& parent, const JsonTree& node, std::string path) {
    auto impl = std::make_unique<Json::Impl>();
    impl->doc = parent.impl_->doc;
    impl->node = &node;
    impl->path = std::move(path);
    return Json(std::move(impl));
}

// The node stays null and the path is that of the object searched; Path adds the key when asked.
Json JsonAccess::Missing(const Json& parent, std::string_view key) {
    auto impl = std::make_unique<Json::Impl>();
    impl->doc = parent.impl_->doc;
    impl->path = parent.impl_->path;
    impl->missingKey = key;
    return Json(std::move(impl));
}

const JsonTree& JsonAccess::Read(const Json& value) {
    const Json::Impl* impl = value.impl_.get();
    // A handle without an Impl is a plain null, not a missing member, so it does not throw.
    if (!impl) return NullTree();
    if (!impl->node) {
        throw DataError(JsonWhere(impl->doc->source, impl->path) + ": missing member \"" +
                        impl->missingKey + "\"");
    }
    return *impl->node;
}

const JsonTree& JsonAccess::Peek(const Json& value) {
    const Json::Impl* impl = value.impl_.get();
    return impl && impl->node ? *impl->node : NullTree();
}

// The tree is moved out only if this handle is at the root and is the document's sole owner. A
// handle on an inner node, or one whose document is shared, gets a copy, since moving would change
// what others see. A missing member throws through Read.
JsonTree JsonAccess::Take(Json&& value) {
    Json::Impl* impl = value.impl_.get();
    if (impl && impl->node == &impl->doc->root && impl->doc.use_count() == 1) {
        return std::move(impl->doc->root);
    }
    return Read(value);
}

const std::string& JsonAccess::NodePath(const Json& value) {
    return value.impl_ ? value.impl_->path : NoText();
}

// --- construction -----------------------------------------------------------------------

Json::Json() = default;
// Null is held as no Impl at all, so impl_ has to be tested before it is used.
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : Json(JsonAccess::Fresh(value)) {}
Json::Json(Whole value) : Json(JsonAccess::Fresh(value.value)) {}
Json::Json(float value) : Json(JsonAccess::Fresh(ShortestDouble(value))) {}
Json::Json(double value) : Json(JsonAccess::Fresh(value)) {}
// A null pointer becomes an empty string, not a JSON null; a string_view cannot be built from it.
Json::Json(const char* value) : Json(std::string_view(value ? value : "")) {}
Json::Json(std::string_view value) : Json(JsonAccess::Fresh(std::string(value))) {}
Json::Json(const std::string& value) : Json(JsonAccess::Fresh(value)) {}
Json::Json(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Copies the handle but shares the document. The trees part later, in Own, when one of the handles
// is changed.
Json::Json(const Json& other)
    : impl_(other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr) {}
Json::Json(Json&& other) noexcept = default;
Json& Json::operator=(Json&& other) noexcept = default;
Json::~Json() = default;

Json& Json::operator=(const Json& other) {
    if (this != &other) impl_ = other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr;
    return *this;
}

Json Json::Object() {
    return JsonAccess::Fresh(JsonTree::object());
}
Json Json::Array() {
    return JsonAccess::Fresh(JsonTree::array());
}

// --- kinds ------------------------------------------------------------------------------

bool Json::IsMissing() const {
    return impl_ && !impl_->node;
}
// Peek makes a missing member look null here too; IsMissing tells the two apart. The other kind
// tests answer false for it instead of throwing.
bool Json::IsNull() const {
    return JsonAccess::Peek(*this).is_null();
}
bool Json::IsBool() const {
    return JsonAccess::Peek(*this).is_boolean();
}
bool Json::IsNumber() const {
    return JsonAccess::Peek(*this).is_number();
}
bool Json::IsInteger() const {
    // Tells how the number is stored, not whether it is whole: 1.0 gives false here, yet AsInt
    // accepts it.
    return JsonAccess::Peek(*this).is_number_integer();
}
bool Json::IsString() const {
    return JsonAccess::Peek(*this).is_string();
}
bool Json::IsArray() const {
    return JsonAccess::Peek(*this).is_array();
}
bool Json::IsObject() const {
    return JsonAccess::Peek(*this).is_object();
}

// --- location ---------------------------------------------------------------------------

const std::string& Json::Source() const {
    return impl_ ? impl_->doc->source : NoText();
}

std::string Json::Path() const {
    if (!impl_) return {};
    std::string path = impl_->path;
    // For key "b" missing from the object at "/a" this gives "/a/b", the place where it was looked
    // for.
    if (!impl_->node) AppendPointerStep(path, impl_->missingKey);
    return path;
}

std::string Json::Where() const {
    return JsonWhere(Source(), Path());
}

void Json::Fail(std::string_view what) const {
    throw DataError(Where() + ": " + std::string(what));
}

// --- reading ----------------------------------------------------------------------------

std::size_t Json::Size() const {
    const JsonTree& value = JsonAccess::Read(*this);
    // The library reports size 1 for a number or string and 0 for null, so those kinds are refused
    // rather than counted.
    if (!value.is_array() && !value.is_object()) Fail(Found("an array or an object", value));
    return value.size();
}

bool Json::Has(std::string_view key) const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_object()) Fail(Found("an object", value));
    return value.contains(std::string(key));
}

std::vector<std::string> Json::Keys() const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_object()) Fail(Found("an object", value));
    // The tree is an ordered one, so the keys come in document order, not sorted.
    std::vector<std::string> keys;
    keys.reserve(value.size());
    for (const auto& item : value.items())
        keys.push_back(item.key());
    return keys;
}

std::vector<Json> Json::Elements() const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_array()) Fail(Found("an array", value));
    std::vector<Json> elements;
    elements.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        elements.push_back(At(i));
    return elements;
}

// An absent key is no error yet: the result can be asked IsMissing, and throws when its value is
// read. Using this on anything but an object throws at once.
Json Json::operator[](std::string_view key) const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_object()) Fail(Found("an object", value));
    auto it = value.find(std::string(key));
    if (it == value.end()) return JsonAccess::Missing(*this, key);
    // impl_ is not null here: a handle without one reads as null and has already failed the object
    // check.
    std::string path = impl_->path;
    AppendPointerStep(path, key);
    return JsonAccess::Child(*this, *it, std::move(path));
}

Json Json::Get(std::string_view key) const {
    Json member = (*this)[key];
    // Reading the member for its check alone makes an absent key fail now instead of at first use.
    JsonAccess::Read(member);
    return member;
}

std::optional<Json> Json::TryGet(std::string_view key) const {
    Json member = (*this)[key];
    // A member that is present with the value null is returned, not turned into nullopt.
    if (member.IsMissing()) return std::nullopt;
    return member;
}

Json Json::At(std::size_t index) const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_array()) Fail(Found("an array", value));
    if (index >= value.size()) {
        Fail("index " + std::to_string(index) + " is out of range: the array has " +
             std::to_string(value.size()) + " elements");
    }
    return JsonAccess::Child(*this, value[index], impl_->path + "/" + std::to_string(index));
}

double Json::AsDouble() const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_number()) Fail(Found("a number", value));
    return value.get<double>();
}

float Json::AsFloat() const {
    return static_cast<float>(AsDouble());
}

// A number may be stored as unsigned, signed or floating, and each form needs its own range test
// before the conversion. Parsed text gives 3 as unsigned, -3 as signed and 3.0 as floating; all
// three are accepted, while 3.5 is not whole and 3000000000 is out of range.
int Json::AsInt() const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_number()) Fail(Found("a whole number", value));
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    bool whole = true;
    bool inRange = true;
    if (value.is_number_unsigned()) {
        // Compared as unsigned 64-bit, since a value above the signed maximum would turn negative
        // if read as int64.
        inRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi);
    } else if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        inRange = v >= lo && v <= hi;
    } else {
        double v = value.get<double>();
        // Infinity equals its own trunc, so isfinite is needed to reject it.
        whole = std::isfinite(v) && std::trunc(v) == v;
        inRange = v >= lo && v <= hi;
    }
    if (!whole) Fail("expected a whole number, found " + value.dump());
    if (!inRange) {
        Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", found " + value.dump());
    }
    return value.get<int>();
}

bool Json::AsBool() const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_boolean()) Fail(Found("a boolean", value));
    return value.get<bool>();
}

std::string Json::AsString() const {
    const JsonTree& value = JsonAccess::Read(*this);
    if (!value.is_string()) Fail(Found("a string", value));
    return value.get<std::string>();
}

// Compares content only: source and path play no part, and a missing member equals null.
bool Json::operator==(const Json& other) const {
    return JsonAccess::Peek(*this) == JsonAccess::Peek(other);
}

// --- building ---------------------------------------------------------------------------

Json::Impl& Json::Own() {
    bool exclusive = impl_ && impl_->node == &impl_->doc->root && impl_->doc.use_count() == 1;
    if (!exclusive) {
        // Copied before the assignment, which may release the old document. Peek lets a missing
        // member start as null.
        JsonTree copy = JsonAccess::Peek(*this);
        *this = JsonAccess::Fresh(std::move(copy), Source(), Path());
    }
    return *impl_;
}

Json& Json::Set(std::string_view key, Json value) {
    // Taken before Own, so a missing value throws while this object is still unchanged.
    JsonTree content = JsonAccess::Take(std::move(value));
    JsonTree& root = Own().doc->root;
    // Null becomes an object on first use: setting "a" to 1 on a null gives {"a":1}.
    if (root.is_null()) root = JsonTree::object();
    if (!root.is_object()) Fail(Found("an object", root));
    // An existing key keeps its position and gets the new value; a new key goes to the end.
    root[std::string(key)] = std::move(content);
    return *this;
}

Json& Json::Push(Json value) {
    JsonTree content = JsonAccess::Take(std::move(value));
    JsonTree& root = Own().doc->root;
    // As in Set, null gives way to a container: pushing 1 onto it gives [1].
    if (root.is_null()) root = JsonTree::array();
    if (!root.is_array()) Fail(Found("an array", root));
    root.push_back(std::move(content));
    return *this;
}

}  // namespace Engine
