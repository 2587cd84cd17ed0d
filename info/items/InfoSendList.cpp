// The publishing window's item side: the service answers that fill its lists, the user's items
// with their review states, an item loaded back with its attachments, and voiding an item.
#include "info/items/InfoSend.h"

#include "chart/objects/KtRequest.h"
#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/IniFile.h"
#include "controls/OstListCtrlBase.h"
#include "host/RequestChannel.h"
#include "info/InfoStore.h"
#include "info/dialogs/Label.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint16_t kSendListType = 0x0502;
constexpr std::uint16_t kSendHeadListType = 0x0501;
constexpr std::uint16_t kSendBodyType = 0x0503;
constexpr std::uint16_t kSendAnnexType = 0x0507;
constexpr std::uint16_t kSendVerbType = 0x0C0A;
constexpr std::uint16_t kSendCombinedType = 0x8FFE;
constexpr std::size_t kSendAnswerAt = 420;
constexpr std::size_t kSendAnswerLengthAt = 416;
constexpr std::size_t kSendListHeaderSize = 16;
constexpr std::size_t kSendHeadKeyAt = 75;
constexpr std::size_t kSendHeadKeyBytes = 80;
constexpr std::size_t kSendSortKeyChars = 63;
// A combined request's lengths and count are 16-bit: a refresh sends as many as fit.
constexpr std::size_t kSendCombinedMax = 0x7FFF;
constexpr int kSendVoidColumn = 3;
constexpr plat::Color kSendRed = 0x0000FF;
constexpr plat::Color kSendBlue = 0xFF7F3F;
constexpr const char* kSendNoColumnsText = "找不到栏目列表!";
constexpr const char* kSendNoNetworkListText = "没有连接网络！";
constexpr const char* kSendCannotChangeText = "不能修改该资讯!!";
constexpr const char* kSendServiceValueFormat = "%d\\%d;%d\\%%s";

std::uint16_t Word16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t Word32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

plat::Color HeadListColour(std::int32_t flags)
{
    if (flags == 0) return 0xFF7F3F;
    if (flags & kZiXunVoided) return 0x00C8C8;
    if (flags & kZiXunReviewed) return 0x64FF00;
    if (flags & kZiXunReturned) return 0x0000FF;
    return 0xFF7F00;
}

std::string AnnexRowText(const tagZiXunNoticeAnnexInfo& annex)
{
    char size[32];
    std::snprintf(size, sizeof size, "%.3f", double(annex.size) / 1024.0);
    return annex.name + "    [" + size + " KB]";
}

// The file name without folder and extension.
std::string NameStem(const std::string& name)
{
    std::string stem = plat::fileName(name);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    return stem;
}

} // namespace

const tagZiXunInfoIndexNode* FindListedNode(const CZiXunInfoIndexArray& items, std::uintptr_t data)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::uintptr_t(items.at(i)) == data) return items.at(i);
    return nullptr;
}

bool CInfoSend::OnCommData(const CommEventRecord* record)
{
    if (!record || record->word4 != 4 || !record->data || record->received < int(kInfoSubmitHeaderSize)) return false;
    const std::uint8_t* p = record->data;
    const std::size_t received = std::size_t(record->received);
    const std::uint16_t type = Word16(p);
    if (type == kInfoSubmitType) {
        // Only the answer to this window's own submission clears what is being composed.
        if (!m_bSubmitting) return false;
        m_bSubmitting = false;
        ClearForNextItem();
        return true;
    }
    if (type == kSendVerbType) {
        std::string body;
        if (!ReadInfoServiceAnswer(*record, *this, body)) return false;
        OnVerbAnswer(plat::fromGbk(body));
        return true;
    }
    if (type != kSendListType && type != kSendHeadListType && type != kSendBodyType && type != kSendAnnexType)
        return false;
    const bool item = type == kSendBodyType || type == kSendAnnexType;
    if (!(item ? m_itemSerial : m_listSerial).Answers(p, received) || Word32(p + 4) != Requester()) return false;
    if (received < kSendAnswerAt) return false;
    const std::uint32_t length = Word32(p + kSendAnswerLengthAt);
    if (length > received - kSendAnswerAt) return false;
    const std::uint8_t* data = p + kSendAnswerAt;
    if (type == kSendBodyType) OnInfoBody(data, length);
    else if (type == kSendAnnexType) OnAttachmentContents(data, length);
    else OnInfoHeadList(data, length);
    return true;
}

