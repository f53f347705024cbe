// The software renderer draws this program's frames on two threads unless the user set a number,
// and the variable that asks for them is gone once the window exists, so that a program started
// from here (the simulator) runs as the user set it. Each test needs a process whose renderer
// has not started yet, as ctest runs them.
#include <GL/gl.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "gl/gl_window.h"
#include "platform/gl_context.h"
#include "support/scoped_env.h"

namespace {

int renderer_thread_count() {
  int n = 0;
  DIR* d = opendir("/proc/self/task");
  if (!d) return -1;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("llvmpipe", 0) == 0) ++n;
  }
  closedir(d);
  return n;
}

bool software_renderer() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return r && std::string(r).find("llvmpipe") != std::string::npos;
}

// The renderer reads the variable once, when it starts: each test needs a process of its own
// (as ctest runs them) and skips when another test of the process started it first.
void start_renderer_with(const char* user_threads, ScopedEnv* env) {
  env->set("LP_NUM_THREADS", user_threads);
  glwin::ensure_window();
}

TEST(RendererThreads, TwoWhenTheUserSetNoneAndTheRequestIsGoneAfter) {
  if (PLAT_gl_current_context()) GTEST_SKIP() << "the renderer started before this test";
  ScopedEnv env;
  start_renderer_with(nullptr, &env);
  if (!software_renderer()) GTEST_SKIP() << "not the software renderer";
  EXPECT_EQ(getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_EQ(renderer_thread_count(), 2);
}

TEST(RendererThreads, TheUsersNumberStands) {
  if (PLAT_gl_current_context()) GTEST_SKIP() << "the renderer started before this test";
  ScopedEnv env;
  start_renderer_with("3", &env);
  if (!software_renderer()) GTEST_SKIP() << "not the software renderer";
  ASSERT_NE(getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_STREQ(getenv("LP_NUM_THREADS"), "3");
  EXPECT_EQ(renderer_thread_count(), 3);
}

}  // namespace
