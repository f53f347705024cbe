// PNG reading (transformations, layout, gamma, comments), writing, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "gl/colr.h"
#include "runtime/globals.h"
#include "support/file_size_limit.h"
#include "textures/tex_fixture.h"
#include "textures/tex_png.h"

namespace {

using namespace texfix;

// Holds the result of one TEX_load_png call: ok is the loader's return value, and px is a copy of
// the returned buffer, so decode can free the original.
struct Decoded {
  int ok = 0;
  TEX_image_desc desc;
  OGL_normal_mode nm = normal_mode_unknown;
  bytes px;  // the buffer, sized from the descriptor
};

// Bytes per pixel for the formats the loader returns: 4 for GL_RGBA, 3 for GL_RGB, 2 for GL_RG.
// Every other format, GL_ALPHA included, counts as 1.
int bpp_of(uint32_t f) { return f == GL_RGBA ? 4 : f == GL_RGB ? 3 : f == GL_RG ? 2 : 1; }

// Writes the file as in.png under dir, maps it, and loads it through TEX_load_png. It then copies
// as many rows as the loader laid out and frees the loader's buffer.
Decoded decode(const TempDir& dir, const bytes& file, int format, int alpha_mode, int gamma = 0,
               int pow2 = 0, int pad_to = 0) {
  mapped m(dir, "in.png", file);
  Decoded d;
  unsigned char* buf = nullptr;
  d.ok = TEX_load_png(m.path, m.map, buf, format, pad_to, pow2, alpha_mode, gamma, d.desc, &d.nm);
  if (d.ok && buf) {
    int rows = d.desc.height;
    // With pow2 the buffer holds rows up to the next power of two, so a height of 60 copies 64
    // rows. The 1x1 case stays at 1.
    if (pow2) {
      rows = 1;
      while (rows < d.desc.height) rows <<= 1;
    }
    // Stride is the pixel bytes of one row plus the descriptor's row_pad. For example, RGB at
    // width 3 with pad 15 gives 24.
    const size_t stride = (size_t)bpp_of(d.desc.format) * d.desc.width + d.desc.row_pad;
    d.px.assign(buf, buf + stride * rows);
  }
  // On failure buf is still null, and std::free of a null pointer does nothing.
  std::free(buf);
  return d;
}

// Pixel (x, y) of a decoded buffer, y from the bottom.
const unsigned char* at(const Decoded& d, int x, int y) {
  // Buffer rows run bottom-first, so y = 0 is the last row of the file.
  const size_t stride = (size_t)bpp_of(d.desc.format) * d.desc.width + d.desc.row_pad;
  return d.px.data() + y * stride + (size_t)x * bpp_of(d.desc.format);
}


TEST(PngRead, TransformationCases) {
  TempDir dir("png");
  struct Case {
    const char* name;
    png_shape shape;
    int format, alpha_mode;
    uint32_t want_format;
    // Expected bytes of the top-left file pixel (bottom row of the buffer's picture).
    std::vector<int> top_left;
  };
  // Every case uses a 3 x 2 picture. Only the colour type, bit depth, tRNS and interlacing vary.
  auto shape = [](int type, int depth, bool trns = false, bool interlace = false) {
    png_shape s;
    s.width = 3;
    s.height = 2;
    s.color_type = type;
    s.bit_depth = depth;
    s.trns = trns;
    s.interlace = interlace;
    return s;
  };
  // Forces file pixel (0, 0) to all zeros; other samples follow the formula, e.g. x = 1, y = 0, c
  // = 2 gives 40 + 120 = 160. The tRNS case expects that pixel to come out as 0, 0, 0 with alpha
  // 0.
  auto zero_sample = [](png_shape s) {
    s.sample = [](int x, int y, int c) { return x == 0 && y == 0 ? 0 : (x * 40 + y * 7 + c * 60) & 255; };
    return s;
  };
  std::vector<Case> cases = {
      {"rgb keeps rgb", shape(PNG_COLOR_TYPE_RGB, 8), GL_RGB, png_alpha_keep, GL_RGB, {0, 60, 120}},
      {"rgb asked rgba gets filler", shape(PNG_COLOR_TYPE_RGB, 8), GL_RGBA, png_alpha_keep, GL_RGBA,
       {0, 60, 120, 255}},
      {"rgba asked rgb drops alpha", shape(PNG_COLOR_TYPE_RGBA, 8), GL_RGB, png_alpha_keep, GL_RGB,
       {0, 60, 120}},
      {"rgb + tRNS follows to rgba", zero_sample(shape(PNG_COLOR_TYPE_RGB, 8, true)), GL_RGB,
       png_alpha_follow, GL_RGBA, {0, 0, 0, 0}},
      {"rgba asked rgba follows without alpha", shape(PNG_COLOR_TYPE_RGB, 8), GL_RGBA,
       png_alpha_follow, GL_RGB, {0, 60, 120}},
      {"grey auto gives alpha", shape(PNG_COLOR_TYPE_GRAY, 8), GL_RGB, png_alpha_auto, GL_ALPHA,
       {0}},
      {"rgba auto gives rgba", shape(PNG_COLOR_TYPE_RGBA, 8), GL_RGB, png_alpha_auto, GL_RGBA,
       {0, 60, 120, 180}},
      {"grey asked rgb expands", shape(PNG_COLOR_TYPE_GRAY, 8), GL_RGB, png_alpha_keep, GL_RGB,
       {0, 0, 0}},
      {"grey+alpha asked alpha", shape(PNG_COLOR_TYPE_GRAY_ALPHA, 8), GL_ALPHA, png_alpha_keep,
       GL_ALPHA, {0}},
      {"16-bit rgba strips to 8", shape(PNG_COLOR_TYPE_RGBA, 16), GL_RGBA, png_alpha_keep, GL_RGBA,
       {0, 60, 120, 180}},
      {"palette expands", shape(PNG_COLOR_TYPE_PALETTE, 8), GL_RGB, png_alpha_keep, GL_RGB,
       {0, 0, 0}},
      {"4-bit grey scales to 8 bits", shape(PNG_COLOR_TYPE_GRAY, 4), GL_ALPHA, png_alpha_keep,
       GL_ALPHA, {0}},
      {"interlaced rgb", shape(PNG_COLOR_TYPE_RGB, 8, false, true), GL_RGB, png_alpha_keep, GL_RGB,
       {0, 60, 120}},
      {"rg keeps red and green", shape(PNG_COLOR_TYPE_RGB, 8), GL_RG, png_alpha_keep, GL_RG,
       {0, 60}},
  };
  // Each case checks the format actually produced, the size, that no mips are reported, and the
  // top-left file pixel. With height 2, that pixel sits in buffer row 1.
  for (const Case& c : cases) {
    Decoded d = decode(dir, make_png(c.shape), c.format, c.alpha_mode);
    ASSERT_EQ(d.ok, 1) << c.name;
    EXPECT_EQ(d.desc.format, c.want_format) << c.name;
    EXPECT_EQ(d.desc.width, 3);
    EXPECT_EQ(d.desc.height, 2);
    EXPECT_EQ(d.desc.has_mips, 0);
    const unsigned char* p = at(d, 0, 1);  // file row 0 is buffer row height - 1
    for (size_t k = 0; k < c.top_left.size(); ++k) EXPECT_EQ(p[k], c.top_left[k]) << c.name << k;
    // Any load that ends in GL_ALPHA must report the alpha normal mode.
    if (c.want_format == GL_ALPHA) {
      EXPECT_EQ(d.nm, normal_mode_alpha) << c.name;
    }
  }
}

// Low and high bit depths are both brought to 8 bits. A 4-bit 15 becomes 255 (15 * 17), and a
// 16-bit v * 257 is stripped back to v.
TEST(PngRead, SixteenBitAndLowDepthValuesScale) {
  TempDir dir("png");
  png_shape s;
  s.width = 2;
  s.height = 1;
  s.color_type = PNG_COLOR_TYPE_GRAY;
  s.bit_depth = 4;
  s.sample = [](int x, int, int) { return x == 0 ? 0 : 15; };
  Decoded d = decode(dir, make_png(s), GL_ALPHA, png_alpha_keep);
  EXPECT_EQ(d.px[0], 0);
  EXPECT_EQ(d.px[1], 255);  // 4-bit 15 -> 255

  s.bit_depth = 16;
  s.sample = [](int x, int, int) { return x == 0 ? 10 : 200; };  // written as v * 257
  d = decode(dir, make_png(s), GL_ALPHA, png_alpha_keep);
  EXPECT_EQ(d.px[0], 10);
  EXPECT_EQ(d.px[1], 200);
}

// A 100 x 60 picture grows to 128 x 64. The row pad is (128 - 100) * 4 = 112, and the pad_to value
// of 300 has no effect while pow2 is on.
TEST(PngRead, PowerOfTwoPaddingLaysThePictureBottomLeft) {
  TempDir dir("png");
  png_shape s;
  s.width = 100;
  s.height = 60;
  s.color_type = PNG_COLOR_TYPE_RGBA;
  s.sample = [](int, int, int) { return 200; };
  Decoded d = decode(dir, make_png(s), GL_RGBA, png_alpha_keep, 0, 1, /*pad_to ignored*/ 300);
  ASSERT_EQ(d.ok, 1);
  EXPECT_EQ(d.desc.row_pad, 112);  // (128 - 100) * 4
  ASSERT_EQ(d.px.size(), 128u * 64 * 4);
  EXPECT_EQ(at(d, 0, 0)[0], 200);
  EXPECT_EQ(at(d, 99, 59)[3], 200);
  EXPECT_EQ(at(d, 100, 0)[0], 0);    // padding columns cleared
  EXPECT_EQ(at(d, 0, 60)[0], 0);     // rows above the picture cleared
  EXPECT_EQ(at(d, 127, 63)[3], 0);

  // Without power-of-two enlargement a width to pad to sets the pad.
  s.width = 3;
  // Without pow2, pad_to 8 on a 3-wide RGB row gives (8 - 3) * 3 = 15 pad bytes.
  s.height = 1;
  d = decode(dir, make_png(s), GL_RGB, png_alpha_keep, 0, 0, 8);
  EXPECT_EQ(d.desc.row_pad, 15);
}

// The file's top row (10) ends up last in the buffer.
TEST(PngRead, RowsComeBottomFirst) {
  TempDir dir("png");
  png_shape s;
  s.width = 1;
  s.height = 3;
  s.color_type = PNG_COLOR_TYPE_GRAY;
  s.sample = [](int, int y, int) { return 10 * (y + 1); };  // file top row 10, bottom 30
  Decoded d = decode(dir, make_png(s), GL_ALPHA, png_alpha_keep);
  EXPECT_EQ(d.px, (bytes{30, 20, 10}));
}

// A file without gAMA is treated as authored for 1.8 on a 2.2 display. That gives an exponent of 1
// / ((1/1.8) * 2.2) ≈ 0.818, so 128 maps to about 145. A file gamma of 1/2.2 gives exponent 1 and
// leaves 128 unchanged.
TEST(PngRead, GammaCorrectsFromTheFileGammaOrOneOverOnePointEight) {
  TempDir dir("png");
  // The expected values assume this display gamma.
  ASSERT_FLOAT_EQ(colr.gamma, 2.2f);
  auto grey128 = [](double file_gamma) {
    png_shape s;
    s.width = s.height = 1;
    s.color_type = PNG_COLOR_TYPE_RGB;
    s.gamma = file_gamma;
    s.sample = [](int, int, int) { return 128; };
    return make_png(s);
  };
  const int expect_18 = (int)std::lround(255 * std::pow(128 / 255.0, 1 / ((1 / 1.8) * 2.2)));
  struct Case {
    double file_gamma;
    int gamma_flag, format;
    int want;
  } cases[] = {
      {0, 1, GL_RGB, expect_18},       // no gAMA: authored for 1.8
      {1 / 2.2, 1, GL_RGB, 128},       // authored for the display already
      {0, 0, GL_RGB, 128},             // gamma flag off
      {0, 1, GL_ALPHA, 128},           // alpha results are never corrected
  };
  for (const Case& c : cases) {
    Decoded d = decode(dir, grey128(c.file_gamma), c.format, png_alpha_keep, c.gamma_flag);
    ASSERT_EQ(d.ok, 1);
    EXPECT_NEAR(d.px[0], c.want, 1) << c.file_gamma << " " << c.gamma_flag;
  }
}

// The cases show the rules for the normal hint. The keyword matches in any case ("COMMENT",
// "comment"), and the value is searched as a substring. An empty comment is skipped, only the
// first non-empty comment counts, and other keywords such as Title are ignored. With no text at
// all, the plain mode is reported.
TEST(PngRead, OnlyTheFirstNonEmptyCommentGivesTheNormalHint) {
  TempDir dir("png");
  using texts = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    texts t;
    OGL_normal_mode want;
  } cases[] = {
      {{}, normal_mode_plain},
      {{{"Comment", "NORMAL_SEPARATE_ALPHA"}}, normal_mode_separate_alpha},
      {{{"COMMENT", "x NORMAL_HIGH_PRECISION y"}}, normal_mode_high_precision},
      {{{"Comment", ""}, {"comment", "NORMAL_HIGH_PRECISION"}}, normal_mode_high_precision},
      {{{"Comment", "plain"}, {"Comment", "NORMAL_SEPARATE_ALPHA"}}, normal_mode_plain},
      {{{"Title", "NORMAL_SEPARATE_ALPHA"}}, normal_mode_plain},
  };
  for (const Case& c : cases) {
    png_shape s;
    s.texts = c.t;
    Decoded d = decode(dir, make_png(s), GL_RGB, png_alpha_keep);
    ASSERT_EQ(d.ok, 1);
    EXPECT_EQ(d.nm, c.want) << (c.t.empty() ? "" : c.t.back().second);
  }
}

