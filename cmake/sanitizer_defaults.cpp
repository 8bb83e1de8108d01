// Linked into every program of a sanitizer build (make test-asan): how AddressSanitizer, its leak
// checker and UBSan behave there, without an environment variable that every test and build step
// would have to carry. The leaks listed are the desktop libraries' own caches, kept to the end of
// the process by design; a leak of the game's own memory is never suppressed.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:"
           "detect_stack_use_after_return=1:check_initialization_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libSDL2_ttf\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libXcursor\n"
           "leak:libXi\n"
           "leak:libdbus\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libcairo\n"
           "leak:libpixman\n"
           "leak:libpng\n"
           "leak:libglib\n"
           "leak:libEGL\n"
           "leak:libGLX\n";
}
}