void CInfoSend::OnVerbAnswer(const std::string& text)
{
    std::string payload;
    const InfoVerb verb = ReadVerbAnswer(text, payload);
    if (verb == InfoVerb::None) return;
    std::string verbLine;
    std::vector<std::string> keys, values;
    if (!ParseVerbPayload(payload, verbLine, keys, values)) return;
    if (verb == InfoVerb::RankInfo) {
        DecodeRankInfoPayload(m_gradeMap, m_gradeGrid, m_feeGrid, keys, values);
        return;
    }
    if (verb == InfoVerb::Department) {
        auto* combo = itemAs<plat::ComboBox>(kDepartmentId);
        DecodeDepartmentPayload(m_departmentMap, keys, values, combo, false);
        if (combo && m_departmentMap.count(m_user.department))
            for (int i = 0; i < combo->getCount(); ++i)
                if (std::int32_t(combo->getItemData(i)) == m_user.department) combo->setCurSel(i);
        return;
    }
    DecodeServiceDetailPayload(m_columnGroups, m_columnMap, m_groupMap, keys, values);
    if (auto* combo = itemAs<plat::ComboBox>(kColumnId)) {
        combo->resetContent();
        FillComboFromMap(m_columnMap, combo, 0, false);
    }
    RewriteServiceTree();
}

void CInfoSend::RewriteServiceTree()
{
    if (m_columnMap.empty()) return;
    const std::string file = GetUserDataPath(kFolderSetting) + kInfoSendServiceFile;
    plat::profile::deleteSection(kInfoSendCategory, file);
    for (int ordinal = 0; ordinal < int(m_columnMap.size()); ++ordinal) {
        std::int32_t key = 0;
        if (!KeyOfOrdinal(ordinal, key, m_columnMap)) continue;
        char value[96];
        std::snprintf(value, sizeof value, kSendServiceValueFormat, key, key, key);
        IniWriteString(kInfoSendCategory, std::to_string(key), value, file);
    }
}

void CInfoSend::RefreshInfoList(bool asked)
{
    // The timer's refresh says nothing while the list can't be asked: its box came every round
    // over the editor until the columns' answer arrived.
    if (!HasNetwork()) {
        if (asked)
            plat::messageBox(this, kSendNoNetworkListText);
        return;
    }
    auto* columns = itemAs<plat::ComboBox>(kColumnId);
    if (!columns || columns->getCount() == 0) {
        if (asked)
            plat::messageBox(this, kSendNoColumnsText);
        return;
    }
    if (m_pItemList->exists()) m_pItemList->deleteAllItems();
    m_items.Clear();
    const std::uint8_t serial = NextRequestSerial(1);
    m_listSerial.Asked(serial);
    std::vector<std::vector<std::uint8_t>> parts;
    for (int i = 0; i < columns->getCount(); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%u", unsigned(columns->getItemData(i)));
        auto request = LoadLocalInfoData(nullptr, serial, kSendListType, "%u", std::int32_t(Requester()), nullptr,
                                         kInfoSendCategory, key, kInfoSendServiceFile);
        if (request && !request->empty()) parts.push_back(std::move(*request));
    }
    std::size_t next = 0;
    while (next < parts.size()) {
        // Header, count and lengths, then the requests back to back.
        std::vector<std::uint8_t> combined(18, 0);
        combined[0] = std::uint8_t(kSendCombinedType);
        combined[1] = std::uint8_t(kSendCombinedType >> 8);
        std::size_t end = next;
        std::size_t total = 18;
        while (end < parts.size() && total + 2 + parts[end].size() <= kSendCombinedMax) {
            total += 2 + parts[end].size();
            ++end;
        }
        if (end == next) break;  // a single request too long to carry
        const std::size_t count = end - next;
        combined[16] = std::uint8_t(count);
        combined[17] = std::uint8_t(count >> 8);
        for (std::size_t i = next; i < end; ++i) {
            combined.push_back(std::uint8_t(parts[i].size()));
            combined.push_back(std::uint8_t(parts[i].size() >> 8));
        }
        for (std::size_t i = next; i < end; ++i) combined.insert(combined.end(), parts[i].begin(), parts[i].end());
        RequestSendPacket(combined.data(), int(combined.size()), 1, 1);
        next = end;
    }
}

