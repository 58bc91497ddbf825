#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

using json = nlohmann::json;

namespace {

// A reference read from the file, resolved once every object of the file exists.
struct PendingRef {
    Handle<Component> owner;  // the component whose field it is, so a vanished one is skipped
    void* field = nullptr;
    const TypeDesc* type = nullptr;  // ObjectRef or ComponentRef; null for an event target
    EventBinding* binding = nullptr;
    Handle<GameObject> scope;  // prefab root for prefab files; empty for scene files
    std::string path;
    std::string component;
    std::string pointer;
};

const char* jsonTypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        case json::value_t::string: return "string";
        case json::value_t::boolean: return "boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer";
        case json::value_t::number_float: return "number";
        default: return "value";
    }
}

// A JSON-pointer segment for an object key ("~" and "/" escaped).
std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

int countObjects(const json& j) {
    int n = 1;
    if (j.is_object()) {
        auto it = j.find("children");
        if (it != j.end() && it->is_array()) {
            for (const json& c : *it) n += countObjects(c);
        }
    }
    return n;
}

}  // namespace

struct SceneBuild {
    World* world = nullptr;
    AssetLibrary* assets = nullptr;
    std::string label;  // the file as errors name it
    json doc;
    bool prefab = false;
    std::size_t nextRoot = 0;
    int totalObjects = 0;
    int builtObjects = 0;
    std::vector<Handle<GameObject>> roots;
    std::vector<PendingRef> refs;
    bool handedOver = false;

    std::string where(const std::string& pointer) const {
        return label + ": " + (pointer.empty() ? "/" : pointer);
    }

    ~SceneBuild() { discard(); }

    void discard() {
        if (handedOver) return;
        for (const auto& h : roots) {
            if (GameObject* o = h.get()) world->destroyImmediate(*o);
        }
        roots.clear();
        refs.clear();
    }
};

void SceneBuildDeleter::operator()(SceneBuild* build) const { delete build; }

namespace {

class Reader {
public:
    explicit Reader(SceneBuild& b) : b_(b) {}

    bool fail(const std::string& pointer, const std::string& what) {
        error = b_.where(pointer) + ": " + what;
        return false;
    }

    bool readFloat(const json& v, const std::string& ptr, float& out) {
        if (!v.is_number()) return fail(ptr, std::string("expected a number, got ") + jsonTypeName(v));
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
            return fail(ptr, "number out of range");
        }
        out = static_cast<float>(d);
        return true;
    }

