#include "MovieTag.h"

#include "TagFieldRefs.h"
#include "TagReading.h"
#include "TagUpdate.h"
#include "TrailerCodec.h"

#include <cstring>

namespace {

// Copies at most `width` bytes of `text` and zeros to the end: text the user removed must not
// linger behind the terminator, where no reader shows it but the file still holds it.
template <std::size_t N>
void copyText(char (&buffer)[N], const char* text) {
  const std::size_t length = ::strnlen(text, N - 1);
  std::memcpy(buffer, text, length);
  std::memset(buffer + length, 0, N - length);
}

}  // namespace

CMovieTag::CMovieTag() : m_pszPath(nullptr), m_bHasTag(0), m_nRating(0) {
  clearFields();
}

CMovieTag::~CMovieTag() { delete[] m_pszPath; }

void CMovieTag::replacePath(const char* path) {
  // Copy first: `path` may be our own stored path.
  const std::size_t size = std::strlen(path) + 1;
  char* copy = new char[size];
  std::memcpy(copy, path, size);
  delete[] m_pszPath;
  m_pszPath = copy;
}

void CMovieTag::clearFields() {
  std::memset(m_szMovie, 0, sizeof m_szMovie);
  std::memset(m_szAuthor, 0, sizeof m_szAuthor);
  std::memset(m_szYear, 0, sizeof m_szYear);
  std::memset(m_szGenre, 0, sizeof m_szGenre);
  std::memset(m_szComment, 0, sizeof m_szComment);
  m_nRating = 0;
}

velmora::TagFieldRefs CMovieTag::fieldRefs() {
  using velmora::FieldId;
  using velmora::textField;
  return {{textField<FieldId::Movie>(m_szMovie), textField<FieldId::Author>(m_szAuthor),
           textField<FieldId::Year>(m_szYear), textField<FieldId::Comment>(m_szComment),
           textField<FieldId::Genre>(m_szGenre)},
          &m_nRating};
}

int CMovieTag::Load(const char* path) {
  if (path) replacePath(path);
  if (!m_pszPath) return 0;
  takeReading(velmora::TagReading::ofPath(m_pszPath));
  return 1;
}

void CMovieTag::takeReading(const velmora::TagReading& reading) {
  m_bHasTag = reading.status() == velmora::TagReading::Status::Tagged;
  if (m_bHasTag && !reading.isTooShort())
    velmora::parseTrailer(reading.tail().trailer(), fieldRefs());
  else
    clearFields();  // untagged or unreadable, or a magic with no room for a whole trailer before it
}

velmora::TrailerBytes CMovieTag::trailerBytes() { return velmora::renderTrailer(fieldRefs()); }

int CMovieTag::Save(const char* path) {
  if (path) replacePath(path);
  if (!m_pszPath) return 0;
  velmora::TagUpdate update(m_pszPath);
  return update.write(trailerBytes()) == velmora::WriteResult::Kind::Done;
}

void CMovieTag::SetMovie(const char* text) { copyText(m_szMovie, text); }
void CMovieTag::SetAuthor(const char* text) { copyText(m_szAuthor, text); }
void CMovieTag::SetYear(const char* text) { copyText(m_szYear, text); }
void CMovieTag::SetGenre(const char* text) { copyText(m_szGenre, text); }
void CMovieTag::SetComment(const char* text) { copyText(m_szComment, text); }