void CInfoSend::OnInfoHeadList(const std::uint8_t* data, std::size_t length)
{
    if (length < kSendListHeaderSize || (length - kSendListHeaderSize) % kZiXunInfoHeadSize != 0) return;
    const std::size_t count = (length - kSendListHeaderSize) / kZiXunInfoHeadSize;
    for (std::size_t i = 0; i < count; ++i) {
        const ZiXunInfoHead head = ZiXunInfoHead::FromBytes(data + kSendListHeaderSize + i * kZiXunInfoHeadSize);
        if (!IsInfoHeadValid(head)) continue;
        if (head.attr.values[ZiXunInfoAttr::kAuthor] != m_user.id ||
            head.attr.values[ZiXunInfoAttr::kDepartment] != m_user.department)
            continue;
        auto node = std::make_unique<tagZiXunInfoIndexNode>();
        node->Fill(head.attr.values[ZiXunInfoAttr::kId], &head, std::int32_t(i));
        m_items.Add(std::move(node));
    }
    RebuildSorted(0, true);
}

void CInfoSend::RebuildSorted(int column, bool descending)
{
    struct SortRecord {
        const tagZiXunInfoIndexNode* node;
        std::string key;  // GBK, as the record sort compares it
    };
    std::vector<SortRecord> table;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const tagZiXunInfoIndexNode* node = m_items.at(i);
        if (!node || !node->head) continue;
        const std::int32_t flags = node->head->attr.values[ZiXunInfoAttr::kStatus];
        std::string key;
        switch (column) {
        case 0: key = FormatInfoHeadTitle(*node->head); break;
        case 1: key = ReviewStateText(flags); break;
        case 2: key = ReturnStateText(flags); break;
        case 3: key = VoidStateText(flags); break;
        default: key = SrvValueText(node->head->attr.values[ZiXunInfoAttr::kDepartment], m_departmentMap); break;
        }
        table.push_back({node, std::string(plat::gbkCut(plat::toGbk(key), kSendSortKeyChars))});
    }
    std::stable_sort(table.begin(), table.end(), [descending](const SortRecord& a, const SortRecord& b) {
        return descending ? a.key > b.key : a.key < b.key;
    });
    CZiXunInfoIndexArray sorted;
    for (const SortRecord& r : table) {
        auto copy = std::make_unique<tagZiXunInfoIndexNode>();
        copy->Fill(r.node->id, r.node->head.get(), r.node->position);
        sorted.Add(std::move(copy));
    }
    m_items = std::move(sorted);
    if (m_pItemList->exists()) {
        m_pItemList->deleteAllItems();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const tagZiXunInfoIndexNode* node = m_items.at(i);
            const ZiXunInfoHead& head = *node->head;
            const std::int32_t flags = head.attr.values[ZiXunInfoAttr::kStatus];
            const int row = m_pItemList->insertItem(-1, FormatInfoHeadTitle(head), GetInfoHeadAttachmentCount(head) > 0 ? 1 : 0);
            m_pItemList->setItemText(row, 1, ReviewStateText(flags));
            m_pItemList->setItemText(row, 2, ReturnStateText(flags));
            m_pItemList->setItemText(row, 3, VoidStateText(flags));
            m_pItemList->setItemText(row, 4, SrvValueText(head.attr.values[ZiXunInfoAttr::kDepartment], m_departmentMap));
            m_pItemList->setItemData(row, std::uintptr_t(node));
        }
    }
    UpdateReturnLabel();
}

void CInfoSend::UpdateReturnLabel()
{
    int returned = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->head && m_items.at(i)->head->attr.values[ZiXunInfoAttr::kStatus] == kZiXunReturned) ++returned;
    if (!m_pReturnLabel->exists()) return;
    if (returned > 0) {
        m_pReturnLabel->SetTextColor(kSendRed);
        m_pReturnLabel->setText("存在退回资讯  [个数:" + std::to_string(returned) + "]");
    } else {
        m_pReturnLabel->SetTextColor(kSendBlue);
        m_pReturnLabel->setText("没有退回资讯.");
    }
}

