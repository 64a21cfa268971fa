// The process's answer to a write past its file-size limit (RLIMIT_FSIZE).
#pragma once

namespace Platform {

// By default the system ends the process with SIGXFSZ, losing every unsaved document; ignored, the write
// fails with EFBIG and the save says so like any other failed write.
void IgnoreFileSizeSignal();

} // namespace Platform
