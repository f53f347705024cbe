// Render-to-texture targets.
//
// Index: construction and destruction; begin_render (copy path, framebuffer-object path, the
// fallback after an incomplete object, the common ending); end_render; blit_to (blit path,
// drawing path); fbo_status (the attachment report).
//
// Every GL call beyond GL 1.1 goes through glExt's pointers, and only behind the flag that says
// the group was loaded.
#include "gl/fbo.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "gl/shader.h"
#include "gl/shader_variants.h"
#include "gl/viewport.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "shell/wins.h"
#include "textures/tex_bind.h"
#include "textures/tman.h"

// The type and object of the pass now open, shared by every target; begin_render pushes them into
// the target's mPrevType/mPrevObj and end_render pops them back, so passes nest one deep per
// target.
int OGL_framebuffer::mTypeNow = 0;
OGL_framebuffer* OGL_framebuffer::mObjNow = nullptr;
// Counts end_render calls, each one a finished pass, per frame.
UTL_stat g_fbo_flushes("fbo/flush_per_frame", stat_per_frame, 0);

namespace {
enum {
  flags_fbo_plain = 0x84200,  // full size, sized, no DDS preference
  flags_copy_path = 0x80200,  // full size, no DDS preference
  flags_depth_tex = 0x84207,  // depth, full size, sized, no DDS preference
  flags_gbuf_rgba = 0x8C602,  // RGBA, full size, quiet size, sized, clamp, no DDS preference
  flags_gbuf_rgba_f16 = 0x8D602,
  flags_gbuf_rg_f16 = 0x8D60A,
};

// Zero means the window's own framebuffer is bound.
GLint current_fbo_binding() {
  GLint b = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &b);
  return b;
}

// An unknown reference gives name 0, which attaches nothing at that point.
GLuint gl_name_of(int ref) {
  TEX_obj* o = tman.get_known_obj(ref);
  return o ? o->gl_name.load() : 0;
}

void attach_texture(GLenum attachment, int ref) {
  glExt.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, gl_name_of(ref),
                                  0);
}

// The state for the texture work at the end of a pass: fog off, one unit, lighting off,
// blending, no depth test or writes.
void end_pass_state() { OGL_setstate(1, 1, 1, 1, 1, 1); }


// The colour and depth sizes of the bound renderbuffer or texture level, as the report prints
// them.
void log_sizes(GLint r, GLint g, GLint b, GLint a, GLint d, GLint s) {
  xer << "       Red: " << r << ", Green: " << g << ", Blue: " << b << " Alpha: " << a << "\n";
  xer << "       Depth bits: " << d << " Stencil: " << s << "\n";
}
}  // namespace

// ---------------------------------------------------------------- construction

OGL_framebuffer::OGL_framebuffer(int tex_ref, int tex_flags, int options, int width, int height,
                                 unsigned depth_rb, unsigned stencil_rb, const char* name)
    : mDepthRB(depth_rb),
      mStencilRB(stencil_rb),
      mTexRef(tex_ref),
      mTexFlags(tex_flags),
      mWidth(width),
      mHeight(height),
      mName(name) {
  // Checked before any GL work, so the flags stored below already lack the depth texture.
  if ((options & fbo_opt_gbuffer) && (options & fbo_opt_depth_tex)) {
    // Both would live at mTexRef + 1: the depth texture would overwrite the G-buffer's position
    // buffer, or be overwritten by it.
    RUVIDI_alert(0, "A render target cannot be a G-buffer and carry a depth texture.",
                 std::string("Target: ") + (name ? name : ""),
                 "The depth texture is left out.", "", t_warning, __FILE__, __LINE__);
    options &= ~fbo_opt_depth_tex;
  }
  if (glExt.framebuf_avail) {
    glExt.glGenFramebuffersEXT(1, &mFBO);
    // A renderbuffer passed in by the caller is shared and never deleted here; only one generated
    // here is marked as owned, for the destructor.
    if ((options & fbo_opt_depth_rb) && mDepthRB == 0) {
      glExt.glGenRenderbuffersEXT(1, &mDepthRB);
      mOwnDepthRB = 1;
    }
    if ((options & fbo_opt_stencil_rb) && mStencilRB == 0) {
      glExt.glGenRenderbuffersEXT(1, &mStencilRB);
      mOwnStencilRB = 1;
    }
    // Binding a generated name once creates the object; storage comes with the first pass.
    if (mFBO) {
      const GLint old = current_fbo_binding();
      glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFBO);
      glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, old);
    }
    // Each renderbuffer is bound once and unbound, so it exists; its storage is set in
    // begin_render at the target's full size.
    for (GLuint rb : {mDepthRB, mStencilRB}) {
      if (!rb) continue;
      glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, rb);
      glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    }
  }
  mGBuffer = (options & fbo_opt_gbuffer) ? 1 : 0;
  mDepthTex = (options & fbo_opt_depth_tex) ? 1 : 0;
}