void CInfoSend::SortByColumn(int column)
{
    if (m_sortFlags.empty()) return;
    column = std::clamp(column, 0, int(m_sortFlags.size()) - 1);
    RebuildSorted(column, m_sortFlags[std::size_t(column)] == 1);
    const int flag = m_sortFlags[std::size_t(column)];
    std::fill(m_sortFlags.begin(), m_sortFlags.end(), 0);
    m_sortFlags[std::size_t(column)] = flag ^ 1;
}

// ----- a loaded item -----

void CInfoSend::SelectRoleFrom(const ZiXunSignBlock& block)
{
    std::string role = block.RoleText();
    std::erase(role, ' ');
    std::string name = block.Name();
    std::erase(name, ' ');
    if (auto* combo = itemAs<plat::ComboBox>(kRoleId); combo && combo->getCount() > 0) {
        // From the second entry on, round to the first: an empty role picks "编辑".
        const int count = combo->getCount();
        for (int step = 0; step < count; ++step) {
            const int i = (1 + step) % count;
            if (combo->getLBText(i).rfind(role, 0) == 0) {
                combo->setCurSel(i);
                break;
            }
        }
    }
    setDlgItemText(kSignNameId, name);
}

void CInfoSend::ResetLoadedItem()
{
    m_authorBlock.Reset();
    m_returnBlock.Reset();
    RemoveAllAttachments();
}

void CInfoSend::LoadInfoItem(const tagZiXunInfoIndexNode* node)
{
    m_currentNode.Reset();
    if (!node || !node->head) {
        m_pCurrentHead = nullptr;
        return;
    }
    m_bDownloading = true;
    if (m_pReturnLabel->exists()) m_pReturnLabel->setText("");
    setDlgItemText(kTitleId, "");
    if (m_pEditor) m_pEditor->ExecCommand(CHtmlEditor::kCmdNewDocument);
    ResetLoadedItem();
    SelectRoleFrom(m_authorBlock);
    m_currentNode.CopyFrom(*node);
    m_pCurrentHead = m_currentNode.head && GetInfoHeadAttachmentCount(*m_currentNode.head) > 0 ? m_currentNode.head.get() : nullptr;
    const std::uint8_t serial = NextRequestSerial(1);
    m_itemSerial.Asked(serial);
    auto request = LoadLocalInfoData(nullptr, serial, kSendBodyType, "%u", std::int32_t(Requester()), nullptr,
                                     kInfoSendCategory, std::to_string(std::uint32_t(node->id)), "");
    if (request && !request->empty()) RequestSendPacket(request->data(), int(request->size()), 1, 1);
    // The title without its leading "[column] ".
    std::string title = node->head->Title();
    const std::size_t close = title.find(']');
    if (close != std::string::npos && close > 0) title.erase(0, std::min(title.size(), close + 2));
    setDlgItemText(kTitleId, title);
    const std::int32_t star = node->head->attr.values[ZiXunInfoAttr::kStar] & 0x0F800000;
    if (auto* combo = itemAs<plat::ComboBox>(kStarId); combo && m_starMap.count(star))
        for (int i = 0; i < combo->getCount(); ++i)
            if (std::int32_t(combo->getItemData(i)) == star) combo->setCurSel(i);
}

void CInfoSend::OnInfoBody(const std::uint8_t* data, std::size_t length)
{
    ResetLoadedItem();
    const int count = m_pCurrentHead ? GetInfoHeadAttachmentCount(*m_pCurrentHead) : 0;
    InfoBodyParts parts;
    if (!ReadInfoBody(data, length, count, parts)) {
        parts = InfoBodyParts{};
        parts.author.Reset();
        parts.returned.Reset();
    }
    for (std::size_t i = 0; i < parts.names.size(); ++i) {
        auto annex = std::make_unique<tagZiXunNoticeAnnexInfo>();
        annex->size = 0;
        annex->id = m_pCurrentHead ? m_pCurrentHead->attr.values[ZiXunInfoAttr::kFirstAttachment + i] : 0;
        annex->slot = std::uint8_t((i + 1) | kAnnexOnServer);
        annex->name = parts.names[i];
        if (m_pAttachList->exists()) m_pAttachList->insertItem(-1, AnnexRowText(*annex));
        m_attachments.push_back(std::move(annex));
    }
    NumberAttachmentRows();
    if (parts.hasAuthor) m_authorBlock = parts.author;
    if (parts.hasReturned) m_returnBlock = parts.returned;
    StartAttachmentDownload();
    SelectRoleFrom(m_authorBlock);
    if (m_pEditor) m_pEditor->SetHtmlSource(plat::textFileToUtf8(parts.text));
}

