// The publishing window's composing side: its controls, the title history, the attachments, the
// submission packet and the tool bar; the item list is in InfoSendList.cpp.
#include "info/items/InfoSend.h"

#include "common/FolderBuilder.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/OstFileDialogBase.h"
#include "controls/OstListCtrlBase.h"
#include "dialogs/blocks/DialogPlacement.h"
#include "data/comm/CommDataManager.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "info/service/InfoServiceUser.h"
#include "data/comm/LoginAccount.h"
#include "host/RequestChannel.h"
#include "info/dialogs/Label.h"
#include "info/dialogs/Text.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kSendTitleSection = "SendInfoSaveTitle";
constexpr const char* kSendTitleKey = "SaveTitle";
constexpr const char* kSendNoNetworkText = "没有连接网络！";
constexpr const char* kSendNoRightText = "抱歉！！你没有权限发布信息！！请与管理员联系！！";
constexpr const char* kSendNoReviewText = "你没有权限维护信息！！\r\n请与管理员联系！！";
constexpr const char* kSendDownloadFirstText = "请先下载所有的附件!!!!!";
constexpr const char* kSendNoEditorText = "Error creating CHtmlEditor";
constexpr std::uint32_t kSendPublishRights = 0x10000000 | 0x40000000;
constexpr std::int32_t kSendStarMask = 0x0F800000;
constexpr std::uint32_t kSendClassMask = 0xF0000000;
constexpr std::size_t kSendTitleChars = 63;
constexpr std::size_t kSendAnnexNameBytes = 80;
constexpr int kSendSubmitSlots = 5;
constexpr std::size_t kSendLengthFieldAt = 4;
constexpr std::size_t kSendWideFieldAt = 16;
constexpr int kSendToolBarStyle = 0x5000A034;
constexpr int kSendToolBarLift = 28;

CInfoSend::ConnectionCheck& SendConnectionCheck()
{
    static CInfoSend::ConnectionCheck check;
    return check;
}

// How often the tool bar was toggled in this run: odd shows it again.
int& ToolBarToggles()
{
    static int toggles = 0;
    return toggles;
}

plat::DialogTemplate SendTemplate()
{
    using S = CInfoSend;
    using plat::DlgItemKind;
    plat::DialogTemplate t;
    t.id = S::kDialogId;
    t.caption = "资讯录入";
    t.rect = {0, 0, 560, 380};
    t.style |= 0x00020000 /*WS_MINIMIZEBOX*/;
    t.ltext("标题：", plat::IDC_STATIC, {7, 9, 26, 10});
    t.comboBox(S::kTitleId, {34, 7, 200, 120}, plat::CBS_DROPDOWN);
    t.ltext("栏目：", plat::IDC_STATIC, {240, 9, 26, 10});
    t.comboBox(S::kColumnId, {266, 7, 90, 120}, plat::CBS_DROPDOWNLIST);
    t.ltext("星级：", S::kStarLabelId, {362, 9, 26, 10});
    t.comboBox(S::kStarId, {388, 7, 70, 120}, plat::CBS_DROPDOWNLIST);
    t.comboBox(S::kDepartmentId, {462, 7, 90, 120}, plat::CBS_DROPDOWNLIST);
    // The editor's tool bar sits above the area across the whole width: the attachment buttons
    // stay above it, the attachment list below it.
    t.add(DlgItemKind::Static, S::kEditorAreaId, "", {7, 56, 360, 184});
    t.pushButton("添加附件", S::kAddAttachmentId, {374, 24, 50, 14});
    t.pushButton("删除", S::kRemoveAttachmentId, {428, 24, 50, 14});
    t.pushButton("批量删除", S::kRemoveAllId, {482, 24, 50, 14});
    t.add(DlgItemKind::ListView, S::kAttachmentListId, "", {374, 58, 178, 62},
          plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS, 0x00000200);
    t.add(DlgItemKind::Edit, S::kText1Id, "", {374, 124, 178, 20}, plat::ES_MULTILINE | plat::ES_READONLY);
    t.add(DlgItemKind::Edit, S::kText2Id, "", {374, 148, 178, 20}, plat::ES_MULTILINE | plat::ES_READONLY);
    t.comboBox(S::kRoleId, {374, 172, 50, 80}, plat::CBS_DROPDOWNLIST);
    t.editText(S::kSignNameId, {428, 172, 124, 12});
    t.ltext("显示退回资讯", S::kReturnLabelId, {7, 246, 360, 10});
    t.add(DlgItemKind::ListView, S::kItemListId, "", {7, 258, 545, 96}, plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS,
          0x00000200);
    t.pushButton("刷新", S::kRefreshId, {374, 194, 50, 14});
    t.pushButton("作废资讯", S::kVoidId, {428, 194, 50, 14});
    t.checkBox("全部栏目", S::kAllColumnsId, {374, 214, 50, 10});
    t.checkBox("自动刷新", S::kAutoRefreshId, {428, 214, 50, 10});
    t.checkBox("显示未审核", S::kShowUnreviewedId, {374, 228, 60, 10});
    t.checkBox("自动加载资讯", S::kAutoLoadId, {438, 228, 60, 10});
    t.defPushButton("递交审核", plat::IDOK, {282, 360, 50, 14});
    t.pushButton("审核界面", S::kReviewId, {338, 360, 50, 14});
    t.pushButton("清空内容", S::kClearId, {394, 360, 50, 14});
    t.pushButton("退出", plat::IDCANCEL, {502, 360, 50, 14});
    t.editText(S::kPublisherId, {7, 360, 60, 12});
    t.ltext("内容:1024.000K    附件:1024.000K    剩余:1024.000K", S::kSizeTextId, {70, 362, 200, 10});
    t.pushButton("导入文件", S::kImportId, {7, 362, 1, 1});
    t.pushButton("导出文件", S::kExportId, {9, 362, 1, 1});
    return t;
}

