#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora {

class Reporter;

// The files a command takes: its operands, or with --files0-from the names in a list, each ended
// by a NUL as `find -print0` writes them ('-': standard input). The list is read a piece at a time,
// so one of any length costs the same memory; what is wrong with it goes to the reporter.
class NameList {
public:
  NameList(const std::vector<const char*>& operands, const char* list, Reporter& reporter);
  ~NameList();
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;

  // The next name; false at the end.
  bool next(std::string& name);
  // How many names there are, when the command line holds them; 0 for a list.
  std::size_t knownCount() const { return m_list ? 0 : m_operands.size(); }

private:
  bool nextListed(std::string& name);
  // "LIST:N" for the name taken last, as messages give it.
  std::string position() const;
  // Fills the piece held; false at the list's end.
  bool readPiece();
  // Takes the list's bytes up to its next NUL, as much of them as a path can be.
  bool takeName(std::string& name);

  const std::vector<const char*>& m_operands;
  std::size_t m_nextOperand = 0;
  const char* m_list;
  std::string m_shownList;  // how messages name it
  Reporter& m_reporter;
  std::FILE* m_file = nullptr;
  std::vector<char> m_piece;
  std::size_t m_at = 0, m_end = 0;
  std::size_t m_count = 0;  // names taken, for the position a message gives
};

}  // namespace velmora
