// The short and long names of the right-hand panel tabs.
#include "view/views/RightPanelName.h"

#include <gtest/gtest.h>

TEST(RightPanelName, KnownIdsHaveBothFormsAndOthersNone)
{
    struct Case {
        int id;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {40000, "报", "报价"},       {40002, "价", "分价表"},     {40014, "买", "买-号"},
        {40017, "卖", "卖-名"},      {40022, "静", "静态数据"},   {40028, "多", "多空统计表"},
        {40049, "ETF", "ETF"},       {40050, "标题", "标题"},     {40056, "解", "解"},
        {40005, "", ""},             {40011, "", ""},             {40057, "", ""},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRightPanelName(c.id, true), c.shortName) << c.id;
        EXPECT_EQ(GetRightPanelName(c.id, false), c.longName) << c.id;
    }
}
