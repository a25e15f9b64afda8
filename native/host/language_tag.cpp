#include "host/language_tag.h"

namespace orvexa::host {

std::string_view plain_language_tag(std::string_view tag) {
  std::size_t subtag = 0;
  for (std::size_t i = 0; i <= tag.size(); ++i) {
    if (i == tag.size() || tag[i] == '-') {
      if (subtag == 0 || subtag > 8) return {};
      subtag = 0;
      continue;
    }
    const char c = tag[i];
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return {};
    ++subtag;
  }
  return tag;
}

}  // namespace orvexa::host
