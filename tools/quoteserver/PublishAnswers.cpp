// The information server's published items: submissions and voids kept by author, and the lists,
// bodies and attachments of the category 资讯类别 answered from them; written from the layouts
// of the submission, the head and the information requests.
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kPublishSubmit = 0x0C06;
constexpr std::uint16_t kPublishVoid = 0x0C08;
constexpr std::size_t kPublishHeader = 20;
constexpr std::size_t kPublishHeadSize = 256;
constexpr std::size_t kPublishSlotsAt = 199;  // twelve int32 after the title and its reserve
constexpr std::size_t kPublishTitleAt = 11;
constexpr std::size_t kPublishTitleBytes = 64;
constexpr std::size_t kPublishNameLine = 82;
constexpr std::size_t kPublishNameBytes = 80;
constexpr int kPublishSizes = 5;
constexpr std::size_t kPublishRequestSize = 420;
constexpr std::size_t kPublishSourceAt = 36;
constexpr std::size_t kPublishSourceBytes = 128;
constexpr std::size_t kPublishAnswerSourceAt = 32;
constexpr std::size_t kPublishPathAt = 228;
constexpr std::size_t kPublishPathBytes = 188;
constexpr std::size_t kPublishLengthAt = 416;
constexpr std::size_t kPublishListHeader = 16;
constexpr std::int32_t kPublishVoided = 4;
// 资讯类别, the category of the publishing window's requests (GBK).
const std::string kPublishCategory = "\xD7\xCA\xD1\xB6\xC0\xE0\xB1\xF0";

// The columns of the service detail the verb answer gives: GBK name and id.
struct PublishColumn {
    const char* name;
    std::int32_t id;
};
constexpr PublishColumn kPublishColumns[] = {
    {"\xB3\xBF\xBB\xE1\xBC\xCD\xD2\xAA", 101},  // 晨会纪要
    {"\xB8\xF6\xB9\xC9\xB5\xE3\xC6\xC0", 102},  // 个股点评
    {"\xD7\xCA\xD1\xB6", 103},                  // 资讯
};

std::int32_t Get32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void Set32(std::uint8_t* p, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

std::int32_t Slot(const Bytes& head, int slot) { return Get32(head.data() + kPublishSlotsAt + 4 * std::size_t(slot)); }
void SetSlot(Bytes& head, int slot, std::int32_t v) { Set32(head.data() + kPublishSlotsAt + 4 * std::size_t(slot), v); }

std::string Field(const std::uint8_t* p, std::size_t width)
{
    std::string s(reinterpret_cast<const char*>(p), width);
    s.resize(strnlen(s.c_str(), width));
    return s;
}

// The column whose name the title's "[name] " gives; 0 when none is known.
std::int32_t ColumnOfTitle(const std::string& title)
{
    if (title.empty() || title[0] != '[') return 0;
    const std::size_t close = title.find(']');
    if (close == std::string::npos) return 0;
    const std::string name = title.substr(1, close - 1);
    for (const PublishColumn& c : kPublishColumns)
        if (name == c.name) return c.id;
    return 0;
}

// The source entry's fields "format;category;key;file".
std::vector<std::string> SourceFields(const Bytes& request)
{
    const std::string source = Field(request.data() + kPublishSourceAt, kPublishSourceBytes);
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = source.find(';', from);
        fields.push_back(source.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    for (std::string& f : fields) {
        while (!f.empty() && f.front() == ' ') f.erase(0, 1);
        while (!f.empty() && f.back() == ' ') f.pop_back();
    }
    return fields;
}

Bytes InfoAnswerOf(const Bytes& request, const Bytes& data)
{
    Bytes answer(kPublishRequestSize + data.size(), 0);
    std::memcpy(answer.data(), request.data(), kPublishAnswerSourceAt);
    std::memcpy(answer.data() + kPublishAnswerSourceAt, request.data() + kPublishSourceAt, kPublishSourceBytes);
    std::memcpy(answer.data() + kPublishPathAt, request.data() + kPublishPathAt, kPublishPathBytes);
    Set32(answer.data() + kPublishLengthAt, std::int32_t(data.size()));
    std::copy(data.begin(), data.end(), answer.begin() + kPublishRequestSize);
    return answer;
}

std::string NameStem(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    return stem;
}

} // namespace

Bytes InfoItemStore::Submit(const Bytes& request)
{
    constexpr std::size_t fixed = kPublishHeader + 4 + kPublishHeadSize + 4 + 4 * kPublishSizes;
    if (request.size() < fixed || (request[0] | request[1] << 8) != kPublishSubmit) return {};
    Item item;
    item.head.assign(request.begin() + kPublishHeader + 4, request.begin() + kPublishHeader + 4 + kPublishHeadSize);
    const std::int32_t bodyLength = Get32(request.data() + kPublishHeader + 4 + kPublishHeadSize);
    std::size_t at = fixed;
    if (bodyLength < 0 || std::size_t(bodyLength) > request.size() - at) return {};
    item.body.assign(request.begin() + std::ptrdiff_t(at), request.begin() + std::ptrdiff_t(at + std::size_t(bodyLength)));
    at += std::size_t(bodyLength);
    // The name lines close the body, one a sent attachment.
    std::vector<std::int32_t> sizes;
    for (int i = 0; i < kPublishSizes; ++i) {
        const std::int32_t size = Get32(request.data() + kPublishHeader + 4 + kPublishHeadSize + 4 + 4 * std::size_t(i));
        if (size < 0) return {};
        if (size > 0) sizes.push_back(size);
    }
    if (sizes.size() * kPublishNameLine > item.body.size()) return {};
    const std::size_t namesAt = item.body.size() - sizes.size() * kPublishNameLine;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (std::size_t(sizes[i]) > request.size() - at) return {};
        const std::string name = Field(item.body.data() + namesAt + i * kPublishNameLine, kPublishNameBytes);
        item.attachments.emplace_back(name, Bytes(request.begin() + std::ptrdiff_t(at),
                                                  request.begin() + std::ptrdiff_t(at + std::size_t(sizes[i]))));
        at += std::size_t(sizes[i]);
    }
    item.author = Slot(item.head, 9);
    item.column = ColumnOfTitle(Field(item.head.data() + kPublishTitleAt, kPublishTitleBytes));
    std::lock_guard lock(m_lock);
    item.id = m_nextId++;
    SetSlot(item.head, 0, item.id);
    Bytes answer(request.begin(), request.begin() + kPublishHeader);
    answer.resize(kPublishHeader + 4, 0);
    Set32(answer.data() + kPublishHeader, item.id);
    m_byAuthor[item.author].push_back(std::move(item));
    return answer;
}

