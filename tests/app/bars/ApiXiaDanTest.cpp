#include "common/bindings/ApiXiaDan.h"

#include "../AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace api_xiadan_test_local {

class ApiXiaDanTest : public apptest::ProgramDirTest {
protected:
    void Install(const char* fixture)
    {
        std::filesystem::copy_file(fixture, dir / kMercantLibraryName,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void ExpectUnbound(const CApiXiaDan& api)
    {
        EXPECT_EQ(api.DLLMercant, nullptr);
        EXPECT_EQ(api.Login, nullptr);
        EXPECT_EQ(api.LoginEx, nullptr);
        EXPECT_EQ(api.KillMercant, nullptr);
        EXPECT_EQ(api.m_pContainer, nullptr);
    }
};

} // namespace api_xiadan_test_local

using api_xiadan_test_local::ApiXiaDanTest;

TEST_F(ApiXiaDanTest, StartsEmpty)
{
    CApiXiaDan api;
    ExpectUnbound(api);
    EXPECT_EQ(api.m_hGradeWindow, 0);
    EXPECT_EQ(api.m_pGradeDialog, nullptr);
    EXPECT_EQ(api.m_nLoginState, 0);
    EXPECT_EQ(api.m_szLoginAnswer[0], 0);
    // Calls without a library are skipped.
    EXPECT_EQ(api.CallDLLMercant(0), nullptr);
    EXPECT_EQ(api.CallLogin(1), 0);
    EXPECT_EQ(api.CallLoginEx(1), 0);
    EXPECT_EQ(api.CallKillMercant(1), 0);
}

TEST_F(ApiXiaDanTest, AMissingLibraryIsTriedAgainLater)
{
    CApiXiaDan api;
    EXPECT_FALSE(api.Load());
    EXPECT_FALSE(api.IsLoaded());
    ExpectUnbound(api);

    Install(ORVEX_FAKE_MERCANT);
    ASSERT_TRUE(api.Load());
    EXPECT_TRUE(api.IsLoaded());
    void* container = api.CallDLLMercant(0);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(*static_cast<int*>(container), 100);
    EXPECT_EQ(api.CallLogin(1), 2);
    EXPECT_EQ(api.CallLoginEx(1), 3);
    EXPECT_STREQ(api.m_szLoginAnswer, "answer");
    EXPECT_EQ(api.CallKillMercant(1), 4);
    // Loaded once: a further Load looks nothing up again.
    EXPECT_TRUE(api.Load());

    api.m_nLoginState = 1;
    api.ResetLoginState();
    EXPECT_EQ(api.m_nLoginState, 0);
}

TEST_F(ApiXiaDanTest, WithoutLoginTheLibraryStaysLoadedButLoadFails)
{
    Install(ORVEX_FAKE_MERCANT_NO_LOGIN);
    CApiXiaDan api;
    EXPECT_FALSE(api.Load());
    EXPECT_TRUE(api.IsLoaded());
    EXPECT_NE(api.DLLMercant, nullptr);
    EXPECT_EQ(api.Login, nullptr);
    EXPECT_EQ(api.CallLogin(1), 0);
    EXPECT_NE(api.CallDLLMercant(1), nullptr);
}

TEST_F(ApiXiaDanTest, AnExceptionInsideTheLibraryGivesNull)
{
    Install(ORVEX_FAKE_MERCANT_THROWS);
    CApiXiaDan api;
    ASSERT_TRUE(api.Load());
    EXPECT_EQ(api.CallDLLMercant(0), nullptr);
    // The program goes on, and the library still answers other calls.
    EXPECT_NE(api.CallDLLMercant(5), nullptr);
}

TEST_F(ApiXiaDanTest, AFileThatIsNoLibraryIsRefused)
{
    apptest::WriteFile(dir / kMercantLibraryName, "not a library");
    CApiXiaDan api;
    EXPECT_FALSE(api.Load());
    EXPECT_FALSE(api.IsLoaded());
    ExpectUnbound(api);
}

TEST(ApiXiaDan, OneBindingPerProcess) { EXPECT_EQ(&GetApiXiaDan(), &GetApiXiaDan()); }
