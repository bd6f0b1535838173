// The text pipeline: size guard, mirrored text, trailing markers, choice of drawing path, runs at
// a fixed pitch or with measured advances, and single glyphs placed on the view.
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/geometry.h"
#include "common/text_helpers.h"

namespace vardo {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBaselinePen = 3;   // pixels across the line a text too small or large shows as
constexpr double kMinPixels = 6;  // glyphs smaller than this show as the baseline
constexpr double kMaxPixels = 1000;
constexpr size_t kMaxFaceUnits = 31;  // what a platform font description holds
constexpr int kMeasureHeight = -400;  // character height the measured advances are taken at
constexpr int kHalfTurn = 1800;       // tenths of a degree
constexpr int kFullTurn = 3600;

// The nearest integer with halves to even, clamped to a billion either way (NaN gives 0), as
// glyph positions and font metrics are rounded.
int RoundHalfEven(double v) {
  constexpr double kLimit = 1e9;
  if (std::isnan(v)) return 0;
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  double r = std::floor(v);
  const double fraction = v - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2) != 0)) r += 1;
  return static_cast<int>(r);
}

// A size in paper millimetres that glyphs can show at this scale.
bool Drawable(double size, double scale) {
  const double pixels = std::fabs(size) * scale;
  return std::fabs(size) >= 1e-12 && pixels >= kMinPixels && pixels <= kMaxPixels;
}

void DrawBaseline(Graphics& g, const TextBaseline& line) {
  g.canvas().pen().width = kBaselinePen;
  g.GraLine(line.bx, line.by, line.ex, line.ey);
}

const TextCodeValues& CodeValues(const TextServices& services) {
  static const TextCodeValues kBeforeStartUp;
  return services.codes ? *services.codes : kBeforeStartUp;
}

