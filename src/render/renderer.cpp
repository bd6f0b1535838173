// The entity renderer: pass order and stop polling, solids, lines, circles, arcs, points and
// marks, texts, dimensions.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "common/image_text.h"
#include "common/parallel.h"
#include "common/text_helpers.h"
#include "font/glyph_cache.h"
#include "render/image.h"

namespace vardo {

namespace {

// A negative dcol keeps the pen the attribute set-up chose. Otherwise only the pen colour is
// replaced, and its width and style stay as they were.
void OverridePen(Graphics& g, int32_t dcol) {
  if (dcol >= 0) g.canvas().pen().color = ScreenColour(dcol);
}

// Like OverridePen, but the brush takes the same colour as well. Solids and filled mark polygons
// use this, so that their outline and fill match the override.
void OverridePenAndBrush(Graphics& g, int32_t dcol) {
  if (dcol < 0) return;
  g.canvas().pen().color = ScreenColour(dcol);
  g.canvas().brush().color = ScreenColour(dcol);
}

// Draws one table in index order, or only the entities of it that only holds, polling after
// every tenth entity drawn and once at the end; false as soon as a poll asks to stop.
template <typename Entity, typename Draw>
bool DrawPass(const std::vector<Entity>& table, EntityTable kind, const EntitySet* only,
              const StopPoll& stop, Draw draw) {
  // Without a set, a poll comes after indices 0, 10, 20 and so on, plus one at the end. A table of
  // 25 entities is therefore polled four times.
  if (only == nullptr) {
    for (size_t i = 0; i < table.size(); ++i) {
      draw(table[i]);
      if (i % 10 == 0 && CheckStop(stop)) return false;
    }
    return !CheckStop(stop);
  }
  // Found entities lie apart in their table: each is fetched one entity ahead of its drawing.
  size_t drawn = 0;
  const Entity* next = nullptr;
  // drawn counts up after each test, so the found entities are polled after the first, the
  // eleventh, the twenty-first and so on. This is the same cadence as the plain walk.
  auto draw_next = [&] {
    draw(*next);
    return !(drawn++ % 10 == 0 && CheckStop(stop));
  };
  // The callback returns false once a poll asks to stop. A false finished then makes DrawPass
  // return false without drawing the entity still waiting.
  const bool finished = only->ForEach(kind, [&](size_t i) {
    // Indices at or past the table's end are passed over. An index that names more entities than
    // the table holds draws nothing for them.
    if (i >= table.size()) return true;
    // The fetch of this entity starts before the previous one is drawn, so the memory wait
    // overlaps that drawing.
    __builtin_prefetch(&table[i]);
    if (next != nullptr && !draw_next()) return false;
    next = &table[i];
    return true;
  });
  // The last found entity is still waiting when ForEach ends. It is drawn here, and then comes the
  // final poll.
  if (!finished || (next != nullptr && !draw_next())) return false;
  return !CheckStop(stop);
}

// --- solids ---

template <typename Solid>
void SolidPenAndBrush(Graphics& g, int32_t dcol, const Solid& e) {
  // One colour serves both the pen and the brush, so a solid's outline and its fill always match
  // before any override.
  const uint32_t colour = SolidColour(g.attr(), e.att, e.Color);
  g.GraPen(colour, 0, 0);
  g.GraBrush(colour, 1);
  OverridePenAndBrush(g, dcol);
}

// Only the returned flag decides monochrome. The three outputs are discarded.
bool Monochrome(const TgraAttribute& attr) {
  int32_t sk0 = 0, sk1 = 0, sk2 = 0;
  return attr.GetPrintMode(sk0, sk1, sk2);
}

void DrawSolidRing(Graphics& g, const DrawnRing& ring, bool filled) {
  // Only the first ring.n points are copied, so ring.n must not exceed the points that ring.p
  // holds.
  g.GraPts.assign(ring.p.begin(), ring.p.begin() + ring.n);
  // Sld2 passes false and is outlined only. Sld3 and Sld4 pass true and are filled polygons.
  if (filled) {
    g.GraPolygon();
  } else {
    g.GraPolyline();
  }
  // GraPts is emptied so that the next drawer that builds a point list starts from nothing.
  g.GraPts.clear();
}

template <typename Solid>
void DrawSolidArc(const TJGdata& doc, Graphics& g, int32_t dcol, const Solid& e,
                  EntityTable table) {
  SolidPenAndBrush(g, dcol, e);
  const DrawnSolidArc a = SolidArcOf(doc, e, table);
  g.GraSolidArc(a.kind, a.cx, a.cy, a.r, a.flat, a.tilt, a.start, a.sweep, a.extra);
}

// --- lines, circles and arcs ---

void LinePen(Graphics& g, int32_t dcol, const TEntAttr& att) {
  g.GraAttrPen(LayerIndex(att), att.Col, att.Ltp, PenWidth(g.attr(), att.Wid, att.Col));
  OverridePen(g, dcol);
  // The monochrome check comes after the override, so monochrome output is black and solid even
  // when dcol asks for another colour.
  if (Monochrome(g.attr())) {
    g.canvas().pen().color = 0x000000;
    g.canvas().pen().style = PenStyle::Solid;
  }
}

}  // namespace

uint32_t SolidColour(const TgraAttribute& attr, const TEntAttr& att, int32_t Color) {
  // Colour 10 takes the solid's own RGB value Color. Any other colour number goes through the
  // attributes' table on the entity's layer.
  return att.Col == 10 ? ScreenColour(Color) : AttrColour(attr, LayerIndex(att), att.Col);
}

bool LineDrawnBlack(const TgraAttribute& attr, const TEntAttr& att) {
  // A line counts as black when printing is monochrome, or when its attribute colour is 0 and its
  // line type is solid.
  return Monochrome(attr) ||
         (AttrColour(attr, LayerIndex(att), att.Col) == 0 && SolidLineType(att.Ltp));
}

bool MarkDrawnBlack(const TgraAttribute& attr, const TEntAttr& att) {
  return AttrColour(attr, LayerIndex(att), att.Col) == 0;
}

bool LeavesOutAuxiliary(const TgraAttribute& attr) {
  return attr.GetDispHojo() == 0;
}

bool DimLineShown(bool hojof, const TEntLine& lin) {
  // With hojof set, a line in colour 9 or of line type 9 is hidden. Without hojof, every line is
  // shown.
  return !(hojof && (lin.att.Col == 9 || lin.att.Ltp == 9));
}

int LayerIndex(const TEntAttr& att) {
  // The product is taken in 64 bits so that a large LGrp cannot overflow before the clamp. For
  // example, LGrp 2 and Lay 5 give 37.
  const int64_t index = int64_t{att.LGrp} * 16 + att.Lay;
  return static_cast<int>(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX));
}

