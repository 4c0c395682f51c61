#include <cstdio>

#include "app/cli/Commands.h"

int RunValidate(int, char**) {
  std::puts("not yet");
  return 2;
}
