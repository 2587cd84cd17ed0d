#include "platform/base/IpcRecord.h"

#include <gtest/gtest.h>

namespace ipc = plat::ipc;

namespace {

TEST(IpcRecord, RoundTripsFieldByField)
{
    const std::string f = ipc::frame(ipc::kSend, 7, ipc::messageBody("Peer Add", 40, 2));
    ASSERT_EQ(f.size(), ipc::kHeaderSize + 2 + 8 + 16);
    EXPECT_EQ(f.substr(0, 4), "CPIO"); // the magic, little-endian
    bool valid = false;
    auto h = ipc::readFrameHeader(f, valid);
    ASSERT_TRUE(h && valid);
    EXPECT_EQ(h->type, ipc::kSend);
    EXPECT_EQ(h->target, 7u);
    auto m = ipc::readMessageRecord(std::string_view(f).substr(ipc::kHeaderSize));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Peer Add");
    EXPECT_EQ(m->wParam, 40u);
    EXPECT_EQ(m->lParam, 2u);

    const std::string body = ipc::copyDataBody(9, 1000, std::string_view("a\0b", 3));
    auto c = ipc::readCopyDataRecord(body);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->from, 9u);
    EXPECT_EQ(c->kind, 1000u);
    EXPECT_EQ(c->data, std::string_view("a\0b", 3));
    auto r = ipc::readReply(ipc::replyBody({true, 42}));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->handled);
    EXPECT_EQ(r->result, 42u);
}

TEST(IpcRecord, BrokenRecordsAreRefused)
{
    bool valid = true;
    EXPECT_FALSE(ipc::readFrameHeader("short", valid));
    EXPECT_TRUE(valid); // only more bytes are needed
    std::string f = ipc::frame(ipc::kPost, 1, "");
    f[0] = 'X';
    EXPECT_FALSE(ipc::readFrameHeader(f, valid));
    EXPECT_FALSE(valid);
    std::string big = ipc::frame(ipc::kCopyData, 1, "");
    big[12] = big[13] = big[14] = big[15] = '\xFF';
    EXPECT_FALSE(ipc::readFrameHeader(big, valid));
    EXPECT_FALSE(valid);

    const std::string good = ipc::messageBody("name", 1, 2);
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ipc::readMessageRecord(good.substr(0, n))) << n;
    EXPECT_FALSE(ipc::readMessageRecord(good + "x"));
    EXPECT_FALSE(ipc::readMessageRecord(ipc::messageBody("", 1, 2)));
    EXPECT_FALSE(ipc::readMessageRecord(ipc::messageBody(std::string(ipc::kMaxName + 1, 'n'), 1, 2)));
    EXPECT_TRUE(ipc::readMessageRecord(ipc::messageBody(std::string(ipc::kMaxName, 'n'), 1, 2)));

    const std::string data = ipc::copyDataBody(1, 2, "abc");
    for (std::size_t n = 0; n < data.size(); ++n)
        EXPECT_FALSE(ipc::readCopyDataRecord(data.substr(0, n))) << n;
    EXPECT_FALSE(ipc::readCopyDataRecord(data + "x"));
    EXPECT_FALSE(ipc::readReply(ipc::replyBody({true, 1}) + "x"));
    std::string two = ipc::replyBody({true, 1});
    two[0] = 2;
    EXPECT_FALSE(ipc::readReply(two));
}

} // namespace