void GLDrawSolid2(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSld2& e) {
  SolidPenAndBrush(g, dcol, e);
  DrawSolidRing(g, RingOf(doc, e), false);
}

void GLDrawSolid3(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSld3& e) {
  SolidPenAndBrush(g, dcol, e);
  DrawSolidRing(g, RingOf(doc, e), true);
}

void GLDrawSolid4(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSld4& e) {
  SolidPenAndBrush(g, dcol, e);
  DrawSolidRing(g, RingOf(doc, e), true);
}

void GLDrawSolidC(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSldC& e) {
  DrawSolidArc(doc, g, dcol, e, kTableSldC);
}

void GLDrawSolidE(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSldC& e) {
  DrawSolidArc(doc, g, dcol, e, kTableSldE);
}

void GLDrawSolidO(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSldD& e) {
  DrawSolidArc(doc, g, dcol, e, kTableSldO);
}

void GLDrawSolidG(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntSldD& e) {
  DrawSolidArc(doc, g, dcol, e, kTableSldG);
}

void GLDrawLine(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntLine& e) {
  LinePen(g, dcol, e.att);
  const DrawnSegment l = SegmentOf(doc, e);
  g.GraLine(l.a.x, l.a.y, l.b.x, l.b.y);
}

void GLDrawCirc(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntCircle& e) {
  LinePen(g, dcol, e.att);
  const DrawnCurve c = CurveOf(doc, e);
  g.GraEllipse(c.cx, c.cy, c.r, c.flat, c.tilt);
}

