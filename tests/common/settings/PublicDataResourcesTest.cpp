// The settings object's use of the program's resources: the pan cursors, the shared image
// list, resource texts and data tips by string id, help texts, archive files, and forwarders.
#include "common/settings/PublicData.h"

#include "common/RunLog.h"
#include "common/TempProgramDir.h"
#include "common/resources/CommonImages.h"
#include "common/resources/CommonResources.h"
#include "common/settings/FormulaLinks.h"
#include "common/instruments/MarketTypes.h"
#include "platform/base/Archive.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

class PublicDataResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFontZoomStorePathForTests(dir / "zoom/UserSettings.ini");
        RegisterCommonResources();
    }
    void TearDown() override
    {
        SetFontZoomStorePathForTests("");
        RegisterCommonResources();  // back after a test that took them away
    }

    TempProgramDir dir;
};

TEST_F(PublicDataResourcesTest, LoadSettingsTakesBothCursorsFromThePanCursor)
{
    CPublicData data;
    data.LoadSettings();
    ASSERT_NE(data.m_hCursorA, nullptr);
    ASSERT_NE(data.m_hCursorB, nullptr);
    const std::optional<plat::Cursor> pan = plat::resources::cursor(CPublicData::kCursorResource);
    ASSERT_TRUE(pan.has_value());
    for (const auto* cursor : {data.m_hCursorA.get(), data.m_hCursorB.get()}) {
        EXPECT_EQ(cursor->hotSpot(), pan->hotSpot());
        EXPECT_TRUE(cursor->image().samePixels(pan->image()));
    }
}

TEST_F(PublicDataResourcesTest, WithoutTheCursorResourceTheHandlesStayNull)
{
    plat::resources::resetForTests();
    CPublicData data;
    EXPECT_TRUE(data.LoadSettings());
    EXPECT_EQ(data.m_hCursorA, nullptr);
    EXPECT_EQ(data.m_hCursorB, nullptr);
}

TEST_F(PublicDataResourcesTest, SharedImageListDrawsItsImagesThroughTheMask)
{
    CPublicData data;
    BuildSharedObjectTable(&data, {});
    ASSERT_NE(data.m_pImageList, nullptr);
    const plat::ImageList& list = data.m_pImageList->images;
    ASSERT_EQ(list.count(), kSharedStripCells);
    EXPECT_EQ(list.imageSize(), (plat::Size{16, 18}));

    const plat::Image strip = *plat::resources::bitmap(SharedImageList::kBitmapResource);
    const QColor canvasColour(255, 0, 255);
    for (int index : {0, 12}) {
        QImage canvas(16, 18, QImage::Format_RGB32);
        canvas.fill(canvasColour);
        {
            plat::Dc dc(canvas);
            ASSERT_TRUE(list.draw(dc, index, 0, 0, plat::ILD_NORMAL));
        }
        int masked = 0, drawn = 0;
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 16; ++x) {
                const plat::Color source = strip.pixel(index * 16 + x, y);
                const QColor shown = canvas.pixelColor(x, y);
                if (source == 0x808000u) {
                    ++masked;
                    EXPECT_EQ(shown, canvasColour) << index << ": " << x << "," << y;
                } else {
                    ++drawn;
                    EXPECT_EQ(shown, QColor(plat::redOf(source), plat::greenOf(source),
                                            plat::blueOf(source)))
                        << index << ": " << x << "," << y;
                }
            }
        }
        EXPECT_GT(masked, 0) << index;
        EXPECT_GT(drawn, 0) << index;
    }
}

// The K-line draws image 11 under an ex-rights bar: a plain coloured dot there read as litter.
TEST_F(PublicDataResourcesTest, TheExRightsImageIsAFramedSignOfTwoColours)
{
    const plat::Image strip = DrawSharedImageStrip();
    constexpr int cell = 11 * kSharedStripCellWidth;
    std::set<plat::Color> colours;
    for (int y = 0; y < kSharedStripHeight; ++y)
        for (int x = 0; x < kSharedStripCellWidth; ++x)
            colours.insert(strip.pixel(cell + x, y));
    const plat::Color yellow = strip.pixel(cell + 1, 2), black = strip.pixel(cell + 3, 4);
    EXPECT_EQ(colours, (std::set<plat::Color>{kSharedStripMask, yellow, black})) << "no smoothed edges";
    EXPECT_EQ(black, plat::rgb(0, 0, 0));
    // The frame runs round the box; the sign fills part of its inside.
    for (const auto& [x, y] : {std::pair{1, 15}, {14, 2}, {14, 15}, {8, 2}})
        EXPECT_EQ(strip.pixel(cell + x, y), yellow) << x << "," << y;
    EXPECT_EQ(strip.pixel(cell + 0, 2), kSharedStripMask);
    int sign = 0;
    for (int y = 3; y < 15; ++y)
        for (int x = 2; x < 14; ++x)
            sign += strip.pixel(cell + x, y) == yellow;
    EXPECT_GT(sign, 30);
    EXPECT_LT(sign, 100);
}

TEST_F(PublicDataResourcesTest, WithoutTheStripTheListIsHandedOverEmptyAndTheFailureShown)
{
    plat::resources::resetForTests();
    CloseRunLog();  // an earlier test's run log may still be open in its own folder
    CPublicData data;
    EXPECT_EQ(BuildSharedObjectTable(&data, {}), int(formula::kSharedSupport));
    ASSERT_NE(data.m_pImageList, nullptr);
    EXPECT_EQ(data.GetSharedObjects()[formula::kSharedImageList], data.m_pImageList);
    EXPECT_EQ(data.m_pImageList->images.count(), 0);
    CloseRunLog();
    EXPECT_NE(ReadTestFile(dir / "Setting/runlog.dat")
                  .find("图片装入不成功,和图片相关的显示将无法进行!"),
              std::string::npos);
}

