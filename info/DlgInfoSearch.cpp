#include "info/DlgInfoSearch.h"

#include "common/DateNumbers.h"
#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/TextFormat.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "host/DialogOpeners.h"
#include "host/WorkspacePopups.h"
#include "info/InfoBrowser.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/MessageBox.h"

#include <memory>
#include <system_error>

std::atomic<int> InfoSearchState {0};

namespace {

constexpr const char* kSearchStartText = "开始检索";
constexpr const char* kSearchStopText = "停止检索";
constexpr const char* kSearchPromptCaption = "提示";
constexpr const char* kDateSearchPrefix = "时间查找：从";
constexpr const char* kSearchPattern = "%s特色资讯路径";
// From the worker: a status line (payload std::string) and its end.
constexpr plat::MsgId kMsgSearchStatus = plat::WM_USER + 0x2F2;
constexpr plat::MsgId kMsgSearchDone = plat::WM_USER + 0x2F3;

bool SearchStopAsked() { return InfoSearchState == 3 || InfoSearchState == 4; }

plat::DialogTemplate SearchTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgInfoSearch::kTemplate;
    t.caption = "资讯检索";
    t.rect = {0, 0, 318, 127};
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.radioButton("按时间检索：", CDlgInfoSearch::kModeDate, {10, 12, 64, 10}, plat::WS_GROUP);
    t.add(plat::DlgItemKind::DateTime, CDlgInfoSearch::kFromPicker, "", {76, 10, 100, 14});
    t.ltext("到", plat::IDC_STATIC, {180, 12, 10, 10});
    t.add(plat::DlgItemKind::DateTime, CDlgInfoSearch::kToPicker, "", {194, 10, 100, 14});
    t.radioButton("按标题关键字：", CDlgInfoSearch::kModeKeyword, {10, 34, 64, 10});
    t.comboBox(CDlgInfoSearch::kKeywordBox, {76, 32, 218, 80});
    t.ltext("(输入时用\"+\"表示相与关系)", plat::IDC_STATIC, {76, 48, 218, 10});
    t.radioButton("按发表人：", CDlgInfoSearch::kModeAuthor, {10, 62, 64, 10});
    t.comboBox(CDlgInfoSearch::kAuthorBox, {76, 60, 218, 80});
    t.ltext("(仅对券商发表的资讯有效)", CDlgInfoSearch::kAuthorHint, {76, 76, 218, 10});
    t.ltext("", CDlgInfoSearch::kStatusLine, {10, 90, 298, 10});
    t.defPushButton(kSearchStartText, plat::IDOK, {120, 104, 60, 16});
    t.pushButton("资讯商...", 10289, {186, 104, 56, 16});
    t.pushButton("取消", plat::IDCANCEL, {248, 104, 60, 16});
    return t;
}

std::int32_t SearchPickerDate(const plat::Dialog& dialog, int id)
{
    const auto* picker = dialog.itemAs<plat::DateTimeCtrl>(id);
    if (!picker) return 0;
    const plat::DateTime t = picker->getTime();
    return plat::isValidDate(t.year, t.month, t.day) ? plat::packDate(t) : 0;
}

}  // namespace

std::string InfoSearchName(const InfoSearchJob& job)
{
    if (job.keywords.empty()) return FormatText("时间查找：从%i到%i", job.fromDate, job.toDate);
    std::string name;
    for (std::size_t i = 0; i < job.keywords.size(); ++i) name += (i ? "+" : "") + job.keywords[i];
    return name;
}

void SearchInfoTreeIni(const InfoSearchJob& job, const std::string& iniPath, const std::string& iniName,
                       const std::function<void(const std::string&)>& status)
{
    std::vector<std::string> sections;
    if (!IniGetKeyNames(nullptr, sections, iniPath)) return;
    const std::string root = GetUserDataPath(kFolderInfoData);
    for (auto s = sections.rbegin(); s != sections.rend() && !SearchStopAsked(); ++s) {
        // A section or key names a folder under the info data: only plain names are walked.
        if (!plat::isSafeFileName(*s)) continue;
        std::vector<std::string> keys;
        IniGetKeyNames(s->c_str(), keys, iniPath);
        for (const std::string& key : keys) {
            if (SearchStopAsked()) return;
            if (!plat::isSafeFileName(key)) continue;
            const std::string value = IniGetStringDef(*s, key, "", iniPath);
            if (value.empty()) continue;
            std::vector<std::string> parts;
            if (SplitStringToArray(value, ";", parts) < 2) continue;
            SearchInfoFolder(root + *s + "/" + key, job.keywords, job.fromDate, job.toDate, *s, key, iniName,
                             job.resultFile, plat::extensionOf(parts[0]), status, &InfoSearchState);
        }
    }
}

