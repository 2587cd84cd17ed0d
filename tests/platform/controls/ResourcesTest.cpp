// The resource registry: every kind comes back as registered, missing ids say so, and a
// second registration of one id is reported and changes nothing.
#include <gtest/gtest.h>

#include "platform/controls/ResourceList.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ReadyImage.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Screen.h"

#include <QImage>

using namespace plat;

namespace {

constexpr std::uint32_t ID_FILE_OPEN = 57601;
constexpr std::uint32_t ID_VIEW_GRID = 32780;
constexpr std::uint32_t ID_PERIOD_DAY = 32771;
constexpr std::uint32_t ID_PERIOD_WEEK = 32772;
constexpr Color kMask = 0x808000;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { resources::resetForTests(); }
    void TearDown() override
    {
        resources::setFaultHandler(nullptr);
        resources::resetForTests();
    }
};

// A strip of three 16-pixel cells: mask colour around a coloured square per cell.
Image stripImage()
{
    QImage img(48, 16, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 128));  // 0x808000 as a COLORREF
    const QColor fills[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                img.setPixelColor(cell * 16 + x, y, fills[cell]);
    return Image(Bitmap(img));
}

void expectSameMenu(const Menu& a, const Menu& b)
{
    ASSERT_EQ(a.getMenuItemCount(), b.getMenuItemCount());
    for (int i = 0; i < a.getMenuItemCount(); ++i) {
        const Menu::Item& x = a.items()[size_t(i)];
        const Menu::Item& y = b.items()[size_t(i)];
        EXPECT_EQ(x.id, y.id) << "item " << i;
        EXPECT_EQ(x.text, y.text) << "item " << i;
        EXPECT_EQ(x.flags, y.flags) << "item " << i;
        ASSERT_EQ(bool(x.popup), bool(y.popup)) << "item " << i;
        if (x.popup)
            expectSameMenu(*x.popup, *y.popup);
    }
}

