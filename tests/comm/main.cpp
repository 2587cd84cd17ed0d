// The communication library's tests run on one App created offscreen (the settings sheet is a
// window of the UI thread). With the child switch it is a copy of itself started in a temp
// program folder, where it loads the library that lies beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "comm/CommLibraryTestSupport.h"
#include "platform/ui/App.h"
#include "platform/web/Browser.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], tesseltest::kChildSwitch) == 0)
            tesseltest::InProgramFolderChild() = true;
    }
    // The login page's web area needs the engine's settings before the application exists;
    // tests run without its sandbox.
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    plat::Browser::initBeforeApp({"app"});
    plat::App app(argc, argv);
    return RUN_ALL_TESTS();
}
