// Frames for pixel-exact comparisons: the back buffer read as RGB, its digest, and a PNG of it
// for looking at (no gamma, no conversion).
#pragma once

#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/md5.h"

#include "shell/wins.h"

struct golden_image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows bottom first, as GL reads them
};

// The whole back buffer.
inline bool golden_read_back(golden_image* out) {
  out->width = wins.x_res_now;
  out->height = wins.y_res_now;
  if (out->width <= 0 || out->height <= 0) return false;
  out->rgb.assign(size_t(out->width) * size_t(out->height) * 3, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out->width, out->height, GL_RGB, GL_UNSIGNED_BYTE, out->rgb.data());
  return glGetError() == GL_NO_ERROR;
}

// An 8-bit RGB PNG, top row first as the format wants it; the smallest encoding libpng finds.
inline bool golden_write_png(const std::string& path, const golden_image& img) {
  FILE* f = std::fopen((path + ".part").c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(img.width) * 3;
    for (int y = img.height - 1; y >= 0; --y)
      png_write_row(png, const_cast<unsigned char*>(img.rgb.data() + size_t(y) * stride));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename((path + ".part").c_str(), path.c_str()) != 0) {
    std::remove((path + ".part").c_str());
    return false;
  }
  return true;
}

// "<width>x<height> <MD5 of the RGB bytes>": equal summaries mean equal frames.
inline std::string golden_summary(const golden_image& img) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5UpdateWide(&ctx, img.rgb.data(), img.rgb.size());
  MD5Final(&ctx);
  return std::to_string(img.width) + "x" + std::to_string(img.height) + " " +
         md5_digest_text(ctx.digest);
}

// The list of frames: one "<name> <summary>" per line.
inline bool golden_read_list(const std::string& path, std::map<std::string, std::string>* out) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    const size_t sp = line.find(' ');
    if (sp == std::string::npos) continue;
    (*out)[line.substr(0, sp)] = line.substr(sp + 1);
  }
  return true;
}

inline bool golden_write_list(const std::string& path,
                              const std::vector<std::pair<std::string, std::string>>& frames) {
  std::ofstream out(path, std::ios::trunc);
  for (const auto& f : frames) out << f.first << " " << f.second << "\n";
  return bool(out.flush());
}
