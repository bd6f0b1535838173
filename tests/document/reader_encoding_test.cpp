// Exchange-file reader, file framing: byte-order marks, the ANSI code page (CP932),
// undecodable bytes, NUL, line ends, missing and unreadable files.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "document/model.h"
#include "document_test_util.h"

namespace vardo {
namespace {

using test::Read;
using test::ReadInto;
using test::TempDir;
using test::U8;

std::string Utf16Bytes(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += big_endian ? hi : lo;
    bytes += big_endian ? lo : hi;
  }
  return bytes;
}

TEST(ReaderEncoding, Utf8WithByteOrderMark) {
  TJGdata d = Read(
      "\xEF\xBB\xBF"
      "ci 0 0 5\r\nch 0 0 1 0 \"寸法 é 😀\r\n");
  EXPECT_TRUE(d.MojiCode);
  EXPECT_EQ(d.EntCircN(), 1);  // the mark is not part of the first field
  ASSERT_EQ(d.EntTextN(), 1);
  EXPECT_EQ(d.EntText[0].st, u"寸法 é 😀");
}

TEST(ReaderEncoding, OnlyAByteOrderMark) {
  TJGdata d = Read("\xEF\xBB\xBF");
  EXPECT_TRUE(d.MojiCode);
  EXPECT_EQ(d.EntN(), 0);
  TJGdata e = Read("\xFF\xFE");
  EXPECT_FALSE(e.MojiCode);
  EXPECT_EQ(e.EntN(), 0);
}

TEST(ReaderEncoding, Utf16LittleAndBigEndian) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big endian" : "little endian");
    TJGdata d = Read(Utf16Bytes(u"ci 0 0 5\r\nch 0 0 1 0 \"寸法 é 😀\r\nlc3", big));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.EntCircN(), 1);
    ASSERT_EQ(d.EntTextN(), 1);
    EXPECT_EQ(d.EntText[0].st, u"寸法 é 😀");
    EXPECT_EQ(d.w_Col, 3);  // the last line without a break
  }
}

TEST(ReaderEncoding, Utf16OddLengthAndLoneSurrogates) {
  std::string bytes = Utf16Bytes(
      u"ch 0 0 1 0 \"a\xD800"
      u"b\xDC00\r\nci 0 0 5",
      false);
  bytes += 'x';  // one byte too many
  TJGdata d = Read(bytes);
  ASSERT_EQ(d.EntTextN(), 1);
  EXPECT_EQ(d.EntText[0].st,
            u"a\xD800"
            u"b\xDC00");  // kept as read
  // The odd byte becomes U+FFFD: the last line is a circle whose radius is not a number.
  ASSERT_EQ(d.EntCircN(), 1);
  EXPECT_EQ(d.EntCirc[0].cr, 0.0);
}

TEST(ReaderEncoding, AnsiCodePageIsCp932) {
  // "ch 0 0 1 0 " + quote + 寸法 + full-width blank + ｱ, and the font ＜ＭＳ 明朝＞.
  TJGdata d = Read(
      "cn\"$\x81\x83\x82\x6C\x82\x72 \x96\xBE\x92\xA9\x81\x84\r\n"
      "ch 0 0 1 0 \"\x90\xA1\x96\x40\x81\x40\xB1\r\n");
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.w_Font, u"＜ＭＳ 明朝＞");
  ASSERT_EQ(d.EntTextN(), 1);
  EXPECT_EQ(d.EntText[0].st, u"寸法\u3000ｱ");
}

TEST(ReaderEncoding, UndecodableBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string st;
  } cases[] = {
      {"cp932 lead byte at the end", "ch 0 0 1 0 \"a\x81", u"a\uFFFD"},
      // Single bytes such as 0x80 or 0xFD differ between code-page tables; an unassigned pair
      // is undecodable in every one.
      {"cp932 pair that is no character", "ch 0 0 1 0 \"\x85\x40x", u"\uFFFD\u0040x"},
      {"cp932 lead byte before a blank", "ch 0 0 1 0 \"\x81 x", u"\uFFFD x"},
      {"cp932 lead byte before a line end", "ch 0 0 1 0 \"\x81\r\n", u"\uFFFD"},
      {"utf-8 missing continuation",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"a\xC3(b",
       u"a\uFFFD(b"},
      {"utf-8 truncated at the end",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"a\xE3\x81",
       u"a\uFFFD"},
      {"utf-8 overlong",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"\xC0\xAF",
       u"\uFFFD\uFFFD"},
      {"utf-8 surrogate",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"\xED\xA0\x80z",
       u"\uFFFDz"},
      {"utf-8 beyond U+10FFFF",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"\xF4\x90\x80\x80",
       u"\uFFFD"},
      {"utf-8 lone continuation",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"\x80\xBF",
       u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d = Read(c.bytes);
    ASSERT_EQ(d.EntTextN(), 1);
    EXPECT_EQ(d.EntText[0].st, c.st);
  }
}

