#include "FormFields.h"

#include "EditText.h"
#include "Resource.h"
#include "TagField.h"

#include <string_view>

// The form's controls are numbered top to bottom, as the field table orders its rows on the form.
static_assert(IDC_COMMENT == IDC_MOVIE + static_cast<int>(velmora::kFieldCount) - 1);

int FormFields::controlOf(const velmora::TagField& field) { return IDC_MOVIE + static_cast<int>(field.formRow); }

FormFields FormFields::read(const CWnd& dialog) {
  FormFields form;
  // As data exchange reads them: text shown in a legacy code page's reading comes back in its bytes.
  for (const velmora::TagField& field : velmora::kTagFields)
    form.m_texts[field.formRow] = EditText::Get(dialog.GetDlgItem(controlOf(field))->m_hWnd);
  return form;
}

bool FormFields::operator==(const FormFields& other) const { return m_texts == other.m_texts; }

// A list is read by its text, so typing an entry's name in any case selects that entry.
void FormFields::applyChanges(const FormFields& shown, bool all, CMovieTag& tag) const {
  for (const velmora::TagField& field : velmora::kTagFields) {
    const CString& text = m_texts[field.formRow];
    if (!all && text == shown.m_texts[field.formRow]) continue;
    if (!field.isListed())
      (tag.*field.setText)(text);
    else if (const int number = field.find(std::string_view(text)); number >= 0)
      field.setListNumber(tag, number);
  }
}
