#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvexa::shell {

// One embedded page file: its request path ("/index.html", "/assets/..."), its bytes as one
// complete brotli stream, and how many bytes that stream unpacks to (so the buffer is made once
// at its final size).
struct PageAsset {
  std::string_view path;
  std::span<const std::uint8_t> stored;
  std::size_t unpacked_size = 0;
};

// The page's files, found by exact, case-sensitive path. Static read-only data: lookups may run
// on any thread, also at the same time.
struct PageAssetTable {
  std::span<const PageAsset> entries;
};

// The table built into the program from the page's built files (source generated at build time).
PageAssetTable embedded_page_asset_table();

// The unpacked bytes of the entry under `path`, in a new buffer. Nothing when no entry has that
// path, or when its stored bytes are not one complete brotli stream of unpacked_size bytes
// (such an entry cannot be served).
std::optional<std::string> unpack_page_asset(const PageAssetTable& table, std::string_view path);

}  // namespace orvexa::shell