std::string AttachmentRowText(const tagZiXunNoticeAnnexInfo& annex)
{
    char size[32];
    std::snprintf(size, sizeof size, "%.3f", double(annex.size) / 1024.0);
    return annex.name + "    [" + size + " KB]";
}

bool IsReturnNote(const std::string& name)
{
    return plat::equalsNoCase(name, std::string(kInfoReturnNoteName) + ".TXT");
}

// The desktop's executable types and the three the service refuses by name.
bool IsExecutableAttachment(const std::string& path)
{
    const std::string ext = plat::toUpperAscii(plat::extensionOf(path));
    if (ext == "EXE" || ext == "COM" || ext == "BAT" || ext == ".EXE" || ext == ".COM" || ext == ".BAT") return true;
    return !plat::isSafeToOpenLocally(path);
}

void PutLe32(std::vector<std::uint8_t>& buffer, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) buffer[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

void AppendLe32(std::vector<std::uint8_t>& buffer, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) buffer.push_back(std::uint8_t(value >> (8 * i)));
}

} // namespace

// ----- the free helpers -----

std::string CutToGbkBytes(const std::string& utf8, std::size_t limit)
{
    return plat::fromGbk(plat::gbkCut(plat::toGbk(utf8), limit));
}

std::string BuildInfoBody(const std::string& gbkText, const std::vector<std::string>& names)
{
    std::string body = gbkText + "\r\n";
    for (const std::string& name : names) {
        std::string line(kNoticeNameBytes, '\0');
        const std::string gbk(plat::gbkCut(plat::toGbk(name), kNoticeNameBytes));
        std::memcpy(line.data(), gbk.data(), gbk.size());
        body += line + "\r\n";
    }
    return body;
}

