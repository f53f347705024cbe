// What the texture code reads of the OpenGL layer's records (driver capabilities, rendering
// options, the palette's gamma tables), gathered in one place (internal to src/textures).
#pragma once

float tex_display_gamma();                // the palette's display gamma
const unsigned char* tex_gam_from_18();   // 256 entries: authored for 1.8 -> display
const unsigned char* tex_gam_from_22();   // 256 entries: authored for 2.2 -> display
int tex_max_tex_size();                   // driver's largest texture edge
int tex_comp_avail();                     // compressed textures
int tex_clamp_avail();                    // GL_CLAMP_TO_EDGE
int tex_automini_avail();                 // automatic mipmap generation
int tex_aniso_avail();                    // anisotropic filtering
int tex_subtex_avail();                   // sub-image updates
int tex_combine_avail();                  // GL_COMBINE environments
int tex_texture_rg();                     // one- and two-channel formats
int tex_comp_texes();                     // "reno/comp_texes": prefer DDS files
int tex_res_setting();                    // texture-resolution setting 0..5
int tex_unit_count();                     // texture units the driver offers
int& tex_num_units();                     // units OGL_setstate left enabled
// glCompressedTexImage2DARB through the driver's entry point.
void tex_compressed_tex_image_2d(unsigned target, int level, unsigned internal_format, int width,
                                 int height, int border, int image_size, const void* data);
// Frame-buffer term of the video-memory total: screen width x height x bits per pixel / 8.
int tex_screen_bytes();
