// The position file of the skinned windows and their base: entries read, placed, hidden and
// written back empty; the hovered item painted from the hot picture only in its rectangle;
// clicks dispatched by id, and every press dragging the window.
#include "ControlsTestApp.h"
#include "common/BitmapExport.h"
#include "controls/LoginPos.h"
#include "controls/SkinnedDialog.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/Dialog.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace loginpostest_local {

constexpr int kIdcEdit = 1007;
constexpr const char* kSection = "TestSetting";

plat::DialogTemplate EditTemplate()
{
    plat::DialogTemplate t;
    t.id = 3001;
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 200, 120};
    t.editText(kIdcEdit, {5, 5, 60, 12});
    return t;
}

plat::DialogTemplate BareTemplate()
{
    plat::DialogTemplate t;
    t.id = 3002;
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 50, 50};
    return t;
}

class ControlPosTest : public ctltest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ctltest::ProgramDirTest::SetUp();
        dialog = std::make_unique<plat::Dialog>(EditTemplate());
        ASSERT_TRUE(dialog->createModeless(nullptr));
    }
    void TearDown() override
    {
        dialog.reset();
        ctltest::ProgramDirTest::TearDown();
    }
    void Entry(const std::string& key, const std::string& value)
    {
        plat::profile::writeString(kSection, key, value, GetLoginPosPath());
    }
    std::string Value(const std::string& key)
    {
        return plat::profile::readString(kSection, key, "<none>", GetLoginPosPath());
    }
    bool Shown(int id) { return (dialog->item(id)->style() & plat::WS_VISIBLE) != 0; }

    std::unique_ptr<plat::Dialog> dialog;
};

TEST_F(ControlPosTest, EntriesGiveRectangleFlagTextAndTip)
{
    struct Case {
        const char* value;
        plat::Rect rect;
        int flag;
        const char* text;
        const char* tip;
    };
    const Case cases[] = {
        {"10,20,100,30", {10, 20, 110, 50}, 7, "", ""},
        {"10,20,100,30,0", {10, 20, 110, 50}, 0, "", ""},
        {"a,b,60,20", {0, 0, 60, 20}, 7, "", ""},
        {" -5,+2,3,4,1,http://127.0.0.1/a.html", {-5, 2, -2, 6}, 1, "http://127.0.0.1/a.html", ""},
        {"1,2,3,4,1,x,y", {1, 2, 4, 6}, 1, "x", "y"},  // a text with a comma keeps its first part
        {"1,2,3,4,1,,打开主窗口,z", {1, 2, 4, 6}, 1, "", "打开主窗口"},
    };
    for (const Case& c : cases) {
        Entry("Key", c.value);
        ControlItem item;
        item.text = "old";
        int flag = 7;
        std::string tip;
        EXPECT_EQ(ReadControlPos(kSection, "Key", item, flag, &tip), c.rect) << c.value;
        EXPECT_EQ(flag, c.flag) << c.value;
        EXPECT_EQ(item.text, c.text) << c.value;
        EXPECT_EQ(tip, c.tip) << c.value;
    }
}

TEST_F(ControlPosTest, ShortAndEmptyEntriesPlaceNothingAndOnlyShortOnesAreWrittenBack)
{
    std::vector<ControlItem> items;
    Entry("Three", "10,20,30");
    dialog->item(kIdcEdit)->show(plat::SW_SHOW);
    EXPECT_FALSE(AddControlItem(dialog.get(), kIdcEdit, kSection, "Three", items));
    EXPECT_FALSE(Shown(kIdcEdit));
    EXPECT_EQ(Value("Three"), "");

    Entry("Flat", "10,20,0,15");
    dialog->item(kIdcEdit)->show(plat::SW_SHOW);
    EXPECT_FALSE(AddControlItem(dialog.get(), kIdcEdit, kSection, "Flat", items));
    EXPECT_FALSE(Shown(kIdcEdit));
    EXPECT_EQ(Value("Flat"), "10,20,0,15");

    // A missing key (and a missing file section) is written so the file lists it.
    EXPECT_FALSE(AddControlItem(dialog.get(), -9911, "OtherSection", "Connect", items));
    EXPECT_TRUE(plat::profile::hasKey("OtherSection", "Connect", GetLoginPosPath()));
    EXPECT_TRUE(items.empty());
}