    bool readVec(const json& v, const std::string& ptr, float* out, std::size_t n) {
        if (!v.is_array() || v.size() != n) {
            return fail(ptr, "expected an array of " + std::to_string(n) + " numbers");
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!readFloat(v[i], ptr + "/" + std::to_string(i), out[i])) return false;
        }
        return true;
    }

    bool readColor(const json& v, const std::string& ptr, Color& out) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
                return fail(ptr, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            }
            float ch[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const std::string byte = s.substr(i + 1, 2);
                char* end = nullptr;
                const long value = std::strtol(byte.c_str(), &end, 16);
                if (end != byte.c_str() + 2) return fail(ptr, "bad hex digits in colour " + s);
                ch[i / 2] = static_cast<float>(value) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
            return fail(ptr, "expected a colour [r, g, b] or [r, g, b, a]");
        }
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!readFloat(v[i], ptr + "/" + std::to_string(i), ch[i])) return false;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }

    bool readArg(const json& v, const std::string& ptr, Value& out) {
        if (v.is_null()) {
            out = std::monostate{};
        } else if (v.is_boolean()) {
            out = v.get<bool>();
        } else if (v.is_number_integer() || v.is_number_unsigned()) {
            int i = 0;
            if (!readInt(v, ptr, i)) return false;
            out = i;
        } else if (v.is_number_float()) {
            float f = 0;
            if (!readFloat(v, ptr, f)) return false;
            out = f;
        } else if (v.is_string()) {
            out = v.get<std::string>();
        } else if (v.is_array() && v.size() == 2) {
            glm::vec2 x;
            if (!readVec(v, ptr, &x.x, 2)) return false;
            out = x;
        } else if (v.is_array() && v.size() == 3) {
            glm::vec3 x;
            if (!readVec(v, ptr, &x.x, 3)) return false;
            out = x;
        } else if (v.is_array() && v.size() == 4) {
            Color c;
            if (!readColor(v, ptr, c)) return false;
            out = c;
        } else {
            return fail(ptr, std::string("an argument cannot be a ") + jsonTypeName(v));
        }
        return true;
    }

    bool readInt(const json& v, const std::string& ptr, int& out) {
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                return fail(ptr, "integer out of range");
            }
            out = static_cast<int>(i);
            return true;
        }
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return fail(ptr, "integer out of range");
            }
            out = static_cast<int>(u);
            return true;
        }
        return fail(ptr, std::string("expected an integer, got ") + jsonTypeName(v));
    }

    // A reference value: null, {"ref": path} (resolved later) or {"prefab": name}.
    bool readRef(const json& v, const std::string& ptr, Component& owner, void* field, const TypeDesc& t) {
        if (v.is_null()) return true;
        if (!v.is_object()) {
            return fail(ptr, std::string("expected a reference {\"ref\": ...} or null, got ") + jsonTypeName(v));
        }
        std::string component;
        if (auto it = v.find("component"); it != v.end()) {
            if (!it->is_string()) return fail(ptr + "/component", "expected a component class name");
            component = it->get<std::string>();
        }
        if (auto it = v.find("prefab"); it != v.end()) {
            if (!it->is_string()) return fail(ptr + "/prefab", "expected a prefab name");
            std::string err;
            GameObject* tmpl = b_.assets->prefab(it->get<std::string>(), err);
            if (tmpl == nullptr) return fail(ptr + "/prefab", err);
            return assignRef(*tmpl, component, field, t, ptr);
        }
        auto it = v.find("ref");
        if (it == v.end() || !it->is_string()) return fail(ptr, "a reference needs \"ref\" or \"prefab\"");
        b_.refs.push_back({Handle<Component>(&owner), field, &t, nullptr, scope, it->get<std::string>(),
                           component, ptr});
        return true;
    }

    bool assignRef(GameObject& target, const std::string& component, void* field, const TypeDesc& t,
                   const std::string& ptr) {
        if (t.kind == FieldKind::ObjectRef) {
            *static_cast<Handle<GameObject>*>(field) = Handle<GameObject>(&target);
            return true;
        }
        for (std::size_t i = 0; i < target.componentCount(); ++i) {
            Component& c = target.component(i);
            if (!component.empty() && c.type().name() != component) continue;
            if (t.acceptsComponent(c)) {
                t.setComponent(field, &c);
                return true;
            }
        }
        return fail(ptr, "'" + target.name() + "' has no " +
                             (component.empty() ? std::string("component of the field's type") : component));
    }

    bool readEvent(const json& v, const std::string& ptr, Component& owner, Event& event) {
        if (!v.is_array()) return fail(ptr, std::string("expected an array of calls, got ") + jsonTypeName(v));
        event.bindings.clear();
        event.bindings.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string p = ptr + "/" + std::to_string(i);
            const json& call = v[i];
            if (!call.is_object()) return fail(p, "expected a call {\"target\", \"method\"}");
            EventBinding& binding = event.bindings[i];
            auto target = call.find("target");
            auto method = call.find("method");
            if (target == call.end() || !target->is_string()) return fail(p + "/target", "expected a path");
            if (method == call.end() || !method->is_string()) return fail(p + "/method", "expected a method name");
            binding.method = method->get<std::string>();
            if (auto c = call.find("component"); c != call.end()) {
                if (!c->is_string()) return fail(p + "/component", "expected a component class name");
                binding.component = c->get<std::string>();
            }
            if (auto a = call.find("arg"); a != call.end()) {
                if (!readArg(*a, p + "/arg", binding.argument)) return false;
            }
            b_.refs.push_back({Handle<Component>(&owner), nullptr, nullptr, &binding, scope,
                               target->get<std::string>(), binding.component, p});
        }
        return true;
    }

    bool readValue(const json& v, const std::string& ptr, Component& owner, void* field, const TypeDesc& t) {
        switch (t.kind) {
            case FieldKind::Int: return readInt(v, ptr, *static_cast<int*>(field));
            case FieldKind::Float: return readFloat(v, ptr, *static_cast<float*>(field));
            case FieldKind::Bool:
                if (!v.is_boolean()) return fail(ptr, std::string("expected a boolean, got ") + jsonTypeName(v));
                *static_cast<bool*>(field) = v.get<bool>();
                return true;
            case FieldKind::String:
                if (!v.is_string()) return fail(ptr, std::string("expected a string, got ") + jsonTypeName(v));
                *static_cast<std::string*>(field) = v.get<std::string>();
                return true;
            case FieldKind::Enum: {
                const EnumEntry* e = nullptr;
                if (v.is_string()) {
                    e = t.enumDesc->find(v.get<std::string>());
                } else if (v.is_number_integer() || v.is_number_unsigned()) {
                    int i = 0;
                    if (!readInt(v, ptr, i)) return false;
                    e = t.enumDesc->find(i);
                } else {
                    return fail(ptr, "expected a " + std::string(t.enumDesc->typeName) + " name or number");
                }
                if (e == nullptr) {
                    return fail(ptr, v.dump() + " is not a " + std::string(t.enumDesc->typeName));
                }
                t.setEnum(field, e->value);
                return true;
            }
            case FieldKind::Vec2: return readVec(v, ptr, &static_cast<glm::vec2*>(field)->x, 2);
            case FieldKind::Vec3: return readVec(v, ptr, &static_cast<glm::vec3*>(field)->x, 3);
            case FieldKind::Color: return readColor(v, ptr, *static_cast<Color*>(field));
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: return readRef(v, ptr, owner, field, t);
            case FieldKind::AssetRef: {
                if (v.is_null()) {
                    t.setAsset(field, {}, nullptr);
                    return true;
                }
                if (!v.is_string()) return fail(ptr, std::string("expected an asset path, got ") + jsonTypeName(v));
                std::string err;
                auto asset = b_.assets->load(*t.assetType(), v.get<std::string>(), err);
                if (!asset) return fail(ptr, err);
                t.setAsset(field, v.get<std::string>(), std::move(asset));
                return true;
            }
            case FieldKind::Array: {
                if (!v.is_array()) return fail(ptr, std::string("expected an array, got ") + jsonTypeName(v));
                t.arrayResize(field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (!readValue(v[i], ptr + "/" + std::to_string(i), owner, t.arrayAt(field, i), *t.element)) {
                        return false;
                    }
                }
                return true;
            }
            case FieldKind::Event: return readEvent(v, ptr, owner, *static_cast<Event*>(field));
        }
        return fail(ptr, "unsupported field");
    }

    bool readFields(const json& fields, const std::string& ptr, Component& c) {
        if (!fields.is_object()) return fail(ptr, "expected an object of field values");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string p = ptr + "/" + escapeKey(it.key());
            const FieldInfo* f = c.type().findField(it.key());
            if (f == nullptr) return fail(p, c.type().name() + " has no field '" + it.key() + "'");
            if (!readValue(it.value(), p, c, f->address(c), *f->type)) return false;
        }
        return true;
    }

    bool readComponents(const json& list, const std::string& ptr, GameObject& o) {
        if (!list.is_array()) return fail(ptr, "expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string p = ptr + "/" + std::to_string(i);
            const json& cj = list[i];
            if (!cj.is_object()) return fail(p, "expected a component {\"type\": ...}");
            auto type = cj.find("type");
            if (type == cj.end() || !type->is_string()) return fail(p + "/type", "expected a component class name");
            const ComponentType* ct = componentRegistry().find(type->get<std::string>());
            if (ct == nullptr) return fail(p + "/type", "unknown component '" + type->get<std::string>() + "'");
            std::unique_ptr<Component> probe = ct->create();
            if (!probe) return fail(p + "/type", "component '" + ct->name() + "' cannot be authored");
            probe.reset();
            Component& c = o.addComponent(*ct);
            for (auto it = cj.begin(); it != cj.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                if (key == "enabled") {
                    if (!it->is_boolean()) return fail(p + "/enabled", "expected a boolean");
                    c.setEnabled(it->get<bool>());
                } else if (key == "fields") {
                    if (!readFields(*it, p + "/fields", c)) return false;
                } else {
                    return fail(p + "/" + key, "unknown key '" + key + "' in a component");
                }
            }
        }
        return true;
    }

    // Builds one object (and its subtree) under `parent`, or as a detached root.
    GameObject* readObject(const json& j, const std::string& ptr, GameObject* parent) {
        if (!j.is_object()) {
            fail(ptr, std::string("expected an object, got ") + jsonTypeName(j));
            return nullptr;
        }
        World& w = *b_.world;
        GameObject* o = nullptr;
        auto prefabIt = j.find("prefab");
        if (prefabIt != j.end()) {
            if (!prefabIt->is_string()) {
                fail(ptr + "/prefab", "expected a prefab name");
                return nullptr;
            }
            std::string err;
            GameObject* tmpl = b_.assets->prefab(prefabIt->get<std::string>(), err);
            if (tmpl == nullptr) {
                fail(ptr + "/prefab", err);
                return nullptr;
            }
            o = &w.instantiateDetached(*tmpl);
            if (parent != nullptr) o->setParent(parent, false);
        } else {
            auto name = j.find("name");
            if (name == j.end() || !name->is_string()) {
                fail(ptr + "/name", "an object needs a name");
                return nullptr;
            }
            o = parent != nullptr ? &w.createObject(name->get<std::string>(), parent)
                                  : &w.createDetached(name->get<std::string>());
        }
        if (parent == nullptr) b_.roots.emplace_back(o);
        b_.builtObjects++;
        if (b_.prefab && parent == nullptr && !scope) scope = Handle<GameObject>(o);

        static const char* const kKeys[] = {"name", "tag", "active", "persistent", "position", "rotation",
                                            "scale", "components", "children", "prefab", "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string p = ptr + "/" + escapeKey(key);
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
                fail(p, "unknown key '" + key + "' in an object");
                return nullptr;
            }
            const json& v = it.value();
            bool ok = true;
            if (key == "name") {
                if (!v.is_string()) ok = fail(p, "expected a string");
                else o->setName(v.get<std::string>());
            } else if (key == "tag") {
                if (!v.is_string()) ok = fail(p, "expected a string");
                else o->setTag(v.get<std::string>());
            } else if (key == "active") {
                if (!v.is_boolean()) ok = fail(p, "expected a boolean");
                else o->setActive(v.get<bool>());
            } else if (key == "persistent") {
                if (!v.is_boolean()) {
                    ok = fail(p, "expected a boolean");
                } else if (v.get<bool>()) {
                    if (parent != nullptr) {
                        ok = fail(p, "only a root object can be persistent");
                    } else {
                        persistent = true;
                        persistentRoots.emplace_back(o);
                    }
                }
            } else if (key == "position" || key == "rotation" || key == "scale") {
                glm::vec3 x;
                ok = readVec(v, p, &x.x, 3);
                if (ok && key == "position") o->transform().setLocalPosition(x);
                if (ok && key == "rotation") o->transform().setLocalEulerAngles(x);
                if (ok && key == "scale") o->transform().setLocalScale(x);
            }
            if (!ok) return nullptr;
        }
        if (auto it = j.find("overrides"); it != j.end()) {
            if (prefabIt == j.end()) {
                fail(ptr + "/overrides", "overrides apply to prefab instances only");
                return nullptr;
            }
            if (!it->is_object()) {
                fail(ptr + "/overrides", "expected {\"ComponentType\": {fields}}");
                return nullptr;
            }
            for (auto c = it->begin(); c != it->end(); ++c) {
                const std::string p = ptr + "/overrides/" + escapeKey(c.key());
                Component* target = nullptr;
                for (std::size_t i = 0; i < o->componentCount(); ++i) {
                    if (o->component(i).type().name() == c.key()) {
                        target = &o->component(i);
                        break;
                    }
                }
                if (target == nullptr) {
                    fail(p, "the prefab's root has no " + c.key());
                    return nullptr;
                }
                if (!readFields(c.value(), p, *target)) return nullptr;
            }
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!readComponents(*it, ptr + "/components", *o)) return nullptr;
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                fail(ptr + "/children", "expected an array of objects");
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (readObject((*it)[i], ptr + "/children/" + std::to_string(i), o) == nullptr) return nullptr;
            }
        }
        return o;
    }

    std::string error;
    Handle<GameObject> scope;
    bool persistent = false;
    std::vector<Handle<GameObject>> persistentRoots;

