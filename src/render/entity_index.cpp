// The entity index: boxes round what each entity draws and where a pick finds it, a packed
// Hilbert R-tree over them, and the entities appended after it was built.
#include "render/entity_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>

#include "common/image_text.h"
#include "common/memory_pages.h"
#include "common/text_helpers.h"
#include "render/entity_geometry.h"
#include "render/graphics.h"
#include "render/picking.h"
#include "render/renderer.h"

namespace vardo {

namespace {

constexpr size_t kNodeSize = 16;
constexpr int kIndexBits = 28;  // an entry names its table in the top four bits
constexpr uint32_t kIndexMask = (uint32_t{1} << kIndexBits) - 1;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Fewer entities than this are boxed before a thread backing their arrays would have started.
constexpr size_t kPrefaultEntities = size_t{1} << 18;
// Relative slack for points computed with cosines and sines rather than given.
constexpr double kComputedSlack = 1e-9;

// A box in doubles while it is gathered: empty until the first point; any point that is not
// finite makes it unbounded.
class Extent {
 public:
  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      unbounded_ = true;
      return;
    }
    x0_ = std::min(x0_, x), y0_ = std::min(y0_, y);
    x1_ = std::max(x1_, x), y1_ = std::max(y1_, y);
  }
  // The square of half side r about (x, y).
  void AddDisc(double x, double y, double r) {
    r = std::fabs(r);
    Add(x - r, y - r);
    Add(x + r, y + r);
  }
  // The ellipse with semi-axes a and b, the first turned by tilt, centred on (x, y).
  void AddEllipse(double x, double y, double a, double b, double tilt) {
    a = std::fabs(a), b = std::fabs(b);
    double hx = a, hy = b;
    if (tilt != 0) {
      const double c = std::fabs(std::cos(tilt)), s = std::fabs(std::sin(tilt));
      hx = a * c + b * s;
      hy = a * s + b * c;
    }
    const double slack = kComputedSlack * (std::fabs(x) + std::fabs(y) + a + b);
    Add(x - hx - slack, y - hy - slack);
    Add(x + hx + slack, y + hy + slack);
  }
  void Unbounded() { unbounded_ = true; }

  bool empty() const { return !unbounded_ && x0_ > x1_; }
  bool unbounded() const { return unbounded_; }
  double x0() const { return unbounded_ ? -kInf : x0_; }
  double y0() const { return unbounded_ ? -kInf : y0_; }
  double x1() const { return unbounded_ ? kInf : x1_; }
  double y1() const { return unbounded_ ? kInf : y1_; }

 private:
  double x0_ = kInf, y0_ = kInf, x1_ = -kInf, y1_ = -kInf;
  bool unbounded_ = false;
};

