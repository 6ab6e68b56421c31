// Which library object stands for a system handle: permanent entries for objects attached by
// their owners, and wrappers the library makes, and owns, for handles nobody attached.
#pragma once

#include <memory>
#include <unordered_map>

// handleMember is where an Object keeps its handle.
template <typename Handle, typename Object, Handle Object::*handleMember>
class AfxHandleMap {
public:
  AfxHandleMap() = default;
  AfxHandleMap(const AfxHandleMap&) = delete;
  AfxHandleMap& operator=(const AfxHandleMap&) = delete;
  ~AfxHandleMap() {
    dropTemporariesIf([](Handle) { return true; });
  }

  Object* permanent(Handle handle) const {
    const auto found = m_permanent.find(handle);
    return found == m_permanent.end() ? nullptr : found->second;
  }
  // FALSE when another object holds the handle already.
  bool attach(Handle handle, Object* object) { return m_permanent.emplace(handle, object).second; }
  void detach(Handle handle, const Object* object) {
    const auto found = m_permanent.find(handle);
    if (found != m_permanent.end() && found->second == object) m_permanent.erase(found);
  }

  // The permanent object, else the wrapper, made on first use.
  Object* lookup(Handle handle) {
    if (Object* object = permanent(handle)) return object;
    std::unique_ptr<Object>& wrapper = m_temporary[handle];
    if (!wrapper) {
      wrapper = std::make_unique<Object>();
      (*wrapper).*handleMember = handle;
    }
    return wrapper.get();
  }

  // Forgets every entry whose handle fails isAlive; permanent objects get drop(object) first.
  template <typename IsAlive, typename Drop>
  void dropDead(IsAlive isAlive, Drop drop) {
    std::erase_if(m_permanent, [&](const auto& entry) {
      if (isAlive(entry.first)) return false;
      drop(*entry.second);
      return true;
    });
    dropTemporariesIf([&](Handle handle) { return !isAlive(handle); });
  }

private:
  template <typename Predicate>
  void dropTemporariesIf(Predicate predicate) {
    std::erase_if(m_temporary, [&](auto& entry) {
      if (!predicate(entry.first)) return false;
      // A wrapper never owns its handle: let go of it before the wrapper's destructor runs.
      (*entry.second).*handleMember = nullptr;
      return true;
    });
  }

  std::unordered_map<Handle, Object*> m_permanent;
  std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};