// Without the extension nothing was generated, so nothing is deleted; renderbuffers not marked as
// owned are left to whoever passed them in.
OGL_framebuffer::~OGL_framebuffer() {
  if (!glExt.framebuf_avail) return;
  if (mFBO) glExt.glDeleteFramebuffersEXT(1, &mFBO);
  if (mOwnDepthRB && mDepthRB) glExt.glDeleteRenderbuffersEXT(1, &mDepthRB);
  if (mOwnStencilRB && mStencilRB) glExt.glDeleteRenderbuffersEXT(1, &mStencilRB);
}

// Takes effect at the next begin_render: the stored textures no longer match the new size, so they
// are made again and the renderbuffers are resized.
void OGL_framebuffer::set_render_size(int width, int height) {
  mWidth = width;
  mHeight = height;
}

// 2 for a G-buffer, 1 for half-float colour, otherwise 0; blit_to blits only between targets of
// equal type.
int OGL_framebuffer::fbo_type() const {
  if (mGBuffer) return 2;
  return (mTexFlags & tex_flag_half_float) ? 1 : 0;
}

// ---------------------------------------------------------------- begin_render

void OGL_framebuffer::make_textures() {
  // The texture names are built from the target's name, with a suffix for each G-buffer slot and
  // for the depth texture.
  const std::string base = std::string("fbo-") + (mName ? mName : "");
  const int w = mPassWidth, h = mPassHeight;
  if (mGBuffer) {
    // A G-buffer takes four consecutive references from mTexRef; without RG textures the two RG
    // slots use the RGBA half-float format too.
    const int rgba = glExt.texture_rg ? flags_gbuf_rgba : flags_gbuf_rgba_f16;
    const int rg = glExt.texture_rg ? flags_gbuf_rg_f16 : flags_gbuf_rgba_f16;
    tman.load_texture_mem_idx(mTexRef, rgba, nullptr, w, h, base + "-fbo_gbuf1_alb");
    tman.load_texture_mem_idx(mTexRef + 1, rg, nullptr, w, h, base + "-fbo_gbuf1_pos");
    tman.load_texture_mem_idx(mTexRef + 2, rg, nullptr, w, h, base + "-fbo_gbuf2_nrm");
    tman.load_texture_mem_idx(mTexRef + 3, rgba, nullptr, w, h, base + "-fbo_gbuf3_lit");
  } else {
    tman.load_texture_mem_idx(mTexRef, mTexFlags | flags_fbo_plain, nullptr, w, h, base);
  }
  // The depth texture takes mTexRef + 1, the slot the constructor keeps free by refusing it on
  // G-buffers.
  if (mDepthTex)
    tman.load_texture_mem_idx(mTexRef + 1, flags_depth_tex, nullptr, w, h,
                              base + "-fbo_depth_tex");
}