private:
    SceneBuild& b_;
};

// Every object matching a path of names, from the file's roots (scene) or the prefab root.
void matchPath(const SceneBuild& b, GameObject* scopeRoot, const std::string& path,
               std::vector<GameObject*>& out) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<GameObject*> level;
    std::size_t next = 0;
    if (scopeRoot != nullptr) {
        level.push_back(scopeRoot);
        if (parts[0] == ".") next = 1;
    } else {
        for (const auto& h : b.roots) {
            if (GameObject* r = h.get(); r && r->name() == parts[0]) level.push_back(r);
        }
        next = 1;
    }
    for (std::size_t p = next; p < parts.size(); ++p) {
        std::vector<GameObject*> below;
        for (GameObject* o : level) {
            for (std::size_t i = 0; i < o->childCount(); ++i) {
                if (o->child(i).name() == parts[p]) below.push_back(&o->child(i));
            }
        }
        level.swap(below);
    }
    out = level;
}

}  // namespace

SceneBuildPtr beginSceneBuild(World& world, AssetLibrary& assets, const std::string& path, std::string& error) {
    std::string text;
    std::string label = path;
    if (label.rfind(assets.root(), 0) == 0) {
        label = label.substr(assets.root().size());
        while (!label.empty() && label.front() == '/') label.erase(0, 1);
    }
    if (!readTextFile(path, text)) {
        error = label + ": cannot be read";
        return nullptr;
    }
    SceneBuildPtr b(new SceneBuild);
    b->world = &world;
    b->assets = &assets;
    b->label = label;
    b->doc = json::parse(text, nullptr, false);
    if (b->doc.is_discarded()) {
        // Parse again with exceptions only to learn where it broke.
        try {
            const json probe = json::parse(text);
            (void)probe;
        } catch (const json::parse_error& e) {
            error = label + ": not valid JSON (" + e.what() + ")";
            return nullptr;
        }
        error = label + ": not valid JSON";
        return nullptr;
    }
    return b;
}

