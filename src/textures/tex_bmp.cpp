// Uncompressed 24-bit BMP reading from a mapped file.
#include "textures/tex_bmp.h"

#include <cstdlib>
#include <cstring>

#include "files/xmap.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "textures/tex_env.h"
#include "textures/tex_gl.h"

namespace {

// Header fields are read little-endian from the cursor; a field lying past the end reads 0.
uint32_t field(xmap_class& map, int size) {
  uint32_t v = 0;
  if (map.cursor + size <= map.end)
    for (int i = 0; i < size; ++i) v |= (uint32_t)(unsigned char)map.cursor[i] << (8 * i);
  map.cursor += size;
  return v;
}

int next_pow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Sides the reader accepts: a texture is at most 2048 on a side, and anything the header claims
// beyond that would only size a huge buffer from outside input.
const int kMaxSide = 2048;
const int kHeaderBytes = 54;

}  // namespace

int TEX_load_bmp(const std::string& path, xmap_class& map, unsigned char*& buffer, int format,
                 int pad_to_width, int pow2, TEX_image_desc& desc) {
  if (!map.begin || map.end <= map.begin) return 0;
  int bpp = format == GL_RGB ? 3 : format == GL_RGBA ? 4 : format == GL_ALPHA ? 1 : 0;
  if (!bpp) {
    RUVIDI_alert(0, "Illegal desired format for bmp.", path, "", "", t_fatal, __FILE__, __LINE__);
    return 0;
  }
  map.swapped = 0;
  map.cursor = map.begin;
  // A header cut short is a damaged file, not a bitmap of another depth: refuse it.
  if (map.end - map.begin < kHeaderBytes) return 0;
  field(map, 2);  // "BM"
  field(map, 4);  // file size
  field(map, 2);
  field(map, 2);
  const uint32_t data_offset = field(map, 4);
  field(map, 4);  // info header size
  const int32_t width = (int32_t)field(map, 4);
  const int32_t height = (int32_t)field(map, 4);
  field(map, 2);  // planes
  const uint32_t bits = field(map, 2);
  const uint32_t compression = field(map, 4);
  for (int i = 0; i < 5; ++i) field(map, 4);
  if (map.cursor > map.end) map.cursor = map.end;

  if (bits != 24) {
    RUVIDI_alert(0, "Wrong bitmap color depth for texture!", "We need 24-bit color.", "", path,
                 t_fatal, __FILE__, __LINE__);
    return 0;
  }
  if (compression != 0) {
    RUVIDI_alert(0, "Bitmap is compressed!", "", "", path, t_fatal, __FILE__, __LINE__);
    return 0;
  }
  if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide) return 0;

  desc.width = width;
  desc.height = height;
  desc.has_mips = 0;
  desc.format = format;
  desc.row_pad = pad_to_width ? (pad_to_width - width) * bpp : 0;
  int buf_rows = height;
  if (pow2) {
    desc.row_pad = (next_pow2(width) - width) * bpp;
    buf_rows = next_pow2(height);
  }
  const int64_t stride = (int64_t)bpp * width + desc.row_pad;
  const int64_t size = stride * buf_rows;
  if (stride < (int64_t)bpp * width) return 0;  // a pad width narrower than the picture
  if (!buffer) {
    buffer = static_cast<unsigned char*>(std::malloc((size_t)size));
    if (!buffer) return 0;
  } else if (buffer == scratch_array && size > SCRATCH_ARRAY_BYTES - 16) {
    return 0;
  }
  if (pow2 && (desc.row_pad != 0 || buf_rows > height)) std::memset(buffer, 0, (size_t)size);

  const float gamma = tex_display_gamma();
  const bool correct = gamma != 1.8f;
  const unsigned char* table = tex_gam_from_18();
  const int64_t file_row = ((int64_t)3 * width + 3) & ~(int64_t)3;
  const int64_t avail = map.end - map.begin;
  for (int i = 0; i < height; ++i) {
    unsigned char* out = buffer + (int64_t)i * stride;
    for (int j = 0; j < width; ++j, out += bpp) {
      const int64_t at = (int64_t)data_offset + (int64_t)i * file_row + 3 * (int64_t)j;
      if (at + 2 >= avail) continue;  // cut short: the buffer keeps what it held
      const unsigned char* px = reinterpret_cast<const unsigned char*>(map.begin) + at;
      const unsigned char b = px[0], g = px[1], r = px[2];
      if (format == GL_ALPHA) {
        out[0] = (unsigned char)((b + g + r) / 3);
        continue;
      }
      out[0] = correct ? table[r] : r;
      out[1] = correct ? table[g] : g;
      out[2] = correct ? table[b] : b;
      if (format == GL_RGBA) {
        if (b == 255 && g == 0 && r == 255)
          out[0] = out[1] = out[2] = out[3] = 0;
        else
          out[3] = 255;
      }
    }
  }
  return 1;
}
