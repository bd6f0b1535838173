// The few calls that differ by platform, for the rest of common: files made, replaced and
// removed through the system's own calls (so that a failure carries the system's error code),
// path names, local time and the system's words for an error. system_calls_win.cpp and
// system_calls_posix.cpp implement them.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/local_time.h"

namespace vardo::system_calls {

// The UTF-16 path name as the platform's path.
std::filesystem::path PathOf(std::u16string_view path);
// Opens a file for reading bytes; null when it cannot be opened.
FILE* OpenForReading(const std::filesystem::path& path);

// Whether the error says that something of that name is already there.
bool AlreadyThere(const std::error_code& e);
// Writes the pieces (each call the next, an empty one at the end) to a file made new under path
// and flushes it (failing when anything of that name is there, a link included); created tells
// whether the file came into being. pieces is not called when the file could not be made.
std::error_code WriteNewFile(const std::filesystem::path& path,
                             const std::function<std::string_view()>& pieces, bool& created);
// Renames from to to, replacing a file there.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Takes a name away when it is a file or a link (the link itself); a folder stays.
void RemoveName(const std::filesystem::path& path);

// The local date and time of t; false when the system cannot tell.
bool ToLocal(std::time_t t, LocalDateTime& out);

// The system's own sentence for an error of its own kind, in Japanese where it has one; none
// where the C library's words serve.
std::optional<std::u16string> SystemErrorText(const std::error_code& error);

}  // namespace vardo::system_calls
