// The information-service user record: its look-ups before and after the tables load, and reset.
#include "info/service/InfoServiceUser.h"

#include <gtest/gtest.h>

TEST(InfoServiceUser, EveryLookUpAllowsUntilTheTablesAreLoaded)
{
    CInfoServiceUser user;
    InfoServiceRecord paid;
    paid.nServiceNumber = 5;
    user.SetItemService("paid", paid);
    user.SetItemService("free", InfoServiceRecord{});
    user.SetTitleFlag(5, 1);
    user.SetItemNameNumber("group", 0);
    EXPECT_EQ(user.IsItemFree("paid"), 1);
    EXPECT_EQ(user.IsTitleAllowed(5), 1);
    EXPECT_EQ(user.CheckItemService("group", "paid"), 1);
    user.SetServiceTablesLoaded(1);
    EXPECT_EQ(user.IsItemFree("free"), 1);
    EXPECT_EQ(user.IsItemFree("none"), 1);
    EXPECT_EQ(user.IsItemFree("paid"), 0);
    EXPECT_EQ(user.IsTitleAllowed(5), 0);
    EXPECT_EQ(user.IsTitleAllowed(6), 1);
    EXPECT_EQ(user.CheckItemService("group", "paid"), 5);
    EXPECT_EQ(user.CheckItemService("group", "none"), 0);
    EXPECT_EQ(user.CheckItemService("other", "paid"), 1);
    EXPECT_EQ(user.GetItemNameNumber("group"), 0);
    EXPECT_EQ(user.GetItemNameNumber("absent"), 1);
    user.SetServiceTablesLoaded(-1);
    EXPECT_EQ(user.AreServiceTablesLoaded(), -1);  // sign-extended
}

TEST(InfoServiceUser, AResetKeepsTheStarSwitchTheDateAndValuesJK)
{
    CInfoServiceUser user;
    user.m_nStarSwitch = 3;
    user.m_nInfoDate = 20240101;
    user.m_nValueJ = 7;
    user.m_nValueK = 8;
    user.m_nValueH = 9;
    user.m_nValueD = 0;
    user.m_nDepartment = 4;
    user.m_strServiceLevel = "L";
    user.SetRightsWord(0x30000001);
    user.SetServiceTablesLoaded(1);
    user.SetItemService("x", InfoServiceRecord{});
    EXPECT_EQ(user.GetAccountClassBits(), 0x30000000);
    EXPECT_EQ(user.IsUserDepartment(4), 1);
    user.ResetUserRecord();
    EXPECT_EQ(user.m_nStarSwitch, 3);
    EXPECT_EQ(user.m_nInfoDate, 20240101);
    EXPECT_EQ(user.m_nValueJ, 7);
    EXPECT_EQ(user.m_nValueK, 8);
    EXPECT_EQ(user.m_nValueH, 0);
    EXPECT_EQ(user.m_nValueD, 1);
    EXPECT_EQ(user.m_nAverageAssetsApply, -1);
    EXPECT_EQ(user.IsUserDepartment(4), 0);
    EXPECT_TRUE(user.m_strServiceLevel.empty());
    EXPECT_EQ(user.GetRightsWord(), 0u);
    EXPECT_EQ(user.AreServiceTablesLoaded(), 0);
    EXPECT_EQ(user.GetItemServiceCount(), 0u);
    EXPECT_EQ(GetUserFunctionLevel(7), 0);
}
