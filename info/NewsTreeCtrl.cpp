#include "info/NewsTreeCtrl.h"
#include "info/WindowHelpers.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/TextUtils.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "formula/data/DragDataInfo.h"
#include "info/ScreeningRequest.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "host/WorkspacePopups.h"
#include "info/InfoBrowser.h"
#include "info/InfoOperateRequest.h"
#include "info/InfoTreePage.h"
#include "info/InfoTreeHost.h"
#include "platform/base/File.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"

#include <cctype>
#include <cstring>

namespace {

constexpr plat::WParam kDragOpenUrl = 0x100B;
constexpr plat::WParam kDragShowBlock = 0x1007;
constexpr std::uint32_t kScreeningFlags = 2050;
constexpr int kInfoListRequest = 0x0502;
constexpr int kSecretListRequest = 0x0501;
constexpr const char* kInfoKeyTemplate = "%s特色资讯路径";
constexpr const char* kSecretTreeFile = "secrettree.ini";
constexpr const char* kBaseTreeFile = "baseinfotree.ini";
constexpr const char* kSelectionTypeFile = "SelectStockType.ini";
constexpr const char* kExchangeSection = "交易所代码";
constexpr const char* kTypeSection = "类型代号";
constexpr const char* kSelectionSection = "UserData";
constexpr std::uint8_t kUserListMode = 45;
constexpr std::uint8_t kNoKindMode = 255;
constexpr std::uint8_t kTreePageMode = 2;
// Class-5 answers: the text's length and the text.
constexpr std::size_t kTreeAnswerLengthAt = 416;
constexpr std::size_t kTreeAnswerDataAt = 420;

// The screening requests name their item by a handle; a freed item's handle finds nothing.
plat::HandleTable& TreeScreeningItems()
{
    static plat::HandleTable table;
    return table;
}

std::uint32_t TreeLe32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }

std::string TreeAnswerText(std::string bytes)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes);
}

// With an instrument the record carries its code: the address was made for it.
bool SendTreeDragText(plat::WParam code, const std::string& text, const StockUserInfo* stock = nullptr)
{
    formula::DragDataInfo info;
    info.request = -1;
    info.SetText(text);
    if (stock) stock->key.toBytes(info.code);
    return WorkspaceDropOnFrame(code, info);
}

// The code of the instrument as a tree address takes it; empty without one.
std::string InstrumentCodeText(const StockUserInfo* stock) { return stock ? stock->key.codeText() : std::string(); }

}  // namespace

std::string FormatInfoTreeUrl(const std::string& url, const std::string& codeText)
{
    if (codeText.empty()) return url;
    const std::size_t at = url.find("%s");
    if (at == std::string::npos) return url;
    return url.substr(0, at) + codeText + url.substr(at + 2);
}

CNewsTreeCtrl::~CNewsTreeCtrl()
{
    destroy();
    for (auto& [key, record] : m_records) TreeScreeningItems().releaseObject(record.get());
    m_records.clear();
}

bool CNewsTreeCtrl::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                           std::uint32_t id)
{
    if (!create(style, rect, parent, id)) return false;
    setItemHeight(kInfoTreeItemHeight);
    // A press on an item's label opens it, a right press on a folder offers 展开/折叠.
    forwardItemMouse(true);
    return true;
}

InfoTreeItemData* CNewsTreeCtrl::AttachItemData(plat::TreeItem item,
                                                std::unique_ptr<InfoTreeItemData> data)
{
    if (!item || !data) return nullptr;
    ReleaseOne(item);
    InfoTreeItemData* raw = data.get();
    const auto key = reinterpret_cast<std::uintptr_t>(raw);
    m_records[key] = std::move(data);
    setItemData(item, key);
    return raw;
}

InfoTreeItemData* CNewsTreeCtrl::GetItemRecord(plat::TreeItem item) const
{
    if (!item) return nullptr;
    auto it = m_records.find(getItemData(item));
    return it == m_records.end() ? nullptr : it->second.get();
}

void CNewsTreeCtrl::DetachItemData(plat::TreeItem item)
{
    if (item) setItemData(item, 0);
}