void GLDrawArc(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntArc& e) {
  LinePen(g, dcol, e.att);
  const DrawnCurve c = CurveOf(doc, e);
  if (c.full) {
    g.GraEllipse(c.cx, c.cy, c.r, c.flat, c.tilt);
    return;
  }
  g.GraArc(c.cx, c.cy, c.r, c.flat, c.tilt, c.start, c.sweep);
}

// --- points and marks ---

void GLDrawPnt(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntPnt& e) {
  const MarkPlacement p = PlacementOf(doc, e);
  GraMark(g, p.code, e.att.Wid, dcol, e.att.Col, LayerIndex(e.att), p.size, p.angle, p.x, p.y);
}

void GLDrawMark(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntMark& e) {
  const MarkPlacement p = PlacementOf(doc, e);
  GraMark(g, p.code, e.att.Wid, dcol, e.att.Col, LayerIndex(e.att), p.size, p.angle, p.x, p.y);
}

void GraMark(Graphics& g, int code, int wid, int32_t dcol, int col, int layer, double size,
             double angle, double x, double y) {
  g.GraAttrPen(layer, col, 1, PenWidth(g.attr(), wid, col));
  OverridePen(g, dcol);
  const MarkFigure f =
      MarkFigureOf(g.attr(), g.view().ViewScale, code, wid, col, size, angle, x, y);
  for (int i = 0; i < f.count; ++i) {
    const MarkPart& part = f.parts[static_cast<size_t>(i)];
    const TGraph_Point& a = part.p[0];
    switch (part.kind) {
      case MarkPartKind::Line:
        g.GraLine(a.x, a.y, part.p[1].x, part.p[1].y);
        break;
      case MarkPartKind::Circle:
        g.GraEllipse(a.x, a.y, part.r, 1, 0);
        break;
      case MarkPartKind::Arc:
        g.GraArc(a.x, a.y, part.r, 1, part.tilt, part.start, part.sweep);
        break;
      case MarkPartKind::Polygon:
        // Without a brush set-up the brush stays clear, as the pen set-up left it.
        if (part.brush != MarkBrush::Clear) {
          if (part.brush == MarkBrush::Background) {
            g.GraAttrBrush(-1, -1, 1);
          } else {
            g.GraAttrBrush(layer, col, 1);
          }
          OverridePenAndBrush(g, dcol);
        }
        g.GraPts.assign(part.p.begin(), part.p.begin() + part.n);
        g.GraPolygon();
        g.GraPts.clear();
        break;
    }
  }
}

// --- texts and dimensions ---

TextBaseline PlaceText(const TJGdata& doc, const TEntText& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  double width = TextRunLength(e.st, e.mw, e.md);
  double height = e.mh;
  // Vertical text (no == 1) lays its run along the height, so the two extents change places before
  // the anchor offset is taken.
  if (e.no == 1) std::swap(width, height);
  // A code outside 0..8 counts as 0. The column is cc % 3 and the row is cc / 3. For example, cc 4
  // gives dx = -width/2 and dy = -height/2, which centres the text, and cc 8 gives -width and
  // -height.
  const int cc = e.cc >= 0 && e.cc <= 8 ? e.cc : 0;
  const double dx = cc % 3 == 0 ? 0 : cc % 3 == 1 ? -width / 2 : -width;
  const double dy = cc / 3 == 0 ? 0 : cc / 3 == 1 ? -height / 2 : -height;
  const double angle = LineAngle(e.x2, e.y2);
  TextBaseline b;
  // The stored start point is divided by the layer-group scale, but the rotated offset is added as
  // it stands. The end point is the scaled direction vector (x2, y2) added to the moved start.
  b.bx = e.x1 / s + RotX(dx, dy, 0, 0, angle);
  b.by = e.y1 / s + RotY(dx, dy, 0, 0, angle);
  b.ex = e.x2 / s + b.bx;
  b.ey = e.y2 / s + b.by;
  return b;
}