namespace {

bool checkSceneShape(SceneBuild& b, std::string& error) {
    if (!b.doc.is_object()) {
        error = b.where("") + ": expected an object";
        return false;
    }
    if (b.prefab) return true;
    for (auto it = b.doc.begin(); it != b.doc.end(); ++it) {
        if (it.key() != "objects") {
            error = b.where("/" + it.key()) + ": unknown key '" + it.key() + "' in a scene";
            return false;
        }
    }
    auto objects = b.doc.find("objects");
    if (objects == b.doc.end() || !objects->is_array()) {
        error = b.where("/objects") + ": a scene needs an array \"objects\"";
        return false;
    }
    b.totalObjects = 0;
    for (const json& o : *objects) b.totalObjects += countObjects(o);
    return true;
}

}  // namespace

bool stepSceneBuild(SceneBuild& b, int budget, std::string& error) {
    if (b.nextRoot == 0 && b.builtObjects == 0 && b.totalObjects == 0) {
        if (!checkSceneShape(b, error)) return false;
    }
    const json& objects = b.doc["objects"];
    const int target = b.builtObjects + std::max(1, budget);
    while (b.nextRoot < objects.size() && b.builtObjects < target) {
        Reader r(b);
        const std::size_t index = b.nextRoot++;
        GameObject* o = r.readObject(objects[index], "/objects/" + std::to_string(index), nullptr);
        if (o == nullptr) {
            error = r.error;
            b.discard();
            return false;
        }
        for (const auto& h : r.persistentRoots) {
            if (GameObject* p = h.get()) p->world().markPersistent(*p);
        }
    }
    return true;
}