bool ReadInfoBody(const std::uint8_t* data, std::size_t length, int count, InfoBodyParts& out)
{
    out = InfoBodyParts{};
    out.author.Reset();
    out.returned.Reset();
    if (count < 0 || (!data && length)) return false;
    // The name lines and the CR LF before them must lie inside the body.
    const std::size_t lines = std::size_t(count) * kNoticeNameLineBytes;
    if (count > 0 && length < lines + 2) return false;
    const char* p = reinterpret_cast<const char*>(data);
    std::size_t textEnd = length - lines;
    for (int i = 0; i < count; ++i) {
        const char* line = p + textEnd + std::size_t(i) * kNoticeNameLineBytes;
        out.names.push_back(plat::readGbkField(line, kNoticeNameBytes));
    }
    if (textEnd >= 2 && p[textEnd - 2] == '\r' && p[textEnd - 1] == '\n') textEnd -= 2;
    // Signature blocks stand at the end of the text, the last of each role kept.
    while (textEnd >= kZiXunSignBlockSize && ZiXunSignBlock::IsPresent(p + textEnd - kZiXunSignBlockSize, kZiXunSignBlockSize)) {
        ZiXunSignBlock block;
        std::memcpy(block.bytes.data(), p + textEnd - kZiXunSignBlockSize, kZiXunSignBlockSize);
        if (block.Role() == ZiXunSignBlock::kRoleAuthor && !out.hasAuthor) {
            out.author = block;
            out.hasAuthor = true;
        } else if (block.Role() == ZiXunSignBlock::kRoleReturned && !out.hasReturned) {
            out.returned = block;
            out.hasReturned = true;
        }
        textEnd -= kZiXunSignBlockSize;
    }
    out.text.assign(p, textEnd);
    return true;
}

std::string JoinTitleHistory(const std::vector<std::string>& quoted)
{
    std::string text = kInfoSendTitleSeparator;
    for (const std::string& entry : quoted) text += entry + kInfoSendTitleSeparator;
    return text;
}

std::vector<std::string> SplitTitleHistory(const std::string& stored)
{
    // Cut at the whole separator, so a title holding one of its characters stays whole.
    std::vector<std::string> pieces;
    const std::string separator = kInfoSendTitleSeparator;
    std::size_t from = 0;
    while (from <= stored.size()) {
        const std::size_t at = stored.find(separator, from);
        pieces.push_back(stored.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + separator.size();
    }
    std::vector<std::string> titles;
    for (std::string piece : pieces) {
        if (!piece.empty() && piece.front() == '"') piece.erase(0, 1);
        if (!piece.empty() && piece.back() == '"') piece.pop_back();
        piece = std::string(plat::trimWhite(piece));
        if (piece.empty()) continue;
        titles.push_back(piece);
        if (titles.size() == kInfoSendTitleHistory) break;
    }
    return titles;
}

// ----- the window -----

CInfoSend::CInfoSend(plat::Window* parent)
    : COstBaseDialog(SendTemplate(), parent), m_pAttachList(std::make_unique<COstListCtrlBase>()),
      m_pItemList(std::make_unique<COstListCtrlBase>()), m_pText1(std::make_unique<CText>()),
      m_pText2(std::make_unique<CText>()), m_pReturnLabel(std::make_unique<CLabel>())
{
    bindControl(kAttachmentListId, *m_pAttachList);
    bindControl(kItemListId, *m_pItemList);
    bindControl(kText1Id, *m_pText1);
    bindControl(kText2Id, *m_pText2);
    bindControl(kReturnLabelId, *m_pReturnLabel);
    m_authorBlock.Reset();
    m_returnBlock.Reset();
}

CInfoSend::~CInfoSend()
{
    RemoveTopWindow(this);
    if (exists()) {
        m_bDeleteWhenClosed = false;
        destroy();
    }
}

void CInfoSend::SetConnectionCheckForTests(ConnectionCheck check) { SendConnectionCheck() = std::move(check); }
void CInfoSend::ResetToolBarCounterForTests() { ToolBarToggles() = 0; }

bool CInfoSend::HasNetwork() const
{
    if (SendConnectionCheck()) return SendConnectionCheck()();
    return GetCommDataManager().GetConnection(1) != nullptr;
}

std::uint32_t CInfoSend::Requester() { return TableRequesterOf(*this); }

bool CInfoSend::OnInitDialog()
{
    // The frame hands every data answer to its top-level windows.
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData(&record); });
    const CInfoServiceUser& session = GetInfoServiceUser();
    setText(text() + "    账号:[" + GetLoginUserName() + "]" + "名称[" + session.m_strUserName + "]");
    InitTitleHistory();
    if (auto* role = itemAs<plat::ComboBox>(kRoleId)) {
        role->resetContent();
        role->addString("作者");
        role->addString("编辑");
    }
    m_user.id = std::int32_t(std::strtol(session.m_strUserNumber.c_str(), nullptr, 10));
    m_user.department = session.m_nDepartment;
    m_user.rightsClass = session.GetRightsWord() & kSendClassMask;
    InitStarLevels();
    // Items go out under the session's own department, so its box (which keeps the service's
    // list) is not offered; the publisher, the size text and the file buttons are never shown.
    if (plat::Window* department = item(kDepartmentId)) department->enable(false);
    for (const int hidden : {kDepartmentId, kPublisherId, kSizeTextId, kImportId, kExportId})
        if (plat::Window* control = item(hidden)) control->show(plat::SW_HIDE);
    InitLists();
    if (!InitEditor()) {
        plat::messageBox(this, kSendNoEditorText, "Error", plat::MB_ICONERROR);
        destroy();
        return false;
    }
    checkDlgButton(kAutoRefreshId, 1);
    SetAutoRefresh(true);
    CenterDialogOnScreen(this);
    // The columns, departments and grades come from the service's answers.
    SendVerbRequest("getservicedetail", *this);
    SendVerbRequest("getdepartment", *this);
    SendVerbRequest("getrankinfo", *this);
    return true;
}

