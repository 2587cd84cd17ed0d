// The change icon dialog: the export to the home folder, the copy that never replaces an
// existing one, the rewrite's results by message, and no copy left after a failed change.
#include "dialogs/tools/DlgChangeIcon.h"

#include "app/AppTestSupport.h"
#include "app/resources/AppResources.h"
#include "common/BitmapExport.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace DlgChangeIconTest_local {

using D = CDlgChangeIcon;

class SmallProgramIcon : public CDlgChangeIcon {
public:
    explicit SmallProgramIcon(std::string program) : program(std::move(program)) {}
    ~SmallProgramIcon() override { destroy(); }
    std::string program;

protected:
    std::string ProgramFilePath() const override { return program; }
};

// An .ico of the program's group with one image more, or with its first image grown.
std::string Altered(const std::string& ico, bool extraImage)
{
    const auto u16 = [&](std::size_t at) { return unsigned(std::uint8_t(ico[at])) | unsigned(std::uint8_t(ico[at + 1])) << 8; };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const unsigned count = u16(4);
    std::vector<std::string> heads, images;
    for (unsigned i = 0; i < count; ++i) {
        heads.push_back(ico.substr(6 + 16 * i, 8));
        images.push_back(ico.substr(u32(6 + 16 * i + 12), u32(6 + 16 * i + 8)));
    }
    if (extraImage) {
        heads.push_back(heads.back());
        images.push_back(images.back());
    } else {
        images[0] += std::string(64, '\0');
    }
    std::string out = ico.substr(0, 4);
    const auto put = [&](std::uint32_t v, int n) {
        for (int b = 0; b < n; ++b) out += char((v >> (8 * b)) & 0xFF);
    };
    put(std::uint32_t(heads.size()), 2);
    std::uint32_t offset = std::uint32_t(6 + 16 * heads.size());
    for (std::size_t i = 0; i < heads.size(); ++i) {
        out += heads[i];
        put(std::uint32_t(images[i].size()), 4);
        put(offset, 4);
        offset += std::uint32_t(images[i].size());
    }
    for (const std::string& image : images) out += image;
    return out;
}

class DlgChangeIconTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        RegisterAppResources();  // the program's built-in icon group
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        std::filesystem::create_directories(dir / "home");
        setenv("HOME", (dir / "home").string().c_str(), 1);
        program = Path("other/orvex");
        std::filesystem::create_directories(dir / "other");
        ASSERT_TRUE(plat::writeFileAtomic(program, "program bytes"));
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.caption + ":" + r.text);
                return int(plat::IDOK);
            }
            if (r.className == "FileOpenDialog") {
                static_cast<plat::FileDialog*>(plat::CommonDialog::running())->setAnswer(chosen);
                return int(plat::IDOK);
            }
            return int(plat::IDCANCEL);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        setenv("HOME", oldHome.c_str(), 1);
        ProgramDirTest::TearDown();
    }
    static void Press(D& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    std::string oldHome, program, chosen;
    std::vector<std::string> boxes;
};

TEST_F(DlgChangeIconTest, TheExportGoesToTheHomeFolderAndAChangeMakesTheCopy)
{
    SmallProgramIcon d(program);
    ASSERT_TRUE(d.Create(nullptr));
    Press(d, D::kExportId);
    const std::string exported = Path("home/hqicon.ico");
    ASSERT_EQ(boxes, std::vector<std::string>{"导出成功:成功导出图标到文件：" + exported + "!"});
    std::string ico;
    ASSERT_TRUE(plat::readFile(exported, ico));

    chosen = exported;
    Press(d, D::kBrowseId);
    EXPECT_EQ(d.GetIconPath(), exported);
    EXPECT_EQ(d.getDlgItemText(D::kPathId), exported);
    boxes.clear();
    Press(d, plat::IDOK);
    const std::string target = Path("Fennick");
    EXPECT_EQ(boxes, std::vector<std::string>{"更改提示:" + ReplaceProgramIconText(1, target)});
    std::string copied;
    ASSERT_TRUE(plat::readFile(target, copied));
    EXPECT_EQ(copied, "program bytes");
    EXPECT_TRUE(plat::fileExists(ProgramIconPath(target))) << "the copy's icon beside it";
    EXPECT_FALSE(d.hasEnded()) << "更改 keeps the dialog open";

    boxes.clear();
    Press(d, plat::IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"失败:不能将文件" + program + "复制到" + target});
    ASSERT_TRUE(plat::readFile(target, copied));
    EXPECT_EQ(copied, "program bytes") << "the earlier copy stays";
}

TEST_F(DlgChangeIconTest, AnIconOfAnotherLayoutIsRefusedAndNoCopyIsLeft)
{
    SmallProgramIcon d(program);
    ASSERT_TRUE(d.Create(nullptr));
    const std::string pattern = Path("pattern.ico");
    ASSERT_TRUE(ExportProgramIcon(pattern));
    std::string ico;
    ASSERT_TRUE(plat::readFile(pattern, ico));
    // No icon chosen yet: the copy is made, then refused for the missing (empty) icon path.
    boxes.clear();
    Press(d, plat::IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"更改提示:更改失败：文件不存在或不能打开!"});
    EXPECT_FALSE(plat::fileExists(Path("Fennick")));
    const struct {
        bool extra;
        int result;
    } cases[] = {{true, -8}, {false, -9}};
    for (const auto& c : cases) {
        chosen = Path("changed.ico");
        ASSERT_TRUE(plat::writeFileAtomic(chosen, Altered(ico, c.extra)));
        Press(d, D::kBrowseId);
        boxes.clear();
        Press(d, plat::IDOK);
        EXPECT_EQ(boxes, std::vector<std::string>{"更改提示:" + ReplaceProgramIconText(c.result, chosen)}) << c.result;
        EXPECT_FALSE(plat::fileExists(Path("Fennick"))) << c.result;
        EXPECT_FALSE(plat::fileExists(ProgramIconPath(Path("Fennick")))) << c.result;
    }
}

} // namespace DlgChangeIconTest_local
