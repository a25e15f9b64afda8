#include "installer_run_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

namespace orvexa::testing {

using platform::UniqueHandle;

std::wstring environment(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
  EXPECT_GT(length, 0u) << utf8(name) << " is not set";
  return value;
}

std::wstring known_folder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  EXPECT_FALSE(result.empty());
  return result;
}

std::wstring product_name() { return environment(L"ORVEXA_PRODUCT_NAME"); }
std::wstring install_folder() {
  return known_folder(FOLDERID_ProgramFiles) + L"\\" + product_name();
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<char> file_bytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << utf8(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

constexpr wchar_t kRuntimeClient[] =
    L"Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const RegistrationPlace kPerMachine{"per machine", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY,
                                    L"SOFTWARE\\"};
const RegistrationPlace kPerUser{"per user", HKEY_CURRENT_USER, 0, L"Software\\"};
const std::wstring kRegisteredVersion = L"131.0.2903.112";

namespace {

bool key_exists(const RegistrationPlace& place, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(place.root, path.c_str(), 0, KEY_READ | place.view, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

}  // namespace

RuntimeRegistration::RuntimeRegistration(const RegistrationPlace& place,
                                         std::optional<std::wstring> version)
    : place_(place), key_path_(std::wstring(place.software) + kRuntimeClient) {
  std::size_t end = 0;
  do {
    end = key_path_.find(L'\\', end + 1);
    const std::wstring path = key_path_.substr(0, end);
    if (!key_exists(place, path)) {
      created_from_ = path;
      break;
    }
  } while (end != std::wstring::npos);
  EXPECT_FALSE(created_from_.empty()) << "a runtime is registered " << place.name << " already";
  HKEY key = nullptr;
  if (RegCreateKeyExW(place.root, key_path_.c_str(), 0, nullptr, 0, KEY_SET_VALUE | place.view,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot create the runtime's key " << place.name;
    created_from_.clear();
    return;
  }
  if (version) {
    const auto bytes = static_cast<DWORD>((version->size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(RegSetValueExW(key, L"pv", 0, REG_SZ, reinterpret_cast<const BYTE*>(version->c_str()),
                             bytes),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

RuntimeRegistration::~RuntimeRegistration() {
  if (created_from_.empty()) return;
  // Each key is removed only when empty, so a key something else put there meanwhile stays.
  std::wstring path = key_path_;
  while (path.size() >= created_from_.size()) {
    RegDeleteKeyExW(place_.root, path.c_str(), place_.view, 0);
    const std::size_t parent = path.rfind(L'\\');
    if (parent == std::wstring::npos) break;
    path.resize(parent);
  }
}

namespace {

std::wstring wide(const std::string& text) {
  std::wstring result(text.size(), L'\0');
  result.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                                              static_cast<int>(text.size()),
                                                              result.data(),
                                                              static_cast<int>(result.size()))));
  return result;
}

void replace_all(std::wstring& text, const std::wstring& from, const std::wstring& to) {
  for (std::size_t at = text.find(from); at != std::wstring::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::wstring catalog_text(const std::string& catalog, const std::string& key) {
  const std::wstring path = environment(L"ORVEXA_CATALOGS") + L"\\" + wide(catalog) + L".json";
  const std::vector<char> bytes = file_bytes(path);
  const auto texts = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!texts.is_object() || !texts.contains(key) || !texts[key].is_string()) {
    ADD_FAILURE() << utf8(path) << " has no text " << key;
    return L"(no text " + wide(key) + L")";
  }
  std::wstring text = wide(texts[key].get<std::string>());
  replace_all(text, L"{program}", product_name());
  replace_all(text, L"{page}", L"https://developer.microsoft.com/microsoft-edge/webview2/");
  return text;
}

InstallerTexts installer_texts() {
  const std::wstring product = product_name();
  // The wizard's own texts come from NSIS's language files; the questions are the installer's
  // own, from the language catalogs.
  const InstallerTexts languages[] = {
      {.language = "English",
       .catalog = "en",
       .ui_language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
       .caption = product + L" Setup",
       .directory_title = L"Choose Install Location",
       .install_button = L"&Install",
       .cancel_button = L"Cancel",
       .finish_button = L"&Finish",
       .runtime_question = {},
       .running_question = {product + L" is running", L"cannot be replaced while it runs",
                            L"click Retry", L"Cancel stops the installation"}},
      {.language = "SimpChinese",
       .catalog = "zh-CN",
       .ui_language = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
       .caption = product + L" 安装",
       .directory_title = L"选择安装位置",
       .install_button = L"安装(&I)",
       .cancel_button = L"取消(&C)",
       .finish_button = L"完成(&F)",
       .runtime_question = {},
       .running_question = {product + L" 正在运行", L"运行期间无法替换", L"“重试”",
                            L"点击“取消”将停止安装"}},
      {.language = "TradChinese",
       .catalog = "zh-TW",
       .ui_language = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL),
       .caption = product + L" 安裝",
       .directory_title = L"選取安裝位置",
       .install_button = L"安裝(&I)",
       .cancel_button = L"取消",
       .finish_button = L"完成(&F)",
       .runtime_question = {},
       .running_question = {}},
      {.language = "Japanese",
       .catalog = "ja",
       .ui_language = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN),
       .caption = product + L" セットアップ",
       .directory_title = L"インストール先の選択",
       .install_button = L"インストール(&I)",
       .cancel_button = L"キャンセル",
       .finish_button = L"完了(&F)",
       .runtime_question = {},
       .running_question = {}},
      {.language = "Korean",
       .catalog = "ko",
       .ui_language = MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN),
       .caption = product + L" 설치",
       .directory_title = L"설치 위치 선택",
       .install_button = L"설치",
       .cancel_button = L"취소",
       .finish_button = L"마침",
       .runtime_question = {},
       .running_question = {}},
      {.language = "German",
       .catalog = "de",
       .ui_language = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
       .caption = L"Installation von " + product,
       .directory_title = L"Zielverzeichnis auswählen",
       .install_button = L"&Installieren",
       .cancel_button = L"Abbrechen",
       .finish_button = L"&Fertigstellen",
       .runtime_question = {},
       .running_question = {}},
      {.language = "French",
       .catalog = "fr",
       .ui_language = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH),
       .caption = L"Installation de " + product,
       .directory_title = L"Choisissez le dossier d'installation",
       .install_button = L"&Installer",
       .cancel_button = L"Annuler",
       .finish_button = L"&Fermer",
       .runtime_question = {},
       .running_question = {}},
      {.language = "Italian",
       .catalog = "it",
       .ui_language = MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN),
       .caption = L"Installazione di " + product,
       .directory_title = L"Selezione cartella installazione",
       .install_button = L"Ins&talla",
       .cancel_button = L"Annulla",
       .finish_button = L"&Chiudi",
       .runtime_question = {},
       .running_question = {}},
      {.language = "Spanish",
       .catalog = "es",
       .ui_language = MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN),
       .caption = L"Instalación de " + product,
       .directory_title = L"Elegir lugar de instalación",
       .install_button = L"&Instalar",
       .cancel_button = L"Cancelar",
       .finish_button = L"&Terminar",
       .runtime_question = {},
       .running_question = {}},
      {.language = "PortugueseBR",
       .catalog = "pt-BR",
       .ui_language = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN),
       .caption = L"Instalação do " + product,
       .directory_title = L"Escolha o Local da Instalação",
       .install_button = L"&Instalar",
       .cancel_button = L"Cancelar",
       .finish_button = L"&Concluir",
       .runtime_question = {},
       .running_question = {}},
      {.language = "Russian",
       .catalog = "ru",
       .ui_language = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA),
       .caption = L"Установка " + product,
       .directory_title = L"Выбор папки установки",
       .install_button = L"&Установить",
       .cancel_button = L"Отмена",
       .finish_button = L"&Готово",
       .runtime_question = {},
       .running_question = {}},
      {.language = "Turkish",
       .catalog = "tr",
       .ui_language = MAKELANGID(LANG_TURKISH, SUBLANG_TURKISH_TURKEY),
       .caption = product + L" Kurulumu",
       .directory_title = L"Hedef dizini seçimi",
       .install_button = L"&Kur",
       .cancel_button = L"Vazgeç",
       .finish_button = L"&Bitir",
       .runtime_question = {},
       .running_question = {}},
  };
  wchar_t name[32] = {};
  GetEnvironmentVariableW(L"ORVEXA_INSTALLER_LANGUAGE", name, static_cast<DWORD>(std::size(name)));
  const std::string wanted = name[0] == L'\0' ? "English" : utf8(name);
  for (InstallerTexts texts : languages) {
    if (texts.language != wanted) continue;
    // A region's UI language that the installer reads in this language (zh-HK, pt-PT, nl-NL).
    wchar_t region[16] = {};
    if (GetEnvironmentVariableW(L"ORVEXA_INSTALLER_UI_LANGUAGE", region,
                                static_cast<DWORD>(std::size(region))) > 0) {
      texts.ui_language = static_cast<LANGID>(std::wcstoul(region, nullptr, 16));
    }
    texts.runtime_question = catalog_text(texts.catalog, "installer.webView2Missing");
    return texts;
  }
  ADD_FAILURE() << "no texts for the installer language " << wanted;
  return languages[0];
}

