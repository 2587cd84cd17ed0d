// Information heads, their list texts and states, signature blocks, list nodes and attachment
// records, field by field.
#include "info/items/ZiXunInfo.h"

#include "info/service/InfoServiceUser.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ZiXunInfoHead Head(std::uint8_t marker, std::uint8_t kind)
{
    ZiXunInfoHead h;
    h.marker = marker;
    h.kind = kind;
    return h;
}

TEST(ZiXunInfoTest, AHeadIsValidOnlyWithItsMarkerAndAKnownKind)
{
    ZiXunInfoHead h = Head(0x7F, 1);
    h.attr.values[3] = 5;
    EXPECT_FALSE(IsInfoHeadValid(h));
    EXPECT_EQ(GetInfoHeadAttachmentCount(h), 0);
    h.kind = 0;
    EXPECT_TRUE(IsInfoHeadValid(h));
    EXPECT_FALSE(IsReturnedInfoHead(h));
    h.attr.values = {0, 0, 0, 11, 0, 12, 0, 0};
    EXPECT_EQ(GetInfoHeadAttachmentCount(h), 2);
    h.kind = 2;
    EXPECT_TRUE(IsReturnedInfoHead(h));
    EXPECT_FALSE(IsInfoHeadValid(Head(0x7E, 0)));
}

TEST(ZiXunInfoTest, TheHeadsFieldsLieAtTheirOffsets)
{
    ZiXunInfoHead h = Head(0x7F, 2);
    h.date = 20240105;
    h.time = 93000;
    h.SetTitle("公告");
    h.attr.values[0] = 1;
    h.attr.values[11] = 0x01020304;
    h.countMode = 9;
    const auto bytes = h.ToBytes();
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + 3, 4);
    EXPECT_EQ(v, 20240105);
    std::memcpy(&v, bytes.data() + 199, 4);
    EXPECT_EQ(v, 1);
    std::memcpy(&v, bytes.data() + 243, 4);
    EXPECT_EQ(v, 0x01020304);
    std::memcpy(&v, bytes.data() + 247, 4);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(bytes[255], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 11), 4),
              plat::toGbk("公告"));
    // The same bytes as the stored InfoIndex.
    const InfoIndex index = h.ToInfoIndex();
    EXPECT_EQ(index.title(), "公告");
    EXPECT_EQ(index.time(), 93000);
    EXPECT_EQ(ZiXunInfoHead::FromInfoIndex(index).ToBytes(), bytes);
}

TEST(ZiXunInfoTest, TheListTextShowsDateTimeAndTheWholeTitle)
{
    ZiXunInfoHead h;
    h.SetTitle("t");
    EXPECT_EQ(FormatInfoHeadTitle(h), "00:00:01  t");
    h.date = 20240105;
    h.time = 93005;
    EXPECT_EQ(FormatInfoHeadTitle(h), "2024年01月05日09:30:05  t");
    h.date = 0;
    h.title.fill('x');  // 64 bytes without a terminator
    EXPECT_EQ(FormatInfoHeadTitle(h), "09:30:05  " + std::string(64, 'x'));
}

TEST(ZiXunInfoTest, StatesAndStarsReadTheirBits)
{
    EXPECT_EQ(ReviewStateText(1), "已审核");
    EXPECT_EQ(ReviewStateText(8), "未审核");
    EXPECT_EQ(VoidStateText(4), "已作废");
    EXPECT_EQ(VoidStateText(1), "");
    EXPECT_EQ(ReturnStateText(8), "已退回");
    EXPECT_EQ(ReturnStateText(4), "");
    EXPECT_EQ(HighestStarLevel(0x00800000 | 0x04000000 | 1), 0x04000000);
    CInfoServiceUser& user = GetInfoServiceUser();
    const std::uint32_t saved = user.GetRightsWord();
    user.SetRightsWord(0x10000000 | 0x01000000);
    EXPECT_EQ(HighestStarLevel(0), 0x01000000);
    user.SetRightsWord(0x10000000);
    EXPECT_EQ(HighestStarLevel(0), 0);
    user.SetRightsWord(saved);
    CZXSrvInfoMap stars;
    stars[0x02000000] = {2, "★★★    ", 0, {}};
    EXPECT_EQ(StarLevelText(0x02000000 | 0x00800000, stars), "★★★    ");
    EXPECT_EQ(StarLevelText(0x08000000, stars), "");
    tagZXSrvInfoValue value;
    EXPECT_TRUE(LookupSrvValue(stars, 0x02000000, value));
    EXPECT_EQ(value.order, 2);
    EXPECT_FALSE(LookupSrvValue(stars, 1, value));
    EXPECT_EQ(SrvValueText(1, stars), "");
    ZiXunInfoAttr attr;
    SetInfoAuthorId(attr, 5, false);
    SetInfoAuthorId(attr, 6, true);
    EXPECT_EQ(attr.values[9], 5);
    EXPECT_EQ(GetInfoAuthorId(attr, true), 6);
}

