// The notice of damaged settings files: nothing before the main window is up, then one box
// naming every file found with where its bytes were kept, and each file named once.
#include "app/mainframe/DamagedFileNoticeImpl.h"

#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/ui/ModalHook.h"
#include "tests/app/AppTestSupport.h"

#include <cerrno>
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

// A save of a user file that fails (a full disk) is named in one "保存失败" box; failing again
// says nothing more until a save of it lands; a file outside the program's folder gets no box.
TEST_F(DamagedFileNoticeTest, AFailedSaveIsNamedOnceUntilASaveOfItLands)
{
    ShowDamagedFileNoticeWhenUp();
    Turn();
    std::string full;
    plat::setWriteFileHookForTests([&](std::string_view path) { return path == full ? ENOSPC : 0; });
    const std::string block = Path("Block/自选板块.blk");
    const std::string ini = Path("Setting/UniteAnalyseStock.ini");
    plat::makeDirs(plat::folderOf(block));
    ASSERT_TRUE(plat::writeFileAtomic(block, "old"));
    full = block;
    EXPECT_FALSE(plat::writeFileAtomic(block, "new"));
    EXPECT_EQ(errno, ENOSPC);
    Turn();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "以下文件未能保存（磁盘已满或不可写），文件仍是上次保存的内容：\n" + block +
                            "\n请腾出磁盘空间或检查文件权限后再保存一次。");
    std::string kept;
    ASSERT_TRUE(plat::readFile(block, kept));
    EXPECT_EQ(kept, "old");
    EXPECT_FALSE(plat::writeFileAtomic(block, "newer"));
    Turn();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(plat::failedSaves(), std::vector<std::string>{block});

    // A setting through the profile: its write says false and the box names it.
    full = ini;
    EXPECT_FALSE(plat::profile::writeString("分析", "股票", std::string_view("600000"), ini));
    Turn();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find(ini), std::string::npos) << boxes[1];
    EXPECT_EQ(boxes[1].find(block), std::string::npos) << boxes[1];

    // Saved again: forgotten, so the next failure is told again.
    full.clear();
    EXPECT_TRUE(plat::writeFileAtomic(block, "saved"));
    full = block;
    EXPECT_FALSE(plat::writeFileAtomic(block, "lost"));
    Turn();
    EXPECT_EQ(boxes.size(), 3u);

    full = (dir.parent_path() / "elsewhere.dat").string();
    EXPECT_FALSE(plat::writeFileAtomic(full, "x"));
    Turn();
    EXPECT_EQ(boxes.size(), 3u);
    plat::setWriteFileHookForTests(nullptr);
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
