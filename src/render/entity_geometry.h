// What each entity kind draws, in drawing coordinates (stored coordinates divided by the layer
// group's scale, TJGdata::ScaleOf; angles in radians where the renderer takes radians), and one
// dispatch over the document's entity tables. The renderer draws from these descriptions, the
// entity index boxes them, the end correction's outlines trace them and picking takes its
// curves from them, so that what one of them knows of an entity's geometry the others know too.
#pragma once

#include <array>
#include <cstddef>

#include "attributes/graphics_attributes.h"
#include "document/model.h"
#include "render/graphics.h"

namespace vardo {

// The entity tables the renderer draws, in the order its passes first reach them (texts come
// first for their images and again for their characters). Block inserts are never drawn.
enum EntityTable : int {
  kTableText,
  kTableSld2,
  kTableSld3,
  kTableSld4,
  kTableSldC,
  kTableSldE,
  kTableSldO,
  kTableSldG,
  kTableLine,
  kTableCirc,
  kTableArc,
  kTablePnt,
  kTableMark,
  kTableDim,
  kEntityTables
};

// Calls visit(table) with the vector of entities of the given table and returns what it
// returns; an unknown table is visited as the texts' (callers pass known tables).
template <typename Visit>
decltype(auto) VisitTable(const TJGdata& doc, EntityTable table, Visit&& visit) {
  switch (table) {
    case kTableSld2:
      return visit(doc.EntSld2);
    case kTableSld3:
      return visit(doc.EntSld3);
    case kTableSld4:
      return visit(doc.EntSld4);
    case kTableSldC:
      return visit(doc.EntSldC);
    case kTableSldE:
      return visit(doc.EntSldE);
    case kTableSldO:
      return visit(doc.EntSldO);
    case kTableSldG:
      return visit(doc.EntSldG);
    case kTableLine:
      return visit(doc.EntLine);
    case kTableCirc:
      return visit(doc.EntCirc);
    case kTableArc:
      return visit(doc.EntArc);
    case kTablePnt:
      return visit(doc.EntPnt);
    case kTableMark:
      return visit(doc.EntMark);
    case kTableDim:
      return visit(doc.EntDim);
    case kTableText:
    case kEntityTables:
      break;
  }
  return visit(doc.EntText);
}

inline size_t TableSize(const TJGdata& doc, EntityTable table) {
  return VisitTable(doc, table, [](const auto& entities) { return entities.size(); });
}

// The width of an entity's pen in millimetres: its own (hundredths of a millimetre), or its
// colour's when it has none.
double PenWidth(const TgraAttribute& attr, int wid, int col);

// A segment from a to b.
struct DrawnSegment {
  TGraph_Point a, b;
};
DrawnSegment SegmentOf(const TJGdata& doc, const TEntLine& e);

// An arc of the ellipse about (cx, cy) with semi-axes r and r * flat, the first turned by tilt,
// for parameter angles from start over sweep; the whole ellipse when full.
struct DrawnCurve {
  double cx = 0, cy = 0, r = 0, flat = 1, tilt = 0, start = 0, sweep = 0;
  bool full = false;
};
DrawnCurve CurveOf(const TJGdata& doc, const TEntCircle& e);
// Record angles in degrees; an arc whose sweep comes to 0 is the full ellipse.
DrawnCurve CurveOf(const TJGdata& doc, const TEntArc& e);

// The corners of a solid polygon (two for the line of a two-corner solid).
struct DrawnRing {
  std::array<TGraph_Point, 4> p{};
  int n = 0;
};
DrawnRing RingOf(const TJGdata& doc, const TEntSld2& e);
DrawnRing RingOf(const TJGdata& doc, const TEntSld3& e);
DrawnRing RingOf(const TJGdata& doc, const TEntSld4& e);

// A circular solid as GraSolidArc takes it (SolidArcKind; the solid's angles as stored).
struct DrawnSolidArc {
  int kind = 0;
  double cx = 0, cy = 0, r = 0, flat = 1, tilt = 0, start = 0, sweep = 0, extra = 0;
};
// The table says which kind: "sc" filled, "se" outlined, "so" and "sg" rings.
DrawnSolidArc SolidArcOf(const TJGdata& doc, const TEntSldC& e, EntityTable table);
DrawnSolidArc SolidArcOf(const TJGdata& doc, const TEntSldD& e, EntityTable table);

// One part of a point or mark figure, in drawing coordinates.
enum class MarkPartKind { Line, Circle, Arc, Polygon };
enum class MarkBrush { Clear, Background, Colour };  // what a polygon is filled with
struct MarkPart {
  MarkPartKind kind = MarkPartKind::Line;
  MarkBrush brush = MarkBrush::Clear;
  int n = 0;                        // points used: a line's two ends, a polygon's 3 or 4 corners,
  std::array<TGraph_Point, 4> p{};  // the centre of a circle or arc
  double r = 0;                     // circles and arcs (flatness 1)
  double tilt = 0, start = 0, sweep = 0;  // arcs, radians
};
struct MarkFigure {
  std::array<MarkPart, 4> parts;
  int count = 0;
};

// The figure GraMark draws (code 0 a point, the others the mark codes) at (x, y), part by part
// in drawing order: wid in hundredths of a millimetre (0 = the colour's width), col the colour
// number, size the scale factor of the figure (at most 1e-10 counts as 1), angle its direction
// in radians. view_scale (pixels per drawing unit) sets the one-pixel least radius of points;
// 0 leaves it out.
MarkFigure MarkFigureOf(const TgraAttribute& attr, double view_scale, int code, int wid, int col,
                        double size, double angle, double x, double y);
// Where a point or mark is drawn and as which figure: a point is figure 0 of size 1 at angle 0.
struct MarkPlacement {
  int code = 0;
  double size = 1, angle = 0, x = 0, y = 0;
};
MarkPlacement PlacementOf(const TJGdata& doc, const TEntPnt& e);
MarkPlacement PlacementOf(const TJGdata& doc, const TEntMark& e);
// The entity kinds by the description they draw from, for code that treats each alike.
template <typename E>
concept CurveEntity = requires(const TJGdata& doc, const E& e) {
  CurveOf(doc, e);
};
template <typename E>
concept RingEntity = requires(const TJGdata& doc, const E& e) {
  RingOf(doc, e);
};
template <typename E>
concept SolidArcEntity = requires(const TJGdata& doc, const E& e) {
  SolidArcOf(doc, e, kTableSldC);
};
template <typename E>
concept MarkEntity = requires(const TJGdata& doc, const E& e) {
  PlacementOf(doc, e);
};

// The figure of a point or mark entity.
template <MarkEntity Mark>
MarkFigure FigureOf(const TJGdata& doc, const TgraAttribute& attr, double view_scale,
                    const Mark& e) {
  const MarkPlacement p = PlacementOf(doc, e);
  return MarkFigureOf(attr, view_scale, p.code, e.att.Wid, e.att.Col, p.size, p.angle, p.x, p.y);
}

}  // namespace vardo
