#include "updater/UpdateRun.h"

#include "updater/UpvaneDlg.h"

#include "UpdaterTestSupport.h"

#include <filesystem>
#include <string>

using updatertest::ElfBytes;
using updatertest::WriteText;

namespace {

class UpdateRunTest : public updatertest::UpdaterTest {};

}  // namespace

TEST_F(UpdateRunTest, EncodingTable)
{
    struct Case {
        const char* url;
        const char* encoded;
    };
    const Case cases[] = {
        {"http://h/软件.exe", "http://h/%E8%BD%AF%E4%BB%B6.exe"},
        {"http://h/软件/a b/升级", "http://h/%E8%BD%AF%E4%BB%B6/a b/%E5%8D%87%E7%BA%A7"},
        {"http://h/plain.ini?x=1", "http://h/plain.ini?x=1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeUrl(c.url), c.encoded) << c.url;
        // Encoded once, nothing is left for a second pass.
        EXPECT_EQ(EncodeUrl(EncodeUrl(c.url)), c.encoded) << c.url;
    }
}

TEST_F(UpdateRunTest, NamesThatLeaveTheProgramFolderAreRefused)
{
    std::filesystem::create_directories(base + "outside");
    std::filesystem::create_symlink(base + "outside", dir + "escape");
    std::filesystem::create_directories(dir + "Plugins");
    struct Case {
        const char* name;
        const char* path;  // empty: refused
    };
    const Case cases[] = {
        {"orvex", "orvex"},
        {"Setting\\xyz.cfg", "Setting/xyz.cfg"},
        {"Plugins\\deep\\new.so", "Plugins/deep/new.so"},
        {"软件.dat", "软件.dat"},
        {"../x", ""},
        {"Setting\\..\\..\\x", ""},
        {"/etc/x", ""},
        {"\\etc\\x", ""},
        {"C:\\x", ""},
        {"a\\\\b", ""},
        {"a\\.\\b", ""},
        {"escape\\x", ""},
        {"bad\tname", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeRelativePath(dir, c.name), c.path) << c.name;
}

TEST_F(UpdateRunTest, CodeIsKnownByNameContentOrAnInstalledProgram)
{
    WriteText(base + "elf", ElfBytes("x"));
    WriteText(base + "text", "text");
    WriteText(dir + "tool", "#!/bin/sh\n");
    std::filesystem::permissions(dir + "tool", std::filesystem::perms::owner_all);
    EXPECT_TRUE(IsCodeFile("Plugins\\A.SO", base + "text", dir + "none"));
    EXPECT_TRUE(IsCodeFile("x.Exe", base + "text", dir + "none"));
    EXPECT_TRUE(IsCodeFile("data.bin", base + "elf", dir + "none"));
    EXPECT_TRUE(IsCodeFile("tool", base + "text", dir + "tool"));
    EXPECT_FALSE(IsCodeFile("a.ini", base + "text", dir + "none"));
    EXPECT_FALSE(IsCodeFile("a.so.txt", base + "text", dir + "none"));
}

TEST_F(UpdateRunTest, ProgressShowsTruncatedPercentAndZeroForAZeroMaximum)
{
    CUpvaneDlg dlg;
    // Without Update.ini the dialog ends at once: only its window is needed here.
    AnswerBoxes([](const plat::ModalRequest&) { return plat::IDOK; });
    ASSERT_TRUE(dlg.createModeless());
    CBindCallback callback(&dlg);
    struct Case {
        std::uint64_t progress, max;
        const char* text;
    };
    const Case cases[] = {{5, 0, "已下载:0%"},
                          {1, 3, "已下载:33%"},
                          {999, 1000, "已下载:99%"},
                          {7, 7, "已下载:100%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(callback.OnProgress(c.progress, c.max, 0, nullptr), 0);
        plat::App::processEvents(0);
        EXPECT_EQ(dlg.getDlgItemText(IDC_PERCENT_TEXT), c.text) << c.progress << "/" << c.max;
    }
    dlg.destroy();
}
