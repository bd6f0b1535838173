// One entity drawn alone, as the renderer's pass for its table draws it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "render/entity_geometry.h"
#include "render/image.h"
#include "render/renderer.h"

namespace vardo::test {

// Draws entity i of a table as the renderer's pass for that table draws it; a dimension
// without its text when texts is false.
inline void DrawOne(const TJGdata& doc, Graphics& g, EntityTable table, size_t i,
                    bool texts = true) {
  VisitTable(doc, table, [&](const auto& entities) {
    using Entity = std::decay_t<decltype(entities[0])>;
    const Entity& e = entities[i];
    if constexpr (std::is_same_v<Entity, TEntText>) {
      GLDrawImage(doc, g, -1, e);
      GLDrawText(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntSld2>) {
      GLDrawSolid2(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntSld3>) {
      GLDrawSolid3(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntSld4>) {
      GLDrawSolid4(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntSldC>) {
      (table == kTableSldE ? GLDrawSolidE : GLDrawSolidC)(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntSldD>) {
      (table == kTableSldG ? GLDrawSolidG : GLDrawSolidO)(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntLine>) {
      GLDrawLine(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntCircle>) {
      GLDrawCirc(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntArc>) {
      GLDrawArc(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntPnt>) {
      GLDrawPnt(doc, g, -1, e);
    } else if constexpr (std::is_same_v<Entity, TEntMark>) {
      GLDrawMark(doc, g, -1, e);
    } else if (texts) {
      GLDrawDim(doc, g, LeavesOutAuxiliary(g.attr()), -1, e);
    } else if (DimLineShown(LeavesOutAuxiliary(g.attr()), e.lin)) {
      GLDrawLine(doc, g, -1, e.lin);
    }
  });
}

}  // namespace vardo::test
