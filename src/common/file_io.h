// Whole-file reads and atomic whole-file writes (temporary file, flush, rename).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vardo {

// UTF-16 path text as the program holds it, to a filesystem path.
std::filesystem::path ToPath(std::u16string_view path);

bool FileExists(const std::filesystem::path& path);

// Reads the whole file into bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path, so
// a reader finds either the old file or the whole new one. The temporary file is always made
// new, never opened through a link or over a file that is there: a stale one of its name is
// removed first (or another name taken), so no other file is ever written. A path that names
// something other than a regular file (a folder, a device) is left alone and refused with
// NotARegularFile. On any failure the temporary file is removed, path keeps what it held, error
// (when given) receives the reason, and the answer is false.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code* error = nullptr);

// The reason WriteFileAtomic gives for a path it refuses to replace.
std::error_code NotARegularFile();

}  // namespace vardo
