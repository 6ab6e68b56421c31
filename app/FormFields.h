// The tag form as the user left it: the four texts and the text each list shows. Comparing two
// readings tells whether the user changed the form, and which fields.
#pragma once

#include <afxwin.h>

#include <array>

#include "TagField.h"

class CMovieTag;

class FormFields {
public:
  static FormFields read(const CWnd& dialog);

  bool operator==(const FormFields& other) const;

  // Sets on the record each field that differs from `shown`, or every field when `all`. A list
  // whose text names no entry sets nothing: the record keeps the bytes it has for that field.
  void applyChanges(const FormFields& shown, bool all, CMovieTag& tag) const;

  // The edit box or list that shows `field`.
  static int controlOf(const velmora::TagField& field);

private:
  // By each field's row on the form.
  std::array<CString, velmora::kFieldCount> m_texts;
};
