#include "ImageRemoval.h"

#include <algorithm>
#include <bit>

// Entries past the list's end stand for indexes that name nothing; there must be enough of them
// that no index read during the release runs off the end of the model.
ImageRemoval::ImageRemoval(int imageCount, int largestIndex, int itemCount)
    : m_imageCount(imageCount),
      m_removalCount(0),
      m_removed(static_cast<std::size_t>(std::max(imageCount, largestIndex + 1) + 2 * itemCount + 1), 0),
      m_removedTree(m_removed.size() + 1, 0) {}

void ImageRemoval::releaseItem(int normal, int selected) {
  const int normalNow = renumbered(normal);
  const int selectedNow = renumbered(selected);
  if (selectedNow > 0 && selectedNow != normalNow) removeAtPosition(selectedNow);
  // The normal index as read before the open icon went, as the one-at-a-time collapse uses it.
  if (normalNow > 0) removeAtPosition(normalNow);
}

int ImageRemoval::renumbered(int index) const {
  if (index < 0) return index;
  if (index >= universeSize()) return index - m_removalCount;
  return positionOf(index);
}

std::vector<int> ImageRemoval::entriesToRemove() const {
  std::vector<int> entries;
  entries.reserve(static_cast<std::size_t>(m_removalCount));
  for (int entry = std::min(m_imageCount, universeSize()) - 1; entry >= 0; --entry) {
    if (m_removed[static_cast<std::size_t>(entry)]) entries.push_back(entry);
  }
  return entries;
}

// An entry still there sits after the entries before it that are still there; a removed entry's
// index now names the next entry still there, which has that same position.
int ImageRemoval::positionOf(int entry) const {
  int removedBefore = 0;
  for (int node = entry; node > 0; node &= node - 1) removedBefore += m_removedTree[static_cast<std::size_t>(node)];
  return entry - removedBefore;
}

int ImageRemoval::entryAtPosition(int position) const {
  // Fenwick descent to the (position + 1)-th entry still present.
  int node = 0;
  int wanted = position + 1;
  // The highest power of two not above the size, which is an int, so the step is one too.
  for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(universeSize()))); step > 0; step >>= 1) {
    const int next = node + step;
    if (next > universeSize()) continue;
    const int presentInStep = step - m_removedTree[static_cast<std::size_t>(next)];
    if (presentInStep < wanted) {
      node = next;
      wanted -= presentInStep;
    }
  }
  return node;
}

void ImageRemoval::removeAtPosition(int position) {
  const int entry = entryAtPosition(position);
  m_removed[static_cast<std::size_t>(entry)] = 1;
  for (int node = entry + 1; node <= universeSize(); node += node & -node) ++m_removedTree[static_cast<std::size_t>(node)];
  ++m_removalCount;
}
