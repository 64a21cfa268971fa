// The FTP tests' lock files live in a runtime folder of their own: a running editor or a parallel
// test process never holds them.
#include "tests/FtpExplorer/support/PrivateRuntimeFolder.h"

namespace {

const PrivateRuntimeFolder processRuntimeFolder;

} // namespace