MenuTemplate chartMenu()
{
    return {{
        menuItem(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
        menuSeparator(),
        menuItem(ID_VIEW_GRID, "显示网格", MF_CHECKED),
        menuPopup("周期", {
            menuItem(ID_PERIOD_DAY, "日线", MFT_RADIOCHECK | MF_CHECKED),
            menuItem(ID_PERIOD_WEEK, "周线", MF_GRAYED),
        }),
    }};
}

TEST_F(ResourcesTest, StringsComeBackAsRegistered)
{
    static const StringResource table[] = {{128, "Orvex行情分析终端"}, {30659, "数据读取路径"}};
    EXPECT_EQ(resources::addStrings(table), 2);
    EXPECT_EQ(resources::string(128).value_or("?"), "Orvex行情分析终端");
    EXPECT_EQ(resources::string(30659).value_or("?"), "数据读取路径");
    EXPECT_FALSE(resources::string(129).has_value());
    EXPECT_TRUE(resources::contains(ResourceKind::String, 128));
    EXPECT_FALSE(resources::contains(ResourceKind::Menu, 128));
}

TEST_F(ResourcesTest, MenuKeepsIdsMarksSeparatorsAndNesting)
{
    ASSERT_TRUE(resources::addMenu(200, chartMenu()));
    const std::optional<Menu> menu = resources::menu(200);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->getMenuItemCount(), 4);
    EXPECT_EQ(menu->getMenuItemId(0), int(ID_FILE_OPEN));
    EXPECT_EQ(menu->getMenuItemId(1), 0);  // separator
    EXPECT_TRUE(menu->getMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(menu->getMenuState(ID_VIEW_GRID, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(menu->getMenuItemId(3), -1);  // pop-up
    const Menu* sub = menu->getSubMenu(3);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(menu->getMenuString(3, MF_BYPOSITION), "周期");
    ASSERT_EQ(sub->getMenuItemCount(), 2);
    EXPECT_EQ(sub->getMenuItemId(0), int(ID_PERIOD_DAY));
    EXPECT_TRUE(sub->getMenuState(ID_PERIOD_DAY, MF_BYCOMMAND) & MFT_RADIOCHECK);
    EXPECT_TRUE(menu->getMenuState(ID_PERIOD_WEEK, MF_BYCOMMAND) & MF_GRAYED);  // found in the pop-up
    // Each load is a fresh menu equal to the first; changing one leaves the next as declared.
    std::optional<Menu> again = resources::menu(200);
    ASSERT_TRUE(again.has_value());
    expectSameMenu(*menu, *again);
    again->checkMenuItem(ID_VIEW_GRID, MF_BYCOMMAND | MF_UNCHECKED);
    expectSameMenu(*menu, *resources::menu(200));
}

TEST_F(ResourcesTest, DialogTemplateAndAcceleratorsComeBackEqual)
{
    DialogTemplate dlg;
    dlg.id = 10003;
    dlg.caption = "设置列格式";
    dlg.rect = {0, 0, 200, 120};
    dlg.ltext("文本:", IDC_STATIC, {7, 7, 30, 8}).editText(1001, {40, 5, 100, 12}).defPushButton(
        "确定", IDOK, {140, 100, 50, 14});
    ASSERT_TRUE(resources::addDialog(dlg));
    const std::optional<DialogTemplate> back = resources::dialog(10003);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->caption, "设置列格式");
    EXPECT_EQ(back->rect.cx, 200);
    ASSERT_EQ(back->items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->items[i].id, dlg.items[i].id) << i;
        EXPECT_EQ(back->items[i].text, dlg.items[i].text) << i;
        EXPECT_EQ(back->items[i].style, dlg.items[i].style) << i;
        EXPECT_EQ(back->items[i].rect.x, dlg.items[i].rect.x) << i;
    }
    EXPECT_FALSE(resources::dialog(10004).has_value());

    ASSERT_TRUE(resources::addAccelerators(300, {{FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
                                                 {FVIRTKEY, 0x70 /*F1*/, ID_VIEW_GRID}}));
    const std::optional<AcceleratorTable> keys = resources::accelerators(300);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->entries().size(), 2u);
    EXPECT_EQ(keys->entries()[0].flags, FVIRTKEY | FCONTROL);
    EXPECT_EQ(keys->entries()[0].key, std::uint32_t('O'));
    EXPECT_EQ(keys->entries()[0].cmd, ID_FILE_OPEN);
    EXPECT_EQ(keys->entries()[1].cmd, ID_VIEW_GRID);
    EXPECT_FALSE(resources::accelerators(301).has_value());
}

TEST_F(ResourcesTest, MenusAndAcceleratorsOfALibraryLiveUnderItsModuleOnly)
{
    ASSERT_TRUE(resources::addMenu(7125, chartMenu(), "Quillon"));
    ASSERT_TRUE(resources::addMenu(7125, MenuTemplate{}));  // the program's own 7125
    ASSERT_TRUE(resources::addAccelerators(314, {{FVIRTKEY, 0x76 /*F7*/, 1006}}, "Quillon"));
    const std::optional<Menu> library = resources::menu(7125, "Quillon");
    ASSERT_TRUE(library.has_value());
    EXPECT_EQ(library->getMenuItemCount(), 4);
    EXPECT_EQ(resources::menu(7125)->getMenuItemCount(), 0);
    ASSERT_TRUE(resources::accelerators(314, "Quillon").has_value());
    EXPECT_EQ(resources::accelerators(314, "Quillon")->entries()[0].cmd, 1006u);
    EXPECT_FALSE(resources::accelerators(314).has_value());
    EXPECT_TRUE(resources::contains(ResourceKind::Accelerators, 314, {}, "Quillon"));
    EXPECT_FALSE(resources::addMenu(7125, MenuTemplate{}, "Quillon"));  // a repeat in the module
    // The walk over a module's menus sees its own only, and no other kind under a menu's id.
    ASSERT_TRUE(resources::addMenu(90, MenuTemplate{}));
    ASSERT_TRUE(resources::addString(91, "not a menu"));
    EXPECT_EQ(resources::menuIds(), (std::vector<std::uint32_t>{90, 7125}));
    EXPECT_EQ(resources::menuIds("Quillon"), std::vector<std::uint32_t>{7125});
}

TEST_F(ResourcesTest, AReadyImageIsGivenAsItWasMadeAndUnderItsModuleOnly)
{
    const Image strip = stripImage();
    ASSERT_TRUE(resources::addBitmap(264, resources::readyImage(strip), "Quillon"));
    const std::optional<Image> got = resources::bitmap(264, "Quillon");
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->samePixels(strip));
    EXPECT_FALSE(resources::bitmap(264).has_value());
    ASSERT_TRUE(resources::addBitmap(265, resources::readyImage(Image())));
    EXPECT_FALSE(resources::bitmap(265).has_value());
}

