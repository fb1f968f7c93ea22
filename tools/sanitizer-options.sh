# Sourced by tools/test.sh and tools/fuzz.sh: how the AddressSanitizer and
# UndefinedBehaviorSanitizer builds report. Every report ends the process with
# an error, so a test or fuzz run with a report fails.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan-suppressions.txt:print_suppressions=0"
