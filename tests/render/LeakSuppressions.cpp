// Fontconfig keeps a few bytes of its pattern cache past the end of the process, out of our reach;
// the leak checker of the sanitizer build is told to pass over its allocations only.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
