// Display lists packed into system memory (no GL): the vertex layouts, the indices that strips
// and fans turn into, refused commands, reservations, bounding spheres and the group's life.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "gl/dlist.h"
#include "gl/gl_fixture.h"

namespace {

// Positions of n vertices: vertex i at (i, 2i, 3i).
std::vector<float> positions(int n) {
  std::vector<float> p;
  for (int i = 0; i < n; ++i) p.insert(p.end(), {float(i), 2.0f * i, 3.0f * i});
  return p;
}

// Packs the group into memory and returns the list's indices.
std::vector<uint32_t> packed_indices(xdl* l) {
  EXPECT_EQ(xdl_finalize_group(l->group), l->group);
  uint32_t* idx = nullptr;
  int count = -1;
  xdl_get_data(l, nullptr, nullptr, nullptr, nullptr, nullptr, &idx, nullptr, &count, nullptr);
  return count > 0 ? std::vector<uint32_t>(idx, idx + count) : std::vector<uint32_t>();
}

struct Command {
  int prim, count;
};

}  // namespace

TEST(DisplayLists, VertexTablesMatchTheInterleavedLayout) {
  for (int f = 0; f < 16; ++f) {
    const int n = f & 1, c = (f >> 1) & 1, t1 = (f >> 2) & 1, t2 = (f >> 3) & 1;
    EXPECT_EQ(vertex_size_table[f], 12 + 12 * n + 16 * c + 8 * t1 + 8 * t2) << f;
    EXPECT_EQ(vertex_offset_table[f], 0) << f;
    EXPECT_EQ(normal_offset_table[f], 12) << f;
    EXPECT_EQ(color_offset_table[f], 12 + 12 * n) << f;
    EXPECT_EQ(tex1_offset_table[f], 12 + 12 * n + 16 * c) << f;
    EXPECT_EQ(tex2_offset_table[f], 12 + 12 * n + 16 * c + 8 * t1) << f;
  }
}