bool sceneBuildFinished(const SceneBuild& b) {
    return b.doc.is_object() && b.doc.contains("objects") && b.doc["objects"].is_array() &&
           b.nextRoot >= b.doc["objects"].size();
}

float sceneBuildProgress(const SceneBuild& b) {
    if (b.totalObjects == 0) return sceneBuildFinished(b) ? 1.0f : 0.0f;
    return static_cast<float>(b.builtObjects) / static_cast<float>(b.totalObjects);
}

namespace {

bool resolveRefs(SceneBuild& b, std::string& error) {
    Reader r(b);
    for (PendingRef& ref : b.refs) {
        if (!ref.owner) continue;
        std::vector<GameObject*> found;
        matchPath(b, ref.scope.get(), ref.path, found);
        if (found.empty()) {
            error = b.where(ref.pointer) + ": no object at '" + ref.path + "'";
            return false;
        }
        if (found.size() > 1) {
            error = b.where(ref.pointer) + ": '" + ref.path + "' names " + std::to_string(found.size()) +
                    " objects; give them distinct names";
            return false;
        }
        GameObject& target = *found.front();
        if (ref.binding != nullptr) {
            ref.binding->target = Handle<GameObject>(&target);
            bool has = false;
            for (std::size_t i = 0; i < target.componentCount(); ++i) {
                Component& c = target.component(i);
                if (!ref.component.empty() && c.type().name() != ref.component) continue;
                if (c.type().findMethod(ref.binding->method) != nullptr) has = true;
            }
            if (!has) {
                log::warn(b.where(ref.pointer) + ": '" + ref.path + "' has no method " + ref.binding->method +
                          "; the call will be ignored");
            }
            continue;
        }
        if (!r.assignRef(target, ref.component, ref.field, *ref.type, ref.pointer)) {
            error = r.error;
            return false;
        }
    }
    b.refs.clear();
    return true;
}

}  // namespace

