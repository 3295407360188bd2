#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/behaviour.h"
#include "platform/scene/behaviour_type.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/types.h"

namespace tinsel {

class Scene;
class SceneObject;

/// A configured field that names an art asset ("Spa/Pimple-3").
struct AssetRef {
    std::string path;
};

const char* arg_kind_name(ArgKind kind);

template <class A>
constexpr ArgKind arg_kind() {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, bool>) return ArgKind::Truth;
    else if constexpr (std::is_integral_v<T>) return ArgKind::Integer;
    else if constexpr (std::is_floating_point_v<T>) return ArgKind::Number;
    else {
        static_assert(std::is_same_v<T, std::string>, "handler parameters are int, double, bool or std::string");
        return ArgKind::Text;
    }
}

/// Why `args` (a JSON list) cannot be passed to a handler taking `params`, or "" when they can:
/// too few, too many, or one of the wrong kind (an integer must be a whole JSON number that
/// fits in 32 bits).
std::string handler_args_problem(const std::vector<ArgKind>& params, const nlohmann::json& args);

/// Every behaviour type, by scene-file name.
class Registry {
public:
    static Registry& instance();
    void add(std::unique_ptr<BehaviourType> type);
    const BehaviourType* find(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<BehaviourType>>& types() const { return types_; }
    /// Makes a behaviour of a registered type (bound to its type), or nullptr.
    std::unique_ptr<Behaviour> make(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<BehaviourType>> types_;
};

// Reading one configured value into a field.
void read_field(const nlohmann::json& j, int& v, FieldContext&);
void read_field(const nlohmann::json& j, double& v, FieldContext&);
void read_field(const nlohmann::json& j, float& v, FieldContext&);
void read_field(const nlohmann::json& j, bool& v, FieldContext&);
void read_field(const nlohmann::json& j, std::string& v, FieldContext&);
void read_field(const nlohmann::json& j, Vec2& v, FieldContext&);
void read_field(const nlohmann::json& j, Vec3& v, FieldContext&);
void read_field(const nlohmann::json& j, Color& v, FieldContext&);
void read_field(const nlohmann::json& j, ObjectRef& v, FieldContext&);
void read_field(const nlohmann::json& j, AssetRef& v, FieldContext&);
template <class T>
void read_field(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx) {
    if (!j.is_array()) throw std::runtime_error("expected a list");
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) read_field(j[i], v[i], ctx);
}

template <class T>
constexpr FieldInfo::Kind field_kind() {
    if constexpr (std::is_same_v<T, ObjectRef>) return FieldInfo::Kind::Object;
    else if constexpr (std::is_same_v<T, std::vector<ObjectRef>>) return FieldInfo::Kind::Objects;
    else if constexpr (std::is_same_v<T, AssetRef>) return FieldInfo::Kind::Asset;
    else if constexpr (std::is_same_v<T, std::vector<AssetRef>>) return FieldInfo::Kind::Assets;
    else return FieldInfo::Kind::Plain;
}

/// The short table next to each behaviour class: its fields, its handlers, the objects it needs.
template <class T>
class BehaviourTable {
public:
    explicit BehaviourTable(BehaviourType& type) : type_(type) {}

    template <class M>
    BehaviourTable& field(const std::string& name, M T::*member) {
        type_.fields[name] = FieldInfo{
            [member](Behaviour& b, const nlohmann::json& j, FieldContext& ctx) {
                read_field(j, static_cast<T&>(b).*member, ctx);
            },
            field_kind<M>()};
        return *this;
    }

    /// A named handler; arguments, if any, come from the binding's "args" list.
    template <class... A>
    BehaviourTable& handler(const std::string& name, void (T::*fn)(A...)) {
        type_.handlers[name] = Handler{[fn](Behaviour& b, const nlohmann::json& args) {
                                           call(static_cast<T&>(b), fn, args, std::index_sequence_for<A...>{});
                                       },
                                       {arg_kind<A>()...}};
        return *this;
    }

    BehaviourTable& needs(std::initializer_list<std::string> names) {
        type_.needed_objects.insert(type_.needed_objects.end(), names.begin(), names.end());
        return *this;
    }

    /// `handler` opens the page `page` (through the gate): a button bound to it is not shown
    /// while the page has no address.
    BehaviourTable& opens_page(const std::string& handler, const std::string& page) {
        type_.page_handlers[handler] = page;
        return *this;
    }

    /// The scene indices the script may load (a loading screen's routes, where its buttons lead).
    /// `tinsel check` checks them; a window gets them ready while the script's scene is shown.
    BehaviourTable& loads(const std::vector<int>& indices) {
        type_.loaded_scenes.insert(type_.loaded_scenes.end(), indices.begin(), indices.end());
        return *this;
    }
    /// The same for scenes loaded by name.
    BehaviourTable& loads_named(std::initializer_list<std::string> names) {
        type_.loaded_scene_names.insert(type_.loaded_scene_names.end(), names.begin(), names.end());
        return *this;
    }
    /// The scenes it loads are named in the scene file, by its fields or its buttons' arguments
    /// (a test's probe): `tinsel check` follows each button to see where it leads.
    BehaviourTable& loads_named_in_scene_file() {
        type_.loads_named_in_scene_file = true;
        return *this;
    }

private:
    template <class... A, std::size_t... I>
    static void call(T& t, void (T::*fn)(A...), const nlohmann::json& args, std::index_sequence<I...>) {
        // Checked before converting: a string given for a number, or 1e20 for an int, is a
        // clear error here instead of a JSON type error or an undefined conversion.
        static const std::vector<ArgKind> params{arg_kind<A>()...};
        if (std::string why = handler_args_problem(params, args); !why.empty()) throw std::runtime_error(why);
        (t.*fn)(args[I].template get<std::decay_t<A>>()...);
    }
    BehaviourType& type_;
};

template <class T>
bool register_behaviour(const char* name, void (*describe)(BehaviourTable<T>&)) {
    auto type = std::make_unique<BehaviourType>();
    type->name = name;
    BehaviourType* raw = type.get();
    type->make = [raw]() -> std::unique_ptr<Behaviour> {
        auto b = std::make_unique<T>();
        b->bind(nullptr, raw);
        return b;
    };
    if constexpr (std::is_copy_constructible_v<T>) {
        type->clone = [raw](const Behaviour& from) -> std::unique_ptr<Behaviour> {
            auto b = std::make_unique<T>(static_cast<const T&>(from));
            b->bind(nullptr, raw);
            return b;
        };
    }
    registered_type_of<T> = raw;
    BehaviourTable<T> table(*type);
    describe(table);
    Registry::instance().add(std::move(type));
    return true;
}

}  // namespace tinsel

/// Registers a behaviour class under its own name; the body describes its table `t`:
///     TINSEL_BEHAVIOUR(Christmas_Splash, t) { t.handler("policy", &Christmas_Splash::policy); }
#define TINSEL_BEHAVIOUR(Type, table)                                                         \
    static void tinsel_describe_##Type(::tinsel::BehaviourTable<Type>& table);                \
    [[maybe_unused]] static const bool tinsel_registered_##Type =                             \
        ::tinsel::register_behaviour<Type>(#Type, &tinsel_describe_##Type);                   \
    static void tinsel_describe_##Type([[maybe_unused]] ::tinsel::BehaviourTable<Type>& table)
