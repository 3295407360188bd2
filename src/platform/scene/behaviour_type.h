#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/handle.h"

namespace tinsel {

class Behaviour;
class Scene;
class SceneObject;

// The description of a behaviour class that its objects carry (Behaviour::type): its
// scene-file name, how to make and copy it, its fields and its handlers. The tables that fill it
// (TINSEL_BEHAVIOUR) are content/registry.h's.

/// A configured field that names a scene object; resolved after the whole scene is built.
struct ObjectRef {
    std::string path;
    ObjectHandle handle;
    SceneObject* get() const { return handle.get(); }
    SceneObject* operator->() const { return handle.get(); }
    explicit operator bool() const { return static_cast<bool>(handle); }
};

/// What a scene file may say about a field, for reading and for `tinsel check`.
struct FieldContext {
    Scene* scene = nullptr;
    std::vector<std::string>* errors = nullptr;
    std::vector<std::pair<ObjectRef*, std::string>>* pending_refs = nullptr;  ///< with owner name
    std::string owner;
};

struct FieldInfo {
    std::function<void(Behaviour&, const nlohmann::json&, FieldContext&)> assign;
    enum class Kind { Plain, Object, Objects, Asset, Assets } kind = Kind::Plain;
};

using HandlerFn = std::function<void(Behaviour&, const nlohmann::json& args)>;

/// What a handler argument in a scene file must be, from the handler's C++ parameter type.
enum class ArgKind { Integer, Number, Truth, Text };

/// A named handler: how to call it and the kinds of its parameters.
struct Handler {
    HandlerFn fn;
    std::vector<ArgKind> params;
    void operator()(Behaviour& b, const nlohmann::json& args) const { fn(b, args); }
};

/// The registered description of one behaviour class: scene-file name, fields, handlers.
struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::function<std::unique_ptr<Behaviour>(const Behaviour&)> clone;  // null when not copyable
    std::map<std::string, FieldInfo> fields;
    std::map<std::string, Handler> handlers;
    std::vector<std::string> needed_objects;  ///< names the script addresses; checked by `tinsel check`
    std::vector<int> loaded_scenes;           ///< table indices it may load; checked too
    std::vector<std::string> loaded_scene_names;  ///< scenes it may load by name; checked too
    std::map<std::string, std::string> page_handlers;  ///< handler -> the page it opens
    bool loads_named_in_scene_file = false;  ///< loads scenes its fields or handler arguments name
};

}  // namespace tinsel
