// Chunky buffers packed into GL buffer objects: the layout read back through a mapping, the
// array binding put back after packing, the bind cache, and a buffer destroyed while mapped.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "gl/gl_window.h"
#include "gl/vbo.h"

using namespace glwin;

namespace {
GLint array_binding() {
  GLint b = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &b);
  return b;
}
}  // namespace

TEST(ChunkyBufferObjects, PackedDataIsFoundAtItsOffsetsThroughAMapping) {
  ensure_window();
  ASSERT_EQ(glExt.vbo_avail, 1);
  // Something else bound as the array buffer stays bound across packing.
  GLuint other = 0;
  glExt.glGenBuffersARB(1, &other);
  OGL_bind_vbo(other);

  const float used = g_mem_used;
  GLuint name = 0;
  {
    OGL_chunkybuffer b;
    uint32_t off[2], size[2];
    auto* first = b.new_subregion(&off[0], &size[0], 0);
    auto* second = b.new_subregion(&off[1], &size[1], 24);
    for (uint32_t i = 0; i < 15; ++i) first->append_word(i);
    // The second subregion spans two chunks, the second opened by a big reservation.
    for (uint32_t i = 0; i < 12; ++i) second->append_word(1000 + i);
    unsigned char* big = second->reserve(2000);
    std::memset(big, 0x5a, 2000);
    b.finalize_vbo(1);
    name = b.vbo;
    ASSERT_NE(name, 0u);
    EXPECT_EQ(b.mem, nullptr);
    EXPECT_EQ(off[1], 72u);
    EXPECT_EQ(size[1], 2048u);
    EXPECT_EQ(b.size, 72 + 2048);
    EXPECT_EQ(g_mem_used, used + 2120);
    EXPECT_EQ(array_binding(), GLint(other));

    GLint usage = 0;
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
    glExt.glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_USAGE_ARB, &usage);
    EXPECT_EQ(usage, GL_STATIC_DRAW_ARB);
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, other);

    b.map();
    ASSERT_TRUE(b.is_mapped());
    uint32_t w;
    std::memcpy(&w, b.mem + 56, 4);
    EXPECT_EQ(w, 14u);
    std::memcpy(&w, b.mem + 72, 4);
    EXPECT_EQ(w, 1000u);
    std::memcpy(&w, b.mem + 72 + 44, 4);
    EXPECT_EQ(w, 1011u);
    EXPECT_EQ(b.mem[72 + 48], 0x5a);
    EXPECT_EQ(b.mem[72 + 2047], 0x5a);
    b.mem[0] = 0x77;  // written through the mapping
    b.unmap();
    EXPECT_FALSE(b.is_mapped());
    EXPECT_EQ(array_binding(), 0);

    // The cache learnt that mapping left 0 bound: binding `other` again reaches GL.
    const float binds = num_xdl_group_bind;
    OGL_bind_vbo(other);
    EXPECT_EQ(num_xdl_group_bind, binds + 1);
    EXPECT_EQ(array_binding(), GLint(other));
    OGL_bind_vbo(other);
    EXPECT_EQ(num_xdl_group_bind, binds + 1);

    b.map();
    EXPECT_EQ(b.mem[0], 0x77);
    // Destroyed while still mapped: the mapping is GL's to release, not ours to free.
  }
  EXPECT_EQ(glExt.glIsBufferARB(name), GLboolean(GL_FALSE));
  EXPECT_EQ(g_mem_used, used);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // Streamed data asks for the stream usage.
  {
    OGL_chunkybuffer b;
    uint32_t off, size;
    b.new_subregion(&off, &size, 0)->append_word(1);
    b.finalize_vbo(0);
    GLint usage = 0;
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, b.vbo);
    glExt.glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_USAGE_ARB, &usage);
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    EXPECT_EQ(usage, GL_STREAM_DRAW_ARB);
  }
  OGL_bind_vbo_forget();
  OGL_bind_vbo(0);
  glExt.glDeleteBuffersARB(1, &other);
}