TEST(ReaderEncoding, RandomBytesNeverCrash) {
  using namespace std::string_literals;
  std::mt19937 rng(12345);
  const std::string prefixes[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  const std::string pieces[] = {"ci ", "ch ",  "sl ",   "\"", "=",   " ",   "\t",   "\r",   "\n",
                                "1",   "-2.5", "1e999", "lg", "hp3", "msg", "\x81", "\xFF", "\0"s};
  for (int round = 0; round < 400; ++round) {
    std::string bytes = prefixes[round % 4];
    int n = static_cast<int>(rng() % 60);
    for (int k = 0; k < n; ++k) {
      if (rng() % 3 == 0) {
        bytes += static_cast<char>(rng() & 0xFF);
      } else {
        bytes += pieces[rng() % std::size(pieces)];
      }
    }
    TJGdata d = Read(bytes);
    EXPECT_LE(d.EntN(), 60);
  }
}

// What the records set besides the entities, to compare two readings: numbers bit for bit,
// names as they are.
struct ReadState {
  std::vector<double> numbers;
  std::u16string names;
  bool operator==(const ReadState&) const = default;
};

ReadState StateOf(const TJGdata& d) {
  ReadState s;
  auto add = [&](std::initializer_list<double> values) {
    s.numbers.insert(s.numbers.end(), values.begin(), values.end());
  };
  add({d.Jikukaku,       d.ZumenXsize,     d.ZumenYsize,      d.AreaX1,          d.AreaY1,
       d.AreaX2,         d.AreaY2,         double(d.Zusun),   double(d.CurLGrp), double(d.CurLay),
       double(d.CurCol), double(d.CurLtp), double(d.CurWid),  double(d.CurMjs),  d.CurMjsW,
       d.CurMjsH,        d.CurMjsD,        double(d.CurMjsC), double(d.IPointN), double(d.WidF)});
  for (double v : d.LGrpScale)
    add({v});
  for (const TMojiStyle& m : d.Mojisyu)
    add({m.w, m.h, m.d, double(m.c)});
  for (int v : d.RGB)
    add({double(v)});
  for (const TIndPoint& p : d.IPoints)
    add({double(p.flg), p.x, p.y, double(p.sta)});
  for (int v : d.LGrpStat)
    add({double(v)});
  for (int v : d.LayStat)
    add({double(v)});
  s.names = d.ZumenFile + u"|" + d.CurFont;
  for (const std::u16string& n : d.LGrpName)
    s.names += u"|" + n;
  for (const std::u16string& n : d.LayName)
    s.names += u"|" + n;
  return s;
}

// Lines of ASCII are read from their bytes, other lines widened first; a text read as bytes and
// the same text read as UTF-16 (always widened) give the same drawing and the same settings,
// whatever the mix of numbers, blanks, tabs, quotes, "=", keywords and letters on a line.
TEST(ReaderEncoding, BytesAndUtf16ReadTheSame) {
  std::mt19937 rng(2026);
  const std::string pieces[] = {
      "1",   "-2.5", "0.125", "1e3", "+4",  ".5",  "7.",  "1e999", "x",   "lc", "ci", "sl",
      "pl",  "msg",  "#",     "hp",  "e",   "\"",  "=",   " ",     " ",   " ",  "\t", "1.5.",
      "--1", "0x10", "h",     "ch",  "BL",  "lgn", "lyn", "cn",    "cn$", "pt", "hs", "hrgb",
      "hcc", "ly",   "lg",    "$a",  "hhp", "z1",  "sc",  "so",    "pn",  "lt", "lw", "cc",
      "hk",  "hn",   "file=", "cs",  "bz",  "ln",  "3",   "A"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    for (int line = 0; line < 40; ++line) {
      const int n = static_cast<int>(rng() % 12);
      for (int k = 0; k < n; ++k)
        bytes += pieces[rng() % std::size(pieces)];
      // Numbers after a keyword, so that its records are read whole now and then.
      for (int k = rng() % 3 == 0 ? 10 + static_cast<int>(rng() % 8) : 0; k > 0; --k)
        bytes += " " + std::to_string(static_cast<int>(rng() % 7) - 1);
      bytes += rng() % 4 == 0 ? "\r\n" : "\n";
    }
    std::u16string wide(bytes.begin(), bytes.end());
    TJGdata narrow_read = Read(bytes), wide_read = Read(Utf16Bytes(wide, false));
    ASSERT_EQ(narrow_read.EntN(), wide_read.EntN()) << bytes;
    ASSERT_EQ(StateOf(narrow_read), StateOf(wide_read)) << bytes;
    for (TJGdata* d : {&narrow_read, &wide_read}) {
      d->S_Init();
      d->SendMem(u"hd");
      d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    ASSERT_EQ(narrow_read.TempFileBytes(), wide_read.TempFileBytes()) << bytes;
  }
}

// The written form of a drawing read: every entity as the writer puts it.
std::string Written(TJGdata& d) {
  d.S_Init();
  d.SendMem(u"hd");
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  return d.TempFileBytes();
}

// A text handed over in pieces of any size reads as the whole of it does: lines and CR LF pairs
// cut between pieces, lines longer than a piece, a NUL in a later piece, every encoding. The
// sample the tables are sized from is small, so that nearly all of it comes in pieces.
TEST(ReaderEncoding, PiecesReadAsTheWholeText) {
  using namespace std::string_literals;
  std::string body;
  std::mt19937 rng(7);
  const std::string breaks[] = {"\r\n", "\n", "\r", "\n\r"};
  for (int i = 0; i < 300; ++i) {
    body +=
        i % 7 == 0 ? "ch 1 2 3 0 \"文字" + std::to_string(i) : "ci " + std::to_string(i) + " 0 1";
    if (i % 50 == 0) body += std::string(200, ' ') + "1 2 3 4";
    body += breaks[rng() % 4];
  }
  const std::string texts[] = {
      body,
      "\xEF\xBB\xBF" + body,
      body + "\0ci 9 9 9\n"s,
      body.substr(0, body.size() / 2) + "\0"s + body.substr(body.size() / 2),
      Utf16Bytes(std::u16string(body.begin(), body.end()), false),
      "ci 1 2 3",
      "",
  };
  for (size_t t = 0; t < std::size(texts); ++t) {
    const std::string& text = texts[t];
    TJGdata whole;
    whole.ReadTempBytes(text);
    const std::string expected = Written(whole);
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{4099}}) {
      size_t at = 0;
      TJGdata d;
      std::string bytes;
      d.ReadTempPieces(
          bytes,
          [&](std::string& more) {
            more.append(text, at, piece);
            at = std::min(text.size(), at + piece);
            return at < text.size();
          },
          text.size(), 16);
      EXPECT_EQ(d.EntN(), whole.EntN()) << "text " << t << " pieces of " << piece;
      EXPECT_EQ(d.MojiCode, whole.MojiCode) << "text " << t << " pieces of " << piece;
      EXPECT_EQ(Written(d), expected) << "text " << t << " pieces of " << piece;
    }
  }
}