// Every pass must be closed by end_render on the same object, which restores the previous pass and
// the window metrics saved at the end of this one.
void OGL_framebuffer::begin_render(int use_fbo) {
  const int type_before = mTypeNow;
  OGL_framebuffer* const obj_before = mObjNow;
  mPrevType = mTypeNow;
  mPrevObj = mObjNow;
  mTypeNow = fbo_type();
  mObjNow = this;
  mUseFBO = use_fbo;
  mPassWidth = mWidth;
  mPassHeight = mHeight;

  // Taken when the extension is missing, when the caller asks for the copy path, or after an
  // incomplete object made the fallback call.
  if (!(glExt.framebuf_avail && use_fbo)) {
    // Copy path: the drawing goes to the window, so the pass must fit in it.
    while (mPassWidth > wins.x_res_now && mPassWidth > 1) mPassWidth /= 2;
    while (mPassHeight > wins.y_res_now && mPassHeight > 1) mPassHeight /= 2;
    // Compares against the halved pass size; e.g. a 2048 by 1024 target in a 1280 by 720 window
    // becomes a 1024 by 512 pass, and the texture is reloaded at that size.
    if (!tman.tex_loaded(mTexRef) || int(tman.tex_dx_tot(mTexRef)) != mPassWidth ||
        int(tman.tex_dy_tot(mTexRef)) != mPassHeight)
      tman.load_texture_mem_idx(mTexRef, mTexFlags | flags_copy_path, nullptr, mPassWidth,
                                mPassHeight, std::string("fbo-") + (mName ? mName : "") +
                                                 "-copytex");
  } else {
    // Restored by end_render, so a pass opened inside another target's pass returns to that
    // target.
    mOldFBO = current_fbo_binding();
    // Textures and attachments are rebuilt when the texture is missing, sized differently from
    // mWidth by mHeight, or never made on this path.
    const bool ready = tman.tex_loaded(mTexRef) && int(tman.tex_dx_tot(mTexRef)) == mWidth &&
                       int(tman.tex_dy_tot(mTexRef)) == mHeight && mTexMade;
    if (ready) {
      glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFBO);
    } else {
      mTexMade = 1;
      make_textures();
      glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFBO);
      // A colour field of 7 in the texture flags attaches the texture as depth and turns off
      // colour drawing and reading.
      if ((mTexFlags & tex_flag_color_mask) == 7) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        attach_texture(GL_DEPTH_ATTACHMENT_EXT, mTexRef);
      } else {
        attach_texture(GL_COLOR_ATTACHMENT0_EXT, mTexRef);
      }
      if (mGBuffer) {
        attach_texture(GL_COLOR_ATTACHMENT1_EXT, mTexRef + 1);
        attach_texture(GL_COLOR_ATTACHMENT2_EXT, mTexRef + 2);
        attach_texture(GL_COLOR_ATTACHMENT3_EXT, mTexRef + 3);
      }
      if (mDepthTex) attach_texture(GL_DEPTH_ATTACHMENT_EXT, mTexRef + 1);
      if (mDepthRB) {
        glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, mDepthRB);
        // Storage is set again at each rebuild, so the renderbuffers follow set_render_size.
        glExt.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, mWidth,
                                       mHeight);
        glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        glExt.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                           GL_RENDERBUFFER_EXT, mDepthRB);
      }
      // The stencil buffer is a packed depth-stencil buffer attached at both points; it replaces
      // any depth renderbuffer attached just above.
      if (mStencilRB) {
        glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, mStencilRB);
        glExt.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, mWidth,
                                       mHeight);
        glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        glExt.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT,
                                           GL_RENDERBUFFER_EXT, mStencilRB);
        glExt.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                           GL_RENDERBUFFER_EXT, mStencilRB);
      }
      // Without the draw-buffers extension only attachment 0 of a G-buffer receives output.
      if (mGBuffer && glExt.drawbuf_avail) {
        static const GLenum bufs[4] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT,
                                       GL_COLOR_ATTACHMENT2_EXT, GL_COLOR_ATTACHMENT3_EXT};
        glExt.glDrawBuffersARB(4, bufs);
      }
      const GLenum status = glExt.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
      // The report runs with the failed object still bound, so it lists that object's attachments.
      if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        fbo_status(mName, status);
        // Binds the window rather than mOldFBO; the copy-path call below then renders to the
        // window.
        glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glExt.glDeleteFramebuffersEXT(1, &mFBO);
        glExt.framebuf_failed();
        // The fallback pass would record this half-started pass as the state to return to;
        // the caller expects end_render to return to what was current before it called.
        mTypeNow = type_before;
        mObjNow = obj_before;
        // The fallback sets mUseFBO to 0, so end_render takes the copy path for this pass.
        begin_render(0);
        mPrevType = type_before;
        mPrevObj = obj_before;
        return;
      }
    }
  }

  // Common ending: the window's 2-D metrics now describe the target, so the viewport and
  // projection set-up cover it.
  mSavedExtent[0] = wins.ext_l;
  mSavedExtent[1] = wins.ext_b;
  mSavedExtent[2] = wins.ext_r;
  mSavedExtent[3] = wins.ext_t;
  mSavedPanX = wins.pan_x;
  mSavedWidth = float(wins.x_res_now);
  mSavedHeight = float(wins.y_res_now);
  wins.ext_l = 0;
  wins.ext_b = 0;
  wins.ext_r = float(mPassWidth);
  wins.ext_t = float(mPassHeight);
  wins.pan_x = 0;
  wins.x_res_now = mPassWidth;
  wins.y_res_now = mPassHeight;
  // Texture creation and attachment changed bindings behind the cache.
  TEX_reset_bind();
}

