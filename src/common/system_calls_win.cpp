// The platform's calls on Windows: wide path names, Win32 file calls, the system's messages.
#include <windows.h>

#include <algorithm>

#include "common/memory_pages.h"
#include "common/strings.h"
#include "common/system_calls.h"

namespace vardo::system_calls {

namespace {

std::error_code LastError() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

// The system's message for a Win32 error code in one language; empty when it has none there.
std::u16string SystemMessage(DWORD code, DWORD language) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text(buffer, buffer + n);
  LocalFree(buffer);
  return OneLine(text);
}

}  // namespace

std::filesystem::path PathOf(std::u16string_view path) {
  // Wide names take any UTF-16 units; copied unit by unit, since a conversion would throw on a
  // lone surrogate.
  return std::filesystem::path(std::wstring(path.begin(), path.end()));
}

FILE* OpenForReading(const std::filesystem::path& path) {
  return _wfopen(path.c_str(), L"rb");
}

bool AlreadyThere(const std::error_code& e) {
  return e.value() == ERROR_FILE_EXISTS || e.value() == ERROR_ALREADY_EXISTS;
}

std::error_code WriteNewFile(const std::filesystem::path& path,
                             const std::function<std::string_view()>& pieces, bool& created) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  created = true;
  std::error_code error;
  for (std::string_view bytes = pieces(); !bytes.empty() && !error; bytes = pieces()) {
    while (!bytes.empty() && !error) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(h, bytes.data(), chunk, &written, nullptr)) error = LastError();
      bytes.remove_prefix(written);
    }
  }
  if (!error && !FlushFileBuffers(h)) error = LastError();
  if (!CloseHandle(h) && !error) error = LastError();
  return error;
}

// Not "ReplaceFile": <windows.h> defines that name as a macro for a Win32 call.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  return LastError();
}

void RemoveName(const std::filesystem::path& path) {
  DeleteFileW(path.c_str());
}

bool ToLocal(std::time_t t, LocalDateTime& out) {
  std::tm tm{};
  if (localtime_s(&tm, &t) != 0) return false;
  out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

std::optional<std::u16string> SystemErrorText(const std::error_code& error) {
  if (error.category() != std::system_category()) return std::nullopt;
  const DWORD code = static_cast<DWORD>(error.value());
  std::u16string text = SystemMessage(code, MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN));
  if (text.empty()) text = SystemMessage(code, 0);
  if (!text.empty()) return text;
  const std::string number = std::to_string(code);
  return u"エラー " + std::u16string(number.begin(), number.end());
}

}  // namespace vardo::system_calls

namespace vardo {

// Windows has no request that backs fresh memory without writing to it: pages are backed at
// their first write.
void PrefaultForWriting(const void*, size_t) {}

}  // namespace vardo