// Floats that round outwards, so that a box never shrinks in the conversion.
float Down(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

float Up(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// --- what each kind draws ---

void Add(Extent& box, const DrawnSegment& l) {
  box.Add(l.a.x, l.a.y);
  box.Add(l.b.x, l.b.y);
}

// Every chord of an arc lies within its full ellipse.
void Add(Extent& box, const DrawnCurve& c) {
  box.AddEllipse(c.cx, c.cy, c.r, c.r * c.flat, c.tilt);
}

void Add(Extent& box, const DrawnRing& ring) {
  for (int k = 0; k < ring.n; ++k)
    box.Add(ring.p[static_cast<size_t>(k)].x, ring.p[static_cast<size_t>(k)].y);
}

void Add(Extent& box, const DrawnSolidArc& a) {
  std::vector<TGraph_Point> ring;
  SolidArcRing(a.kind, a.cx, a.cy, a.r, a.flat, a.tilt, a.start, a.sweep, a.extra, ring);
  for (const TGraph_Point& p : ring)
    box.Add(p.x, p.y);
}

// The parts of a figure, whose points are computed with cosines and sines; a circle or an arc
// within the whole circle of its radius.
void Add(Extent& box, const MarkFigure& f) {
  const auto disc = [&box](const TGraph_Point& c, double r) {
    box.AddDisc(
        c.x, c.y,
        std::fabs(r) * (1 + kComputedSlack) + kComputedSlack * (std::fabs(c.x) + std::fabs(c.y)));
  };
  for (int i = 0; i < f.count; ++i) {
    const MarkPart& part = f.parts[static_cast<size_t>(i)];
    if (part.kind == MarkPartKind::Circle || part.kind == MarkPartKind::Arc) {
      disc(part.p[0], part.r);
    } else {
      for (int k = 0; k < part.n; ++k)
        disc(part.p[static_cast<size_t>(k)], 0);
    }
  }
}

// A text's characters advance by at most (width + spacing) / 2 per half-width unit, with
// measured advances allowed twice that; a few cells more cover the glyphs' own size, raised
// and overlaid characters and ink beyond the cells. All of it from the base point, on either
// side, as mirrored texts run backwards from their end point.
void AddText(Extent& box, const TJGdata& doc, const TEntText& e) {
  if (IsImageText(e.st)) {
    const ImageText image = ReadImageText(e.st);
    const double s = doc.ScaleOf(e.att.LGrp);
    const double left = e.x1 / s, bottom = e.y1 / s;
    box.Add(left, bottom);
    box.Add(left + image.f1, bottom + image.f2);
    return;
  }
  const int units = HalfWidthCount(e.st);
  if (units == 0) return;
  // Codes such as a file name replace the whole text by one of any length.
  if (std::u16string_view(u"$&%_=").find(e.st[0]) != std::u16string_view::npos) {
    box.Unbounded();
    return;
  }
  const TextBaseline b = PlaceText(doc, e);
  const double w = std::fabs(e.mw), h = std::fabs(e.mh), d = std::fabs(e.md);
  const double reach = std::hypot(b.ex - b.bx, b.ey - b.by) + 2 * units * (w + h + d) + 4 * (w + h);
  box.AddDisc(b.bx, b.by, reach);
}

// Where a pick can find an entity beyond what it draws.
void Add(Extent& box, const PickReach& reach) {
  if (reach.anywhere) {
    box.Unbounded();
  } else {
    box.AddDisc(reach.x, reach.y, reach.r);
  }
}

// What an entity of each kind draws and where a pick finds it, boxed.
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute&, EntityTable,
               const TEntText& e) {
  AddText(box, doc, e);
  Add(box, PickReachOf(doc, e));
}
template <RingEntity Solid>
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute&, EntityTable, const Solid& e) {
  Add(box, RingOf(doc, e));
}
template <SolidArcEntity Solid>
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute&, EntityTable table,
               const Solid& e) {
  Add(box, SolidArcOf(doc, e, table));
  Add(box, PickReachOf(doc, e, table));
}
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute&, EntityTable,
               const TEntLine& e) {
  Add(box, SegmentOf(doc, e));
}
template <CurveEntity Curve>
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute&, EntityTable, const Curve& e) {
  Add(box, CurveOf(doc, e));
  Add(box, PickReachOf(doc, e));
}
// Without the one-pixel least size of points, which the query's margin covers.
template <MarkEntity Mark>
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute& attr, EntityTable,
               const Mark& e) {
  Add(box, FigureOf(doc, attr, 0, e));
  Add(box, PickReachOf(doc, e));
}
void AddEntity(Extent& box, const TJGdata& doc, const TgraAttribute&, EntityTable,
               const TEntDim& e) {
  Add(box, SegmentOf(doc, e.lin));
  AddText(box, doc, e.txt);
  Add(box, PickReachOf(doc, e));
}

// The box round what entity i of a table draws.
Extent EntityExtent(const TJGdata& doc, const TgraAttribute& attr, EntityTable table, size_t i) {
  Extent box;
  VisitTable(doc, table,
             [&](const auto& entities) { AddEntity(box, doc, attr, table, entities[i]); });
  return box;
}

