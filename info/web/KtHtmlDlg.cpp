#include "info/web/KtHtmlDlg.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/UrlText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/KtConfigBase.h"
#include "dialogs/common/FileNames.h"
#include "host/WorkspaceFrames.h"
#include "info/resources/InfoDialogResources.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Ipc.h"
#include "platform/web/Browser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool g_failHtmlDlgCreation = false;

// The information server's address prefix of a page-list address; there is no configured
// address in this system, so it is empty and the address stays relative to the page shown.
std::string GetInfoServerPrefix(const std::string&, int) { return {}; }

constexpr int kFolderSelfTemp = 7;
constexpr std::size_t kSequenceAt = 2;
constexpr std::size_t kPageCountAt = 16;
constexpr std::size_t kPageEntriesAt = 20;
// An entry: its name, the 32-bit length, the data and one more byte.
constexpr std::size_t kEntryOverhead = kPagePathWidth + 4 + 1;
// The add-account record's fields.
constexpr std::size_t kUserCountAt = 16;
constexpr std::size_t kBranchAt = 18;
constexpr std::size_t kUserAt = 23;
constexpr std::size_t kPasswordAt = 39;
constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kLimitAt = 56;
constexpr std::size_t kOvertimeAt = 57;
constexpr std::size_t kCommentAt = 62;
constexpr std::size_t kCommentWidth = 128;
constexpr std::uint8_t kBranchWithoutValue = 0xFF;
constexpr std::uint8_t kLimitWithoutValue = 1;
constexpr std::uint8_t kOvertimeWithoutValue = 5;
constexpr std::size_t kFetchCountAt = 16;
constexpr std::size_t kFetchPathsAt = 20;
constexpr int kTabPageGap = 2;
constexpr std::uint32_t kViewId = IDC_KT_HTML_TAB;

// The one tab of the dialog: the add-account form of the program's pages.
const HtmlTabItem kTabItems[] = {
    {HtmlTabItem::kShowPage | HtmlTabItem::kResourcePage, "添加账户", std::to_string(IDR_HTML_ADD_ACCOUNT)},
};

plat::DialogTemplate HtmlDlgTemplate()
{
    RegisterInfoDialogResources();
    return plat::resources::dialog(IDD_KT_HTML_DLG).value_or(plat::DialogTemplate{});
}

void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void PutI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

std::int32_t ReadI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

// Copies at most width bytes, never splitting a double-byte character; no terminator when the
// text fills the field.
void PutField(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width, const std::string& bytes)
{
    const std::string_view cut = plat::gbkCut(bytes, width);
    std::memcpy(b.data() + at, cut.data(), cut.size());
}

// A parameter's number: the value as a decimal number (its low byte), the default when the
// parameter has no "=", 0 when it is missing.
std::uint8_t NumberOf(const QueryParamList& query, const char* name, std::uint8_t withoutValue)
{
    const QueryParamList::Param* p = query.Find(name);
    if (!p) return 0;
    if (!p->value) return withoutValue;
    return std::uint8_t(std::atoi(UrlDecodeFormValue(*p->value).c_str()));
}

// The bytes a form field was sent as (the page's GBK), or nothing when it is missing.
std::string ValueOf(const QueryParamList& query, const char* name)
{
    const QueryParamList::Param* p = query.Find(name);
    return p && p->value ? UrlDecodeFormValue(*p->value) : std::string();
}

void SendToCurrentFrame(const std::vector<std::uint8_t>& record)
{
    if (!WorkspaceHasFrame()) return;
    WorkspaceSendToFrame(plat::registerMessage(kMsgInfoDataRequest), plat::WParam(record.size()),
                         reinterpret_cast<plat::LParam>(record.data()));
}

// The last component of a name the server gave ("/" and "\" both separate).
std::string LastComponent(const std::string& name)
{
    const std::size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Query parameters

void QueryParamList::Parse(const std::string& text, char separator)
{
    m_params.clear();
    if (text.empty()) return;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        Param p;
        p.text = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        const std::size_t eq = p.text.find('=');
        p.name = p.text.substr(0, eq);
        if (eq != std::string::npos) p.value = p.text.substr(eq + 1);
        m_params.push_back(std::move(p));
        if (at == std::string::npos) break;
        from = at + 1;
    }
}

const QueryParamList::Param* QueryParamList::Find(const std::string& name) const
{
    for (const Param& p : m_params)
        if (plat::equalsNoCase(p.name, name)) return &p;
    return nullptr;
}

int QueryParamList::CountNamed() const
{
    return int(std::count_if(m_params.begin(), m_params.end(), [](const Param& p) { return !p.name.empty(); }));
}

// ---------------------------------------------------------------------------------------------
// Requests

std::uint8_t& PageRequestSequence()
{
    static std::uint8_t sequence = 0;
    return sequence;
}

