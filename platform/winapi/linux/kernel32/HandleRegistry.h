// The live objects behind one kind of handle. Windows tolerates stale or foreign handles in most
// calls (they fail); looking a handle up here gives the same: null instead of a dangling pointer.
#pragma once

#include <unordered_set>

namespace winapi {

template <typename Object>
class HandleRegistry {
public:
  void add(Object* object) { m_live.insert(object); }
  void remove(Object* object) { m_live.erase(object); }

  // Null for a handle that names no live object of this kind.
  Object* find(const void* handle) const {
    auto found = m_live.find(static_cast<Object*>(const_cast<void*>(handle)));
    return found == m_live.end() ? nullptr : *found;
  }

private:
  std::unordered_set<Object*> m_live;
};

}  // namespace winapi
