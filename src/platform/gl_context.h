// OpenGL contexts on Linux (SDL, compatibility profile): the pixel-format request, contexts that
// share objects with the main one, the swap interval and the buffer swap.
#pragma once

#include <string>

// What a context's drawable offers.
struct PLAT_pixel_format {
  int rgba = 0, double_buffer = 0, red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
  int sample_buffers = 0, samples = 0;
  int accelerated = 0;  // -1: the driver does not say
};

// Sets the attributes the next window's drawable is made with: RGBA, double-buffered, the
// depth bits, and `samples` multisample samples (0: none). Main thread. The first call also
// asks a software renderer for two drawing threads until the first context is made (unless
// LP_NUM_THREADS is set already).
void PLAT_gl_request(int depth_bits, int samples);

// A compatibility-profile context for the window; share non-zero shares objects with the
// context current now. Null on failure (PLAT_gl_error says why). The thread that calls it.
void* PLAT_gl_context_create(void* win, int share);
// Makes the context current on the calling thread with the window as drawable (a null window:
// no drawable, for a loader thread); 0 on success.
int PLAT_gl_make_current(void* win, void* ctx);
// The context current on this thread, and its window.
void* PLAT_gl_current_context();
void* PLAT_gl_current_window();

// What the current context's drawable offers.
PLAT_pixel_format PLAT_gl_describe();

// Sets the swap interval of the current context; 0 on success, else an error code.
int PLAT_gl_set_swap_interval(int interval);

// Swaps the buffers of the current context's window.
void PLAT_gl_swap_current();

// The last error of the context layer.
std::string PLAT_gl_error();
