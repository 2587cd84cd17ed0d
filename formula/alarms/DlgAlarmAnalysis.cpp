#include "formula/alarms/DlgAlarmAnalysis.h"

#include "formula/alarms/DlgAlarmMan.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>

namespace formula {

namespace {

constexpr size_t kAnalysisCellChars = 1023;
constexpr const char* kAnalysisColumns[] = {"股票代码", "预警名称", "预警时间(月-日 时:分)", "五日平均",
                                    "十日平均", "二十日平均", "预警描述"};
constexpr int kAnalysisWidths[] = {70, 70, 140, 70, 70, 70, 280};

plat::DialogTemplate AnalysisTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgAlarmAnalysisId;
    t.caption = "预警分析";
    t.rect = {0, 0, 420, 250};
    t.groupBox("条件过滤", plat::IDC_STATIC, {7, 4, 406, 44});
    t.ltext("预警条件", plat::IDC_STATIC, {14, 17, 36, 9});
    t.comboBox(kIdAnalysisCondition, {52, 15, 90, 80}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("预警股票", plat::IDC_STATIC, {150, 17, 36, 9});
    t.comboBox(kIdAnalysisStock, {188, 15, 70, 80}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("开始时间", plat::IDC_STATIC, {14, 33, 36, 9});
    t.add(plat::DlgItemKind::DateTime, kIdAnalysisFrom, {}, {52, 31, 120, 13});
    t.ltext("结束时间", plat::IDC_STATIC, {180, 33, 36, 9});
    t.add(plat::DlgItemKind::DateTime, kIdAnalysisTo, {}, {218, 31, 120, 13});
    t.add(plat::DlgItemKind::ListView, kIdAnalysisList, {}, {7, 52, 406, 170},
          plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER | 0x00010000);
    t.defPushButton("输出", kIdAnalysisExport, {300, 228, 50, 14});
    t.pushButton("关闭", plat::IDCANCEL, {360, 228, 50, 14});
    t.pushButton("拷贝", kIdAnalysisCopy, {7, 228, 50, 14}, plat::WS_DISABLED);
    t.pushButton("分析", kIdAnalysisRun, {60, 228, 50, 14}, plat::WS_DISABLED);
    return t;
}

std::string CutAnalysisCell(const std::string& text) { return std::string(plat::utf8FirstChars(text, kAnalysisCellChars)); }

std::string AverageText(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Line feeds as ";", carriage returns as spaces: one line per hit.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? ';' : c == '\r' ? ' ' : c;
    return out;
}

std::int64_t DayStart(const plat::DateTime& t) { return plat::yearStamp(t.year, t.month, t.day, 0, 0); }
std::int64_t DayEnd(const plat::DateTime& t) { return plat::yearStamp(t.year, t.month, t.day, 23, 59); }

// A box entry unless an equal one (ignoring case) is there.
void AddOnce(plat::ComboBox& box, const std::string& text)
{
    for (int i = 0; i < box.getCount(); ++i)
        if (plat::equalsNoCase(box.getLBText(i), text))
            return;
    box.addString(text);
}

} // namespace

std::string FormatAlarmExport(const AlarmHitList& hits, const std::vector<int>& rows)
{
    std::string out;
    for (size_t i = 0; i < std::size(kAnalysisColumns); ++i)
        out += std::string(kAnalysisColumns[i]) + (i + 1 < std::size(kAnalysisColumns) ? "\t" : "\r\n");
    for (int index : rows) {
        if (index < 0 || index >= int(hits.size()) || !hits[size_t(index)])
            break;
        const AlarmDisplayData& hit = *hits[size_t(index)];
        out += hit.CodeText() + "\t\t" + hit.condition + "\t" + FormatAlarmTime(hit.time) + "\t\t";
        const std::vector<double>& v = hit.values;
        switch (v.size()) {
        case 1: out += AverageText(v[0]) + "\t\t\t\t\t\t"; break;
        case 2: out += AverageText(v[0]) + "\t\t" + AverageText(v[1]) + "\t\t\t\t"; break;
        case 3: out += AverageText(v[0]) + "\t\t" + AverageText(v[1]) + "\t\t" + AverageText(v[2]) + "\t\t"; break;
        default: out += "\t\t\t\t\t\t"; break;
        }
        out += hit.description + "\r\n";
    }
    return out;
}

CDlgAlarmAnalysis::CDlgAlarmAnalysis(const AlarmHitList* hits, plat::Window* parent, const std::string* condition)
    : COstBaseDialog(AnalysisTemplate(), parent), m_pHits(hits),
      m_strCondition(condition ? *condition : std::string(kAnalysisAllConditions))
{
    bindControl(kIdAnalysisList, m_list);
    bindControl(kIdAnalysisFrom, m_from);
    bindControl(kIdAnalysisTo, m_to);
}

CDlgAlarmAnalysis::~CDlgAlarmAnalysis()
{
    m_list.destroy();
    m_from.destroy();
    m_to.destroy();
    destroy();
}

bool CDlgAlarmAnalysis::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    const plat::DateTime first{1978, 1, 1};
    const plat::DateTime last{2038, 1, 1};
    const plat::DateTime today = plat::marketTime(plat::nowUtc());
    for (plat::DateTimeCtrl* picker : {&m_from, &m_to}) {
        picker->setRange(&first, &last);
        picker->setFormat("yyyy年MM月dd日 dddd");
        picker->setTime(today);
    }
    for (int i = 0; i < int(std::size(kAnalysisColumns)); ++i)
        m_list.insertColumn(i, kAnalysisColumns[i], plat::LVCFMT_CENTER, kAnalysisWidths[i]);
    ListHits(kAnalysisAllConditions, kAnalysisAllStocks, -1, -1);
    auto* conditions = itemAs<plat::ComboBox>(kIdAnalysisCondition);
    auto* stocks = itemAs<plat::ComboBox>(kIdAnalysisStock);
    if (conditions && stocks) {
        conditions->addString(kAnalysisAllConditions);
        stocks->addString(kAnalysisAllStocks);
        if (m_pHits)
            for (const auto& hit : *m_pHits) {
                AddOnce(*conditions, hit->condition);
                AddOnce(*stocks, hit->CodeText());
            }
        conditions->setCurSel(0);
        stocks->setCurSel(0);
    }
    PickersRange(m_nFrom, m_nTo);
    return true;
}

void CDlgAlarmAnalysis::ListHits(const std::string& condition, const std::string& stock, std::int64_t from,
                                 std::int64_t to)
{
    m_ayRows.clear();
    if (m_list.exists())
        m_list.deleteAllItems();
    if (!m_pHits)
        return;
    const int today = plat::packDate(plat::marketTime(plat::nowUtc()));
    for (size_t i = 0; i < m_pHits->size(); ++i) {
        const AlarmDisplayData& hit = *(*m_pHits)[i];
        if (condition != kAnalysisAllConditions && !plat::equalsNoCase(condition, hit.condition))
            continue;
        if (stock != kAnalysisAllStocks && !plat::equalsNoCase(stock, hit.CodeText()))
            continue;
        if (from != -1 || to != -1) {
            const std::int64_t time = AlarmHitStamp(hit.time, today);
            if ((from != -1 && time < from) || (to != -1 && time > to))
                continue;
        }
        m_ayRows.push_back(int(i));
        if (!m_list.exists())
            continue;
        const int at = m_list.insertItem(m_list.getItemCount(), hit.CodeText());
        m_list.setItemText(at, 1, CutAnalysisCell(hit.condition));
        m_list.setItemText(at, 2, FormatAlarmTime(hit.time));
        for (size_t v = 0; v < 3; ++v)
            m_list.setItemText(at, int(3 + v), v < hit.values.size() ? AverageText(hit.values[v]) : std::string());
        m_list.setItemText(at, 6, CutAnalysisCell(OneLine(hit.description)));
    }
}

void CDlgAlarmAnalysis::PickersRange(std::int64_t& from, std::int64_t& to) const
{
    from = DayStart(m_from.getTime());
    to = DayEnd(m_to.getTime());
}

void CDlgAlarmAnalysis::SetPickersBack()
{
    // Each picker gets the stored day in the stored year, not this year's: a range across the
    // year end comes back as it was.
    const auto back = [](plat::DateTimeCtrl& picker, std::int64_t time) {
        const int year = int(time / 100000000), month = int(time / 1000000 % 100), day = int(time / 10000 % 100),
                  hour = int(time / 100 % 100), minute = int(time % 100);
        if (!plat::isValidDate(year, month, day) || hour > 23 || minute > 59)
            return;
        picker.setTime(plat::DateTime{year, month, day, hour, minute, 0});
    };
    back(m_from, m_nFrom);
    back(m_to, m_nTo);
}

void CDlgAlarmAnalysis::OnPickerClosed(bool start)
{
    std::int64_t from = 0, to = 0;
    PickersRange(from, to);
    if (m_nFrom == -1 || m_nTo == -1) {
        m_nFrom = from;
        m_nTo = to;
    }
    const plat::DateTime today = plat::marketTime(plat::nowUtc());
    const bool refused = start ? to < from : (from >= to || to > DayEnd(today));
    if (refused) {
        SetPickersBack();
    } else {
        m_nFrom = from;
        m_nTo = to;
    }
    ListHits(m_strCondition, m_strStock, m_nFrom, m_nTo);
}

bool CDlgAlarmAnalysis::Export(const std::string& path)
{
    const AlarmHitList none;
    if (plat::writeFileAtomic(path, FormatAlarmExport(m_pHits ? *m_pHits : none, m_ayRows)))
        return true;
    plat::messageBox(this, kAnalysisWriteFailed + path, kAlarmHintCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
    return false;
}

void CDlgAlarmAnalysis::onOK()
{
    plat::FileDialog save(false, "txt", kAnalysisExportFile, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                          "文本文件(*.txt)|*.txt|所有文件|*.*||", this);
    if (save.doModal() == plat::IDOK)
        Export(save.getPathName());
}

bool CDlgAlarmAnalysis::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdAnalysisExport: onOK(); return true;
    case kIdAnalysisCopy:
    case kIdAnalysisRun: return true;
    case kIdAnalysisCondition:
    case kIdAnalysisStock:
        if (code == plat::CBN_SELCHANGE) {
            auto* box = itemAs<plat::ComboBox>(int(id));
            const int at = box ? box->getCurSel() : -1;
            if (at >= 0)
                (id == kIdAnalysisCondition ? m_strCondition : m_strStock) = box->getLBText(at);
            ListHits(m_strCondition, m_strStock, -1, -1);
        }
        return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgAlarmAnalysis::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    // The pickers tell a committed change; that is where a closed drop-down applies its range.
    if (header && header->code == plat::DTN_DATETIMECHANGE &&
        (header->idFrom == uintptr_t(kIdAnalysisFrom) || header->idFrom == uintptr_t(kIdAnalysisTo))) {
        OnPickerClosed(header->idFrom == uintptr_t(kIdAnalysisFrom));
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

} // namespace formula