TEST_F(ControlPosTest, PlacedItemsMoveTheirControlAndTheFlagHidesItOnlyWhenAsked)
{
    std::vector<ControlItem> items;
    Entry("User", "10,20,100,30,0,text");
    Entry("CLOSE", "200,0,20,20");
    ASSERT_TRUE(AddControlItem(dialog.get(), kIdcEdit, kSection, "User", items));
    EXPECT_TRUE(Shown(kIdcEdit));  // the flag is read and ignored
    EXPECT_EQ(dialog->item(kIdcEdit)->rectInParent(), (plat::Rect{10, 20, 110, 50}));
    ASSERT_TRUE(AddControlItem(dialog.get(), 4098, kSection, "CLOSE", items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, kIdcEdit);
    EXPECT_EQ(items[0].text, "text");
    EXPECT_EQ(items[1].id, 4098);
    EXPECT_EQ(items[1].rect, (plat::Rect{200, 0, 220, 20}));

    ASSERT_TRUE(AddControlItem(dialog.get(), kIdcEdit, kSection, "User", items, ControlPosFlag::HideWhenZero));
    EXPECT_FALSE(Shown(kIdcEdit));
    EXPECT_EQ(items.size(), 3u);
}

// A window of the kit with a red background, a green hot picture and three areas.
constexpr plat::Color kBack = plat::rgb(200, 0, 0);
constexpr plat::Color kHot = plat::rgb(0, 200, 0);

class ProbeSkin : public CSkinnedDialog {
public:
    explicit ProbeSkin(bool placeholder) : CSkinnedDialog(BareTemplate()), m_bPlaceholder(placeholder) {}
    std::vector<int> clicks;
    int drags = 0;
    std::string hotPath;

protected:
    const char* PosSection() const override { return kSection; }
    bool OnInitDialog() override
    {
        if (!LoadBackground(plat::programDir() + "back.bmp"))
            return true;
        if (m_bPlaceholder)
            AddItem(4099, "TEMP");
        AddItem(4097, "OK");
        AddItem(4098, "Cancel");
        return true;
    }
    bool IsHotItem(const ControlItem& item) const override { return item.id == 4097 || item.id == 4098; }
    void OnItemClick(int id) override { clicks.push_back(id); }
    void OnNcLButtonDown(int hitTest, plat::Point) override
    {
        if (hitTest == plat::HTCAPTION)
            ++drags;
    }
    void onPaint(plat::Dc& dc) override { PaintSkin(dc, hotPath); }

private:
    bool m_bPlaceholder;
};

plat::Image Plain(int w, int h, plat::Color c)
{
    plat::Bitmap bitmap(w, h);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, w, h}, c);
    return plat::Image(bitmap);
}

class SkinnedDialogTest : public ControlPosTest {
protected:
    void SetUp() override
    {
        ControlPosTest::SetUp();
        plat::test::resetInjectedState();
        ASSERT_TRUE(SaveImageIfMissing(Path("back.bmp"), [] { return Plain(160, 100, kBack); }));
        ASSERT_TRUE(SaveImageIfMissing(Path("hot.bmp"), [] { return Plain(160, 100, kHot); }));
        Entry("TEMP", "0,0,160,100");
        Entry("OK", "10,60,40,20");
        Entry("Cancel", "100,60,40,20");
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }
};

}  // namespace loginpostest_local

using namespace loginpostest_local;

