#include "host/drives/host_name_letters.hpp"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "machine/emulated/pc/cp437.hpp"

namespace host {
namespace {

// Any script to Latin, then Latin to plain ASCII.
constexpr char TransliteratorId[] = "Any-Latin; Latin-ASCII";

// ICU transliterators must not be shared between threads: each thread
// clones its own from one made once (making one takes tens of
// milliseconds, cloning far less). Null when ICU cannot make it (its data
// missing); then every such letter is NoDosLetter.
const icu::Transliterator *ThreadTransliterator() {
  static const std::unique_ptr<icu::Transliterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance(TransliteratorId, UTRANS_FORWARD,
                                            status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  thread_local const std::unique_ptr<icu::Transliterator> own(
      prototype ? prototype->clone() : nullptr);
  return own.get();
}

// The code page 437 capital that stands for a Latin letter, or 0.
uint8_t Cp437Capital(UChar32 c) {
  UChar32 upper = u_toupper(c);
  if (!u_isupper(upper)) return 0;
  UErrorCode status = U_ZERO_ERROR;
  if (uscript_getScript(upper, &status) != USCRIPT_LATIN) return 0;
  std::optional<uint8_t> byte =
      emu::UnicodeToCp437(static_cast<char32_t>(upper));
  return byte && *byte >= 0x80 ? *byte : 0;
}

// The transliteration of a run of letters, in ASCII. ICU separates
// syllables with blanks ("xia zai") and writes some symbols with dots
// ("..."): neither may add a word or an extension to the name.
void AppendTransliterated(icu::UnicodeString run, std::string &out) {
  if (const icu::Transliterator *t = ThreadTransliterator())
    t->transliterate(run);
  for (int32_t i = 0; i < run.length();) {
    UChar32 c = run.char32At(i);
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) continue;
    out.push_back(c < 0x80 && c != '.' ? static_cast<char>(c) : NoDosLetter);
  }
}

// One stretch of well-formed UTF-8.
void AppendLetters(std::string_view utf8, std::string &out) {
  bool ascii = true;
  for (char c : utf8)
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) { // most names: nothing for ICU to do
    out.append(utf8);
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (U_SUCCESS(status)) {
    icu::UnicodeString composed = nfc->normalize(text, status);
    if (U_SUCCESS(status)) text = composed;
  }
  icu::UnicodeString run; // letters waiting to be transliterated together
  auto flush = [&] {
    if (run.isEmpty()) return;
    AppendTransliterated(run, out);
    run.remove();
  };
  for (int32_t i = 0; i < text.length();) {
    UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    uint8_t capital = c < 0x80 ? 0 : Cp437Capital(c);
    if (c < 0x80) {
      flush();
      out.push_back(static_cast<char>(c));
    } else if (u_isUWhiteSpace(c)) {
      flush();
      out.push_back(' ');
    } else if (capital) {
      flush();
      out.push_back(static_cast<char>(capital));
    } else {
      run.append(c);
    }
  }
  flush();
}

} // namespace

std::string DosLettersOf(std::string_view hostName) {
  std::string out;
  out.reserve(hostName.size());
  const auto *bytes = reinterpret_cast<const uint8_t *>(hostName.data());
  const auto length = static_cast<int32_t>(hostName.size());
  int32_t runStart = 0;
  for (int32_t i = 0; i < length;) {
    int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0) continue;
    // Not UTF-8: what came before is, and each byte of this stands alone.
    AppendLetters(hostName.substr(runStart, start - runStart), out);
    out.append(static_cast<std::size_t>(i - start), NoDosLetter);
    runStart = i;
  }
  AppendLetters(hostName.substr(runStart), out);
  return out;
}

} // namespace host
