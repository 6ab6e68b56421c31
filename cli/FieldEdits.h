#pragma once

#include "Expected.h"
#include "TagField.h"

#include <array>
#include <optional>
#include <string>

namespace velmora {

class CodePage;

// The field values given to `set` or a record, as typed: checked against the trailer's widths and
// the lists by validate(). Fields not given are left alone, to the byte.
class FieldEdits {
public:
  // Values that passed the checks: a text's bytes, a listed field's number.
  class Checked {
  public:
    void applyTo(CMovieTag& tag) const;

  private:
    friend class FieldEdits;
    struct Value {
      std::string text;
      int number;  // for a listed field given by a number or a name
      bool exact;  // text holds the listed field's bytes
    };
    std::array<std::optional<Value>, kFieldCount> m_values;
  };

  void set(FieldId field, std::string value) {
    m_values[index(field)] = std::move(value);
    m_exact[index(field)] = false;
  }
  // The genre's exact bytes, not a number or a name: what JSON shows of a field that is not three
  // digits.
  void setBytes(FieldId field, std::string bytes) {
    m_values[index(field)] = std::move(bytes);
    m_exact[index(field)] = true;
  }
  // A field that a name pattern found empty is left as it is rather than cleared, unless another
  // source gives it.
  void leaveAsIs(FieldId field) { m_leftAsIs[index(field)] = true; }
  // The fields left as they are, such as "year, genre", for a dry run to name.
  std::string leftAsIs() const;

  bool empty() const;
  // Takes every field `other` gives, over what this one holds.
  void overrideWith(const FieldEdits& other);
  // Leaves out each field whose value the record holds already, as bytes or as their reading in
  // `codePage`: its bytes then stay as they are.
  void dropUnchanged(const CMovieTag& tag, const CodePage& codePage);

  // Resolves names and numbers; fails describing the first bad value.
  Expected<Checked> validate() const;

private:
  static constexpr std::size_t index(FieldId field) { return static_cast<std::size_t>(field); }
  static bool holds(const TagField& field, const std::string& value, bool exact, const CMovieTag& tag,
                    const CodePage& codePage);
  static Expected<void> checkText(const TagField& field, const std::string& value);
  // The list number a name or a number stands for.
  static Expected<int> resolve(const TagField& field, const std::string& value);

  std::array<std::optional<std::string>, kFieldCount> m_values;
  std::array<bool, kFieldCount> m_leftAsIs = {};
  std::array<bool, kFieldCount> m_exact = {};
};

}  // namespace velmora