void RunInfoSearch(const InfoSearchJob& job, const std::function<void(const std::string&)>& status)
{
    const std::string settings = GetUserDataPath(kFolderSetting);
    SearchInfoTreeIni(job, settings + "infopath.ini", "infopath.ini", status);
    SearchInfoTreeIni(job, settings + "InfoTree.ini", "InfoTree.ini", status);
}

void InfoSearchThread(InfoSearchJob job, plat::WindowId dialog)
{
    // A stop asked before the worker ran stays asked.
    int starting = 1;
    InfoSearchState.compare_exchange_strong(starting, 2);
    if (!job.resultFile.empty())
        RunInfoSearch(job, [dialog](const std::string& line) {
            plat::postMessage(dialog, kMsgSearchStatus, 0, std::make_unique<std::string>(line));
        });
    plat::postMessage(dialog, kMsgSearchDone, 0, 0);
}

bool ShowInfoSearchResults(const std::string& title, const std::string& file)
{
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(file);
    if (records.empty()) return false;
    OpenInfoBrowser(WorkspaceOwner(), "", nullptr, nullptr, nullptr, nullptr, title, file, "", "", &records, 45,
                    0);
    return true;
}

CDlgInfoSearch::CDlgInfoSearch(plat::Window* parent, CDlgInfoSearch** holder)
    : COstBaseDialog(SearchTemplate(), parent)
    , m_ppHolder(holder)
{
    if (m_ppHolder) {
        *m_ppHolder = this;
        Create(parent);
    }
}

CDlgInfoSearch::~CDlgInfoSearch()
{
    StopWorker();
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
    destroy();
}

void CDlgInfoSearch::StopWorker()
{
    if (!m_thread.joinable()) return;
    InfoSearchState = 4;
    m_thread.join();
    InfoSearchState = 0;
    m_bSearching = false;
}

bool CDlgInfoSearch::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    const plat::DateTime first {1978, 1, 1}, last {2038, 1, 1};
    const plat::DateTime now = plat::marketTime(plat::nowUtc());
    for (int id : {kFromPicker, kToPicker}) {
        auto* picker = itemAs<plat::DateTimeCtrl>(id);
        if (!picker) continue;
        picker->setRange(&first, &last);
        picker->setFormat("yyyy年MM月dd日 dddd");
        picker->setTime(now);
    }
    if (auto* from = itemAs<plat::DateTimeCtrl>(kFromPicker))
        from->setTime(plat::marketTime(plat::nowUtc() - 3 * 24 * 3600));
    for (int hidden : {kModeAuthor, kAuthorBox, kAuthorHint, 10289})
        if (plat::Window* w = item(hidden)) w->show(plat::SW_HIDE);
    EnableControls(m_nMode);
    LoadPreviousSearches(GetInfoSearchFolder());
    return false;
}

void CDlgInfoSearch::EnableControls(int mode)
{
    m_nMode = mode;
    const auto enableItem = [this](int id, bool on) {
        if (plat::Window* w = item(id)) w->enable(on);
    };
    enableItem(kFromPicker, mode == kModeDate);
    enableItem(kToPicker, mode == kModeDate);
    enableItem(kKeywordBox, mode == kModeKeyword);
    enableItem(kAuthorBox, mode == kModeAuthor);
    checkRadioButton(kModeDate, kModeAuthor, mode);
    const int focus = mode == kModeDate ? kFromPicker : mode == kModeKeyword ? kKeywordBox : kAuthorBox;
    if (plat::Window* w = item(focus)) w->setFocus();
}

void CDlgInfoSearch::LoadPreviousSearches(const std::string& folder)
{
    for (const plat::DirEntry& entry : plat::listDir(folder)) {
        if (entry.isDir) continue;
        std::string name = entry.name;
        name.resize(name.size() - plat::extensionOf(name).size());
        if (name.find(kDateSearchPrefix) != std::string::npos) continue;
        for (int id : {kKeywordBox, kAuthorBox})
            if (auto* box = itemAs<plat::ComboBox>(id)) box->addString(name);
    }
}

