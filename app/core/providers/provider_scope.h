#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace core {

// The objects that the application root makes available to every screen, by type. Each is
// created on its first read (a factory may read the objects added before it) and released,
// in the reverse order of creation, when the scope goes away; one never read is never made.
class ProviderScope {
public:
    ProviderScope() = default;
    ProviderScope(const ProviderScope&) = delete;
    ProviderScope& operator=(const ProviderScope&) = delete;
    ~ProviderScope();

    // release, when given, runs before the object is deleted (closing a state holder).
    template <typename T>
    void addLazy(std::function<std::unique_ptr<T>(ProviderScope&)> create, std::function<void(T&)> release = {})
    {
        Entry entry;
        entry.create = [create = std::move(create)](ProviderScope& scope) -> std::shared_ptr<void> {
            return std::shared_ptr<T>(create(scope));
        };
        if (release)
            entry.release = [release = std::move(release)](void* object) { release(*static_cast<T*>(object)); };
        entries_[std::type_index(typeid(T))] = std::move(entry);
    }

    // An object that lives elsewhere (a process-wide instance); never deleted here. release,
    // when given, runs when the scope goes away if the object was read.
    template <typename T>
    void addExisting(T& object, std::function<void(T&)> release = {})
    {
        addExisting<T>([&object]() -> T& { return object; }, std::move(release));
    }

    // As above, for an instance that is made when it is first reached: `instance` runs on
    // the first read only, so an instance that nobody reads is never made.
    template <typename T>
    void addExisting(std::function<T&()> instance, std::function<void(T&)> release = {})
    {
        Entry entry;
        entry.create = [instance = std::move(instance)](ProviderScope&) {
            return std::shared_ptr<void>(&instance(), [](void*) {});
        };
        if (release)
            entry.release = [release = std::move(release)](void* existing) { release(*static_cast<T*>(existing)); };
        entries_[std::type_index(typeid(T))] = std::move(entry);
    }

    // Raises std::logic_error for a type that was not added.
    template <typename T>
    T& read()
    {
        const auto found = entries_.find(std::type_index(typeid(T)));
        if (found == entries_.end())
            throw std::logic_error(std::string("Nothing provides ") + typeid(T).name());
        if (!found->second.object) {
            found->second.object = found->second.create(*this);
            created_.push_back(found->first);
        }
        return *static_cast<T*>(found->second.object.get());
    }

    template <typename T>
    bool isCreated() const
    {
        const auto found = entries_.find(std::type_index(typeid(T)));
        return found != entries_.end() && found->second.object;
    }

private:
    struct Entry {
        std::function<std::shared_ptr<void>(ProviderScope&)> create;
        std::function<void(void*)> release;
        std::shared_ptr<void> object;
    };
    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<std::type_index> created_;
};

// Adds its objects to a scope; a feature hands the root a list of these.
using Provider = std::function<void(ProviderScope&)>;

} // namespace core
