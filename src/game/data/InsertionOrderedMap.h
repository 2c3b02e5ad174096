#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

/// A map that walks its entries in the order they were added (the design tables' row order), with
/// hashed look-up. Entries are only ever added, never removed one by one.
template <class K, class V> class InsertionOrderedMap {
  public:
    using Entry = std::pair<K, V>;

    /// Adds `key` → `value` unless the key is there; false (and nothing changed) when it is.
    bool TryAdd(const K& key, V value) {
        auto [it, added] = m_index.try_emplace(key, m_entries.size());
        if (!added) return false;
        m_entries.emplace_back(key, std::move(value));
        return true;
    }
    /// The entry for `key`, added with a default value when absent.
    V& GetOrAdd(const K& key) {
        auto [it, added] = m_index.try_emplace(key, m_entries.size());
        if (added) m_entries.emplace_back(key, V{});
        return m_entries[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    bool Contains(const K& key) const { return m_index.count(key) != 0; }
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
    const Entry& Front() const { return m_entries.front(); }
    const Entry& Back() const { return m_entries.back(); }

  private:
    std::vector<Entry> m_entries;
    std::unordered_map<K, std::size_t> m_index;
};