void CInfoSend::StartAttachmentDownload()
{
    if (!m_pAttachList->exists() || m_pAttachList->getItemCount() == 0) {
        m_bDownloading = false;
        return;
    }
    m_bDownloading = true;
    m_nDownloadIndex = 0;
    m_pAttachList->setFocus();
    m_pAttachList->setItemState(-1, 0, plat::LVIS_SELECTED);
    m_pAttachList->setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_bDownloading = OpenAttachment(0) != 0;
}

int CInfoSend::OpenAttachment(int row)
{
    if (row < 0 || row >= int(m_attachments.size())) return 0;
    const tagZiXunNoticeAnnexInfo& annex = *m_attachments[std::size_t(row)];
    if (m_bDownloading || (annex.slot & kAnnexOnServer) || annex.size == 0) {
        if (!m_pCurrentHead) return 0;
        const int slot = annex.slot & 0x7F;
        if (slot < 1 || slot > GetInfoHeadAttachmentCount(*m_pCurrentHead)) return 0;
        bool listed = false;
        for (std::size_t i = 0; i < m_items.size() && !listed; ++i) listed = m_items.at(i)->id == m_currentNode.id;
        if (!listed || row >= ZiXunInfoAttr::kAttachmentSlots) return 0;
        // The head's item path holds the attachment's key: its name stem and its id.
        const std::int32_t id = m_pCurrentHead->attr.values[ZiXunInfoAttr::kFirstAttachment + row];
        const std::string key = NameStem(annex.name) + std::to_string(id);
        InfoIndex copy = m_pCurrentHead->ToInfoIndex();
        std::fill(copy.bytes.begin() + kSendHeadKeyAt, copy.bytes.begin() + kSendHeadKeyAt + kSendHeadKeyBytes, 0);
        const std::string gbk(plat::gbkCut(plat::toGbk(key), kSendHeadKeyBytes));
        std::memcpy(copy.bytes.data() + kSendHeadKeyAt, gbk.data(), gbk.size());
        const std::uint8_t serial = NextRequestSerial(0);
        auto request = LoadLocalInfoData(nullptr, serial, kSendAnnexType, "%u", std::int32_t(Requester()),
                                         &copy, kInfoSendCategory, std::to_string(std::uint32_t(m_currentNode.id)), "");
        if (!request || request->empty()) return 0;
        if (RequestSendPacket(request->data(), int(request->size()), 1, 1) <= 0) return 0;
        m_nRequestedRow = row;
        m_itemSerial.Asked(serial);
        return 1;
    }
    // Written to a temporary file and opened as its type says; executable types never run.
    OpenAttachmentData(annex.contents.data(), annex.contents.size(), plat::extensionOf(annex.name));
    return 0;
}

