// What the sanitizers check in these tests, whether ctest or a person runs
// them: leaks and stack use after return too, with a stack trace for every
// report of undefined behaviour.
extern "C" const char *__asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1";
}

extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
