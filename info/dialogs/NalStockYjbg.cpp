#include "info/dialogs/NalStockYjbg.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/SplitString.h"
#include "common/UrlText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "formula/data/DragDataInfo.h"
#include "info/service/InfoServiceUser.h"
#include "host/WorkspaceFrames.h"
#include "info/dialogs/HtmlTemplate.h"
#include "info/dialogs/InfoDownload.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr const char* kReportNoTitles = "没有相应的标题数据！";
constexpr const char* kReportCode = "@@@CODE@@@";
constexpr const char* kReportClass = "@@@CLASS@@@";
constexpr const char* kReportHref = "@@@HREFADDRESS@@@";
constexpr const char* kReportTitle = "@@@TITLE@@@";
constexpr const char* kReportLinkMarker = "KTINFOKTURL";
constexpr const char* kReportLineEnd = "\r\n";
constexpr std::size_t kReportFewestColumns = 4;

enum class ReportCol { None, WJ, WZWJ, BBRQ, LX, BT, CC, ZZ, PJ, CODE, JC };

struct ReportColumn {
    const char* name;
    ReportCol col;
    const char* title;  // null: no title cell
};
constexpr ReportColumn kReportColumns[] = {
    {"WJ", ReportCol::WJ, nullptr},    {"WZWJ", ReportCol::WZWJ, "附件"},
    {"BBRQ", ReportCol::BBRQ, "日期"}, {"LX", ReportCol::LX, nullptr},
    {"BT", ReportCol::BT, "标题"},     {"CC", ReportCol::CC, "出处"},
    {"ZZ", ReportCol::ZZ, "作者"},     {"PJ", ReportCol::PJ, "评级"},
    {"CODE", ReportCol::CODE, "代码"}, {"JC", ReportCol::JC, "名称"},
};

const ReportColumn* FindReportColumn(const std::string& name)
{
    for (const ReportColumn& r : kReportColumns)
        if (name == r.name)
            return &r;
    return nullptr;
}

bool IsPlainReportColumn(ReportCol c)
{
    return c == ReportCol::BBRQ || c == ReportCol::CC || c == ReportCol::ZZ || c == ReportCol::PJ ||
           c == ReportCol::CODE || c == ReportCol::JC;
}

std::string ReportField(const std::vector<std::string>& fields, int at)
{
    return at >= 0 && std::size_t(at) < fields.size() ? fields[std::size_t(at)] : std::string();
}

std::string RemoveEvery(std::string text, const std::string& what)
{
    return what.empty() ? text : ReplaceInTemplate(text, what, "");
}

}  // namespace