TEST_F(ResourcesTest, ImagesAreMadeOnceAndEveryLoadIsASeparateEqualCopy)
{
    int made = 0;
    ASSERT_TRUE(resources::addBitmap(28601, [&made] {
        ++made;
        return stripImage();
    }));
    std::optional<Image> first = resources::bitmap(28601);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width(), 48);
    EXPECT_EQ(first->height(), 16);
    std::optional<Image> second = resources::bitmap(28601);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(first->samePixels(*second));
    first->setKeyColor(kMask);  // the caller's copy only
    EXPECT_TRUE(second->samePixels(*resources::bitmap(28601)));
    EXPECT_EQ(resources::bitmap(28601)->alphaAt(0, 0), 255);

    // Cut into an image list, the mask colour is left out when drawn.
    ImageList list;
    ASSERT_TRUE(list.createFromStrip(*second, 16, kMask));
    EXPECT_EQ(list.count(), 3);
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(QColor(255, 255, 255));
    {
        Dc dc(target);
        ASSERT_TRUE(list.draw(dc, 1, 0, 0, ILD_NORMAL));
    }
    EXPECT_EQ(target.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(target.pixelColor(8, 8), QColor(0, 255, 0));
}

TEST_F(ResourcesTest, IconAndCursorComeBackWithTheirPicturesAndHotSpot)
{
    ASSERT_TRUE(resources::addIcon(10111, [] { return stripImage().copy({0, 0, 16, 16}); }));
    ASSERT_TRUE(resources::addCursor(28546, [] { return stripImage().copy({16, 0, 32, 16}); },
                                     {7, 8}));
    const std::optional<Icon> icon = resources::icon(10111);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->size(), (Size{16, 16}));
    EXPECT_EQ(icon->image().pixel(5, 5), rgb(255, 0, 0));

    const std::optional<Cursor> a = resources::cursor(28546);
    const std::optional<Cursor> b = resources::cursor(28546);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->standardId(), 0);
    EXPECT_EQ(a->hotSpot(), (Point{7, 8}));
    EXPECT_EQ(b->hotSpot(), a->hotSpot());
    EXPECT_TRUE(a->image().samePixels(b->image()));
    EXPECT_EQ(a->image().pixel(6, 6), rgb(0, 255, 0));
    // Kinds are apart: the cursor's id is no bitmap.
    EXPECT_FALSE(resources::bitmap(28546).has_value());
    EXPECT_FALSE(resources::cursor(28547).has_value());
}

TEST_F(ResourcesTest, AnImageThatCannotBeMadeIsMissing)
{
    ASSERT_TRUE(resources::addBitmap(1, [] { return Image(); }));
    ASSERT_TRUE(resources::addBitmap(2, [] () -> Image { throw std::runtime_error("broken"); }));
    ASSERT_TRUE(resources::addBitmap(3, nullptr));
    EXPECT_FALSE(resources::bitmap(1).has_value());
    EXPECT_FALSE(resources::bitmap(2).has_value());
    EXPECT_FALSE(resources::bitmap(3).has_value());
    EXPECT_TRUE(resources::contains(ResourceKind::Bitmap, 1));
}

TEST_F(ResourcesTest, RawResourcesAreKeptByTypeAndId)
{
    ASSERT_TRUE(resources::addRaw(RT_HTML, 2001, "<html><body>说明</body></html>"));
    ASSERT_TRUE(resources::addRaw("DATA", 2001, std::string("\0\1", 2)));
    ASSERT_TRUE(resources::addRaw(RT_HTML, 2002, ""));
    EXPECT_EQ(resources::raw(RT_HTML, 2001).value_or("?"), "<html><body>说明</body></html>");
    EXPECT_EQ(resources::raw("DATA", 2001).value_or("?"), std::string("\0\1", 2));
    EXPECT_EQ(resources::raw(RT_HTML, 2002).value_or("?"), "");  // empty, but there
    EXPECT_FALSE(resources::raw(RT_HTML, 2003).has_value());
    EXPECT_FALSE(resources::raw("TEXT", 2001).has_value());
    EXPECT_FALSE(resources::string(2001).has_value());
    EXPECT_TRUE(resources::contains(ResourceKind::Raw, 2001, "DATA"));
}

TEST_F(ResourcesTest, ASecondRegistrationIsReportedAndTheFirstStays)
{
    std::vector<std::string> reported;
    resources::setFaultHandler([&reported](const std::string& m) { reported.push_back(m); });
    ASSERT_TRUE(resources::addString(128, "first"));
    EXPECT_FALSE(resources::addString(128, "second"));
    static const StringResource table[] = {{129, "a"}, {128, "b"}, {130, "c"}};
    EXPECT_EQ(resources::addStrings(table), 2);
    ASSERT_TRUE(resources::addMenu(128, chartMenu()));  // another kind: no repeat
    EXPECT_FALSE(resources::addMenu(128, MenuTemplate{}));
    ASSERT_TRUE(resources::addCursor(5, [] { return stripImage(); }, {0, 0}));
    EXPECT_FALSE(resources::addCursor(5, [] { return Image(); }, {1, 1}));

    EXPECT_EQ(resources::string(128).value_or("?"), "first");
    EXPECT_EQ(resources::menu(128)->getMenuItemCount(), 4);
    EXPECT_TRUE(resources::cursor(5).has_value());
    const std::vector<std::string> faults = resources::faults();
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_EQ(faults, reported);
    EXPECT_NE(faults[0].find("string resource 128"), std::string::npos);
    EXPECT_NE(faults[2].find("menu resource 128"), std::string::npos);
    EXPECT_NE(faults[3].find("cursor resource 5"), std::string::npos);
}

