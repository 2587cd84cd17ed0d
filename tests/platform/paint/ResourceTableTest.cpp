// Resource tables: strings and images by id or name, one table per module.
#include "platform/paint/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> PngOf(int w, int h, plat::Color c)
{
    plat::Bitmap b(w, h);
    b.fill(c);
    std::vector<std::uint8_t> out;
    plat::Image(b).saveToMemory(out, plat::ImageFormat::Png);
    return out;
}

TEST(ResourceTableTest, StringsById)
{
    plat::ResourceTable table;
    table.addString(120, "正在初始化...");
    EXPECT_TRUE(table.hasString(120));
    EXPECT_EQ(table.loadString(120), "正在初始化...");
    EXPECT_FALSE(table.hasString(121));
    EXPECT_EQ(table.loadString(121), "");
    table.addString(120, "again");
    EXPECT_EQ(table.loadString(120), "again");
}

TEST(ResourceTableTest, ImagesByKindAndName)
{
    plat::ResourceTable table;
    table.addImage(plat::ResourceKind::Bitmap, "11003", PngOf(16, 16, plat::rgb(1, 2, 3)));
    table.addImage(plat::ResourceKind::Bitmap, "USERINFO_2", PngOf(32, 32, plat::rgb(9, 9, 9)));
    table.addImage(plat::ResourceKind::Icon, "broken", {'P', 'N', 'G'});
    const plat::Image list = table.loadImage(plat::ResourceKind::Bitmap, 11003u);
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list.width(), 16);
    EXPECT_EQ(list.pixel(3, 3), plat::rgb(1, 2, 3));
    EXPECT_EQ(table.loadImage(plat::ResourceKind::Bitmap, "USERINFO_2").height(), 32);
    // An icon and a bitmap of one id are different resources.
    EXPECT_TRUE(table.loadImage(plat::ResourceKind::Icon, 11003u).isNull());
    EXPECT_FALSE(table.hasImage(plat::ResourceKind::Icon, "11003"));
    EXPECT_TRUE(table.hasImage(plat::ResourceKind::Icon, "broken"));
    EXPECT_TRUE(table.loadImage(plat::ResourceKind::Icon, "broken").isNull());
}

TEST(ResourceTableTest, OneTablePerModule)
{
    plat::resources("ModuleA").addString(1, "a");
    plat::resources("ModuleB").addString(1, "b");
    EXPECT_EQ(&plat::resources("ModuleA"), &plat::resources("ModuleA"));
    EXPECT_EQ(plat::resources("ModuleA").loadString(1), "a");
    EXPECT_EQ(plat::resources("ModuleB").loadString(1), "b");
}

}  // namespace
