// BMP reading: rows, padding, magenta, grey, gamma, damaged headers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl/colr.h"
#include "textures/tex_bmp.h"
#include "textures/tex_fixture.h"

namespace {

using namespace texfix;

struct Gamma {
  float saved;
  explicit Gamma(float g) : saved(colr.gamma) {
    colr.gamma = g;
    colr.rebuild_gamma();
  }
  ~Gamma() {
    colr.gamma = saved;
    colr.rebuild_gamma();
  }
};

bgr pattern(int x, int y) { return {(unsigned char)(x * 10 + 1), (unsigned char)(y * 10 + 2), (unsigned char)(x + y + 3)}; }

TEST(BmpRead, RowsArePaddedToFourBytesAndStayBottomFirst) {
  TempDir dir("bmp");
  Gamma g(1.8f);
  const bytes file = make_bmp(3, 2, pattern);
  ASSERT_EQ(file.size(), 54u + 2 * 12);  // 9 bytes of pixels and 3 fillers per row
  mapped m(dir, "a.bmp", file);
  TEX_image_desc d;
  unsigned char* buf = nullptr;
  ASSERT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGB, 0, 0, d), 1);
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.row_pad, 0);
  EXPECT_EQ(d.format, (uint32_t)GL_RGB);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const unsigned char* p = buf + (y * 3 + x) * 3;
      bgr want = pattern(x, y);
      EXPECT_EQ(p[0], want.r);
      EXPECT_EQ(p[1], want.g);
      EXPECT_EQ(p[2], want.b);
    }
  std::free(buf);
}

TEST(BmpRead, MagentaGreyAndGammaByFormat) {
  TempDir dir("bmp");
  auto px = [](int x, int) -> bgr { return x == 0 ? bgr{255, 0, 255} : bgr{10, 20, 31}; };
  const bytes file = make_bmp(2, 1, px);
  struct Case {
    float gamma;
    int format;
    std::vector<int> want;  // both pixels
  } cases[] = {
      {1.8f, GL_RGBA, {0, 0, 0, 0, 31, 20, 10, 255}},       // magenta: transparent black
      {1.8f, GL_RGB, {255, 0, 255, 31, 20, 10}},            // stays magenta
      {1.8f, GL_ALPHA, {170, 20}},                          // (b + g + r) / 3
      {2.2f, GL_ALPHA, {170, 20}},                          // grey ignores gamma
  };
  for (const Case& c : cases) {
    Gamma g(c.gamma);
    mapped m(dir, "m.bmp", file);
    TEX_image_desc d;
    unsigned char* buf = nullptr;
    ASSERT_EQ(TEX_load_bmp(m.path, m.map, buf, c.format, 0, 0, d), 1);
    for (size_t k = 0; k < c.want.size(); ++k) EXPECT_EQ(buf[k], c.want[k]) << c.format << " " << k;
    std::free(buf);
  }
  // Display gamma 2.2: colours pass through the 1.8 table; magenta is judged on the raw bytes.
  Gamma g(2.2f);
  mapped m(dir, "m.bmp", file);
  TEX_image_desc d;
  unsigned char* buf = nullptr;
  ASSERT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGBA, 0, 0, d), 1);
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], colr.gam_from_18[31]);
  EXPECT_EQ(buf[5], colr.gam_from_18[20]);
  EXPECT_EQ(buf[6], colr.gam_from_18[10]);
  EXPECT_NE(buf[4], 31);
  std::free(buf);
  buf = nullptr;
  ASSERT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGB, 0, 0, d), 1);
  EXPECT_EQ(buf[0], colr.gam_from_18[255]);
  EXPECT_EQ(buf[1], colr.gam_from_18[0]);
  std::free(buf);
}

TEST(BmpRead, PowerOfTwoLayoutMatchesThePngReader) {
  TempDir dir("bmp");
  mapped m(dir, "p.bmp", make_bmp(3, 3, pattern));
  TEX_image_desc d;
  unsigned char* buf = nullptr;
  ASSERT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGBA, 0, 1, d), 1);
  EXPECT_EQ(d.row_pad, 4);  // one pixel of RGBA
  EXPECT_EQ(buf[3 * 4 + 3], 0);         // padding column cleared
  EXPECT_EQ(buf[3 * 16 + 3], 0);        // fourth row cleared
  EXPECT_EQ(buf[2 * 16 + 2 * 4 + 3], 255);
  std::free(buf);
}

