// An ordered list of registered extensions of one kind, and the scope that registers one for its lifetime.
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

template <class Interface>
class Registry {
public:
    // Items with equal keys replace each other; without a key function every item is added.
    using KeyOf = std::function<int(const Interface&)>;

    explicit Registry(KeyOf keyOf = nullptr) : m_keyOf(std::move(keyOf)) {}
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Adds the item at the end, or in the place of the registered item with its key; returns the one
    // it replaced, or null.
    Interface* Add(Interface& item)
    {
        const std::lock_guard lock(m_mutex);
        if (m_keyOf) {
            const int key = m_keyOf(item);
            for (Interface*& slot : m_items) {
                if (m_keyOf(*slot) == key)
                    return std::exchange(slot, &item);
            }
        }
        m_items.push_back(&item);
        return nullptr;
    }

    // Takes the item out; the one it replaced, when given, goes back in its place.
    void Remove(Interface& item, Interface* replaced = nullptr)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find(m_items.begin(), m_items.end(), &item);
        if (it == m_items.end())
            return;
        if (replaced != nullptr)
            *it = replaced;
        else
            m_items.erase(it);
    }

    // The items in registration order; safe from any thread.
    std::vector<Interface*> Items() const
    {
        const std::lock_guard lock(m_mutex);
        return m_items;
    }

    // The item with the key, or null.
    Interface* Find(int key) const
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Interface* item) {
            return m_keyOf && m_keyOf(*item) == key;
        });
        return it == m_items.end() ? nullptr : *it;
    }

private:
    KeyOf m_keyOf;
    mutable std::mutex m_mutex;
    std::vector<Interface*> m_items;
};

// Registers an item while the scope lives, then puts back the item it replaced.
template <class Interface>
class Registration {
public:
    Registration(Registry<Interface>& registry, Interface& item)
        : m_registry(registry), m_item(item), m_replaced(registry.Add(item))
    {
    }
    ~Registration() { m_registry.Remove(m_item, m_replaced); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    Registry<Interface>& m_registry;
    Interface& m_item;
    Interface* m_replaced;
};