void CInfoSend::InitTitleHistory()
{
    const std::string profile = CPublicData::MainProfilePath();
    const std::string stored = IniGetStringDef(kSendTitleSection, kSendTitleKey, "", profile);
    if (stored.empty()) IniWriteString(kSendTitleSection, kSendTitleKey, "", profile);
    m_titleHistory.clear();
    for (const std::string& title : SplitTitleHistory(stored)) m_titleHistory.push_back("\"" + title + "\"");
    FillTitleBox({});
    if (auto* box = itemAs<plat::ComboBox>(kTitleId)) box->limitText(int(kSendTitleChars));
}

void CInfoSend::FillTitleBox(const std::string& keep)
{
    auto* box = itemAs<plat::ComboBox>(kTitleId);
    if (!box) return;
    box->resetContent();
    for (const std::string& entry : m_titleHistory) box->addString(entry.substr(1, entry.size() - 2));
    box->setText(keep);
}

void CInfoSend::InitStarLevels()
{
    m_starMap.clear();
    for (int i = 0; i < 5; ++i) {
        tagZXSrvInfoValue value;
        value.order = i;
        value.text = GetStarText(kZiXunStarBits[i]);
        m_starMap[kZiXunStarBits[i]] = value;
    }
    auto* star = itemAs<plat::ComboBox>(kStarId);
    if (!star) return;
    FillComboFromMap(m_starMap, star, 0, false);
    const std::int32_t own = HighestStarLevel(std::int32_t(GetInfoServiceUser().GetRightsWord()));
    star->setCurSel(0);
    for (int i = 0; i < star->getCount(); ++i)
        if (own != 0 && std::int32_t(star->getItemData(i)) == own) star->setCurSel(i);
    if (GetInfoServiceUser().m_nStarSwitch == 0) {
        star->show(plat::SW_HIDE);
        if (plat::Window* label = item(kStarLabelId)) label->show(plat::SW_HIDE);
    }
}

