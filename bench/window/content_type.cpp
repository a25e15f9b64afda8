#include "content_type.h"

namespace orvexa::bench {

const char* content_type_of(std::string_view path) {
  struct Type {
    std::string_view ending;
    const char* type;
  };
  static constexpr Type types[] = {
      {".html", "text/html"},    {".js", "text/javascript"},    {".css", "text/css"},
      {".svg", "image/svg+xml"}, {".json", "application/json"}, {".png", "image/png"},
      {".ico", "image/x-icon"},  {".woff2", "font/woff2"},      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
  };
  for (const Type& type : types) {
    if (path.ends_with(type.ending)) return type.type;
  }
  return "application/octet-stream";
}

}  // namespace orvexa::bench