std::wstring window_texts(HWND window) {
  std::wstring texts;
  auto add = [](HWND control, LPARAM into) -> BOOL {
    *reinterpret_cast<std::wstring*>(into) += window_text(control) + L"\n";
    return TRUE;
  };
  add(window, reinterpret_cast<LPARAM>(&texts));
  EnumChildWindows(window, add, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::wstring control_text(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  return control == nullptr ? L"(no control)" : window_text(control);
}

bool has_control(HWND dialog, int id) { return GetDlgItem(dialog, id) != nullptr; }

bool is_question(HWND dialog) { return has_control(dialog, IDYES) && has_control(dialog, IDNO); }
bool is_retry_question(HWND dialog) {
  return has_control(dialog, IDRETRY) && has_control(dialog, IDCANCEL);
}
bool is_install_window(HWND dialog) {
  return has_control(dialog, IDOK) && has_control(dialog, IDCANCEL) && has_control(dialog, 3) &&
         !is_question(dialog) && !is_retry_question(dialog);
}

void press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

namespace {

// Memory in another process, freed with the object.
class RemoteBuffer {
 public:
  RemoteBuffer(HANDLE process, SIZE_T size)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
  }
  ~RemoteBuffer() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  char* get() const { return static_cast<char*>(address_); }

 private:
  HANDLE process_;
  void* address_;
};

}  // namespace

// A list view answers LVM_GETITEMTEXTW into its own process's memory: the item and its text
// buffer are placed there, and the text read back.
std::vector<std::wstring> detail_lines(HWND install_window) {
  std::vector<std::wstring> lines;
  HWND list = nullptr;
  EnumChildWindows(
      install_window,
      [](HWND child, LPARAM into) -> BOOL {
        wchar_t class_name[32] = {};
        GetClassNameW(child, class_name, static_cast<int>(std::size(class_name)));
        if (std::wstring(class_name) != WC_LISTVIEWW) return TRUE;
        *reinterpret_cast<HWND*>(into) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&list));
  if (list == nullptr) {
    ADD_FAILURE() << "the installer's window has no details list";
    return lines;
  }
  DWORD process_id = 0;
  GetWindowThreadProcessId(list, &process_id);
  const UniqueHandle process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id));
  constexpr int kTextLength = 1024;
  RemoteBuffer remote(process.get(), sizeof(LVITEMW) + kTextLength * sizeof(wchar_t));
  if (!process.valid() || remote.get() == nullptr) {
    ADD_FAILURE() << "cannot reach the installer's memory: error " << GetLastError();
    return lines;
  }
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    LVITEMW item{};
    item.iSubItem = 0;
    item.cchTextMax = kTextLength;
    item.pszText = reinterpret_cast<wchar_t*>(remote.get() + sizeof(LVITEMW));
    std::wstring text(kTextLength, L'\0');
    DWORD_PTR length = 0;
    if (!WriteProcessMemory(process.get(), remote.get(), &item, sizeof item, nullptr) ||
        !SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(remote.get()), SMTO_ABORTIFHUNG, 5000,
                             &length) ||
        !ReadProcessMemory(process.get(), item.pszText, text.data(), kTextLength * sizeof(wchar_t),
                           nullptr)) {
      ADD_FAILURE() << "cannot read detail line " << index << ": error " << GetLastError();
      break;
    }
    text.resize(std::min<std::size_t>(length, kTextLength - 1));
    lines.push_back(text);
  }
  return lines;
}

