// Whole-file reads and atomic whole-file writes (temporary file, flush, rename).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace vardo {

// UTF-16 path text as the program holds it, to a filesystem path.
std::filesystem::path ToPath(std::u16string_view path);

bool FileExists(const std::filesystem::path& path);

// Reads the whole file into bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// A regular file read from its start a piece at a time, so that a big file never needs a
// buffer of its size.
class FileChunks {
 public:
  // Opens path; is_open() tells whether that worked (a folder or a device is never opened).
  explicit FileChunks(const std::filesystem::path& path);
  ~FileChunks();
  FileChunks(const FileChunks&) = delete;
  FileChunks& operator=(const FileChunks&) = delete;

  bool is_open() const { return file_ != nullptr; }
  // The file's size when it was opened, 0 when unknown.
  size_t Size() const { return size_; }
  // Appends up to n more bytes to bytes; false once the end has been reached or reading failed
  // (Failed() tells which), when nothing more will come.
  bool ReadMore(std::string& bytes, size_t n);
  bool Failed() const { return failed_; }

 private:
  FILE* file_ = nullptr;
  size_t size_ = 0;
  bool failed_ = false;
};

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path, so
// a reader finds either the old file or the whole new one. The temporary file is always made
// new, never opened through a link or over a file that is there: a stale one of its name is
// removed first (or another name taken), so no other file is ever written. A path that names
// something other than a regular file (a folder, a device) is left alone and refused with
// NotARegularFile. On any failure the temporary file is removed, path keeps what it held, error
// (when given) receives the reason, and the answer is false.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code* error = nullptr);

// A file's bytes a piece at a time: each call gives the next piece, an empty one at the end.
// A piece stays valid until the next call.
using BytePieces = std::function<std::string_view()>;

// As above, with the bytes made while they are written, so that a big file never needs a
// buffer of its size. pieces is called only once the temporary file is there.
bool WriteFileAtomic(const std::filesystem::path& path, const BytePieces& pieces,
                     std::error_code* error = nullptr);

// The reason WriteFileAtomic gives for a path it refuses to replace.
std::error_code NotARegularFile();

}  // namespace vardo
