// Host folder names in the letters a DOS name can hold, before the 8.3
// rules of host_drive_names.hpp cut and alias them.
//
// Host names are read as UTF-8 (NFC and NFD spellings alike). A Latin
// letter whose capital code page 437 has (Ç Ä Å É Æ Ö Ü Ñ) becomes that
// capital, as DOS itself upper-cases "é" to "É" in a name; every other
// letter is transliterated to ASCII by ICU ("Документы" -> "Dokumenty",
// "下载" -> "xiazai", "â" -> "a", which is also what DOS makes of "â").
// Greek is transliterated whole: the few Greek capitals of code page 437
// would leave a word half in one script and half in the other.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The byte that stands for a character no DOS name can hold: a byte that
// is not UTF-8, an emoji, a symbol the transliteration leaves as it is. It
// is not valid in a DOS name, so such a name always gets an alias, where
// it shows as "_".
constexpr char NoDosLetter = '?';

// hostName in code page 437: ASCII as it is (lower case stays lower case),
// the capitals above as their code page 437 bytes, transliterated letters
// in ASCII, white space as a blank, NoDosLetter for each byte that is not
// UTF-8 and for each character left over. Dots and blanks come only from
// the name itself, never from the transliteration. Safe to call from
// several threads.
std::string DosLettersOf(std::string_view hostName);

} // namespace host