// An empty file, a seven-byte signature, a bitmap header and plain text must each return 0 and
// leave buf null.
TEST(PngRead, ShortOrForeignDataFailsQuietly) {
  TempDir dir("png");
  struct Case {
    const char* name;
    bytes data;
  } cases[] = {
      {"empty", {}},
      {"seven bytes of signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a}},
      {"a bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
  };
  for (const Case& c : cases) {
    mapped m(dir, "x.png", c.data);
    TEX_image_desc desc;
    unsigned char* buf = nullptr;
    EXPECT_EQ(TEX_load_png(m.path, m.map, buf, GL_RGB, 0, 0, 0, 0, desc, nullptr), 0) << c.name;
    EXPECT_EQ(buf, nullptr);
  }
  // A default-constructed map with a path that does not exist must also give 0.
  xmap_class none;
  TEX_image_desc desc;
  unsigned char* buf = nullptr;
  EXPECT_EQ(TEX_load_png("missing", none, buf, GL_RGB, 0, 0, 0, 0, desc, nullptr), 0);
}

// Every cut of a valid file, and a flipped byte at every position of its first 100 bytes,
// fails or decodes: never a crash, never a write outside the buffer (run under ASan too).
TEST(PngRead, DamagedFilesFailWithoutCrashing) {
  // The picture is 9 x 7 RGBA and carries a comment, so the text chunk is damaged too.
  TempDir dir("png");
  png_shape s;
  s.width = 9;
  s.height = 7;
  s.color_type = PNG_COLOR_TYPE_RGBA;
  s.texts = {{"Comment", "NORMAL_SEPARATE_ALPHA"}};
  const bytes good = make_png(s);
  // The image is complete once its data is; only the 12-byte end chunk may be missing.
  const size_t end_chunk = good.size() - 12;
  // A cut anywhere before the 12-byte end chunk must fail with a null buffer. Cuts inside that
  // chunk may decode, so the buffer is freed either way.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    mapped m(dir, "cut.png", bytes(good.begin(), good.begin() + cut));
    TEX_image_desc desc;
    unsigned char* buf = nullptr;
    const int r = TEX_load_png(m.path, m.map, buf, GL_RGBA, 0, 1, 0, 1, desc, nullptr);
    if (cut < end_chunk) {
      EXPECT_EQ(r, 0) << cut;
      EXPECT_EQ(buf, nullptr) << cut;
    }
    std::free(buf);
  }
  // Flips start at byte 8, after the signature, and XOR each byte with 0x5A. If a damaged file
  // still decodes, it must report the original 9 * 7 = 63 pixels.
  for (size_t pos = 8; pos < 100 && pos < good.size(); ++pos) {
    bytes bad = good;
    bad[pos] ^= 0x5A;
    mapped m(dir, "flip.png", bad);
    TEX_image_desc desc;
    unsigned char* buf = nullptr;
    int r = TEX_load_png(m.path, m.map, buf, GL_RGBA, 0, 1, 0, 1, desc, nullptr);
    if (r) {
      EXPECT_EQ(desc.width * desc.height, 63) << pos;
    }
    std::free(buf);
  }
}

// The global scratch_array is pointed at local storage of SCRATCH_ARRAY_BYTES, and buf starts out
// equal to it. A picture too large for it must fail and leave buf unchanged. The global is
// restored at the end; EXPECT failures do not abort the test, so the restore always runs.
TEST(PngRead, ScratchImageIsNotOverrun) {
  TempDir dir("png");
  png_shape s;
  s.width = 4096;
  s.height = 1025;  // 4096 x 1025 x 4 bytes is more than the scratch image holds
  s.color_type = PNG_COLOR_TYPE_GRAY;
  s.sample = [](int, int, int) { return 0; };
  mapped m(dir, "big.png", make_png(s));
  std::vector<unsigned char> storage(SCRATCH_ARRAY_BYTES);
  unsigned char* saved = scratch_array;
  scratch_array = storage.data();
  unsigned char* buf = scratch_array;
  TEX_image_desc desc;
  EXPECT_EQ(TEX_load_png(m.path, m.map, buf, GL_RGBA, 0, 0, 0, 0, desc, nullptr), 0);
  EXPECT_EQ(buf, scratch_array);
  scratch_array = saved;
}

// ---------------------------------------------------------------- writing

TEST(PngWrite, RoundTripsEveryFormatWithPaddedRows) {
  // Each format is saved with 3 pad bytes per row. It is read back with pad_to = 5 + 3 / bpp: 6
  // for RGB, 5 for RGBA and 8 for ALPHA. The comparison indexes the source with its own 3-byte pad
  // and the result through at() with the read-back stride, so the two layouts may differ.
  TempDir dir("png");
  for (uint32_t fmt : {GL_RGB, GL_RGBA, GL_ALPHA}) {
    const int bpp = bpp_of(fmt);
    TEX_image_desc d;
    d.format = fmt;
    d.width = 5;
    d.height = 3;
    d.row_pad = 3;
    bytes px((size_t)(bpp * 5 + 3) * 3);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)(i * 11);
    const std::string path = dir / "out.png";
    ASSERT_TRUE(TEX_save_png(path, d, px.data()));
    Decoded back = decode(dir, read_file(path), (int)fmt, png_alpha_keep, 0, 0, 5 + 3 / bpp);
    ASSERT_EQ(back.ok, 1);
    EXPECT_EQ(back.desc.width, 5);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        for (int k = 0; k < bpp; ++k)
          EXPECT_EQ(at(back, x, y)[k], px[(size_t)y * (bpp * 5 + 3) + x * bpp + k])
              << fmt << " " << x << "," << y;
  }
}

