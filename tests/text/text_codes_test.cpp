// Whole-text substitution codes at a fixed "now" and drawing date: file-name pieces, dates,
// times, era dates, scales, fixed strings, the code parameter and the fit it asks for.
#include "text/text_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/local_time.h"

namespace vardo {
namespace {

// A Wednesday at noon, and a Saturday morning.
constexpr LocalDateTime kNow = {2019, 5, 1, 12, 5, 9};
constexpr LocalDateTime kFile = {2005, 3, 5, 7, 8, 9};

// The default path has a drive, two folders and a base name of three space-separated words with an
// extension, so the cases can pick folder levels, the name with or without extension, and single
// words. ScaleNum 50 makes the scale codes show "1/50".
TextCodeValues Values(std::u16string name = u"C:\\work\\plans\\one two three.drw") {
  TextCodeValues v;
  v.ZumenName = std::move(name);
  v.ZumenDate = kFile;
  v.ScaleNum = 50;
  return v;
}

// st is the stored text and shown its expected expansion; now and file default to kNow and kFile,
// so most rows give only two fields and the era rows override one date.
struct Case {
  std::u16string st;
  std::u16string shown;
  LocalDateTime now = kNow;
  LocalDateTime file = kFile;
};

// Each case works on a copy of base whose ZumenDate is replaced by the case's file date, so the
// date in base never matters. D is passed as 0.5 and must come back unchanged, since none of these
// codes takes a widening parameter.
void ExpectCodes(const Case* begin, const Case* end, const TextCodeValues& base) {
  for (const Case* c = begin; c != end; ++c) {
    TextCodeValues values = base;
    values.ZumenDate = c->file;
    const ExpandedText e = ExpandTextCode(c->st, 2, 0.5, values, c->now);
    EXPECT_EQ(e.text, c->shown) << "code " << std::string(c->st.begin(), c->st.end());
    EXPECT_TRUE(e.code_text);
    EXPECT_EQ(e.D, 0.5);
  }
}

TEST(ExpandTextCode, FileNamePieces) {
  const Case cases[] = {
      {u"$F", u"C:\\work\\plans\\one two three.drw"},
      {u"%F", u"C:\\work\\plans\\one two three.drw"},
      {u"&F1", u"plans"},
      {u"$F2", u"work"},
      {u"%F3", u"C:"},
      {u"$F9", u"C:"},
      {u"%f", u"one two three.drw"},
      {u"$f", u"one two three"},
      {u"&f", u"one two three"},
      {u"%f3", u"one"},
      {u"%fa", u"one two th"},
      {u"%ff", u"one two three"},
      {u"&fs2", u"two"},
      {u"&fs9", u"three"},
      {u"&fs12", u"one two three"},
      {u"&fs0", u"&fs0"},
      {u"&fs", u"&fs"},
      {u"&fs100000", u"&fs100000"},
  };
  ExpectCodes(std::begin(cases), std::end(cases), Values());

  // A file right under the drive: one folder up already gives the drive.
  const Case root[] = {{u"$F1", u"C:"}, {u"$f", u"a"}};
  ExpectCodes(std::begin(root), std::end(root), Values(u"C:\\a.drw"));
  // A name of blanks expands to empty text yet still counts as a code, as ExpectCodes checks
  // code_text.
  const Case blank[] = {{u"%f", u""}, {u"$f", u""}, {u"%f5", u""}, {u"&fs1", u""}};
  ExpectCodes(std::begin(blank), std::end(blank), Values(u"   "));
}

// The prefix picks the source and the padding: "_" and "=" read the drawing date, "$", "%" and "&"
// read now; "_" and "&" pad to two with a space, "=" and "%" with a zero, "$" not at all. "h" is a
// 12-hour clock, so 12:05 gives "0" and 23:00 gives "11".
TEST(ExpandTextCode, DatesAndTimesFromNowOrTheDrawingFile) {
  const Case cases[] = {
      {u"_F", u"2005/ 3/ 5 07:08:09"},
      {u"=F", u"2005/03/05 07:08:09"},
      {u"_f", u"2005/ 3/ 5"},
      {u"=f", u"2005/03/05"},
      {u"$j", u"2019/ 5/ 1"},
      {u"=j", u"2005/ 3/ 5"},
      {u"$y", u"19"},
      {u"_y", u" 5"},
      {u"=y", u"05"},
      {u"$y", u"9", {2009, 1, 1, 0, 0, 0}},
      {u"&y", u" 9", {2009, 1, 1, 0, 0, 0}},
      {u"%y", u"09", {2009, 1, 1, 0, 0, 0}},
      {u"$m", u"5"},
      {u"&m", u" 5"},
      {u"%m", u"05"},
      {u"_m", u" 3"},
      {u"=d", u"05"},
      {u"$d", u"1"},
      {u"$w", u"水"},
      {u"%W", u"水"},
      {u"_w", u"土"},
      {u"$wa", u"WED"},
      {u"=wa", u"SAT"},
      {u"$ma", u"MAY"},
      {u"_ma", u"MAR"},
      {u"$n", u"PM"},
      {u"_n", u"AM"},
      {u"$N", u"後"},
      {u"=N", u"前"},
      {u"$h", u"0"},
      {u"_h", u" 7"},
      {u"=h", u"07"},
      {u"%h", u"11", {2019, 5, 1, 23, 0, 0}},
      {u"$H", u"12"},
      {u"_H", u" 7"},
      {u"=H", u"07"},
      {u"$M", u"5"},
      {u"&M", u" 5"},
      {u"%M", u"05"},
      {u"_M", u" 8"},
      {u"$S", u"9"},
      {u"_S", u" 9"},
      {u"=S", u"09"},
      {u"$T", u"0:00"},
      {u"_T", u"0:00"},
  };
  ExpectCodes(std::begin(cases), std::end(cases), Values());
}

// The era changes between 30 April and 1 May 2019, and an era's first year shows as 元. Before the
// first era the era name is empty, as the last two dates show.
TEST(ExpandTextCode, EraDates) {
  const LocalDateTime reiwa1 = {2019, 5, 1, 0, 0, 0};
  const LocalDateTime heisei31 = {2019, 4, 30, 0, 0, 0};
  const LocalDateTime reiwa2 = {2020, 1, 1, 0, 0, 0};
  const LocalDateTime reiwa6 = {2024, 6, 1, 0, 0, 0};
  const LocalDateTime before_meiji = {1868, 10, 22, 0, 0, 0};
  const Case cases[] = {
      {u"$J", u"令和元年 5月 1日", reiwa1},
      {u"$J", u"平成31年 4月30日", heisei31},
      {u"_J", u"平成17年 3月 5日"},
      {u"_J", u"年10月22日", kNow, before_meiji},
      {u"$Y", u"31", reiwa1},
      {u"$Y", u"36", reiwa6},
      {u"$G", u"元", reiwa1},
      {u"$G", u"6 ", reiwa6},
      {u"%E", u"02", reiwa2},
      {u"$E", u"2 ", reiwa2},
      {u"&E", u" 2", reiwa2},
      {u"=E", u"17"},
      {u"%E", u"元", reiwa1},
      {u"$E", u"元", reiwa1},
      {u"&E", u"元", reiwa1},
      {u"$GＧ", u"令和", reiwa6},
      {u"$GＧＥ", u"令和6 ", reiwa6},
      {u"%GＧＥＥ", u"令和06年", reiwa6},
      {u"$GＧＥＥ", u"令和元年", reiwa1},
      {u"_GＧ", u"", kNow, before_meiji},
      {u"$GGEE", u"6 ", reiwa6},
      {u"$GＧEＥ", u"6 ", reiwa6},
  };
  ExpectCodes(std::begin(cases), std::end(cases), Values());
}

// A ScaleNum under 1 shows as an enlargement: 1 / 0.4 = 2.5, so "2.5/1".
TEST(ExpandTextCode, ScalesAndFixedStrings) {
  TextCodeValues v = Values();
  const Case fixed[] = {
      {u"%SS", u"1/50"}, {u"%ss", u"50"},        {u"%SP", u"1/50"},
      {u"%sp", u"50"},   {u"%mm", u"%m1　%m2"},  {u"%m1", u"%m1"},
      {u"%m2", u"%m2"},  {u"%%name", u"%%name"}, {u"%%a^!b", u"%%a^!b"},
  };
  ExpectCodes(std::begin(fixed), std::end(fixed), v);

  v.ScaleNum = 0.4;
  const Case enlarged[] = {{u"%SS", u"2.5/1"}, {u"%ss", u"2.5"}, {u"%SP", u"2.5/1"}};
  ExpectCodes(std::begin(enlarged), std::end(enlarged), v);

  // "%SP" and "%sp" divide ScaleNum by ScaleDen (100 / 4 = 25), while "%SS" shows ScaleNum alone.
  v.ScaleNum = 100;
  v.ScaleDen = 4;
  const Case ratio[] = {{u"%SP", u"1/25"}, {u"%sp", u"25"}, {u"%SS", u"1/100"}};
  ExpectCodes(std::begin(ratio), std::end(ratio), v);

  // A layer group without a usable scale is shown as 1:1, the scale it is drawn at.
  v.ScaleDen = 1;
  for (double unusable : {0.0, std::nan(""), HUGE_VAL}) {
    v.ScaleNum = unusable;
    const Case one[] = {{u"%SS", u"1/1"}, {u"%ss", u"1"}, {u"%SP", u"1/1"}, {u"%sp", u"1"}};
    ExpectCodes(std::begin(one), std::end(one), v);
  }
}

// Anything that is not a whole code, including a digit after codes that take none, such as "$f1"
// or "=m1", comes back as it was with code_text false.
TEST(ExpandTextCode, TextsThatAreNoCode) {
  for (std::u16string st : {u"", u"A", u"%FF", u"%f0", u"%fg", u"$x", u"F", u"$", u"$F0",
                            u"$J1234567", u"_F1", u"$f1", u"=m1", u"%e"}) {
    const ExpandedText e = ExpandTextCode(st, 2, 0.5, Values(), kNow);
    EXPECT_FALSE(e.code_text) << std::string(st.begin(), st.end());
    EXPECT_EQ(e.text, st);
    EXPECT_EQ(e.D, 0.5);
  }
}

// "$J" with a number 1..9 after it spreads the era date over that many more half cells: the
// spacing of the whole text plus the extra cells at the old pitch, over its gaps.
TEST(ExpandTextCode, CodeParameterWidensTheDate) {
  // Worked fit: 2 · (16 · 0.5 / 2 + 3 · (2 + 0.5) / 2) / 14 = 2 · 7.75 / 14 ≈ 1.107.
  const LocalDateTime reiwa1 = {2019, 5, 1, 0, 0, 0};
  // "令和元年 5月 1日": 16 half cells, 14 of them before the last character.
  const double widened = 2 * (16 * 0.5 / 2 + 3 * (2 + 0.5) / 2) / 14;
  struct Fit {
    std::u16string st;
    double D;
  };
  // Only a single digit 1..9 widens; "$J12", "$Jx" and "$J0" keep the text's own D of 0.5, while a
  // blank before the digit is passed over.
  const Fit cases[] = {
      {u"$J3", widened}, {u"$J12", 0.5}, {u"$Jx", 0.5}, {u"$J0", 0.5}, {u"$J 3", widened},
  };
  for (const Fit& c : cases) {
    const ExpandedText e = ExpandTextCode(c.st, 2, 0.5, Values(), reiwa1);
    EXPECT_EQ(e.text, u"令和元年 5月 1日");
    EXPECT_TRUE(e.code_text);
    EXPECT_DOUBLE_EQ(e.D, c.D) << std::string(c.st.begin(), c.st.end());
  }
  // With D 0, "2005/ 3/ 5" is 10 half cells with 9 gaps: 2 · (9 · 2 / 2) / 9 = 2.
  const ExpandedText slash = ExpandTextCode(u"_j9", 2, 0, Values(), kNow);
  EXPECT_EQ(slash.text, u"2005/ 3/ 5");
  EXPECT_DOUBLE_EQ(slash.D, 2 * (9 * 2 / 2.0) / 9);
  // Widening is only for the "j" and "J" dates; other codes take no parameter.
  EXPECT_FALSE(ExpandTextCode(u"$y3", 2, 0.5, Values(), kNow).code_text);
}

}  // namespace
}  // namespace vardo
