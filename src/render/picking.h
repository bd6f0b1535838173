// Element picking: the first entity near a clicked point, and the point of it to snap to.
#pragma once

#include "attributes/graphics_attributes.h"
#include "document/model.h"
#include "render/entity_geometry.h"

namespace vardo {

class EntityIndex;

// Looks for an entity near the world point (srx, sry) within the pick square of half size sra
// (world units), scanning the kinds in a fixed order (points, marks, lines, circles, arcs, texts,
// dimensions, solids) and each table from index 0; the first hit wins, not the nearest entity.
// Hidden layers never take part, auxiliary entities only while attr shows them. On a hit etp is
// the entity kind, eno its index in that kind's table and (picx, picy) the snap point in world
// coordinates. On a miss the result is false, etp and eno are 0 and picx, picy are untouched.
bool GetElement2(const TJGdata& doc, const TgraAttribute& attr, double srx, double sry, double sra,
                 int& etp, int& eno, double& picx, double& picy);
// The same pick, testing only the entities index finds near the pick square, in the same order,
// so the same entity is found. The index must stand for the tables as they are (its owner
// updates it whenever entities are appended or removed); where a table's length is not the one
// it saw, or the square is not a finite one, every entity is tested.
bool GetElement2(const TJGdata& doc, const TgraAttribute& attr, const EntityIndex& index,
                 double srx, double sry, double sra, int& etp, int& eno, double& picx,
                 double& picy);

// Where a pick centre can lie (less the pick's half size) for a pick to find an entity, beyond
// what the entity draws, so that the entity index can box it: the square of half side r about
// (x, y). It holds the point picking snaps to on texts, dimension texts, points and marks; for
// curves and circular solids the square round the centre as large as the largest semi-axis
// (picking measures an ellipse along the direction from its centre, which reaches past the
// curve as drawn). A solid between an arc and its tangents may be hit anywhere beyond them.
// Lines and two- to four-corner solids are hit only on what they draw.
struct PickReach {
  double x = 0, y = 0, r = 0;
  bool anywhere = false;
};
PickReach PickReachOf(const TJGdata& doc, const TEntText& e);
PickReach PickReachOf(const TJGdata& doc, const TEntDim& e);
PickReach PickReachOf(const TJGdata& doc, const TEntPnt& e);
PickReach PickReachOf(const TJGdata& doc, const TEntMark& e);
PickReach PickReachOf(const TJGdata& doc, const TEntCircle& e);
PickReach PickReachOf(const TJGdata& doc, const TEntArc& e);
PickReach PickReachOf(const TJGdata& doc, const TEntSldC& e, EntityTable table);
PickReach PickReachOf(const TJGdata& doc, const TEntSldD& e, EntityTable table);

// An angle in radians brought into [0, 2*pi] (both ends included): the result of adding 2*pi while
// negative and then subtracting 2*pi while above 2*pi. NaN and infinities give NaN.
double FoldAngle(double a);

// A sweep in radians brought into [-2*pi, 2*pi]: the result of adding 2*pi while below -2*pi and
// subtracting 2*pi while above 2*pi. NaN and infinities give NaN.
double FoldSweep(double a);

}  // namespace vardo