namespace {

struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ~ScreenDc() { ReleaseDC(nullptr, dc); }
};
struct MemoryDc {
  HDC dc;
  ~MemoryDc() { DeleteDC(dc); }
};
struct Bitmap {
  HBITMAP bitmap;
  ~Bitmap() { DeleteObject(bitmap); }
};

}  // namespace

bool save_window_image(HWND window, const std::wstring& path) {
  RECT bounds{};
  if (!GetWindowRect(window, &bounds)) return false;
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  ScreenDc screen;
  MemoryDc memory{CreateCompatibleDC(screen.dc)};
  Bitmap bitmap{CreateCompatibleBitmap(screen.dc, width, height)};
  if (screen.dc == nullptr || memory.dc == nullptr || bitmap.bitmap == nullptr) return false;
  const HGDIOBJ previous = SelectObject(memory.dc, bitmap.bitmap);
  const bool copied =
      BitBlt(memory.dc, 0, 0, width, height, screen.dc, bounds.left, bounds.top, SRCCOPY) != 0;
  SelectObject(memory.dc, previous);
  if (!copied) return false;

  // Bottom-up rows of 24-bit pixels, each row padded to 4 bytes, as a BMP file holds them.
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const DWORD row = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::vector<char> pixels(static_cast<std::size_t>(row) * height);
  if (GetDIBits(memory.dc, bitmap.bitmap, 0, static_cast<UINT>(height), pixels.data(),
                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) != height) {
    return false;
  }
  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;  // "BM"
  file_header.bfOffBits = sizeof file_header + sizeof header;
  file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream file(std::filesystem::path(path), std::ios::binary);
  file.write(reinterpret_cast<const char*>(&file_header), sizeof file_header);
  file.write(reinterpret_cast<const char*>(&header), sizeof header);
  file.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(file);
}