TEST_F(PublicDataResourcesTest, ResourceTextsComeAsStoredAndMissingOnesLeaveTheOutput)
{
    if (!plat::resources::contains(plat::ResourceKind::Raw, 29001, plat::RT_HTML)) {
        plat::resources::addRaw(plat::RT_HTML, 29001, "<html><body>帮助</body></html>");
        plat::resources::addRaw(plat::RT_HTML, 29002, "");
        plat::resources::addRaw("TEXT", 29003, std::string("a\0b", 3));
    }
    CPublicData data;
    std::string out = "before";
    EXPECT_EQ(data.LoadResourceText(out, 29001), 1);
    EXPECT_EQ(out, "<html><body>帮助</body></html>");
    EXPECT_EQ(data.LoadResourceText(out, 29002, "HTML"), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(data.LoadResourceText(out, 29003, "TEXT"), 1);
    EXPECT_EQ(out, std::string("a\0b", 3));
    out = "kept";
    EXPECT_EQ(data.LoadResourceText(out, 29003), 0);  // no HTML of that id
    EXPECT_EQ(data.LoadResourceText(out, 29004, "TEXT"), 0);
    EXPECT_EQ(out, "kept");
}

TEST_F(PublicDataResourcesTest, HelpTextFontStepAndMarketForwarders)
{
    WriteTestFile(dir / "Setting/HelpID.cfg", "[报价分析报表]报表的帮助\r\n");
    CPublicData data;
    EXPECT_EQ(data.GetHelpText("[报价分析报表]"), "报表的帮助\r\n");
    EXPECT_EQ(data.GetHelpText("[没有]"), "这是什么?");
    for (int command : {0, 28773, 28774, -1})
        EXPECT_EQ(data.GetFontSizeStep(command), 0) << command;
    for (int id : {1, 26647, 26649, 26721})
        EXPECT_EQ(data.GetMarketOfCommandId(id), GetMarketOfCommandId(id)) << id;
    EXPECT_EQ(data.GetMarketOfCommandId(1), -1);
    EXPECT_EQ(data.GetTypeCommandId(0x1100, 1), GetTypeCommandId(0x1100, 1));
    EXPECT_EQ(data.GetTypeCommandId(0x1300, 0), -1);
}

// A settings record kept in an archive file.
struct SavedSettings {
    int32_t styleId = 0;
    std::string styleName;
    float zoom = 0;
    bool fail = false;

    void Serialize(plat::Archive& archive)
    {
        if (fail)
            throw std::runtime_error("broken");
        if (archive.isStoring()) {
            archive.writeI32(styleId);
            archive.writeString(styleName);
            archive.writeF32(zoom);
        } else {
            archive.readI32(styleId);
            archive.readString(styleName);
            archive.readF32(zoom);
        }
    }
};

// Where the tests keep their archive file (its folder made).
std::string StyleFile(const TempProgramDir& dir)
{
    std::filesystem::create_directories(dir / "Setting");
    return dir / "Setting/style.dat";
}

TEST_F(PublicDataResourcesTest, SerializeToFileStoresAndLoadsTheSameFields)
{
    CPublicData data;
    const std::string file = StyleFile(dir);
    SavedSettings saved{0x84, "经典风格", 1.2f};
    ASSERT_EQ(data.SerializeToFile(true, saved, file), 1);
    EXPECT_EQ(ReadTestFile(file).size(), 4u + 1u + 8u + 4u);  // GBK name of 8 bytes

    SavedSettings loaded;
    ASSERT_EQ(data.SerializeToFile(false, loaded, file), 1);
    EXPECT_EQ(loaded.styleId, 0x84);
    EXPECT_EQ(loaded.styleName, "经典风格");
    EXPECT_EQ(loaded.zoom, 1.2f);

    // The settings object itself keeps nothing in an archive.
    ASSERT_EQ(data.SerializeToFile(true, data, dir / "Setting/empty.dat"), 1);
    EXPECT_EQ(ReadTestFile(dir / "Setting/empty.dat"), "");
    EXPECT_EQ(data.SerializeToFile(false, data, dir / "Setting/empty.dat"), 1);
}

TEST_F(PublicDataResourcesTest, SerializeToFileFailuresGiveZeroAndKeepTheOldFile)
{
    CPublicData data;
    const std::string file = StyleFile(dir);
    SavedSettings saved{7, "A", 1.0f};
    ASSERT_EQ(data.SerializeToFile(true, saved, file), 1);
    const std::string before = ReadTestFile(file);

    SavedSettings broken{8, "B", 2.0f, true};
    EXPECT_EQ(data.SerializeToFile(true, broken, file), 0);
    EXPECT_EQ(data.SerializeToFile(false, broken, file), 0);
    EXPECT_EQ(ReadTestFile(file), before);

    SavedSettings loaded;
    EXPECT_EQ(data.SerializeToFile(false, loaded, dir / "Setting/missing.dat"), 0);
    WriteTestFile(dir / "Setting/short.dat", before.substr(0, 5));  // cut inside the name
    EXPECT_EQ(data.SerializeToFile(false, loaded, dir / "Setting/short.dat"), 0);
    EXPECT_EQ(data.SerializeToFile(true, saved, ""), 0);
    EXPECT_EQ(data.SerializeToFile(true, saved, dir / "NoFolder/style.dat"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "NoFolder"));
}

} // namespace
