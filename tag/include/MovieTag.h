#pragma once

#include "FieldWidths.h"

namespace velmora {
class TagReading;
struct TagFieldRefs;
}

// The tag of one movie file and the path of that file. Load and Save read and write the
// 128-byte trailer at the end of the file. Save gives 1 for success and 0 for failure; Load
// always gives 1.
class CMovieTag {
public:
  CMovieTag();
  ~CMovieTag();
  CMovieTag(const CMovieTag&) = delete;
  CMovieTag& operator=(const CMovieTag&) = delete;

  // A file that cannot be read, or carries no trailer, loads as untagged and still gives 1.
  int Load(const char* path);
  // 1 only when the whole trailer reached the file; after a 0 the file is as it was. Never creates a file. Takes the same lock as every other tag writer.
  // A read-only file (0444, for root too) or one that is not regular is refused, as every writer refuses it.
  int Save(const char* path);

  // The record as a reading left it: fields of a whole trailer, else cleared. For callers that
  // read on their own terms (the companion refuses to go on after a failed read).
  void takeReading(const velmora::TagReading& reading);
  velmora::TrailerBytes trailerBytes();

  const char* GetPath() const { return m_pszPath; }
  int HasTag() const { return m_bHasTag; }

  const char* GetMovie() const { return m_szMovie; }
  const char* GetAuthor() const { return m_szAuthor; }
  const char* GetYear() const { return m_szYear; }
  const char* GetGenre() const { return m_szGenre; }
  const char* GetComment() const { return m_szComment; }
  int GetRating() const { return m_nRating; }

  // Each setter keeps at most its field's width (32, 28, 4, 3, 48 bytes) and zeros the rest
  // of the field, so a shorter text leaves nothing of the old one in the file. A field whose
  // setter is not called keeps the exact bytes it was loaded with.
  void SetMovie(const char* text);
  void SetAuthor(const char* text);
  void SetYear(const char* text);
  void SetGenre(const char* text);
  void SetComment(const char* text);
  void SetRating(int rating) { m_nRating = rating; }

private:
  void replacePath(const char* path);
  void clearFields();
  velmora::TagFieldRefs fieldRefs();

  char* m_pszPath;
  int m_bHasTag;
  char m_szMovie[velmora::kMovieWidth + 1];
  char m_szAuthor[velmora::kAuthorWidth + 1];
  char m_szYear[velmora::kYearWidth + 1];
  char m_szGenre[velmora::kGenreWidth + 1];
  char m_szComment[velmora::kCommentWidth + 1];
  int m_nRating;
};
