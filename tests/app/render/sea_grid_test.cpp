// The sea's grid is coarse far out and fine near the camera; where tiles of
// different steps meet, a crack would show the clear colour through the sea.

#include "app/render/sea_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace tw {
namespace {

TEST(SeaGrid, EveryQualitysGridIsWholeFineNearTheCentreAndCoarseFarOut) {
  for (int cells : {48, 64, 96, 128, 160, 192}) {
    SCOPED_TRACE(cells);
    std::vector<GLsizei> tileFirst;
    const std::vector<GLuint> indices = SeaGrid::triangles(cells, tileFirst);
    ASSERT_EQ(tileFirst.size(), std::size_t(SeaGrid::kTiles * SeaGrid::kTiles + 1));
    ASSERT_EQ(std::size_t(tileFirst.back()), indices.size());
    const int row = cells + 1;
    using Point = std::pair<int, int>;
    const auto at = [row](GLuint i) { return Point(int(i) % row, int(i) / row); };
    // Inside the grid each directed edge is met once the other way round (a
    // T-junction leaves a long edge against two short ones); the turns of all
    // triangles add up to the grid's area, so none overlaps or is missing.
    std::map<std::pair<Point, Point>, int> edges;
    long twiceArea = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      const Point p[3] = {at(indices[t]), at(indices[t + 1]), at(indices[t + 2])};
      twiceArea += long(p[1].first - p[0].first) * (p[2].second - p[0].second) -
                   long(p[2].first - p[0].first) * (p[1].second - p[0].second);
      for (int e = 0; e < 3; ++e) {
        ++edges[{p[e], p[(e + 1) % 3]}];
        --edges[{p[(e + 1) % 3], p[e]}];
      }
    }
    EXPECT_EQ(twiceArea, 2L * cells * cells);
    int open = 0;
    for (const auto& [edge, balance] : edges) {
      const auto onBorder = [cells](const Point& p) { return p.first % cells == 0 || p.second % cells == 0; };
      const bool outer = onBorder(edge.first) && onBorder(edge.second) &&
                         (edge.first.first == edge.second.first || edge.first.second == edge.second.second) &&
                         (edge.first.first % cells == 0 || edge.first.second % cells == 0);
      if (balance != 0 && !outer) ++open;
    }
    EXPECT_EQ(open, 0);
    // The middle tiles keep every cell; the corner tile is coarser.
    const std::vector<int> bounds = SeaGrid::tileBounds(cells);
    const auto triangles = [&](int tx, int tz) {
      const int tile = tz * SeaGrid::kTiles + tx;
      return (tileFirst[tile + 1] - tileFirst[tile]) / 3;
    };
    const int mid = SeaGrid::kTiles / 2;
    EXPECT_EQ(triangles(mid, mid), 2 * (bounds[mid + 1] - bounds[mid]) * (bounds[mid + 1] - bounds[mid]));
    EXPECT_EQ(triangles(mid - 2, mid + 1), 2 * (bounds[1] - bounds[0]) * (bounds[1] - bounds[0]));
    EXPECT_LE(triangles(0, 0), 2 * (bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) / 4);
  }
}

// Far out a row of cells is under a pixel high: a triangle that covers no
// pixel centre draws nothing and is left out; one that might (within the
// margin the rasteriser's rounding needs) is kept, whichever way it turns.
TEST(SeaGrid, KeepsATriangleUnlessItSurelyCoversNoPixelCentre) {
  struct Case {
    const char* what;
    glm::vec2 a, b, c;
    float margin;
    bool covers;
  };
  const Case cases[] = {
      {"a sliver between two rows of centres", {0.0f, 10.6f}, {40.0f, 10.7f}, {0.0f, 10.9f}, 0.05f, false},
      {"a sliver across a row of centres", {0.0f, 10.4f}, {40.0f, 10.45f}, {0.0f, 10.7f}, 0.05f, true},
      {"a sliver across a row, between two centres", {3.6f, 10.2f}, {3.9f, 10.3f}, {3.6f, 10.8f}, 0.05f, false},
      {"a small triangle round one centre", {4.2f, 7.2f}, {5.0f, 7.4f}, {4.4f, 7.9f}, 0.0f, true},
      {"a sliver missing a centre by a hundredth", {0.0f, 10.51f}, {40.0f, 10.51f}, {0.0f, 10.8f}, 0.05f, true},
      {"the same without a margin", {0.0f, 10.51f}, {40.0f, 10.51f}, {0.0f, 10.8f}, 0.0f, false},
      {"a slanted sliver over many rows", {0.0f, 0.1f}, {30.0f, 2.9f}, {30.2f, 3.0f}, 0.05f, true},
      {"left of the view", {-9.0f, 10.2f}, {-0.6f, 10.3f}, {-9.0f, 10.8f}, 0.05f, false},
      {"past the view's right edge", {64.6f, 10.2f}, {90.0f, 10.3f}, {64.6f, 10.8f}, 0.05f, false},
      {"above the view's top", {0.0f, 36.6f}, {40.0f, 36.7f}, {0.0f, 37.5f}, 0.05f, false},
      {"taller than four rows", {1.6f, 0.6f}, {1.9f, 0.6f}, {1.7f, 20.0f}, 0.05f, true},
  };
  for (const Case& c : cases)
    for (bool turned : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (turned ? ", turned the other way" : ""));
      EXPECT_EQ(turned ? SeaGrid::mayCoverPixelCentre(c.a, c.c, c.b, 64, 36, c.margin)
                       : SeaGrid::mayCoverPixelCentre(c.a, c.b, c.c, 64, 36, c.margin),
                c.covers);
    }
}

}  // namespace
}  // namespace tw
