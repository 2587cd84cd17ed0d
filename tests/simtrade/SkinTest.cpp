// The client's skin: the image cache, the fonts by number, the pictures written at first start,
// the skinned buttons, and the application's resource check.
#include "simtrade/app/ExchangeApp.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinControls.h"
#include "simtrade/skin/SkinResources.h"

#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-skin-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        plat::setProgramDirForTests(m_dir);
        Skin().ClearImage();
    }
    void TearDown() override
    {
        Skin().ClearImage();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    static CRenderManager& Skin() { return *CRenderManager::GetInstance(); }
    // A one-colour picture saved at a path below the folder.
    void WritePicture(const std::string& relative, plat::Color color, int size = 4)
    {
        plat::Bitmap bitmap(size, size);
        bitmap.fill(color);
        ASSERT_TRUE(plat::makeFileDirs(m_dir + relative));
        ASSERT_TRUE(plat::Image(bitmap).save(m_dir + relative));
    }

    std::string m_dir;
};

} // namespace

TEST_F(SkinTest, TheCacheHandsOutOneImagePerFileUntilRemoved)
{
    WritePicture("Res/Main/back.png", plat::rgb(200, 10, 10));
    EXPECT_EQ(Skin().GetWorkDirectory(), m_dir);
    CImageEx* image = Skin().GetImage("Res\\Main\\back.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    // Other spellings of the same file: letter case, a leading backslash, the absolute path.
    for (const char* same : {"Res\\main\\back.png", "\\Res\\Main\\back.png", "res/MAIN/back.png"})
        EXPECT_EQ(Skin().GetImage(same), image) << same;
    EXPECT_EQ(Skin().GetImage(m_dir + "Res/Main/back.png"), image);
    EXPECT_EQ(Skin().ImageCount(), 1u);

    // Missing files and files that are no image give null and are not kept.
    std::ofstream(m_dir + "Res/Main/text.png") << "not a picture";
    for (const char* bad : {"Res\\Main\\missing.png", "Res\\Main\\text.png", "", "Res\\Nowhere\\x.png"})
        EXPECT_EQ(Skin().GetImage(bad), nullptr) << bad;
    EXPECT_EQ(Skin().ImageCount(), 1u);

    Skin().RemoveImage("res\\main\\BACK.png");
    EXPECT_EQ(Skin().ImageCount(), 0u);
    ASSERT_NE(Skin().GetImage("Res\\Main\\back.png"), nullptr);
    WritePicture("Res/Main/title_back.png", plat::rgb(0, 0, 200));
    ASSERT_NE(Skin().GetImage("Res\\Main\\title_back.png"), nullptr);
    EXPECT_EQ(Skin().ImageCount(), 2u);
    Skin().ClearImage();
    EXPECT_EQ(Skin().ImageCount(), 0u);
    Skin().RemoveImage("Res\\Main\\back.png");  // nothing left to remove
}

TEST_F(SkinTest, FontsAreNumberedInTheOrderTheyAreAdded)
{
    const struct {
        int size;
        bool bold;
    } fonts[] = {{14, true}, {13, false}, {18, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Skin().AddFont("微软雅黑", fonts[i].size, fonts[i].bold), i);
        const plat::LogFont lf = Skin().GetFont(i).logFont();
        EXPECT_EQ(lf.faceName, "微软雅黑");
        EXPECT_EQ(lf.height, -fonts[i].size);
        EXPECT_EQ(lf.weight, fonts[i].bold ? plat::FW_BOLD : plat::FW_NORMAL);
    }
    // A second window adding them again keeps the numbers.
    EXPECT_EQ(Skin().AddFont("微软雅黑", 13, false), 1);
    EXPECT_EQ(Skin().FontCount(), 3);
    EXPECT_EQ(Skin().GetFont(7).logFont(), plat::Font::defaultGui().logFont());
    EXPECT_EQ(Skin().GetFont(-1).logFont(), plat::Font::defaultGui().logFont());
}

TEST_F(SkinTest, MissingPicturesAreWrittenAndPresentOnesKept)
{
    WritePicture("Res/Main/back.png", plat::rgb(1, 2, 3), 2);
    const int all = int(SkinResourcePaths().size());
    EXPECT_EQ(EnsureSkinResources(m_dir), all - 1);
    for (const std::string& path : SkinResourcePaths()) {
        plat::Image image;
        EXPECT_TRUE(image.load(m_dir + path)) << path;
    }
    plat::Image kept;
    ASSERT_TRUE(kept.load(m_dir + "Res/Main/back.png"));
    EXPECT_EQ(kept.width(), 2);
    EXPECT_EQ(kept.pixel(0, 0), plat::rgb(1, 2, 3));
    EXPECT_EQ(EnsureSkinResources(m_dir), 0);
    // The names the windows spell in other letter cases are found.
    for (const char* path : {"Res\\main\\tab_dots_down.png", "\\Res\\Button\\btn_restore_down.png",
                             "Res\\button\\button_close_hot.png", "Res\\ScrollBar\\SKIN_SCROLL.bmp"})
        EXPECT_NE(Skin().GetImage(path), nullptr) << path;
}

TEST_F(SkinTest, WithoutTheResourceMarkerTheClientEndsWithItsMessage)
{
    // Res/ is a file here: nothing can be written below it, so the marker stays missing.
    std::ofstream(m_dir + "Res") << "x";
    CExchangeApp client;
    std::vector<std::string> messages;
    client.showMessage = [&](const std::string& text) { messages.push_back(text); };
    EXPECT_EQ(client.InitInstance(*plat::App::instance(), "/0"), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"资源加载失败"});
}