TextFont TextFontOf(const TEntText& e) {
  TextFont font;
  std::u16string_view face = e.fo;
  // The two-marker endings are tested first. "Face!/" thus becomes bold italic rather than italic
  // with a stray "!" left in the face.
  if (face.ends_with(u"!/") || face.ends_with(u"/!")) {
    face.remove_suffix(2);
    font.style = kTextBold | kTextItalic;
  } else if (face.ends_with(u"/")) {
    face.remove_suffix(1);
    font.style = kTextItalic;
  } else if (face.ends_with(u"!")) {
    face.remove_suffix(1);
    font.style = kTextBold;
  }
  // The brackets are taken off after the style markers, so "<Face>!" ends as "Face" in bold.
  if (face.starts_with(u"<")) face.remove_prefix(1);
  if (face.ends_with(u">")) face.remove_suffix(1);
  const bool vertical = e.no == 1;
  font.face = vertical ? u"@" + std::u16string(face) : std::u16string(face);
  // For vertical text the glyph height comes from mw and the width from mh, the reverse of
  // horizontal text.
  font.A = vertical ? e.mw : e.mh;
  font.B = vertical ? e.mh : e.mw;
  font.D = e.md;
  return font;
}

void GLDrawText(const TJGdata& doc, Graphics& g, int32_t dcol, const TEntText& e) {
  // Image texts are drawn as placeholders in the first pass of DrawPasses, so this pass skips
  // them.
  if (IsImageText(e.st)) return;
  g.GraAttrPen(LayerIndex(e.att), e.att.Col, 1, 0);
  // The override colours the glyphs too, since the text pipeline draws in the font colour.
  if (dcol >= 0) {
    g.canvas().pen().color = ScreenColour(dcol);
    g.canvas().font_color() = ScreenColour(dcol);
  }
  DrawTextString(g, TextFontOf(e), PlaceText(doc, e), e.st);
}

void GLDrawDim(const TJGdata& doc, Graphics& g, bool hojof, int32_t dcol, const TEntDim& e) {
  // The line and the text are judged separately: the text is hidden only by its own colour 9,
  // never by its line type.
  if (DimLineShown(hojof, e.lin)) GLDrawLine(doc, g, dcol, e.lin);
  if (!(hojof && e.txt.att.Col == 9)) GLDrawText(doc, g, dcol, e.txt);
}

// --- the whole document ---

namespace {

// The passes of GLDrawALL in their fixed order, over every entity or only those of only.
void DrawPasses(const TJGdata& doc, Graphics& g, const StopPoll& stop, const EntitySet* only) {
  // The whole document is drawn with the attributes' own colours, since no override applies here.
  const int32_t dcol = -1;
  // Long texts ask the stop too, for as long as the passes run.
  struct TextStop {
    Graphics& g;
    const StopPoll* before;
    ~TextStop() { g.SetTextStop(before); }
  } text_stop{g, g.text().stop};
  g.SetTextStop(&stop);
  const bool hojof = LeavesOutAuxiliary(g.attr());
  // with turns a four-argument drawer into the one-argument callable that DrawPass expects. The
  // drawer is captured by value so each returned lambda keeps its own.
  auto with = [&](auto drawer) { return [&, drawer](const auto& e) { drawer(doc, g, dcol, e); }; };
  auto pass = [&](const auto& table, EntityTable kind, auto draw) {
    return DrawPass(table, kind, only, stop, draw);
  };
  // Image texts come first so that every other entity lies above them. Ordinary texts get their
  // own later pass.
  if (!pass(doc.EntText, kTableText, with(GLDrawImage))) return;
  if (!pass(doc.EntSld2, kTableSld2, with(GLDrawSolid2))) return;
  if (!pass(doc.EntSld3, kTableSld3, with(GLDrawSolid3))) return;
  if (!pass(doc.EntSld4, kTableSld4, with(GLDrawSolid4))) return;
  if (!pass(doc.EntSldC, kTableSldC, with(GLDrawSolidC))) return;
  if (!pass(doc.EntSldE, kTableSldE, with(GLDrawSolidE))) return;
  if (!pass(doc.EntSldO, kTableSldO, with(GLDrawSolidO))) return;
  if (!pass(doc.EntSldG, kTableSldG, with(GLDrawSolidG))) return;
  // The brush is cleared once the solids are done. Mark polygons without a brush set-up then stay
  // unfilled, as do the figures drawn after this.
  g.canvas().brush().style = BrushStyle::Clear;
  if (!pass(doc.EntLine, kTableLine, with(GLDrawLine))) return;
  if (!pass(doc.EntCirc, kTableCirc, with(GLDrawCirc))) return;
  if (!pass(doc.EntArc, kTableArc, with(GLDrawArc))) return;
  if (!pass(doc.EntPnt, kTablePnt, with(GLDrawPnt))) return;
  if (!pass(doc.EntMark, kTableMark, with(GLDrawMark))) return;
  if (!pass(doc.EntText, kTableText, with(GLDrawText))) return;
  // This is the last pass, so whether it stopped makes no difference.
  pass(doc.EntDim, kTableDim, [&](const TEntDim& e) { GLDrawDim(doc, g, hojof, dcol, e); });
}

// Rows per band below which more threads cost more than they save.
constexpr int kMinBandRows = 16;

// One band of rows of a threaded redraw.
void DrawBand(const TJGdata& doc, const Graphics& whole, const DrawWalk& walk, int band, int bands,
              const StopPoll& poll) {
  const int height = whole.canvas().surface().Height();
  // The products are taken in 64 bits to avoid overflow. With height 100 and 8 bands, band 0
  // covers rows 0..12, band 1 covers 12..25, and band 7 covers 87..100. Neighbouring bands share
  // each boundary, so the rows are covered with no gap or overlap.
  const int top = static_cast<int>(int64_t{height} * band / bands);
  const int bottom = static_cast<int>(int64_t{height} * (band + 1) / bands);
  GLDrawRows(doc, whole, top, bottom, poll, walk.index);
}

}  // namespace

