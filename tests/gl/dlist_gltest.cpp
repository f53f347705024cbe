// Display lists on the real driver: groups packed into buffer objects and into memory draw the
// same pixels; fractions, cached binds, in-place processing through a mapped buffer, texture
// coordinate routing, instanced drawing, and buffers released with their last list.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "gl/dlist.h"
#include "gl/gl_window.h"
#include "gl/shader.h"
#include "runtime/resource.h"

using namespace glwin;

namespace {

// A red rectangle (100..300 x 100..300) as one triangle strip, indexed.
xdl* red_strip(xdl_group* g) {
  xdl* l = xdl_allocate(g, GL_TRIANGLES, 0, 1, 0, 0, 0);
  const float p[] = {100, 100, 0, 100, 300, 0, 300, 100, 0, 300, 300, 0};
  const float c[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
  xdl_add_command(l, GL_TRIANGLE_STRIP, 4, p, nullptr, c, nullptr, nullptr);
  xdl_finish(l, nullptr);
  return l;
}

// A green rectangle (400..600 x 100..300) as two plain triangles, without indices.
xdl* green_triangles(xdl_group* g) {
  xdl* l = xdl_allocate(g, GL_TRIANGLES, 0, 1, 0, 0, 1);
  const float p[] = {400, 100, 0, 400, 300, 0, 600, 100, 0,
                     400, 300, 0, 600, 300, 0, 600, 100, 0};
  std::vector<float> c;
  for (int i = 0; i < 6; ++i) c.insert(c.end(), {0, 1, 0, 1});
  xdl_add_command(l, GL_TRIANGLES, 6, p, nullptr, c.data(), nullptr, nullptr);
  xdl_finish(l, nullptr);
  return l;
}

void move_up(float* first, int count, int stride, int kind, void* arg) {
  if (kind != 0) return;
  for (int i = 0; i < count; ++i) first[i * stride + 1] += *static_cast<float*>(arg);
}

class DisplayListDrawing : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ensure_window();
    ASSERT_EQ(glExt.vbo_avail, 1);
    view_2d();
    OGL_setstate(1, 0, 1, 0, 1, 1);
    xdl_texmap(0, 0, 1);
    clear_to(0, 0, 0);
  }
  void TearDown() override {
    OGL_setclientstate(0, 0, 0);
    OGL_bind_vbo(0);
    OGL_bind_vbo_ind(0);
    xdl_texmap(0, 0, 0);
  }
};
}  // namespace

// Storage 2 packs into buffer objects, storage 0 into system memory.
INSTANTIATE_TEST_SUITE_P(Storage, DisplayListDrawing, ::testing::Values(2, 0));

TEST_P(DisplayListDrawing, PackedListsDrawTheirPixels) {
  const int storage = GetParam();
  xdl_group* g = xdl_allocate_group(storage);
  xdl* strip = red_strip(g);
  xdl* plain = green_triangles(g);
  ASSERT_EQ(xdl_finalize_group(g), g);
  EXPECT_TRUE(xdl_group_is_finalized(g));
  if (storage == 2) {
    EXPECT_NE(g->vertices.vbo, 0u);
    EXPECT_EQ(g->indices.vbo != 0, glExt.idx_in_vram != 0);
    EXPECT_EQ(g->vertices.mem, nullptr);
  } else {
    EXPECT_EQ(g->vertices.vbo, 0u);
    EXPECT_NE(g->vertices.mem, nullptr);
  }

  const float draws = num_xdl_draw;
  xdl_draw(strip, 0);
  // The second list of the group binds nothing new.
  const float binds = num_xdl_group_bind;
  xdl_draw(plain, 0);
  EXPECT_EQ(num_xdl_group_bind, binds);
  EXPECT_EQ(num_xdl_draw, draws + 2);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  picture p = read_window();
  EXPECT_EQ(p.at(200, 200), kRed);
  EXPECT_EQ(p.at(101, 299), kRed);
  EXPECT_EQ(p.at(500, 200), kGreen);
  EXPECT_EQ(p.at(350, 200), kBlack);
  EXPECT_EQ(p.at(200, 350), kBlack);

  // Half of the strip's six indices: its first triangle, below the diagonal; the statistic
  // still counts the whole list.
  clear_to(0, 0, 0);
  const float verts = num_xdl_vert;
  xdl_draw(strip, 0.5f);
  EXPECT_EQ(num_xdl_vert, verts + 6);
  p = read_window();
  EXPECT_EQ(p.at(120, 120), kRed);
  EXPECT_EQ(p.at(280, 280), kBlack);
  // Drawn again with the state left by the last draw.
  xdl_redraw(strip, 0);
  EXPECT_EQ(read_window().at(280, 280), kRed);

  const float used = g_mem_used;
  const GLuint vbo = g->vertices.vbo;
  xdl_destroy(strip);
  xdl_destroy(plain);
  EXPECT_LT(g_mem_used, used);
  if (vbo) EXPECT_EQ(glExt.glIsBufferARB(vbo), GLboolean(GL_FALSE));
}

