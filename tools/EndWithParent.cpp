#include "tools/EndWithParent.h"

#include <signal.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace stackrunner::tools {

void EndWithParent(pid_t parent) {
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // The parent may have gone before the request above was made: this process has been handed
  // to another parent, and the kernel will send it nothing.
  if (::getppid() != parent) {
    ::kill(::getpid(), SIGKILL);
    ::_exit(128 + SIGKILL);  // not reached: SIGKILL cannot be caught
  }
}

}  // namespace stackrunner::tools