void CNewsTreeCtrl::ReleaseOne(plat::TreeItem item)
{
    const std::uintptr_t key = getItemData(item);
    if (!key) return;
    if (auto it = m_records.find(key); it != m_records.end()) {
        TreeScreeningItems().releaseObject(it->second.get());
        m_records.erase(it);
    }
    setItemData(item, 0);
}

void CNewsTreeCtrl::ReleaseSubtreeData(plat::TreeItem item)
{
    if (!item) return;
    ReleaseOne(item);
    for (plat::TreeItem c = getChildItem(item); c; c = getNextSiblingItem(c)) ReleaseSubtreeData(c);
}

void CNewsTreeCtrl::FreeTreeItemData(plat::TreeItem item)
{
    if (m_nMode == kNewsTreeModePlain || !exists()) return;
    if (!item) item = getRootItem();
    for (; item; item = getNextSiblingItem(item)) ReleaseSubtreeData(item);
}

plat::TreeItem CNewsTreeCtrl::FindChildItem(const std::string& text, plat::TreeItem parent) const
{
    plat::TreeItem c = parent ? getChildItem(parent) : getRootItem();
    for (; c; c = getNextSiblingItem(c))
        if (getItemText(c) == text) return c;
    return 0;
}

plat::TreeItem CNewsTreeCtrl::FindTreeItemByText(const std::string& text, plat::TreeItem start) const
{
    if (text.empty()) return 0;
    for (plat::TreeItem item = start ? start : getRootItem(); item; item = getNextSiblingItem(item)) {
        if (getItemText(item) == text) return item;
        if (const plat::TreeItem child = getChildItem(item))
            if (const plat::TreeItem found = FindTreeItemByText(text, child)) return found;
    }
    return 0;
}

bool CNewsTreeCtrl::TreeHasItemData(const InfoTreeItemData* data, plat::TreeItem start) const
{
    if (!data) return false;
    for (plat::TreeItem item = start ? start : getRootItem(); item; item = getNextSiblingItem(item)) {
        if (GetItemRecord(item) == data) return true;
        if (const plat::TreeItem child = getChildItem(item))
            if (TreeHasItemData(data, child)) return true;
    }
    return false;
}

plat::TreeItem CNewsTreeCtrl::AddInfoTreeItem(const std::string& parentText, const std::string& text, int kind,
                                              const std::string& sectionOrFile, bool select)
{
    if (!exists() || text.empty()) return 0;
    plat::TreeItem parent = FindTreeItemByText(parentText, 0);
    if (!parent) {
        // The user's own folder may not be in the tree file: it is made at the top.
        parent = insertItem(parentText, 9, 9);
        if (!parent) return 0;
    } else if (FindTreeItemByText(text, parent)) {
        return 0;
    }
    const plat::TreeItem item = insertItem(text, kInfoTreeItemImage, kInfoTreeItemSelectedImage, parent);
    if (!item) return 0;
    auto data = std::make_unique<InfoTreeItemData>();
    data->m_cKind = std::uint8_t(kind);
    data->m_strTarget = text;
    data->m_strPath = sectionOrFile;
    AttachItemData(item, std::move(data));
    if (select) {
        expand(parent, plat::TVE_EXPAND);
        selectItem(item);
    }
    return item;
}

plat::TreeItem CNewsTreeCtrl::AddFolderItem(const std::string& folder, const std::string& caption,
                                            int value, const std::string& target,
                                            const std::string& extra)
{
    if (!exists()) return 0;
    plat::TreeItem parent = FindChildItem(folder, 0);
    if (!parent) parent = insertItem(folder, 9, 9);
    if (!parent) return 0;
    const plat::TreeItem item = insertItem(caption, 2, 2, parent);
    if (!item) return 0;
    auto data = std::make_unique<InfoTreeItemData>();
    data->m_cKind = kInfoItemInformation;
    data->m_strTarget = target;
    data->m_strPath = folder;
    data->m_nValue = value;
    data->m_strExtra = extra;
    data->m_strCaption = caption;
    AttachItemData(item, std::move(data));
    return item;
}

void CNewsTreeCtrl::ExpandTreeRecursive(plat::TreeItem item, std::uint32_t action)
{
    if (!item) {
        for (plat::TreeItem top = getRootItem(); top; top = getNextSiblingItem(top)) ExpandTreeRecursive(top, action);
        return;
    }
    expand(item, action);
    for (plat::TreeItem c = getChildItem(item); c; c = getNextSiblingItem(c)) ExpandTreeRecursive(c, action);
}

