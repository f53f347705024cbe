// The OpenGL driver's capability record `glExt`: what the driver can do, found once at start-up by
// init_extensions, and the extension entry points, looked up by name in the system GL library.
//
// Readers test a flag, never an entry point's pointer: a group's pointers may be partly loaded
// while its flag is off (a missing function switches the whole group off).
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <functional>
#include <string>

// Every extension entry point: (flag that decides whether the group is loaded, name, type).
// Kept in the record's field order.
#define OGL_ENTRY_POINTS(OGL_EP) \
OGL_EP(vbo_avail, glBindBufferARB, PFNGLBINDBUFFERARBPROC) \
OGL_EP(vbo_avail, glDeleteBuffersARB, PFNGLDELETEBUFFERSARBPROC) \
OGL_EP(vbo_avail, glGenBuffersARB, PFNGLGENBUFFERSARBPROC) \
OGL_EP(vbo_avail, glIsBufferARB, PFNGLISBUFFERARBPROC) \
OGL_EP(vbo_avail, glBufferDataARB, PFNGLBUFFERDATAARBPROC) \
OGL_EP(vbo_avail, glBufferSubDataARB, PFNGLBUFFERSUBDATAARBPROC) \
OGL_EP(vbo_avail, glGetBufferSubDataARB, PFNGLGETBUFFERSUBDATAARBPROC) \
OGL_EP(vbo_avail, glMapBufferARB, PFNGLMAPBUFFERARBPROC) \
OGL_EP(vbo_avail, glUnmapBufferARB, PFNGLUNMAPBUFFERARBPROC) \
OGL_EP(vbo_avail, glGetBufferParameterivARB, PFNGLGETBUFFERPARAMETERIVARBPROC) \
OGL_EP(vbo_avail, glGetBufferPointervARB, PFNGLGETBUFFERPOINTERVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib1dARB, PFNGLVERTEXATTRIB1DARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib1dvARB, PFNGLVERTEXATTRIB1DVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib1fARB, PFNGLVERTEXATTRIB1FARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib1fvARB, PFNGLVERTEXATTRIB1FVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib1sARB, PFNGLVERTEXATTRIB1SARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib1svARB, PFNGLVERTEXATTRIB1SVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib2dARB, PFNGLVERTEXATTRIB2DARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib2dvARB, PFNGLVERTEXATTRIB2DVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib2fARB, PFNGLVERTEXATTRIB2FARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib2fvARB, PFNGLVERTEXATTRIB2FVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib2sARB, PFNGLVERTEXATTRIB2SARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib2svARB, PFNGLVERTEXATTRIB2SVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib3dARB, PFNGLVERTEXATTRIB3DARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib3dvARB, PFNGLVERTEXATTRIB3DVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib3fARB, PFNGLVERTEXATTRIB3FARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib3fvARB, PFNGLVERTEXATTRIB3FVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib3sARB, PFNGLVERTEXATTRIB3SARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib3svARB, PFNGLVERTEXATTRIB3SVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NbvARB, PFNGLVERTEXATTRIB4NBVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NivARB, PFNGLVERTEXATTRIB4NIVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NsvARB, PFNGLVERTEXATTRIB4NSVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NubARB, PFNGLVERTEXATTRIB4NUBARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NubvARB, PFNGLVERTEXATTRIB4NUBVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NuivARB, PFNGLVERTEXATTRIB4NUIVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4NusvARB, PFNGLVERTEXATTRIB4NUSVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4bvARB, PFNGLVERTEXATTRIB4BVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4dARB, PFNGLVERTEXATTRIB4DARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4dvARB, PFNGLVERTEXATTRIB4DVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4fARB, PFNGLVERTEXATTRIB4FARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4fvARB, PFNGLVERTEXATTRIB4FVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4ivARB, PFNGLVERTEXATTRIB4IVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4sARB, PFNGLVERTEXATTRIB4SARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4svARB, PFNGLVERTEXATTRIB4SVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4ubvARB, PFNGLVERTEXATTRIB4UBVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4uivARB, PFNGLVERTEXATTRIB4UIVARBPROC) \
OGL_EP(vprog_avail, glVertexAttrib4usvARB, PFNGLVERTEXATTRIB4USVARBPROC) \
OGL_EP(vprog_avail, glVertexAttribPointerARB, PFNGLVERTEXATTRIBPOINTERARBPROC) \
OGL_EP(vprog_avail, glEnableVertexAttribArrayARB, PFNGLENABLEVERTEXATTRIBARRAYARBPROC) \
OGL_EP(vprog_avail, glDisableVertexAttribArrayARB, PFNGLDISABLEVERTEXATTRIBARRAYARBPROC) \
OGL_EP(vprog_avail, glProgramStringARB, PFNGLPROGRAMSTRINGARBPROC) \
OGL_EP(vprog_avail, glBindProgramARB, PFNGLBINDPROGRAMARBPROC) \
OGL_EP(vprog_avail, glDeleteProgramsARB, PFNGLDELETEPROGRAMSARBPROC) \
OGL_EP(vprog_avail, glGenProgramsARB, PFNGLGENPROGRAMSARBPROC) \
OGL_EP(vprog_avail, glProgramEnvParameter4dARB, PFNGLPROGRAMENVPARAMETER4DARBPROC) \
OGL_EP(vprog_avail, glProgramEnvParameter4dvARB, PFNGLPROGRAMENVPARAMETER4DVARBPROC) \
OGL_EP(vprog_avail, glProgramEnvParameter4fARB, PFNGLPROGRAMENVPARAMETER4FARBPROC) \
OGL_EP(vprog_avail, glProgramEnvParameter4fvARB, PFNGLPROGRAMENVPARAMETER4FVARBPROC) \
OGL_EP(vprog_avail, glProgramLocalParameter4dARB, PFNGLPROGRAMLOCALPARAMETER4DARBPROC) \
OGL_EP(vprog_avail, glProgramLocalParameter4dvARB, PFNGLPROGRAMLOCALPARAMETER4DVARBPROC) \
OGL_EP(vprog_avail, glProgramLocalParameter4fARB, PFNGLPROGRAMLOCALPARAMETER4FARBPROC) \
OGL_EP(vprog_avail, glProgramLocalParameter4fvARB, PFNGLPROGRAMLOCALPARAMETER4FVARBPROC) \
OGL_EP(vprog_avail, glGetProgramEnvParameterdvARB, PFNGLGETPROGRAMENVPARAMETERDVARBPROC) \
OGL_EP(vprog_avail, glGetProgramEnvParameterfvARB, PFNGLGETPROGRAMENVPARAMETERFVARBPROC) \
OGL_EP(vprog_avail, glGetProgramLocalParameterdvARB, PFNGLGETPROGRAMLOCALPARAMETERDVARBPROC) \
OGL_EP(vprog_avail, glGetProgramLocalParameterfvARB, PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC) \
OGL_EP(vprog_avail, glGetProgramivARB, PFNGLGETPROGRAMIVARBPROC) \
OGL_EP(vprog_avail, glGetProgramStringARB, PFNGLGETPROGRAMSTRINGARBPROC) \
OGL_EP(vprog_avail, glGetVertexAttribdvARB, PFNGLGETVERTEXATTRIBDVARBPROC) \
OGL_EP(vprog_avail, glGetVertexAttribfvARB, PFNGLGETVERTEXATTRIBFVARBPROC) \
OGL_EP(vprog_avail, glGetVertexAttribivARB, PFNGLGETVERTEXATTRIBIVARBPROC) \
OGL_EP(vprog_avail, glGetVertexAttribPointervARB, PFNGLGETVERTEXATTRIBPOINTERVARBPROC) \
OGL_EP(vprog_avail, glIsProgramARB, PFNGLISPROGRAMARBPROC) \
OGL_EP(occlude_avail, glGenQueriesARB, PFNGLGENQUERIESARBPROC) \
OGL_EP(occlude_avail, glDeleteQueriesARB, PFNGLDELETEQUERIESARBPROC) \
OGL_EP(occlude_avail, glIsQueryARB, PFNGLISQUERYARBPROC) \
OGL_EP(occlude_avail, glBeginQueryARB, PFNGLBEGINQUERYARBPROC) \
OGL_EP(occlude_avail, glEndQueryARB, PFNGLENDQUERYARBPROC) \
OGL_EP(occlude_avail, glGetQueryivARB, PFNGLGETQUERYIVARBPROC) \
OGL_EP(occlude_avail, glGetQueryObjectivARB, PFNGLGETQUERYOBJECTIVARBPROC) \
OGL_EP(occlude_avail, glGetQueryObjectuivARB, PFNGLGETQUERYOBJECTUIVARBPROC) \
OGL_EP(shad_objs_avail, glDeleteObjectARB, PFNGLDELETEOBJECTARBPROC) \
OGL_EP(shad_objs_avail, glGetHandleARB, PFNGLGETHANDLEARBPROC) \
OGL_EP(shad_objs_avail, glDetachObjectARB, PFNGLDETACHOBJECTARBPROC) \
OGL_EP(shad_objs_avail, glCreateShaderObjectARB, PFNGLCREATESHADEROBJECTARBPROC) \
OGL_EP(shad_objs_avail, glShaderSourceARB, PFNGLSHADERSOURCEARBPROC) \
OGL_EP(shad_objs_avail, glCompileShaderARB, PFNGLCOMPILESHADERARBPROC) \
OGL_EP(shad_objs_avail, glCreateProgramObjectARB, PFNGLCREATEPROGRAMOBJECTARBPROC) \
OGL_EP(shad_objs_avail, glAttachObjectARB, PFNGLATTACHOBJECTARBPROC) \
OGL_EP(shad_objs_avail, glLinkProgramARB, PFNGLLINKPROGRAMARBPROC) \
OGL_EP(shad_objs_avail, glUseProgramObjectARB, PFNGLUSEPROGRAMOBJECTARBPROC) \
OGL_EP(shad_objs_avail, glValidateProgramARB, PFNGLVALIDATEPROGRAMARBPROC) \
OGL_EP(shad_objs_avail, glUniform1fARB, PFNGLUNIFORM1FARBPROC) \
OGL_EP(shad_objs_avail, glUniform2fARB, PFNGLUNIFORM2FARBPROC) \
OGL_EP(shad_objs_avail, glUniform3fARB, PFNGLUNIFORM3FARBPROC) \
OGL_EP(shad_objs_avail, glUniform4fARB, PFNGLUNIFORM4FARBPROC) \
OGL_EP(shad_objs_avail, glUniform1iARB, PFNGLUNIFORM1IARBPROC) \
OGL_EP(shad_objs_avail, glUniform2iARB, PFNGLUNIFORM2IARBPROC) \
OGL_EP(shad_objs_avail, glUniform3iARB, PFNGLUNIFORM3IARBPROC) \
OGL_EP(shad_objs_avail, glUniform4iARB, PFNGLUNIFORM4IARBPROC) \
OGL_EP(shad_objs_avail, glUniform1fvARB, PFNGLUNIFORM1FVARBPROC) \
OGL_EP(shad_objs_avail, glUniform2fvARB, PFNGLUNIFORM2FVARBPROC) \
OGL_EP(shad_objs_avail, glUniform3fvARB, PFNGLUNIFORM3FVARBPROC) \
OGL_EP(shad_objs_avail, glUniform4fvARB, PFNGLUNIFORM4FVARBPROC) \
OGL_EP(shad_objs_avail, glUniform1ivARB, PFNGLUNIFORM1IVARBPROC) \
OGL_EP(shad_objs_avail, glUniform2ivARB, PFNGLUNIFORM2IVARBPROC) \
OGL_EP(shad_objs_avail, glUniform3ivARB, PFNGLUNIFORM3IVARBPROC) \
OGL_EP(shad_objs_avail, glUniform4ivARB, PFNGLUNIFORM4IVARBPROC) \
OGL_EP(shad_objs_avail, glUniformMatrix2fvARB, PFNGLUNIFORMMATRIX2FVARBPROC) \
OGL_EP(shad_objs_avail, glUniformMatrix3fvARB, PFNGLUNIFORMMATRIX3FVARBPROC) \
OGL_EP(shad_objs_avail, glUniformMatrix4fvARB, PFNGLUNIFORMMATRIX4FVARBPROC) \
OGL_EP(shad_objs_avail, glGetObjectParameterfvARB, PFNGLGETOBJECTPARAMETERFVARBPROC) \
OGL_EP(shad_objs_avail, glGetObjectParameterivARB, PFNGLGETOBJECTPARAMETERIVARBPROC) \
OGL_EP(shad_objs_avail, glGetInfoLogARB, PFNGLGETINFOLOGARBPROC) \
OGL_EP(shad_objs_avail, glGetAttachedObjectsARB, PFNGLGETATTACHEDOBJECTSARBPROC) \
OGL_EP(shad_objs_avail, glGetUniformLocationARB, PFNGLGETUNIFORMLOCATIONARBPROC) \
OGL_EP(shad_objs_avail, glGetActiveUniformARB, PFNGLGETACTIVEUNIFORMARBPROC) \
OGL_EP(shad_objs_avail, glGetUniformfvARB, PFNGLGETUNIFORMFVARBPROC) \
OGL_EP(shad_objs_avail, glGetUniformivARB, PFNGLGETUNIFORMIVARBPROC) \
OGL_EP(shad_objs_avail, glGetShaderSourceARB, PFNGLGETSHADERSOURCEARBPROC) \
OGL_EP(vshader_avail, glBindAttribLocationARB, PFNGLBINDATTRIBLOCATIONARBPROC) \
OGL_EP(vshader_avail, glGetActiveAttribARB, PFNGLGETACTIVEATTRIBARBPROC) \
OGL_EP(vshader_avail, glGetAttribLocationARB, PFNGLGETATTRIBLOCATIONARBPROC) \
OGL_EP(gshader_avail, glProgramParameteriEXT, PFNGLPROGRAMPARAMETERIEXTPROC) \
OGL_EP(buniform_avail, glUniformBufferEXT, PFNGLUNIFORMBUFFEREXTPROC) \
OGL_EP(buniform_avail, glGetUniformBufferSizeEXT, PFNGLGETUNIFORMBUFFERSIZEEXTPROC) \
OGL_EP(buniform_avail, glGetUniformOffsetEXT, PFNGLGETUNIFORMOFFSETEXTPROC) \
OGL_EP(framebuf_avail, glIsRenderbufferEXT, PFNGLISRENDERBUFFEREXTPROC) \
OGL_EP(framebuf_avail, glBindRenderbufferEXT, PFNGLBINDRENDERBUFFEREXTPROC) \
OGL_EP(framebuf_avail, glDeleteRenderbuffersEXT, PFNGLDELETERENDERBUFFERSEXTPROC) \
OGL_EP(framebuf_avail, glGenRenderbuffersEXT, PFNGLGENRENDERBUFFERSEXTPROC) \
OGL_EP(framebuf_avail, glRenderbufferStorageEXT, PFNGLRENDERBUFFERSTORAGEEXTPROC) \
OGL_EP(framebuf_avail, glGetRenderbufferParameterivEXT, PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC) \
OGL_EP(framebuf_avail, glIsFramebufferEXT, PFNGLISFRAMEBUFFEREXTPROC) \
OGL_EP(framebuf_avail, glBindFramebufferEXT, PFNGLBINDFRAMEBUFFEREXTPROC) \
OGL_EP(framebuf_avail, glDeleteFramebuffersEXT, PFNGLDELETEFRAMEBUFFERSEXTPROC) \
OGL_EP(framebuf_avail, glGenFramebuffersEXT, PFNGLGENFRAMEBUFFERSEXTPROC) \
OGL_EP(framebuf_avail, glCheckFramebufferStatusEXT, PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC) \
OGL_EP(framebuf_avail, glFramebufferTexture1DEXT, PFNGLFRAMEBUFFERTEXTURE1DEXTPROC) \
OGL_EP(framebuf_avail, glFramebufferTexture2DEXT, PFNGLFRAMEBUFFERTEXTURE2DEXTPROC) \
OGL_EP(framebuf_avail, glFramebufferTexture3DEXT, PFNGLFRAMEBUFFERTEXTURE3DEXTPROC) \
OGL_EP(framebuf_avail, glFramebufferRenderbufferEXT, PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC) \
OGL_EP(framebuf_avail, glGetFramebufferAttachmentParameterivEXT, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC) \
OGL_EP(framebuf_avail, glGenerateMipmapEXT, PFNGLGENERATEMIPMAPEXTPROC) \
OGL_EP(frameblit_avail, glBlitFramebufferEXT, PFNGLBLITFRAMEBUFFEREXTPROC) \
OGL_EP(tex_comp_avail, glCompressedTexImage3DARB, PFNGLCOMPRESSEDTEXIMAGE3DARBPROC) \
OGL_EP(tex_comp_avail, glCompressedTexImage2DARB, PFNGLCOMPRESSEDTEXIMAGE2DARBPROC) \
OGL_EP(tex_comp_avail, glCompressedTexImage1DARB, PFNGLCOMPRESSEDTEXIMAGE1DARBPROC) \
OGL_EP(tex_comp_avail, glCompressedTexSubImage3DARB, PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC) \
OGL_EP(tex_comp_avail, glCompressedTexSubImage2DARB, PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC) \
OGL_EP(tex_comp_avail, glCompressedTexSubImage1DARB, PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC) \
OGL_EP(tex_comp_avail, glGetCompressedTexImageARB, PFNGLGETCOMPRESSEDTEXIMAGEARBPROC) \
OGL_EP(sblendf_avail, glBlendFuncSeparateEXT, PFNGLBLENDFUNCSEPARATEEXTPROC) \
OGL_EP(sblende_avail, glBlendEquationSeparateEXT, PFNGLBLENDEQUATIONSEPARATEEXTPROC) \
OGL_EP(drawbuf_avail, glDrawBuffersARB, PFNGLDRAWBUFFERSARBPROC) \
OGL_EP(drawbuf2_avail, glColorMaskIndexedEXT, PFNGLCOLORMASKINDEXEDEXTPROC) \
OGL_EP(drawbuf2_avail, glGetBooleanIndexedvEXT, PFNGLGETBOOLEANINDEXEDVEXTPROC) \
OGL_EP(drawbuf2_avail, glGetIntegerIndexedvEXT, PFNGLGETINTEGERINDEXEDVEXTPROC) \
OGL_EP(drawbuf2_avail, glEnableIndexedEXT, PFNGLENABLEINDEXEDEXTPROC) \
OGL_EP(drawbuf2_avail, glDisableIndexedEXT, PFNGLDISABLEINDEXEDEXTPROC) \
OGL_EP(drawbuf2_avail, glIsEnabledIndexedEXT, PFNGLISENABLEDINDEXEDEXTPROC) \
OGL_EP(instance_avail, glVertexAttribDivisorARB, PFNGLVERTEXATTRIBDIVISORARBPROC) \
OGL_EP(instance_avail, glDrawArraysInstancedARB, PFNGLDRAWARRAYSINSTANCEDARBPROC) \
OGL_EP(instance_avail, glDrawElementsInstancedARB, PFNGLDRAWELEMENTSINSTANCEDARBPROC) \
OGL_EP(two_sided_stencil, glActiveStencilFaceEXT, PFNGLACTIVESTENCILFACEEXTPROC) \
OGL_EP(separate_stencil, glStencilFuncSeparate, PFNGLSTENCILFUNCSEPARATEPROC) \
OGL_EP(separate_stencil, glStencilOpSeparate, PFNGLSTENCILOPSEPARATEPROC) \
OGL_EP(separate_stencil, glStencilMaskSeparate, PFNGLSTENCILMASKSEPARATEPROC) \
OGL_EP(gpu_shad4_avail, glGetUniformuivEXT, PFNGLGETUNIFORMUIVEXTPROC) \
OGL_EP(gpu_shad4_avail, glBindFragDataLocationEXT, PFNGLBINDFRAGDATALOCATIONEXTPROC) \
OGL_EP(gpu_shad4_avail, glGetFragDataLocationEXT, PFNGLGETFRAGDATALOCATIONEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform1uiEXT, PFNGLUNIFORM1UIEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform2uiEXT, PFNGLUNIFORM2UIEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform3uiEXT, PFNGLUNIFORM3UIEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform4uiEXT, PFNGLUNIFORM4UIEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform1uivEXT, PFNGLUNIFORM1UIVEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform2uivEXT, PFNGLUNIFORM2UIVEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform3uivEXT, PFNGLUNIFORM3UIVEXTPROC) \
OGL_EP(gpu_shad4_avail, glUniform4uivEXT, PFNGLUNIFORM4UIVEXTPROC)

