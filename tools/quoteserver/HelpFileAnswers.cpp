// The help file the stand-in sends for 0x0505 "help.chm": a compiled help file of its own,
// written out here (header, directory of one listing chunk, its pages stored uncompressed).
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace quoteserver {

// Its own namespace: the library is built as one unit of several files.
namespace helpfile {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kFileRequest = 0x0505;
constexpr std::size_t kRequestNameAt = 228;
constexpr std::size_t kNameBytes = 192;
constexpr const char* kHelpFileName = "help.chm";

constexpr std::size_t kFileHeaderSize = 0x60;
constexpr std::size_t kSizeSectionSize = 0x18;
constexpr std::size_t kDirectoryHeaderSize = 0x54;
constexpr std::size_t kChunkSize = 0x1000;
constexpr std::size_t kChunkHeaderSize = 0x14;
constexpr std::uint32_t kLanguage = 0x0804;

// The format's fixed class identifiers, as stored (little-endian fields first).
constexpr std::uint8_t kFileGuid1[16] = {0x10, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                         0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
constexpr std::uint8_t kFileGuid2[16] = {0x11, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                         0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
constexpr std::uint8_t kDirectoryGuid[16] = {0x6A, 0x92, 0x02, 0x5D, 0x2E, 0x21, 0xD0, 0x11,
                                             0x9D, 0xF9, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};

constexpr const char* kHelpPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "<title>使用说明</title></head><body>"
    "<h1>使用说明</h1>"
    "<p>键盘精灵：直接键入代码、拼音首字母或名称，回车打开。</p>"
    "<p>F5 在分时图与K线图之间切换，F8 切换K线周期，Esc 返回上一页。</p>"
    "<p>右侧小图的标签（笔、价、指、值、配、财）显示当前品种的成交明细、分价表、指数、数值、配股与财务。</p>"
    "<p>系统菜单可连接与断开行情服务器，帮助菜单可查看本说明。</p>"
    "</body></html>";

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
void Put64(Bytes& b, std::size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
void Append16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void AppendText(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

// A directory number: seven bits a byte, the highest first, every byte but the last with its top bit.
void AppendNumber(Bytes& b, std::uint64_t v)
{
    std::uint8_t groups[10];
    int n = 0;
    do {
        groups[n++] = std::uint8_t(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0) b.push_back(std::uint8_t(groups[n] | (n > 0 ? 0x80 : 0)));
}

// The system file: its version, then entries of a code, a length and their bytes.
std::string SystemFile()
{
    Bytes b;
    const auto entry = [&b](std::uint16_t code, const Bytes& data) {
        Append16(b, code);
        Append16(b, std::uint16_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    };
    const auto text = [](const std::string& s) {
        Bytes d(s.begin(), s.end());
        d.push_back(0);
        return d;
    };
    Bytes version(4, 0);
    Put32(version, 0, 3);
    b.insert(b.end(), version.begin(), version.end());
    entry(2, text("index.htm"));  // the page it opens on
    entry(3, text("Orvex 帮助"));  // its title
    Bytes language(28, 0);
    Put32(language, 0, kLanguage);
    entry(4, language);
    return std::string(b.begin(), b.end());
}

// The names of the content sections: only the uncompressed one holds anything.
std::string SectionNames()
{
    Bytes b;
    const std::u16string name = u"Uncompressed";
    Append16(b, 0);  // its length in 16-bit words, set below
    Append16(b, 1);
    Append16(b, std::uint16_t(name.size()));
    for (const char16_t c : name) Append16(b, std::uint16_t(c));
    Append16(b, 0);
    const std::uint16_t words = std::uint16_t(b.size() / 2);
    b[0] = std::uint8_t(words);
    b[1] = std::uint8_t(words >> 8);
    return std::string(b.begin(), b.end());
}

std::string Content()
{
    // Its files, in the directory's order (names compared without case).
    std::vector<std::pair<std::string, std::string>> files = {
        {"/#SYSTEM", SystemFile()}, {"/index.htm", kHelpPage}, {"::DataSpace/NameList", SectionNames()}};
    Bytes content;
    Bytes chunk(kChunkHeaderSize, 0);
    std::memcpy(chunk.data(), "PMGL", 4);
    Put32(chunk, 12, 0xFFFFFFFFu);  // no chunk before
    Put32(chunk, 16, 0xFFFFFFFFu);  // nor after
    for (const auto& [name, data] : files) {
        AppendNumber(chunk, name.size());
        AppendText(chunk, name);
        AppendNumber(chunk, 0);
        AppendNumber(chunk, content.size());
        AppendNumber(chunk, data.size());
        content.insert(content.end(), data.begin(), data.end());
    }
    // Free space to the chunk's end, where the entry count closes it.
    const std::size_t used = chunk.size();
    chunk.resize(kChunkSize, 0);
    Put32(chunk, 4, std::uint32_t(kChunkSize - used));
    chunk[kChunkSize - 2] = std::uint8_t(files.size());
    chunk[kChunkSize - 1] = std::uint8_t(files.size() >> 8);

    Bytes directory(kDirectoryHeaderSize, 0);
    std::memcpy(directory.data(), "ITSP", 4);
    Put32(directory, 4, 1);
    Put32(directory, 8, kDirectoryHeaderSize);
    Put32(directory, 12, 10);
    Put32(directory, 16, kChunkSize);
    Put32(directory, 20, 2);             // a quick reference every fifth entry
    Put32(directory, 24, 1);             // one level: no index chunks
    Put32(directory, 28, 0xFFFFFFFFu);   // no root index chunk
    Put32(directory, 32, 0);             // the first listing chunk
    Put32(directory, 36, 0);             // the last
    Put32(directory, 40, 0xFFFFFFFFu);
    Put32(directory, 44, 1);             // chunks
    Put32(directory, 48, kLanguage);
    std::memcpy(directory.data() + 52, kDirectoryGuid, 16);
    Put32(directory, 68, kDirectoryHeaderSize);
    Put32(directory, 72, 0xFFFFFFFFu);
    Put32(directory, 76, 0xFFFFFFFFu);
    Put32(directory, 80, 0xFFFFFFFFu);
    directory.insert(directory.end(), chunk.begin(), chunk.end());

    const std::size_t directoryAt = kFileHeaderSize + kSizeSectionSize;
    const std::size_t contentAt = directoryAt + directory.size();
    const std::size_t total = contentAt + content.size();
    Bytes file(directoryAt, 0);
    std::memcpy(file.data(), "ITSF", 4);
    Put32(file, 4, 3);
    Put32(file, 8, kFileHeaderSize);
    Put32(file, 12, 1);
    Put32(file, 20, kLanguage);
    std::memcpy(file.data() + 24, kFileGuid1, 16);
    std::memcpy(file.data() + 40, kFileGuid2, 16);
    Put64(file, 56, kFileHeaderSize);
    Put64(file, 64, kSizeSectionSize);
    Put64(file, 72, directoryAt);
    Put64(file, 80, directory.size());
    Put64(file, 88, contentAt);
    Put32(file, kFileHeaderSize, 0x01FE);
    Put64(file, kFileHeaderSize + 8, total);
    file.insert(file.end(), directory.begin(), directory.end());
    file.insert(file.end(), content.begin(), content.end());
    return std::string(file.begin(), file.end());
}

Bytes Answer(const Bytes& request)
{
    if (request.size() < kRequestNameAt + kNameBytes || (request[0] | request[1] << 8) != kFileRequest) return {};
    const char* field = reinterpret_cast<const char*>(request.data() + kRequestNameAt);
    std::string name(field, strnlen(field, kNameBytes));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name != kHelpFileName) return {};
    // The request's type, serial, owner and code; its digest of a local copy is not the file's.
    Bytes answer = DownloadedFilePush(kHelpFileName, HelpFileContent());
    std::memcpy(answer.data(), request.data(), 16);
    return answer;
}

}  // namespace helpfile

std::string HelpFileContent() { return helpfile::Content(); }

std::vector<std::uint8_t> HelpFileAnswer(const std::vector<std::uint8_t>& request) { return helpfile::Answer(request); }

}  // namespace quoteserver
