// The labels and icons of one folder's listing. The shell describes each entry from the kind the
// listing read (no status read of its own) and names its icon by its place in the system's list;
// the open icon is asked for once per kind and icon, as every entry of a kind that shows the same
// icon has the same open icon, and each icon's image is fetched once (IconBatch).
#pragma once

#include <afxcmn.h>

#include <map>
#include <optional>
#include <utility>

#include "IconBatch.h"

class ListedIcons {
public:
  struct Item {
    CString label;
    int image;
    int selectedImage;
  };

  explicit ListedIcons(CImageList& list) : m_icons(list) {}

  // A name the shell cannot describe gets an empty label and no icons, as in InsertPathItem.
  Item describe(const CString& path, DWORD attributes);
  // Adds the images to the list; the indexes describe gave are valid from here on.
  void commit() { m_icons.commit(); }

private:
  using Kind = std::pair<bool, int>;  // folder, the normal icon's place in the system's list

  int openImage(const Kind& kind, const CString& path, DWORD attributes);
  int listImage(int systemIndex, const CString& path, DWORD attributes, UINT openFlag);

  IconBatch m_icons;
  std::map<Kind, std::optional<int>> m_openIconOf;  // its place in the system's list, if the shell gave one
};
