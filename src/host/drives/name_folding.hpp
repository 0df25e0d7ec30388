// Folder names as typing to find compares them: in any script, with case
// and accents folded away (ICU), so that "re" finds "Résumé", "д" finds
// "Документы", "ä" finds "Ärger" and "下" finds "下载".
#pragma once

#include <string>

namespace host {

// The name (UTF-8; bytes that are not are U+FFFD) decomposed, without the
// accents of Latin, Greek and Cyrillic letters (U+0300 to U+036F; other
// scripts' marks make other letters), case-folded, as UTF-8. A prefix of a
// folded name is the folding of a prefix of the name, so typed text is folded
// the same way and compared as bytes.
std::string FoldForFind(const std::string &utf8);

} // namespace host
