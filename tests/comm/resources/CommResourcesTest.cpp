// The library's resources: its strings and the images the dialogs name by id.
#include "comm/resources/CommResources.h"
#include "platform/paint/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

TEST(CommResourcesTest, StringsAndImagesAreThere)
{
    RegisterCommResources();
    const plat::ResourceTable& table = plat::resources(kCommResourceModule);
    EXPECT_EQ(table.loadString(kIdsDialInitialising), "正在初始化...");
    EXPECT_EQ(table.loadString(kIdsDialHangingUp), "正在断开...");
    EXPECT_EQ(table.loadString(kIdsConnectionEstablished), "Connection established");

    struct Case {
        plat::ResourceKind kind;
        std::string name;
        int size;
    };
    const Case cases[] = {
        {plat::ResourceKind::Bitmap, kBitmapAddressPage, 32}, {plat::ResourceKind::Bitmap, kBitmapSettingsPage, 32},
        {plat::ResourceKind::Bitmap, "11003", 16},            {plat::ResourceKind::Icon, "100", 32},
        {plat::ResourceKind::Icon, "101", 32},                {plat::ResourceKind::Icon, "102", 32},
        {plat::ResourceKind::Icon, "103", 32},                {plat::ResourceKind::Icon, "104", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const plat::Image image = table.loadImage(c.kind, c.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.size);
        EXPECT_EQ(image.height(), c.size);
    }
    // The sheet's pictures use magenta as their transparent colour, the list white.
    EXPECT_EQ(table.loadImage(plat::ResourceKind::Bitmap, kBitmapSettingsPage).pixel(0, 0), plat::rgb(255, 0, 255));
    EXPECT_EQ(table.loadImage(plat::ResourceKind::Bitmap, kIdbListImages).pixel(0, 0), plat::rgb(255, 255, 255));
}

}  // namespace
