// The OpenGL driver's capability record, filled once by the driver probe at start-up.
#pragma once

struct OGL_extensions {
  // Worker threads may own GL contexts that share objects with the main one. The probe always
  // clears it; "--no_threaded_ogl" and a failed loader context clear it too.
  int threaded_avail = 0;

  // Clears threaded_avail and warns the user once ("There was a problem setting up OpenGL.");
  // does nothing when it is already 0. Main thread.
  void threaded_ogl_failed();
};
extern OGL_extensions glExt;