std::vector<std::uint8_t> BuildAddAccountRecord(const QueryParamList& query)
{
    std::vector<std::uint8_t> record(kAddAccountRecordSize, 0);
    PutU16(record, 0, kAddAccountRequest);
    record[kSequenceAt] = ++PageRequestSequence();
    PutU16(record, kUserCountAt, 1);
    record[kBranchAt] = NumberOf(query, kAddUserCommandWord, kBranchWithoutValue);
    PutField(record, kUserAt, kNameWidth, ValueOf(query, "user"));
    // The peer takes the password in its field as typed; it is never written anywhere else.
    PutField(record, kPasswordAt, kNameWidth, ValueOf(query, "password"));
    record[kLimitAt] = NumberOf(query, "limit", kLimitWithoutValue);
    record[kOvertimeAt] = NumberOf(query, "overtime", kOvertimeWithoutValue);
    PutField(record, kCommentAt, kCommentWidth, ValueOf(query, "comment"));
    return record;
}

std::vector<std::uint8_t> BuildFileFetchRecord(const std::string& argument)
{
    QueryParamList list;
    list.Parse(argument, '&');
    const int n = list.CountNamed();
    std::vector<std::uint8_t> record(FileFetchRecordSize(n), 0);
    PutU16(record, 0, kFileFetchRequest);
    record[kSequenceAt] = PageRequestSequence()++;
    PutI32(record, kFetchCountAt, n);
    const std::string word = kExpressCommandWord;
    int slot = 0;
    for (const QueryParamList::Param& p : list.Params()) {
        if (p.name.empty() || slot >= n) continue;
        std::string letters = p.name;
        if (letters.size() >= word.size() && plat::equalsNoCase(std::string_view(letters).substr(0, word.size()), word))
            letters.erase(0, word.size());
        std::uint8_t path[kPagePathWidth + 1] = {};
        DecodeLettersToBytes(letters.c_str(), letters.size(), path, int(kPagePathWidth));
        const std::size_t length = strnlen(reinterpret_cast<const char*>(path), kPagePathWidth);
        if (length == 0) continue;
        std::memcpy(record.data() + kFetchPathsAt + kPagePathWidth * std::size_t(slot), path, length);
        ++slot;
    }
    return record;
}

std::vector<std::uint8_t> BuildPageListRecord(const std::string& path)
{
    std::vector<std::uint8_t> record(kPageListRecordSize, 0);
    PutU16(record, 0, kPageListRequest);
    record[kSequenceAt] = ++PageRequestSequence();
    const std::string bytes = plat::toGbk(path);
    std::memcpy(record.data() + 16, bytes.data(), std::min(bytes.size(), kPagePathWidth));
    return record;
}

// ---------------------------------------------------------------------------------------------
// Answers

int SavePageAnswer(const std::uint8_t* packet, std::size_t length, const std::string& folder, std::string* firstName)
{
    if (firstName) firstName->clear();
    if (!packet || length < kPageEntriesAt) return 0;
    const int type = (packet[0] | packet[1] << 8) & 0x0F;
    if (type != kPageListRequest && type != kFileFetchRequest) return 0;
    const std::int32_t count = ReadI32(packet + kPageCountAt);
    const std::string dir = plat::withSlash(folder);
    std::size_t at = kPageEntriesAt;
    int written = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // Every entry must lie whole inside the packet, its length checked before it is used.
        if (length - at < kEntryOverhead) break;
        const std::int32_t size = ReadI32(packet + at + kPagePathWidth);
        if (size < 0 || std::size_t(size) > length - at - kEntryOverhead) break;
        const char* field = reinterpret_cast<const char*>(packet + at);
        const std::string name = plat::fromGbk(std::string_view(field, strnlen(field, kPagePathWidth)));
        const std::string_view data(reinterpret_cast<const char*>(packet + at + kPagePathWidth + 4), std::size_t(size));
        at += kEntryOverhead + std::size_t(size);
        if (i == 0 && firstName) *firstName = name;
        // A fetched file keeps only its own name: the server's path never leaves SelfTemp/.
        std::string target;
        if (type == kFileFetchRequest) {
            const std::string own = LastComponent(name);
            if (!plat::isSafeFileName(own)) {
                WriteRunLog("page answer: file name refused: " + name);
                continue;
            }
            target = own;
        } else {
            target = MakeUniqueFileName(name, dir);
        }
        if (plat::writeFileAtomic(dir + target, data)) ++written;
        else WriteRunLog("page answer: cannot write " + dir + target);
    }
    return written;
}

// ---------------------------------------------------------------------------------------------
// The tab

int HtmlTabItem::Show(CKtHtmlDlg& dialog, const std::string& address) const
{
    if (!dialog.GetView()) return 0;
    if (flags & kShowPage) {
        if (flags & kResourcePage) dialog.LoadResourcePage(std::uint32_t(std::strtoul(value.c_str(), nullptr, 10)));
        else dialog.NavigateTo(address);
        return 1;
    }
    if (flags & kPageList) {
        const std::vector<std::uint8_t> record = BuildPageListRecord(value);
        std::string target = address;
        if (WorkspaceHasFrame()) {
            target = GetInfoServerPrefix(value, 0) + kDownIndexCommandWord + char(record[kSequenceAt]) + "&" +
                     EncodeTaggedBytes(record.data(), record.size());
        }
        dialog.NavigateTo(target);
        return 1;
    }
    dialog.NavigateTo(address.empty() ? value : address);
    return 1;
}

