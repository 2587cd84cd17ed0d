// The help file the stand-in sends for a 软件说明 download: asked by name, answered as a downloaded
// file, and a compiled help file whose directory finds its pages.
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tools/quoteserver/FramedClient.h"

namespace helpfiletest_local {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t U16(const std::string& b, std::size_t at) { return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8); }
std::uint64_t U(const std::string& b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes; i-- > 0;) v = v << 8 | std::uint8_t(b[at + std::size_t(i)]);
    return v;
}

// A file request as the terminal builds it: 436 bytes, the name at 228.
Bytes FileRequest(const std::string& name, std::size_t size = 436)
{
    Bytes request(size, 0);
    request[0] = 0x05;
    request[1] = 0x05;
    request[2] = 7;  // the serial
    if (size >= 228 + name.size()) std::memcpy(request.data() + 228, name.data(), name.size());
    return request;
}

// The file's pages by name (their bytes), read through its header and its one directory chunk.
std::map<std::string, std::string> Pages(const std::string& file)
{
    std::map<std::string, std::string> pages;
    EXPECT_GE(file.size(), 0x60u + 0x18u + 0x54u);
    if (file.size() < 0x60 + 0x18 + 0x54) return pages;
    EXPECT_EQ(file.substr(0, 4), "ITSF");
    EXPECT_EQ(U(file, 4, 4), 3u);
    EXPECT_EQ(U(file, 8, 4), 0x60u);
    const std::uint64_t sizeAt = U(file, 56, 8);
    EXPECT_EQ(file.substr(std::size_t(sizeAt), 2), std::string("\xFE\x01", 2));
    EXPECT_EQ(U(file, std::size_t(sizeAt) + 8, 8), file.size()) << "the size it gives itself";
    const std::size_t directory = std::size_t(U(file, 72, 8));
    const std::size_t content = std::size_t(U(file, 88, 8));
    EXPECT_EQ(file.substr(directory, 4), "ITSP");
    const std::size_t chunkSize = std::size_t(U(file, directory + 16, 4));
    const std::size_t chunk = directory + std::size_t(U(file, directory + 8, 4)) + chunkSize * U(file, directory + 32, 4);
    EXPECT_EQ(U(file, directory + 44, 4), 1u) << "one chunk";
    EXPECT_LE(chunk + chunkSize, content);
    if (chunk + chunkSize > file.size()) return pages;
    EXPECT_EQ(file.substr(chunk, 4), "PMGL");
    const std::size_t end = chunk + chunkSize - std::size_t(U(file, chunk + 4, 4));
    std::size_t at = chunk + 0x14;
    const auto number = [&]() {
        std::uint64_t v = 0;
        while (at < end) {
            const std::uint8_t b = std::uint8_t(file[at++]);
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) break;
        }
        return v;
    };
    std::size_t entries = 0;
    while (at < end) {
        const std::size_t length = std::size_t(number());
        const std::string name = file.substr(at, length);
        at += length;
        EXPECT_EQ(number(), 0u) << name << ": stored uncompressed";
        const std::uint64_t offset = number(), size = number();
        EXPECT_LE(content + offset + size, file.size()) << name;
        pages[name] = file.substr(std::size_t(content + offset), std::size_t(size));
        ++entries;
    }
    EXPECT_EQ(U16(file, chunk + chunkSize - 2), entries) << "the chunk's entry count";
    return pages;
}

