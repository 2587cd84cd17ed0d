#include "info/items/ZiXunInfo.h"

#include "info/service/InfoServiceUser.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kZiXunSignMarker[ZiXunSignBlock::kMarkerBytes] = {'Q',    'O',    'R', 'V', 'A',
                                                                 '\x01', '\x02', 'K', 't'};
constexpr std::size_t kZiXunAnnexZeroBytes = 29;
constexpr std::size_t kZiXunAnnexNameBytes = 80;
constexpr std::int32_t kZiXunStarMask = 0x0F800000;

static_assert(1 + 2 + 4 + 4 + 64 + 124 + 48 + 4 + 4 + 1 == kZiXunInfoHeadSize);
static_assert(ZiXunSignBlock::kMarkerBytes + 1 + ZiXunSignBlock::kRoleTextBytes +
                  ZiXunSignBlock::kNameBytes ==
              kZiXunSignBlockSize);
static_assert(4 + 4 + 1 + kZiXunAnnexZeroBytes + kZiXunAnnexNameBytes == kZiXunAnnexHeaderSize);

std::string TrimSignText(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

}  // namespace

ZiXunInfoHead ZiXunInfoHead::FromBytes(const std::uint8_t* bytes)
{
    ZiXunInfoHead h;
    plat::RecordReader r(bytes, kZiXunInfoHeadSize);
    r.u8(h.marker);
    r.bytes(h.reserved1.data(), h.reserved1.size());
    r.i32(h.date);
    r.i32(h.time);
    r.bytes(h.title.data(), h.title.size());
    r.bytes(h.reserved2.data(), h.reserved2.size());
    for (auto& slot : h.attr.values)
        r.i32(slot);
    r.i32(h.countMode);
    r.bytes(h.reserved3.data(), h.reserved3.size());
    r.u8(h.kind);
    return h;
}

std::array<std::uint8_t, kZiXunInfoHeadSize> ZiXunInfoHead::ToBytes() const
{
    plat::RecordWriter w(kZiXunInfoHeadSize);
    w.u8(marker);
    w.bytes(reserved1.data(), reserved1.size());
    w.i32(date);
    w.i32(time);
    w.bytes(title.data(), title.size());
    w.bytes(reserved2.data(), reserved2.size());
    for (const auto slot : attr.values)
        w.i32(slot);
    w.i32(countMode);
    w.bytes(reserved3.data(), reserved3.size());
    w.u8(kind);
    std::array<std::uint8_t, kZiXunInfoHeadSize> out{};
    std::memcpy(out.data(), w.data().data(), out.size());
    return out;
}

InfoIndex ZiXunInfoHead::ToInfoIndex() const
{
    InfoIndex index;
    index.bytes = ToBytes();
    return index;
}

std::string ZiXunInfoHead::Title() const
{
    return plat::readGbkField(title.data(), title.size());
}

void ZiXunInfoHead::SetTitle(const std::string& utf8)
{
    plat::writeGbkField(title.data(), title.size(), utf8);
}

bool IsInfoHeadValid(const ZiXunInfoHead& head)
{
    return IsServerNotice(head.ToInfoIndex());
}

bool IsReturnedInfoHead(const ZiXunInfoHead& head)
{
    return head.marker == kZiXunHeadMarker && head.kind == kZiXunKindReturned;
}

int GetInfoHeadAttachmentCount(const ZiXunInfoHead& head)
{
    return GetAttachmentCount(head.ToInfoIndex());
}

void tagZiXunInfoIndexNode::Fill(std::int32_t nodeId, const ZiXunInfoHead* from, std::int32_t at)
{
    if (nodeId == -1 || !from)
        return;
    id = nodeId;
    head = std::make_unique<ZiXunInfoHead>(*from);
    position = at;
}

void tagZiXunInfoIndexNode::CopyFrom(const tagZiXunInfoIndexNode& other)
{
    if (other.id == -1 || !other.head || other.position < 0)
        return;
    Fill(other.id, other.head.get(), other.position);
}

void tagZiXunInfoIndexNode::Reset()
{
    id = -1;
    head.reset();
    position = -1;
}