bool finishSceneBuild(SceneBuild& b, std::vector<Handle<GameObject>>& roots, std::string& error) {
    if (!resolveRefs(b, error)) {
        b.discard();
        return false;
    }
    roots = b.roots;
    b.handedOver = true;
    return true;
}

bool loadSceneFile(World& world, AssetLibrary& assets, const std::string& path,
                   std::vector<Handle<GameObject>>& roots, std::string& error) {
    SceneBuildPtr b = beginSceneBuild(world, assets, path, error);
    if (!b) return false;
    if (!stepSceneBuild(*b, std::numeric_limits<int>::max(), error)) return false;
    return finishSceneBuild(*b, roots, error);
}

GameObject* loadPrefabFile(World& world, AssetLibrary& assets, const std::string& path, std::string& error) {
    SceneBuildPtr b = beginSceneBuild(world, assets, path, error);
    if (!b) return nullptr;
    b->prefab = true;
    if (!checkSceneShape(*b, error)) return nullptr;
    Reader r(*b);
    GameObject* root = r.readObject(b->doc, "", nullptr);
    if (root == nullptr) {
        error = r.error;
        return nullptr;  // the build discards what it made
    }
    if (r.persistent) {
        error = b->where("/persistent") + ": a prefab cannot be persistent";
        return nullptr;
    }
    std::vector<Handle<GameObject>> roots;
    if (!finishSceneBuild(*b, roots, error)) return nullptr;
    return root;
}

}  // namespace engine