char32_t CodePoint(std::u16string_view ch) {
  if (ch.size() == 2) {
    return 0x10000 + ((static_cast<char32_t>(ch[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(ch[1]) - 0xDC00);
  }
  return ch[0];
}

// The step from one character to the next along a run.
double Pitch(std::u16string_view ch, double B, double D) {
  return IsHalfWidth(ch) ? (B + D) / 2 : B + D;
}

// Calls visit(ch, i) for the characters of text in order, i counting them.
template <typename Visit>
void ForEachCharacter(std::u16string_view text, Visit&& visit) {
  size_t i = 0;
  for (size_t at = 0; at < text.size();) {
    const std::u16string_view ch = CharacterAt(text, at);
    visit(ch, i++);
    at += ch.size();
  }
}

// Half-width units of the characters of the first count that start before their last UTF-16
// unit, control characters counting as full-width: the gaps the equal-spacing markers spread the
// removed cells over. A final single-unit character is left out; a final surrogate pair starts
// before its own last unit and counts.
int SpreadUnits(std::u16string_view text, size_t count) {
  size_t length = 0;
  ForEachCharacter(text, [&](std::u16string_view ch, size_t i) {
    if (i < count) length += ch.size();
  });
  int units = 0;
  size_t at = 0;
  ForEachCharacter(text, [&](std::u16string_view ch, size_t) {
    if (at + 1 < length) units += IsHalfWidth(ch) ? 1 : 2;
    at += ch.size();
  });
  return units;
}

// The trailing markers: a final "･" spreads the text over one more half cell, trailing "・"s
// over that many full cells, and a final "^" with a digit N compresses the text by N half
// cells. Returns the text without its markers and changes B and D to match.
std::u16string ApplyTrailingMarkers(std::u16string_view text, TextFont& font) {
  // Only a text that ends in a marker has any: most are copied without a look at the rest.
  const std::u16string_view final = text.empty() ? text : text.substr(text.size() - 1);
  if (final != u"･" && final != u"・" && !(final >= u"1" && final <= u"9")) {
    return std::u16string(text);
  }
  double acc = 0;
  int E = 0, K = 0, N = 0;
  bool caret = false;
  const auto look = [&](std::u16string_view c, bool last) {
    if (!last) acc += IsHalfWidth(c) ? font.D / 2 : font.D;
    if (c == u"･" && last) {
      E = 1;
      caret = false;
    } else if (c == u"・") {
      ++K;
      caret = false;
    } else if (c == u"^") {
      N = 0;
      caret = true;
    } else if (caret && c.size() == 1 && c[0] >= u'1' && c[0] <= u'9') {
      N = c[0] - u'0';
      caret = false;
    } else {
      E = K = N = 0;
      caret = false;
    }
  };
  // Each character is looked at once the next is seen, so that the last is known as such.
  size_t count = 0;
  std::u16string_view waiting;
  ForEachCharacter(text, [&](std::u16string_view c, size_t) {
    if (count++ > 0) look(waiting, false);
    waiting = c;
  });
  if (count > 0) look(waiting, true);
  size_t kept = count;
  if (E == 1) {
    --kept;
    const int u = SpreadUnits(text, kept);
    if (u > 0) font.D = 2 * (font.B / 2 + acc) / u;
  }
  if (K > 0) {
    kept -= std::min(kept, static_cast<size_t>(K));
    const int u = SpreadUnits(text, kept);
    if (u > 0) font.D = 2 * (K * font.B + acc) / u;
  }
  if (N > 0) {
    kept -= std::min<size_t>(kept, 2);
    const int gc = HalfWidthCount(text);
    if (gc - N >= 2) {
      const double r = static_cast<double>(gc - N) / gc;
      font.B *= r;
      font.D *= r;
    }
  }
  if (kept == count) return std::u16string(text);
  size_t units = 0;
  ForEachCharacter(text, [&](std::u16string_view c, size_t i) {
    if (i < kept) units += c.size();
  });
  return std::u16string(text.substr(0, units));
}

// The unit vectors along a run and down its cells, taken once for all the glyphs of the run.
struct RunDirection {
  explicit RunDirection(double angle)
      : ax(std::cos(angle)),
        ay(std::sin(angle)),
        downx(std::cos(angle - kPi / 2)),
        downy(std::sin(angle - kPi / 2)) {}
  double ax, ay, downx, downy;
};

void Advance(TextOrigin& at, const RunDirection& dir, double distance) {
  at.x += dir.ax * distance;
  at.y += dir.ay * distance;
}

// How many characters a text lays out between looks whether it should stop.
constexpr size_t kCharactersBetweenPolls = 4096;

bool StopAsked(const Graphics& g) {
  return g.text().stop != nullptr && CheckStop(*g.text().stop);
}

// The stretch of a run, as distances along its direction from where it starts, on which a
// glyph's cell can touch the view: the run's line within the view window grown by the most a
// cell reaches. A run moves one way (its pitch keeps one sign), so it never comes back once
// past the stretch.
struct RunStretch {
  double lo = -INFINITY, hi = INFINITY;
  bool Before(double along, double pitch) const { return pitch >= 0 ? along < lo : along > hi; }
  bool Past(double along, double pitch) const { return pitch >= 0 ? along > hi : along < lo; }
};

RunStretch VisibleStretch(const Graphics& g, const TextFont& font, const TextOrigin& at,
                          const RunDirection& dir) {
  const ViewState& v = g.view();
  const double reach = std::fabs(font.A) + std::fabs(font.B) + std::fabs(font.D);
  RunStretch r;
  const auto slab = [&](double from, double d, double min, double max) {
    if (d == 0) {
      if (!(from >= min && from <= max)) r = {INFINITY, -INFINITY};
      return;
    }
    const double t0 = (min - from) / d, t1 = (max - from) / d;
    r.lo = std::max(r.lo, std::min(t0, t1));
    r.hi = std::min(r.hi, std::max(t0, t1));
  };
  slab(at.x, dir.ax, v.ViewXmin - reach, v.ViewXmax + reach);
  slab(at.y, dir.ay, v.ViewYmin - reach, v.ViewYmax + reach);
  // Anything not a number leaves every glyph to be judged on its own.
  if (std::isnan(r.lo) || std::isnan(r.hi)) r = {};
  return r;
}

// Offset of the cell's top-left corner from the base point before rotation, by base code.
void BaseOffset(int base, double s, double A, double& dx, double& dy) {
  const int column = base % 3, row = base / 3;
  dx = column == 0 ? 0 : column == 1 ? -s / 2 : -s;
  dy = row == 0 ? A : row == 1 ? A / 2 : 0;
}

FontDescription Describe(const TextFont& font, std::u16string_view face, std::u16string_view ch) {
  FontDescription d;
  d.face = std::u16string(face.substr(0, kMaxFaceUnits));
  d.weight = (font.style & kTextBold) != 0 ? 700 : 400;
  d.italic = (font.style & kTextItalic) != 0;
  d.underline = (font.style & kTextUnderline) != 0;
  d.strike_out = (font.style & kTextStrikeOut) != 0;
  d.charset = IsHalfWidth(ch) ? 1 : 77;
  return d;
}

// DrawGlyph with the direction of at.angle given.
void PlaceGlyph(Graphics& g, int base, const TextFont& font, TextOrigin at, const RunDirection& dir,
                std::u16string_view ch) {
  if (ch.empty()) return;
  GlyphRasterizer* glyphs = g.text().glyphs;
  if (!glyphs) return;
  if (base < 0 || base > 8) base = 0;
  double A = font.A;
  if (A < 0) {
    A = -A;
    if (base <= 2) {
      base += 6;
    } else if (base >= 6) {
      base -= 6;
    }
  }
  const double s = ch.size() == 1 ? std::fabs(font.B) / 2 : std::fabs(font.B);
  double dx = 0, dy = 0;
  BaseOffset(base, s, A, dx, dy);
  // (dx, dy) turned by the run's angle.
  const double ax = dir.ax, ay = dir.ay;
  double px = at.x + (ax * dx - ay * dy);
  double py = at.y + (ay * dx + ax * dy);

  // The cell's corners: along the run by s, down from the top by A.
  const double downx = dir.downx, downy = dir.downy;
  const bool visible = g.ClipPoint(px, py) == 0 || g.ClipPoint(px + s * ax, py + s * ay) == 0 ||
                       g.ClipPoint(px + A * downx, py + A * downy) == 0 ||
                       g.ClipPoint(px + s * ax + A * downx, py + s * ay + A * downy) == 0;
  if (!visible) return;

  const double scale = g.view().ViewScale;
  const int height = RoundHalfEven(A * scale);
  const int width = RoundHalfEven(std::fabs(font.B) * scale / 2);
  int escapement = RoundHalfEven(at.angle / kPi * kHalfTurn) % kFullTurn;
  if (escapement < 0) escapement += kFullTurn;
  std::u16string_view face = font.face;
  if (face.starts_with(u"@@")) {
    face.remove_prefix(2);
    escapement = (escapement + kHalfTurn) % kFullTurn;
    const double b = std::fabs(font.B);
    px += b * ax + A * downx;
    py += b * ay + A * downy;
  }

  FontDescription d = Describe(font, face, ch);
  d.height = height;
  d.width = width;
  d.escapement = escapement;
  Canvas& canvas = g.canvas();
  canvas.font_color() = canvas.pen().color;
  canvas.brush().style = BrushStyle::Clear;
  const ViewState& v = g.view();
  const int X = RoundHalfEven((px - v.ViewXmin) * scale);
  const int Y = v.ViewHeight - RoundHalfEven((py - v.ViewYmin) * scale);
  const char32_t code = CodePoint(ch);
  if (const GlyphMask* recent = glyphs->RecentMask(d, code)) {
    canvas.DrawGlyph(X, Y, *recent);
  } else {
    canvas.DrawGlyph(X, Y, *glyphs->SharedMask(d, code));
  }
}

}  // namespace

void DrawTextString(Graphics& g, TextFont font, const TextBaseline& line,
                    std::u16string_view text) {
  if (text.empty()) return;
  const double scale = g.view().ViewScale;
  if (!g.text().glyphs || !Drawable(font.A, scale) || !Drawable(font.B, scale)) {
    DrawBaseline(g, line);
    return;
  }
  TextOrigin at{line.bx, line.by, LineAngle(line.ex - line.bx, line.ey - line.by)};
  if (font.B < 0) {
    font.B = -font.B;
    font.D = -font.D;
    at = {line.ex, line.ey, at.angle + kPi};
  }
  const std::u16string shown = ApplyTrailingMarkers(text, font);
  ExpandedText expanded = ExpandTextCode(shown, font.B, font.D, CodeValues(g.text()), g.text().now);
  font.D = expanded.D;
  if (font.D >= 0.0009999999 && font.D <= 0.0100000001) {
    DrawTextProportional(g, font, at, expanded.text);
  } else if (expanded.code_text || expanded.text.find(u'^') == std::u16string::npos) {
    DrawTextRun(g, font, at, expanded.text);
  } else {
    DrawTextInline(g, font, at, expanded.text);
  }
}

void DrawTextRun(Graphics& g, const TextFont& font, TextOrigin at, std::u16string_view text) {
  const RunDirection dir(at.angle);
  const RunStretch shown = VisibleStretch(g, font, at, dir);
  const double pitch = font.B + font.D;
  double along = 0;
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    if (shown.Past(along, pitch)) return;
    if (++n % kCharactersBetweenPolls == 0 && StopAsked(g)) return;
    const std::u16string_view ch = CharacterAt(text, i);
    i += ch.size();
    if (!shown.Before(along, pitch)) PlaceGlyph(g, 0, font, at, dir, ch);
    const double step = Pitch(ch, font.B, font.D);
    Advance(at, dir, step);
    along += step;
  }
}

void DrawTextProportional(Graphics& g, const TextFont& font, TextOrigin at,
                          std::u16string_view text) {
  GlyphRasterizer* glyphs = g.text().glyphs;
  if (!glyphs) return;
  const double ratio = font.B / font.A;
  std::u16string_view face = font.face;
  if (face.starts_with(u"@@")) face.remove_prefix(2);
  const RunDirection dir(at.angle);
  const RunStretch shown = VisibleStretch(g, font, at, dir);
  const double pitch = font.B;  // each advance is a measured width, of the sign of B
  double along = 0;
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    if (shown.Past(along, pitch)) return;
    if (++n % kCharactersBetweenPolls == 0 && StopAsked(g)) return;
    const std::u16string_view ch = CharacterAt(text, i);
    i += ch.size();
    FontDescription measuring = Describe(font, face, ch);
    measuring.height = kMeasureHeight;
    const TextExtent extent = glyphs->Measure(measuring, CodePoint(ch));
    // A character the font cannot measure keeps the fixed pitch of its class.
    const double cell = extent.height > 0
                            ? static_cast<double>(extent.width) / extent.height * font.A * ratio
                            : Pitch(ch, font.B, 0);
    // The glyph keeps the text's character width, the average width its font is made with, so
    // that a narrow letter is drawn as the face shapes it; only the advance is its own.
    if (!shown.Before(along, pitch)) PlaceGlyph(g, 0, font, at, dir, ch);
    Advance(at, dir, cell);
    along += cell;
  }
}

void DrawGlyph(Graphics& g, int base, const TextFont& font, TextOrigin at, std::u16string_view ch) {
  PlaceGlyph(g, base, font, at, RunDirection(at.angle), ch);
}

}  // namespace vardo
