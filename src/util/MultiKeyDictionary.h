// A map from a first key to maps from a second key to a value, for content that indexes by two
// keys. Indexing by a first key creates its inner map when missing. Not thread-safe.
#pragma once

#include <map>

namespace qel {

template <class K1, class K2, class V>
class MultiKeyDictionary {
public:
    std::map<K2, V>& operator[](const K1& key1) { return maps_[key1]; }

    bool ContainsKey(const K1& key1, const K2& key2) const
    {
        auto it = maps_.find(key1);
        return it != maps_.end() && it->second.contains(key2);
    }

    std::size_t Count() const { return maps_.size(); }

private:
    std::map<K1, std::map<K2, V>> maps_;
};

} // namespace qel