// ----- opening an item -----

bool CNewsTreeCtrl::RepairTreeValue(const InfoTreeItemData& data, const std::string& treeFile)
{
    const std::string stored = IniGetStringDef(data.m_strPath, data.m_strCaption, "", treeFile);
    if (!stored.empty() && stored == data.m_strRemembered) return true;
    // Changed outside the program: the value the tree was filled with goes back.
    if (IniWriteString(data.m_strPath, data.m_strCaption, data.m_strRemembered, treeFile)) return true;
    plat::messageBox(this, kTreeFileDamagedText, kInfoPromptCaption, plat::MB_ICONWARNING);
    return false;
}

int CNewsTreeCtrl::OpenInfoTreeItem(plat::TreeItem item)
{
    if (!item || !IsInfoTreeBarWindow(parent())) return 0;
    InfoTreeItemData* data = GetItemRecord(item);
    if (!data || !WorkspaceHasFrame()) return 0;
    const std::string treeFile = GetUserDataPath(kFolderSetting) + m_strTreeFile;
    if (data->m_cKind == kInfoItemStockSelection) {
        RequestScreening(*data);
        return 0;
    }
    const bool checkedFile = plat::equalsNoCase(m_strTreeFile, kSecretTreeFile) ||
                             plat::equalsNoCase(m_strTreeFile, kBaseTreeFile);
    const bool source = data->m_cKind == kInfoItemInformation || data->m_cKind == kInfoItemInstrumentInfo;
    if (checkedFile && source && !RepairTreeValue(*data, treeFile)) return 0;
    switch (data->m_cKind) {
    case kInfoItemWebAddress: OpenWebLink(*data); break;
    case kInfoItemUserList: OpenUserList(item, *data); break;
    case kInfoItemInformation:
    case kInfoItemInstrumentInfo: RequestInformation(*data); break;
    case kInfoItemNoKind:
        OpenInfoRecordsBrowser(WorkspaceOwner(), data->m_strPath + " - " + data->m_strCaption, {}, kNoKindMode);
        break;
    default: break;
    }
    if (m_nMode == kNewsTreeModeFocus && exists()) setFocus();
    return 0;
}

void CNewsTreeCtrl::OpenWebLink(const InfoTreeItemData& data)
{
    if (!WorkspaceHasFrame()) return;
    const StockUserInfo* stock = data.m_strTarget.find('%') == std::string::npos ? nullptr : GetWorkspacePages().CurrentInstrument();
    const std::string url = stock ? FormatInfoTreeUrl(data.m_strTarget, InstrumentCodeText(stock)) : data.m_strTarget;
    // Only web addresses go on to the browser page.
    if (!plat::isWebUrl(url)) return;
    SendTreeDragText(kDragOpenUrl, url, stock);
}

void CNewsTreeCtrl::OpenUserList(plat::TreeItem item, const InfoTreeItemData& data)
{
    plat::Window* owner = WorkspaceOwner();
    if (!owner) return;
    const std::string label = getItemText(item);
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(data.m_strPath);
    if (!records.empty()) {
        OpenInfoRecordsBrowser(owner, label, records, kUserListMode);
        return;
    }
    plat::messageBox(this, kEmptyUserListText, kInfoPromptCaption, plat::MB_ICONWARNING);
    // Every information window drops the list; the left bar's own tree first.
    const plat::MsgId msg = plat::registerMessage(kMsgInfoModuleOperate);
    for (int operation : {kInfoOperateAddToInfoTree, kInfoOperateAddToFavouritesTree, kInfoOperateAddToTreePage}) {
        InfoOperateRequest request;
        request.window = id();
        request.operation = operation;
        request.message = msg;
        request.item = {kMyInfoFolder, label, kInfoTreeItemRemove, {}, 0, 0};
        WorkspaceSendToFrame(msg, 0, plat::LParam(&request));
    }
}