TEST(ReaderEncoding, NulEndsTheText) {
  using namespace std::string_literals;
  EXPECT_EQ(Read("ci 0 0 1\n\0ci 0 0 2\n"s).EntCircN(), 1);
  TJGdata d = Read("ci 0 0 1\0 2\nci 0 0 2\n"s);
  ASSERT_EQ(d.EntCircN(), 1);
  EXPECT_EQ(d.EntCirc[0].cr, 1.0);
  EXPECT_EQ(Read("\xEF\xBB\xBF"
                 "ci 0 0 1\n\0ci 0 0 2\n"s)
                .EntCircN(),
            1);
  EXPECT_EQ(Read(Utf16Bytes(u"ci 0 0 1\n\0ci 0 0 2\n"s, false)).EntCircN(), 1);
  EXPECT_EQ(Read(Utf16Bytes(u"ci 0 0 1\n\0ci 0 0 2\n"s, true)).EntCircN(), 1);
  EXPECT_EQ(Read("\0ci 0 0 1\n"s).EntN(), 0);
}

TEST(ReaderEncoding, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR LF", "ci 0 0 1\r\nci 0 0 2\r\nci 0 0 3\r\n"},
      {"LF", "ci 0 0 1\nci 0 0 2\nci 0 0 3\n"},
      {"CR", "ci 0 0 1\rci 0 0 2\rci 0 0 3\r"},
      {"mixed, no break at the end", "ci 0 0 1\rci 0 0 2\nci 0 0 3"},
      {"empty lines between", "\r\n\rci 0 0 1\n\r\n\nci 0 0 2\r\r\rci 0 0 3\r\n\r\n"},
      {"LF CR counts twice", "ci 0 0 1\n\rci 0 0 2\n\rci 0 0 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d = Read(c.bytes);
    ASSERT_EQ(d.EntCircN(), 3);
    EXPECT_EQ(d.EntCirc[0].cr, 1.0);
    EXPECT_EQ(d.EntCirc[2].cr, 3.0);
  }
  // UTF-16 and UTF-8 files split the same way.
  EXPECT_EQ(Read(Utf16Bytes(u"ci 0 0 1\rci 0 0 2\nci 0 0 3", false)).EntCircN(), 3);
  EXPECT_EQ(Read("\xEF\xBB\xBF"
                 "ci 0 0 1\rci 0 0 2\nci 0 0 3")
                .EntCircN(),
            3);
}

TEST(ReaderEncoding, MissingEmptyNameAndUnreadableFileLeaveTheDefaults) {
  TempDir dir;
  const TJGdata fresh;
  for (const std::u16string& name :
       {std::u16string(), test::PathText(dir.File("missing.txt")), test::PathText(dir.path())}) {
    SCOPED_TRACE(U8(name));
    TJGdata d;
    d.MojiCode = true;
    d.OpenTempFile(name);
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.EntN(), 0);
    EXPECT_EQ(d.w_Font, fresh.w_Font);
    EXPECT_EQ(d.CurCol, fresh.CurCol);
  }
}

TEST(ReaderEncoding, EmptyFile) {
  TJGdata d = Read("");
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.EntN(), 0);
}

}  // namespace
}  // namespace vardo
