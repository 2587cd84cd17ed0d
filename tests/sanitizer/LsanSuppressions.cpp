// Leaks inside system libraries that the sanitizer run reports and our code can't free: the font
// configuration cache and the session bus connection live until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