TEST_P(DisplayListDrawing, ProcessedDataDrawsWhereTheCallbackMovedIt) {
  const int storage = GetParam();
  xdl_group* g = xdl_allocate_group(storage);
  xdl* strip = red_strip(g);
  xdl* plain = green_triangles(g);
  xdl_finalize_group(g);
  xdl_draw(strip, 0);  // the bind cache now holds the group's buffer

  // Mapping binds the buffer and then 0 directly; the next draw must still bind it again.
  float up = 250;
  const float mapped = num_xdl_group_map;
  xdl_process(nullptr, strip, move_up, &up);
  EXPECT_EQ(num_xdl_group_map, mapped + 1);
  xdl_process(strip, plain, move_up, &up);  // same group: stays mapped
  xdl_process(plain, nullptr, move_up, &up);
  EXPECT_EQ(num_xdl_group_map, mapped);
  EXPECT_FALSE(g->vertices.is_mapped());

  clear_to(0, 0, 0);
  xdl_draw(strip, 0);
  xdl_draw(plain, 0);
  picture p = read_window();
  EXPECT_EQ(p.at(200, 200), kBlack);
  EXPECT_EQ(p.at(200, 450), kRed);
  EXPECT_EQ(p.at(500, 450), kGreen);

  float* pos = nullptr;
  int count = 0, stride = 0;
  if (storage == 0) {
    xdl_get_data(plain, &pos, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                 &stride);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(stride, 7);
    EXPECT_EQ(pos[1], 350.0f);
  }
  xdl_destroy(strip);
  xdl_destroy(plain);
}

TEST_P(DisplayListDrawing, TextureUnitsTakeTheCoordinateSetsTheyAreMappedTo) {
  xdl_group* g = xdl_allocate_group(GetParam());
  xdl* l = xdl_allocate(g, GL_TRIANGLES, 1, 1, 1, 1, 0);
  const float p[9] = {0}, n[9] = {0}, c[12] = {0}, t1[6] = {0}, t2[6] = {0};
  xdl_add_command(l, GL_TRIANGLES, 3, p, n, c, t1, t2);
  xdl_finish(l, nullptr);
  xdl_finalize_group(g);

  xdl_texmap(3, 2, 0);  // units 0 and 1 take the first set, unit 1 also the second
  xdl_draw(l, 0);
  const uintptr_t base = reinterpret_cast<uintptr_t>(g->vertices.mem) + l->vertex_offset;
  auto pointer_of_unit = [](int unit) {
    glClientActiveTexture(GL_TEXTURE0 + unit);
    void* ptr = nullptr;
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &ptr);
    const bool on = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    return on ? reinterpret_cast<uintptr_t>(ptr) : uintptr_t(0);
  };
  EXPECT_EQ(pointer_of_unit(0), base + 40);  // first set after position, normal and colour
  EXPECT_EQ(pointer_of_unit(1), base + 48);  // the second set wins on unit 1
  EXPECT_EQ(pointer_of_unit(2), 0u);
  EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), GL_FALSE);  // colours are off in the settings
  GLint client = 0;
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &client);
  EXPECT_EQ(client, GL_TEXTURE0);

  OGL_setclientstate(0, 0, 0);
  EXPECT_EQ(pointer_of_unit(0), 0u);
  EXPECT_EQ(pointer_of_unit(1), 0u);
  EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), GL_FALSE);
  xdl_destroy(l);
}

TEST_P(DisplayListDrawing, EachRecordOfAListDrawsOneInstanceOfTheMesh) {
  // A shader that places and colours the current mesh from three per-instance rows.
  const std::string dir = make_temp_dir("dlist-inst");
  run_command("mkdir -p '" + dir + "/shaders'");
  write_text_file(dir + "/shaders/inst.glsl",
                  "varying vec4 v_color;\n"
                  "#if VSHADER\n"
                  "attribute vec4 a_row0;\nattribute vec4 a_row1;\nattribute vec4 a_row2;\n"
                  "void main() {\n"
                  "  gl_Position = gl_ModelViewProjectionMatrix * "
                  "vec4(gl_Vertex.xy + a_row0.xy, 0.0, 1.0);\n"
                  "  v_color = vec4(a_row1.xyz, 1.0) * a_row2.x;\n}\n#endif\n"
                  "#if FSHADER\nvoid main() { gl_FragColor = v_color; }\n#endif\n");
  UTL_resource_set_folder(dir);
  {
    const char* const attributes[] = {"a_row0", "a_row1", "a_row2", nullptr};
    OGL_shader inst("inst.glsl", nullptr, "inst.glsl", nullptr, nullptr, attributes);
    ASSERT_EQ(inst.get_attribute_loc(0), 5);

    // Records of 48 bytes: normals, colours and first texture coordinates. Each is three rows
    // of four floats: (x, y, -, -) (r, g, b, -) (1, -, -, -).
    xdl_group* g = xdl_allocate_group(GetParam());
    xdl* l = xdl_allocate(g, GL_POINTS, 1, 1, 1, 0, 1);
    const float pos[6] = {100, 100, 0, 400, 100, 0};
    const float nrm[6] = {0, 1, 0, 0, 0, 1};    // row 0 w, then row 1 r, g
    const float col[8] = {0, 0, 1, 0, 0, 0, 1, 0};  // row 1 b, -, then row 2 x, -
    const float tex[4] = {0, 0, 0, 0};
    xdl_add_command(l, GL_POINTS, 2, pos, nrm, col, tex, nullptr);
    xdl_finish(l, nullptr);
    xdl_finalize_group(g);

    const float mesh[8] = {0, 0, 0, 100, 100, 100, 100, 0};
    OGL_bind_vbo(0);
    glVertexPointer(2, GL_FLOAT, 0, mesh);
    inst.bind();
    const int attribs[3] = {5, 6, 7};
    xdl_set_instance(GL_QUADS, 4, attribs);
    const float inst_before = num_xdl_inst;
    xdl_draw_instanced(l, 0);
    OGL_shader::unbind_shaders();
    EXPECT_EQ(num_xdl_inst, inst_before + 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    picture p = read_window();
    EXPECT_EQ(p.at(150, 150), kRed);
    EXPECT_EQ(p.at(450, 150), kGreen);
    EXPECT_EQ(p.at(300, 150), kBlack);
    xdl_destroy(l);
  }
  UTL_resource_set_folder("");
  run_command("rm -rf '" + dir + "'");
}
