// PNG reading from a mapped file and writing through a temporary file.
//
// The codec reports errors by calling my_error, which must not return: it raises the warning
// alert and jumps back to the recovery point of the call in progress. Everything the error path
// must free is therefore kept in plain records outside the jump (no C++ object with a destructor
// lives between setjmp and the codec calls).
//
// Per decode the only allocations are the codec's own, the row pointer table and, when the caller
// gave none, the pixel buffer: the file is decoded straight from the mapped view.
#include "textures/tex_png.h"

#include <fcntl.h>
#include <png.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/paths.h"
#include "files/temp_file.h"
#include "files/xmap.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "textures/tex_env.h"
#include "textures/tex_gl.h"

namespace {

// What the callbacks need: the mapped file (reading) and a name for messages.
struct png_io {
  xmap_class* map;
  const char* path;
};

const char* io_path(png_structp png) {
  png_io* io = static_cast<png_io*>(png_get_error_ptr(png));
  return io && io->path ? io->path : "";
}

}  // namespace

extern "C" {

static void my_error(png_structp png, png_const_charp message) {
  RUVIDI_alert(0, "PNG error!", message ? message : "", io_path(png), "", t_warning, __FILE__,
               __LINE__);
  png_longjmp(png, 1);
}

static void my_warning(png_structp png, png_const_charp message) {
  xer << "PNG warning! " << (message ? message : "") << ", " << io_path(png) << "\n";
  xer.flush();
}

// A chunk's length is the file's word: a damaged length of a few bytes would make the codec ask
// for up to 2 GB before it finds the data missing. Nothing the codec needs for a picture within
// the side limit comes near this (the pixels go to our own buffer), so larger requests fail as
// "out of memory", which the codec turns into an error.
static const png_alloc_size_t kMaxCodecAlloc = 64 * 1024 * 1024;

static png_voidp my_malloc(png_structp, png_alloc_size_t size) {
  return size > kMaxCodecAlloc ? nullptr : std::malloc(size);
}

static void my_free(png_structp, png_voidp p) { std::free(p); }

static void my_readbuf(png_structp png, png_bytep dest, png_size_t length) {
  png_io* io = static_cast<png_io*>(png_get_io_ptr(png));
  xmap_class* map = io->map;
  if (length > (png_size_t)(map->end - map->cursor)) {
    png_error(png, "PNG Read Error, overran end of buffer!");
    return;
  }
  std::memcpy(dest, map->cursor, length);
  map->cursor += length;
}

}  // extern "C"

namespace {

int next_pow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// The part of a decode that runs under the codec's recovery point. Outputs go through `st` so
// that the caller can free what was made when the codec jumps back.
struct read_state {
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_bytep* rows = nullptr;
  unsigned char* allocated = nullptr;  // buffer made here (freed again on failure)
};

// The largest picture a decode accepts on a side: far above any texture (2048), low enough that
// sizes computed in 64 bits stay small.
const png_uint_32 kMaxSide = 16384;

int decode_body(read_state& st, png_io& io, unsigned char*& buffer, int format,
                int pad_to_width, int pow2, int alpha_mode, int gamma, TEX_image_desc& desc,
                OGL_normal_mode* normal_mode) {
  png_structp png = st.png;
  png_infop info = st.info;

  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_read_fn(png, &io, my_readbuf);
  png_set_sig_bytes(png, 8);
  io.map->cursor += 8;
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, nullptr, nullptr, nullptr);