TEST(HelpFile, TheHelpFileIsAnsweredByNameAsADownloadedFile)
{
    for (const char* name : {"help.chm", "HELP.CHM"}) {
        SCOPED_TRACE(name);
        const Bytes answer = quoteserver::HelpFileAnswer(FileRequest(name));
        ASSERT_GE(answer.size(), 420u);
        EXPECT_EQ(answer[0] | answer[1] << 8, 0x0505);
        EXPECT_EQ(answer[2], 7) << "the request's serial";
        EXPECT_STREQ(reinterpret_cast<const char*>(answer.data() + 224), "help.chm");
        const std::string data(answer.begin() + 420, answer.end());
        EXPECT_EQ(U(std::string(answer.begin() + 416, answer.begin() + 420), 0, 4), data.size());
        EXPECT_EQ(data, quoteserver::HelpFileContent());
    }
    // Other files, and a request cut before its name, are not the help file.
    for (const Bytes& other : {FileRequest("dynnews.ini"), FileRequest("other.chm"), FileRequest("help.chm.exe"),
                               FileRequest("help.chm", 300), Bytes(2, 5)})
        EXPECT_TRUE(quoteserver::HelpFileAnswer(other).empty());
}

TEST(HelpFile, ItsDirectoryFindsThePageItOpensOnAndItsTitle)
{
    const std::map<std::string, std::string> pages = Pages(quoteserver::HelpFileContent());
    ASSERT_EQ(pages.count("/index.htm"), 1u);
    const std::string& page = pages.at("/index.htm");
    EXPECT_EQ(page.rfind("<html>", 0), 0u);
    EXPECT_NE(page.find("使用说明"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    // The system file: its version, then the page it opens on (code 2) and its title (code 3).
    ASSERT_EQ(pages.count("/#SYSTEM"), 1u);
    const std::string& system = pages.at("/#SYSTEM");
    ASSERT_GE(system.size(), 4u);
    std::map<int, std::string> entries;
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const int code = U16(system, at);
        const std::size_t length = U16(system, at + 2);
        ASSERT_LE(at + 4 + length, system.size());
        entries[code] = system.substr(at + 4, length);
        at += 4 + length;
    }
    EXPECT_EQ(entries[2], std::string("index.htm", 10));
    EXPECT_NE(entries[3].find("帮助"), std::string::npos);
    EXPECT_EQ(pages.count("::DataSpace/NameList"), 1u);
}

// The file of an answer: alone, or a part of a combined answer (count at 16, lengths from 18).
std::string HelpOf(const Bytes& b)
{
    const auto help = [](const std::uint8_t* p, std::size_t n) {
        if (n >= 420 && (p[0] | p[1] << 8) == 0x0505 && std::string(reinterpret_cast<const char*>(p + 224)) == "help.chm")
            return std::string(reinterpret_cast<const char*>(p + 420), n - 420);
        return std::string();
    };
    if (b.size() < 18 || (b[0] | b[1] << 8) != 0x8FFE) return help(b.data(), b.size());
    const std::size_t n = std::size_t(b[16] | b[17] << 8);
    std::size_t at = 18 + 2 * n;
    for (std::size_t i = 0; i < n && 18 + 2 * i + 1 < b.size(); ++i) {
        const std::size_t len = std::size_t(b[18 + 2 * i] | b[19 + 2 * i] << 8);
        if (at + len > b.size()) break;
        if (std::string file = help(b.data() + at, len); !file.empty()) return file;
        at += len;
    }
    return {};
}

// Through the server as the terminal asks, alone or combined with other requests: the request
// on the connection brings the file (the terminal sends it combined, and the file never came).
TEST(HelpFile, TheServerAnswersTheRequestAloneAndCombined)
{
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    Bytes combined(18 + 2, 0);
    combined[0] = 0xFE;
    combined[1] = 0x8F;
    combined[16] = 1;
    const Bytes request = FileRequest("help.chm");
    combined[18] = std::uint8_t(request.size());
    combined[19] = std::uint8_t(request.size() >> 8);
    combined.insert(combined.end(), request.begin(), request.end());
    for (const Bytes& sent : {request, combined}) {
        SCOPED_TRACE(sent.size());
        quoteserver::FramedClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(sent));
        std::string received;
        for (int round = 0; round < 40 && received.empty(); ++round)
            for (const Bytes& b : client.Receive(250))
                if (std::string file = HelpOf(b); !file.empty()) received = file;
        EXPECT_EQ(received, quoteserver::HelpFileContent());
    }
    server.Stop();
}

}  // namespace helpfiletest_local
