#include "info/dialogs/NalStockYjbg.h"

#include "common/SplitString.h"
#include "common/UrlText.h"
#include "info/dialogs/HtmlTemplate.h"

#include <map>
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
    if (rows.empty())
        return {};
    const std::string table =
        ReplaceInTemplate(ReadHtmlTemplate("[BODY_TABLE]"), kReportCode, rows);
    return ReplaceInTemplate(ReplaceInTemplate(ReadHtmlTemplate("[HTML_BODY]"), kReportCode, table),
                             kReportTitle, HtmlEscapeText(m_strTitle));
}