  desc.format = format;
  desc.width = (int)width;
  desc.height = (int)height;
  desc.has_mips = 0;

  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const bool has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) || has_trns;
  const bool is_grey = !(color_type & PNG_COLOR_MASK_COLOR);

  if (color_type == PNG_COLOR_TYPE_PALETTE && bit_depth <= 8) png_set_palette_to_rgb(png);
  if (is_grey && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (has_trns) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_strip_16(png);
  if (bit_depth < 8) png_set_packing(png);

  // Settle the format against the file's alpha.
  if (alpha_mode == png_alpha_follow) {
    if (format == GL_RGB && has_alpha) format = GL_RGBA;
    else if (format == GL_RGBA && !has_alpha) format = GL_RGB;
  } else if (alpha_mode == png_alpha_auto) {
    format = has_alpha ? GL_RGBA : is_grey ? GL_ALPHA : GL_RGB;
  }
  desc.format = format;
  if (format == GL_RGBA && !has_alpha)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  else if (format != GL_RGBA && has_alpha)
    png_set_strip_alpha(png);
  if (format == GL_ALPHA && !is_grey)
    png_set_rgb_to_gray(png, PNG_ERROR_ACTION_NONE, -1, -1);
  else if (format != GL_ALPHA && is_grey)
    png_set_gray_to_rgb(png);

  if (gamma && format != GL_ALPHA) {
    double file_gamma = 0;
    if (!png_get_gAMA(png, info, &file_gamma) || file_gamma <= 0) file_gamma = 1.0 / 1.8;
    png_set_gamma(png, tex_display_gamma(), file_gamma);
  }

  if (normal_mode) {
    *normal_mode = normal_mode_plain;
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int i = 0; i < count; ++i) {
      if (strcasecmp(text[i].key, "comment") != 0 || !text[i].text || !text[i].text[0]) continue;
      if (std::strstr(text[i].text, "NORMAL_SEPARATE_ALPHA"))
        *normal_mode = normal_mode_separate_alpha;
      else if (std::strstr(text[i].text, "NORMAL_HIGH_PRECISION"))
        *normal_mode = normal_mode_high_precision;
      break;
    }
    if (format == GL_ALPHA) *normal_mode = normal_mode_alpha;
  }

  int bpp;
  switch (format) {
    case GL_ALPHA: bpp = 1; break;
    case GL_RGB: bpp = 3; break;
    case GL_RGBA: bpp = 4; break;
    case GL_RG: bpp = 3; break;
    default:
      RUVIDI_alert(0, "Illegal bits per pixel", "", "", "", t_crash, __FILE__, __LINE__);
      return 0;
  }

  desc.row_pad = pad_to_width ? (pad_to_width - (int)width) * bpp : 0;
  int buf_rows = (int)height;
  if (pow2) {
    desc.row_pad = (next_pow2((int)width) - (int)width) * bpp;
    buf_rows = next_pow2((int)height);
  }
  const int64_t stride = (int64_t)bpp * width + desc.row_pad;
  const int64_t size = stride * buf_rows;

  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The transformations must give exactly the row we sized: anything else would write past the
  // rows of the buffer.
  if (png_get_rowbytes(png, info) != (png_size_t)bpp * width || stride < (int64_t)bpp * width)
    png_error(png, "unexpected row layout");

  st.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height ? height : 1)));
  if (!st.rows) png_error(png, "out of memory");
  if (!buffer) {
    if (buffer == nullptr && size > 0) {
      st.allocated = static_cast<unsigned char*>(std::malloc((size_t)size));
      if (!st.allocated) png_error(png, "out of memory");
    }
    buffer = st.allocated;
  } else if (buffer == scratch_array && size > SCRATCH_ARRAY_BYTES - 16) {
    png_error(png, "image too large for the scratch image");
  }
  if (pow2 && (desc.row_pad != 0 || buf_rows > (int)height) && buffer)
    std::memset(buffer, 0, (size_t)size);
  for (png_uint_32 i = 0; i < height; ++i) st.rows[i] = buffer + (int64_t)(height - 1 - i) * stride;
  png_read_image(png, st.rows);

  if (format == GL_RG) {
    // Decoded as RGB; keep red and green. Padded rows (power-of-two enlargement) are compacted
    // row by row so that the pad stays whole pixels of the two-byte layout.
    const int64_t out_pad = desc.row_pad / 3 * 2;
    const int64_t out_stride = 2 * (int64_t)width + out_pad;
    for (int64_t r = 0; r < buf_rows; ++r) {
      const unsigned char* in = buffer + r * stride;
      unsigned char* out = buffer + r * out_stride;
      for (int64_t p = 0; p < width; ++p) {
        out[p * 2] = in[p * 3];
        out[p * 2 + 1] = in[p * 3 + 1];
      }
      for (int64_t p = 0; p < out_pad; ++p) out[2 * width + p] = 0;
    }
    desc.row_pad = (int)out_pad;
  }
  return 1;
}

// The recovery point lives in a frame of its own that changes no local after setjmp, so nothing
// it reads can be clobbered by the jump back.
int decode(read_state& st, png_io& io, unsigned char*& buffer, int format, int pad_to_width,
           int pow2, int alpha_mode, int gamma, TEX_image_desc& desc,
           OGL_normal_mode* normal_mode) {
  if (setjmp(png_jmpbuf(st.png))) return 0;
  return decode_body(st, io, buffer, format, pad_to_width, pow2, alpha_mode, gamma, desc,
                     normal_mode);
}

}  // namespace

