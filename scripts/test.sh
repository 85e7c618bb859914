#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300

# The same tests of the slide-show runtime, the add-in's show events, the model and the host (its
# window included) again, built with AddressSanitizer and UndefinedBehaviorSanitizer: a use after free
# or undefined behaviour fails the run. The fuzz test (seeded mutations of tests/fuzz/corpus through
# every reader) runs there too, and so does the fault-injection test (every host call along a fill, a
# save and a show tick made to fail in turn).
sanitized=(test_runtime test_addin test_model test_model_presentation test_platform_host test_platform_pptx
           test_platform_window test_fuzz test_faults)
KG_CMAKE_ARGS="-DKG_SANITIZE=ON" bash "$root/scripts/setup.sh" "$build-sanitize" \
  "${sanitized[@]}" grenlow GL2003 GL2002 GL2000
labels=$(IFS='|'; echo "^(${sanitized[*]})\$")
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build-sanitize" --output-on-failure -j"$(nproc)" --timeout 600 -L "$labels"
