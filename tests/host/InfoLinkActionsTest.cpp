// The info links' frame actions: without a registration a link neither reaches the chat program
// nor starts a download; registered, each call reaches its action with the link's arguments.
#include "host/InfoLinkActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(InfoLinkActionsTest, WithoutActionsALinkDoesNothingAndWithThemEachReachesItsOwn)
{
    SetInfoLinkActions({});
    std::uint8_t record[kChatRecordSize] = {7};
    EXPECT_EQ(SendInfoRecordToChat(record, nullptr), 0);
    EXPECT_FALSE(StartInfoExpressDownload("http://127.0.0.1/x", 5));

    std::vector<std::uint8_t> chatFirstBytes;
    std::vector<std::string> downloads;
    SetInfoLinkActions({[&](std::uint8_t* r, plat::Window*) -> std::intptr_t {
                            chatFirstBytes.push_back(r[0]);
                            return 3;
                        },
                        [&](const std::string& link, plat::WindowId main) {
                            downloads.push_back(link + "@" + std::to_string(main));
                            return main != 0;
                        }});
    EXPECT_EQ(SendInfoRecordToChat(record, nullptr), 3);
    EXPECT_TRUE(StartInfoExpressDownload("http://127.0.0.1/x", 5));
    EXPECT_FALSE(StartInfoExpressDownload("http://127.0.0.1/y", 0));
    EXPECT_EQ(chatFirstBytes, std::vector<std::uint8_t>{7});
    EXPECT_EQ(downloads, (std::vector<std::string>{"http://127.0.0.1/x@5", "http://127.0.0.1/y@0"}));
    SetInfoLinkActions({});
}
