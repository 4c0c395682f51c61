#pragma once
/// Ties a child process's life to its parent's, so that a parent stopped from outside (a
/// terminal closed, a time limit, a kill) leaves no child of it running.

#include <sys/types.h>

namespace stackrunner::tools {

/// Called first thing in a child forked by process `parent`: from now on the kernel kills
/// this process (SIGKILL) when its parent ends (Linux). A parent that ended before the
/// request was made (between the fork and this call) is not seen by the kernel's watch, so
/// then this process kills itself the same way at once: however the two ends fall, the child
/// ends by SIGKILL and never runs on. Returns only while the parent lives.
void EndWithParent(pid_t parent);

}  // namespace stackrunner::tools
