// Screenshots and the capture names.
#include "gl/screenshot.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/file_ops.h"
#include "runtime/globals.h"
#include "shell/wins.h"
#include "textures/tex_png.h"

void gimme_png_mov_paths(std::string extension, std::string& path) {
  for (int n = 1;; ++n) {
    path = "V-System";
    if (path.size() > 23) path.resize(23);
    path += "_";
    path += std::to_string(n);
    path += extension;
    // Claiming the name by exclusive create closes the window in which another capture (or
    // another program) could take the same name between our test and our write.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno == EEXIST) continue;
    // The folder will not take a file: give the first name not taken, as without a claim.
    if (!file_exists(path) && !dir_exists(path)) return;
  }
}

void OGL_screenshot(int save) {
  const int w = std::clamp(wins.x_res_now, 0, 2048);
  const int h = std::clamp(wins.y_res_now, 0, 2048);
  const int x0 = (wins.x_res_now - w) / 2;
  const int y0 = (wins.y_res_now - h) / 2;

  // The scratch image holds tight rows; GL pads rows to 4 bytes unless told otherwise.
  GLint old_align = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &old_align);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (w > 0 && h > 0) glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, scratch_array);
  glPixelStorei(GL_PACK_ALIGNMENT, old_align);
  scratch_dx = w;
  scratch_dy = h;

  if (!save) return;
  std::string path;
  gimme_png_mov_paths(".png", path);
  // The claimed name must not stay behind as an empty file when the write fails.
  if (!write_png_to_disk(path, w, h, 3)) ::unlink(path.c_str());
}

void OGL_printer() {}
