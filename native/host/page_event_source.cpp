/*
 * Accepts names of 1 to 64 characters made of 'a' to 'z' and '-', so "Saved" and "tab2" fail.
 */
#include "host/page_event_source.h"

#include <algorithm>

namespace orvexa::host {

bool valid_page_event_name(std::string_view event) {
  return !event.empty() && event.size() <= 64 &&
         std::all_of(event.begin(), event.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

}  // namespace orvexa::host
