// One token of a resource script: a number, a quoted string, a word or a punctuation character.
#pragma once

#include <cstdint>
#include <string>

namespace winapi {

struct ScriptToken {
  enum class Kind { Number, String, Word, Punct, End };
  Kind kind = Kind::End;
  std::string text;        // the word, the decoded string, or the punctuation character
  std::uint32_t value = 0; // numbers only
  int line = 0;
};

}  // namespace winapi
