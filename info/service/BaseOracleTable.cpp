#include "info/service/BaseOracleTable.h"

#include "common/TableRequest.h"
#include "platform/base/Text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kTableTextNoAnswer = "无效,或者功能号错误!!";
constexpr const char* kTableTextIncomplete = "%d 待解析的数据不完整!!";
constexpr const char* kTableTextShape = "数据分解完成,传回数据个数和行列不匹配";
constexpr const char* kTableTextColumns = "返回表结构,和内部存储表格不匹配";
constexpr const char* kTableTextShortFailure = "返回数据不完整";
// A failed answer carries error_no and error_info as its first row.
constexpr std::size_t kTableFailureFields = 6;

int TableDecimal(const std::string& text)
{
    return int(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

void CQrmGridData::ClearRows()
{
    for (auto& row : m_rows)
        row.clear();
    m_rows.clear();
}

int CQrmGridData::SetDimensions(int cols, int rows)
{
    ClearRows();
    if (cols <= 0 || rows <= 0)
        return 0;
    m_rows.assign(std::size_t(rows), CQRMStringArray(std::size_t(cols)));
    return 1;
}

CBaseOracleTable::CBaseOracleTable(std::int16_t funcNo, std::vector<std::string> columns)
    : m_nFuncNo(funcNo), m_columns(std::move(columns))
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columnMap.push_back(std::uint32_t(i));
}

CBaseOracleTable::~CBaseOracleTable()
{
    m_rows.ClearRows();
    m_columnMap.clear();
}

int CBaseOracleTable::GetColCount() const
{
    if (!m_bValid || m_rows.empty())
        return -1;
    return int(m_rows[0].size());
}

int CBaseOracleTable::GetRowCount() const
{
    return m_bValid ? int(m_rows.size()) : -1;
}

int CBaseOracleTable::GetColumn(int col, CQRMStringArray& out) const
{
    if (!m_bValid || col < 0 || col >= GetColCount())
        return -1;
    out.clear();
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        out.push_back(std::size_t(col) < m_rows[row].size() ? m_rows[row][std::size_t(col)]
                                                            : std::string());
    return int(out.size());
}

int CBaseOracleTable::GetRow(int row, CQRMStringArray& out) const
{
    if (!m_bValid || row < 0 || row >= GetRowCount())
        return -1;
    out = m_rows[std::size_t(row)];
    return int(out.size());
}

void CBaseOracleTable::GetCell(std::string& out, int row, int col) const
{
    out.clear();
    if (!m_bValid || row < 0 || std::size_t(row) >= m_rows.size() || col < 0)
        return;
    const CQRMStringArray& cells = m_rows[std::size_t(row)];
    if (std::size_t(col) < cells.size())
        out = cells[std::size_t(col)];
}

int CBaseOracleTable::ColumnIndex(int i) const
{
    if (i < 0 || std::size_t(i) >= m_columnMap.size())
        return -1;
    return int(m_columnMap[std::size_t(i)]);
}

std::string CBaseOracleTable::CellOf(int row, int i) const
{
    std::string cell;
    GetCell(cell, row, ColumnIndex(i));
    return cell;
}

void CBaseOracleTable::Clear()
{
    m_bValid = 0;
    m_rows.ClearRows();
}

int CBaseOracleTable::ParseReply(const TableReplyFrame* reply)
{
    m_bValid = 0;
    m_nErrorCode = 0;
    m_strError.clear();
    if (!reply || !reply->block || reply->queryCode != m_nFuncNo || reply->block[0] != 1) {
        m_strError = kTableTextNoAnswer;
        return 0;
    }
    std::vector<std::string> fields;
    SplitString(std::string(reply->text ? reply->text : "", reply->text ? reply->textSize : 0),
                fields, std::string(1, kTableFieldSeparator));
    for (std::string& field : fields)
        field = plat::fromGbk(field);
    const std::size_t count = fields.size();
    if (count < 2) {
        m_nErrorCode = reply->returnCode;
        if (count == 1)
            m_strError = fields[0];
        if (m_strError.empty()) {
            char text[96];
            std::snprintf(text, sizeof text, kTableTextIncomplete, int(reply->queryCode));
            m_strError = text;
        }
        return 0;
    }
    if (reply->returnCode != 0) {
        // A short failure has no error row to read.
        if (count < kTableFailureFields) {
            m_nErrorCode = reply->returnCode;
            m_strError = kTableTextShortFailure;
            return 0;
        }
        m_nErrorCode = TableDecimal(fields[4]);
        m_strError = fields[5];
        return 0;
    }
    const long long cols = TableDecimal(fields[0]);
    const long long rows = TableDecimal(fields[1]);
    if (cols < 1 || rows < 0 || static_cast<long long>(count) - cols != cols * rows + 2) {
        m_strError = kTableTextShape;
        return 0;
    }
    m_columnMap.assign(m_columns.size(), 0);
    m_rows.ClearRows();
    // Each declared column counts once, so a doubled answer column can't stand in for a missing
    // one.
    std::vector<bool> found(m_columns.size(), false);
    std::size_t matches = 0;
    for (long long j = 0; j < cols; ++j) {
        const std::string& name = fields[std::size_t(j) + 2];
        for (std::size_t m = 0; m < m_columns.size(); ++m) {
            if (!plat::equalsNoCase(name, m_columns[m]))
                continue;
            if (!found[m]) {
                found[m] = true;
                m_columnMap[m] = std::uint32_t(j);
                ++matches;
            }
            break;
        }
    }
    if (matches != m_columns.size()) {
        m_strError = kTableTextColumns;
        return 0;
    }
    m_rows.SetDimensions(int(cols), int(rows));
    for (long long k = 0; k < rows; ++k)
        for (long long j = 0; j < cols; ++j)
            m_rows[std::size_t(k)][std::size_t(j)] = fields[std::size_t((k + 1) * cols + j + 2)];
    if (rows > 0 && !m_rows.empty())
        m_bValid = 1;
    return 1;
}

std::string FormatSpRequest(const char* templ, const std::vector<std::string>& values)
{
    bool ok = false;
    std::string text = FormatProcedureText(values, templ, &ok, ProcedureCommas::TemplateOnly);
    return ok ? text : std::string();
}

int SplitFirst(const std::string& text, const std::string& separator, std::string& head,
               std::string& rest)
{
    if (text.empty() || separator.empty())
        return 0;
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) {
        head = text;
        rest.clear();
        return 1;
    }
    // Copies first: text may be one of the outputs.
    std::string before = text.substr(0, at);
    std::string after = text.substr(at + separator.size());
    head = std::move(before);
    rest = std::move(after);
    return 1;
}

int SplitString(const std::string& text, std::vector<std::string>& out,
                const std::string& separator)
{
    if (text.empty() || separator.empty())
        return 0;
    out.clear();
    std::string rest = text;
    std::string head;
    while (!rest.empty()) {
        SplitFirst(rest, separator, head, rest);
        out.push_back(head);
    }
    return int(out.size());
}

int PackProcedureRequest(const std::string& text, std::int16_t funcNo, std::uint32_t requester,
                         std::vector<std::uint8_t>& out)
{
    if (text.empty())
        return 0;
    return BuildTableQueryBlock(funcNo, plat::toGbk(text), out, requester);
}