// Position of the cell (x, y), both below 2^16, along a Hilbert curve over 2^16 x 2^16 cells;
// the curve's state is followed for all bits at once rather than bit by bit.
uint32_t HilbertIndex(uint32_t x, uint32_t y) {
  uint32_t a = x ^ y;
  uint32_t b = 0xFFFF ^ a;
  uint32_t c = 0xFFFF ^ (x | y);
  uint32_t d = x & (y ^ 0xFFFF);
  uint32_t A = a | (b >> 1);
  uint32_t B = (a >> 1) ^ a;
  uint32_t C = ((c >> 1) ^ (b & (d >> 1))) ^ c;
  uint32_t D = ((a & (c >> 1)) ^ (d >> 1)) ^ d;
  a = A, b = B, c = C, d = D;
  A = (a & (a >> 2)) ^ (b & (b >> 2));
  B = (a & (b >> 2)) ^ (b & ((a ^ b) >> 2));
  C ^= (a & (c >> 2)) ^ (b & (d >> 2));
  D ^= (b & (c >> 2)) ^ ((a ^ b) & (d >> 2));
  a = A, b = B, c = C, d = D;
  A = (a & (a >> 4)) ^ (b & (b >> 4));
  B = (a & (b >> 4)) ^ (b & ((a ^ b) >> 4));
  C ^= (a & (c >> 4)) ^ (b & (d >> 4));
  D ^= (b & (c >> 4)) ^ ((a ^ b) & (d >> 4));
  a = A, b = B, c = C, d = D;
  C ^= (a & (c >> 8)) ^ (b & (d >> 8));
  D ^= (b & (c >> 8)) ^ ((a ^ b) & (d >> 8));
  a = C ^ (C >> 1);
  b = D ^ (D >> 1);
  uint32_t i0 = x ^ y;
  uint32_t i1 = b | (0xFFFF ^ (i0 | a));
  auto spread = [](uint32_t v) {
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    return (v | (v << 1)) & 0x55555555;
  };
  return (spread(i1) << 1) | spread(i0);
}

// Sorts by the top 32 bits, stable, eleven bits at a time, through scratch (of v's size).
void RadixSortByHighHalf(std::vector<uint64_t>& v, std::vector<uint64_t>& scratch) {
  constexpr int kBits = 11;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<size_t> counts(kBuckets + 1);
  for (int shift = 32; shift < 64; shift += kBits) {
    std::fill(counts.begin(), counts.end(), 0);
    for (uint64_t x : v)
      ++counts[((x >> shift) & (kBuckets - 1)) + 1];
    for (size_t b = 0; b < kBuckets; ++b)
      counts[b + 1] += counts[b];
    for (uint64_t x : v)
      scratch[counts[(x >> shift) & (kBuckets - 1)]++] = x;
    v.swap(scratch);
  }
}

// The number of boxes of a tree over n entities: theirs and those of every level above.
size_t TreeBoxes(size_t n) {
  size_t total = n;
  for (size_t count = n; count > 1;) {
    count = (count + kNodeSize - 1) / kNodeSize;
    total += count;
  }
  return total;
}

}  // namespace

bool SurfaceRect(const ViewState& view, int col0, int row0, int col1, int row1, DrawRect& rect) {
  const double scale = view.ViewScale;
  if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(view.ViewXmin) ||
      !std::isfinite(view.ViewYmin)) {
    return false;
  }
  // The mapping subtracts the window's corner before scaling; its rounding at coordinates far
  // from the origin is covered by a slack in proportion to them.
  const double slack = 4 * std::numeric_limits<double>::epsilon() *
                       (std::fabs(view.ViewXmin) + std::fabs(view.ViewYmin));
  const double m = kEntityMarginPixels;
  rect.xmin = view.ViewXmin + (col0 - m) / scale - slack;
  rect.xmax = view.ViewXmin + (col1 + m) / scale + slack;
  rect.ymin = view.ViewYmin + (static_cast<double>(view.ViewHeight) - row1 - m) / scale - slack;
  rect.ymax = view.ViewYmin + (static_cast<double>(view.ViewHeight) - row0 + m) / scale + slack;
  return std::isfinite(rect.xmin) && std::isfinite(rect.xmax) && std::isfinite(rect.ymin) &&
         std::isfinite(rect.ymax);
}

size_t EntitySet::Count() const {
  size_t n = 0;
  for (const std::vector<uint64_t>& bits : bits_) {
    for (uint64_t word : bits)
      n += static_cast<size_t>(std::popcount(word));
  }
  return n;
}

void EntitySet::Reset(const std::array<size_t, kEntityTables>& sizes) {
  for (int t = 0; t < kEntityTables; ++t)
    bits_[t].assign((sizes[t] + 63) / 64, 0);
}