// ---------------------------------------------------------------- end_render

void OGL_framebuffer::end_render() {
  // Restoring the window metrics first means anything run after this sees the outer size again.
  g_fbo_flushes.own_value += 1;
  wins.ext_l = mSavedExtent[0];
  wins.ext_b = mSavedExtent[1];
  wins.ext_r = mSavedExtent[2];
  wins.ext_t = mSavedExtent[3];
  wins.pan_x = mSavedPanX;
  wins.x_res_now = int(mSavedWidth);
  wins.y_res_now = int(mSavedHeight);
  mTypeNow = mPrevType;
  mObjNow = mPrevObj;
  // Cleared so a second end_render without begin_render returns to no object.
  mPrevObj = nullptr;

  // Rendering wrote level 0 only, so mipmapped targets rebuild the smaller levels from it.
  if (mUseFBO && glExt.framebuf_avail) {
    glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mOldFBO);
    if (mTexFlags & tex_flag_mipmap) {
      end_pass_state();
      tman.bind_ref(mTexRef, 0, tex_mode_modulate);
      glExt.glGenerateMipmapEXT(GL_TEXTURE_2D);
    }
    return;
  }
  // Copy path: the lower-left pass-sized area of the read buffer goes into level 0 of the texture,
  // which begin_render sized to match.
  end_pass_state();
  tman.bind_ref(mTexRef, 0, tex_mode_modulate);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, mPassWidth, mPassHeight);
}

// ---------------------------------------------------------------- blit_to

