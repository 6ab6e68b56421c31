// The icons a collapse releases, worked out in one pass with the same result as removing them one
// at a time. One at a time, each removal lowers every index above it, including those of items
// still waiting to be released, and an index that named the removed entry then names the entry
// after it. Either way an original index i ends up as i minus the removed original entries below
// it, so the removals can be applied to the list and to the remaining items at once.
#pragma once

#include <vector>

class ImageRemoval {
public:
  // imageCount: entries in the list now; largestIndex: the largest index any released item holds;
  // itemCount: how many items will be released.
  ImageRemoval(int imageCount, int largestIndex, int itemCount);

  // Releases one item as the one-at-a-time collapse does: read its two indexes as they stand after
  // the removals so far, remove its open icon (when above 0 and not its normal icon), then the
  // entry at its normal index as read (when above 0).
  void releaseItem(int normal, int selected);

  // What an index held before the first removal has become after the removals so far.
  int renumbered(int index) const;
  // Original indexes of the list entries to remove, highest first: removed in this order, each one
  // still sits at its original index.
  std::vector<int> entriesToRemove() const;
  int removalCount() const { return m_removalCount; }

private:
  int universeSize() const { return static_cast<int>(m_removed.size()); }
  int positionOf(int entry) const;
  int entryAtPosition(int position) const;
  void removeAtPosition(int position);

  int m_imageCount;
  int m_removalCount;
  std::vector<char> m_removed;
  std::vector<int> m_removedTree;  // Fenwick tree: removed entries per prefix
};