// Damaged headers and data: refused (0) or read as far as they go, never a crash or an
// allocation sized by a lying header.
TEST(BmpRead, DamagedFilesAreRefusedOrReadAsFarAsTheyGo) {
  TempDir dir("bmp");
  const bytes good = make_bmp(5, 4, pattern);
  // Cut inside the header: refused. Cut inside the pixels: read as far as it goes.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    mapped m(dir, "cut.bmp", bytes(good.begin(), good.begin() + cut));
    TEX_image_desc d;
    unsigned char* buf = nullptr;
    EXPECT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGB, 0, 1, d), cut < 54 ? 0 : 1) << cut;
    if (cut < 54) {
      EXPECT_EQ(buf, nullptr) << cut;
    }
    std::free(buf);
  }
  struct Case {
    const char* name;
    int32_t w, h;
  } sizes[] = {{"zero width", 0, 4}, {"zero height", 5, 0}, {"negative height", 5, -4},
               {"negative width", -5, 4}, {"huge width", 100000, 1}, {"huge height", 1, 1 << 30}};
  for (const Case& c : sizes) {
    bytes bad = good;
    put32(bad, 18, (uint32_t)c.w);
    put32(bad, 22, (uint32_t)c.h);
    mapped m(dir, "size.bmp", bad);
    TEX_image_desc d;
    unsigned char* buf = nullptr;
    EXPECT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGBA, 0, 1, d), 0) << c.name;
    EXPECT_EQ(buf, nullptr) << c.name;
  }
  // A data offset past the end: every pixel is skipped and the buffer keeps what it held.
  bytes far = good;
  put32(far, 10, 1u << 30);
  mapped m(dir, "far.bmp", far);
  TEX_image_desc d;
  std::vector<unsigned char> mine(5 * 4 * 3, 0x77);
  unsigned char* buf = mine.data();
  EXPECT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGB, 0, 0, d), 1);
  EXPECT_EQ(mine, std::vector<unsigned char>(5 * 4 * 3, 0x77));
}

TEST(BmpRead, CutFileKeepsTheBufferPastTheEnd) {
  TempDir dir("bmp");
  const bytes good = make_bmp(2, 2, pattern);  // rows of 8 bytes
  // Keep the first row and the first pixel of the second.
  mapped m(dir, "half.bmp", bytes(good.begin(), good.begin() + 54 + 8 + 3));
  std::vector<unsigned char> mine(2 * 2 * 3, 0x55);
  unsigned char* buf = mine.data();
  TEX_image_desc d;
  Gamma g(1.8f);
  ASSERT_EQ(TEX_load_bmp(m.path, m.map, buf, GL_RGB, 0, 0, d), 1);
  EXPECT_EQ(mine[6], pattern(0, 1).r);
  EXPECT_EQ(mine[9], 0x55);  // second pixel of the second row lies past the end
}

TEST(BmpReadDeath, WrongDepthCompressionOrFormatEndTheProgram) {
  TempDir dir("bmp");
  mapped depth(dir, "d.bmp", make_bmp(2, 2, pattern, 32));
  mapped comp(dir, "c.bmp", make_bmp(2, 2, pattern, 24, 1));
  mapped fine(dir, "f.bmp", make_bmp(2, 2, pattern));
  TEX_image_desc d;
  unsigned char* buf = nullptr;
  TEX_EXPECT_ALERT_DEATH(TEX_load_bmp(depth.path, depth.map, buf, GL_RGB, 0, 0, d),
                         "Wrong bitmap color depth for texture!");
  TEX_EXPECT_ALERT_DEATH(TEX_load_bmp(comp.path, comp.map, buf, GL_RGB, 0, 0, d),
                         "Bitmap is compressed!");
  TEX_EXPECT_ALERT_DEATH(TEX_load_bmp(fine.path, fine.map, buf, GL_BGRA, 0, 0, d),
                         "Illegal desired format for bmp.");
}

}  // namespace
