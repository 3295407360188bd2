/*
 * Holds the behaviour types by scene-file name, checks handler arguments and converts JSON values
 * into typed fields. register_behaviour() fills in a type and gives it to add(); find() and make()
 * then look it up by name. BehaviourTable's handlers call handler_args_problem() before converting
 * an argument, while the read_field overloads report an unfit value by throwing.
 */
#include "platform/content/registry.h"

#include "platform/scene/scene.h"

#include <cstdint>
#include <limits>

namespace tinsel {

using nlohmann::json;

Registry& Registry::instance() {
    // Built on first use, because TINSEL_BEHAVIOUR registers from static initialisers, whose order
    // across source files is not fixed.
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<BehaviourType> type) {
    // Copied before the move empties `type`. A second type of the same name replaces and destroys
    // the first, so pointers to that one go stale.
    std::string name = type->name;
    types_[name] = std::move(type);
}

const BehaviourType* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Behaviour> Registry::make(const std::string& name) const {
    const BehaviourType* t = find(name);
    return t ? t->make() : nullptr;
}

const char* arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::Integer: return "an integer";
        case ArgKind::Number: return "a number";
        case ArgKind::Truth: return "true or false";
        case ArgKind::Text: return "a text";
    }
    return "?";
}

namespace {
bool fits(ArgKind kind, const json& v) {
    switch (kind) {
        case ArgKind::Integer:
            // Unsigned values are compared as such: read as signed, 18446744073709551615 would
            // become -1 and pass. 2147483647 fits, 2147483648 does not, and 3.0 is refused as a
            // floating number.
            if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
            if (v.is_number_integer()) {
                auto i = v.get<std::int64_t>();
                return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
            }
            return false;
        case ArgKind::Number: return v.is_number();
        case ArgKind::Truth: return v.is_boolean();
        case ArgKind::Text: return v.is_string();
    }
    return false;
}
}  // namespace

std::string handler_args_problem(const std::vector<ArgKind>& params, const json& args) {
    // Anything but a list counts as no arguments, so a null suits a handler without parameters.
    const std::size_t given = args.is_array() ? args.size() : 0;
    if (given != params.size())
        return "takes " + std::to_string(params.size()) + " argument(s), given " + std::to_string(given);
    for (std::size_t i = 0; i < params.size(); ++i)
        if (!fits(params[i], args[i]))
            return "argument " + std::to_string(i + 1) + " is " + args[i].dump() + ", not " + arg_kind_name(params[i]);
    return "";
}

void read_field(const json& j, int& v, FieldContext&) { v = j.get<int>(); }
void read_field(const json& j, double& v, FieldContext&) { v = j.get<double>(); }
void read_field(const json& j, float& v, FieldContext&) { v = j.get<float>(); }
void read_field(const json& j, bool& v, FieldContext&) { v = j.get<bool>(); }
void read_field(const json& j, std::string& v, FieldContext&) { v = j.get<std::string>(); }
void read_field(const json& j, Vec2& v, FieldContext&) {
    if (!j.is_array() || j.size() < 2) throw std::runtime_error("expected [x, y]");
    v = {j[0].get<double>(), j[1].get<double>()};
}
void read_field(const json& j, Vec3& v, FieldContext&) {
    if (!j.is_array() || j.size() < 2) throw std::runtime_error("expected [x, y, z]");
    v = {j[0].get<double>(), j[1].get<double>(), j.size() > 2 ? j[2].get<double>() : 0.0};
}
void read_field(const json& j, Color& v, FieldContext&) {
    if (!j.is_array() || j.size() < 3) throw std::runtime_error("expected [r, g, b, a]");
    // Three numbers give an opaque colour, as alpha defaults to 1.
    v = {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j.size() > 3 ? j[3].get<double>() : 1.0};
}
void read_field(const json& j, ObjectRef& v, FieldContext& ctx) {
    v.path = j.get<std::string>();
    // Keeps the field's address for resolving later, so the field must not move until then; the
    // list overload sizes its vector before reading items for this reason.
    if (ctx.pending_refs) ctx.pending_refs->emplace_back(&v, ctx.owner);
}
void read_field(const json& j, AssetRef& v, FieldContext&) { v.path = j.get<std::string>(); }

}  // namespace tinsel
