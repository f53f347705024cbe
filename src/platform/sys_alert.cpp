// The system alert over SDL's message box.
#include "platform/sys_alert.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/product.h"

namespace {

void sdl_alert(const std::string& message, const std::string& explanation) {
  std::string body = explanation.empty() ? message : message + "\n\n" + explanation;
  // Only a program that has a real window system up shows a box; anything else (a program that
  // could not reach a display, an offscreen test) gets the text on standard error and goes on.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  const bool can_show =
      driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  if (!can_show ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, VELORN_PRODUCT_TEXT, body.c_str(), nullptr) != 0)
    std::fprintf(stderr, "%s\n", body.c_str());
}

}  // namespace

std::function<void(const std::string& message, const std::string& explanation)> PLAT_alert_hook;

void PLAT_system_alert(const std::string& message, const std::string& explanation) {
  // A copy: the hook may put another in its place while it runs (an alert inside an alert).
  const auto hook = PLAT_alert_hook;
  if (hook)
    hook(message, explanation);
  else
    sdl_alert(message, explanation);
}