struct OGL_extensions {
#define OGL_EP_FIELD(flag, name, type) type name = nullptr;
  OGL_ENTRY_POINTS(OGL_EP_FIELD)
#undef OGL_EP_FIELD

  int multitex_avail = 0;
  int tex_clamp_avail = 0;
  int add_env_avail = 0;
  int combine_avail = 0;
  int dis_fog_avail = 0;
  int instance_avail = 0;
  int two_sided_stencil = 0;
  int separate_stencil = 0;
  int tex_comp_avail = 0;
  int vbo_avail = 0;
  int pbo_avail = 0;
  int vprog_avail = 0;
  int fprog_avail = 0;
  int automini_avail = 0;
  int aniso_avail = 0;
  int fsaa_avail = 0;
  int sprites_avail = 0;
  int depth_tex_avail = 0;
  int occlude_avail = 0;
  int shad_objs_avail = 0;
  int vshader_avail = 0;
  int fshader_avail = 0;
  int gshader_avail = 0;
  int buniform_avail = 0;
  int glsl_avail = 0;
  int first_gen_shaders = 0;
  int glsl_level = 0;  // 0 without GLSL, else 100, 110 or 120
  int shad_lod_avail = 0;
  int gpu_shad4_avail = 0;
  int framebuf_avail = 0;
  int frameblit_avail = 0;
  int sblendf_avail = 0;
  int sblende_avail = 0;
  int drawbuf_avail = 0;
  int drawbuf2_avail = 0;
  int packed_stencil = 0;
  int texture_rg = 0;
  int framebuffer_srgb = 0;
  int tex_float_avail = 0;
  // Worker threads may own GL contexts that share objects with the main one. The probe always
  // clears it; "--no_threaded_ogl" and a failed loader context clear it too.
  int threaded_avail = 1;
  int non_pots_avail = 0;
  int idx_in_vram = 1;
  int subtex_avail = 1;

