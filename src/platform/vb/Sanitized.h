#pragma once
// KG_SANITIZED is defined in a build with AddressSanitizer (g++ says so with __SANITIZE_ADDRESS__,
// clang with __has_feature). Such a build keeps the C library's heap and ends processes by tearing
// them down, so that the sanitizer sees every allocation and every free.
#if defined(__SANITIZE_ADDRESS__)
#define KG_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KG_SANITIZED 1
#endif
#endif
