#include "FormFields.h"

#include "EditText.h"
#include "MovieTag.h"
#include "Resource.h"
#include "TagLists.h"

#include <string_view>

namespace {

struct TextField {
  int control;
  void (CMovieTag::*set)(const char*);
};

constexpr TextField kTextFields[] = {
    {IDC_MOVIE, &CMovieTag::SetMovie},
    {IDC_AUTHOR, &CMovieTag::SetAuthor},
    {IDC_YEAR, &CMovieTag::SetYear},
    {IDC_COMMENT, &CMovieTag::SetComment},
};
constexpr std::size_t kGenre = std::size(kTextFields);
constexpr std::size_t kRating = kGenre + 1;
constexpr int kControls[] = {IDC_MOVIE, IDC_AUTHOR, IDC_YEAR, IDC_COMMENT, IDC_GENRE, IDC_RATING};

}  // namespace

FormFields FormFields::read(const CWnd& dialog) {
  static_assert(std::size(kControls) == kFieldCount);
  FormFields form;
  // As data exchange reads them: text shown in a legacy code page's reading comes back in its bytes.
  for (std::size_t field = 0; field < kFieldCount; ++field)
    form.m_texts[field] = EditText::Get(dialog.GetDlgItem(kControls[field])->m_hWnd);
  return form;
}

bool FormFields::operator==(const FormFields& other) const { return m_texts == other.m_texts; }

// A list is read by its text, so typing an entry's name in any case selects that entry.
void FormFields::applyChanges(const FormFields& shown, bool all, CMovieTag& tag) const {
  const auto changed = [&](std::size_t field) { return all || m_texts[field] != shown.m_texts[field]; };
  for (std::size_t field = 0; field < kGenre; ++field)
    if (changed(field)) (tag.*kTextFields[field].set)(m_texts[field]);
  const int genre = velmora::findGenre(std::string_view(m_texts[kGenre]));
  if (changed(kGenre) && genre >= 0) tag.SetGenre(velmora::formatGenreIndex(genre).c_str());
  const int rating = velmora::findRating(std::string_view(m_texts[kRating]));
  if (changed(kRating) && rating >= 0) tag.SetRating(rating);
}