void CNewsTreeCtrl::RequestInformation(const InfoTreeItemData& data)
{
    InfoOpenRequest page;
    page.modes[0] = kTreePageMode;
    OpenInfoInTreePage(page);
    if (!WorkspaceHasFrame()) return;
    CodeInfo code;
    const CodeInfo* codeOf = nullptr;
    if (data.m_cKind == kInfoItemInstrumentInfo) {
        PageAccess* active = WorkspaceCurrentPage();
        StockUserInfo* stock = active ? active->PagePane()->GetCurrentStock() : nullptr;
        if (!stock) return;
        code = stock->key;
        codeOf = &code;
    }
    const int type = plat::equalsNoCase(m_strTreeFile, kSecretTreeFile) ? kSecretListRequest : kInfoListRequest;
    const std::uint8_t serial = NextRequestSerial(1);
    auto request = LoadLocalInfoData(codeOf, serial, type, kInfoKeyTemplate, std::int32_t(id()), nullptr,
                                     data.m_strPath, data.m_strCaption, m_strTreeFile);
    if (!request || request->empty()) return;
    // The frame opens the list in the tree page by this serial.
    KeepInfoListSerial(serial);
    RequestPost(request->data(), int(request->size()), 1, 0);
}

void CNewsTreeCtrl::RequestScreening(InfoTreeItemData& data)
{
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::uint8_t> request = BuildScreeningRequest(data.m_strTarget, serial, data.m_nValue2);
    if (request.empty()) return;
    // The answer names the item by this handle.
    TreeScreeningItems().releaseObject(&data);
    AddressScreeningRequest(request, TreeScreeningItems().add(&data));
    data.m_screeningSerial.Asked(serial);
    std::vector<KtRequestBuffer> buffers {std::move(request)};
    std::vector<std::uint16_t> lengths {std::uint16_t(buffers[0].size())};
    BuildCombinedRequest(serial, buffers, lengths, {}, false, kScreeningFlags, 1, 0, nullptr);
}

// ----- screening answers -----

std::intptr_t CNewsTreeCtrl::OnCommData(const std::uint8_t* packet, int length)
{
    if (!packet || length < 2) return 0;
    ++m_nSelectionPackets;
    const std::size_t size = std::size_t(length);
    if (size < kTreeAnswerDataAt || (packet[0] | packet[1] << 8) != kStockSelectionPacket) return 0;
    auto* data = TreeScreeningItems().findAs<InfoTreeItemData>(TreeLe32(packet + kRequestOwnerAt));
    if (!data || !TreeHasItemData(data, 0)) return 0;
    // Only the answer to the item's last request: an older one is stale.
    if (!data->m_screeningSerial.Answers(packet, size)) return 0;
    const std::uint32_t textLength = TreeLe32(packet + kTreeAnswerLengthAt);
    // The text's length is checked against the bytes received.
    if (textLength > size - kTreeAnswerDataAt) return 0;
    const std::string text = TreeAnswerText(std::string(reinterpret_cast<const char*>(packet + kTreeAnswerDataAt), textLength));
    const std::string block = ExportScreeningBlock(data->m_strCaption, text);
    if (block.empty() || !SendTreeDragText(kDragShowBlock, block)) return 0;
    return 1;
}

std::string CNewsTreeCtrl::ExportScreeningBlock(const std::string& label, const std::string& answerText)
{
    if (!plat::isSafeFileName(label)) return {};
    const std::string path = GetUserDataPath(kFolderBlock) + label + ".blk";
    const std::string types = GetUserDataPath(kFolderSetting) + kSelectionTypeFile;
    std::vector<std::string> lines;
    if (!answerText.empty()) SplitStringToArray(answerText, "\r\n", lines);
    std::string bytes;
    if (!lines.empty()) bytes = "SELF\r\n";
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        if (SplitStringToArray(line, ",", fields) < 3) continue;
        const std::uint16_t market =
            std::uint16_t(std::strtoul(IniGetStringDef(kExchangeSection, fields[1], "0", types).c_str(), nullptr, 16));
        std::string code = fields[2].substr(0, CodeInfo::kCodeLength);
        for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
        const CodeInfo key(market, code);
        const StockUserInfo* stock = FindStockByCodeInfo(&key, false);
        if (!stock) continue;
        std::string type = IniGetStringDef(kTypeSection, fields[0], "", types);
        if (fields.size() > 3 && !fields[3].empty()) type += (type.empty() ? "" : "-") + fields[3];
        std::string text = stock->GetName();
        if (!type.empty()) text += " [" + type + "]";
        char head[16];
        std::snprintf(head, sizeof head, "%x.", unsigned(market));
        bytes += head + code + "=" + text + "\r\n";
    }
    // The block is written whole or not at all.
    if (!plat::writeFileAtomic(path, bytes)) return {};
    return lines.empty() ? std::string() : label;
}

