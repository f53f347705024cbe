// Chunky vertex buffers: vertex or index data collected in chained chunks whose final size shows
// only when filling ends, then packed once into one memory block or one GL buffer object.
//
// Sections: chunks and subregions (appending, reserving); the buffer (offset pass, the two
// finalizers, map/unmap); the cached array and element-array buffer binds.
//
// Appending never moves data already written: chunks are at least 1,024 bytes and are chained;
// the single copy happens at finalize, one upload per chunk. Each subregion's final offset
// (rounded up to its alignment) and byte count are written into two words its creator named.
// All writes are whole 32-bit words.
//
// Threads: the thread that owns the GL context fills, finalizes, maps and binds. Buffer names
// come from glExt's locked generate/delete entry points.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstring>

// "memory/chunky_buffers": bytes held by finalized buffers.
extern float g_mem_used;

class OGL_chunkybuffer {
 public:
  // One allocation: this header, then `capacity` bytes of data.
  struct chunk_t {
    chunk_t* next;
    int32_t capacity;    // 1,024, or more for a chunk opened by a larger reservation
    int32_t free_bytes;  // data length is capacity - free_bytes
    unsigned char* data() { return reinterpret_cast<unsigned char*>(this + 1); }
    int32_t length() const { return capacity - free_bytes; }
  };

  struct subregion_t {
    subregion_t* next;
    chunk_t* first_chunk;
    chunk_t* cur_chunk;       // the last chunk of the chain
    unsigned char* write_ptr; // next free byte of cur_chunk
    uint32_t* offset_out;     // gets the final byte offset (offset pass)
    uint32_t* size_out;       // gets the byte count (offset pass)
    int32_t alignment;        // offset rounded up to a multiple of this; 0: none

    // Stores one 32-bit word, opening a new 1,024-byte chunk when fewer than 4 bytes are free.
    // Inline: the display lists write every vertex word by word through it.
    void append_word(uint32_t word) {
      if (cur_chunk->free_bytes < 4) next_chunk(kChunkBytes);
      std::memcpy(write_ptr, &word, 4);
      cur_chunk->free_bytes -= 4;
      write_ptr += 4;
    }
    void append_float(float f) {
      uint32_t w;
      std::memcpy(&w, &f, 4);
      append_word(w);
    }
    // n contiguous bytes for the caller to fill; a new chunk of max(n, 1024) bytes opens when
    // the current one has fewer than n free (its unwritten tail is never part of the data).
    unsigned char* reserve(int32_t n);
    // Links a new chunk of that many bytes after cur_chunk and makes it current.
    void next_chunk(int32_t capacity);
  };
  static constexpr int32_t kChunkBytes = 1024;

  unsigned char* mem = nullptr;  // memory block; or the mapped pointer of a buffer object
  GLuint vbo = 0;                // buffer object after finalize_vbo, else 0
  int32_t size = 0;              // total bytes with alignment gaps (offset pass)
  subregion_t* head = nullptr;   // null when empty and after finalizing
  subregion_t* tail = nullptr;
  int32_t finalized = 0;         // a second finalize does nothing

  OGL_chunkybuffer() = default;
  // Unbinds and deletes the buffer object (unmapping it first when still mapped), frees a
  // memory block (never a mapped pointer) and any chunks still held.
  ~OGL_chunkybuffer();
  OGL_chunkybuffer(const OGL_chunkybuffer&) = delete;
  OGL_chunkybuffer& operator=(const OGL_chunkybuffer&) = delete;

  // Appends a subregion with one fresh chunk. The two words are written only by the offset
  // pass, so the creator may keep anything in them until then.
  subregion_t* new_subregion(uint32_t* offset_out, uint32_t* size_out, int32_t alignment);

  // Lays the subregions out (offsets, sizes, total); changes no data.
  void calc_offsets();
  static int32_t subregion_size_debug(const subregion_t* region);

  // Offset pass, then one memory block (none when the total is 0); chunks are freed.
  void finalize_mem();
  // Offset pass, then one buffer object (GL_STATIC_DRAW when static_data is non-zero, else
  // GL_STREAM_DRAW), one upload per chunk; a total of 0 is finalized as by finalize_mem. The
  // array-buffer binding is put back as it was.
  void finalize_vbo(int static_data);

  // Maps a buffer object for reading and writing into `mem` (a memory block is left alone); a
  // failure is logged and raises the crash alert.
  void map();
  void unmap();
  bool is_mapped() const { return vbo != 0 && mem != nullptr; }

 private:
  void free_chunks();
};

// Binds the array buffer unless it is the one bound through here last (0 unbinds).
void OGL_bind_vbo(GLuint name);
// The same for the element-array buffer.
void OGL_bind_vbo_ind(GLuint name);
// Forgets what the two caches hold, for binds made directly or in another context, so the next
// bind always reaches GL.
void OGL_bind_vbo_forget();
// Statistics of the two binds: GL binds made ("num_xdl_bind", "num_xdl_bind_ind").
extern float num_xdl_group_bind, num_xdl_group_bind_ind;
