// The notice of damaged settings files: nothing before the main window is up, then one box
// naming every file found with where its bytes were kept, and each file named once.
#include "app/mainframe/DamagedFileNoticeImpl.h"

#include "platform/base/DamagedFiles.h"
#include "platform/base/Profile.h"
#include "platform/ui/ModalHook.h"
#include "tests/app/AppTestSupport.h"

#include <vector>

namespace {

using apptest::ProgramDirTest;

class DamagedFileNoticeTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::resetDamagedFilesForTests();
        InstallDamagedFileNotice();
        plat::setModalHook([this](const plat::ModalRequest& req) {
            if (req.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(req.text);
            return plat::IDOK;
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        plat::resetDamagedFilesForTests();
        ProgramDirTest::TearDown();
    }
    // A settings file with a byte that is neither UTF-8 nor GBK, read once.
    void ReadDamaged(const std::string& rel)
    {
        apptest::WriteFile(dir / rel, "[行情]\r\n名称=\xE4\xB8\r\n\xFF\r\n");
        EXPECT_EQ(plat::profile::readString("行情", "名称", "默认", Path(rel)), "默认") << rel;
    }
    void Turn()
    {
        for (int i = 0; i < 5; ++i) plat::App::processEvents(10);
    }
    std::vector<std::string> boxes;
};

TEST_F(DamagedFileNoticeTest, OneBoxOnceTheMainWindowIsUpThenOnlyFilesFoundLater)
{
    ReadDamaged("Setting/Communication.ini");
    ReadDamaged("Setting/Brannock.ini");
    Turn();
    EXPECT_TRUE(boxes.empty());  // the start-up never waits on the box

    ShowDamagedFileNoticeWhenUp();
    Turn();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Path("Setting/Communication.ini") + "（原文件另存为 Communication.ini.bad，改用默认设置）"), std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find(Path("Setting/Brannock.ini") + "（原文件另存为 Brannock.ini.bad，改用默认设置）"), std::string::npos)
        << boxes[0];
    EXPECT_EQ(DamagedFileNoticeState(), "1|Communication.ini|Brannock.ini");

    // The same file met again is not named again; one found later gets a box of its own.
    ReadDamaged("Setting/Communication.ini");
    Turn();
    EXPECT_EQ(boxes.size(), 1u);
    ReadDamaged("Setting/Other.ini");
    Turn();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("Other.ini.bad"), std::string::npos) << boxes[1];
    EXPECT_EQ(boxes[1].find("Brannock.ini"), std::string::npos) << boxes[1];
    EXPECT_EQ(DamagedFileNoticeState(), "2|Communication.ini|Brannock.ini|Other.ini");
}

TEST(DamagedFileNoticeText, SaysWhatTheProgramDoesInstead)
{
    const std::string text =
        DamagedFileNoticeText({{"/p/Setting/a.ini", "/p/Setting/a.ini.bad2"}, {"/ro/b.ini", ""}});
    EXPECT_EQ(text, "以下文件已损坏，无法完整读取：\n"
                    "/p/Setting/a.ini（原文件另存为 a.ini.bad2，改用默认设置）\n"
                    "/ro/b.ini（无法移开：按能读出的部分使用，不再写入）\n"
                    "此后的设置保存在新文件中，其他文件不受影响。");
}

} // namespace
