// DDS header reading (kinds, mip flags, gamma, short files) and DXT1/DXT5 writing.
#include <gtest/gtest.h>

#include <squish.h>

#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include "textures/tex_dds.h"
#include "textures/tex_dxt.h"
#include "textures/tex_fixture.h"

namespace {

using namespace texfix;

// Per the cases below, has_mips needs both kMipFlags in the header flags and kMipCaps in caps1,
// and gamma reads 1.8 only with kGammaCaps set.
const uint32_t kMipFlags = 0x20000, kMipCaps = 0x400000, kGammaCaps = 0x8;

TEST(DdsRead, HeaderCases) {
  TempDir dir("dds");
  struct Case {
    const char* name;
    const char* fourcc;
    uint32_t pflags, hflags, caps1;
    int ok;
    uint32_t format;
    int has_mips;
    float gamma;
  } cases[] = {
      {"dxt1", "DXT1", 0x4, 0, 0x1000, 1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 2.2f},
      {"dxt3", "DXT3", 0x4, 0, 0, 1, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 2.2f},
      {"dxt5 with chain", "DXT5", 0x4, kMipFlags, kMipCaps | kGammaCaps, 1,
       GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 1, 1.8f},
      {"count flag without caps bit", "DXT5", 0x4, kMipFlags, 0x1000, 1,
       GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 2.2f},
      {"caps bit without count flag", "DXT5", 0x4, 0, kMipCaps, 1,
       GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 2.2f},
      {"rgb flag with alpha wins over fourcc", "DXT5", 0x4 | 0x40 | 0x1, 0, 0, 1, GL_BGRA, 0, 2.2f},
      {"rgb flag", nullptr, 0x40, 0, 0, 1, GL_BGR, 0, 2.2f},
      {"dxt2", "DXT2", 0x4, 0, 0, 0, 0, 0, 0},
      {"dxt4", "DXT4", 0x4, 0, 0, 0, 0, 0, 0},
      {"neither flag", "DXT1", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The 512 data bytes are more than any 8x8 chain needs, so only the header decides each case.
    mapped m(dir, "c.dds", make_dds(8, 8, c.fourcc, c.pflags, c.hflags, c.caps1, 8 * 8 * 4 * 2));
    const unsigned char* data = nullptr;
    TEX_image_desc d;
    float gamma = 0;
    ASSERT_EQ(TEX_load_dds(m.path, m.map, data, d, gamma), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(d.format, c.format) << c.name;
    EXPECT_EQ(d.width, 8);
    EXPECT_EQ(d.height, 8);
    EXPECT_EQ(d.row_pad, 0);
    EXPECT_EQ(d.has_mips, c.has_mips) << c.name;
    EXPECT_FLOAT_EQ(gamma, c.gamma) << c.name;
    // The pixel data points into the mapping just past the 128-byte header; nothing is copied.
    EXPECT_EQ(data, reinterpret_cast<const unsigned char*>(m.map.begin) + 128);
  }
}

TEST(DdsRead, ShortFilesAndLyingSizesAreRefused) {
  TempDir dir("dds");
  // A 16 x 8 DXT1 chain: 64 + 16 + 8 + 8 + 8 bytes (16x8, 8x4, 4x2, 2x1, 1x1).
  const size_t chain = 64 + 16 + 8 + 8 + 8;
  const bytes good = make_dds(16, 8, "DXT1", 0x4, kMipFlags, kMipCaps, chain);
  // Every prefix is refused, down to one byte short of the last 1x1 block.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    mapped m(dir, "cut.dds", bytes(good.begin(), good.begin() + cut));
    const unsigned char* data = nullptr;
    TEX_image_desc d;
    float gamma = 0;
    EXPECT_EQ(TEX_load_dds(m.path, m.map, data, d, gamma), 0) << cut;
  }
  {
    mapped m(dir, "whole.dds", good);
    const unsigned char* data = nullptr;
    TEX_image_desc d;
    float gamma = 0;
    EXPECT_EQ(TEX_load_dds(m.path, m.map, data, d, gamma), 1);
  }
  struct Case {
    const char* name;
    uint32_t w, h;
  } sizes[] = {{"zero width", 0, 8}, {"zero height", 16, 0}, {"huge", 0x80000000u, 8},
               {"claims more", 1024, 1024}};
  for (const Case& c : sizes) {
    bytes bad = good;
    // Width sits at offset 16 and height at offset 12 of the header.
    put32(bad, 16, c.w);
    put32(bad, 12, c.h);
    mapped m(dir, "size.dds", bad);
    const unsigned char* data = nullptr;
    TEX_image_desc d;
    float gamma = 0;
    EXPECT_EQ(TEX_load_dds(m.path, m.map, data, d, gamma), 0) << c.name;
  }
}

struct Saved {
  bytes file;
  uint32_t mips() const { return get32(file, 28); }
  std::string fourcc() const { return std::string(file.begin() + 84, file.begin() + 88); }
};

// A failed save is recorded, and the test goes on with whatever file is there.
Saved save(const TempDir& dir, const TEX_image_desc& d, const bytes& px) {
  const std::string path = dir / "out.dds";
  EXPECT_TRUE(TEX_save_dds(path, px.data(), d));
  return {read_file(path)};
}

TEX_image_desc dds_desc(uint32_t f, int w, int h, int pad = 0) {
  TEX_image_desc d;
  d.format = f;
  d.width = w;
  d.height = h;
  d.row_pad = pad;
  return d;
}

TEST(DdsWrite, HeaderAndLevelSizes) {
  TempDir dir("dds");
  Saved a = save(dir, dds_desc(GL_RGBA, 4, 4), bytes(4 * 4 * 4, 200));
  EXPECT_EQ(a.fourcc(), "DXT5");
  // Levels 4x4, 2x2 and 1x1 each fit one 16-byte DXT5 block: 48 bytes after the header.
  EXPECT_EQ(a.mips(), 3u);
  EXPECT_EQ(a.file.size(), 128u + 48);
  EXPECT_EQ(get32(a.file, 4), 124u);
  EXPECT_EQ(get32(a.file, 8), 0xA1007u);
  EXPECT_EQ(get32(a.file, 20), 16u);  // linear size of the top level
  EXPECT_EQ(get32(a.file, 108), 0x401008u);

  Saved b = save(dir, dds_desc(GL_RGB, 8, 2), bytes(8 * 2 * 3, 50));
  EXPECT_EQ(b.fourcc(), "DXT1");
  EXPECT_EQ(b.mips(), 4u);  // 8x2, 4x1, 2x1, 1x1
  // DXT1 blocks are 8 bytes per 4x4 tile; the 8x2 top level spans two tiles, 16 bytes, and each
  // smaller level one tile.
  EXPECT_EQ(b.file.size(), 128u + 16 + 8 + 8 + 8);

  // What we write, we read back as a complete chain.
  TempDir again("dds");
  mapped m(again, "back.dds", b.file);
  const unsigned char* data = nullptr;
  TEX_image_desc d;
  float gamma = 0;
  ASSERT_EQ(TEX_load_dds(m.path, m.map, data, d, gamma), 1);
  EXPECT_EQ(d.has_mips, 1);
  // The caps written (0x401008) include kGammaCaps, so the reader reports 1.8.
  EXPECT_FLOAT_EQ(gamma, 1.8f);
}

TEST(DdsWrite, RowsGoTopFirstAndNarrowImagesAverageRowPairs) {
  TempDir dir("dds");
  // 1 x 4 RGBA, bottom-first rows of grey 0, 40, 80, 120 with 4 pad bytes each.
  bytes px;
  for (int v : {0, 40, 80, 120}) {
    for (int k = 0; k < 3; ++k) px.push_back((unsigned char)v);
    px.push_back(255);
    for (int k = 0; k < 4; ++k) px.push_back(0xEE);
  }
  Saved s = save(dir, dds_desc(GL_RGBA, 1, 4, 4), px);
  ASSERT_EQ(s.mips(), 3u);  // 1x4, 1x2, 1x1
  auto decode = [&](size_t offset, int w, int h) {
    bytes rgba((size_t)w * h * 4);
    // Each level here is a single block, at offsets 128, 144 and 160.
    squish::DecompressImage(rgba.data(), w, h, s.file.data() + offset, squish::kDxt5);
    return rgba;
  };
  bytes top = decode(128, 1, 4);
  // The last input row (120) is the picture's top, and DXT5 is lossy, hence the tolerance.
  EXPECT_NEAR(top[0], 120, 8);  // file rows top first: the picture's top row
  EXPECT_NEAR(top[12], 0, 8);
  bytes mid = decode(128 + 16, 1, 2);
  EXPECT_NEAR(mid[0], 100, 8);  // (120 + 80) / 2
  EXPECT_NEAR(mid[4], 20, 8);
  bytes last = decode(128 + 32, 1, 1);
  // The 1x1 level averages the 1x2 one: (100 + 20) / 2 = 60.
  EXPECT_NEAR(last[0], 60, 8);
}

// Files of this process may not grow past `bytes`: a write past it fails as on a full disk.
void limit_file_size(rlim_t bytes) {
  // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the process.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = {bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &lim);
}

TEST(DdsWrite, FailuresLeaveNoFile) {
  TempDir dir("dds");
  bytes px(64 * 64 * 4, 1);
  EXPECT_FALSE(TEX_save_dds(dir / "missing/x.dds", px.data(), dds_desc(GL_RGBA, 64, 64)));
  // The block compressor runs OpenMP threads, which a plain fork does not carry over: the
  // full-disk case runs in a freshly started copy of this test instead.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string target = dir / "x.dds";
  // The child exits 0 only when the save reported failure under the 1000-byte limit.
  EXPECT_EXIT(
      {
        limit_file_size(1000);
        _exit(TEX_save_dds(target, px.data(), dds_desc(GL_RGBA, 64, 64)) ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_TRUE(read_file(target).empty());
  std::string left;
  run_command("ls -A '" + dir.path + "'", &left);
  // The folder must be empty: no partial output and no temporary file left by the failed save.
  EXPECT_EQ(left, "");
}

TEST(DdsWriteDeath, OnlyRgbAndRgbaCanBeSaved) {
  TempDir dir("dds");
  bytes px(16);
  // Only RGB and RGBA have a DXT kind; GL_ALPHA ends the program through rel_assert.
  TEX_EXPECT_ALERT_DEATH(TEX_save_dds(dir / "x.dds", px.data(), dds_desc(GL_ALPHA, 4, 4)),
                         "rel_assert Error!");
}

}  // namespace
