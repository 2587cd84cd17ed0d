// Creating objects by class name, per base, with later registrations replacing earlier ones.
#include "platform/base/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual int sides() const = 0;
};
struct Square : Shape {
    int sides() const override { return 4; }
};
struct Triangle : Shape {
    int sides() const override { return 3; }
};
struct Other {
    virtual ~Other() = default;
};
struct Thing : Other {};

TEST(ClassRegistryTest, MakesTheClassRegisteredUnderANameAndBase)
{
    plat::ClassRegistry::add<Shape, Square>("CTestShape");
    ASSERT_TRUE(plat::ClassRegistry::contains<Shape>("CTestShape"));
    EXPECT_FALSE(plat::ClassRegistry::contains<Other>("CTestShape"));
    EXPECT_EQ(plat::ClassRegistry::create<Shape>("CTestShape")->sides(), 4);
    EXPECT_EQ(plat::ClassRegistry::create<Other>("CTestShape"), nullptr);
    EXPECT_EQ(plat::ClassRegistry::create<Shape>("CNoSuchShape"), nullptr);
    plat::ClassRegistry::add<Shape, Triangle>("CTestShape"); // replaces
    EXPECT_EQ(plat::ClassRegistry::create<Shape>("CTestShape")->sides(), 3);
    plat::ClassRegistry::add<Other, Thing>("CTestShape");
    EXPECT_NE(plat::ClassRegistry::create<Other>("CTestShape"), nullptr);
    EXPECT_EQ(plat::ClassRegistry::names<Shape>(), std::vector<std::string>{"CTestShape"});
    EXPECT_TRUE(plat::ClassRegistry::remove("CTestShape"));
    EXPECT_FALSE(plat::ClassRegistry::contains<Shape>("CTestShape"));
    EXPECT_FALSE(plat::ClassRegistry::contains<Other>("CTestShape"));
    EXPECT_FALSE(plat::ClassRegistry::remove("CTestShape"));
}

} // namespace