TEST_F(SkinTest, ButtonsPickTheirImageByState)
{
    CSkinButton push;
    push.SetBackImage("n", "h", "p", "f");
    const struct {
        std::uint32_t state;
        const char* image;
    } pushCases[] = {{0, "n"},
                     {plat::ODS_HOTLIGHT, "h"},
                     {plat::ODS_SELECTED | plat::ODS_HOTLIGHT, "p"},
                     {plat::ODS_FOCUS, "f"},
                     {plat::ODS_FOCUS | plat::ODS_HOTLIGHT, "h"},
                     {plat::ODS_DISABLED | plat::ODS_HOTLIGHT, "n"}};
    for (const auto& c : pushCases) EXPECT_EQ(push.ImageForState(c.state), c.image) << c.state;

    CSkinButton radio;
    radio.SetButtonType(CSkinButton::kRadio);
    radio.SetCheckImage("off", "offHot", "on", "onHot");
    const struct {
        std::uint32_t state;
        const char* image;
    } radioCases[] = {{0, "off"},
                      {plat::ODS_HOTLIGHT, "offHot"},
                      {plat::ODS_CHECKED, "on"},
                      {plat::ODS_CHECKED | plat::ODS_HOTLIGHT, "onHot"},
                      // A disabled radio (the side of a closing or cancelling ticket) never lights up.
                      {plat::ODS_DISABLED | plat::ODS_HOTLIGHT, "off"},
                      {plat::ODS_DISABLED | plat::ODS_CHECKED | plat::ODS_HOTLIGHT, "on"}};
    for (const auto& c : radioCases) EXPECT_EQ(radio.ImageForState(c.state), c.image) << c.state;

    // Both kinds write their text grey while disabled.
    for (CSkinButton* button : {&push, &radio}) {
        button->SetTextColor(plat::rgb(230, 230, 230));
        EXPECT_EQ(button->TextColorForState(0), plat::rgb(230, 230, 230));
        EXPECT_EQ(button->TextColorForState(plat::ODS_CHECKED), plat::rgb(230, 230, 230));
        EXPECT_EQ(button->TextColorForState(plat::ODS_DISABLED | plat::ODS_CHECKED), plat::rgb(128, 128, 128));
    }
}

TEST_F(SkinTest, ARadioTypeMadeAfterCreationKeepsItsPlaceAndClearsItsSibling)
{
    plat::Window parent;
    ASSERT_TRUE(parent.createPopup(0, plat::Rect{0, 0, 300, 200}));
    CSkinButton buy, sell;
    ASSERT_TRUE(buy.Create("买入", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{100, 160, 200, 186}, parent, 1018));
    ASSERT_TRUE(sell.Create("卖出", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{200, 160, 300, 186}, parent, 1019));
    buy.SetButtonType(CSkinButton::kRadio);
    sell.SetButtonType(CSkinButton::kRadio);
    EXPECT_EQ(parent.childById(1018), &buy);
    EXPECT_EQ(buy.text(), "买入");
    EXPECT_EQ(buy.rectInParent(), (plat::Rect{100, 160, 200, 186}));
    buy.setCheck(plat::BST_CHECKED);
    sell.click();
    EXPECT_EQ(sell.getCheck(), plat::BST_CHECKED);
    EXPECT_EQ(buy.getCheck(), plat::BST_UNCHECKED);
    sell.SetSize(80, 20);
    EXPECT_EQ(sell.rectInParent(), (plat::Rect{200, 160, 280, 180}));
}

TEST_F(SkinTest, TheListDrawsItsSelectedRowFromTheImageAndItsHeaderHeight)
{
    WritePicture("Res/ListCtrl/item_bg_selected.png", plat::rgb(0, 160, 0));
    plat::Window parent;
    ASSERT_TRUE(parent.createPopup(0, plat::Rect{0, 0, 300, 200}));
    CSkinListCtrl list;
    ASSERT_TRUE(list.Create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 200}, parent, 1008));
    list.SetItemImages("Res\\ListCtrl\\item_bg_hover.png", "Res\\ListCtrl\\item_bg_selected.png");
    list.SetColors(plat::rgb(200, 200, 200), plat::rgb(230, 230, 230));
    list.SetHeaderHeight(30);
    list.SetRowHeight(24);
    list.insertColumn(0, "持仓单号", plat::LVCFMT_LEFT, 200);
    list.insertItem(0, "a");
    list.insertItem(1, "b");
    list.setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    parent.show(plat::SW_SHOW);
    const QImage shot = plat::test::renderWindow(list);
    plat::Rect selected, other;
    ASSERT_TRUE(list.getItemRect(1, &selected));
    ASSERT_TRUE(list.getItemRect(0, &other));
    EXPECT_EQ(selected.height(), 24);
    EXPECT_EQ(list.headerClientRect().height(), 30);
    const int x = 180;
    EXPECT_EQ(QColor(shot.pixel(x, (selected.top + selected.bottom) / 2)), QColor(0, 160, 0));
    EXPECT_NE(QColor(shot.pixel(x, (other.top + other.bottom) / 2)), QColor(0, 160, 0));  // rows not selected keep their look
}