void CNalStockYjbg::SetStatus(const std::string& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

std::string CNalStockYjbg::BuildReportTable(const std::string& reply,
                                            const std::string& documentUrl)
{
    if (IsStopping())
        return {};
    SetStatus("获取标题数据0%...");
    std::vector<std::string> lines;
    SplitString(reply, "\r\n", lines);
    if (lines.size() < 2) {
        SetStatus(kReportNoTitles);
        return {};
    }
    std::vector<std::string> names;
    SplitString(lines[0], ",", names);
    if (names.size() < kReportFewestColumns) {
        SetStatus(kReportNoTitles);
        return {};
    }
    const std::string titleTd = ReadHtmlTemplate("[TABLE_TITLETD]");
    std::vector<ReportCol> cols(names.size(), ReportCol::None);
    std::map<ReportCol, int> at;
    std::string titleCells;
    for (std::size_t l = 0; l < names.size(); ++l) {
        if (IsStopping())
            return {};
        const ReportColumn* r = FindReportColumn(names[l]);
        if (!r)
            continue;
        cols[l] = r->col;
        at.emplace(r->col, int(l));
        if (r->title)
            titleCells += ReplaceInTemplate(titleTd, kReportCode, r->title) + kReportLineEnd;
    }
    if (!at.count(ReportCol::BT) || !at.count(ReportCol::WJ)) {
        SetStatus(kReportNoTitles);
        return {};
    }
    const int wjAt = at[ReportCol::WJ];
    const int btAt = at[ReportCol::BT];
    const int lxAt = at.count(ReportCol::LX) ? at[ReportCol::LX] : -1;
    const std::string codeTd = ReadHtmlTemplate("[TABLE_CODETD]");
    const std::string hrefTd = ReadHtmlTemplate("[TABLE_HREFTD]");
    const std::string tr = ReadHtmlTemplate("[TABLE_TR]");
    const std::string titleRow = ReplaceInTemplate(tr, kReportCode, titleCells);
    std::string rows;
    int counter = 1;
    bool continued = false;
    std::size_t first = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (IsStopping())
            return {};
        SetStatus("获取标题数据" + std::to_string(i * 100 / lines.size()) + "%...");
        std::string record;
        if (continued) {
            for (std::size_t k = first; k <= i; ++k)
                record += lines[k];
        } else {
            first = i;
            record = lines[i];
        }
        std::vector<std::string> fields;
        SplitKeepEmpty(record, ",", fields);
        const std::string unquoted = ReplaceInTemplate(record, "\"\"\"", "\"\"");
        std::vector<std::string> pieces;
        SplitKeepEmpty(unquoted, "\"", pieces);
        std::string quotedTitle;
        std::string quotedWj;
        bool wjQuoted = false;
        if (pieces.size() < 2) {
            SplitKeepEmpty(unquoted, ",", fields);
        } else {
            for (std::size_t p = 1; p + 1 < pieces.size(); ++p) {
                if (wjAt < btAt && !wjQuoted && !pieces[p].empty() &&
                    ReportField(fields, wjAt).find('"') != std::string::npos) {
                    quotedWj = pieces[p];
                    wjQuoted = true;
                    ++p;
                    continue;
                }
                quotedTitle += pieces[p].empty() ? std::string("\"\"") : pieces[p];
            }
            SplitKeepEmpty(RemoveEvery(RemoveEvery(record, quotedTitle), quotedWj), ",", fields);
        }
        if (fields.size() + 1 < names.size()) {
            continued = true;
            continue;
        }
        if (fields.size() > names.size() && continued) {
            // The joined lines were no record: this line starts one of its own.
            continued = false;
            --i;
            first = i + 1;
            continue;
        }
        continued = false;
        const std::string title = quotedTitle.empty() ? ReportField(fields, btAt) : quotedTitle;
        const std::string wj = wjQuoted ? quotedWj : ReportField(fields, wjAt);
        std::string lx = ReportField(fields, lxAt);
        if (lx.empty())
            lx = "0";
        if (title.empty())
            continue;
        // The page is a local file where links act: reply texts go in as text only, and the
        // document's name can't add parts to the link.
        const std::string link = ReplaceInTemplate(documentUrl, "[WJ]", UrlEncodeComponent(wj)) +
                                 "&" + kReportLinkMarker + "&" + UrlEncodeComponent(wj) + "&" +
                                 UrlEncodeComponent(lx);
        std::string cells;
        for (std::size_t l = 0; l < names.size(); ++l) {
            if (IsPlainReportColumn(cols[l])) {
                cells += ReplaceInTemplate(codeTd, kReportCode,
                                           HtmlEscapeText(ReportField(fields, int(l)))) +
                         kReportLineEnd;
            } else if (cols[l] == ReportCol::BT) {
                if (!wj.empty())
                    cells += ReplaceInTemplate(
                                 ReplaceInTemplate(hrefTd, kReportCode, HtmlEscapeText(title)),
                                 kReportHref, HtmlEscapeText(link)) +
                             kReportLineEnd;
            } else if (cols[l] == ReportCol::WZWJ) {
                cells += ReplaceInTemplate(codeTd, kReportCode, "") + kReportLineEnd;
            }
        }
        cells = ReplaceInTemplate(cells, kReportClass, counter % 2 == 1 ? "lb5" : "lb6");
        ++counter;
        rows += ReplaceInTemplate(tr, kReportCode, cells) + kReportLineEnd;
    }
    return titleRow + rows;
}

std::string CNalStockYjbg::BuildReportPage(const std::string& reply, const std::string& documentUrl)
{
    const std::string rows = BuildReportTable(reply, documentUrl);
    return rows.empty() ? std::string() : AssemblePage(rows);
}

