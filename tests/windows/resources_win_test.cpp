// orvexa.exe as the system reads it from the built file: its version block, manifest and icon,
// every resource in US English, and the PE header's subsystem, machine and stack reserve.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/executable_directory.h"
#include "platform/wide_text_win.h"
#include "shell/configuration.h"

namespace orvexa {
namespace {

constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kFileManagerIcon = 32512;

std::wstring program_path() {
  auto directory = platform::executable_directory();
  EXPECT_TRUE(directory.ok());
  auto wide = platform::to_wide(directory.value() + "\\orvexa.exe");
  EXPECT_TRUE(wide.ok());
  return wide.value();
}

std::vector<std::byte> read_file(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::byte> result(bytes.size());
  std::memcpy(result.data(), bytes.data(), bytes.size());
  return result;
}

// Copies a little-endian record out of `bytes` at `offset`; a record past the end reads as zeros.
template <class T>
T read_at(std::span<const std::byte> bytes, std::size_t offset) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value{};
  if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) {
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
  }
  return value;
}

struct ModuleFree {
  void operator()(HMODULE module) const { ::FreeLibrary(module); }
};
using LoadedModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// The program mapped for its resources only: nothing of it runs.
LoadedModule load_program_resources() {
  LoadedModule module(::LoadLibraryExW(program_path().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  EXPECT_NE(module, nullptr) << "error " << ::GetLastError();
  return module;
}

// The bytes of one US English resource; empty when the module has none of that type, id and
// language.
std::span<const std::byte> us_english_resource(HMODULE module, LPCWSTR type, WORD id) {
  const HRSRC found = ::FindResourceExW(module, type, MAKEINTRESOURCEW(id), kUsEnglish);
  if (found == nullptr) return {};
  const HGLOBAL loaded = ::LoadResource(module, found);
  if (loaded == nullptr) return {};
  return {static_cast<const std::byte*>(::LockResource(loaded)), ::SizeofResource(module, found)};
}

std::wstring resource_name(LPCWSTR name) {
  return IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                              : std::wstring(name);
}

// Every resource of the module: its names under each type, with the languages of each.
using ResourceTable = std::map<std::wstring, std::map<std::wstring, std::vector<WORD>>>;

BOOL CALLBACK add_language(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR table) {
  (*reinterpret_cast<ResourceTable*>(table))[resource_name(type)][resource_name(name)].push_back(
      language);
  return TRUE;
}

BOOL CALLBACK add_name(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR table) {
  ::EnumResourceLanguagesW(module, type, name, add_language, table);
  return TRUE;
}

BOOL CALLBACK add_type(HMODULE module, LPWSTR type, LONG_PTR table) {
  ::EnumResourceNamesW(module, type, add_name, table);
  return TRUE;
}

ResourceTable list_resources(HMODULE module) {
  ResourceTable table;
  ::EnumResourceTypesW(module, add_type, reinterpret_cast<LONG_PTR>(&table));
  return table;
}

TEST(OrvexaExeResources, HoldsIconVersionAndOneManifestAllInUsEnglish) {
  const LoadedModule module = load_program_resources();
  ASSERT_NE(module, nullptr);
  const ResourceTable table = list_resources(module.get());

  struct ExpectedType {
    LPCWSTR type;
    std::vector<std::wstring> names;
  };
  // The icon images' own ids are the resource compiler's choice; their group names them.
  const ExpectedType expected[] = {
      {RT_GROUP_ICON, {L"#32512"}},
      {RT_VERSION, {L"#1"}},
      {RT_MANIFEST, {L"#1"}},
  };
  for (const auto& [type, names] : expected) {
    const auto entry = table.find(resource_name(type));
    ASSERT_NE(entry, table.end()) << resource_name(type);
    std::vector<std::wstring> found;
    for (const auto& [name, languages] : entry->second) found.push_back(name);
    EXPECT_EQ(found, names) << resource_name(type);
  }
  ASSERT_TRUE(table.contains(resource_name(RT_ICON)));
  EXPECT_EQ(table.at(resource_name(RT_ICON)).size(), 1u);
  EXPECT_EQ(table.size(), std::size(expected) + 1)
      << "a resource type beyond icon, version, manifest";

  for (const auto& [type, names] : table) {
    for (const auto& [name, languages] : names) {
      EXPECT_EQ(languages, std::vector<WORD>{kUsEnglish}) << type << " " << name;
    }
  }
}

// The program's version as the Windows version block writes it: four numbers, tweak 0.
struct FourPartVersion {
  DWORD most_significant;
  DWORD least_significant;
};

FourPartVersion package_version() {
  const auto version = shell::package_info().version;
  return {static_cast<DWORD>(version.major) << 16 | static_cast<DWORD>(version.minor),
          static_cast<DWORD>(version.patch) << 16};
}

std::wstring package_version_text() {
  const auto version = shell::package_info().version;
  return std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
         std::to_wstring(version.patch);
}

std::wstring wide(const std::string& text) {
  auto converted = platform::to_wide(text);
  EXPECT_TRUE(converted.ok());
  return converted.value();
}

std::vector<std::byte> file_version_info() {
  const std::wstring path = program_path();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  EXPECT_GT(size, 0u) << "error " << ::GetLastError();
  std::vector<std::byte> info(size);
  EXPECT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
  return info;
}

// One value of the version block through the system's reader; empty when it is missing.
std::span<const std::byte> query_version_value(std::vector<std::byte>& info, const wchar_t* path) {
  void* value = nullptr;
  UINT length = 0;
  if (info.empty() || !::VerQueryValueW(info.data(), path, &value, &length) || value == nullptr) {
    return {};
  }
  return {static_cast<const std::byte*>(value), length};
}

TEST(OrvexaExeResources, VersionBlockFixedPartIsThePackageVersionOfAnApplication) {
  std::vector<std::byte> info = file_version_info();
  const auto bytes = query_version_value(info, L"\\");
  ASSERT_EQ(bytes.size(), sizeof(VS_FIXEDFILEINFO));
  const auto fixed = read_at<VS_FIXEDFILEINFO>(bytes, 0);
  const FourPartVersion version = package_version();

  struct Field {
    const char* name;
    DWORD actual;
    DWORD expected;
  };
  const Field fields[] = {
      {"dwSignature", fixed.dwSignature, VS_FFI_SIGNATURE},
      {"dwFileVersionMS", fixed.dwFileVersionMS, version.most_significant},
      {"dwFileVersionLS", fixed.dwFileVersionLS, version.least_significant},
      {"dwProductVersionMS", fixed.dwProductVersionMS, version.most_significant},
      {"dwProductVersionLS", fixed.dwProductVersionLS, version.least_significant},
      {"dwFileFlagsMask", fixed.dwFileFlagsMask, VS_FFI_FILEFLAGSMASK},
      {"dwFileFlags", fixed.dwFileFlags, 0},
      {"dwFileOS", fixed.dwFileOS, VOS_NT_WINDOWS32},
      {"dwFileType", fixed.dwFileType, VFT_APP},
      {"dwFileSubtype", fixed.dwFileSubtype, VFT2_UNKNOWN},
  };
  for (const auto& field : fields) {
    EXPECT_EQ(field.actual, field.expected) << field.name;
  }
}

// A node of the raw version block: a key, a value and child nodes, each 32-bit aligned.
struct VersionNode {
  std::wstring key;
  std::vector<VersionNode> children;
};

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Reads the node at `offset`: length, value length, type (1 for text, counted in characters),
// the key, then the value and the children.
VersionNode read_version_node(std::span<const std::byte> block, std::size_t offset) {
  const std::size_t end =
      std::min<std::size_t>(offset + read_at<WORD>(block, offset), block.size());
  const std::size_t value_length = read_at<WORD>(block, offset + 2);
  const bool text = read_at<WORD>(block, offset + 4) == 1;
  VersionNode node;
  std::size_t at = offset + 6;
  for (; at + 2 <= end && read_at<WORD>(block, at) != 0; at += 2) {
    node.key.push_back(static_cast<wchar_t>(read_at<WORD>(block, at)));
  }
  at = align4(align4(at + 2) + (text ? value_length * 2 : value_length));
  while (at + 6 <= end) {
    const std::size_t child_length = read_at<WORD>(block, at);
    if (child_length == 0) break;
    node.children.push_back(read_version_node(block, at));
    at = align4(at + child_length);
  }
  return node;
}

std::vector<std::wstring> keys(const VersionNode& node) {
  std::vector<std::wstring> result;
  for (const auto& child : node.children) result.push_back(child.key);
  return result;
}

TEST(OrvexaExeResources, VersionBlockHasOneNeutralStringTableWithExactlyTheProductStrings) {
  const LoadedModule module = load_program_resources();
  ASSERT_NE(module, nullptr);
  const auto block = us_english_resource(module.get(), RT_VERSION, VS_VERSION_INFO);
  ASSERT_FALSE(block.empty());
  const VersionNode root = read_version_node(block, 0);
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  ASSERT_EQ(keys(root), (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));
  const VersionNode& strings = root.children[0];
  ASSERT_EQ(keys(strings), std::vector<std::wstring>{L"000004b0"});

  const shell::PackageInfo package = shell::package_info();
  struct StringValue {
    std::wstring key;
    std::wstring expected;
  };
  const std::vector<StringValue> values = {
      {L"CompanyName", wide(package.authors)},
      {L"FileDescription", wide(package.name)},
      {L"FileVersion", package_version_text()},
      {L"LegalCopyright", L"Copyright \u00a9 2026 " + wide(package.authors)},
      {L"ProductName", wide(package.name)},
      {L"ProductVersion", package_version_text()},
  };
  std::vector<std::wstring> expected_keys;
  for (const auto& value : values) expected_keys.push_back(value.key);
  EXPECT_EQ(keys(strings.children[0]), expected_keys);

  std::vector<std::byte> info = file_version_info();
  for (const auto& [key, expected] : values) {
    const std::wstring path = L"\\StringFileInfo\\000004b0\\" + key;
    const auto bytes = query_version_value(info, path.c_str());
    ASSERT_FALSE(bytes.empty()) << path;
    // The length counts characters, the terminating NUL included.
    const auto* text = reinterpret_cast<const wchar_t*>(bytes.data());
    EXPECT_EQ(std::wstring(text, wcsnlen(text, bytes.size())), expected) << path;
  }
}

TEST(OrvexaExeResources, VersionBlockTranslationIsLanguageNeutralUtf16) {
  std::vector<std::byte> info = file_version_info();
  const auto bytes = query_version_value(info, L"\\VarFileInfo\\Translation");
  ASSERT_EQ(bytes.size(), 2 * sizeof(WORD)) << "one language and code page pair";
  EXPECT_EQ(read_at<WORD>(bytes, 0), 0x0000) << "language";
  EXPECT_EQ(read_at<WORD>(bytes, 2), 0x04B0) << "code page";
}

// The attributes of an element's opening tag, by name.
std::map<std::string, std::string> attributes(const std::string& tag) {
  static const std::regex attribute(R"re(([A-Za-z:]+)\s*=\s*"([^"]*)")re");
  std::map<std::string, std::string> result;
  for (std::sregex_iterator it(tag.begin(), tag.end(), attribute), end; it != end; ++it) {
    result[(*it)[1]] = (*it)[2];
  }
  return result;
}

// Every opening tag of elements named `element`.
std::vector<std::string> opening_tags(const std::string& text, const std::string& element) {
  const std::regex tag("<" + element + R"re(\b[^>]*>)re");
  std::vector<std::string> result;
  for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
    result.push_back(it->str());
  }
  return result;
}

TEST(OrvexaExeResources, ManifestDependsOnCommonControlsSixAndLeavesDpiAndElevationAlone) {
  const LoadedModule module = load_program_resources();
  ASSERT_NE(module, nullptr);
  const auto bytes = us_english_resource(module.get(), RT_MANIFEST, 1);
  ASSERT_FALSE(bytes.empty());
  const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  const auto assemblies = opening_tags(text, "assembly");
  ASSERT_EQ(assemblies.size(), 1u) << text;
  EXPECT_EQ(attributes(assemblies[0])["manifestVersion"], "1.0");
  EXPECT_EQ(opening_tags(text, "dependency").size(), 1u) << text;

  const auto identities = opening_tags(text, "assemblyIdentity");
  ASSERT_EQ(identities.size(), 1u) << text;
  const std::map<std::string, std::string> common_controls = {
      {"type", "win32"},
      {"name", "Microsoft.Windows.Common-Controls"},
      {"version", "6.0.0.0"},
      {"processorArchitecture", "*"},
      {"publicKeyToken", "6595b64144ccf1df"},
      {"language", "*"},
  };
  EXPECT_EQ(attributes(identities[0]), common_controls);

  // The program sets its DPI awareness at run time and runs with the rights of its user.
  // "dpiAware" also finds dpiAwareness.
  for (const char* absent : {"dpiAware", "requestedExecutionLevel", "trustInfo"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

// An icon group resource: the header and entries of an .ico file, each entry with its image's
// resource id in place of the image's file offset.
#pragma pack(push, 2)
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct IconGroupEntry {
  BYTE width;  // 0 means 256
  BYTE height;
  BYTE color_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes_in_resource;
  WORD id;
};
#pragma pack(pop)

struct ImageShape {
  LONG width = 0;
  LONG height = 0;
  int bits_per_pixel = 0;
  bool operator==(const ImageShape&) const = default;
};

std::uint32_t big_endian_32(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | std::to_integer<std::uint32_t>(bytes[offset + i]);
  }
  return value;
}

// The size and depth an icon image declares: a PNG's header, or a bitmap header whose height
// counts the colour rows and the mask rows.
ImageShape icon_image_shape(std::span<const std::byte> image) {
  static constexpr unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (image.size() >= 33 && std::memcmp(image.data(), png_signature, 8) == 0) {
    // IHDR: width, height, bit depth, colour type (6 is RGBA).
    const int depth = std::to_integer<int>(image[24]);
    const int channels = std::to_integer<int>(image[25]) == 6 ? 4 : 0;
    return {static_cast<LONG>(big_endian_32(image, 16)),
            static_cast<LONG>(big_endian_32(image, 20)), depth * channels};
  }
  const auto header = read_at<BITMAPINFOHEADER>(image, 0);
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1) return {};
  return {header.biWidth, header.biHeight / 2, header.biBitCount};
}

// The image bytes of the first entry of an .ico file.
std::span<const std::byte> first_ico_image(std::span<const std::byte> ico) {
  const std::size_t entry = sizeof(IconGroupHeader);
  const auto size = read_at<DWORD>(ico, entry + 8);
  const auto offset = read_at<DWORD>(ico, entry + 12);
  if (offset > ico.size() || size > ico.size() - offset) return {};
  return ico.subspan(offset, size);
}

TEST(OrvexaExeResources, FileManagerIconIsOne256By244ImageWithAlphaFromTheIconFile) {
  const LoadedModule module = load_program_resources();
  ASSERT_NE(module, nullptr);
  const auto group = us_english_resource(module.get(), RT_GROUP_ICON, kFileManagerIcon);
  ASSERT_EQ(group.size(), sizeof(IconGroupHeader) + sizeof(IconGroupEntry));
  const auto header = read_at<IconGroupHeader>(group, 0);
  EXPECT_EQ(header.reserved, 0);
  EXPECT_EQ(header.type, 1) << "an icon, not a cursor";
  EXPECT_EQ(header.count, 1);

  const auto entry = read_at<IconGroupEntry>(group, sizeof(IconGroupHeader));
  EXPECT_EQ(entry.width, 0) << "256";
  EXPECT_EQ(entry.height, 244);
  EXPECT_EQ(entry.planes, 1);
  EXPECT_EQ(entry.bit_count, 32);

  const auto image = us_english_resource(module.get(), RT_ICON, entry.id);
  ASSERT_FALSE(image.empty()) << "image " << entry.id;
  EXPECT_EQ(image.size(), entry.bytes_in_resource);
  EXPECT_EQ(icon_image_shape(image), (ImageShape{256, 244, 32}));

  const std::vector<std::byte> ico = read_file(wide(ORVEXA_ICON_FILE));
  const auto source = first_ico_image(ico);
  ASSERT_FALSE(source.empty()) << ORVEXA_ICON_FILE;
  EXPECT_TRUE(std::ranges::equal(image, source)) << "the image differs from " ORVEXA_ICON_FILE;
}

TEST(OrvexaExeResources, PeHeaderIsA64BitGuiProgramWithOneMebibyteOfStack) {
  const std::vector<std::byte> file = read_file(program_path());
  const auto dos = read_at<IMAGE_DOS_HEADER>(file, 0);
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  const auto nt = read_at<IMAGE_NT_HEADERS64>(file, static_cast<std::size_t>(dos.e_lfanew));
  ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  ASSERT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(nt.OptionalHeader.SizeOfStackReserve, 1048576u);
}

}  // namespace
}  // namespace orvexa