void CInfoSend::InitLists()
{
    const std::uint32_t ex = plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES;
    m_pAttachList->SetListType(22);
    m_pAttachList->setExtendedStyle(m_pAttachList->getExtendedStyle() | ex);
    m_pAttachList->insertColumn(0, "附件列表", plat::LVCFMT_LEFT, std::max(0, m_pAttachList->clientRect().width() - 30));
    m_pItemList->SetListType(21);
    m_pItemList->setExtendedStyle(m_pItemList->getExtendedStyle() | ex);
    int a = 8;
    {
        plat::ClientDc cdc(*this);
        plat::FontSelect font(cdc.dc(), &dialogFont());
        a = std::max(1, cdc.dc().getTextExtent("A").cx);
    }
    const char* headings[] = {"标题列表", "审核状态", "退回状态", "有效状态", "营业部"};
    const int widths[] = {50, 12, 12, 12, 14};
    for (int i = 0; i < 5; ++i) m_pItemList->insertColumn(i, headings[i], plat::LVCFMT_LEFT, widths[i] * a);
    m_sortFlags.assign(5, 0);
}

bool CInfoSend::InitEditor()
{
    plat::Window* area = item(kEditorAreaId);
    auto toolBar = std::make_unique<CHyperToolBar>();
    if (!toolBar->Create(*this, kSendToolBarStyle & ~plat::WS_VISIBLE, kToolBarBarId)) return false;
    auto editor = std::make_unique<CHtmlEditor>();
    if (!editor->Create(area, this, this, 0, 1, 1)) return false;
    toolBar->Bind(editor.get(), CHtmlEditor::kEditorControlId);
    const plat::Rect r = area->rectInParent();
    toolBar->moveWindow(plat::Rect{0, r.top - kSendToolBarLift, toolBar->GetBarWidth() + 12, r.top - kSendToolBarLift + CHyperToolBar::kHeight});
    toolBar->show(plat::SW_SHOW);
    m_pToolBar = std::move(toolBar);
    m_pEditor = std::move(editor);
    return true;
}

bool CInfoSend::IsToolBarShown() const { return m_pToolBar && m_pToolBar->exists() && m_pToolBar->isVisible(); }

void CInfoSend::ToggleToolBar()
{
    if (!m_pToolBar || !m_pEditor) return;
    plat::Window* area = item(kEditorAreaId);
    if (!area) return;
    plat::Rect r = area->rectInParent();
    if (ToolBarToggles() % 2 == 1) {
        m_pToolBar->show(plat::SW_SHOW);
    } else {
        m_pToolBar->show(plat::SW_HIDE);
        r.top -= CHyperToolBar::kHeight;
    }
    m_pEditor->MoveWindow(r);
    ++ToolBarToggles();
}

// ----- attachments -----

void CInfoSend::AddAttachment()
{
    if (int(m_attachments.size()) >= kInfoSendMaxAttachments) {
        char text[64];
        std::snprintf(text, sizeof text, "不能超过%d个附件！！", kInfoSendMaxAttachments);
        plat::messageBox(this, text);
        return;
    }
    COstFileDialogBase dialog(true, {}, {}, plat::OFN_HIDEREADONLY, "All files(*.*)|*.*|", this);
    if (dialog.doModal() != plat::IDOK) return;
    AddAttachmentFile(dialog.getPathName());
}

bool CInfoSend::AddAttachmentFile(const std::string& path)
{
    if (int(m_attachments.size()) >= kInfoSendMaxAttachments || path.empty()) return false;
    if (IsExecutableAttachment(path)) return false;
    const std::int64_t size = plat::fileSize(path);
    if (size <= 0) return false;
    const std::string name = CutToGbkBytes(plat::fileName(path), kSendAnnexNameBytes);
    for (const auto& annex : m_attachments)
        if (plat::equalsNoCase(annex->name, name)) return false;
    if (m_nHeldBytes + size > kInfoSendMaxAttachmentBytes) {
        char text[512];
        std::snprintf(text, sizeof text, "上传附件（%s）%lld字节大于剩余附件空间%lld字节！", name.c_str(),
                      static_cast<long long>(size), static_cast<long long>(kInfoSendMaxAttachmentBytes - m_nHeldBytes));
        plat::messageBox(this, text, "", plat::MB_ICONWARNING);
        return false;
    }
    // Read-only: the file is the user's and stays as it was.
    std::string contents;
    if (!plat::readFile(path, contents, std::uint64_t(kInfoSendMaxAttachmentBytes)) || contents.empty()) return false;
    auto annex = std::make_unique<tagZiXunNoticeAnnexInfo>();
    annex->size = std::int32_t(contents.size());
    annex->id = std::int32_t(plat::nowUtc());
    annex->slot = 0;
    annex->name = name;
    annex->contents = std::move(contents);
    m_nHeldBytes += annex->size;
    AddAttachmentRow(*annex);
    m_attachments.push_back(std::move(annex));
    NumberAttachmentRows();
    return true;
}