Bytes InfoItemStore::Void(const Bytes& request)
{
    constexpr std::size_t size = kPublishHeader + 8 + kPublishHeadSize;
    if (request.size() < size || (request[0] | request[1] << 8) != kPublishVoid) return {};
    const Bytes head(request.begin() + kPublishHeader + 8, request.begin() + std::ptrdiff_t(size));
    const std::int32_t id = Slot(head, 0);
    std::lock_guard lock(m_lock);
    for (auto& [author, items] : m_byAuthor)
        for (Item& item : items)
            if (item.id == id) SetSlot(item.head, 1, Slot(item.head, 1) | kPublishVoided);
    return Bytes(request.begin(), request.begin() + kPublishHeader);
}

Bytes InfoItemStore::Answer(const Bytes& request) const
{
    if (request.size() < kPublishRequestSize) return {};
    const std::uint16_t type = std::uint16_t(request[0] | request[1] << 8);
    if (type != 0x0502 && type != 0x0503 && type != 0x0507) return {};
    const std::vector<std::string> fields = SourceFields(request);
    if (fields.size() < 3 || fields[1] != kPublishCategory) return {};
    const std::int32_t key = std::int32_t(std::strtol(fields[2].c_str(), nullptr, 10));
    std::lock_guard lock(m_lock);
    Bytes data;
    if (type == 0x0502) {
        data.assign(kPublishListHeader, 0);
        for (const auto& [author, items] : m_byAuthor)
            for (const Item& item : items)
                if (item.column == key) data.insert(data.end(), item.head.begin(), item.head.end());
        return InfoAnswerOf(request, data);
    }
    for (const auto& [author, items] : m_byAuthor)
        for (const Item& item : items) {
            if (item.id != key) continue;
            if (type == 0x0503) return InfoAnswerOf(request, item.body);
            const std::string wanted = Field(request.data() + kPublishPathAt, kPublishPathBytes);
            for (std::size_t i = 0; i < item.attachments.size(); ++i)
                if (NameStem(item.attachments[i].first) + std::to_string(Slot(item.head, 3 + int(i))) == wanted)
                    return InfoAnswerOf(request, item.attachments[i].second);
            return InfoAnswerOf(request, {});
        }
    return {};
}

void InfoItemStore::Put(Item item)
{
    std::lock_guard lock(m_lock);
    if (item.head.size() != kPublishHeadSize) return;
    if (item.id == 0) item.id = m_nextId++;
    SetSlot(item.head, 0, item.id);
    item.author = Slot(item.head, 9);
    m_byAuthor[item.author].push_back(std::move(item));
}

std::vector<InfoItemStore::Item> InfoItemStore::Items() const
{
    std::lock_guard lock(m_lock);
    std::vector<Item> all;
    for (const auto& [author, items] : m_byAuthor) all.insert(all.end(), items.begin(), items.end());
    return all;
}

} // namespace quoteserver