std::string CNalStockYjbg::AssemblePage(const std::string& rows) const
{
    const std::string table = ReplaceInTemplate(ReadHtmlTemplate("[BODY_TABLE]"), kReportCode, rows);
    return ReplaceInTemplate(ReplaceInTemplate(ReadHtmlTemplate("[HTML_BODY]"), kReportCode, table),
                             kReportTitle, HtmlEscapeText(m_strTitle));
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

constexpr const char* kSetUrlSection = "SETURL";
constexpr const char* kDefaultCodeUrl = "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]";
constexpr const char* kDefaultFileUrl = "/YCPJ/YCPJYW.aspx?wjs=[WJ]";
constexpr const char* kDefaultSearchTitle = "研报检索";
constexpr const char* kDefaultSearchPageFile = "SearChHtml.html";
constexpr const char* kStartText = "开始";
constexpr const char* kStopText = "停止";
constexpr plat::WParam kDragOpenPage = 0x100B;
// Worker to window: a status text (payload std::string), the window title (payload), the end.
constexpr const char* kResearchStatusMsg = "OST Research Status";
constexpr const char* kResearchTitleMsg = "OST Research Title";
constexpr const char* kResearchDoneMsg = "OST Research Done";
enum ResearchOutcome : plat::WParam { kOutcomeFailed = 0, kOutcomeStopped = 1, kOutcomeComplete = 2 };

plat::DialogTemplate ResearchTemplate()
{
    plat::DialogTemplate t;
    t.id = CNalStockYjbg::kDialogId;
    t.caption = "个股研究报告";
    t.rect = {0, 0, 220, 52};
    t.add(plat::DlgItemKind::Button, plat::IDOK, kStartText, {160, 8, 50, 14}, plat::BS_DEFPUSHBUTTON);
    t.add(plat::DlgItemKind::Static, CNalStockYjbg::kStatusId, "", {8, 10, 148, 30});
    return t;
}

// Newest first; the registry owns the windows.
std::list<std::unique_ptr<CNalStockYjbg>>& Registry()
{
    static std::list<std::unique_ptr<CNalStockYjbg>> windows;
    return windows;
}

void PurgeRegistry()
{
    auto& windows = Registry();
    if (windows.size() < CNalStockYjbg::kRegistryLimit) return;
    for (auto& w : windows) {
        if (!w || !w->exists()) continue;
        // A running search is asked to close; it closes once its worker has stopped.
        if (w->IsWorkerActive()) w->SetRunState(CNalStockYjbg::kCloseRequested);
        else w->send(plat::WM_CLOSE, 0, 0);
    }
    windows.remove_if([](const std::unique_ptr<CNalStockYjbg>& w) { return !w || (!w->exists() && !w->IsWorkerActive()); });
}

} // namespace

ResearchSettings ResearchSettings::Read()
{
    const std::string profile = CPublicData::MainProfilePath();
    ResearchSettings s;
    s.codeUrl = IniReadString(kSetUrlSection, "CodeUrl", kDefaultCodeUrl, profile);
    s.fileUrl = IniReadString(kSetUrlSection, "FileUrl", kDefaultFileUrl, profile);
    s.title = IniReadString(kSetUrlSection, "SearchTitle", kDefaultSearchTitle, profile);
    s.fileName = IniReadString(kSetUrlSection, "FILENAME", kDefaultSearchPageFile, profile);
    s.dataFile = IniReadString(kSetUrlSection, "DataFile", "", profile);
    const CInfoServiceUser& user = GetInfoServiceUser();
    // Without a session address the profile's "URL" serves (empty by default).
    s.serviceUrl = !user.m_strResearchUrl.empty() ? user.m_strResearchUrl : IniReadString(kSetUrlSection, "URL", "", profile);
    s.maxCodes = user.m_nResearchMaxCodes;
    s.topCount = user.m_nResearchTopCount;
    return s;
}

CNalStockYjbg::CNalStockYjbg() = default;

CNalStockYjbg::CNalStockYjbg(plat::Window* parent) : COstBaseDialog(ResearchTemplate(), parent)
{
    createModeless(parent);
}

CNalStockYjbg::~CNalStockYjbg()
{
    m_nRunState = kCloseRequested;
    JoinWorker();
    if (exists()) destroy();
}

bool CNalStockYjbg::OnInitDialog()
{
    const plat::WindowId me = id();
    // The worker reaches the window only by posted messages.
    m_statusSink = [me](const std::string& text) {
        plat::postMessage(me, plat::registerMessage(kResearchStatusMsg), 0, std::make_unique<std::string>(text));
    };
    return true;
}

void CNalStockYjbg::OnPostNcDestroy()
{
    // A window gone otherwise than by an idle cancel leaves its entry to the next purge.
    m_nRunState = m_bWorkerActive ? int(kCloseRequested) : int(kIdle);
}

