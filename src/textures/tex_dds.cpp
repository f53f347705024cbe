// DDS header reading and DXT1/DXT5 writing with a full mip chain.
#include "textures/tex_dds.h"

#include <fcntl.h>
#include <squish.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "files/paths.h"
#include "files/temp_file.h"
#include "files/xmap.h"
#include "runtime/alert.h"
#include "textures/tex_gl.h"

namespace {

const int kHeaderBytes = 128;  // magic + DDSURFACEDESC2
// Larger sides are refused before any size is computed from them.
const uint32_t kMaxSide = 32768;

// Reads little-endian. The top byte is widened to unsigned before the 24-bit shift, so the shift
// stays in unsigned range.
uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}
void put32(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
  p[2] = (unsigned char)(v >> 16);
  p[3] = (unsigned char)(v >> 24);
}

}  // namespace

int TEX_load_dds(const std::string&, xmap_class& map, const unsigned char*& data,
                 TEX_image_desc& desc, float& gamma) {
  const unsigned char* f = reinterpret_cast<const unsigned char*>(map.begin);
  // A file shorter than its header is no DDS: nothing past the end is read.
  if (!f || map.end - map.begin < kHeaderBytes) return 0;
  // Any file without the four-byte "DDS " magic returns 0 without touching desc, data or gamma.
  if (std::memcmp(f, "DDS ", 4) != 0) return 0;
  const uint32_t hflags = le32(f + 8);
  const uint32_t height = le32(f + 12), width = le32(f + 16);
  const uint32_t pflags = le32(f + 80);
  const unsigned char* fourcc = f + 84;
  const uint32_t caps1 = le32(f + 108);

  uint32_t format = 0;
  // With bit 0x4 in the pixel-format flags, the four-character code chooses the compressed format;
  // an unknown code returns 0.
  if (pflags & 0x4) {
    if (std::memcmp(fourcc, "DXT1", 4) == 0)
      format = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    else if (std::memcmp(fourcc, "DXT3", 4) == 0)
      format = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    else if (std::memcmp(fourcc, "DXT5", 4) == 0)
      format = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    else
      return 0;
  }
  // Bit 0x40 overrides any code and chooses BGR, or BGRA when bit 0x1 is also set.
  if (pflags & 0x40) format = (pflags & 0x1) ? GL_BGRA : GL_BGR;
  if (!format) return 0;

  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return 0;
  TEX_image_desc d;
  d.format = format;
  d.width = (int)width;
  d.height = (int)height;
  d.row_pad = 0;
  // Mips are reported only when both header bit 0x20000 and caps bit 0x400000 are set; files
  // TEX_save_dds writes have both.
  d.has_mips = ((hflags & 0x20000) && (caps1 & 0x400000)) ? 1 : 0;
  // The levels the header claims must all be in the file before anyone copies or flips them.
  const int64_t need = TEX_bytes_needed_for_image(d);
  if (need <= 0 || need > (map.end - map.begin) - kHeaderBytes) return 0;

  // Caps bit 0x8 gives gamma 1.8 and its absence gives 2.2; TEX_save_dds sets the bit.
  gamma = (caps1 & 0x8) ? 1.8f : 2.2f;
  desc = d;
  // data points into the mapped file, so it is valid only while map stays open.
  data = f + kHeaderBytes;
  return 1;
}

