#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace core {

// The process-wide service locator: lazily created singletons by type.
class ServiceLocator {
public:
    // The factory runs on the first get<T>(); the instance then lives until reset().
    template <typename T>
    void registerLazySingleton(std::function<std::unique_ptr<T>()> factory)
    {
        Entry entry;
        entry.create = [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory());
        };
        entries_[std::type_index(typeid(T))] = std::move(entry);
    }

    template <typename T>
    bool isRegistered() const
    {
        return entries_.contains(std::type_index(typeid(T)));
    }

    // Raises std::logic_error for a type that was never registered.
    template <typename T>
    T& get()
    {
        const auto found = entries_.find(std::type_index(typeid(T)));
        if (found == entries_.end())
            throw std::logic_error(std::string("Nothing is registered for ") + typeid(T).name());
        Entry& entry = found->second;
        if (!entry.instance)
            entry.instance = entry.create();
        return *static_cast<T*>(entry.instance.get());
    }

    // Drops every registration and instance (tests).
    void reset() { entries_.clear(); }

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> create;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> entries_;
};

ServiceLocator& di();

} // namespace core
