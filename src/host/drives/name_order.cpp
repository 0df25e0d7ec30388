/*
 * Sorts names by binary keys that an ICU collator makes for a locale, and works out that locale
 * from the environment. CollatedOrder makes one key per name and then sorts indexes by comparing
 * keys, so the collator runs once per name and not at every comparison. The collator is kept per
 * thread, so no lock is needed.
 */
#include "host/drives/name_order.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>

namespace host {
namespace {

// This thread's collator for locale; null when ICU has none at all.
const icu::Collator *CollatorFor(const std::string &locale) {
  thread_local std::string madeFor;
  thread_local std::unique_ptr<icu::Collator> own;
  // Rebuilt only when the locale changes. After a failure own is null, so the next call tries
  // again.
  if (own && madeFor == locale) return own.get();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale where =
      locale.empty() ? icu::Locale::getRoot() : icu::Locale(locale.c_str());
  own.reset(icu::Collator::createInstance(where, status));
  if (U_FAILURE(status)) own.reset();
  if (own) own->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  madeFor = locale;
  return own.get();
}

std::string SortKey(const icu::Collator &collator, const std::string &name) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  std::string key(64, '\0');
  // getSortKey returns the length the whole key needs even when the buffer is too small: a key of
  // 90 bytes fails the first round at 64 and fits the second at 90.
  for (;;) {
    int32_t length =
        collator.getSortKey(text, reinterpret_cast<uint8_t *>(key.data()),
                            static_cast<int32_t>(key.size()));
    if (length <= static_cast<int32_t>(key.size())) {
      key.resize(static_cast<std::size_t>(length));
      return key;
    }
    key.resize(static_cast<std::size_t>(length));
  }
}

} // namespace

std::string CollationLocale() {
  const char *value = nullptr;
  for (const char *name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    value = std::getenv(name);
    if (value && *value) break;
    value = nullptr;
  }
  std::string locale = value ? value : "";
  // Cut before the comparison below, so that "C.UTF-8" counts as "C" too.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return {};
  return locale;
}

std::vector<std::size_t> CollatedOrder(const std::vector<std::string> &names,
                                       const std::string &locale) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<std::string> keys(names.size());
  // With no collator the keys all stay empty, and the sort falls back to the names' bytes.
  if (const icu::Collator *collator = CollatorFor(locale))
    for (std::size_t i = 0; i < names.size(); ++i)
      keys[i] = SortKey(*collator, names[i]);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    return names[a] < names[b];
  });
  return order;
}

} // namespace host
