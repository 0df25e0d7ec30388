#include "host/drives/name_folding.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace host {

std::string FoldForFind(const std::string &utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString name = icu::UnicodeString::fromUTF8(utf8);
  if (U_SUCCESS(status)) name = nfd->normalize(name, status);
  icu::UnicodeString bare;
  for (int32_t i = 0; i < name.length();) {
    UChar32 c = name.char32At(i);
    i += U16_LENGTH(c);
    // Accents, the marks Latin, Greek and Cyrillic letters carry; the
    // marks of other scripts (the dakuten of ダ, Indic vowel signs) make
    // other letters and stay.
    if (c < 0x0300 || c > 0x036F) bare.append(c);
  }
  bare.foldCase(U_FOLD_CASE_DEFAULT);
  std::string out;
  bare.toUTF8String(out);
  return out;
}

} // namespace host
