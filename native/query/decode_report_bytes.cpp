#include "query/decode_report_bytes.h"

#include "query/gb18030_decoder.h"
#include "query/utf16_decoder.h"
#include "query/utf8_decoder.h"

namespace orvexa::query {

std::string decode_report_bytes(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return decode_utf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) {
    return decode_utf16(bytes.substr(2), Utf16ByteOrder::little_endian);
  }
  if (bytes.starts_with("\xFE\xFF")) {
    return decode_utf16(bytes.substr(2), Utf16ByteOrder::big_endian);
  }
  // The console is switched to UTF-8 before the tool runs, but a tool that ignores the code
  // page still writes GBK; UTF-8 that is valid as a whole is practically never GBK text.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  return decode_gb18030(bytes);
}

}  // namespace orvexa::query