void CNalStockYjbg::JoinWorker()
{
    if (m_worker.joinable()) m_worker.join();
}

void CNalStockYjbg::StartSearch(const std::vector<StockUserInfo*>& stocks)
{
    setDlgItemText(plat::IDOK, kStartText);
    m_nRunState = kIdle;
    if (stocks.empty()) return;
    const int limit = GetInfoServiceUser().m_nResearchMaxCodes;
    std::string codes;
    int taken = 0, searched = 0;
    m_searchedCode = CodeInfo();
    for (StockUserInfo* stock : stocks) {
        if (limit > 0 && taken >= limit) break;
        ++taken;
        if (!stock) continue;
        const std::string code(plat::trimWhite(stock->key.codeText()));
        if (code.empty()) continue;
        codes += code + ",";
        if (++searched == 1) m_searchedCode = stock->key;
    }
    if (searched != 1) m_searchedCode = CodeInfo();
    m_strCodes = codes;
    if (!m_strCodes.empty()) {
        OnOK();
        return;
    }
    plat::messageBox(this, "没有要检索的股票信息！");
    OnCancel();
}

void CNalStockYjbg::OnOK()
{
    if (getDlgItemText(plat::IDOK) == kStopText) {
        if (plat::messageBox(this, "是否停止?", "提示", plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) ==
            plat::IDYES) {
            m_nRunState = kStopRequested;
            setDlgItemText(plat::IDOK, kStartText);
        }
        return;
    }
    if (m_nRunState != kIdle) return;
    setDlgItemText(plat::IDOK, kStopText);
    m_nRunState = kStartRequested;
    StartWorker();
}

void CNalStockYjbg::OnCancel()
{
    if (m_nRunState != kIdle) {
        m_nRunState = kCloseRequested;
        return;
    }
    if (exists()) destroy();
}

void CNalStockYjbg::StartWorker()
{
    JoinWorker();
    m_settings = ResearchSettings::Read();
    m_strPagePath = GetUserDataPath(kFolderSetting) + m_settings.fileName;
    // A page file name from the profile names a file in Setting/ only.
    if (!plat::isSafeFileName(m_settings.fileName)) m_strPagePath.clear();
    if (!m_settings.dataFile.empty() && !plat::isSafeFileName(m_settings.dataFile)) m_settings.dataFile.clear();
    m_nWindowId = exists() ? id() : 0;
    m_bWorkerActive = true;
    m_worker = std::thread([this] { ResearchReportWorker(); });
}

void CNalStockYjbg::ResearchReportWorker()
{
    m_nRunState = kWorkerRunning;
    const std::string page = m_strPagePath.empty() ? std::string() : FetchPage(m_strCodes, m_strPagePath);
    if (m_strPagePath.empty()) SetStatus("获取URL失败！");
    if (!page.empty()) SetStatus("获取成功！");
    const int state = m_nRunState.load();
    ResearchOutcome outcome = kOutcomeComplete;
    if (page.empty() && state != kStopRequested && state != kCloseRequested) outcome = kOutcomeFailed;
    else if (state == kStopRequested) outcome = kOutcomeStopped;
    const plat::WindowId me = m_nWindowId;
    m_bWorkerActive = false;
    if (me) plat::postMessage(me, plat::registerMessage(kResearchDoneMsg), outcome, 0);
}

