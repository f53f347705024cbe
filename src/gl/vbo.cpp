// Chunky vertex buffers and the cached buffer binds.
#include "gl/vbo.h"

#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "files/translate.h"
#include "gl/ogl_ext.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/stats.h"
#include "runtime/thread_layer.h"

// Bytes held by finalized buffers: finalize_mem and finalize_vbo add size, the destructor
// subtracts it, and it is registered below as a counted statistic.
float g_mem_used = 0;
// These rise only when OGL_bind_vbo or OGL_bind_vbo_ind actually calls GL, never on a skipped
// repeat bind, and are reported per frame.
float num_xdl_group_bind = 0, num_xdl_group_bind_ind = 0;

namespace {
// Source tag passed with every crash alert raised in this file.
const char* const kSource = "GVutils/OGL/OGL_chunkybuffer";

UTL_stat s_mem_used(&g_mem_used, "memory/chunky_buffers", stat_count);

// What OGL_bind_vbo / OGL_bind_vbo_ind bound last.
GLuint last_vbo = 0, last_vbo_ind = 0;

// Allocation that cannot come back null: running out of memory is a crash alert, which ends the
// program (or the calling worker thread) rather than letting anyone write through null.
void* must_alloc(size_t bytes) {
  void* p = std::malloc(bytes);
  if (p) return p;
  RUVIDI_alert(0, "The program ran out of memory.",
               "Could not allocate " + std::to_string(bytes) + " bytes of vertex data.", "", "",
               t_crash, kSource, __LINE__);
  // If control ever comes back from the alert, the program still stops here, so callers never
  // receive null.
  std::abort();
}

// Header and data share one malloc block and data() addresses the bytes just past the header, so a
// single std::free releases both; a fresh chunk is empty, with free_bytes equal to capacity.
OGL_chunkybuffer::chunk_t* new_chunk(int32_t capacity) {
  auto* c = static_cast<OGL_chunkybuffer::chunk_t*>(
      must_alloc(sizeof(OGL_chunkybuffer::chunk_t) + size_t(capacity)));
  c->next = nullptr;
  c->capacity = capacity;
  c->free_bytes = capacity;
  return c;
}

// True before the thread layer starts, so start-up code counts as the main thread.
bool on_main_thread() { return !THREAD_is_inited() || THREAD_is_main_thread(); }
}  // namespace

// ---------------------------------------------------------------- subregions

void OGL_chunkybuffer::subregion_t::next_chunk(int32_t capacity) {
  // Only the unused tail of the old cur_chunk is abandoned; chunks already in the chain keep their
  // bytes and addresses.
  chunk_t* c = new_chunk(capacity);
  cur_chunk->next = c;
  cur_chunk = c;
  write_ptr = c->data();
}

unsigned char* OGL_chunkybuffer::subregion_t::reserve(int32_t n) {
  // Example: with 100 bytes free, n = 3000 opens a 3000-byte chunk and n = 200 opens a 1024-byte
  // one; the 100 bytes left behind are never counted, because length() is capacity minus
  // free_bytes.
  if (cur_chunk->free_bytes < n) next_chunk(n > kChunkBytes ? n : kChunkBytes);
  unsigned char* p = write_ptr;
  cur_chunk->free_bytes -= n;
  write_ptr += n;
  return p;
}

// ---------------------------------------------------------------- the buffer

OGL_chunkybuffer::subregion_t* OGL_chunkybuffer::new_subregion(uint32_t* offset_out,
                                                                uint32_t* size_out,
                                                                int32_t alignment) {
  // The header comes from malloc like the chunks, so free_chunks releases it with std::free; it
  // starts with one empty chunk so append_word and reserve can always read cur_chunk.
  auto* r = static_cast<subregion_t*>(must_alloc(sizeof(subregion_t)));
  r->next = nullptr;
  r->first_chunk = r->cur_chunk = new_chunk(kChunkBytes);
  r->write_ptr = r->first_chunk->data();
  r->offset_out = offset_out;
  r->size_out = size_out;
  r->alignment = alignment;
  // Subregions stay in creation order, which is the order calc_offsets lays them out.
  if (head)
    tail->next = r;
  else
    head = r;
  tail = r;
  return r;
}

int32_t OGL_chunkybuffer::subregion_size_debug(const subregion_t* region) {
  int32_t n = 0;
  for (const chunk_t* c = region->first_chunk; c; c = c->next) n += c->length();
  return n;
}

void OGL_chunkybuffer::calc_offsets() {
  int32_t total = 0;
  for (subregion_t* r = head; r; r = r->next) {
    // Rounds up to a multiple: alignment 16 with total 20 gives 16 * (35 / 16) = 32, while a total
    // of 32 stays 32.
    if (r->alignment != 0) total = r->alignment * ((r->alignment + total - 1) / r->alignment);
    const int32_t bytes = subregion_size_debug(r);
    *r->offset_out = uint32_t(total);
    *r->size_out = uint32_t(bytes);
    // Rounding gaps count toward size, so the block or buffer spans them although no chunk fills
    // them.
    total += bytes;
  }
  size = total;
}

// Clearing head and tail afterwards makes a second call walk nothing.
void OGL_chunkybuffer::free_chunks() {
  for (subregion_t* r = head; r;) {
    for (chunk_t* c = r->first_chunk; c;) {
      chunk_t* n = c->next;
      std::free(c);
      c = n;
    }
    subregion_t* n = r->next;
    std::free(r);
    r = n;
  }
  head = tail = nullptr;
}

