// PNG, BMP and DDS images. The first byte picks the reader and its options, the rest is the file,
// read from memory so that the sanitizer sees any read past its end.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <vector>

#include "files/xmap.h"
#include "fuzz_common.h"
#include "textures/tex_bmp.h"
#include "textures/tex_dds.h"
#include "textures/tex_dxt.h"
#include "textures/tex_png.h"

namespace {

int bpp_of(uint32_t f) { return f == GL_RGBA ? 4 : f == GL_RGB ? 3 : f == GL_RG ? 2 : 1; }

// Reads every byte of the buffer the descriptor says was filled.
void touch(const unsigned char* buf, const TEX_image_desc& d, int pow2) {
  // Power-of-two widths show in row_pad; only the rows are added here.
  int rows = d.height;
  if (pow2) {
    rows = 1;
    while (rows < d.height) rows <<= 1;
  }
  const size_t stride = (size_t)bpp_of(d.format) * d.width + d.row_pad;
  volatile unsigned sum = 0;
  for (size_t i = 0; i < stride * rows; ++i) sum = sum + buf[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  if (size < 1) return 0;
  const unsigned sel = data[0];
  // A private copy of exactly the file's bytes.
  std::vector<char> file(data + 1, data + size);
  xmap_class map;
  map.begin = map.cursor = file.data();
  map.end = file.data() + file.size();
  map.borrowed = 1;
  static const int formats[4] = {GL_RGB, GL_RGBA, GL_ALPHA, GL_RG};
  TEX_image_desc desc;
  unsigned char* buf = nullptr;
  const int pow2 = (sel >> 2) & 1;
  switch (sel & 3) {
    case 0:
    case 1: {
      OGL_normal_mode nm = normal_mode_unknown;
      int format = formats[(sel >> 3) & 3];
      if (TEX_load_png("in.png", map, buf, format, (sel & 0x20) ? 13 : 0, pow2, (sel >> 6) % 3,
                       sel & 1, desc, &nm) == 1) {
        if (!buf) std::abort();
        touch(buf, desc, pow2);
      } else if (buf) {
        std::abort();
      }
      break;
    }
    case 2: {
      int format = formats[(sel >> 3) % 3];
      if (TEX_load_bmp("in.bmp", map, buf, format, (sel & 0x20) ? 13 : 0, pow2, desc) == 1) {
        if (!buf) std::abort();
        touch(buf, desc, pow2);
      }
      break;
    }
    case 3: {
      const unsigned char* pixels = nullptr;
      float gamma = 0;
      if (TEX_load_dds("in.dds", map, pixels, desc, gamma) == 1) {
        const int need = TEX_bytes_needed_for_image(desc);
        if (need <= 0 || pixels < (const unsigned char*)map.begin ||
            pixels + need > (const unsigned char*)map.end)
          std::abort();
        // Small images are also decoded, as the loader does when the card cannot.
        if ((int64_t)desc.width * desc.height <= (1 << 16) &&
            (desc.format == GL_COMPRESSED_RGB_S3TC_DXT1_EXT ||
             desc.format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ||
             desc.format == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT ||
             desc.format == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT)) {
          std::vector<unsigned char> rgba((size_t)desc.width * desc.height * 4);
          TEX_image_desc out = desc;
          out.format = GL_RGBA;
          out.has_mips = 0;
          TEX_decode_s3tc(desc, out, pixels, rgba.data());
        }
      }
      break;
    }
  }
  std::free(buf);
  // The view is the vector's memory: nothing to unmap.
  map.begin = map.cursor = map.end = nullptr;
  return 0;
}
