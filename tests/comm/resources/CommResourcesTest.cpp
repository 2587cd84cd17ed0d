// The library's resources: its strings and the images the dialogs name by id or name, in the
// process's one registry under the library's own module.
#include "comm/resources/CommResources.h"
#include "platform/controls/Resources.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(CommResourcesTest, StringsAndImagesAreThere)
{
    RegisterCommResources();
    RegisterCommResources();  // again is harmless
    namespace res = plat::resources;
    EXPECT_EQ(res::string(kIdsDialInitialising, kCommResourceModule).value_or("?"), "正在初始化...");
    EXPECT_EQ(res::string(kIdsDialHangingUp, kCommResourceModule).value_or("?"), "正在断开...");
    EXPECT_EQ(res::string(kIdsConnectionEstablished, kCommResourceModule).value_or("?"), "Connection established");
    // The library's ids are its own: the program's table does not answer them.
    EXPECT_FALSE(res::string(kIdsDialInitialising).has_value());
    EXPECT_TRUE(res::faults().empty());

    struct Case {
        const char* name;
        std::optional<plat::Image> image;
        int size;
    };
    const Case cases[] = {
        {kBitmapAddressPage, res::bitmap(kBitmapAddressPage, kCommResourceModule), 32},
        {kBitmapSettingsPage, res::bitmap(kBitmapSettingsPage, kCommResourceModule), 32},
        {"bitmap 11003", res::bitmap(kIdbListImages, kCommResourceModule), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image.has_value());
        EXPECT_EQ(c.image->width(), c.size);
        EXPECT_EQ(c.image->height(), c.size);
    }
    for (unsigned id = kIdiDialFirstFrame; id <= kIdiDial; ++id) {
        SCOPED_TRACE(id);
        const std::optional<plat::Icon> icon = res::icon(id, kCommResourceModule);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->size(), (plat::Size{32, 32}));
    }
    // The sheet's pictures use magenta as their transparent colour, the list white.
    EXPECT_EQ(res::bitmap(kBitmapSettingsPage, kCommResourceModule)->pixel(0, 0), plat::rgb(255, 0, 255));
    EXPECT_EQ(res::bitmap(kIdbListImages, kCommResourceModule)->pixel(0, 0), plat::rgb(255, 255, 255));
}

}  // namespace
