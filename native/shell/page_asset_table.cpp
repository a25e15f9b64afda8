#include "shell/page_asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace orvexa::shell {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

std::optional<std::string> unpack(const PageAsset& asset) {
  const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::string out(asset.unpacked_size, '\0');
  std::size_t available_in = asset.stored.size();
  const std::uint8_t* next_in = asset.stored.data();
  std::size_t available_out = out.size();
  auto* next_out = reinterpret_cast<std::uint8_t*>(out.data());
  const BrotliDecoderResult result = BrotliDecoderDecompressStream(
      decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
  // A stream cut short asks for more input, a longer one for more room; bytes after the
  // stream's end are not part of it.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0 || available_out != 0) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<std::string> unpack_page_asset(const PageAssetTable& table, std::string_view path) {
  const auto found = std::find_if(table.entries.begin(), table.entries.end(),
                                  [path](const PageAsset& asset) { return asset.path == path; });
  if (found == table.entries.end()) return std::nullopt;
  return unpack(*found);
}

}  // namespace orvexa::shell
