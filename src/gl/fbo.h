// Render-to-texture targets: between begin_render and end_render everything drawn lands in a
// texture of the texture manager, through a framebuffer object when the driver has them, or by
// drawing into the window and copying the result into the texture at the end (the copy path).
// A target may also be a G-buffer of four colour textures, may carry a depth texture or depth
// and stencil renderbuffers, and can be blitted into another target or into the window.
//
// mTypeNow and mObjNow tell the alert and the legacy shader what is being drawn into.
//
// Threads: main thread only, with the main context current.
#pragma once

#include <GL/gl.h>

#include <string>

#include "runtime/stats.h"

// Constructor options.
enum {
  fbo_opt_depth_rb = 1,    // make a depth renderbuffer when none is given
  fbo_opt_stencil_rb = 2,  // make a packed depth-and-stencil renderbuffer when none is given
  fbo_opt_gbuffer = 4,     // four colour textures at the reference and the three after it
  fbo_opt_depth_tex = 8,   // a depth texture at the reference after the colour one
};

class OGL_framebuffer {
 public:
  unsigned mFBO = 0;       // framebuffer object, 0 when none was made
  unsigned mDepthRB = 0;   // depth renderbuffer (given or made), 0 for none
  unsigned mStencilRB = 0; // packed depth-and-stencil renderbuffer (given or made), 0 for none
  int mOldFBO = 0;         // framebuffer binding when the current pass began
  int mUseFBO = 0;         // the current pass asked for the framebuffer object
  int mTexRef = 0;         // texture reference of the target (a G-buffer uses the next three too)
  int mTexFlags = 0;       // texture flags; colour code 7 makes a depth-only target
  int mWidth = 0, mHeight = 0;          // render size in pixels
  int mPassWidth = 0, mPassHeight = 0;  // size of the current pass (halved to fit the window
                                        // on the copy path)
  int mTexMade = 0;        // the framebuffer textures were made at the render size
  int mGBuffer = 0;        // option 4
  int mDepthTex = 0;       // option 8
  int mOwnDepthRB = 0, mOwnStencilRB = 0;  // made here, deleted with the object
  const char* mName;       // the caller's text; must outlive the object
  int mPrevType = 0;       // mTypeNow when the current pass began
  OGL_framebuffer* mPrevObj = nullptr;  // mObjNow when the current pass began
  float mSavedExtent[4] = {0, 0, 0, 0};  // the window's 2-D extent (left, bottom, right, top)
  float mSavedPanX = 0;                  // its horizontal layout offset
  float mSavedWidth = 0, mSavedHeight = 0;  // its pixel width and height

  // What is being drawn into: 0 the window or an ordinary target, 1 a 16-bit float target,
  // 2 a G-buffer; and the target itself (null for the window).
  static int mTypeNow;
  static OGL_framebuffer* mObjNow;

  // Makes the framebuffer object and any renderbuffers the options ask for (nothing at all
  // without framebuffer support). A renderbuffer passed in (non-zero) is used as is and never
  // deleted here, so targets can share one. Options 4 and 8 together are refused: the depth
  // texture would take the G-buffer's second reference; the G-buffer is kept, the depth texture
  // dropped, and a warning alert raised.
  OGL_framebuffer(int tex_ref, int tex_flags, int options, int width, int height,
                  unsigned depth_rb, unsigned stencil_rb, const char* name);
  // Deletes the framebuffer object and the renderbuffers made here (only while framebuffer
  // support is on). The textures stay with the texture manager.
  ~OGL_framebuffer();
  OGL_framebuffer(const OGL_framebuffer&) = delete;
  OGL_framebuffer& operator=(const OGL_framebuffer&) = delete;

  // The new size takes effect at the next begin_render.
  void set_render_size(int width, int height);
  // Starts a pass; use_fbo 0 forces the copy path. An incomplete framebuffer object is reported
  // to the log, deleted, framebuffer support is switched off for good (one warning) and the
  // pass goes on through the copy path.
  void begin_render(int use_fbo);
  // Ends the pass: the drawing is now in the texture, and what was current before the pass (the
  // framebuffer binding, the window's view metrics, mTypeNow, mObjNow) is current again.
  void end_render();
  // Copies this target's texture into dest (null: the window), by a framebuffer blit when the
  // driver can and the types match, else by drawing a textured quad. The flags change nothing.
  void blit_to(OGL_framebuffer* dest, int flag1, int flag2, int flag3);

  // Logs a description of the framebuffer object bound now and returns the status's name.
  static std::string fbo_status(const char* name, GLenum status);

  // This target's type (see mTypeNow).
  int fbo_type() const;

 private:
  void make_textures();
  void attach_and_check_begin();
};

// "fbo/flush_per_frame": every end_render adds 1.
extern UTL_stat g_fbo_flushes;
