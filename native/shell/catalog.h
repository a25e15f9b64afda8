#pragma once

#include <span>
#include <string_view>

namespace orvexa::shell {

// The program's own texts in one language, taken from that language's catalog
// (catalogs/<code>.json) when the build is configured; the page takes the rest of the catalog.
struct CatalogTexts {
  std::string_view code;  // BCP 47, the catalog's file name
  std::string_view page_lost;
  std::string_view page_load_failed;
  std::string_view runtime_missing;
  std::string_view other_setup_failure;
  std::string_view technical_reason;
};

// Every catalog, ordered by code.
std::span<const CatalogTexts> catalogs();

}  // namespace orvexa::shell