std::vector<std::uint8_t> pngOf(int w, int h, Color c)
{
    Bitmap b(w, h);
    b.fill(c);
    std::vector<std::uint8_t> out;
    Image(b).saveToMemory(out, ImageFormat::Png);
    return out;
}

TEST_F(ResourcesTest, EachModuleKeepsItsOwnIdsAndNames)
{
    std::vector<std::string> reported;
    resources::setFaultHandler([&reported](const std::string& m) { reported.push_back(m); });
    static const std::vector<std::uint8_t> list = pngOf(16, 16, rgb(1, 2, 3));
    static const std::vector<std::uint8_t> page = pngOf(32, 32, rgb(9, 9, 9));
    static const std::vector<std::uint8_t> broken = {'P', 'N', 'G'};
    ASSERT_TRUE(resources::addString(120, "program"));
    ASSERT_TRUE(resources::addString(120, "正在初始化...", "Tessel"));
    ASSERT_TRUE(resources::addBitmap(11003, resources::decodeImage(list.data(), list.size()), "Tessel"));
    ASSERT_TRUE(resources::addBitmap("USERINFO_2", resources::decodeImage(page.data(), page.size()), "Tessel"));
    ASSERT_TRUE(resources::addIcon(100, resources::decodeImage(broken.data(), broken.size()), "Tessel"));
    EXPECT_FALSE(resources::addBitmap("USERINFO_2", resources::decodeImage(list.data(), list.size()), "Tessel"));

    EXPECT_EQ(resources::string(120).value_or("?"), "program");
    EXPECT_EQ(resources::string(120, "Tessel").value_or("?"), "正在初始化...");
    EXPECT_FALSE(resources::string(120, "Quillon").has_value());
    const std::optional<Image> strip = resources::bitmap(11003, "Tessel");
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->width(), 16);
    EXPECT_EQ(strip->pixel(3, 3), rgb(1, 2, 3));
    EXPECT_FALSE(resources::bitmap(11003).has_value());  // not the program's
    const std::optional<Image> named = resources::bitmap("USERINFO_2", "Tessel");
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->height(), 32);  // the first registration stayed
    EXPECT_FALSE(resources::bitmap("USERINFO_2").has_value());
    // An icon and a bitmap of one id are different resources; undecodable bytes are missing.
    EXPECT_FALSE(resources::icon(11003, "Tessel").has_value());
    EXPECT_TRUE(resources::contains(ResourceKind::Icon, 100, {}, "Tessel"));
    EXPECT_FALSE(resources::icon(100, "Tessel").has_value());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("bitmap resource \"USERINFO_2\" of module Tessel"), std::string::npos);

    // A library's bytes gone before the first use (the library unloaded): the image was kept.
    {
        auto held = std::make_unique<std::vector<std::uint8_t>>(pngOf(8, 8, rgb(4, 5, 6)));
        ASSERT_TRUE(resources::addBitmap(11004, resources::decodeImage(held->data(), held->size()), "Tessel"));
        std::fill(held->begin(), held->end(), std::uint8_t(0));
        held.reset();
    }
    const std::optional<Image> kept = resources::bitmap(11004, "Tessel");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->pixel(2, 2), rgb(4, 5, 6));
}

} // namespace

TEST_F(ResourcesTest, ABitmapLoadedWith3dColoursShowsTheSystemColoursAndTheStoredOneStays)
{
    ASSERT_TRUE(resources::addBitmap(28602, [] {
        Bitmap b(2, 1);
        b.setPixel(0, 0, rgb(192, 192, 192));
        b.setPixel(1, 0, rgb(255, 0, 255));
        return Image(b);
    }));
    setSysColor(COLOR_BTNFACE, rgb(9, 8, 7));
    std::optional<Image> mapped = resources::bitmapWith3dColors(28602);
    resetSysColors();
    ASSERT_TRUE(mapped.has_value());
    EXPECT_EQ(mapped->pixel(0, 0), rgb(9, 8, 7));
    EXPECT_EQ(mapped->pixel(1, 0), rgb(255, 0, 255));
    EXPECT_EQ(resources::bitmap(28602)->pixel(0, 0), rgb(192, 192, 192));
    EXPECT_FALSE(resources::bitmapWith3dColors(28603).has_value());
}