TEST(DisplayLists, CommandsBecomeIndependentPrimitives) {
  struct {
    const char* what;
    int list_prim;
    std::vector<Command> commands;
    std::vector<uint32_t> indices;
  } cases[] = {
      {"triangle strip of 5", GL_TRIANGLES, {{GL_TRIANGLE_STRIP, 5}}, {0, 1, 2, 1, 3, 2, 2, 3, 4}},
      {"fan of 5", GL_TRIANGLES, {{GL_TRIANGLE_FAN, 5}}, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {"quad strip of 6", GL_QUADS, {{GL_QUAD_STRIP, 6}}, {0, 1, 3, 2, 2, 3, 5, 4}},
      {"line strip of 3", GL_LINES, {{GL_LINE_STRIP, 3}}, {0, 1, 1, 2}},
      {"two triangles", GL_TRIANGLES, {{GL_TRIANGLES, 3}, {GL_TRIANGLES, 3}}, {0, 1, 2, 3, 4, 5}},
      // A later command numbers its vertices after the earlier ones.
      {"triangle then strip of 4", GL_TRIANGLES, {{GL_TRIANGLES, 3}, {GL_TRIANGLE_STRIP, 4}},
       {0, 1, 2, 3, 4, 5, 4, 6, 5}},
      {"strip of 2 then triangle", GL_TRIANGLES, {{GL_TRIANGLE_STRIP, 2}, {GL_TRIANGLES, 3}},
       {2, 3, 4}},
  };
  for (const auto& c : cases) {
    xdl_group* g = xdl_allocate_group(0);
    xdl* l = xdl_allocate(g, c.list_prim, 0, 0, 0, 0, 0);
    int vertices = 0;
    for (const Command& cmd : c.commands) {
      xdl_add_command(l, cmd.prim, cmd.count, positions(cmd.count).data(), nullptr, nullptr,
                      nullptr, nullptr);
      vertices += cmd.count;
    }
    EXPECT_EQ(l->index_offset, uint32_t(vertices)) << c.what;
    xdl_finish(l, nullptr);
    EXPECT_EQ(packed_indices(l), c.indices) << c.what;
    EXPECT_EQ(l->vertex_bytes, uint32_t(12 * vertices)) << c.what;
    xdl_destroy(l);
  }
}

TEST(DisplayLists, ListsWithoutIndicesAndIndexedCommands) {
  // Independent primitives in a list without indices add vertices only.
  xdl_group* g = xdl_allocate_group(0);
  xdl* plain = xdl_allocate(g, GL_TRIANGLES, 0, 0, 0, 0, 1);
  xdl_add_command(plain, GL_TRIANGLES, 3, positions(3).data(), nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(plain, GL_TRIANGLES, 3, positions(3).data(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(plain->index_offset, 0u);

  // Indexed commands are relative to the command's first vertex.
  xdl* indexed = xdl_allocate(g, GL_TRIANGLES, 0, 0, 0, 0, 0);
  xdl_add_command(indexed, GL_POINTS, 4, positions(4).data(), nullptr, nullptr, nullptr, nullptr);
  const uint32_t tri[3] = {0, 1, 2};
  xdl_add_command_indexed(indexed, GL_TRIANGLES, 3, 3, positions(3).data(), nullptr, nullptr,
                          nullptr, nullptr, tri, 0);
  EXPECT_EQ(indexed->index_offset, 7u);
  xdl_finish(plain, nullptr);
  xdl_finish(indexed, nullptr);
  EXPECT_EQ(packed_indices(indexed), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(plain->index_bytes, 0u);
  EXPECT_EQ(plain->vertex_bytes, 72u);
  // The second list's vertices start at a multiple of its vertex size after the first's.
  EXPECT_EQ(indexed->vertex_offset, 72u);

  float* p = nullptr;
  int count = 0, stride = 0;
  uint32_t* untouched = reinterpret_cast<uint32_t*>(&count);
  xdl_get_data(plain, &p, nullptr, nullptr, nullptr, nullptr, &untouched, &count, nullptr,
               &stride);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(stride, 3);
  EXPECT_EQ(untouched, reinterpret_cast<uint32_t*>(&count));  // left alone without indices
  EXPECT_EQ(p[3 * 4 + 1], 2.0f);  // the second command's vertex 1
  xdl_destroy(plain);
  xdl_destroy(indexed);
}

TEST(DisplayLists, CommandsThatWouldBreakTheNumberingAreRefused) {
  LogCapture log;
  const Command refused[] = {{GL_LINE_STRIP, 0},    {GL_TRIANGLE_STRIP, 0}, {GL_TRIANGLE_STRIP, 1},
                             {GL_TRIANGLE_FAN, 1},  {GL_QUAD_STRIP, 0},     {GL_QUAD_STRIP, 5},
                             {GL_TRIANGLES, -3}};
  for (const Command& c : refused) {
    xdl_group* g = xdl_allocate_group(0);
    xdl* l = xdl_allocate(g, GL_TRIANGLES, 0, 0, 0, 0, 0);
    const std::vector<float> p = positions(6);
    xdl_add_command(l, c.prim, c.count, p.data(), nullptr, nullptr, nullptr, nullptr);
    // The list is as before, so the next command's indices still name its own vertices.
    xdl_add_command(l, GL_TRIANGLES, 3, p.data(), nullptr, nullptr, nullptr, nullptr);
    xdl_finish(l, nullptr);
    EXPECT_EQ(packed_indices(l), (std::vector<uint32_t>{0, 1, 2})) << c.prim << " " << c.count;
    EXPECT_EQ(l->vertex_bytes, 36u);
    xdl_destroy(l);
  }
  EXPECT_NE(log.text().find("WARNING: xdl_add_command refused a command of primitive 8 with 5 "
                            "vertices.\n"),
            std::string::npos)
      << log.text();
}

TEST(DisplayLists, UnsupportedPrimitivesAreCrashAlerts) {
  LogCapture log;
  cmdline.opts["--qa_script"] = "";
  xdl_group* g = xdl_allocate_group(0);
  xdl* l = xdl_allocate(g, GL_LINES, 0, 0, 0, 0, 0);
  const std::vector<float> p = positions(4);
  const uint32_t idx[2] = {0, 1};
  EXPECT_EXIT(xdl_add_command(l, GL_LINE_LOOP, 4, p.data(), nullptr, nullptr, nullptr, nullptr),
              ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(xdl_add_command_indexed(l, GL_LINE_STRIP, 2, 2, p.data(), nullptr, nullptr,
                                      nullptr, nullptr, idx, 0),
              ::testing::ExitedWithCode(1), "");
  EXPECT_NE(log.text().find("Polygon or unknown command in XDL.\n\n\n\n(OGL_xdl:406)"),
            std::string::npos)
      << log.text();
  EXPECT_NE(log.text().find("Polygon or stripped primitive or unknown command in indexed XDL."
                            "\n\n\n\n(OGL_xdl:493)"),
            std::string::npos);
  cmdline.opts.clear();
  xdl_destroy(l);
  EXPECT_EQ(xdl_finalize_group(g), nullptr);  // never finished: freed
}

TEST(DisplayLists, ReservedCommandsAreFilledInPlace) {
  xdl_group* g = xdl_allocate_group(0);
  // Normals, colours and first texture coordinates: 48 bytes, 12 floats a vertex.
  xdl* l = xdl_allocate(g, GL_TRIANGLES, 1, 1, 1, 0, 0);
  xdl_add_command(l, GL_POINTS, 2, std::vector<float>(6, 0).data(),
                  std::vector<float>(6, 0).data(), std::vector<float>(8, 0).data(),
                  std::vector<float>(4, 0).data(), nullptr);
  float *p, *n, *c, *t1, *t2;
  uint32_t* idx;
  int first = -1, stride = 0;
  // Big enough to need a chunk of its own: the block stays contiguous.
  const int count = 40;
  xdl_reserve_command(l, count, 3, &p, &n, &c, &t1, &t2, &idx, &first, &stride);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(stride, 12);
  EXPECT_EQ(n - p, 3);
  EXPECT_EQ(c - p, 6);
  EXPECT_EQ(t1 - p, 10);
  EXPECT_EQ(t2, nullptr);  // not in this format
  for (int v = 0; v < count; ++v) {
    p[v * stride] = float(v);
    c[v * stride + 3] = 0.5f;
  }
  idx[0] = first + 0;
  idx[1] = first + 39;
  idx[2] = first + 1;
  EXPECT_EQ(l->index_offset, uint32_t(2 + count));
  xdl_finish(l, nullptr);
  EXPECT_EQ(packed_indices(l), (std::vector<uint32_t>{0, 1, 2, 41, 3}));

  float* pos = nullptr;
  float* col = nullptr;
  int vc = 0;
  xdl_get_data(l, &pos, nullptr, &col, nullptr, nullptr, nullptr, &vc, nullptr, &stride);
  EXPECT_EQ(vc, 42);
  EXPECT_EQ(pos[(2 + 39) * 12], 39.0f);
  EXPECT_EQ(col[(2 + 7) * 12 + 3], 0.5f);
  xdl_destroy(l);
}

TEST(DisplayLists, BoundingSpheres) {
  struct {
    const char* what;
    std::vector<float> points;
    float centre[3], radius;
  } cases[] = {
      {"empty", {}, {0, 0, 0}, -1},
      {"one vertex", {1, 2, 3}, {1, 2, 3}, 0},
      {"two vertices", {0, 0, 0, 4, 0, 0}, {2, 0, 0}, 2},
      // A point inside the sphere so far changes nothing.
      {"inside", {0, 0, 0, 4, 0, 0, 2, 1, 0}, {2, 0, 0}, 2},
      // A point outside grows it just enough to hold the old sphere and the point.
      {"outside", {0, 0, 0, 4, 0, 0, 2, 6, 0}, {2, 2, 0}, 4},
  };
  for (const auto& c : cases) {
    xdl_group* g = xdl_allocate_group(0);
    // With normals, so positions are every sixth float and must be picked out.
    xdl* l = xdl_allocate(g, GL_POINTS, 1, 0, 0, 0, 1);
    const int n = int(c.points.size() / 3);
    if (n) {
      const std::vector<float> normals(c.points.size(), 9.0f);
      xdl_add_command(l, GL_POINTS, n, c.points.data(), normals.data(), nullptr, nullptr,
                      nullptr);
    }
    float s[4] = {7, 7, 7, 7};
    xdl_finish(l, s);
    EXPECT_FLOAT_EQ(s[3], c.radius) << c.what;
    if (n) {
      EXPECT_NEAR(s[0], c.centre[0], 1e-5) << c.what;
      EXPECT_NEAR(s[1], c.centre[1], 1e-5) << c.what;
      EXPECT_NEAR(s[2], c.centre[2], 1e-5) << c.what;
    }
    xdl_destroy(l);
  }

  // Vertices that run across chunk boundaries (28-byte vertices in 1,024-byte chunks), and a
  // sphere that must hold them all.
  xdl_group* g = xdl_allocate_group(0);
  xdl* l = xdl_allocate(g, GL_POINTS, 0, 1, 0, 0, 1);
  std::vector<float> p, col;
  for (int i = 0; i < 500; ++i) {
    p.insert(p.end(), {std::cos(i * 0.1f) * 10, std::sin(i * 0.1f) * 10, float(i % 7)});
    col.insert(col.end(), {100, 100, 100, 100});
  }
  xdl_add_command(l, GL_POINTS, 500, p.data(), nullptr, col.data(), nullptr, nullptr);
  float s[4];
  xdl_finish(l, s);
  EXPECT_GE(s[3], 10.0f);
  EXPECT_LE(s[3], 16.0f);  // a one-pass sphere is loose, but not wildly
  for (int i = 0; i < 500; ++i) {
    const float dx = p[3 * i] - s[0], dy = p[3 * i + 1] - s[1], dz = p[3 * i + 2] - s[2];
    EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), s[3] * 1.0001f + 1e-4f) << i;
  }
  xdl_destroy(l);
}

TEST(DisplayLists, GroupsLiveUntilTheirLastFinishedList) {
  const float groups = num_xdl_group, lists = num_xdl;
  xdl_group* g = xdl_allocate_group(0);
  xdl* a = xdl_allocate(g, GL_TRIANGLES, 0, 0, 0, 0, 0);
  xdl* b = xdl_allocate(g, GL_TRIANGLES, 0, 0, 0, 0, 0);
  xdl* unfinished = xdl_allocate(g, GL_TRIANGLES, 0, 0, 0, 0, 0);
  xdl_add_command(a, GL_TRIANGLES, 3, positions(3).data(), nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(b, GL_TRIANGLES, 3, positions(3).data(), nullptr, nullptr, nullptr, nullptr);
  xdl_finish(a, nullptr);
  xdl_finish(a, nullptr);  // finishing twice counts once
  xdl_finish(b, nullptr);
  EXPECT_EQ(g->list_count, 2);
  EXPECT_EQ(num_xdl, lists + 3);

  // An unfinished list going first neither counts down nor takes the group away, and packing
  // afterwards does not write into the list that is gone.
  xdl_destroy(unfinished);
  EXPECT_EQ(g->list_count, 2);
  ASSERT_EQ(xdl_finalize_group(g), g);
  EXPECT_TRUE(xdl_group_is_finalized(g));
  EXPECT_FALSE(xdl_is_empty(b));
  xdl_destroy(a);
  EXPECT_EQ(num_xdl_group, groups + 1);
  xdl_destroy(b);
  EXPECT_EQ(num_xdl_group, groups);
  EXPECT_EQ(num_xdl, lists);

  // A group whose lists hold no bytes gets no block, and reads as not packed.
  xdl_group* empty = xdl_allocate_group(0);
  xdl* e = xdl_allocate(empty, GL_TRIANGLES, 0, 0, 0, 0, 0);
  xdl_finish(e, nullptr);
  ASSERT_EQ(xdl_finalize_group(empty), empty);
  EXPECT_FALSE(xdl_group_is_finalized(empty));
  EXPECT_TRUE(xdl_is_empty(e));
  xdl_destroy(e);
}
