/*
 * Hands out image list indexes while a folder is being listed, keeps the fetched icons in slots,
 * and fills the list in one go at commit.
 */
#include "IconBatch.h"

IconBatch::IconBatch(CImageList& list) : m_list(list), m_first(list.GetImageCount()) {}

IconBatch::~IconBatch() { destroyIcons(); }

int IconBatch::add(int systemIndex, const std::function<HICON()>& fetch) {
  const auto known = m_indexOfSystemIcon.find(systemIndex);
  if (known != m_indexOfSystemIcon.end() && known->second == 0) return 0;
  // With 10 images at the start, system icons 3, 5, 3 get 10, 11 and 12, the last a copy of 10.
  // Nothing else may append to the list before commit.
  const int index = m_first + static_cast<int>(m_slots.size());
  if (known != m_indexOfSystemIcon.end()) {
    m_slots.push_back({nullptr, known->second});
    return index;
  }
  HICON icon = fetch();
  m_indexOfSystemIcon[systemIndex] = icon != nullptr ? index : 0;
  if (icon == nullptr) return 0;
  m_slots.push_back({icon, 0});
  return index;
}

void IconBatch::commit() {
  if (!m_slots.empty()) m_list.SetImageCount(static_cast<UINT>(m_first) + static_cast<UINT>(m_slots.size()));
  // Ascending order matters: a copy's source is an earlier slot, so its image is already in place.
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const int index = m_first + static_cast<int>(i);
    if (m_slots[i].icon != nullptr)
      m_list.Replace(index, m_slots[i].icon);
    else
      m_list.Copy(index, m_slots[i].copiedFrom);
  }
  destroyIcons();
  m_slots.clear();
}

void IconBatch::destroyIcons() {
  for (Slot& slot : m_slots) {
    if (slot.icon != nullptr) DestroyIcon(slot.icon);
    slot.icon = nullptr;
  }
}