void GLDrawRows(const TJGdata& doc, const Graphics& whole, int top, int bottom,
                const StopPoll& stop, const EntityIndex* index) {
  // A band is always the full width of the surface. Only the rows are narrowed.
  GLDrawPart(doc, whole, 0, top, whole.canvas().surface().Width(), bottom, stop, index);
}

void GLDrawPart(const TJGdata& doc, const Graphics& whole, int left, int top, int right, int bottom,
                const StopPoll& stop, const EntityIndex* index) {
  // The drawing goes through a local Canvas clipped to the rows, so changes to its pen, brush and
  // clip stay out of the caller's canvas.
  Canvas canvas = whole.canvas();
  canvas.ClipRows(top, bottom);
  Graphics g = whole.OnCanvas(canvas);
  // Bands are drawn on threads of their own: each keeps the glyphs it draws at hand.
  std::optional<RecentGlyphs> glyphs;
  // The optional lives until this function returns, so it outlasts DrawPasses, which holds a
  // pointer to it.
  if (g.text().glyphs) g.SetGlyphs(&glyphs.emplace(*g.text().glyphs));
  EntitySet found;
  DrawRect rect;
  // Culling needs both an index and a view rectangle from SurfaceRect. Failing either, every
  // entity is drawn and clipping alone limits the output.
  const bool culled = index != nullptr && SurfaceRect(g.view(), left, top, right, bottom, rect);
  if (culled) index->Query(rect, found);
  DrawPasses(doc, g, stop, culled ? &found : nullptr);
}

void GLDrawALL(const TJGdata& doc, Graphics& g, const StopPoll& stop, const DrawWalk& walk) {
  const int height = g.canvas().surface().Height();
  // One band keeps at least kMinBandRows rows. With 8 threads asked and height 100, 100 / 16 gives
  // 6 threads. A height of 10 gives 0, which is raised to 1.
  const int threads = std::clamp(std::min(walk.threads, height / kMinBandRows), 1, 64);
  // The plain walk draws straight on g from the calling thread, so the pen and brush changes of
  // the passes stay on g.
  if (threads == 1 && walk.index == nullptr) {
    DrawPasses(doc, g, stop, nullptr);
    return;
  }
  // Once the bands are handed out, the other threads learn of a stop only at their own polls.
  if (CheckStop(stop)) return;
  // Two bands a thread even out drawings that crowd into part of the view; each thread takes
  // the next band not yet taken, so a thread whose bands hold little takes more of them.
  const int bands = threads == 1 ? 1 : 2 * threads;
  ParallelFor(
      static_cast<size_t>(bands), threads,
      [&](size_t band, int, const StopPoll& poll) {
        // Each band receives its own poll from ParallelFor and draws through its own clipped copy
        // of g.
        DrawBand(doc, g, walk, static_cast<int>(band), bands, poll);
      },
      stop);
}

}  // namespace vardo