tagZiXunInfoIndexNode* CZiXunInfoIndexArray::Add(std::unique_ptr<tagZiXunInfoIndexNode> node)
{
    if (!node)
        return nullptr;
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

tagZiXunInfoIndexNode* CZiXunInfoIndexArray::FindByHead(const ZiXunInfoHead* head) const
{
    for (const auto& node : m_nodes)
        if (node->head.get() == head)
            return node.get();
    return nullptr;
}

void ZiXunSignBlock::Reset()
{
    bytes.fill(' ');
    std::memcpy(bytes.data(), kZiXunSignMarker, kMarkerBytes);
    bytes[kMarkerBytes] = char(kRoleEmpty);
}

void ZiXunSignBlock::Set(std::uint8_t role, const std::string& roleText, const std::string& name)
{
    Reset();
    bytes[kMarkerBytes] = char(role);
    plat::writeGbkField(bytes.data() + kMarkerBytes + 1, kRoleTextBytes, roleText, ' ');
    plat::writeGbkField(bytes.data() + kMarkerBytes + 1 + kRoleTextBytes, kNameBytes, name, ' ');
}

std::string ZiXunSignBlock::RoleText() const
{
    return TrimSignText(plat::readGbkField(bytes.data() + kMarkerBytes + 1, kRoleTextBytes));
}

std::string ZiXunSignBlock::Name() const
{
    return TrimSignText(
        plat::readGbkField(bytes.data() + kMarkerBytes + 1 + kRoleTextBytes, kNameBytes));
}

bool ZiXunSignBlock::IsPresent(const char* data, std::size_t size)
{
    return data && size >= kMarkerBytes && std::memcmp(data, kZiXunSignMarker, kMarkerBytes) == 0;
}

void ResetSignBlock(ZiXunSignBlock& block)
{
    block.Reset();
}

std::vector<std::uint8_t> EncodeNoticeAnnexInfo(const tagZiXunNoticeAnnexInfo& annex)
{
    plat::RecordWriter w(kZiXunAnnexHeaderSize + annex.contents.size() + 1);
    w.u32(std::uint32_t(annex.contents.size()));
    w.i32(annex.id);
    w.u8(annex.slot);
    w.fill(kZiXunAnnexZeroBytes);
    w.gbkText(annex.name, kZiXunAnnexNameBytes);
    w.bytes(annex.contents.data(), annex.contents.size());
    w.u8(0);
    return w.take();
}

bool DecodeNoticeAnnexInfo(const std::uint8_t* data, std::size_t length,
                           tagZiXunNoticeAnnexInfo& out)
{
    plat::RecordReader r(data, length);
    std::uint32_t size = 0;
    tagZiXunNoticeAnnexInfo a;
    r.u32(size);
    r.i32(a.id);
    r.u8(a.slot);
    r.skip(kZiXunAnnexZeroBytes);
    r.gbkText(a.name, kZiXunAnnexNameBytes);
    std::vector<std::uint8_t> contents;
    if (!r.ok() || size > 0x7FFFFFFF || !r.has(size) || !r.bytes(contents, size))
        return false;
    a.size = std::int32_t(size);
    a.contents.assign(contents.begin(), contents.end());
    out = std::move(a);
    return true;
}

std::string FormatInfoHeadTitle(const ZiXunInfoHead& head)
{
    std::string text;
    char part[64];
    if (head.date != 0) {
        std::snprintf(part, sizeof part, "%04d年%02d月%02d日", head.date / 10000,
                      head.date / 100 % 100, head.date % 100);
        text = part;
    }
    const std::int32_t time = head.time == 0 ? 1 : head.time;
    std::snprintf(part, sizeof part, "%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text + part + "  " + head.Title();
}

std::string ReviewStateText(std::int32_t flags)
{
    return flags & kZiXunReviewed ? "已审核" : "未审核";
}
std::string VoidStateText(std::int32_t flags)
{
    return flags & kZiXunVoided ? "已作废" : "";
}
std::string ReturnStateText(std::int32_t flags)
{
    return flags & kZiXunReturned ? "已退回" : "";
}

std::int32_t HighestStarLevel(std::int32_t word)
{
    const std::int32_t w = word != 0 ? word : std::int32_t(GetInfoServiceUser().GetRightsWord());
    // GetStarFlag reads 0 as the default stars; a word without stars has none.
    return (w & kZiXunStarMask) != 0 ? GetStarFlag(w) : 0;
}

std::string StarLevelText(std::int32_t word, const CZXSrvInfoMap& map)
{
    const std::int32_t level = HighestStarLevel(word);
    return level != 0 ? SrvValueText(level, map) : std::string();
}

std::string SrvValueText(std::int32_t key, const CZXSrvInfoMap& map)
{
    const auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.text;
}

bool LookupSrvValue(const CZXSrvInfoMap& map, std::int32_t key, tagZXSrvInfoValue& out)
{
    const auto it = map.find(key);
    if (it == map.end())
        return false;
    out = it->second;
    return true;
}

std::int32_t GetInfoAuthorId(const ZiXunInfoAttr& attr, bool editor)
{
    return attr.values[editor ? ZiXunInfoAttr::kEditor : ZiXunInfoAttr::kAuthor];
}

void SetInfoAuthorId(ZiXunInfoAttr& attr, std::int32_t id, bool editor)
{
    attr.values[editor ? ZiXunInfoAttr::kEditor : ZiXunInfoAttr::kAuthor] = id;
}

bool HasOpenCommand(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    if (fileName[0] == '.')
        return plat::hasDefaultApplication(fileName);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return false;
    return plat::hasDefaultApplication(fileName.substr(dot));
}