void EntityIndex::Build(const TJGdata& doc, const TgraAttribute& attr) {
  built_ = ++clock_;
  cuts_.clear();
  BuildTree(doc, attr);
}

size_t EntityIndex::KeptSince(EntityTable t, uint64_t mark, size_t size) const {
  if (mark < built_) return 0;
  for (const Cut& c : cuts_) {
    if (c.when > mark && c.table == t) size = std::min(size, c.kept);
  }
  return size;
}

void EntityIndex::BuildTree(const TJGdata& doc, const TgraAttribute& attr) {
  tree_.Clear();
  added_.Clear();
  extras_.clear();
  for (int t = 0; t < kEntityTables; ++t) {
    sizes_[t] = TableSize(doc, static_cast<EntityTable>(t));
    // A table too long for the entries' index bits is left to the extras.
    tree_live_[t] = std::min<size_t>(sizes_[t], kIndexMask + 1);
  }

  // The entities' boxes in table order, and where their centres fall. Everything is built in
  // place: a million entities make these arrays large.
  const size_t live = std::accumulate(tree_live_.begin(), tree_live_.end(), size_t{0});
  tree_.boxes.reserve(TreeBoxes(live));
  tree_.ids.reserve(live);
  std::optional<BackgroundPrefault> prefault;
  if (live >= kPrefaultEntities) {
    prefault.emplace(std::vector<BackgroundPrefault::Range>{
        {tree_.boxes.data(), tree_.boxes.capacity() * sizeof(Box)},
        {tree_.ids.data(), tree_.ids.capacity() * sizeof(uint32_t)}});
  }
  double cx0 = kInf, cy0 = kInf, cx1 = -kInf, cy1 = -kInf;
  for (int t = 0; t < kEntityTables; ++t) {
    for (size_t i = 0; i < tree_live_[t]; ++i) {
      const Extent e = EntityExtent(doc, attr, static_cast<EntityTable>(t), i);
      if (e.empty()) continue;
      tree_.boxes.push_back({Down(e.x0()), Down(e.y0()), Up(e.x1()), Up(e.y1())});
      tree_.ids.push_back(static_cast<uint32_t>(t) << kIndexBits | static_cast<uint32_t>(i));
      if (e.unbounded()) continue;
      const double cx = (e.x0() + e.x1()) / 2, cy = (e.y0() + e.y1()) / 2;
      cx0 = std::min(cx0, cx), cy0 = std::min(cy0, cy);
      cx1 = std::max(cx1, cx), cy1 = std::max(cy1, cy);
    }
    AddExtras(doc, attr, t, tree_live_[t], sizes_[t]);
  }
  tree_.Pack(cx0, cy0, cx1, cy1);
}

void EntityIndex::Tree::Clear() {
  boxes.clear();
  ids.clear();
  level_start.clear();
}

