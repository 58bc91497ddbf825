/*
 * Turns parsed scene and prefab JSON into live objects, components and field values in a World,
 * with failures reported as file label, JSON pointer and reason. beginSceneBuild reads and parses
 * the text, stepSceneBuild builds root objects within a budget, and finishSceneBuild connects
 * references and hands the roots over; loadSceneFile runs all three at once, while loadPrefabFile
 * builds its single root directly. A SceneBuild carries the state between those calls and owns the
 * objects until the hand-over, so dropping an unfinished one destroys them. Reader walks the JSON
 * and queues path references, because a path may name an object that appears later in the file.
 * PathResolver looks those paths up once building is done.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"

namespace engine {

namespace {

// A JSON pointer, spelled out only when a message or a pending reference needs it: each level
// links to its parent on the stack, so reading a file builds no path strings.
struct Ptr {
    // The parent is a plain pointer to another Ptr, normally one on a caller's stack, so a Ptr
    // must not be stored beyond the call that made it. Anything that lasts longer, such as a
    // PendingRef, keeps the result of str() instead.
    const Ptr* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
    bool isRoot = true;

    // The result points at this object, so the left operand must outlive it. A temporary is fine
    // as an argument, since it lives until the call's full expression ends, but a chain kept in a
    // variable needs a named parent.
    Ptr operator/(std::string_view k) const { return Ptr{this, k, 0, false, false}; }
    Ptr operator/(std::size_t i) const { return Ptr{this, {}, i, true, false}; }

    // Walks from leaf to root and then writes the segments in reverse. The root itself adds
    // nothing, so a bare root gives an empty string; objects, then 2, then the key "a/b" gives
    // "/objects/2/a~1b".
    std::string str() const {
        std::vector<const Ptr*> chain;
        for (const Ptr* p = this; p != nullptr && !p->isRoot; p = p->parent)
            chain.push_back(p);
        std::string out;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            out += '/';
            if ((*it)->isIndex) {
                out += std::to_string((*it)->index);
                continue;
            }
            // "~" and "/" are escaped in pointer segments.
            for (char c : (*it)->key) {
                if (c == '~')
                    out += "~0";
                else if (c == '/')
                    out += "~1";
                else
                    out += c;
            }
        }
        return out;
    }
};

// A reference read from the file, resolved once every object of the file exists.
struct PendingRef {
    // The field and binding pointers below are raw addresses inside this component, so the handle
    // has to be tested before either is used.
    Handle<Component> owner;  // the component whose field it is, so a vanished one is skipped
    void* field = nullptr;
    const TypeDesc* type = nullptr;  // ObjectRef or ComponentRef; null for an event target
    // Set for event targets, where field and type are null; resolveRefs picks its branch by
    // testing this pointer.
    EventBinding* binding = nullptr;
    Handle<GameObject> scope;  // prefab root for prefab files; empty for scene files
    std::string path;
    std::string component;
    std::string pointer;
};

// Counts what the file writes out, which is what readObject later adds to builtObjects; children
// that come along with a prefab instance are not included. An object with two children, one of
// which has a child of its own, gives 1 + (1 + 1) + 1 = 4. Malformed entries count as one and are
// left for readObject to report.
int countObjects(Json j) {
    int n = 1;
    if (j.isObject()) {
        Json children = j.find("children");
        if (children && children.isArray()) {
            for (std::size_t i = 0; i < children.size(); ++i)
                n += countObjects(children.at(i));
        }
    }
    return n;
}

}  // namespace

// Everything one load needs between steps. It owns the built objects until handedOver is set. The
// parsed document, the type cache's keys and the Json values view text held here, so the struct
// must stay in one place while in use; it is created on the heap and passed by reference.
struct SceneBuild {
    World* world = nullptr;
    AssetLibrary* assets = nullptr;
    std::string label;  // the file as errors name it
    std::string text;   // the document's strings are views into it
    JsonDoc doc;
    Json objects;
    bool prefab = false;
    // Set once the top level of a scene has been validated and objects and totalObjects are filled
    // in. Prefab builds leave it false.
    bool checked = false;
    std::size_t nextRoot = 0;
    int totalObjects = 0;
    int builtObjects = 0;
    // Recorded as soon as each root is created, so a failure halfway through its subtree can still
    // be undone.
    std::vector<Handle<GameObject>> roots;
    std::vector<PendingRef> refs;
    // True once the caller has the roots; from then on discard does nothing, including when the
    // destructor calls it.
    bool handedOver = false;
    // Looked up once per file rather than once per component.
    std::unordered_map<std::string_view, const ComponentType*> types;
    std::unordered_map<const ComponentType*, bool> creatable;

    // An empty pointer, meaning the whole document, is shown as "/" so that the message still
    // names a place.
    std::string where(const Ptr& pointer) const { return where(pointer.str()); }
    std::string where(const std::string& pointer) const {
        return label + ": " + (pointer.empty() ? "/" : pointer);
    }

    ~SceneBuild() { discard(); }

    // Destroys the roots built so far. Handles are used because a root may have been destroyed by
    // someone else between steps, in which case get() gives null. The pending references go too,
    // since they hold addresses inside the destroyed components. Running it twice is harmless
    // because both lists end up empty.
    void discard() {
        if (handedOver) return;
        for (const auto& h : roots) {
            if (GameObject* o = h.get()) world->destroyImmediate(*o);
        }
        roots.clear();
        refs.clear();
    }
};

// Defined here, where SceneBuild is a complete type, so that delete runs its destructor and with
// it discard().
void SceneBuildDeleter::operator()(SceneBuild* build) const {
    delete build;
}

namespace {

// Recursive reader for one root object and what lies below it. Methods return false or null after
// setting error, and callers pass that straight up. Values already written stay written on
// failure, as the whole build is discarded instead of being rolled back field by field.
class Reader {
public:
    explicit Reader(SceneBuild& b) : b_(b) {}

    // Returns false so that a caller can report and leave in a single return statement. The
    // pointer is turned into text here, so successful reads do not pay for it.
    bool fail(const Ptr& pointer, const std::string& what) {
        error = b_.where(pointer) + ": " + what;
        return false;
    }

    bool readFloat(Json v, const Ptr& ptr, float& out) {
        if (!v.isNumber()) return fail(ptr, std::string("expected a number, got ") + v.typeName());
        const double d = v.asNumber();
        // The range is checked before the cast because converting a double that float cannot
        // represent is undefined behaviour. For example 1e39 is a finite double but exceeds the
        // largest float, about 3.4e38, and is refused.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
            return fail(ptr, "number out of range");
        }
        out = static_cast<float>(d);
        return true;
    }

    // Writes n consecutive floats starting at out, so the caller must supply that much room. The
    // glm callers pass the address of x and rely on the components lying next to each other. The
    // element count must match exactly.
    bool readVec(Json v, const Ptr& ptr, float* out, std::size_t n) {
        if (!v.isArray() || v.size() != n) {
            return fail(ptr, "expected an array of " + std::to_string(n) + " numbers");
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!readFloat(v.at(i), ptr / i, out[i])) return false;
        }
        return true;
    }

    bool readColor(Json v, const Ptr& ptr, Color& out) {
        if (v.isString()) {
            const std::string_view s = v.asString();
            // The length test comes first, so s[0] is not evaluated for an empty string. Seven
            // characters are '#' plus six digits, nine are '#' plus eight.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
                return fail(ptr, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            }
            const std::optional<Color> color = colorFromHex(s);
            if (!color) return fail(ptr, "bad hex digits in colour " + std::string(s));
            out = *color;
            return true;
        }
        if (!v.isArray() || (v.size() != 3 && v.size() != 4)) {
            return fail(ptr, "expected a colour [r, g, b] or [r, g, b, a]");
        }
        // Alpha starts at 1, so [r, g, b] gives an opaque colour. Channels are checked as floats
        // and not against 0 to 1, so 2.5 is accepted.
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!readFloat(v.at(i), ptr / i, ch[i])) return false;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }

    // The JSON value alone decides the stored type, since the method's parameter type is not
    // consulted. An array of two becomes a vec2, three a vec3 and four a Color, so [1, 0, 0] is a
    // vector and "#ff0000" stays a string. Objects and arrays of other lengths are refused.
    bool readArg(Json v, const Ptr& ptr, Value& out) {
        if (v.isNull()) {
            out = std::monostate{};
        } else if (v.isBool()) {
            // Integers have to be tested before isNumber(), which is true for them as well; in the
            // other order 3 would be stored as a float.
            out = v.asBool();
        } else if (v.isInteger()) {
            int i = 0;
            if (!readInt(v, ptr, i)) return false;
            out = i;
        } else if (v.isNumber()) {
            float f = 0;
            if (!readFloat(v, ptr, f)) return false;
            out = f;
        } else if (v.isString()) {
            // Copied into a string of its own because the view dies with the document, while the
            // argument stays in the component.
            out = std::string(v.asString());
        } else if (v.isArray() && v.size() == 2) {
            glm::vec2 x;
            if (!readVec(v, ptr, &x.x, 2)) return false;
            out = x;
        } else if (v.isArray() && v.size() == 3) {
            glm::vec3 x;
            if (!readVec(v, ptr, &x.x, 3)) return false;
            out = x;
        } else if (v.isArray() && v.size() == 4) {
            Color c;
            if (!readColor(v, ptr, c)) return false;
            out = c;
        } else {
            return fail(ptr, std::string("an argument cannot be a ") + v.typeName());
        }
        return true;
    }

    bool readInt(Json v, const Ptr& ptr, int& out) {
        if (!v.isInteger())
            return fail(ptr, std::string("expected an integer, got ") + v.typeName());
        const std::int64_t i = v.asInteger();
        // Compared as 64-bit before narrowing, so 3000000000 is reported here and does not wrap
        // into a negative int.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return fail(ptr, "integer out of range");
        }
        out = static_cast<int>(i);
        return true;
    }

    // A reference value: null, {"ref": path} (resolved later) or {"prefab": name}.
    bool readRef(Json v, const Ptr& ptr, Component& owner, void* field, const TypeDesc& t) {
        if (v.isNull()) return true;
        if (!v.isObject()) {
            return fail(ptr, std::string("expected a reference {\"ref\": ...} or null, got ") +
                                 v.typeName());
        }
        // Read ahead of both branches because a prefab reference and a path reference can each
        // name the component they want.
        std::string component;
        if (Json c = v.find("component")) {
            if (!c.isString()) return fail(ptr / "component", "expected a component class name");
            component = std::string(c.asString());
        }
        if (Json p = v.find("prefab")) {
            if (!p.isString()) return fail(ptr / "prefab", "expected a prefab name");
            std::string err;
            GameObject* tmpl = b_.assets->prefab(p.asString(), err);
            if (tmpl == nullptr) return fail(ptr / "prefab", err);
            // The template already exists, so the field can be filled at once without queueing. If
            // both "prefab" and "ref" are present, "prefab" wins.
            return assignRef(*tmpl, component, field, t, ptr.str());
        }
        Json ref = v.find("ref");
        if (!ref || !ref.isString()) return fail(ptr, "a reference needs \"ref\" or \"prefab\"");
        // Keeps the address of the field itself, which may be an array element, so the storage
        // must not be resized before resolveRefs runs. The path, component and pointer are copied
        // into strings; the Ptr chain is gone by then.
        b_.refs.push_back({Handle<Component>(&owner), field, &t, nullptr, scope,
                           std::string(ref.asString()), std::move(component), ptr.str()});
        return true;
    }

    // Shared by prefab references, assigned while reading, and by queued ones, assigned in
    // resolveRefs; that is why it takes the pointer as finished text.
    bool assignRef(GameObject& target, const std::string& component, void* field, const TypeDesc& t,
                   const std::string& ptr) {
        if (t.kind == FieldKind::ObjectRef) {
            *static_cast<Handle<GameObject>*>(field) = Handle<GameObject>(&target);
            return true;
        }
        // Takes the first component, in the object's order, that passes both tests. With no name
        // given, the field's type alone decides. With a name, the class name must match exactly
        // and the field must still accept the component, so a wrong class cannot be forced in.
        for (std::size_t i = 0; i < target.componentCount(); ++i) {
            Component& c = target.component(i);
            if (!component.empty() && c.type().name() != component) continue;
            if (t.acceptsComponent(c)) {
                t.setComponent(field, &c);
                return true;
            }
        }
        error = b_.where(ptr) + ": '" + target.name() + "' has no " +
                (component.empty() ? std::string("component of the field's type") : component);
        return false;
    }

    bool readEvent(Json v, const Ptr& ptr, Component& owner, Event& event) {
        if (!v.isArray())
            return fail(ptr, std::string("expected an array of calls, got ") + v.typeName());
        // Calls the component already had, for instance those copied from a prefab, are replaced
        // and not added to.
        event.bindings.clear();
        // Sized once, before any element is touched: the queued references below keep the address
        // of each binding, and growing the vector later would move them.
        event.bindings.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Ptr p = ptr / i;
            Json call = v.at(i);
            if (!call.isObject()) return fail(p, "expected a call {\"target\", \"method\"}");
            EventBinding& binding = event.bindings[i];
            Json target = call.find("target");
            Json method = call.find("method");
            if (!target || !target.isString()) return fail(p / "target", "expected a path");
            if (!method || !method.isString()) return fail(p / "method", "expected a method name");
            binding.method = std::string(method.asString());
            if (Json c = call.find("component")) {
                if (!c.isString()) return fail(p / "component", "expected a component class name");
                binding.component = std::string(c.asString());
            }
            if (Json a = call.find("arg")) {
                if (!readArg(a, p / "arg", binding.argument)) return false;
            }
            // Field and type stay null, which marks this as an event target. The target is a path
            // and is resolved with the other references.
            b_.refs.push_back({Handle<Component>(&owner), nullptr, nullptr, &binding, scope,
                               std::string(target.asString()), binding.component, p.str()});
        }
        return true;
    }

    // The casts trust t.kind to describe what field really points at; nothing here can check it.
    // Arrays recurse with the element's descriptor, so an array element is read by the same rules
    // as a plain field.
    bool readValue(Json v, const Ptr& ptr, Component& owner, void* field, const TypeDesc& t) {
        switch (t.kind) {
            case FieldKind::Int:
                return readInt(v, ptr, *static_cast<int*>(field));
            case FieldKind::Float:
                return readFloat(v, ptr, *static_cast<float*>(field));
            case FieldKind::Bool:
                if (!v.isBool())
                    return fail(ptr, std::string("expected a boolean, got ") + v.typeName());
                *static_cast<bool*>(field) = v.asBool();
                return true;
            case FieldKind::String:
                if (!v.isString())
                    return fail(ptr, std::string("expected a string, got ") + v.typeName());
                static_cast<std::string*>(field)->assign(v.asString());
                return true;
            // Accepts the entry's name or its number. Both go through the enum's table, so a
            // number with no entry is an error and is not stored as it stands.
            case FieldKind::Enum: {
                const EnumEntry* e = nullptr;
                if (v.isString()) {
                    e = t.enumDesc->find(v.asString());
                } else if (v.isInteger()) {
                    int i = 0;
                    if (!readInt(v, ptr, i)) return false;
                    e = t.enumDesc->find(i);
                } else {
                    return fail(
                        ptr, "expected a " + std::string(t.enumDesc->typeName) + " name or number");
                }
                if (e == nullptr) {
                    return fail(ptr,
                                v.describe() + " is not a " + std::string(t.enumDesc->typeName));
                }
                t.setEnum(field, e->value);
                return true;
            }
            case FieldKind::Vec2:
                return readVec(v, ptr, &static_cast<glm::vec2*>(field)->x, 2);
            case FieldKind::Vec3:
                return readVec(v, ptr, &static_cast<glm::vec3*>(field)->x, 3);
            case FieldKind::Color:
                return readColor(v, ptr, *static_cast<Color*>(field));
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                return readRef(v, ptr, owner, field, t);
            case FieldKind::AssetRef: {
                if (v.isNull()) {
                    // Null clears the asset explicitly, so an override can empty a field that the
                    // prefab had filled.
                    t.setAsset(field, {}, nullptr);
                    return true;
                }
                if (!v.isString())
                    return fail(ptr, std::string("expected an asset path, got ") + v.typeName());
                std::string err;
                auto asset = b_.assets->load(*t.assetType(), v.asString(), err);
                // For an optional asset type a failed load is a warning. The path is still stored
                // below, with an empty asset, so the component keeps what was authored; for other
                // types the load fails.
                if (!asset && t.assetType()->optional()) {
                    log::warn(b_.where(ptr) + ": " + err + "; left empty");
                } else if (!asset) {
                    return fail(ptr, err);
                }
                t.setAsset(field, std::string(v.asString()), std::move(asset));
                return true;
            }
            case FieldKind::Array: {
                if (!v.isArray())
                    return fail(ptr, std::string("expected an array, got ") + v.typeName());
                // Resized before reading any element, because arrayAt hands out addresses that
                // queued references may keep until the end of the build.
                t.arrayResize(field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (!readValue(v.at(i), ptr / i, owner, t.arrayAt(field, i), *t.element))
                        return false;
                }
                return true;
            }
            case FieldKind::Event:
                return readEvent(v, ptr, owner, *static_cast<Event*>(field));
        }
        // Reached when the kind matches none of the cases above.
        return fail(ptr, "unsupported field");
    }

    // Used for a component's "fields" and for each override entry. Fields the file does not
    // mention keep the value they had, which is the default for a new component and the prefab's
    // value for an instance.
    bool readFields(Json fields, const Ptr& ptr, Component& c) {
        if (!fields.isObject()) return fail(ptr, "expected an object of field values");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Json m = fields.at(i);
            const Ptr p = ptr / m.key();
            const FieldInfo* f = c.type().findField(m.key());
            if (f == nullptr)
                return fail(p, c.type().name() + " has no field '" + std::string(m.key()) + "'");
            if (!readValue(m, p, c, f->address(c), *f->type)) return false;
        }
        return true;
    }

    // The cache key is a view, not a copy, so the name passed in must come from this build's
    // document. Unknown names are cached as null, and the caller turns that into an error.
    const ComponentType* typeNamed(std::string_view name) {
        auto it = b_.types.find(name);
        if (it != b_.types.end()) return it->second;
        const ComponentType* ct = componentRegistry().find(name);
        b_.types.emplace(name, ct);
        return ct;
    }

    // Abstract classes and ones without a default constructor are registered for lookups but
    // cannot be authored; one trial instance per file tells.
    bool creatable(const ComponentType& ct) {
        auto it = b_.creatable.find(&ct);
        if (it != b_.creatable.end()) return it->second;
        const bool ok = ct.create() != nullptr;
        b_.creatable.emplace(&ct, ok);
        return ok;
    }

    bool readComponents(Json list, const Ptr& ptr, GameObject& o) {
        if (!list.isArray()) return fail(ptr, "expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Ptr p = ptr / i;
            Json cj = list.at(i);
            if (!cj.isObject()) return fail(p, "expected a component {\"type\": ...}");
            Json type = cj.find("type");
            if (!type || !type.isString())
                return fail(p / "type", "expected a component class name");
            const ComponentType* ct = typeNamed(type.asString());
            if (ct == nullptr)
                return fail(p / "type", "unknown component '" + std::string(type.asString()) + "'");
            if (!creatable(*ct))
                return fail(p / "type", "component '" + ct->name() + "' cannot be authored");
            // Added before its keys are read so that fields have real addresses to be written to
            // and the owner handle can be made. A component left half filled by an error goes away
            // with its root.
            Component& c = o.addComponent(*ct);
            for (std::size_t k = 0; k < cj.size(); ++k) {
                Json m = cj.at(k);
                const std::string_view key = m.key();
                if (key == "type") continue;
                if (key == "enabled") {
                    if (!m.isBool()) return fail(p / key, "expected a boolean");
                    c.setEnabled(m.asBool());
                } else if (key == "fields") {
                    if (!readFields(m, p / key, c)) return false;
                } else {
                    return fail(p / key, "unknown key '" + std::string(key) + "' in a component");
                }
            }
        }
        return true;
    }

    // The object a path of child names ("Lock/Padlock") leads to below a prefab instance, the
    // names being the prefab's own. Null with the error set when a name matches no child or
    // several, since an override must land on exactly one object.
    GameObject* childAt(GameObject& instance, std::string_view path, const Ptr& ptr,
                        std::string_view prefabName) {
        // Descends one name at a time. For "Lock/Padlock" the first round has start 0 and slash 4
        // and finds "Lock"; the second has start 5 and no further slash, so slash becomes 12, the
        // path's size, and "Padlock" is returned.
        GameObject* at = &instance;
        for (std::size_t start = 0;;) {
            std::size_t slash = path.find('/', start);
            if (slash == std::string_view::npos) slash = path.size();
            const std::string_view name = path.substr(start, slash - start);
            GameObject* next = nullptr;
            int matches = 0;
            for (std::size_t i = 0; i < at->childCount(); ++i) {
                if (at->child(i).name() != name) continue;
                next = &at->child(i);
                ++matches;
            }
            // Ambiguity is refused at each level, even if a deeper name would have singled out one
            // branch. The message quotes the path up to the level that failed.
            if (matches != 1) {
                const std::string upTo(path.substr(0, slash));
                fail(ptr, matches == 0 ? "the prefab " + std::string(prefabName) +
                                             " has no child '" + upTo + "'"
                                       : "'" + upTo + "' names " + std::to_string(matches) +
                                             " children of the prefab " + std::string(prefabName));
                return nullptr;
            }
            at = next;
            if (slash == path.size()) return at;
            start = slash + 1;
        }
    }

    // {"ComponentType": {fields}} for the instance's root, {"Child/Path/ComponentType": ...}
    // for one of its children.
    bool applyOverrides(Json overrides, const Ptr& ptr, GameObject& instance,
                        std::string_view prefabName) {
        if (!overrides.isObject())
            return fail(ptr, "expected {\"ComponentType\" or \"Child/ComponentType\": {fields}}");
        for (std::size_t k = 0; k < overrides.size(); ++k) {
            Json c = overrides.at(k);
            const std::string_view key = c.key();
            const Ptr p = ptr / key;
            // The last slash separates the component from the path: "Arm/Hand/Light" means the
            // component Light on the child at "Arm/Hand", and plain "Light" means the root's own.
            const std::size_t slash = key.rfind('/');
            const std::string_view type =
                slash == std::string_view::npos ? key : key.substr(slash + 1);
            GameObject* o = slash == std::string_view::npos
                                ? &instance
                                : childAt(instance, key.substr(0, slash), p, prefabName);
            if (o == nullptr) return false;
            Component* target = nullptr;
            // Stops at the first component with that class name, so when an object has several of
            // one class the override goes to the first.
            for (std::size_t i = 0; i < o->componentCount() && target == nullptr; ++i) {
                if (o->component(i).type().name() == type) target = &o->component(i);
            }
            if (target == nullptr) {
                return fail(
                    p, (o == &instance ? std::string("the prefab's root") : "'" + o->name() + "'") +
                           " has no " + std::string(type));
            }
            if (!readFields(c, p, *target)) return false;
        }
        return true;
    }

    // {"Child/Path": "NewName"}: gives children of the instance names of their own, so that
    // scripts and references can tell the copies apart. Every path is looked up before any
    // name changes, so a path may pass through a child that is itself renamed.
    bool applyRenames(Json rename, const Ptr& ptr, GameObject& instance,
                      std::string_view prefabName) {
        if (!rename.isObject()) return fail(ptr, "expected {\"Child/Path\": \"NewName\"}");
        // Lookups are collected first so that the order of keys does not matter. With {"A": "B",
        // "B": "A"}, renaming at once would leave two children called "B", and the second lookup
        // would fail as ambiguous.
        std::vector<std::pair<GameObject*, std::string_view>> renames;
        for (std::size_t k = 0; k < rename.size(); ++k) {
            Json n = rename.at(k);
            const Ptr p = ptr / n.key();
            if (!n.isString()) return fail(p, std::string("expected a name, got ") + n.typeName());
            GameObject* o = childAt(instance, n.key(), p, prefabName);
            if (o == nullptr) return false;
            renames.emplace_back(o, n.asString());
        }
        for (const auto& [o, name] : renames)
            o->setName(std::string(name));
        return true;
    }

    // Builds one object (and its subtree) under `parent`, or as a detached root.
    GameObject* readObject(Json j, const Ptr& ptr, GameObject* parent) {
        if (!j.isObject()) {
            fail(ptr, std::string("expected an object, got ") + j.typeName());
            return nullptr;
        }
        World& w = *b_.world;
        GameObject* o = nullptr;
        // Looked up ahead of the loop below because it decides how the object is created, and JSON
        // members may come in any order.
        Json prefab = j.find("prefab");
        if (prefab) {
            if (!prefab.isString()) {
                fail(ptr / "prefab", "expected a prefab name");
                return nullptr;
            }
            std::string err;
            GameObject* tmpl = b_.assets->prefab(prefab.asString(), err);
            if (tmpl == nullptr) {
                fail(ptr / "prefab", err);
                return nullptr;
            }
            o = &w.instantiateDetached(*tmpl);
            if (parent != nullptr) o->setParent(parent, false);
        } else {
            Json name = j.find("name");
            if (!name || !name.isString()) {
                fail(ptr / "name", "an object needs a name");
                return nullptr;
            }
            std::string n(name.asString());
            o = parent != nullptr ? &w.createObject(std::move(n), parent)
                                  : &w.createDetached(std::move(n));
        }
        // Only parentless objects are recorded. This happens before anything else can fail, so
        // discard() can reach the new object from here on.
        if (parent == nullptr) b_.roots.emplace_back(o);
        b_.builtObjects++;
        // The first parentless object of a prefab file becomes the scope of its references. It
        // must be set before any component is read, since readRef and readEvent copy it into the
        // queue. In scene files the scope stays empty.
        if (b_.prefab && parent == nullptr && !scope) scope = Handle<GameObject>(o);

        // These four are only noted in the loop and applied after it, so the result does not
        // depend on where they stand in the file.
        Json overrides, rename, components, children;
        for (std::size_t i = 0; i < j.size(); ++i) {
            Json v = j.at(i);
            const std::string_view key = v.key();
            const Ptr p = ptr / key;
            bool ok = true;
            // An ordinary object already got its name when it was created, so this matters for a
            // prefab instance, where a name is optional.
            if (key == "name") {
                if (!v.isString())
                    ok = fail(p, "expected a string");
                else if (prefab)
                    o->setName(std::string(v.asString()));
            } else if (key == "tag") {
                if (!v.isString())
                    ok = fail(p, "expected a string");
                else
                    o->setTag(std::string(v.asString()));
            } else if (key == "active") {
                if (!v.isBool())
                    ok = fail(p, "expected a boolean");
                else
                    o->setActive(v.asBool());
            } else if (key == "persistent") {
                if (!v.isBool()) {
                    ok = fail(p, "expected a boolean");
                } else if (v.asBool()) {
                    if (parent != nullptr) {
                        ok = fail(p, "only a root object can be persistent");
                    } else {
                        // The flag lets loadPrefabFile refuse the file; the handles let
                        // stepSceneBuild mark the objects once the root has been built in full.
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
            } else if (key == "overrides") {
                overrides = v;
            } else if (key == "rename") {
                rename = v;
            } else if (key == "components") {
                components = v;
            } else if (key == "children") {
                children = v;
            } else if (key != "prefab") {
                ok = fail(p, "unknown key '" + std::string(key) + "' in an object");
            }
            if (!ok) return nullptr;
        }
        if ((overrides || rename) && !prefab) {
            fail(ptr / (overrides ? "overrides" : "rename"), "applies to prefab instances only");
            return nullptr;
        }
        // The order of these four steps matters. Overrides use the prefab's own names, so they
        // precede renames. Both precede added components and children, so that an override finds
        // the prefab's component and its paths see just the prefab's children.
        if (overrides && !applyOverrides(overrides, ptr / "overrides", *o, prefab.asString()))
            return nullptr;
        if (rename && !applyRenames(rename, ptr / "rename", *o, prefab.asString())) return nullptr;
        if (components && !readComponents(components, ptr / "components", *o)) return nullptr;
        if (children) {
            const Ptr cp = ptr / "children";
            if (!children.isArray()) {
                fail(cp, "expected an array of objects");
                return nullptr;
            }
            for (std::size_t i = 0; i < children.size(); ++i) {
                // Recursion depth follows the nesting in the file. A null result ends the whole
                // read; objects already built stay attached and are destroyed with their root.
                if (readObject(children.at(i), cp / i, o) == nullptr) return nullptr;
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

// Finds the objects that reference paths name: from the file's roots (scene) or from a prefab
// root. Roots are indexed by name once, since a level has hundreds of them and as many
// references.
class PathResolver {
    using Entry = std::pair<std::string_view, GameObject*>;
    // Sorting compares two entries, while equal_range compares an entry with a bare name in both
    // directions, hence three overloads. None of them builds a string.
    struct ByName {
        bool operator()(const Entry& a, const Entry& b) const { return a.first < b.first; }
        bool operator()(const Entry& a, std::string_view b) const { return a.first < b; }
        bool operator()(std::string_view a, const Entry& b) const { return a < b.first; }
    };

public:
    explicit PathResolver(const SceneBuild& b) {
        for (const auto& h : b.roots) {
            // The index views the objects' names, so roots must not be renamed or destroyed while
            // the resolver is in use. Roots that have already gone are left out.
            if (GameObject* r = h.get()) roots_.emplace_back(std::string_view(r->name()), r);
        }
        std::stable_sort(roots_.begin(), roots_.end(), ByName());
    }

    // Every object matching `path`, left in `out`.
    void match(GameObject* scopeRoot, std::string_view path, std::vector<GameObject*>& out) {
        // Splits the path first: "Car/Door" becomes the parts "Car" and "Door". The buffers are
        // members so that their storage is reused from one reference to the next.
        parts_.clear();
        for (std::size_t start = 0;;) {
            const std::size_t slash = path.find('/', start);
            parts_.push_back(
                path.substr(start, slash == std::string_view::npos ? slash : slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        out.clear();
        std::size_t next = 1;
        if (scopeRoot != nullptr) {
            out.push_back(scopeRoot);
            // Within a prefab, "." is the root itself and paths otherwise start at its children,
            // so "./Arm" and "Arm" lead to the same child. Without a scope the first part has to
            // name a root.
            if (parts_[0] != ".") next = 0;
        } else {
            const auto range = std::equal_range(roots_.begin(), roots_.end(), parts_[0], ByName());
            for (auto it = range.first; it != range.second; ++it)
                out.push_back(it->second);
        }
        // Carries all matches down level by level, unlike childAt. With two roots "Car" of which
        // one has a "Door", "Car/Door" still yields a single object; whether several results are
        // an error is up to the caller.
        for (std::size_t p = next; p < parts_.size() && !out.empty(); ++p) {
            below_.clear();
            for (GameObject* o : out) {
                for (std::size_t i = 0; i < o->childCount(); ++i) {
                    if (o->child(i).name() == parts_[p]) below_.push_back(&o->child(i));
                }
            }
            out.swap(below_);
        }
    }

private:
    std::vector<Entry> roots_;
    std::vector<std::string_view> parts_;
    std::vector<GameObject*> below_;
};

}  // namespace

SceneBuildPtr beginSceneBuild(World& world, AssetLibrary& assets, const std::string& path,
                              std::string& error) {
    // Errors name the file as authored ("scenes/Menu.json"), whichever folder held it.
    std::string label = path;
    // The slash test keeps a folder "data" from matching "database/x.json". With folder "assets",
    // "assets/scenes/Menu.json" loses its first seven characters. The first folder that fits wins.
    for (const std::string& folder : assets.folders()) {
        if (label.size() > folder.size() && label.rfind(folder, 0) == 0 &&
            label[folder.size()] == '/') {
            label.erase(0, folder.size() + 1);
            break;
        }
    }
    SceneBuildPtr b(new SceneBuild);
    std::string readError;
    // Read straight into the build, since the document keeps views into this string. Returning
    // early here is fine with world still null: discard uses it only for recorded roots, and there
    // are none yet.
    if (!readTextFile(path, b->text, readError)) {
        error = label + ": " + readError;
        return nullptr;
    }
    b->world = &world;
    b->assets = &assets;
    b->label = label;
    std::string parseError;
    if (!b->doc.parse(b->text, parseError)) {
        error = label + ": not valid JSON (" + parseError + ")";
        return nullptr;
    }
    return b;
}

namespace {

// Validates the top level and counts the objects for progress before anything is built, so a
// failure here leaves nothing to undo.
bool checkSceneShape(SceneBuild& b, std::string& error) {
    Json doc = b.doc.root();
    if (!doc.isObject()) {
        error = b.where(Ptr{}) + ": expected an object";
        return false;
    }
    // A prefab file is itself one object, so readObject checks its keys.
    if (b.prefab) return true;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const std::string_view key = doc.at(i).key();
        if (key != "objects") {
            error = b.where(Ptr{} / key) + ": unknown key '" + std::string(key) + "' in a scene";
            return false;
        }
    }
    Json objects = doc.find("objects");
    if (!objects || !objects.isArray()) {
        error = b.where(Ptr{} / "objects") + ": a scene needs an array \"objects\"";
        return false;
    }
    b.objects = objects;
    b.totalObjects = 0;
    for (std::size_t i = 0; i < objects.size(); ++i)
        b.totalObjects += countObjects(objects.at(i));
    b.checked = true;
    return true;
}

}  // namespace

// Builds whole root objects until the budget is used up; a root is not split, so a step may
// overshoot. With 10 built and a budget of 5 the target is 15, and if the next root holds 20
// objects the step ends at 30. A budget of zero or less counts as 1, so each call makes progress.
// Returning true does not mean the build is finished; ask sceneBuildFinished.
bool stepSceneBuild(SceneBuild& b, int budget, std::string& error) {
    if (!b.checked && !checkSceneShape(b, error)) return false;
    const Ptr root;
    const Ptr objectsPtr = root / "objects";
    // Counted in objects built; int arithmetic would overflow for an unlimited budget.
    const std::int64_t target = static_cast<std::int64_t>(b.builtObjects) + std::max(1, budget);
    while (b.nextRoot < b.objects.size() && b.builtObjects < target) {
        // A fresh reader per root keeps persistentRoots limited to that root, so nothing is marked
        // twice.
        Reader r(b);
        const std::size_t index = b.nextRoot++;
        GameObject* o = r.readObject(b.objects.at(index), objectsPtr / index, nullptr);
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
    // The checked flag is tested first because objects is still an absent value before the first
    // step.
    return b.checked && b.nextRoot >= b.objects.size();
}

float sceneBuildProgress(const SceneBuild& b) {
    // Avoids dividing by zero, and tells a scene not yet checked (0) from one whose object list is
    // empty (1).
    if (b.totalObjects == 0) return sceneBuildFinished(b) ? 1.0f : 0.0f;
    return static_cast<float>(b.builtObjects) / static_cast<float>(b.totalObjects);
}

namespace {

// Runs after all objects are built, so forward references work. A path must lead to exactly one
// object; none or several fails the load.
bool resolveRefs(SceneBuild& b, std::string& error) {
    Reader r(b);
    PathResolver paths(b);
    std::vector<GameObject*> found;
    for (PendingRef& ref : b.refs) {
        // The component is gone, and the field or binding address with it, so the entry must not
        // be touched.
        if (!ref.owner) continue;
        paths.match(ref.scope.get(), ref.path, found);
        if (found.empty()) {
            error = b.where(ref.pointer) + ": no object at '" + ref.path + "'";
            return false;
        }
        if (found.size() > 1) {
            error = b.where(ref.pointer) + ": '" + ref.path + "' names " +
                    std::to_string(found.size()) + " objects; give them distinct names";
            return false;
        }
        GameObject& target = *found.front();
        if (ref.binding != nullptr) {
            // The target is set even if no method is found below. A missing method is merely a
            // warning, whereas a missing object is an error.
            ref.binding->target = Handle<GameObject>(&target);
            bool has = false;
            for (std::size_t i = 0; i < target.componentCount() && !has; ++i) {
                Component& c = target.component(i);
                if (!ref.component.empty() && c.type().name() != ref.component) continue;
                if (c.type().findMethod(ref.binding->method) != nullptr) has = true;
            }
            if (!has) {
                log::warn(b.where(ref.pointer) + ": '" + ref.path + "' has no method " +
                          ref.binding->method + "; the call will be ignored");
            }
            // Must skip the assignment below, since type is null for event targets.
            continue;
        }
        if (!r.assignRef(target, ref.component, ref.field, *ref.type, ref.pointer)) {
            error = r.error;
            return false;
        }
    }
    // The entries hold raw field addresses, which are of no use once they have been filled in.
    b.refs.clear();
    return true;
}

}  // namespace

// Call it when sceneBuildFinished is true, because paths to roots not yet built would be reported
// as missing. On success the list passed in is replaced and ownership goes to the caller; on
// failure it is left alone and the objects are destroyed.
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
    // The largest int as budget builds every root in one step. If this or the next call fails,
    // leaving the function destroys the build and what it made.
    if (!stepSceneBuild(*b, std::numeric_limits<int>::max(), error)) return false;
    return finishSceneBuild(*b, roots, error);
}

GameObject* loadPrefabFile(World& world, AssetLibrary& assets, const std::string& path,
                           std::string& error) {
    SceneBuildPtr b = beginSceneBuild(world, assets, path, error);
    if (!b) return nullptr;
    // Set before the shape check and the read, since both behave differently for prefabs: the
    // first skips the scene rules, the second records the reference scope.
    b->prefab = true;
    if (!checkSceneShape(*b, error)) return nullptr;
    Reader r(*b);
    GameObject* root = r.readObject(b->doc.root(), Ptr{}, nullptr);
    if (root == nullptr) {
        error = r.error;
        return nullptr;  // the build discards what it made
    }
    // Tested before the hand-over, so returning here still destroys the objects through the
    // build's destructor.
    if (r.persistent) {
        error = b->where(Ptr{} / "persistent") + ": a prefab cannot be persistent";
        return nullptr;
    }
    std::vector<Handle<GameObject>> roots;
    if (!finishSceneBuild(*b, roots, error)) return nullptr;
    // The pointer stays usable because finishSceneBuild has given up ownership, so the build's
    // destructor leaves the object in place.
    return root;
}

}  // namespace engine