std::wstring own_user_sid() {
  HANDLE token_raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token_raw)) return L"";
  const UniqueHandle token(token_raw);
  alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE] = {};
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size)) return L"";
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) return L"";
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
  return text;
}

namespace {

std::wstring installer_command_line(const std::wstring& arguments) {
  std::wstring line = L"\"" + environment(L"ORVEXA_INSTALLER") + L"\"";
  if (!arguments.empty()) line += L" " + arguments;
  return line;
}

}  // namespace

InstallerRun::InstallerRun(const std::wstring& arguments)
    : run_(environment(L"ORVEXA_INSTALLER"), installer_command_line(arguments), {},
           StandardHandles::none) {
  EXPECT_TRUE(run_.started()) << "cannot start the installer: error " << GetLastError();
}

HWND InstallerRun::wait_for_dialog(bool (*wanted)(HWND)) {
  struct Search {
    DWORD process_id;
    bool (*wanted)(HWND);
    HWND found;
  } search{run_.process_id(), wanted, nullptr};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (run_.started() && std::chrono::steady_clock::now() < deadline) {
    EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
          auto& state = *reinterpret_cast<Search*>(into);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          wchar_t class_name[16] = {};
          GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
          if (owner != state.process_id || !IsWindowVisible(window) ||
              std::wstring(class_name) != L"#32770" || !state.wanted(window)) {
            return TRUE;
          }
          state.found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (run_.wait_for_exit(100)) return nullptr;
  }
  return nullptr;
}

DWORD InstallerRun::wait_for_exit(DWORD timeout_ms) {
  return run_.wait_for_exit(timeout_ms) ? run_.exit_code() : STILL_ACTIVE;
}

}  // namespace orvexa::testing
