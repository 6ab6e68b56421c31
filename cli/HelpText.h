#pragma once

#include "Command.h"

#include <string>
#include <string_view>

namespace velmora {

struct OptionRule;

// The help, built from the commands' and options' own table and wrapped to fit 80 columns: the
// whole of it, or one command's usage, options and notes.
class HelpText {
public:
  static std::string of(Command command);

private:
  static std::string overview();
  static std::string forCommand(Command command);
  static std::string optionLine(const OptionRule& rule, bool withCommands);
  static std::string notes(Command command);
  static std::string homePage();  // a line naming it, where the build was given one
  // `text` in lines of at most kWidth columns, each after `indent` spaces; `first` stands before
  // the first line when it fits in the indent, else on a line of its own.
  static std::string wrapped(std::string_view text, std::size_t indent, std::string_view first = "");

  static constexpr std::size_t kWidth = 79;
  static constexpr std::size_t kColumn = 28;  // where an option's text starts
};

}  // namespace velmora
