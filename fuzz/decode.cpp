// Any bytes decode to well-formed UTF-8; output that is not itself taken for a byte-order mark
// decodes to itself again, and the vector UTF-8 check agrees with the byte-wise one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "query/decode_report_bytes.h"
#include "query/utf8_check_avx2.h"
#include "query/utf8_decoder.h"

namespace {

// A strict UTF-8 check of its own, so the decoder is not checked with its own code.
bool well_formed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t trails = 0;
    std::uint32_t cp = lead;
    std::uint32_t minimum = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      trails = 3;
      cp = lead & 0x07u;
      minimum = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trails = 2;
      cp = lead & 0x0Fu;
      minimum = 0x800;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      trails = 1;
      cp = lead & 0x1Fu;
      minimum = 0x80;
    } else if (lead >= 0x80) {
      return false;
    }
    if (text.size() - i <= trails) return false;
    for (std::size_t k = 1; k <= trails; ++k) {
      const auto trail = static_cast<unsigned char>(text[i + k]);
      if ((trail & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (trail & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += trails + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvexa::query;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = decode_report_bytes(bytes);
  if (!well_formed(text)) std::abort();
  if (!text.starts_with("\xEF\xBB\xBF") && decode_report_bytes(text) != text) std::abort();
  if (avx2_supported() &&
      is_valid_utf8_avx2(bytes) != (valid_utf8_prefix_length(bytes) == bytes.size())) {
    std::abort();
  }
  return 0;
}