void CInfoSend::AddAttachmentRow(const tagZiXunNoticeAnnexInfo& annex)
{
    if (m_pAttachList->exists()) m_pAttachList->insertItem(-1, AttachmentRowText(annex));
}

void CInfoSend::NumberAttachmentRows()
{
    if (!m_pAttachList->exists()) return;
    for (int i = 0; i < m_pAttachList->getItemCount(); ++i) m_pAttachList->setItemData(i, std::uintptr_t(i));
}

void CInfoSend::RemoveSelectedAttachments()
{
    if (!m_pAttachList->exists()) return;
    for (int row = m_pAttachList->getItemCount() - 1; row >= 0; --row) {
        if (!(m_pAttachList->getItemState(row, plat::LVIS_SELECTED) & plat::LVIS_SELECTED)) continue;
        if (row < int(m_attachments.size())) {
            m_nHeldBytes -= m_attachments[std::size_t(row)]->size;
            m_attachments.erase(m_attachments.begin() + row);
        }
        m_pAttachList->deleteItem(row);
    }
    m_nHeldBytes = std::max<std::int64_t>(0, m_nHeldBytes);
    NumberAttachmentRows();
}

void CInfoSend::RemoveAllAttachments()
{
    m_attachments.clear();
    if (m_pAttachList->exists()) m_pAttachList->deleteAllItems();
    m_nHeldBytes = 0;
    m_nRequestedRow = -1;
}

// ----- titles -----

void CInfoSend::RememberTitle()
{
    std::string typed;
    if (!GetDlgItemTextTrimmed(this, kTitleId, typed)) return;
    const std::string quoted = "\"" + typed + "\"";
    std::erase(m_titleHistory, quoted);
    m_titleHistory.insert(m_titleHistory.begin(), quoted);
    if (m_titleHistory.size() > kInfoSendTitleHistory) m_titleHistory.resize(kInfoSendTitleHistory);
    FillTitleBox(typed);
    IniWriteString(kSendTitleSection, kSendTitleKey, JoinTitleHistory(m_titleHistory), CPublicData::MainProfilePath());
}

// ----- the submission -----

std::vector<std::uint8_t> CInfoSend::BuildHeader(std::uint16_t type, std::size_t payload) const
{
    // The buffer is the payload rounded up to 8 bytes behind the header.
    std::vector<std::uint8_t> packet(kInfoSubmitHeaderSize + (payload + 7) / 8 * 8, 0);
    packet[0] = std::uint8_t(type);
    packet[1] = std::uint8_t(type >> 8);
    PutLe32(packet, kSendLengthFieldAt, std::uint32_t(payload));
    packet[kSendWideFieldAt] = 0xFF;
    packet[kSendWideFieldAt + 1] = 0xFF;
    return packet;
}

