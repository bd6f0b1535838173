// The platform's calls elsewhere than on Windows: UTF-8 path names, POSIX file calls.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "common/memory_pages.h"
#include "common/system_calls.h"

namespace vardo::system_calls {

namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

}  // namespace

std::filesystem::path PathOf(std::u16string_view path) {
  // Names here are UTF-8, which has no form for a lone surrogate (the conversion would throw):
  // such a unit becomes U+FFFD, naming a file that simply is not there.
  std::u16string text(path);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      text[i] = 0xFFFD;
    }
  }
  return std::filesystem::path(text);
}

FILE* OpenForReading(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "rb");
}

bool AlreadyThere(const std::error_code& e) {
  return e.value() == EEXIST;
}

std::error_code WriteNewFile(const std::filesystem::path& path,
                             const std::function<std::string_view()>& pieces, bool& created) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  created = true;
  std::error_code error;
  for (std::string_view bytes = pieces(); !bytes.empty() && !error; bytes = pieces()) {
    while (!bytes.empty() && !error) {
      const ssize_t written = write(fd, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno != EINTR) error = LastError();
      } else {
        bytes.remove_prefix(static_cast<size_t>(written));
      }
    }
  }
  if (!error && fsync(fd) != 0) error = LastError();
  if (close(fd) != 0 && !error) error = LastError();
  return error;
}

std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return {};
  return LastError();
}

void RemoveName(const std::filesystem::path& path) {
  unlink(path.c_str());
}

bool ToLocal(std::time_t t, LocalDateTime& out) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return false;
  out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

std::optional<std::u16string> SystemErrorText(const std::error_code&) {
  return std::nullopt;  // errno values: the C library's words serve
}

}  // namespace vardo::system_calls

namespace vardo {

void PrefaultForWriting(const void* start, size_t length) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<uintptr_t>(start) / page * page;
  const auto end = reinterpret_cast<uintptr_t>(start) + length;
  if (length == 0 || end <= first) return;
  // Refusals (a range no longer mapped, an older kernel) leave the pages to their first write.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)start, (void)length;
#endif
}

}  // namespace vardo
