// The icons of one folder's listing, added to the image list together. The shell names each icon
// by its place in the system's list, so an icon many entries show is fetched and copied in once,
// and the others get copies of that image; the list grows once for them all. One call per icon
// (which also makes the native list copy all its images every few icons) takes minutes for a
// large folder. Every entry still owns its own images, as when they were added one at a time.
#pragma once

#include <afxcmn.h>

#include <functional>
#include <map>
#include <vector>

class IconBatch {
public:
  explicit IconBatch(CImageList& list);
  // Icons not committed are destroyed unused.
  ~IconBatch();
  IconBatch(const IconBatch&) = delete;
  IconBatch& operator=(const IconBatch&) = delete;

  // The index the icon at `systemIndex` of the system's list will have once committed; `fetch`
  // gives it the first time that place is asked for (0, the blank image, when it gives none).
  int add(int systemIndex, const std::function<HICON()>& fetch);
  // Grows the list, copies each icon in once and its other uses from there.
  void commit();

private:
  struct Slot {
    HICON icon;      // the first use of an icon
    int copiedFrom;  // else the index it copies
  };

  void destroyIcons();

  CImageList& m_list;
  int m_first;
  std::vector<Slot> m_slots;
  std::map<int, int> m_indexOfSystemIcon;  // 0 for an icon the shell did not give
};
