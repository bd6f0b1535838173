// The interface through which font rasterisers deliver glyphs as one-bit masks.
#pragma once

#include <memory>
#include <string>

#include "raster/glyph_mask.h"

namespace vardo {

// A logical font as the text renderer asks for it.
struct FontDescription {
  std::u16string face;  // at most 31 UTF-16 units
  int height = 0;       // pixels; negative asks for the character height without leading
  int width = 0;        // average character width in pixels, 0 for the face's own
  int escapement = 0;   // tenths of a degree, anticlockwise
  int orientation = 0;  // tenths of a degree
  int weight = 400;     // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  int charset = 0;

  bool operator==(const FontDescription&) const = default;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Turns characters of a font into masks (no antialiasing) and measures them, as the platform's
// text output draws one character of a logical font: the height is the cell height (the
// character height without internal leading when negative), the width the average character
// width, and the escapement turns the cell about its top-left corner. A face name beginning
// with "@" asks for the vertical form of the face. Implementations may cache; hence the methods
// are not const.
class GlyphRasterizer {
 public:
  virtual ~GlyphRasterizer() = default;

  // The mask of ch in font, placed relative to the top-left corner of its cell; an empty mask
  // when the character has no ink or cannot be drawn.
  virtual GlyphMask Rasterize(const FontDescription& font, char32_t ch) = 0;

  // The same mask to draw at once: a cache hands out the one it keeps instead of a copy.
  virtual std::shared_ptr<const GlyphMask> SharedMask(const FontDescription& font, char32_t ch) {
    return std::make_shared<const GlyphMask>(Rasterize(font, ch));
  }

  // The same mask kept by a rasterizer that one thread alone uses (RecentGlyphs), valid until
  // its next call; null from one that keeps none this way: then SharedMask serves.
  virtual const GlyphMask* RecentMask(const FontDescription&, char32_t) { return nullptr; }

  // Width and height of ch's cell in font, in pixels.
  virtual TextExtent Measure(const FontDescription& font, char32_t ch) = 0;
};

// The platform's rasterizer (GDI on Windows, FreeType and fontconfig elsewhere) behind a cache
// of masks and measurements. The returned object may be used from several threads at once.
std::unique_ptr<GlyphRasterizer> CreateGlyphRasterizer();

}  // namespace vardo
