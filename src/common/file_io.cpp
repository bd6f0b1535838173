// Whole-file reads and atomic whole-file writes (temporary file, flush, rename).
#include "common/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/system_calls.h"

namespace vardo {

namespace {

class FileIoCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "vardo file"; }
  std::string message(int) const override { return "not a regular file"; }
};

// How many other names a temporary file may take when its own cannot be cleared.
constexpr int kOtherTemporaryNames = 8;

}  // namespace

std::error_code NotARegularFile() {
  static const FileIoCategory category;
  return {1, category};
}

std::filesystem::path ToPath(std::u16string_view path) {
  return system_calls::PathOf(path);
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes) {
  bytes.clear();
  // A folder opens on some systems and then reports a nonsense size.
  if (!FileExists(path)) return false;
  FILE* f = system_calls::OpenForReading(path);
  if (!f) return false;
  // The size the file has now is read straight into place; a file of unknown size, or one that
  // has grown since, goes on in chunks up to its end.
  size_t expected = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0) expected = static_cast<size_t>(size);
    std::fseek(f, 0, SEEK_SET);
  }
  bytes.resize(expected);
  const size_t have = expected > 0 ? std::fread(bytes.data(), 1, expected, f) : 0;
  bytes.resize(have);
  if (have == expected) {
    char chunk[1 << 16];
    for (;;) {
      const size_t got = std::fread(chunk, 1, sizeof chunk, f);
      bytes.append(chunk, got);
      if (got < sizeof chunk) break;
    }
  }
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok;
}

FileChunks::FileChunks(const std::filesystem::path& path) {
  if (!FileExists(path)) return;
  file_ = system_calls::OpenForReading(path);
  if (!file_) return;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long size = std::ftell(file_);
    if (size > 0) size_ = static_cast<size_t>(size);
    std::fseek(file_, 0, SEEK_SET);
  }
}

FileChunks::~FileChunks() {
  if (file_) std::fclose(file_);
}

bool FileChunks::ReadMore(std::string& bytes, size_t n) {
  if (!file_ || failed_) return false;
  const size_t had = bytes.size();
  bytes.resize(had + n);
  const size_t got = std::fread(bytes.data() + had, 1, n, file_);
  bytes.resize(had + got);
  if (got == n) return true;
  failed_ = std::ferror(file_) != 0;
  return false;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code* error) {
  bool given = false;
  return WriteFileAtomic(
      path,
      [&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
      },
      error);
}

bool WriteFileAtomic(const std::filesystem::path& path, const BytePieces& pieces,
                     std::error_code* error) {
  const auto fail = [&](const std::error_code& why) {
    if (error) *error = why;
    return false;
  };
  // A folder or a device is never replaced by a file (a link to a regular file is replaced by
  // the new file, as before).
  std::error_code ec;
  const std::filesystem::file_status target = std::filesystem::status(path, ec);
  if (std::filesystem::exists(target) && !std::filesystem::is_regular_file(target)) {
    return fail(NotARegularFile());
  }
  // The temporary file's own name; whatever a crash left there (a file, a link to the drawing)
  // is taken away first, never written through. When the name cannot be cleared, another one.
  std::filesystem::path temp = path;
  temp += ".vardo-tmp";
  system_calls::RemoveName(temp);
  bool created = false;
  std::error_code failure = system_calls::WriteNewFile(temp, pieces, created);
  for (int n = 1; !created && system_calls::AlreadyThere(failure) && n <= kOtherTemporaryNames;
       ++n) {
    temp = path;
    temp += ".vardo-tmp" + std::to_string(n);
    failure = system_calls::WriteNewFile(temp, pieces, created);
  }
  if (!failure) failure = system_calls::RenameOver(temp, path);
  if (!failure) return true;
  // Only a file this call made is removed: something else of that name is not ours.
  if (created) std::filesystem::remove(temp, ec);
  return fail(failure);
}

}  // namespace vardo
