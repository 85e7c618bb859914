#pragma once

namespace vb {

// Ends a command-line program that has written all its files: flushes standard output and error
// and ends the process at once, its memory going back to the system whole instead of being freed
// block by block by the destructors and Qt's teardown. Call it only where nothing is left that a
// destructor would still write. A sanitized build returns `status` instead, so that the caller's
// ordinary teardown still runs and is checked.
int EndProcess(int status);

} // namespace vb
