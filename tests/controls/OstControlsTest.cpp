// The makers' small control pieces the communication dialogs use: the log view's queue while
// frozen, bitmap files, the colour table and the tree-style sheet.
#include "ControlsTestApp.h"
#include "controls/BitmapFile.h"
#include "controls/ChatRichEd.h"
#include "controls/ControlBinding.h"
#include "controls/ControlColors.h"
#include "controls/KtPropertySheetBase.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/base/Path.h"
#include "platform/paint/Image.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace ostcontrolstest_local {

class OstControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-controls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(OstControlsTest, FrozenLogQueuesItsLines)
{
    plat::Window parent;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 200, 100};
    ASSERT_TRUE(parent.create(p));
    CChatRichEd log;
    ASSERT_TRUE(log.create(0, plat::Rect{0, 0, 200, 100}, parent, 100));
    log.AppendLine("one", plat::rgb(255, 0, 0));
    log.Freeze(true);
    log.AppendLine("two", plat::rgb(0, 0, 255));
    log.AppendLine("three", plat::rgb(0, 0, 255));
    EXPECT_EQ(log.QueuedLines(), 2u);
    EXPECT_EQ(log.text().find("two"), std::string::npos);
    log.Freeze(false);
    EXPECT_EQ(log.QueuedLines(), 0u);
    const std::string text = log.text();
    EXPECT_LT(text.find("one"), text.find("two"));
    EXPECT_LT(text.find("two"), text.find("three"));
    EXPECT_EQ(log.colorAt(int(text.find("one"))), plat::rgb(255, 0, 0));
    log.ClearAll();
    EXPECT_EQ(log.textLength(), 0);
}

TEST_F(OstControlsTest, BitmapFilesOnly)
{
    plat::Bitmap source(4, 3);
    source.fill(plat::rgb(10, 20, 30));
    const std::string bmp = (dir / "a.bmp").string();
    const std::string png = (dir / "a.png").string();
    ASSERT_TRUE(plat::Image(source).save(bmp));
    ASSERT_TRUE(plat::Image(source).save(png));
    plat::Bitmap loaded;
    ASSERT_TRUE(LoadBitmapFile(loaded, bmp));
    EXPECT_EQ(loaded.width(), 4);
    EXPECT_EQ(loaded.height(), 3);
    EXPECT_EQ(loaded.pixel(1, 1), plat::rgb(10, 20, 30));

    plat::Bitmap kept(2, 2);
    EXPECT_FALSE(LoadBitmapFile(kept, png));  // an image, but not a bitmap file
    EXPECT_FALSE(LoadBitmapFile(kept, (dir / "missing.bmp").string()));
    EXPECT_FALSE(LoadBitmapFile(kept, ""));
    std::string head;
    plat::readFile(bmp, head);
    plat::writeFileAtomic((dir / "cut.bmp").string(), head.substr(0, 20));
    EXPECT_FALSE(LoadBitmapFile(kept, (dir / "cut.bmp").string()));
    EXPECT_EQ(kept.width(), 2);
}

TEST_F(OstControlsTest, ColourTableCopiesTheRecord)
{
    std::uint8_t record[8 + 8 * 20];
    for (std::size_t i = 0; i < sizeof(record); ++i)
        record[i] = std::uint8_t(i);
    const int before = ControlColors().generation;
    SetControlColor(0, nullptr);
    EXPECT_EQ(ControlColors().generation, before);
    SetControlColor(2, record);
    const ControlColorTable table = ControlColors();
    EXPECT_EQ(table.generation, before + 1);
    EXPECT_EQ(table.header[0], 0x03020100u);
    EXPECT_EQ(table.header[1], 0x07060504u);
    EXPECT_EQ(table.entries[0][0], 8);
    EXPECT_EQ(table.entries[7][19], 8 + 7 * 20 + 19);
    SetControlColor(kControlColorSetKind, record);
    EXPECT_EQ(CurrentControlColorSet(), record);
    EXPECT_EQ(ControlColors().generation, before + 1);
}

TEST_F(OstControlsTest, TreeSheetAndDialogBase)
{
    CKtPropertySheetBase sheet("通讯设置");
    EXPECT_EQ(sheet.sheetStyle(), plat::PropertySheet::Style::Tree);
    EXPECT_EQ(sheet.Images().imageSize().cx, 32);
    plat::DialogTemplate tpl;
    tpl.caption = "page";
    tpl.rect = {0, 0, 100, 60};
    plat::PropertyPage page(tpl);
    plat::Bitmap picture(32, 32);
    picture.fill(plat::rgb(255, 0, 255));
    sheet.AddPage(page, plat::Image(picture), plat::rgb(255, 0, 255));
    EXPECT_EQ(sheet.getPageCount(), 1);
    EXPECT_EQ(sheet.Images().count(), 1);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(sheet.DoModal(), plat::IDCANCEL);

    tpl.add(plat::DlgItemKind::Edit, 1002, "", {5, 5, 60, 12});
    COstBaseDialog dialog(tpl);
    COstEdit edit;
    DDX_OstControl(dialog, 1002, edit);
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        EXPECT_EQ(dialog.item(1002), &edit);
        return plat::IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
}

}  // namespace ostcontrolstest_local
using namespace ostcontrolstest_local;