TEST_F(SkinnedDialogTest, TheHoveredItemAloneShowsTheHotPictureAndClicksActAndDrag)
{
    ProbeSkin skin(true);
    skin.hotPath = Path("hot.bmp");
    ASSERT_TRUE(skin.createModeless(nullptr));
    skin.show(plat::SW_SHOW);
    EXPECT_EQ(skin.clientRect().width(), 160);
    EXPECT_EQ(skin.clientRect().height(), 100);
    ASSERT_EQ(skin.Items().size(), 3u);

    plat::test::injectMouse(skin, plat::WM_MOUSEMOVE, {20, 70});
    EXPECT_EQ(skin.HoverIndex(), 1);
    QImage shot = plat::test::renderWindow(skin);
    EXPECT_EQ(QColor(shot.pixel(20, 70)), QColor(0, 200, 0));
    EXPECT_EQ(QColor(shot.pixel(110, 70)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(80, 20)), QColor(200, 0, 0));  // the placeholder never lights

    plat::test::injectMouse(skin, plat::WM_MOUSEMOVE, {80, 20});
    EXPECT_EQ(skin.HoverIndex(), 0);
    shot = plat::test::renderWindow(skin);
    EXPECT_EQ(QColor(shot.pixel(20, 70)), QColor(200, 0, 0));

    plat::test::injectMouse(skin, plat::WM_LBUTTONDOWN, {110, 70}, plat::MK_LBUTTON);
    plat::test::injectMouse(skin, plat::WM_LBUTTONUP, {110, 70});
    plat::App::processEvents(0);
    // The placeholder covers the whole picture, so it is hit too (it has no action here).
    EXPECT_EQ(skin.clicks, (std::vector<int>{4099, 4098}));
    EXPECT_EQ(skin.drags, 1);
}

TEST_F(SkinnedDialogTest, WithoutThePlaceholderTheFirstItemActsButNeverLights)
{
    ProbeSkin skin(false);
    skin.hotPath = Path("hot.bmp");
    ASSERT_TRUE(skin.createModeless(nullptr));
    skin.show(plat::SW_SHOW);
    ASSERT_EQ(skin.Items().size(), 2u);
    plat::test::injectMouse(skin, plat::WM_MOUSEMOVE, {20, 70});
    EXPECT_EQ(skin.HoverIndex(), 0);
    EXPECT_EQ(QColor(plat::test::renderWindow(skin).pixel(20, 70)), QColor(200, 0, 0));
    plat::test::injectMouse(skin, plat::WM_MOUSEMOVE, {110, 70});
    EXPECT_EQ(skin.HoverIndex(), 1);
    plat::test::injectMouse(skin, plat::WM_LBUTTONDOWN, {20, 70}, plat::MK_LBUTTON);
    plat::test::injectMouse(skin, plat::WM_LBUTTONUP, {20, 70});
    plat::App::processEvents(0);
    EXPECT_EQ(skin.clicks, (std::vector<int>{4097}));
}

TEST_F(SkinnedDialogTest, AMissingBackgroundPlacesNothingAndAMissingHotPictureLeavesThePlainOne)
{
    std::filesystem::remove(dir / "back.bmp");
    {
        ProbeSkin skin(true);
        ASSERT_TRUE(skin.createModeless(nullptr));
        EXPECT_TRUE(skin.Items().empty());
    }
    ASSERT_TRUE(SaveImageIfMissing(Path("back.bmp"), [] { return Plain(160, 100, kBack); }));
    ProbeSkin skin(true);
    skin.hotPath = Path("no-such.bmp");
    ASSERT_TRUE(skin.createModeless(nullptr));
    skin.show(plat::SW_SHOW);
    ASSERT_EQ(skin.Items().size(), 3u);
    plat::test::injectMouse(skin, plat::WM_MOUSEMOVE, {110, 70});
    EXPECT_EQ(skin.HoverIndex(), 2);
    EXPECT_EQ(QColor(plat::test::renderWindow(skin).pixel(110, 70)), QColor(200, 0, 0));
}
