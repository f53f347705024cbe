// Least body of the capability record until the driver probe exists: threaded GL stays off, as the
// probe always leaves it.
#include "gl/ogl_ext.h"

#include "shell/alert.h"

OGL_extensions glExt;

void OGL_extensions::threaded_ogl_failed() {
  if (!threaded_avail) return;
  threaded_avail = 0;
  RUVIDI_alert(0, "There was a problem setting up OpenGL.", "", "", "", t_warning, __FILE__,
               __LINE__);
}