void EntityIndex::Tree::Pack(double cx0, double cy0, double cx1, double cy1) {
  level_start.clear();
  const size_t n = ids.size();
  boxes.resize(n);
  if (n == 0) return;

  // Neighbours on the curve are neighbours in the drawing, so each node's box stays small.
  // Each entry: the curve position in the top half, the entity's place in the bottom half.
  std::vector<uint64_t> order;
  order.reserve(n);
  // The sort's second array, backed while the curve positions are worked out.
  std::vector<uint64_t> scratch;
  scratch.reserve(n);
  std::optional<BackgroundPrefault> prefault;
  if (n >= kPrefaultEntities) {
    prefault.emplace(std::vector<BackgroundPrefault::Range>{
        {order.data(), n * sizeof(uint64_t)}, {scratch.data(), n * sizeof(uint64_t)}});
  }
  order.resize(n);
  const double w = cx1 - cx0, h = cy1 - cy0;
  // Centres out of the range of doubles, and extents that overflow it, go to the ends.
  auto cell = [](double v, double lo, double span) {
    const double t = (v - lo) / span;
    if (!(t > 0)) return uint32_t{0};
    return t >= 1 ? uint32_t{65535} : static_cast<uint32_t>(t * 65535);
  };
  for (size_t k = 0; k < n; ++k) {
    const Box& b = boxes[k];
    const double cx = (static_cast<double>(b.x0) + b.x1) / 2;
    const double cy = (static_cast<double>(b.y0) + b.y1) / 2;
    order[k] = uint64_t{HilbertIndex(cell(cx, cx0, w), cell(cy, cy0, h))} << 32 | k;
  }
  scratch.resize(n);
  RadixSortByHighHalf(order, scratch);
  scratch = {};

  // Entry order[k] moves to place k, one cycle of the permutation at a time; the top bit marks
  // the places done.
  constexpr uint64_t kDone = uint64_t{1} << 63;
  for (uint64_t& entry : order)
    entry &= 0xFFFFFFFF;
  for (size_t start = 0; start < n; ++start) {
    if ((order[start] & kDone) != 0) continue;
    const Box box = boxes[start];
    const uint32_t id = ids[start];
    size_t at = start;
    for (;;) {
      const size_t from = order[at] & 0xFFFFFFFF;
      order[at] |= kDone;
      if (from == start) {
        boxes[at] = box;
        ids[at] = id;
        break;
      }
      boxes[at] = boxes[from];
      ids[at] = ids[from];
      at = from;
    }
  }
  order = {};

  // Each level above: one box per run of kNodeSize boxes below.
  level_start.push_back(0);
  size_t begin = 0, end = n;
  while (end - begin > 1) {
    level_start.push_back(end);
    for (size_t k = begin; k < end; k += kNodeSize) {
      Box node = boxes[k];
      for (size_t c = k + 1; c < std::min(k + kNodeSize, end); ++c) {
        const Box& b = boxes[c];
        node.x0 = std::min(node.x0, b.x0), node.y0 = std::min(node.y0, b.y0);
        node.x1 = std::max(node.x1, b.x1), node.y1 = std::max(node.y1, b.y1);
      }
      boxes.push_back(node);
    }
    begin = end;
    end = boxes.size();
  }
}

void EntityIndex::AddExtras(const TJGdata& doc, const TgraAttribute& attr, int table, size_t from,
                            size_t to) {
  for (size_t i = from; i < to; ++i) {
    const Extent e = EntityExtent(doc, attr, static_cast<EntityTable>(table), i);
    if (e.empty()) continue;
    extras_.push_back({table, i, {Down(e.x0()), Down(e.y0()), Up(e.x1()), Up(e.y1())}});
  }
}

void EntityIndex::PackAdded() {
  const size_t held = added_.ids.size();
  added_.boxes.resize(held);
  double cx0 = kInf, cy0 = kInf, cx1 = -kInf, cy1 = -kInf;
  auto centre = [&](const Box& b) {
    const double cx = (static_cast<double>(b.x0) + b.x1) / 2;
    const double cy = (static_cast<double>(b.y0) + b.y1) / 2;
    if (!std::isfinite(cx) || !std::isfinite(cy)) return;
    cx0 = std::min(cx0, cx), cy0 = std::min(cy0, cy);
    cx1 = std::max(cx1, cx), cy1 = std::max(cy1, cy);
  };
  for (const Box& b : added_.boxes)
    centre(b);
  // An index too large for the entries' bits stays an extra.
  std::erase_if(extras_, [&](const Extra& x) {
    if (x.index > kIndexMask) return false;
    added_.boxes.push_back(x.box);
    added_.ids.push_back(static_cast<uint32_t>(x.table) << kIndexBits |
                         static_cast<uint32_t>(x.index));
    centre(x.box);
    return true;
  });
  added_.Pack(cx0, cy0, cx1, cy1);
}

void EntityIndex::UnpackAdded(int table, size_t cut) {
  for (size_t k = 0; k < added_.ids.size(); ++k) {
    const uint32_t id = added_.ids[k];
    const int t = static_cast<int>(id >> kIndexBits);
    const size_t i = id & kIndexMask;
    if (t != table || i < cut) extras_.push_back({t, i, added_.boxes[k]});
  }
  added_.Clear();
}

