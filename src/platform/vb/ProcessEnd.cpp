/*
 * Flushes every C stream, then ends the process at once unless sanitized.
 */
#include "platform/vb/ProcessEnd.h"
#include "platform/vb/Sanitized.h"

#include <cstdio>
#include <cstdlib>

namespace vb {

int EndProcess(int status)
{
    std::fflush(nullptr);
#ifndef KG_SANITIZED
    // Skips atexit handlers and static destructors.
    std::_Exit(status);
#endif
    return status;
}

} // namespace vb
