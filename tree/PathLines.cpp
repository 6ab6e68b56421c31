/*
 * Splits a path into pieces that each end with their separator and packs them greedily into lines
 * of at most kWidth bytes.
 */
#include "PathLines.h"

#include <string>
#include <string_view>

namespace {

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Cuts a name longer than a line at the last character start within it.
std::size_t cutWithin(std::string_view name) {
  // The name must be longer than kWidth, so that name[cut], the byte that would start the next
  // line, exists.
  std::size_t cut = PathLines::kWidth;
  while (cut > 1 && continuesCharacter(name[cut])) --cut;
  return cut;
}

}  // namespace

CString PathLines::Wrapped(const CString& path) {
  std::string_view rest(path);
  std::string out;
  std::size_t lineLength = 0;
  while (!rest.empty()) {
    const std::size_t separator = rest.find(kPathSeparator);
    std::string_view piece = rest.substr(0, separator == std::string_view::npos ? rest.size() : separator + 1);
    rest.remove_prefix(piece.size());
    if (lineLength > 0 && lineLength + piece.size() > kWidth) {
      out += '\n';
      lineLength = 0;
    }
    // The line is empty here, as the check above has ended any begun line that such a piece would
    // overflow.
    while (piece.size() > kWidth) {
      const std::size_t cut = cutWithin(piece);
      out.append(piece.substr(0, cut)) += '\n';
      piece.remove_prefix(cut);
    }
    out += piece;
    lineLength += piece.size();
  }
  return CString(out.c_str());
}