std::string CNalStockYjbg::FetchPage(const std::string& givenCodes, const std::string& pagePath)
{
    SetStatus("开始获取...");
    if (IsStopping()) return {};
    std::string codes = givenCodes.empty() ? m_strCodes : givenCodes;
    if (codes.empty()) {
        SetStatus("获取股票列表失败！");
        return {};
    }
    if (codes.back() == ',') codes.pop_back();
    const ResearchSettings& s = m_settings;
    const std::string base = s.serviceUrl;
    const std::string rawPath = s.dataFile.empty() ? std::string() : GetUserDataPath(kFolderSetting) + s.dataFile;
    // Only a web service is asked.
    if (s.codeUrl.empty() || base.empty() || s.fileUrl.empty() || !plat::isWebUrl(base)) {
        SetStatus("获取URL失败！");
        return {};
    }
    std::vector<std::string> list;
    SplitKeepEmpty(codes + ",", ",", list);
    std::string encoded;
    for (const std::string& code : list) {
        if (code.empty()) continue;
        encoded += (encoded.empty() ? "" : ",") + UrlEncodeComponent(code);
    }
    const std::string listTemplate = ReplaceInTemplate(ReplaceInTemplate(s.codeUrl, "[TOPCOUNT]", std::to_string(s.topCount)), "[CODES]", encoded);
    if (const plat::WindowId me = m_nWindowId)
        plat::postMessage(me, plat::registerMessage(kResearchTitleMsg), 0, std::make_unique<std::string>(s.title));
    m_strTitle = s.title;
    const std::string documentUrl = base + s.fileUrl;
    SetStatus("正在下载...");
    m_strPageText = HttpFetchToFile(base + listTemplate, rawPath, false, 0, true);
    if (IsStopping()) return {};
    if (m_strPageText.empty()) {
        SetStatus("获取数据失败！");
        return {};
    }
    SetStatus("下载完成...");
    // The service answers in GBK or UTF-8; the page is UTF-8, as its templates.
    const std::string rows = BuildReportTable(plat::textFileToUtf8(m_strPageText), documentUrl);
    if (IsStopping()) return {};
    SetStatus("获取标题数据完成...");
    if (rows.empty()) {
        SetStatus("没有相应的数据！");
        return {};
    }
    m_strPageText = AssemblePage(rows);
    // No page without its templates (Setting/Style_HTML.dat); the page is written whole or not
    // at all.
    if (m_strPageText.empty() || !plat::writeFileAtomic(pagePath, m_strPageText)) {
        SetStatus("获取数据失败！");
        return {};
    }
    return m_strPageText;
}

int CNalStockYjbg::OnSearchComplete()
{
    if (!m_strPagePath.empty() && plat::fileExists(m_strPagePath)) {
        formula::DragDataInfo record;
        record.SetText(m_strPagePath);
        record.request = 0;
        // The page's instrument becomes the searched one, so its F10 and its next search agree
        // with the reports it lists.
        m_searchedCode.toBytes(record.code);
        WorkspaceDropOnFrame(kDragOpenPage, record);
        m_nRunState = kCloseRequested;
        return 1;
    }
    setDlgItemText(plat::IDOK, kStartText);
    setDlgItemText(kStatusId, "获取..");
    return 0;
}

plat::LParam CNalStockYjbg::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kResearchStatusMsg)) {
        if (auto text = takePayload<std::string>()) setDlgItemText(kStatusId, *text);
        return 0;
    }
    if (msg == plat::registerMessage(kResearchTitleMsg)) {
        if (auto text = takePayload<std::string>()) setText(*text);
        return 0;
    }
    const bool completion = msg == plat::registerMessage(kCommDataMessageName) && w == 0 && l == 0;
    if (msg == plat::registerMessage(kResearchDoneMsg) || completion) {
        JoinWorker();
        if (completion || w == kOutcomeComplete) {
            const int shown = OnSearchComplete();
            if (m_nRunState == kCloseRequested) {
                m_nRunState = kIdle;
                send(plat::WM_CLOSE, 0, 0);
            } else {
                m_nRunState = kIdle;
            }
            return shown;
        }
        if (w == kOutcomeFailed) setDlgItemText(plat::IDOK, kStartText);
        m_nRunState = kIdle;
        return 0;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

CNalStockYjbg* GetResearchReportWindow(plat::Window* parent, bool create)
{
    PurgeRegistry();
    auto& windows = Registry();
    if (create) {
        for (auto& w : windows)
            if (w && !w->IsWorkerActive()) w->SetRunState(CNalStockYjbg::kIdle);
        windows.remove_if([](const std::unique_ptr<CNalStockYjbg>& w) { return !w; });
        windows.push_front(std::make_unique<CNalStockYjbg>(parent));
    }
    return windows.empty() ? nullptr : windows.front().get();
}

std::vector<CNalStockYjbg*> ResearchReportWindows()
{
    std::vector<CNalStockYjbg*> out;
    for (auto& w : Registry()) out.push_back(w.get());
    return out;
}

void CloseResearchReportWindows()
{
    auto& windows = Registry();
    for (auto& w : windows) {
        if (!w) continue;
        w->SetRunState(CNalStockYjbg::kCloseRequested);
        if (w->exists()) w->destroy();
    }
    windows.clear();
}