void OGL_framebuffer::blit_to(OGL_framebuffer* dest, int, int, int) {
  // A null destination means the framebuffer current at the call, sized by the window metrics.
  const int dest_type = dest ? dest->fbo_type() : 0;
  // Blitting needs the blit extension, equal types and no G-buffer; to the window it also needs
  // reno.alias_got at most 0.
  const bool blit = glExt.frameblit_avail && fbo_type() == dest_type && !mGBuffer &&
                    (dest || reno.alias_got <= 0);
  if (blit) {
    // An empty pass on a destination whose texture is not loaded builds its textures and
    // attachments before it is blitted into.
    if (dest && dest != mObjNow && !tman.tex_loaded(dest->mTexRef)) {
      dest->begin_render(1);
      dest->end_render();
    }
    // Restored as both read and draw binding after the blit.
    const GLint old = current_fbo_binding();
    const int W = dest ? dest->mWidth : wins.x_res_now;
    const int H = dest ? dest->mHeight : wins.y_res_now;
    glExt.glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, mFBO);
    glExt.glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, dest ? dest->mFBO : 0);
    // Scales the whole source onto the whole destination with linear filtering; only colour is
    // copied.
    glExt.glBlitFramebufferEXT(0, 0, mWidth, mHeight, 0, 0, W, H, GL_COLOR_BUFFER_BIT,
                               GL_LINEAR);
    glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, old);
    return;
  }

  // When the destination is the pass already open, the quad is drawn straight into it without a
  // pass of its own.
  const bool own_pass = dest && dest != mObjNow;
  if (own_pass) dest->begin_render(1);
  glPushAttrib(GL_VIEWPORT_BIT);
  // W and H are read afterwards from the window metrics, which an open pass has set to its pass
  // size.
  OGL_screensize(2, 0, 0, 0, 0);
  const float W = float(wins.x_res_now), H = float(wins.y_res_now);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Together with the quad below, maps texture coordinates 0 to 1 onto the full W by H area.
  glOrtho(0, W, 0, H, -1, 1);
  // Fog off, one unit, lighting off, no blending, no depth test or writes.
  OGL_set_legacy_shader(1, 1, 1, 0, 1, 1);
  // Binds the texture only; the colour and texture environment come from the shader set just
  // above.
  tman.bind_ref(mTexRef, 0, tex_mode_bind_only);
  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(0, 1);
  glVertex2f(0, H);
  glTexCoord2f(1, 1);
  glVertex2f(W, H);
  glTexCoord2f(1, 0);
  glVertex2f(W, 0);
  glEnd();
  // Returns to fixed function before the matrices and viewport are restored.
  OGL_shader::unbind_shaders();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  if (own_pass) dest->end_render();
}

// ---------------------------------------------------------------- fbo_status

