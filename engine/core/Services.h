#pragma once
// The facilities a world runs with (preferences, input, audio, ...), looked up by type. The world
// owns them and destroys them after its objects, in the reverse order they were provided.

#include <cassert>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { clear(); }

    // Installs `service` as the T of this world, replacing an earlier one.
    template <class T>
    T& provide(std::unique_ptr<T> service) {
        T& ref = *service;
        remove<T>();
        entries_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T>
    T* find() const {
        for (const Entry& e : entries_) {
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.object.get());
        }
        return nullptr;
    }
    // The T of this world; a missing service is a programming error.
    template <class T>
    T& get() const {
        T* t = find<T>();
        assert(t != nullptr && "service not provided");
        return *t;
    }
    template <class T>
    void remove() {
        std::erase_if(entries_,
                      [](const Entry& e) { return e.type == std::type_index(typeid(T)); });
    }
    void clear() {
        while (!entries_.empty())
            entries_.pop_back();
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