bool TEX_save_dds(const std::string& path_in, const unsigned char* pixels,
                  const TEX_image_desc& desc) {
  // Only uncompressed RGB or RGBA input is accepted; anything else raises a crash alert and writes
  // nothing.
  if (desc.format != GL_RGBA && desc.format != GL_RGB) {
    RUVIDI_alert(0,
                 "rel_assert Error! Possibly an out of range vector! Attach the debugger and see "
                 "who called this!",
                 "in_desc.format == GL_RGBA || in_desc.format == GL_RGB", "TEX_save_dds",
                 "Please report this to Quorrel.", t_crash, __FILE__, __LINE__);
    return false;
  }
  std::string path = path_in;
  set_path_to_full(path);
  // RGBA becomes DXT5 so its alpha is kept; RGB becomes DXT1.
  const int kind = desc.format == GL_RGBA ? squish::kDxt5 : squish::kDxt1;
  const int bpp = desc.format == GL_RGBA ? 4 : 3;
  const int W = desc.width, H = desc.height;
  if (W <= 0 || H <= 0) return false;

  int levels = 1;
  // One level per halving until both sides reach 1: 256 x 64 runs through 128 x 32 down to 4 x 1,
  // 2 x 1 and 1 x 1, nine levels in all.
  for (int w = W, h = H; w > 1 || h > 1; w >>= 1, h >>= 1) ++levels;

  std::vector<unsigned char> work((size_t)W * H * 4, 0);
  // Sized for the top level, the largest, so every smaller level fits in it too.
  std::vector<unsigned char> blocks((size_t)squish::GetStorageRequirements(W, H, kind));
  const int64_t stride = (int64_t)bpp * W + desc.row_pad;
  // The caller's bottom-first row r becomes row H - 1 - r, and RGB input gets alpha 255, giving
  // squish the top-first RGBA it compresses.
  for (int r = 0; r < H; ++r) {
    const unsigned char* s = pixels + r * stride;
    unsigned char* d = work.data() + (size_t)(H - 1 - r) * W * 4;
    for (int c = 0; c < W; ++c, s += bpp, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = bpp == 4 ? s[3] : 255;
    }
  }

  unsigned char header[kHeaderBytes] = {};
  std::memcpy(header, "DDS ", 4);
  put32(header + 4, 124);
  // These flags, together with the caps word at 108, carry the 0x20000, 0x400000 and 0x8 bits that
  // TEX_load_dds checks for mips and gamma 1.8.
  put32(header + 8, 0xA1007);
  put32(header + 12, (uint32_t)H);
  put32(header + 16, (uint32_t)W);
  // Offset 20 holds the top level's compressed size and offset 28 the level count computed above.
  put32(header + 20, (uint32_t)squish::GetStorageRequirements(W, H, kind));
  put32(header + 28, (uint32_t)levels);
  put32(header + 76, 32);
  put32(header + 80, 0x4);
  std::memcpy(header + 84, kind == squish::kDxt5 ? "DXT5" : "DXT1", 4);
  put32(header + 108, 0x401008);

  // Written under a temporary name and renamed once every write and the close succeeded.
  temp_file_class temp;
  // If the temporary file can't be created, nothing is written and the result is false.
  if (temp.create(AT_FDCWD, path + ".tmp", "", 0666) != 0) return false;
  FILE* f = temp.stream();
  if (!f) return false;
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
  int w = W, h = H;
  // Each pass compresses and writes the current level. ok turns false at the first short write,
  // which ends the loop.
  while (ok) {
    squish::CompressImage(work.data(), w, h, blocks.data(), kind | squish::kColourIterativeClusterFit);
    const size_t n = (size_t)squish::GetStorageRequirements(w, h, kind);
    ok = std::fwrite(blocks.data(), 1, n, f) == n;
    if (w == 1 && h == 1) break;
    // Next level in place; an odd size drops its last column or row.
    unsigned char* p = work.data();
    // A 2 x 2 box average: 5 x 3 becomes 2 x 1, with its last column and last row dropped.
    if (w >= 2 && h >= 2) {
      const int nw = w / 2, nh = h / 2;
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int k = 0; k < 4; ++k) {
            int s = p[((2 * y) * w + 2 * x) * 4 + k] + p[((2 * y) * w + 2 * x + 1) * 4 + k] +
                    p[((2 * y + 1) * w + 2 * x) * 4 + k] + p[((2 * y + 1) * w + 2 * x + 1) * 4 + k];
            p[(y * nw + x) * 4 + k] = (unsigned char)(s >> 2);
          }
      w = nw;
      h = nh;
    } else if (h == 1) {
      const int nw = w / 2;
      for (int x = 0; x < nw; ++x)
        for (int k = 0; k < 4; ++k)
          p[x * 4 + k] = (unsigned char)((p[(2 * x) * 4 + k] + p[(2 * x + 1) * 4 + k]) >> 1);
      w = nw;
    } else {
      const int nh = h / 2;
      for (int y = 0; y < nh; ++y)
        for (int k = 0; k < 4; ++k)
          p[y * 4 + k] = (unsigned char)((p[(2 * y) * 4 + k] + p[(2 * y + 1) * 4 + k]) >> 1);
      h = nh;
    }
  }
  // On success commit moves the temporary file to path; after any failed write, abort is called
  // instead and path is not replaced.
  if (ok)
    ok = temp.commit(path) == 0;
  else
    temp.abort();
  return ok;
}
