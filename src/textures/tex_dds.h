// DDS files: reading the header of a DXT1/DXT3/DXT5 or plain BGR/BGRA file (the data stays in
// the mapped file, top row first) and writing RGB/RGBA images as DXT1/DXT5 with a full mip chain.
// Any thread; no shared state.
#pragma once

#include <cstdint>
#include <string>

#include "textures/tex_image.h"

class xmap_class;

// The 124-byte header that follows the "DDS " magic, little-endian on disk.
struct DDSURFACEDESC2 {
  uint32_t dwSize;
  uint32_t dwFlags;
  uint32_t dwHeight;
  uint32_t dwWidth;
  uint32_t dwLinearSize;
  uint32_t dwDepth;
  uint32_t dwMipMapCount;
  uint32_t dwReserved1[11];
  struct {
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwFourCC;
    uint32_t dwRGBBitCount;
    uint32_t dwRBitMask, dwGBitMask, dwBBitMask, dwABitMask;
  } ddpfPixelFormat;
  struct {
    uint32_t dwCaps1, dwCaps2, dwCaps3, dwCaps4;
  } ddsCaps;
  uint32_t dwReserved2;
};
static_assert(sizeof(DDSURFACEDESC2) == 124, "DDS header layout");

// Checks the header and fills desc (format, width, height, row_pad 0, has_mips), gamma (1.8 when
// the file carries the gamma marker, else 2.2) and data (start of the pixel data inside the map,
// which must stay open while it is used). Returns 1 for a DDS of a supported kind whose file holds
// every byte its levels need; 0 otherwise (wrong magic, unknown FourCC, neither FourCC nor RGB
// flag, a file shorter than its header, sizes of 0 or above 32768, data cut short), and then the
// outputs are not to be used. Never alerts.
int TEX_load_dds(const std::string& path, xmap_class& map, const unsigned char*& data,
                 TEX_image_desc& desc, float& gamma);

// Compresses bottom-first GL_RGB (to DXT1) or GL_RGBA (to DXT5) pixels with desc.row_pad into a
// DDS file with every level down to 1 x 1. The path is made full first; the file is written under
// a temporary name and renamed into place once every write and the close succeeded; false (and
// no file left) otherwise. Another format is a caller's error: crash alert.
bool TEX_save_dds(const std::string& path, const unsigned char* pixels, const TEX_image_desc& desc);
