#pragma once

#include "EditCommand.h"
#include "FieldEdits.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

class OutputBuffer;
class Reporter;

// A run of changes for one turn of a writing thread, and the messages they gave, which wait
// there until the batches before it are handed back, so they come out in the order given.
class EditBatch {
public:
  enum class Kind { Set, Remove, Error };
  struct Item {
    Kind kind;
    std::string path;
    FieldEdits edits;     // Set
    std::string message;  // Error: reported in its place
    std::string context;  // put before the name, such as the records' file and line
  };

  void add(Item item) { m_items.push_back(std::move(item)); }
  bool isFull(std::size_t items) const { return m_items.size() >= items; }
  bool isEmpty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }
  const std::vector<Item>& items() const { return m_items; }

  // On any thread: each file through its own locked read-modify-write. `out` is for a dry run's
  // lines, which a batch refuses to run (std::logic_error); `live` says at once what cannot wait
  // its turn.
  void run(const EditCommand::Options& options, OutputBuffer& out, Reporter& live);
  // On the adding thread, in the order of the batches.
  void handBack(Reporter& reporter) const;
  void clear();

  static constexpr std::size_t kMostItems = 16;

private:
  std::vector<Item> m_items;
  std::string m_messages;
  bool m_failed = false;
};

}  // namespace velmora