// ----- mouse, keys, commands -----

void CNewsTreeCtrl::ToggleOrOpen(plat::TreeItem item)
{
    if (!item) item = getSelectedItem();
    if (!item) return;
    if (itemHasChildren(item)) {
        expand(item, isExpanded(item) ? plat::TVE_COLLAPSE : plat::TVE_EXPAND);
        ensureVisible(item);
        return;
    }
    OpenInfoTreeItem(item);
}

plat::LParam CNewsTreeCtrl::OnInfoTreeCommData(plat::WParam w, plat::LParam l)
{
    const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
    if (w == msg) {
        ToggleOrOpen(plat::TreeItem(l));
        return 0;
    }
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    if (!event || event->word4 != 4 || !event->data || event->received < 2) return 0;
    return plat::LParam(OnCommData(event->data, event->received));
}

void CNewsTreeCtrl::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    std::uint32_t where = 0;
    const plat::TreeItem item = hitTest(p, &where);
    plat::TreeView::onLButtonDown(flags, p);
    if (item && (where & plat::TVHT_ONITEMLABEL)) OpenInfoTreeItem(item);
}

void CNewsTreeCtrl::onRButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::TreeItem item = hitTest(p, nullptr);
    if (!item || !itemHasChildren(item)) return plat::TreeView::onRButtonDown(flags, p);
    selectItem(item);
    plat::Menu menu;
    if (isExpanded(item))
        menu.appendMenu(plat::MF_STRING, kCmdTreeCollapse, "折叠");
    else
        menu.appendMenu(plat::MF_STRING, kCmdFilePrintPreview, "展开");
    const plat::Point screen = clientToScreen(p);
    if (const std::uint32_t chosen = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_LEFTALIGN, screen.x, screen.y, this))
        send(plat::WM_COMMAND, chosen, 0);
}

void CNewsTreeCtrl::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_RETURN) {
        ToggleOrOpen(0);
        return;
    }
    // Esc goes back on the page the tree opened items in, which takes the keyboard back: the
    // tree itself has nothing to leave.
    if (vk == plat::VK_ESCAPE && WorkspaceRelayKeyToPage(vk)) return;
    plat::TreeView::onKeyDown(vk, repeat, flags);
}

void CNewsTreeCtrl::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // A code or name typed while the tree has the keyboard opens the keyboard lookup, as on a
    // page: the labels are Chinese, so the tree's own search by letter finds nothing anyway.
    if (ch > ' ' && ch != 0x7F) {
        WorkspaceRelayCharToFrame(ch);
        return;
    }
    plat::TreeView::onChar(ch, repeat, flags);
}

bool CNewsTreeCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdFilePrintPreview || id == kCmdTreeCollapse) {
        if (const plat::TreeItem item = getSelectedItem())
            ExpandTreeRecursive(item, id == kCmdFilePrintPreview ? plat::TVE_EXPAND : plat::TVE_COLLAPSE);
        return true;
    }
    return plat::TreeView::onCommand(id, code, from);
}

plat::LParam CNewsTreeCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kCommDataMessageName)) return OnInfoTreeCommData(w, l);
    return plat::TreeView::onMessage(msg, w, l);
}

void CNewsTreeCtrl::onDestroy()
{
    // The selection is remembered per tree file.
    if (const plat::TreeItem item = getSelectedItem())
        if (AppServices* app = GetAppServices()) app->WriteProfileString(kSelectionSection, m_strTreeFile, getItemText(item));
    FreeTreeItemData(0);
    plat::TreeView::onDestroy();
}

void CNewsTreeCtrl::onItemDoubleClicked(plat::TreeItem item)
{
    if (m_nMode == kNewsTreeModePlain && m_onItemActivated)
        m_onItemActivated(item);
}