bool CDlgInfoSearch::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kModeDate) || id == std::uint32_t(kModeKeyword) || id == std::uint32_t(kModeAuthor)) {
        EnableControls(int(id));
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgInfoSearch::onOK()
{
    if (plat::equalsNoCase(getDlgItemText(plat::IDOK), kSearchStopText)) {
        if (AskYesNo("是否停止检索?", kSearchPromptCaption)) {
            InfoSearchState = 3;
            setDlgItemText(plat::IDOK, kSearchStartText);
        }
        return;
    }
    if (InfoSearchState != 0) return;
    InfoSearchJob job;
    std::string text;
    if (m_nMode == kModeDate) {
        job.fromDate = SearchPickerDate(*this, kFromPicker);
        job.toDate = SearchPickerDate(*this, kToPicker);
        if (job.toDate < 1 || job.fromDate < 1 || job.toDate < job.fromDate) {
            ShowMessage("日期输入不合法!");
            if (plat::Window* w = item(kFromPicker)) w->setFocus();
            return;
        }
    } else {
        const int box = m_nMode == kModeKeyword ? kKeywordBox : kAuthorBox;
        text = getDlgItemText(box);
        if (text.empty()) {
            ShowMessage("请输入关键字!");
            if (plat::Window* w = item(box)) w->setFocus();
            return;
        }
        std::vector<std::string> pieces;
        SplitStringToArray(text, "+", pieces);
        for (const std::string& piece : pieces) job.keywords.emplace_back(plat::trimBlanks(piece));
    }
    StartSearch(std::move(job));
}

void CDlgInfoSearch::StartSearch(InfoSearchJob job)
{
    m_strName = InfoSearchName(job);
    // A name that is no file name has no result file: the search ends without hits.
    m_strResultFile = plat::isSafeFileName(m_strName) ? GetInfoSearchFolder() + m_strName + ".fav" : std::string();
    job.resultFile = m_strResultFile;
    setDlgItemText(plat::IDOK, kSearchStopText);
    InfoSearchState = 1;
    m_bSearching = true;
    const plat::WindowId self = id();
    try {
        m_thread = std::thread(InfoSearchThread, std::move(job), self);
    } catch (const std::system_error&) {
        InfoSearchState = 0;
        m_bSearching = false;
        setDlgItemText(plat::IDOK, kSearchStartText);
        ShowMessage("无法启动检索!");
    }
}

plat::LParam CDlgInfoSearch::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgSearchStatus) {
        if (std::unique_ptr<std::string> line = takePayload<std::string>()) setDlgItemText(kStatusLine, *line);
        return 0;
    }
    if (msg == kMsgSearchDone) {
        if (m_thread.joinable()) m_thread.join();
        setDlgItemText(kStatusLine, "查找完毕!");
        OnSearchDone();
        const bool close = InfoSearchState == 4;
        InfoSearchState = 0;
        m_bSearching = false;
        if (close) Close();
        return 0;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

void CDlgInfoSearch::OnSearchDone()
{
    const bool found = !m_strResultFile.empty() && plat::fileExists(m_strResultFile);
    if (found) {
        AnnounceInfoTreeFile(id(), kInfoSearchGroup, m_strResultFile, 1);
        ShowInfoSearchResults("资讯检索结果 - " + m_strName, m_strResultFile);
    }
    setDlgItemText(plat::IDOK, kSearchStartText);
    if (found) onCancel();
    else setDlgItemText(kStatusLine, "没有找到任何数据!");
}

void CDlgInfoSearch::onCancel()
{
    // A running search of this dialog stops first; its end closes the dialog.
    if (m_bSearching) {
        InfoSearchState = 4;
        return;
    }
    Close();
}

void CDlgInfoSearch::Close()
{
    if (m_ppHolder) destroy();
    else COstBaseDialog::onCancel();
}

void CDlgInfoSearch::onNcDestroy()
{
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
    COstBaseDialog::onNcDestroy();
    if (m_bOwnsSelf) delete this;
}

CDlgInfoSearch* ShowInfoSearchDialog(plat::Window* owner)
{
    static CDlgInfoSearch* shown = nullptr;
    if (!shown) {
        auto* dialog = new CDlgInfoSearch(owner, &shown);
        if (!dialog->exists()) {
            delete dialog;
            return nullptr;
        }
        dialog->m_bOwnsSelf = true;
    }
    shown->show(plat::SW_SHOW);
    shown->setFocus();
    return shown;
}

void RegisterInfoSearchOpener()
{
    RegisterDialogOpener("CDlgInfoSearch",
                         [](DialogRequest& r) { return ShowInfoSearchDialog(r.owner) ? plat::IDOK : plat::IDCANCEL; });
}

bool CDlgInfoSearch::AskYesNo(const std::string& text, const std::string& caption)
{
    return plat::messageBox(this, text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) ==
           plat::IDYES;
}

void CDlgInfoSearch::ShowMessage(const std::string& text) { plat::messageBox(this, text, kSearchPromptCaption); }
