// The system blocks built from the downloaded sysblock pair.
#include "data/store/BlockBuildThread.h"

#include <gtest/gtest.h>

#include <string>

#include "data/StoreTestSupport.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace {

class NotifyWindow : public plat::Window {
public:
    std::vector<plat::WParam> seen;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam) override
    {
        if (msg == plat::registerMessage("DOWNLOAD_KT_MESSAGE"))
            seen.push_back(w);
        return 0;
    }
};

class BlockBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { storetest::EnsureTestApp(); }
    void SetUp() override
    {
        dir = plat::programDir();
        params.listPath = dir + "sysblock.ini";
        params.dataPath = dir + "sysblock.dat";
        params.blockFolder = dir + "Block/";
    }
    std::string Data(int records)
    {
        std::string out;
        uint8_t buf[12] = {};
        for (int i = 0; i < records; ++i) {
            CodeInfo(0x1101, std::to_string(600000 + i)).toBytes(buf);
            out.append(reinterpret_cast<const char*>(buf), 12);
        }
        return out;
    }
    std::string Read(const std::string& name)
    {
        std::string out;
        plat::readFile(params.blockFolder + name, out);
        return out;
    }

    storetest::StoreSandbox box;
    std::string dir;
    BlockBuildParams params;
};

} // namespace

TEST_F(BlockBuildTest, BlocksFromThePair)
{
    ASSERT_TRUE(plat::writeFileAtomic(params.listPath,
                                      "[地区]\r\nK=0,35\r\nQ\"x=1,2\r\nOne=5\r\nPast=30,10\r\n"
                                      "Up=../x,0,1\r\n[行业]\r\n..=0,1\r\n"));
    ASSERT_TRUE(plat::writeFileAtomic(params.dataPath, Data(35)));
    NotifyWindow window;
    ASSERT_TRUE(window.create({}));
    params.window = window.id();
    params.message = plat::registerMessage("DOWNLOAD_KT_MESSAGE");
    EXPECT_EQ(BuildSystemBlocks(params), 1);

    const std::string k = Read("K.blk");
    ASSERT_EQ(k.size(), 4u + 35 * 8);
    EXPECT_EQ(storetest::I32At(k, 0), 888);
    EXPECT_EQ(CodeInfo::fromBytes(reinterpret_cast<const uint8_t*>(k.data()) + 4 + 34 * 8),
              CodeInfo(0x1101, "600034"));
    EXPECT_EQ(Read("Q'x.blk").size(), 4u + 16);
    EXPECT_TRUE(plat::fileExists(params.blockFolder + "One.blk"));
    EXPECT_EQ(Read("One.blk").size(), 0u);
    EXPECT_EQ(Read("Past.blk").size(), 4u + 5 * 8);  // records 30-34 only
    EXPECT_FALSE(plat::fileExists(dir + "x.blk"));
    const std::string def = Read("block.def");
    EXPECT_NE(def.find("Q'x=1,2"), std::string::npos);
    EXPECT_EQ(def.find("Q\"x"), std::string::npos);
    EXPECT_EQ(window.seen, std::vector<plat::WParam>({2}));
}

TEST_F(BlockBuildTest, RefusedPairs)
{
    ASSERT_TRUE(plat::writeFileAtomic(params.listPath, "[A]\r\nK=0,1\r\n"));
    EXPECT_EQ(BuildSystemBlocks(params), 0);  // no data file
    ASSERT_TRUE(plat::writeFileAtomic(params.dataPath, std::string(100, '\0')));
    EXPECT_EQ(BuildSystemBlocks(params), 0);
    EXPECT_TRUE(plat::fileExists(params.blockFolder + "block.def"));
    EXPECT_FALSE(plat::fileExists(params.blockFolder + "K.blk"));

    ASSERT_TRUE(plat::writeFileAtomic(params.dataPath, Data(1)));
    StartBlockBuildThread(params);
    JoinBlockBuildThreads();
    EXPECT_EQ(Read("K.blk").size(), 12u);
}
