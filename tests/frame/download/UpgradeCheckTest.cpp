// The upgrade check over a fixture program folder: which listed files are due, what the user is
// told, and the version file written for the installed modules.
#include "frame/download/UpgradeCheck.h"

#include "app/mainframe/MainVersionName.h"
#include "controls/ModuleStamp.h"
#include "frame/download/DownloadTestSupport.h"
#include "platform/controls/ControlConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace upgradechecktest_local {

using downloadtest::FrameFixture;
using downloadtest::WriteText;

struct VersionCase {
    const char* installed;
    const char* published;
    bool due;
};

TEST(UpgradeVersions, ComparePartByPartAsNumbers)
{
    const VersionCase cases[] = {
        {"4.00.03.20", "4.00.03.21", true},
        {"4.00.03.21", "4.00.03.20", false},
        {"4.00.03.20", "4.00.03.20", false},
        {"4.0.3.21", "4.00.03.20", false},  // padding doesn't count
        {"4.0.3.19", "4.00.03.20", true},
        {"4.00.03.20", "4.00.03", true},      // a different number of parts is always due
        {"4.00.03", "4.00.03.20", true},
        {"5.00.00.00", "4.99.99.99", false},
        {"4..00.03.20", "4.00.03.20", false},  // empty parts are not parts
        {"", "", false},
        {"", "4.00", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVersionUpdateDue(c.installed, c.published), c.due) << c.installed << " vs " << c.published;
}

class UpgradeCheckTest : public FrameFixture {
protected:
    void Stamp(const std::string& name, const std::string& version, bool program)
    {
        const auto path = dir / name;
        WriteText(path, std::string("\x7F" "ELF") + ModuleStampMarker() + std::string(1, '\0') + "模块" +
                            std::string(1, '\0') + version + std::string(1, '\0'));
        if (program)
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    void List(const std::string& entries) { WriteText(dir / "Setting" / "clientversion.ini", "[version]\n" + entries); }
    std::vector<std::string> Due()
    {
        std::vector<std::string> updates;
        EXPECT_TRUE(CollectUpgradeList(updates));
        return updates;
    }
};

TEST_F(UpgradeCheckTest, AStampedLibraryIsComparedWithoutItsPrefix)
{
    Stamp("libQuillon.so", "D014.00.03.10", false);
    List("libQuillon.so=4.00.03.11\n");
    EXPECT_EQ(Due(), std::vector<std::string>{"libQuillon.so"});
    const int before = GetUpgradeWorkerStarts();
    EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeAutomatic), 1);
    EXPECT_TRUE(boxes.empty());  // automatic: nothing said, the worker starts
    EXPECT_EQ(GetUpgradeWorkerStarts(), before + 1);
    EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeFromMenu), 1);
    EXPECT_EQ(GetUpgradeWorkerStarts(), before + 2);
    ASSERT_EQ(boxes.size(), 1u);  // the user who asked is told what is newer
    EXPECT_EQ(boxes[0].text, "发现新版本，需要升级以下文件：\nlibQuillon.so  4.00.03.11\n");
    EXPECT_EQ(boxes[0].caption, "自动升级提示");
    boxes.clear();

    Stamp("libQuillon.so", "D014.00.03.11", false);
    EXPECT_TRUE(Due().empty());
    EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeAutomatic), 0);
    EXPECT_TRUE(boxes.empty());  // automatic: nothing said
    EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeFromMenu), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "您的程序已经是最新版本，无需升级！");
    EXPECT_EQ(boxes[0].caption, "自动升级提示");
    EXPECT_EQ(boxes[0].type, plat::MB_OK | plat::MB_ICONINFORMATION);
    EXPECT_EQ(GetUpgradeWorkerStarts(), before + 2);
}

TEST_F(UpgradeCheckTest, ListedNamesAreSortedIntoModulesAndDataFiles)
{
    Stamp("orvex", "E014.00.03.20", true);
    Stamp("libTessel.so", "D014.00.03.11", false);
    WriteText(dir / "Setting" / "notes.txt", "no version here\n");
    WriteText(dir / "Setting" / "hq.cfg", "[站点公共信息]\n当前版本号=4.00.03.20\n");
    WriteText(dir / "Setting" / "Brannock.ini", "[站点公共信息]\nsite.dat=4.00.03.05\n");
    List("Communication.ini=9.99.99.99\n"
         "COMMUNICATION.INI=9.99\n"
         "ORVEX=4.00.03.20\n"          // a program: no extension, any case
         "libtessel.SO=4.0.3.12\n"     // newer by numbers
         "Missing.dll=4.00.00.01\n"    // not installed
         "notes.txt=4.00.00.00\n"      // no version anywhere: 4.00.00.00
         "later.txt=4.00.00.01\n"
         "hq.cfg=4.00.03.20\n"
         "site.dat=4.00.03.06\n"
         "short.ini=4.00.03\n");
    EXPECT_EQ(Due(), (std::vector<std::string>{"libtessel.SO", "Missing.dll", "later.txt", "site.dat", "short.ini"}));
    EXPECT_EQ(GetDataFileVersion("notes.txt"), "4.00.00.00");
    EXPECT_EQ(GetDataFileVersion("hq.cfg"), "4.00.03.20");
    EXPECT_EQ(GetDataFileVersion("site.dat"), "4.00.03.05");
    EXPECT_EQ(GetDataFileVersion("../Setting/hq.cfg"), "4.00.00.00");  // only plain names are files
}