void CInfoSend::SubmitInfo()
{
    if (!HasNetwork()) {
        plat::messageBox(this, kSendNoNetworkText);
        return;
    }
    if (!updateData(true)) return;
    std::string title;
    plat::Window* titleBox = item(kTitleId);
    if (!titleBox || !GetWindowTextTrimmed(titleBox, title)) return;
    std::string text = plat::toGbk(m_pEditor ? m_pEditor->GetHtmlSource() : std::string());
    if (ZiXunSignBlock::IsPresent(m_returnBlock.bytes.data(), m_returnBlock.bytes.size()) &&
        m_returnBlock.Role() == ZiXunSignBlock::kRoleReturned)
        text += m_returnBlock.TextForm();
    std::string roleText;
    const auto* role = itemAs<plat::ComboBox>(kRoleId);
    if (role && role->getCurSel() >= 0) roleText = role->getLBText(role->getCurSel());
    std::string signName;
    GetDlgItemTextTrimmed(this, kSignNameId, signName);
    if (!roleText.empty() && !signName.empty()) {
        m_authorBlock.Set(ZiXunSignBlock::kRoleAuthor, roleText, signName);
        text += m_authorBlock.TextForm();
    }
    std::string column;
    GetDlgItemTextTrimmed(this, kColumnId, column);
    std::int32_t star = 0;
    GetComboItemData(itemAs<plat::ComboBox>(kStarId), star, -1);

    // The sent attachments: the returned-item note stays behind; contents must all be here.
    std::vector<const tagZiXunNoticeAnnexInfo*> sent;
    std::vector<std::int32_t> ids;
    const std::int64_t now = plat::nowUtc();
    const plat::DateTime utc = plat::localTime(now, 0);
    for (std::size_t i = 0; i < m_attachments.size() && i < std::size_t(kSendSubmitSlots); ++i) {
        const tagZiXunNoticeAnnexInfo& annex = *m_attachments[i];
        if (IsReturnNote(annex.name)) continue;
        if ((annex.slot & kAnnexOnServer) || annex.size <= 0 || annex.contents.empty()) {
            plat::messageBox(this, kSendDownloadFirstText);
            StartAttachmentDownload();
            return;
        }
        // The clock's UTC fields taken as local time; the position keeps the ids apart.
        plat::DateTime at = utc;
        at.second += int(sent.size());
        ids.push_back(std::int32_t(plat::makeTime(at, plat::machineUtcOffsetMinutes(now))));
        sent.push_back(&annex);
    }

    ZiXunInfoHead head;
    head.marker = kZiXunHeadMarker;
    head.date = plat::packDate(utc);
    head.time = plat::packTime(utc);
    head.SetTitle("[" + column + "] " + title);
    head.attr.values[ZiXunInfoAttr::kId] = 1;
    head.attr.values[ZiXunInfoAttr::kStatus] = 0;
    head.attr.values[ZiXunInfoAttr::kStar] =
        star != 0 ? star : std::int32_t(GetInfoServiceUser().GetRightsWord()) & kSendStarMask;
    for (std::size_t i = 0; i < ids.size(); ++i) head.attr.values[ZiXunInfoAttr::kFirstAttachment + i] = ids[i];
    head.attr.values[ZiXunInfoAttr::kDepartment] = 1;
    head.attr.values[ZiXunInfoAttr::kAuthor] = m_user.id;

    std::vector<std::string> names;
    for (const auto* annex : sent) names.push_back(annex->name);
    const std::string body = BuildInfoBody(text, names);
    std::vector<std::uint8_t> payload;
    AppendLe32(payload, 0);
    const auto headBytes = head.ToBytes();
    payload.insert(payload.end(), headBytes.begin(), headBytes.end());
    AppendLe32(payload, std::uint32_t(body.size()));
    for (int i = 0; i < kSendSubmitSlots; ++i)
        AppendLe32(payload, i < int(sent.size()) ? std::uint32_t(sent[std::size_t(i)]->size) : 0);
    payload.insert(payload.end(), body.begin(), body.end());
    for (const auto* annex : sent) payload.insert(payload.end(), annex->contents.begin(), annex->contents.end());
    payload.push_back(0);

    std::vector<std::uint8_t> packet = BuildHeader(kInfoSubmitType, payload.size());
    std::memcpy(packet.data() + kInfoSubmitHeaderSize, payload.data(), payload.size());
    if (RequestSendPacket(packet.data(), int(packet.size()), 0, 1) > 0) m_bSubmitting = true;
}

void CInfoSend::ClearForNextItem()
{
    setDlgItemText(kTitleId, "");
    if (m_pEditor) m_pEditor->ExecCommand(CHtmlEditor::kCmdNewDocument);
    RemoveAllAttachments();
}

// ----- commands -----

