// The information service's records: the 256-byte information head (the service's view of an
// InfoIndex), its list node, the signature block, the attachment record's bytes, the service
// maps and the texts a head shows in lists.
#pragma once

#include "common/InfoIndexFile.h"
#include "info/InfoStore.h"
#include "info/NoticeContent.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::size_t kZiXunInfoHeadSize = 256;
inline constexpr std::size_t kZiXunSignBlockSize = 70;
inline constexpr std::size_t kZiXunAnnexHeaderSize = 118;
inline constexpr std::uint8_t kZiXunHeadMarker = 0x7F;
inline constexpr std::uint8_t kZiXunKindOrdinary = 0;
inline constexpr std::uint8_t kZiXunKindReturned = 2;

// Status flags (slot 1).
inline constexpr std::int32_t kZiXunReviewed = 1;
inline constexpr std::int32_t kZiXunLocked = 2;
inline constexpr std::int32_t kZiXunVoided = 4;
inline constexpr std::int32_t kZiXunReturned = 8;
// The five star levels, one star to five.
inline constexpr std::int32_t kZiXunStarBits[5] = {0x00800000, 0x01000000, 0x02000000, 0x04000000,
                                                   0x08000000};

// The twelve int32 values at 199.
struct ZiXunInfoAttr {
    enum Slot {
        kId = 0,
        kStatus = 1,
        kStar = 2,
        kFirstAttachment = 3,
        kDepartment = 8,
        kAuthor = 9,
        kEditor = 11
    };
    static constexpr int kAttachmentSlots = 5;
    std::array<std::int32_t, 12> values{};
};

struct ZiXunInfoHead {
    std::uint8_t marker = 0;
    std::array<std::uint8_t, 2> reserved1{};
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::array<char, 64> title{};  // GBK, zero-padded, may lack a terminator
    std::array<std::uint8_t, 124> reserved2{};
    ZiXunInfoAttr attr;
    std::int32_t countMode = 0;
    std::array<std::uint8_t, 4> reserved3{};
    std::uint8_t kind = 0;

    static ZiXunInfoHead FromBytes(const std::uint8_t* bytes);  // 256 bytes
    static ZiXunInfoHead FromInfoIndex(const InfoIndex& index)
    {
        return FromBytes(index.bytes.data());
    }
    std::array<std::uint8_t, kZiXunInfoHeadSize> ToBytes() const;
    InfoIndex ToInfoIndex() const;
    std::string Title() const;  // UTF-8, at most the 64 bytes
    void SetTitle(const std::string& utf8);
};

bool IsInfoHeadValid(const ZiXunInfoHead& head);
bool IsReturnedInfoHead(const ZiXunInfoHead& head);
int GetInfoHeadAttachmentCount(const ZiXunInfoHead& head);

// The list node of a head: id -1, no head and position -1 while empty.
struct tagZiXunInfoIndexNode {
    std::int32_t id = -1;
    std::unique_ptr<ZiXunInfoHead> head;
    std::int32_t position = -1;

    // Copies the head; nothing for id -1 or no head.
    void Fill(std::int32_t nodeId, const ZiXunInfoHead* from, std::int32_t at);
    // A deep copy; nothing for id -1, no head or a negative position.
    void CopyFrom(const tagZiXunInfoIndexNode& other);
    void Reset();
};

// The nodes of a list, owned: clearing (or the array's end) frees them with their heads.
class CZiXunInfoIndexArray {
public:
    tagZiXunInfoIndexNode* Add(std::unique_ptr<tagZiXunInfoIndexNode> node);
    void Clear() { m_nodes.clear(); }
    std::size_t size() const { return m_nodes.size(); }
    tagZiXunInfoIndexNode* at(std::size_t i) const
    {
        return i < m_nodes.size() ? m_nodes[i].get() : nullptr;
    }
    // The first node holding exactly that head, else null.
    tagZiXunInfoIndexNode* FindByHead(const ZiXunInfoHead* head) const;

private:
    std::vector<std::unique_ptr<tagZiXunInfoIndexNode>> m_nodes;
};

// The 70-byte block at the end of an item's text: marker, role, role text and name.
struct ZiXunSignBlock {
    static constexpr std::size_t kMarkerBytes = 9;
    static constexpr std::size_t kRoleTextBytes = 20;
    static constexpr std::size_t kNameBytes = 40;
    static constexpr std::uint8_t kRoleAuthor = 1;
    static constexpr std::uint8_t kRoleReturned = 2;
    static constexpr std::uint8_t kRoleEmpty = 255;

    std::array<char, kZiXunSignBlockSize> bytes{};

    // Role 255, blank texts, the marker.
    void Reset();
    // Each text cut to its width (never inside a character), the rest blank.
    void Set(std::uint8_t role, const std::string& roleText, const std::string& name);
    std::uint8_t Role() const { return std::uint8_t(bytes[kMarkerBytes]); }
    std::string RoleText() const;  // UTF-8, trailing blanks dropped
    std::string Name() const;
    std::string TextForm() const { return std::string(bytes.data(), bytes.size()); }
    // Whether 70 bytes begin with the marker.
    static bool IsPresent(const char* data, std::size_t size);
};
void ResetSignBlock(ZiXunSignBlock& block);

// The 118-byte header, the contents and one zero byte of an attachment in memory.
std::vector<std::uint8_t> EncodeNoticeAnnexInfo(const tagZiXunNoticeAnnexInfo& annex);
// False when the bytes are shorter than the header or than the size it announces.
bool DecodeNoticeAnnexInfo(const std::uint8_t* data, std::size_t length,
                           tagZiXunNoticeAnnexInfo& out);
// Its slot byte: the contents are still on the server.
inline constexpr std::uint8_t kAnnexOnServer = 0x80;

// The service maps (star levels, departments, grades, columns) by key.
using CZXSrvInfoMap = std::map<std::int32_t, tagZXSrvInfoValue>;

// The list text: date "%04d年%02d月%02d日" (none when 0), time "%02d:%02d:%02d" (00:00:01 for
// 0), two blanks and the title.
std::string FormatInfoHeadTitle(const ZiXunInfoHead& head);
std::string ReviewStateText(std::int32_t flags);
std::string VoidStateText(std::int32_t flags);
std::string ReturnStateText(std::int32_t flags);
// The highest star bit of the word (of the user's rights word for 0); 0 when none.
std::int32_t HighestStarLevel(std::int32_t word);
std::string StarLevelText(std::int32_t word, const CZXSrvInfoMap& map);
std::string SrvValueText(std::int32_t key, const CZXSrvInfoMap& map);
bool LookupSrvValue(const CZXSrvInfoMap& map, std::int32_t key, tagZXSrvInfoValue& out);
std::int32_t GetInfoAuthorId(const ZiXunInfoAttr& attr, bool editor);
void SetInfoAuthorId(ZiXunInfoAttr& attr, std::int32_t id, bool editor);
// Whether the desktop offers an application to open files of the name's type ("a.pdf" or
// ".pdf"); false for an empty name or one without a dot.
bool HasOpenCommand(const std::string& fileName);