  int max_tex_size = 0;  // the driver's largest texture edge in pixels
  int card_bucket = 0;   // 0..3, index into bucket_names

  // Loads the system GL library (through load_bundle_by_filename, alerts on) and keeps it in
  // gBundleRefOpenGL. 0 on success, else the loader's status. Main thread.
  int init_entry_points();

  // The probe: reads the driver strings into reno, sets every flag, applies the workarounds and
  // command-line switches, loads the entry points, writes the capability table to the log and
  // raises the hardware alerts. Needs a current GL context. Main thread, once, at start-up.
  void init_extensions();

  // Clears threaded_avail and warns the user once ("There was a problem setting up OpenGL.");
  // does nothing when it is already 0. Main thread (or the thread layer making a thread).
  void threaded_ogl_failed();

  // Clears framebuf_avail and frameblit_avail and warns once, as above. Main thread.
  void framebuf_failed();
};
extern OGL_extensions glExt;

// The loaded system GL library (a dlopen handle); null until init_entry_points succeeds.
extern void* gBundleRefOpenGL;

// Serialises the generation and deletion of GL buffer names (a critical-section word); created
// by the probe.
extern int lock;

// The card classes, indexed by card_bucket.
extern const char* const bucket_names[4];

// The exact name looked up in the system GL library; null when absent (or no library loaded).
// Any thread.
void* aglGetProcAddress(const char* name);

// Looks a GL function up trying, in order: the name with a final "EXT" turned into "ARB"; the
// name itself; the name without its final "EXT" or "ARB". The first hit wins. Any thread.
void* glGetProcAddress(const char* name);

// The exact-name lookup under aglGetProcAddress, replaced: asked for a GL function's address by
// its name, null when there is none. Empty: the GL library the program opened. Tests fill it
// with a fake resolver (or the system library) and empty it when done; set it on the main
// thread, before the probe.
extern std::function<void*(const char* name)> OGL_proc_lookup;

// glGenBuffers / glDeleteBuffers under `lock`, so that threads with shared contexts never
// interleave buffer names. The probe stores them as glGenBuffersARB / glDeleteBuffersARB.
void MY_glGenBuffers(GLsizei n, GLuint* buffers);
void MY_glDeleteBuffers(GLsizei n, const GLuint* buffers);

// The GL header name of an enumerant ("GL_R8" for 0x8229), or "0x%08x" when it is not known.
// Any thread.
std::string OGL_get_token_name(GLenum value);