void CInfoSend::OnAttachmentContents(const std::uint8_t* data, std::size_t length)
{
    // The contents belong to the row they were asked for, whatever is selected now.
    const int row = m_nRequestedRow;
    m_nRequestedRow = -1;
    if (row < 0 || row >= int(m_attachments.size())) return;
    tagZiXunNoticeAnnexInfo& annex = *m_attachments[std::size_t(row)];
    m_nHeldBytes = std::max<std::int64_t>(0, m_nHeldBytes - annex.size);
    annex.contents.assign(reinterpret_cast<const char*>(data), length);
    annex.size = std::int32_t(length);
    annex.slot = std::uint8_t(annex.slot & ~kAnnexOnServer);
    m_nHeldBytes += annex.size;
    if (m_pAttachList->exists()) m_pAttachList->setItemText(row, 0, AnnexRowText(annex));
    if (plat::equalsNoCase(annex.name, std::string(kInfoReturnNoteName) + ".txt") && m_pReturnLabel->exists()) {
        m_pReturnLabel->SetTextColor(kSendRed);
        m_pReturnLabel->setText(plat::textFileToUtf8(annex.contents));
    }
    if (!m_bDownloading) return;
    const int next = m_nDownloadIndex + 1;
    const int count = m_pCurrentHead ? GetInfoHeadAttachmentCount(*m_pCurrentHead) : 0;
    if (next < count && next < m_pAttachList->getItemCount()) {
        m_nDownloadIndex = next;
        m_pAttachList->setItemState(-1, 0, plat::LVIS_SELECTED);
        m_pAttachList->setItemState(next, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        m_bDownloading = OpenAttachment(next) != 0;
        if (!m_bDownloading) m_nDownloadIndex = 0;
        return;
    }
    m_bDownloading = false;
    m_nDownloadIndex = 0;
}

void CInfoSend::VoidInfoItem()
{
    if (!m_pItemList->exists()) return;
    const int row = m_pItemList->getNextItem(-1, plat::LVNI_SELECTED);
    if (row < 0) return;
    const tagZiXunInfoIndexNode* listed = FindListedNode(m_items, m_pItemList->getItemData(row));
    if (!listed || !listed->head) return;
    const std::int32_t flags = listed->head->attr.values[ZiXunInfoAttr::kStatus];
    if (flags & (kZiXunReviewed | kZiXunLocked | kZiXunVoided)) {
        plat::messageBox(this, kSendCannotChangeText);
        return;
    }
    ZiXunInfoHead& head = *const_cast<tagZiXunInfoIndexNode*>(listed)->head;
    head.attr.values[ZiXunInfoAttr::kStatus] = flags | kZiXunVoided;
    const auto bytes = head.ToBytes();
    std::vector<std::uint8_t> payload(8, 0);
    const std::uint32_t position = std::uint32_t(listed->position);
    for (int i = 0; i < 4; ++i) payload[4 + std::size_t(i)] = std::uint8_t(position >> (8 * i));
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    std::vector<std::uint8_t> packet = BuildHeader(kInfoVoidType, payload.size());
    std::memcpy(packet.data() + kInfoSubmitHeaderSize, payload.data(), payload.size());
    RequestSendPacket(packet.data(), int(packet.size()), 0, 1);
    m_pItemList->setItemText(row, kSendVoidColumn, VoidStateText(kZiXunVoided));
}

// ----- list notifications -----

void CInfoSend::OnListMessage(plat::WParam w, plat::LParam l)
{
    switch (w) {
    case 22: OpenAttachment(int(l)); return;
    case kListPressCode:
        if (m_pAttachList->exists() && plat::Window::focus() == m_pAttachList->id()) return;
        LoadInfoItem(nullptr);
        return;
    case 21:
    case 0x203:
        // Only a node of this window's list is taken.
        LoadInfoItem(FindListedNode(m_items, std::uintptr_t(l)));
        return;
    default: return;
    }
}

bool CInfoSend::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kItemListId)) {
        if (header->code == plat::LVN_COLUMNCLICK) {
            SortByColumn(reinterpret_cast<plat::NmListView*>(header)->iSubItem);
            return true;
        }
        if (header->code == plat::NM_CUSTOMDRAW) {
            auto* cd = reinterpret_cast<plat::NmLvCustomDraw*>(header);
            if (cd->drawStage == plat::CDDS_PREPAINT) {
                if (result) *result = plat::CDRF_NOTIFYITEMDRAW;
                return true;
            }
            if (cd->drawStage & plat::CDDS_ITEMPREPAINT) {
                if (const tagZiXunInfoIndexNode* node = FindListedNode(m_items, cd->itemlParam); node && node->head) {
                    cd->clrText = HeadListColour(node->head->attr.values[ZiXunInfoAttr::kStatus]);
                    cd->clrTextBk = 0xFFFFFF;
                }
                if (result) *result = plat::CDRF_NEWFONT;
                return true;
            }
        }
    }
    return COstBaseDialog::onNotify(w, header, result);
}