// Buffer row 1 (7 to 12) must become the file's top row, and the 0xEE pad bytes must not be
// written.
TEST(PngWrite, TopRowIsTheBuffersLastRowAndGammaIsRecorded) {
  TempDir dir("png");
  TEX_image_desc d;
  d.format = GL_RGB;
  d.width = 2;
  d.height = 2;
  d.row_pad = 2;
  const bytes px = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  const std::string path = dir / "two.png";
  ASSERT_TRUE(TEX_save_png(path, d, px.data()));
  // Read it back with libpng directly: rows of 6 bytes, top first, gAMA = 1/2.2.
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  img.format = PNG_FORMAT_RGB;
  bytes raw(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, raw.data(), 0, nullptr));
  EXPECT_EQ(raw, (bytes{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
  const bytes file = read_file(path);
  const std::string s(file.begin(), file.end());
  const size_t g = s.find("gAMA");
  ASSERT_NE(g, std::string::npos);
  // The gAMA value follows the four type bytes, big-endian, scaled by 100000. 1/2.2 gives 45454.5,
  // which is why a tolerance of 1 is allowed.
  const uint32_t gama = (file[g + 4] << 24) | (file[g + 5] << 16) | (file[g + 6] << 8) | file[g + 7];
  EXPECT_NEAR(gama, 45455u, 1u);
}

// Returns true when the folder holds nothing but . and .. and name, so an empty name means an
// empty folder. It returns false if the folder cannot be opened.
bool folder_has_only(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool only = true;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != ".." && n != name) only = false;
  }
  closedir(d);
  return only;
}