void EntityIndex::Update(const TJGdata& doc, const TgraAttribute& attr) {
  for (int t = 0; t < kEntityTables; ++t) {
    const size_t n = TableSize(doc, static_cast<EntityTable>(t));
    if (n < sizes_[t]) {
      // Entries of the tree past the end stay dead even when their indices come back.
      tree_live_[t] = std::min(tree_live_[t], n);
      cuts_.push_back({++clock_, t, n});
      std::erase_if(extras_, [&](const Extra& x) { return x.table == t && x.index >= n; });
      const auto removed = [&](uint32_t id) {
        return (id >> kIndexBits) == static_cast<uint32_t>(t) && (id & kIndexMask) >= n;
      };
      if (std::any_of(added_.ids.begin(), added_.ids.end(), removed)) UnpackAdded(t, n);
    } else if (n > sizes_[t]) {
      AddExtras(doc, attr, t, sizes_[t], n);
    }
    sizes_[t] = n;
  }
  // The extras are searched one by one; once they outweigh a small part of the tree, they go
  // into the tree of added entities, and the whole is built again once that has grown as
  // large as a part of the first tree.
  const size_t tree = tree_.ids.size();
  if (extras_.size() <= 1024 + tree / 16) return;
  if (extras_.size() + added_.ids.size() > tree / 4) {
    BuildTree(doc, attr);
  } else {
    PackAdded();
  }
}

template <typename Found>
void EntityIndex::Tree::Search(const Box& q, Found&& found) const {
  if (ids.empty()) return;
  auto meets = [&q](const Box& b) {
    return b.x0 <= q.x1 && b.x1 >= q.x0 && b.y0 <= q.y1 && b.y1 >= q.y0;
  };
  auto within = [&q](const Box& b) {
    return b.x0 >= q.x0 && b.x1 <= q.x1 && b.y0 >= q.y0 && b.y1 <= q.y1;
  };
  // Depth first from the root; a node wholly inside the rectangle takes its whole subtree.
  struct Node {
    int level;
    size_t index;  // within its level
  };
  std::vector<Node> stack{{static_cast<int>(level_start.size()) - 1, 0}};
  while (!stack.empty()) {
    const Node node = stack.back();
    stack.pop_back();
    const Box& b = boxes[level_start[static_cast<size_t>(node.level)] + node.index];
    if (!meets(b)) continue;
    if (node.level == 0) {
      found(node.index);
      continue;
    }
    if (within(b)) {
      size_t first = node.index, last = node.index + 1;
      for (int l = 0; l < node.level; ++l) {
        first *= kNodeSize;
        last *= kNodeSize;
      }
      last = std::min(last, ids.size());
      for (size_t k = first; k < last; ++k)
        found(k);
      continue;
    }
    const size_t below = static_cast<size_t>(node.level) - 1;
    const size_t level_size = level_start[below + 1] - level_start[below];
    const size_t first = node.index * kNodeSize;
    const size_t last = std::min(first + kNodeSize, level_size);
    for (size_t c = last; c > first; --c)
      stack.push_back({node.level - 1, c - 1});
  }
}

template <typename Found>
void EntityIndex::Search(const DrawRect& rect, Found&& found) const {
  const Box q{Down(rect.xmin), Down(rect.ymin), Up(rect.xmax), Up(rect.ymax)};
  for (const Extra& x : extras_) {
    if (x.box.x0 <= q.x1 && x.box.x1 >= q.x0 && x.box.y0 <= q.y1 && x.box.y1 >= q.y0)
      found(x.table, x.index);
  }
  // An entry of the first tree that a removal and an Update left behind is no longer live; the
  // tree of added entities gives its entries back at a removal.
  tree_.Search(q, [&](size_t k) {
    const uint32_t id = tree_.ids[k];
    const int table = static_cast<int>(id >> kIndexBits);
    const size_t i = id & kIndexMask;
    if (i < tree_live_[table]) found(table, i);
  });
  added_.Search(q, [&](size_t k) {
    const uint32_t id = added_.ids[k];
    found(static_cast<int>(id >> kIndexBits), size_t{id & kIndexMask});
  });
}

void EntityIndex::Query(const DrawRect& rect, EntitySet& found) const {
  found.Reset(sizes_);
  Search(rect, [&found](int table, size_t i) { found.Add(table, i); });
}

void EntityIndex::Query(const DrawRect& rect, std::vector<EntityRef>& found) const {
  found.clear();
  Search(rect, [&found](int table, size_t i) {
    found.push_back({static_cast<EntityTable>(table), i});
  });
}

}  // namespace vardo