void OGL_chunkybuffer::finalize_mem() {
  // The flag is set first, so a repeat call, or finalize_vbo after this, changes nothing.
  if (finalized) return;
  finalized = 1;
  calc_offsets();
  g_mem_used += float(size);
  mem = size > 0 ? static_cast<unsigned char*>(must_alloc(size_t(size))) : nullptr;
  // An empty buffer has no block to copy into, only empty chunks: memcpy must not see null.
  for (subregion_t* r = mem ? head : nullptr; r; r = r->next) {
    // Each subregion's chunks are copied back to back from its offset; alignment gaps before that
    // offset are left unwritten.
    unsigned char* dst = mem + *r->offset_out;
    for (chunk_t* c = r->first_chunk; c; c = c->next) {
      std::memcpy(dst, c->data(), size_t(c->length()));
      dst += c->length();
    }
  }
  free_chunks();
}

void OGL_chunkybuffer::finalize_vbo(int static_data) {
  if (finalized) return;
  calc_offsets();
  // Empty contents take the memory path, which allocates nothing, so no GL name is generated for
  // zero bytes.
  if (size == 0) {
    finalize_mem();
    return;
  }
  finalized = 1;
  g_mem_used += float(size);
  glExt.glGenBuffersARB(1, &vbo);
  GLint old = 0;
  // Saving and restoring the array binding around the upload leaves GL in the state OGL_bind_vbo's
  // cache already records.
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &old);
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, vbo);
  // Null data only sizes the store; the chunks are then copied in at running offsets, each freed
  // once it is uploaded.
  glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, size, nullptr,
                        static_data ? GL_STATIC_DRAW_ARB : GL_STREAM_DRAW_ARB);
  // A buffer object keeps no CPU copy, so mem stays null until map.
  mem = nullptr;
  for (subregion_t* r = head; r;) {
    GLintptrARB at = GLintptrARB(*r->offset_out);
    for (chunk_t* c = r->first_chunk; c;) {
      glExt.glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, at, c->length(), c->data());
      at += c->length();
      chunk_t* n = c->next;
      std::free(c);
      c = n;
    }
    subregion_t* n = r->next;
    std::free(r);
    r = n;
  }
  head = tail = nullptr;
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, GLuint(old));
}

void OGL_chunkybuffer::map() {
  // A memory block or an unfinalized buffer has no name to map, so mem is left as it is.
  if (!vbo) return;
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, vbo);
  void* p = glExt.glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_WRITE_ARB);
  if (!p) {
    const GLenum err = glGetError();
    xer << "Map Buffer failed for VBO " << vbo << ", error " << err << " ("
        << OGL_get_token_name(err) << ")\n";
    xer.flush();
    RUVIDI_alert(0, UTL_translate_string("Velorn has run out of video card memory."),
                 UTL_translate_string("I was unable to shift the scenery."),
                 UTL_translate_string("Try running Velorn with lower rendering settings."),
                 UTL_translate_string("If that does not help, please report this to Quorrel!"),
                 t_crash, kSource, __LINE__);
  }
  mem = static_cast<unsigned char*>(p);
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  // The direct binds above left 0 bound: the cache must say so, or a later OGL_bind_vbo of the
  // name it still holds would skip a bind that GL needs.
  last_vbo = 0;
}

void OGL_chunkybuffer::unmap() {
  if (!vbo) return;
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, vbo);
  // Clearing mem below means the destructor's std::free never receives the mapped pointer.
  glExt.glUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  last_vbo = 0;
  mem = nullptr;
}

OGL_chunkybuffer::~OGL_chunkybuffer() {
  if (vbo) {
    // The main thread unbinds through the cached binds so both caches record 0; any other thread
    // binds 0 directly and leaves the caches untouched.
    if (on_main_thread()) {
      // A mapped object is unmapped before it goes; its pointer belongs to GL, not to us.
      if (mem) unmap();
      OGL_bind_vbo(0);
      OGL_bind_vbo_ind(0);
    } else {
      if (mem) {
        glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, vbo);
        glExt.glUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
      }
      glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
      glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    // Both targets were set to 0 just before in this context, so the name is deleted while neither
    // target holds it.
    glExt.glDeleteBuffersARB(1, &vbo);
    vbo = 0;
    mem = nullptr;
  }
  std::free(mem);  // a memory block: no GL buffer owns it
  mem = nullptr;
  free_chunks();
  // size comes from the offset pass, so this takes back what finalizing added.
  g_mem_used -= float(size);
}

// ---------------------------------------------------------------- binds

void OGL_bind_vbo(GLuint name) {
  // Registered on the first call; the comparison below makes rebinding the current name cost no GL
  // call.
  static UTL_stat s_bind(&num_xdl_group_bind, "num_xdl_bind", stat_per_frame);
  if (name == last_vbo) return;
  num_xdl_group_bind += 1;
  glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
  last_vbo = name;
}

void OGL_bind_vbo_ind(GLuint name) {
  // The element-array cache is separate, so a bind on one target never affects the other's cache.
  static UTL_stat s_bind(&num_xdl_group_bind_ind, "num_xdl_bind_ind", stat_per_frame);
  if (name == last_vbo_ind) return;
  num_xdl_group_bind_ind += 1;
  glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, name);
  last_vbo_ind = name;
}

void OGL_bind_vbo_forget() {
  // A name no buffer has, so that any next bind reaches GL.
  last_vbo = last_vbo_ind = ~GLuint(0);
}