TEST_F(UpgradeCheckTest, AProgramInstalledWithoutAStampHasTheVersionTheInstallationRecords)
{
    WriteText(dir / "orvex", "\x7F" "ELF no stamp");
    WriteText(dir / "libTessel.so", "\x7F" "ELF no stamp");
    List("orvex=4.00.03.20\nlibTessel.so=4.00.00.00\nupvane=4.00.00.01\n");
    // orvex counts as 4.00.00.00 until the profile records its version; upvane is not installed.
    EXPECT_EQ(Due(), (std::vector<std::string>{"orvex", "upvane"}));
    WriteText(dir / "Setting" / "Brannock.ini", "[站点公共信息]\norvex=4.00.03.20\n");
    EXPECT_EQ(Due(), std::vector<std::string>{"upvane"});
}

// A list cut short or damaged in transit calls for no update it doesn't state whole, and a list
// without its section is no list.
TEST_F(UpgradeCheckTest, ABadOrCutListAsksForNothingItDoesNotStateWhole)
{
    struct ListCase {
        const char* text;
        int result;  // what the check returns: files due, -1 no list
    };
    const ListCase cases[] = {
        {"", -1},
        {"\x01\x02\xff\xfe binary", -1},
        {"[versi", -1},
        {"[version]\n", 0},
        {"[version]\nlater.txt=", 0},            // cut after the name
        {"[version]\nlater.txt", 0},             // cut inside the name
        {"[version]\nlater.txt=4.00.0x", 0},     // not a version
        {"[version]\nlater.txt=..", 0},
        {"[version]\nlater.txt=4.00.\xff\xfe", -1},  // bytes that are no text: set aside, no list
        {"[version]\nother.txt=4.0a\nlater.txt=4.00.00.01", 1},  // the whole entry still counts
    };
    for (const auto& c : cases) {
        WriteText(dir / "Setting" / "clientversion.ini", c.text);
        boxes.clear();
        EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeFromMenu), c.result) << c.text;
        ASSERT_EQ(boxes.size(), 1u) << c.text;  // one box, never a flood
        EXPECT_EQ(boxes[0].caption, c.result < 0 ? "自动升级失败" : "自动升级提示") << c.text;
    }
}

TEST_F(UpgradeCheckTest, WithoutTheListOnlyTheAskedCheckSaysSo)
{
    EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeAutomatic), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(child->Downloads().CheckUpgrade(kUpgradeFromMenu), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "所连接的服务器目前不支持自动升级或网络传输失败！");
    EXPECT_EQ(boxes[0].caption, "自动升级失败");
}

TEST_F(UpgradeCheckTest, TheVersionFileListsTheInstalledModules)
{
    Stamp("orvex", "E014.00.03.20", true);
    Stamp("libQuillon.so", "D014.00.03.10", false);
    WriteText(dir / "Setting" / "Brannock.ini", "[自动升级]\n升级地址=http://up.test/files/list.ini\n");
    WriteText(dir / "Setting" / "HqVersion.dat", "old");
    child->Downloads().OnMakeVersionFile();
    std::ifstream in(dir / "Setting" / "HqVersion.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected =
        ";说明\r\n;按Ctrl+Shift+Alt+F11快键产生此版本信息文件\r\n;如使用HTTP升级方式，那么请正确设置其URL路径\r\n"
        ";如果全用TCP方式下载，那么可直接将此文件内容使用到升级配置中\r\n\r\n;" +
        GetMainVersionName() +
        "\r\n\r\n[version]\r\norvex=4.00.03.20\r\nlibQuillon.so=4.00.03.10\r\n"
        "[HTTP]\r\norvex=http://up.test/files/orvex\r\nlibQuillon.so=http://up.test/files/libQuillon.so\r\n"
        "[TCP]\r\norvex=orvex\r\nlibQuillon.so=libQuillon.so\r\n";
    EXPECT_EQ(text.str(), expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "文件产生成功: " + (dir / "Setting" / "HqVersion.dat").string());
}

TEST_F(UpgradeCheckTest, TheBaseAddressEndsAtItsLastSlash)
{
    EXPECT_EQ(GetUpdateBaseUrl(), "http://update.orvex.invalid/update/");
    WriteText(dir / "Setting" / "Brannock.ini", "[自动升级]\n升级地址=noslash\n");
    EXPECT_EQ(GetUpdateBaseUrl(), "noslash");
}

TEST_F(UpgradeCheckTest, TheServerManagerNeedsServerMode)
{
    EXPECT_FALSE(child->Downloads().OnServerManager());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace upgradechecktest_local
