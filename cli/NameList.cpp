/*
 * Yields names from the operands or from a NUL-separated list read in blocks. next() goes to
 * nextListed(), which calls takeName() for one name, which calls readPiece() when the block runs
 * out. m_file turns null at the end of the list, on a read error or when opening fails, and that
 * ends the iteration.
 */
#include "NameList.h"

#include "ErrorText.h"
#include "PathSyntax.h"
#include "Reporter.h"
#include "ShownName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora {

namespace {
constexpr std::size_t kPiece = std::size_t{1} << 16;
}  // namespace

NameList::NameList(const std::vector<const char*>& operands, const char* list, Reporter& reporter)
    : m_operands(operands), m_list(list), m_reporter(reporter) {
  if (!m_list) return;
  const bool standardInput = std::strcmp(m_list, "-") == 0;
  m_shownList = standardInput ? "standard input" : ShownName::of(m_list);
  m_file = standardInput ? stdin : std::fopen(m_list, "rb");
  if (!m_file) m_reporter.error(m_shownList.c_str(), errorText(errno).c_str());
  m_piece.resize(kPiece);
}

NameList::~NameList() {
  // Only a list left before its end is still open here, as readPiece() closes it and clears
  // m_file.
  if (m_file && m_file != stdin) std::fclose(m_file);
}

bool NameList::next(std::string& name) {
  if (m_list) return nextListed(name);
  if (m_nextOperand == m_operands.size()) return false;
  name = m_operands[m_nextOperand++];
  return true;
}

// As du and wc have it: an empty name is an error of the list, a name without its NUL at the end
// of the list still a name.
bool NameList::nextListed(std::string& name) {
  while (m_file) {
    name.clear();
    const bool whole = takeName(name);
    // Between two NULs an empty name leaves m_file set; here takeName() found no byte at all.
    if (whole && name.empty() && !m_file) return false;  // the list ended after a NUL
    ++m_count;
    if (whole && !name.empty()) return true;
    m_reporter.error(position().c_str(), whole ? "an empty name; skipped" : "a name longer than any path; skipped");
  }
  return false;
}

std::string NameList::position() const { return m_shownList + ":" + std::to_string(m_count); }

bool NameList::takeName(std::string& name) {
  bool whole = true;
  while (m_at < m_end || readPiece()) {
    const char* start = m_piece.data() + m_at;
    const char* nul = static_cast<const char*>(std::memchr(start, '\0', m_end - m_at));
    const std::size_t length = nul ? static_cast<std::size_t>(nul - start) : m_end - m_at;
    // A name may span blocks. Once too long, it stays refused, but its bytes are still passed over
    // up to the NUL, so the next name starts in the right place.
    whole = whole && name.size() + length <= PathSyntax::kLongestPath;
    if (whole) name.append(start, length);
    m_at += length + (nul ? 1 : 0);
    if (nul) break;
  }
  if (!whole) name.clear();
  return whole;
}

bool NameList::readPiece() {
  if (!m_file) return false;
  m_at = 0;
  m_end = std::fread(m_piece.data(), 1, m_piece.size(), m_file);
  if (m_end > 0) return true;
  if (std::ferror(m_file)) m_reporter.error(m_shownList.c_str(), errorText(errno ? errno : EIO).c_str());
  if (m_file != stdin) std::fclose(m_file);
  m_file = nullptr;
  return false;
}

}  // namespace velmora
