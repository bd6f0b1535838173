// Whole-file reads and atomic writes: exact bytes, replacement, Unicode paths, failures.
#include "common/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "../support/full_disk.h"
#include "common/temp_folder.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// A fresh folder under the system's temporary folder, removed with its contents.
class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder"; }

  // The (ASCII) names in the folder, sorted, for checking that no temporary file stays behind.
  std::string Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names)
      joined += name + ";";
    return joined;
  }

  TempFolder folder_{"vardo-io-"};
  const fs::path& dir_ = folder_.path();
};

// Bytes a text-mode stream would change on Windows: CR LF, a lone LF, Ctrl-Z, NUL.
constexpr std::string_view kTrickyBytes = "hd\r\nlc 1\n\x1A\0end\r"sv;

TEST_F(FileIoTest, WriteThenReadKeepsEveryByte) {
  const fs::path file = dir_ / "JWC_TEMP.TXT";
  ASSERT_TRUE(WriteFileAtomic(file, kTrickyBytes));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, kTrickyBytes);
  EXPECT_EQ(fs::file_size(file), kTrickyBytes.size());
}

TEST_F(FileIoTest, ReadsBeyondOneChunk) {
  std::string big(200000, 'x');
  for (size_t i = 0; i < big.size(); i += 997)
    big[i] = static_cast<char>(i % 251);
  const fs::path file = dir_ / "big.txt";
  ASSERT_TRUE(WriteFileAtomic(file, big));
  std::string bytes = "stale";
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_TRUE(bytes == big) << "read " << bytes.size() << " of " << big.size() << " bytes";
}

// Written piece by piece: the file is the pieces one after another; where the file cannot be
// made, no piece is asked for.
TEST_F(FileIoTest, WritesAFileInPieces) {
  std::vector<std::string> pieces;
  std::string whole;
  for (size_t n : {size_t{1}, size_t{70000}, size_t{3}, size_t{1} << 20}) {
    pieces.push_back(std::string(n, static_cast<char>('a' + pieces.size())));
    whole += pieces.back();
  }
  size_t asked = 0;
  const BytePieces next = [&]() -> std::string_view {
    return asked < pieces.size() ? std::string_view(pieces[asked++]) : std::string_view();
  };
  const fs::path file = dir_ / "pieces.txt";
  ASSERT_TRUE(WriteFileAtomic(file, next));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_TRUE(bytes == whole) << "read " << bytes.size() << " of " << whole.size() << " bytes";
  asked = 0;
  EXPECT_FALSE(WriteFileAtomic(dir_ / "no-such-folder" / "out.txt", next));
  EXPECT_EQ(asked, 0u);
}

// Piece by piece: the same bytes as a whole read, the size known from the start, and nothing
// more once the end is reached; a missing file or a folder is not opened.
TEST_F(FileIoTest, ReadsAFileInPieces) {
  std::string big(100003, 'x');
  for (size_t i = 0; i < big.size(); i += 991)
    big[i] = static_cast<char>(i % 251);
  const fs::path file = dir_ / "big.txt";
  ASSERT_TRUE(WriteFileAtomic(file, big));
  for (size_t piece : {size_t{1000}, size_t{100003}, size_t{1} << 20}) {
    FileChunks chunks(file);
    ASSERT_TRUE(chunks.is_open());
    EXPECT_EQ(chunks.Size(), big.size());
    std::string bytes;
    int calls = 1;
    while (chunks.ReadMore(bytes, piece))
      ++calls;
    EXPECT_FALSE(chunks.Failed());
    EXPECT_TRUE(bytes == big) << "read " << bytes.size() << " of " << big.size() << " bytes";
    EXPECT_EQ(calls, static_cast<int>(big.size() / piece + 1)) << piece;
    EXPECT_FALSE(chunks.ReadMore(bytes, piece));
    EXPECT_EQ(bytes.size(), big.size());
  }
  EXPECT_FALSE(FileChunks(dir_ / "none.txt").is_open());
  EXPECT_FALSE(FileChunks(dir_).is_open());
}

TEST_F(FileIoTest, ReplacesExistingFileAndLeavesNoTemporary) {
  const fs::path file = dir_ / "out.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "a much longer first version"));
  ASSERT_TRUE(WriteFileAtomic(file, "hq\r\n"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, "hq\r\n");
  EXPECT_EQ(Listing(), "out.txt;");
}

TEST_F(FileIoTest, EmptyFile) {
  const fs::path file = dir_ / "empty.txt";
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_TRUE(FileExists(file));
  std::string bytes = "stale";
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, "");
}

// Paths arrive as UTF-16 text; Japanese names and a character outside the BMP must reach the
// file system intact, which on Windows means the wide-character calls.
TEST_F(FileIoTest, UnicodePathFromUtf16Text) {
  const std::u16string name = u"図面\U0002000B.txt";
  const fs::path file = dir_ / ToPath(name);
  EXPECT_EQ(file.filename().u16string(), name);
  ASSERT_TRUE(WriteFileAtomic(file, "ok"));
  EXPECT_TRUE(FileExists(file));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, "ok");
  ASSERT_TRUE(fs::directory_iterator(dir_) != fs::directory_iterator());
  EXPECT_EQ(fs::directory_iterator(dir_)->path().filename().u16string(), name);
}