void CInfoSend::OnOK()
{
    if (m_user.rightsClass & kSendPublishRights) SubmitInfo();
    else plat::messageBox(this, kSendNoRightText);
}

void CInfoSend::OnCancel()
{
    // Closing the window ends only the window.
    destroy();
}

bool CInfoSend::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id >= CHyperToolBar::kFirstCommand && id <= CHyperToolBar::kLastCommand) {
        if (m_pToolBar) m_pToolBar->OnToolCommand(id);
        return true;
    }
    if (std::ranges::find(kMenuInert, id) != std::end(kMenuInert)) return true;
    switch (id) {
    case plat::IDOK:
    case kMenuSend: OnOK(); return true;
    case kReviewId:
    case kMenuReview:
        if (m_user.rightsClass == 0) plat::messageBox(this, kSendNoReviewText);
        return true;
    case kClearId:
    case kMenuClear:
        if (m_pEditor) m_pEditor->ExecCommand(CHtmlEditor::kCmdNewDocument);
        return true;
    case kExportId:
    case kMenuExport:
        if (m_pEditor) m_pEditor->ExecCommand(CHtmlEditor::kCmdSaveDocument);
        return true;
    case kImportId:
    case kMenuImport:
    case kSaveAttachmentId: return true;
    case kAddAttachmentId: AddAttachment(); return true;
    case kRemoveAttachmentId:
    case kMenuRemoveAttachment: RemoveSelectedAttachments(); return true;
    case kRemoveAllId:
    case kMenuRemoveAll: RemoveAllAttachments(); return true;
    case kMenuToolBar: ToggleToolBar(); return true;
    case plat::IDCANCEL:
    case kMenuClose: OnCancel(); return true;
    case kTitleId:
        if (code == plat::CBN_KILLFOCUS) RememberTitle();
        return true;
    case kRefreshId:
        if (updateData(true)) RefreshInfoList();
        return true;
    case kVoidId: VoidInfoItem(); return true;
    case kAutoRefreshId: SetAutoRefresh(isDlgButtonChecked(kAutoRefreshId) != 0); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

void CInfoSend::onTimer(std::uint32_t timerId)
{
    if (timerId == kRefreshTimer && m_nRefreshTimer != -1) {
        RefreshInfoList(false);
        return;
    }
    COstBaseDialog::onTimer(timerId);
}

void CInfoSend::SetAutoRefresh(bool on)
{
    if (on) {
        setTimer(kRefreshTimer, kRefreshMs);
        m_nRefreshTimer = std::int32_t(kRefreshTimer);
        checkDlgButton(kAutoLoadId, 1);
        return;
    }
    killTimer(kRefreshTimer);
    m_nRefreshTimer = -1;
}

void CInfoSend::onDestroy()
{
    killTimer(kRefreshTimer);
    m_nRefreshTimer = -1;
    m_pEditor.reset();
    RemoveTopWindow(this);
    ReleaseTableRequester(*this);
    COstBaseDialog::onDestroy();
    if (m_bDeleteWhenClosed) {
        m_bDeleteWhenClosed = false;
        plat::deleteLater(std::unique_ptr<plat::Window>(this));
    }
}

plat::LParam CInfoSend::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CHyperToolBar::kToolBarMessage && m_pToolBar) m_pToolBar->OnToolMessage(msg, w, l);
    if (msg == plat::registerMessage(kCommDataMessageName)) return OnCommData(reinterpret_cast<const CommEventRecord*>(l)) ? 1 : 0;
    if (msg == kListOwnerMessage) {
        OnListMessage(w, l);
        return 1;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

void RegisterInfoSendOpener()
{
    RegisterDialogOpener("CInfoSend", [](DialogRequest& request) {
        auto window = std::make_unique<CInfoSend>(request.owner);
        if (!window->Create(request.owner) || !window->exists()) return int(plat::IDCANCEL);
        window->DeleteWhenClosed();
        window->show(plat::SW_SHOW);
        // The window frees itself when it is closed.
        window.release();
        return int(plat::IDOK);
    });
}
