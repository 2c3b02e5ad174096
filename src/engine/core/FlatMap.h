#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// A small map kept in one array, its entries in the order they were added (an erase keeps the order of
/// the rest). Look-ups are linear, which beats a tree for the few dozen entries a room holds; once
/// Reserve has made room for the most entries it will hold, adding and erasing allocate nothing. The
/// names follow std::map, so it stands in for one.
template <class K, class V> class FlatMap {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    void reserve(std::size_t n) { m_entries.reserve(n); }
    std::size_t capacity() const { return m_entries.capacity(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    /// Drops every entry and keeps the room.
    void clear() { m_entries.clear(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    iterator find(const K& key) {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    std::size_t count(const K& key) const { return find(key) == end() ? 0 : 1; }

    /// The value of `key`, added last with a value-initialised V when absent.
    V& operator[](const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        return m_entries.emplace_back(key, V{}).second;
    }
    /// The entry after the erased one.
    iterator erase(const_iterator it) { return m_entries.erase(it); }
    /// 1 when `key` was there, else 0.
    std::size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        m_entries.erase(it);
        return 1;
    }

  private:
    std::vector<value_type> m_entries;
};

} // namespace engine