void CKtHtmlDlg::CCurTabCtrl::OnSelChange(plat::NotifyHeader*, plat::LParam* result)
{
    *result = 0;
    if (auto* dialog = dynamic_cast<CKtHtmlDlg*>(parent())) dialog->ShowCurrentTab();
}

// ---------------------------------------------------------------------------------------------
// The dialog

CKtHtmlDlg::CKtHtmlDlg(plat::Window* parent, COstBaseDialog** ownerSlot) : COstBaseDialog(HtmlDlgTemplate(), parent)
{
    SetOwnerSlot(ownerSlot);
    bindControl(IDC_KT_HTML_TAB, m_tab);
    if (!g_failHtmlDlgCreation) Create(parent);
}

CKtHtmlDlg::~CKtHtmlDlg() = default;

void CKtHtmlDlg::FailCreationForTests(bool fail) { g_failHtmlDlgCreation = fail; }

bool CKtHtmlDlg::OnInitDialog()
{
    for (const HtmlTabItem& tab : kTabItems)
        m_tab.insertItemWithImage(m_tab.getItemCount(), tab.label, 0, reinterpret_cast<std::uintptr_t>(&tab));
    m_tab.setCurSel(0);
    ShowView();
    return true;
}

void CKtHtmlDlg::ShowView()
{
    if (!m_pView) {
        auto view = std::make_unique<CKtHtmlView>();
        view->m_pOwnerWnd = this;
        if (!view->createView(*this, plat::Rect{}, kViewId, nullptr, plat::WS_CHILD | plat::WS_VISIBLE)) return;
        view->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
        m_pView = std::move(view);
        m_pView->moveWindow(TabPageRect());
        m_pView->onInitialUpdate();
    }
    ShowCurrentTab();
}

void CKtHtmlDlg::ShowCurrentTab()
{
    const int selected = m_tab.getCurSel();
    if (selected < 0) return;
    if (const auto* tab = reinterpret_cast<const HtmlTabItem*>(m_tab.getItemData(selected))) tab->Show(*this, "");
}

void CKtHtmlDlg::NavigateTo(const std::string& address)
{
    if (m_pView && !address.empty()) m_pView->Navigate(address);
}

void CKtHtmlDlg::LoadResourcePage(std::uint32_t id)
{
    if (!m_pView) return;
    RegisterInfoDialogResources();
    const std::optional<std::string> page = plat::resources::raw(plat::RT_HTML, id);
    if (!page) return;
    const std::string name = std::to_string(id);
    plat::Browser::setResource(name, *page);
    m_pView->Navigate(plat::Browser::resourceUrl(name));
}

void CKtHtmlDlg::OnExpressCommand(const std::string& argument)
{
    if (argument.empty()) return;
    SendToCurrentFrame(BuildFileFetchRecord(argument));
}

void CKtHtmlDlg::OnAddUserCommand(const std::string& query)
{
    if (query.empty()) return;
    QueryParamList list;
    list.Parse(query, '&');
    SendToCurrentFrame(BuildAddAccountRecord(list));
}

plat::LParam CKtHtmlDlg::OnDownloadData(plat::WParam, const CommEventRecord* record)
{
    if (!record || record->event != kPageAnswerEvent || !record->data || record->received <= 0) return 0;
    const std::uint8_t* packet = record->data;
    const std::size_t length = std::size_t(record->received);
    std::string first;
    SavePageAnswer(packet, length, GetUserDataPath(kFolderSelfTemp), &first);
    if (length >= 2 && ((packet[0] | packet[1] << 8) & 0x0F) == kPageListRequest) NavigateTo(first);
    return 0;
}

plat::LParam CKtHtmlDlg::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg >= plat::kRegisteredMessageFirst && msg == plat::registerMessage(kMsgDownloadOther)) {
        // The record is an address: only a sender in this process passes one.
        if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
        return OnDownloadData(w, reinterpret_cast<const CommEventRecord*>(l));
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

plat::Rect CKtHtmlDlg::TabPageRect() const
{
    if (!m_tab.exists()) return {};
    plat::Rect page = screenToClient(m_tab.windowRect());
    plat::Rect first;
    if (m_tab.getItemRect(0, &first)) page.top += first.height() + kTabPageGap;
    return page;
}

void CKtHtmlDlg::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (cx + cy <= 0) return;
    if (m_tab.exists()) m_tab.setWindowPos(0, 0, 0, cx, cy, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    if (m_pView) m_pView->moveWindow(TabPageRect());
}

void CKtHtmlDlg::onDestroy()
{
    if (m_pView) {
        m_pView->destroy();
        m_pView.reset();
    }
    COstBaseDialog::onDestroy();
}