TEST_F(FileIoTest, MissingFile) {
  const fs::path file = dir_ / "none.txt";
  EXPECT_FALSE(FileExists(file));
  std::string bytes = "stale";
  EXPECT_FALSE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(FileIoTest, FolderIsNoFile) {
  EXPECT_FALSE(FileExists(dir_));
  std::string bytes = "stale";
  EXPECT_FALSE(ReadFileBytes(dir_, bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(FileIoTest, WriteIntoMissingFolderFailsAndCreatesNothing) {
  EXPECT_FALSE(WriteFileAtomic(dir_ / "no-such-folder" / "out.txt", "x"));
  EXPECT_EQ(Listing(), "");
}

// The rename is the step that fails when the target is a folder with contents: the temporary
// file must not be left behind.
TEST_F(FileIoTest, FailedReplaceLeavesNoTemporary) {
  const fs::path target = dir_ / "busy";
  fs::create_directory(target);
  ASSERT_TRUE(WriteFileAtomic(target / "inside.txt", "keep"));
  EXPECT_FALSE(WriteFileAtomic(target, "x"));
  EXPECT_EQ(Listing(), "busy;");
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(target / "inside.txt", bytes));
  EXPECT_EQ(bytes, "keep");
}

// ---- What lies under the temporary file's name, or the target's ------------------------------

constexpr char kTemporary[] = "JWC_TEMP.TXT.vardo-tmp";

#ifndef _WIN32
// A link a crash left under the temporary file's name, pointing at the target, is taken away
// rather than written through: the target becomes the new file, not a link to itself.
TEST_F(FileIoTest, AStaleLinkUnderTheTemporaryNameIsNeverWrittenThrough) {
  const fs::path target = dir_ / "JWC_TEMP.TXT";
  ASSERT_TRUE(WriteFileAtomic(target, "old"));
  fs::create_symlink(target, dir_ / kTemporary);
  ASSERT_TRUE(WriteFileAtomic(target, "new"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(target, bytes));
  EXPECT_EQ(bytes, "new");
  EXPECT_EQ(Listing(), "JWC_TEMP.TXT;");
}

// A hard link under the temporary name shares the target's bytes: when the disk is full the
// write fails and the target keeps every byte (it is never cut to a partial new file); once
// there is room the write goes through.
TEST_F(FileIoTest, AStaleHardLinkOnAFullDiskLeavesTheTargetWhole) {
  test::FullDisk disk(dir_);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk of the test's own (Linux, as root)";
  const fs::path target = dir_ / "JWC_TEMP.TXT";
  const std::string old(9000, 'o');
  ASSERT_TRUE(WriteFileAtomic(target, old));
  fs::create_hard_link(target, dir_ / kTemporary);
  disk.Fill("filler");
  std::error_code error;
  EXPECT_FALSE(WriteFileAtomic(target, std::string(20000, 'n'), &error));
  EXPECT_EQ(error, std::errc::no_space_on_device);
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(target, bytes));
  EXPECT_EQ(bytes, old);
  EXPECT_EQ(Listing(), "JWC_TEMP.TXT;filler;");
  disk.Free("filler");
  EXPECT_TRUE(WriteFileAtomic(target, "new"));
  EXPECT_TRUE(ReadFileBytes(target, bytes));
  EXPECT_EQ(bytes, "new");
}
#endif

// A folder under the temporary name is not ours to remove: the write takes another name and
// leaves it as it was.
TEST_F(FileIoTest, AFolderUnderTheTemporaryNameIsLeftAndAnotherNameTaken) {
  const fs::path target = dir_ / "JWC_TEMP.TXT";
  fs::create_directory(dir_ / kTemporary);
  ASSERT_TRUE(WriteFileAtomic(dir_ / kTemporary / "keep", "x"));
  ASSERT_TRUE(WriteFileAtomic(target, "new"));
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(target, bytes));
  EXPECT_EQ(bytes, "new");
  EXPECT_EQ(Listing(), "JWC_TEMP.TXT;JWC_TEMP.TXT.vardo-tmp;");
  EXPECT_TRUE(ReadFileBytes(dir_ / kTemporary / "keep", bytes));
  EXPECT_EQ(bytes, "x");
}

// Something other than a regular file (a folder, a device: here a named pipe) is refused, with
// that reason, and left as it was.
TEST_F(FileIoTest, AFolderOrADeviceIsRefusedAndLeftAsItWas) {
  fs::create_directory(dir_ / "folder");
  std::error_code error;
  EXPECT_FALSE(WriteFileAtomic(dir_ / "folder", "x", &error));
  EXPECT_EQ(error, NotARegularFile());
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
#ifndef _WIN32
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  error.clear();
  EXPECT_FALSE(WriteFileAtomic(dir_ / "pipe", "x", &error));
  EXPECT_EQ(error, NotARegularFile());
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / "pipe")));
  EXPECT_EQ(Listing(), "folder;pipe;");
#endif
}

}  // namespace
}  // namespace vardo

namespace vardo {
namespace {

// Drawing file names come from the exchange file; a damaged one must name a missing file, not
// stop the program.
TEST(ToPath, LoneSurrogatesNeverThrow) {
  for (std::u16string name :
       {std::u16string(u"a\xD800.txt"), std::u16string(u"\xDC00"), std::u16string(u"x\xD83D")}) {
    std::filesystem::path p;
    EXPECT_NO_THROW(p = ToPath(name));
    EXPECT_FALSE(FileExists(p));
  }
  EXPECT_EQ(ToPath(u"\U0002000B.txt").u16string(), u"\U0002000B.txt");
}

}  // namespace
}  // namespace vardo
