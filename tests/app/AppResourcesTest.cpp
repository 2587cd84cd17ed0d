// The program's resource tables as the start registers them: the common ones, then the
// application's (again when the update check runs).
#include "app/resources/AppResources.h"

#include "common/resources/CommonResources.h"
#include "platform/controls/Resources.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppResources, RegisterAtStartWithoutAFault)
{
    RegisterCommonResources();
    RegisterAppResources();
    RegisterAppResources();
    for (const std::string& fault : plat::resources::faults())
        EXPECT_EQ(fault.find("string resource " + std::to_string(IDR_MAINFRAME) + " "), std::string::npos) << fault;
    EXPECT_EQ(plat::resources::string(IDR_MAINFRAME).value_or(""), "Orvex行情分析终端");
    EXPECT_EQ(plat::resources::string(IDS_CLIENT_TITLE).value_or(""), "Orvex行情分析终端");
}