TEST(ZiXunInfoTest, ASignBlockCutsItsTextsToTheirFieldsAndIsFoundBehindTheText)
{
    ZiXunSignBlock block;
    ResetSignBlock(block);
    EXPECT_EQ(block.Role(), 255);
    EXPECT_TRUE(ZiXunSignBlock::IsPresent(block.bytes.data(), block.bytes.size()));
    block.Set(1, "作者", std::string(45, 'n'));
    EXPECT_EQ(block.Name(), std::string(40, 'n'));
    EXPECT_EQ(block.TextForm().size(), 70u);
    EXPECT_EQ(block.RoleText(), "作者");
    block.Set(1, "编辑", "Li");
    EXPECT_EQ(block.TextForm().substr(30, 4), "Li  ");
    EXPECT_EQ(block.Name(), "Li");

    char text[100] = "body";
    std::memcpy(text + 4, block.TextForm().data(), 70);
    EXPECT_TRUE(ZiXunSignBlock::IsPresent(text + 4, 70));
    EXPECT_FALSE(ZiXunSignBlock::IsPresent(text, 70));
    EXPECT_FALSE(ZiXunSignBlock::IsPresent(text + 4, 8));
}

TEST(ZiXunInfoTest, NodesCopyTheirHeadAndAnAttachmentKeepsItsHeader)
{
    ZiXunInfoHead h = Head(0x7F, 0);
    tagZiXunInfoIndexNode node;
    node.Fill(-1, &h, 0);
    EXPECT_FALSE(node.head);
    node.Fill(3, &h, 2);
    ASSERT_TRUE(node.head);
    tagZiXunInfoIndexNode copy;
    copy.CopyFrom(node);
    ASSERT_TRUE(copy.head);
    EXPECT_NE(copy.head.get(), node.head.get());
    CZiXunInfoIndexArray list;
    const ZiXunInfoHead* held =
        list.Add(std::make_unique<tagZiXunInfoIndexNode>(std::move(copy)))->head.get();
    EXPECT_NE(list.FindByHead(held), nullptr);
    EXPECT_EQ(list.FindByHead(&h), nullptr);
    node.Reset();
    EXPECT_EQ(node.id, -1);
    EXPECT_EQ(node.position, -1);

    tagZiXunNoticeAnnexInfo annex;
    annex.id = 1700000000;
    annex.slot = kAnnexOnServer | 2;
    annex.name = "年报.pdf";
    annex.contents = "\x01\x02\x03";
    const std::vector<std::uint8_t> bytes = EncodeNoticeAnnexInfo(annex);
    ASSERT_EQ(bytes.size(), 118u + 3 + 1);
    EXPECT_EQ(bytes[8], 0x82);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 38), 8),
              plat::toGbk("年报.pdf"));
    tagZiXunNoticeAnnexInfo back;
    ASSERT_TRUE(DecodeNoticeAnnexInfo(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.name, "年报.pdf");
    EXPECT_EQ(back.size, 3);
    EXPECT_EQ(back.contents, annex.contents);
    EXPECT_FALSE(DecodeNoticeAnnexInfo(bytes.data(), 120, back));
}

TEST(ZiXunInfoTest, AnOpenCommandIsAskedForTheExtensionAlone)
{
    for (const char* name : {"a.pdf", ".pdf", "x.y.TXT", ".txt"})
        EXPECT_EQ(HasOpenCommand(name),
                  HasOpenCommand(std::string(".") + (std::strrchr(name, '.') + 1)))
            << name;
    EXPECT_FALSE(HasOpenCommand("abc"));
    EXPECT_FALSE(HasOpenCommand(""));
}

}  // namespace