int TEX_load_png(const std::string& path, xmap_class& map, unsigned char*& buffer, int format,
                 int pad_to_width, int pow2, int alpha_mode, int gamma, TEX_image_desc& desc,
                 OGL_normal_mode* normal_mode) {
  png_io io{&map, map.path.empty() ? path.c_str() : map.path.c_str()};
  read_state st;
  st.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &io, my_error, my_warning, nullptr,
                                    my_malloc, my_free);
  if (!st.png) {
    RUVIDI_alert(0, "PING-FILE ERROR!", "!png_ptr", path, "", t_crash, __FILE__, __LINE__);
    return 0;
  }
  st.info = png_create_info_struct(st.png);
  if (!st.info) {
    png_destroy_read_struct(&st.png, nullptr, nullptr);
    RUVIDI_alert(0, "PING-FILE ERROR!", "!info_ptr", path, "", t_crash, __FILE__, __LINE__);
    return 0;
  }
  int ok = 0;
  if (map.cursor && map.begin && map.end - map.begin > 7 && map.end - map.cursor >= 8 &&
      png_sig_cmp(reinterpret_cast<png_const_bytep>(map.cursor), 0, 8) == 0) {
    // A file that is not a PNG, or a damaged one, is an unreadable image for the caller to
    // report by its fail mode; it must not end the program.
    unsigned char* caller_buffer = buffer;
    ok = decode(st, io, buffer, format, pad_to_width, pow2, alpha_mode, gamma, desc, normal_mode);
    if (!ok) {
      std::free(st.allocated);
      buffer = caller_buffer;
    }
  }
  std::free(st.rows);
  png_destroy_read_struct(&st.png, &st.info, nullptr);
  return ok;
}

// ---------------------------------------------------------------- writing

namespace {

struct write_state {
  png_structp png = nullptr;
  png_infop info = nullptr;
};

int encode(write_state& st, FILE* f, const TEX_image_desc& desc, const unsigned char* pixels,
           int bpp) {
  png_structp png = st.png;
  png_infop info = st.info;
  if (setjmp(png_jmpbuf(png))) return 0;
  png_init_io(png, f);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 8);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_compression_window_bits(png, 15);
  png_set_compression_method(png, 8);
  png_set_compression_buffer_size(png, 8192);
  png_set_gAMA(png, info, 1.0 / tex_display_gamma());
  const int type = bpp == 4 ? PNG_COLOR_TYPE_RGBA : bpp == 3 ? PNG_COLOR_TYPE_RGB
                                                             : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, desc.width, desc.height, 8, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int64_t stride = (int64_t)bpp * desc.width + desc.row_pad;
  for (int i = desc.height - 1; i >= 0; --i)
    png_write_row(png, const_cast<png_bytep>(pixels + i * stride));
  png_write_end(png, info);
  return 1;
}

}  // namespace

bool TEX_save_png(const std::string& path_in, const TEX_image_desc& desc,
                  const unsigned char* pixels) {
  int bpp = desc.format == GL_RGB ? 3 : desc.format == GL_RGBA ? 4 : desc.format == GL_ALPHA ? 1 : 0;
  if (!bpp) {
    RUVIDI_alert(0, "Illegal pixel format for png-write.", path_in, "", "", t_crash, __FILE__,
                 __LINE__);
    return false;
  }
  std::string path = path_in;
  set_path_to_full(path);
  // Written under a temporary name beside the target and renamed when complete, so a failed
  // write never leaves a half file where a picture is expected.
  temp_file_class temp;
  if (temp.create(AT_FDCWD, path + ".tmp", "", 0666) != 0) return false;
  FILE* f = temp.stream();
  if (!f) return false;
  png_io io{nullptr, path.c_str()};
  write_state st;
  st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, my_error, my_warning);
  if (st.png) st.info = png_create_info_struct(st.png);
  bool ok = st.png && st.info && encode(st, f, desc, pixels, bpp);
  png_destroy_write_struct(st.png ? &st.png : nullptr, st.info ? &st.info : nullptr);
  if (ok)
    ok = temp.commit(path) == 0;
  else
    temp.abort();
  return ok;
}

bool write_png_to_disk(const std::string& path, int width, int height, int channels) {
  TEX_image_desc d;
  d.format = channels == 4 ? GL_RGBA : GL_RGB;
  d.width = width;
  d.height = height;
  d.row_pad = 0;
  d.has_mips = 0;
  return TEX_save_png(path, d, scratch_array);
}
