// The system's reason for a failed file operation, as a Japanese sentence for the user.
#include "common/error_text.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/strings.h"
#include "common/system_calls.h"

namespace vardo {

namespace {

struct ErrnoText {
  int code;
  std::u16string_view text;
};

// The reasons a user meets when a file cannot be written.
constexpr ErrnoText kErrnoTexts[] = {
    {ENOSPC, u"ディスクの空き領域が不足しています。"},
#ifdef EDQUOT
    {EDQUOT, u"ディスクの使用量の上限を超えています。"},
#endif
    {EACCES, u"アクセスが拒否されました。"},
    {EPERM, u"この操作は許可されていません。"},
    {EROFS, u"読み取り専用のドライブです。"},
    {EBUSY, u"ファイルは他のプログラムが使用中です。"},
    {ETXTBSY, u"ファイルは他のプログラムが使用中です。"},
    {EISDIR, u"同じ名前のフォルダーがあります。"},
    {ENOTDIR, u"パスの途中にフォルダーではないものがあります。"},
    {ENOENT, u"指定されたパスが見つかりません。"},
    {ENAMETOOLONG, u"ファイル名が長すぎます。"},
    {EFBIG, u"ファイルが大きすぎます。"},
    {EIO, u"入出力エラーが発生しました。"},
    {EMFILE, u"開いているファイルが多すぎます。"},
    {ENFILE, u"開いているファイルが多すぎます。"},
    {ENOMEM, u"メモリが不足しています。"},
};

std::u16string ErrnoTextOf(int code) {
  for (const ErrnoText& e : kErrnoTexts) {
    if (e.code == code) return std::u16string(e.text);
  }
  // The program never sets a locale, so the C library answers in the "C" locale: ASCII.
  const char* text = std::strerror(code);
  std::u16string out;
  for (const char* p = text; p && *p; ++p)
    out.push_back(static_cast<unsigned char>(*p) < 0x80 ? static_cast<char16_t>(*p) : u'?');
  return OneLine(out);
}

}  // namespace

std::u16string ErrorText(const std::error_code& error) {
  if (error == NotARegularFile()) return u"通常のファイルではありません。";
  if (std::optional<std::u16string> text = system_calls::SystemErrorText(error)) return *text;
  return ErrnoTextOf(error.value());
}

}  // namespace vardo