TEST(PngWrite, FailedWritesLeaveNoFileAndSayFalse) {
  TempDir dir("png");
  TEX_image_desc d;
  d.format = GL_RGB;
  d.width = d.height = 256;
  bytes px(256 * 256 * 3);
  // Multiplying by a large odd constant scrambles the bytes. This keeps the 256 x 256 RGB file
  // large enough to hit the 4096-byte limit used below.
  for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)(i * 2654435761u >> 13);
  // Saving into a folder that does not exist must return false and create nothing.
  EXPECT_FALSE(TEX_save_png(dir / "no/such/folder/x.png", d, px.data()));
  EXPECT_TRUE(folder_has_only(dir.path, ""));

  // A disk that fills up part-way: the old picture stays whole and no temporary file is left.
  const std::string target = dir / "keep.png";
  TEX_image_desc small = d;
  small.width = small.height = 2;
  ASSERT_TRUE(TEX_save_png(target, small, px.data()));
  const bytes before = read_file(target);
  // The save runs under a 4096-byte file size limit, and the lambda turns a false return into exit
  // status 0. Afterwards the earlier 2 x 2 file must be byte for byte the same, and no other file
  // may be left in the folder.
  EXPECT_EQ(exit_status_under_file_size_limit(4096, [&] {
              return TEX_save_png(target, d, px.data()) ? 1 : 0;
            }),
            0);
  EXPECT_EQ(read_file(target), before);
  EXPECT_TRUE(folder_has_only(dir.path, "keep.png"));
}

