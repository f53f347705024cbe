// Program entry of the web updater.
#include <cstdio>
#include <cstring>

#include "runtime/common.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", VELORN_PRODUCT_TEXT);
      return 0;
    }
  }
  return 0;
}
