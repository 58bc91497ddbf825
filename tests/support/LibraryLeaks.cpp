// What the system libraries keep for the process is theirs, not a leak of ours: the test binary
// names it to LeakSanitizer itself (the game's runs under the scripts read library-leaks.supp).

extern "C" const char* __lsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier)

// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() {
    // libgettextpo keeps a few small buffers of each .po file it reads (its lexer's state).
    return "leak:libgettextpo.so\n";
}
