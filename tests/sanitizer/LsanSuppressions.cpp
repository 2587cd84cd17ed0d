// Leaks inside system libraries that the sanitizer run reports and our code can't free: the font
// configuration cache and the session bus connection live until the process ends, and the
// browser engine (uninstrumented) leaves its own objects behind when it shuts down with the
// application object that a test program ends before it exits.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libQt6WebEngineCore.so\n";
}