// GL_BGRA is accepted by TEX_flip_y but not by the PNG writer, which raises this alert.
TEST(PngWriteDeath, UnknownFormatIsACallersError) {
  TempDir dir("png");
  TEX_image_desc d;
  d.format = GL_BGRA;
  d.width = d.height = 1;
  bytes px(4);
  TEX_EXPECT_ALERT_DEATH(TEX_save_png(dir / "x.png", d, px.data()),
                         "Illegal pixel format for png-write.");
}

// write_png_to_disk takes its pixels from scratch_array, here 12 bytes for 2 x 2 RGB. The decoded
// buffer must match those bytes in the same order.
TEST(PngWrite, ScratchImageScreenshot) {
  TempDir dir("png");
  std::vector<unsigned char> storage(64);
  unsigned char* saved = scratch_array;
  scratch_array = storage.data();
  for (int i = 0; i < 12; ++i) scratch_array[i] = (unsigned char)(i * 20);
  EXPECT_TRUE(write_png_to_disk(dir / "shot.png", 2, 2, 3));
  scratch_array = saved;
  Decoded d = decode(dir, read_file(dir / "shot.png"), GL_RGB, png_alpha_keep);
  ASSERT_EQ(d.ok, 1);
  EXPECT_EQ(d.px, (bytes{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220}));
}

}  // namespace