std::string OGL_framebuffer::fbo_status(const char* name, GLenum status) {
  const char* nm = name ? name : "";
  const GLint b = current_fbo_binding();
  // An extension pointer that did not load, or a binding of 0, gives the one-line report instead.
  if (glExt.glIsFramebufferEXT && glExt.glIsFramebufferEXT(b)) {
    xer << "Info for FBO: " << b << " (" << nm << ")\n";
    static const struct {
      GLenum id;
      const char* text;
    } attachments[] = {
        {GL_COLOR_ATTACHMENT0_EXT, "GL_COLOR_ATTACHMENT0_EXT"},
        {GL_COLOR_ATTACHMENT1_EXT, "GL_COLOR_ATTACHMENT1_EXT"},
        {GL_COLOR_ATTACHMENT2_EXT, "GL_COLOR_ATTACHMENT2_EXT"},
        {GL_COLOR_ATTACHMENT3_EXT, "GL_COLOR_ATTACHMENT3_EXT"},
        {GL_COLOR_ATTACHMENT4_EXT, "GL_COLOR_ATTACHMENT4_EXT"},
        {GL_STENCIL_ATTACHMENT_EXT, "GL_STENCIL_ATTACHMENT_EXT"},
        {GL_DEPTH_ATTACHMENT_EXT, "GL_DEPTH_ATTACHMENT_EXT"},
    };
    for (const auto& a : attachments) {
      GLint type = 0, object = 0;
      glExt.glGetFramebufferAttachmentParameterivEXT(
          GL_FRAMEBUFFER_EXT, a.id, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
      // The attached object's name is asked for only when something is attached.
      if (type != GL_NONE)
        glExt.glGetFramebufferAttachmentParameterivEXT(
            GL_FRAMEBUFFER_EXT, a.id, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &object);
      if (type == GL_NONE) {
        xer << "   Attachment " << a.text << ": 0\n";
      } else if (type == GL_RENDERBUFFER_EXT) {
        xer << "   Attachment " << a.text << ": GL_RENDERBUFFER " << object << "\n";
        if (glExt.glIsRenderbufferEXT(GLuint(object))) {
          GLint w = 0, h = 0, fmt = 0, r = 0, g = 0, bl = 0, al = 0, d = 0, s = 0;
          // The renderbuffer binding is left at 0 afterwards, not at its earlier value.
          glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, GLuint(object));
          auto q = [](GLenum p, GLint* out) {
            glExt.glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, p, out);
          };
          q(GL_RENDERBUFFER_WIDTH_EXT, &w);
          q(GL_RENDERBUFFER_HEIGHT_EXT, &h);
          q(GL_RENDERBUFFER_INTERNAL_FORMAT_EXT, &fmt);
          q(GL_RENDERBUFFER_RED_SIZE_EXT, &r);
          q(GL_RENDERBUFFER_GREEN_SIZE_EXT, &g);
          q(GL_RENDERBUFFER_BLUE_SIZE_EXT, &bl);
          q(GL_RENDERBUFFER_ALPHA_SIZE_EXT, &al);
          q(GL_RENDERBUFFER_DEPTH_SIZE_EXT, &d);
          q(GL_RENDERBUFFER_STENCIL_SIZE_EXT, &s);
          glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
          xer << "       " << w << " x " << h << " format = " << OGL_get_token_name(GLenum(fmt))
              << "\n";
          log_sizes(r, g, bl, al, d, s);
        } else {
          xer << "       WARNING: this is not a valid Render Buffer!";
        }
      } else {
        xer << "   Attachment " << a.text << ": GL_TEXTURE " << object << "\n";
        if (glIsTexture(GLuint(object))) {
          GLint level = 0, old_tex = 0;
          // Sizes are read at the attached mip level, with the earlier 2-D texture binding put
          // back afterwards.
          glExt.glGetFramebufferAttachmentParameterivEXT(
              GL_FRAMEBUFFER_EXT, a.id, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL_EXT, &level);
          glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_tex);
          glBindTexture(GL_TEXTURE_2D, GLuint(object));
          GLint w = 0, h = 0, fmt = 0, r = 0, g = 0, bl = 0, al = 0, d = 0, s = 0;
          auto q = [level](GLenum p, GLint* out) {
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, p, out);
          };
          q(GL_TEXTURE_WIDTH, &w);
          q(GL_TEXTURE_HEIGHT, &h);
          q(GL_TEXTURE_INTERNAL_FORMAT, &fmt);
          q(GL_TEXTURE_RED_SIZE, &r);
          q(GL_TEXTURE_GREEN_SIZE, &g);
          q(GL_TEXTURE_BLUE_SIZE, &bl);
          q(GL_TEXTURE_ALPHA_SIZE, &al);
          q(GL_TEXTURE_DEPTH_SIZE, &d);
          q(GL_TEXTURE_STENCIL_SIZE_EXT, &s);
          glBindTexture(GL_TEXTURE_2D, GLuint(old_tex));
          xer << "       Mip level " << level << ": " << w << " x " << h
              << " format = " << OGL_get_token_name(GLenum(fmt)) << "\n";
          log_sizes(r, g, bl, al, d, s);
        } else {
          xer << "       WARNING: this is nota valid texture!";
        }
      }
    }
  } else {
    xer << "FBO " << nm << " ID: " << b << " is not a real FBO object.\n";
  }
  const std::string status_name = OGL_get_token_name(status);
  // A complete status returns its name without a failure line.
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) xer << "Failed with: " << status_name << "\n";
  xer.flush();
  return status_name;
}
