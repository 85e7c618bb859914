#include "platform/vb/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define KG_END_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KG_END_SANITIZED 1
#endif
#endif

namespace vb {

int EndProcess(int status)
{
    std::fflush(nullptr);
#ifndef KG_END_SANITIZED
    std::_Exit(status);
#endif
    return status;
}

} // namespace vb
