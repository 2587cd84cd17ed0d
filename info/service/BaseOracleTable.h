// The information service's stored-procedure table: the request text and packet it builds, and
// the answer table it decodes; and the two splitting helpers the information windows share.
#pragma once

#include "info/QRMStringArray.h"

#include <cstdint>
#include <string>
#include <vector>

struct TableReplyFrame;

// The rows of an answer, one text per answer column in the answer's own order.
class CQrmGridData {
public:
    // Empties every row, then drops them.
    void ClearRows();
    // Clears, then makes rows x cols empty cells; 0 (nothing sized) when either is not positive.
    int SetDimensions(int cols, int rows);
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    CQRMStringArray& operator[](std::size_t row) { return m_rows[row]; }
    const CQRMStringArray& operator[](std::size_t row) const { return m_rows[row]; }

private:
    std::vector<CQRMStringArray> m_rows;
};

class CBaseOracleTable {
public:
    CBaseOracleTable(std::int16_t funcNo, std::vector<std::string> columns);
    virtual ~CBaseOracleTable();
    CBaseOracleTable(const CBaseOracleTable&) = delete;
    CBaseOracleTable& operator=(const CBaseOracleTable&) = delete;

    virtual int IsValid() const { return m_bValid; }
    // Cells of row 0 when valid with a row, else -1.
    virtual int GetColCount() const;
    virtual int GetRowCount() const;
    // The cells of a column (answer position) in row order; -1 (list untouched) when invalid or
    // out of range.
    virtual int GetColumn(int col, CQRMStringArray& out) const;
    virtual int GetRow(int row, CQRMStringArray& out) const;
    // Empty when invalid or out of range.
    virtual void GetCell(std::string& out, int row, int col) const;
    virtual std::string BuildDefaultRequest() const { return {}; }
    // Decodes an answer whose frame passed its checks (null: none). 1 on success, 0 with the
    // error code and text set.
    virtual int ParseReply(const TableReplyFrame* reply);
    virtual void Clear();

    std::int16_t GetFuncNo() const { return m_nFuncNo; }
    int GetErrorCode() const { return m_nErrorCode; }
    std::string GetErrorText() const { return m_strError; }
    // Where declared column i stood in the last answer: the col of GetCell.
    int ColumnIndex(int i) const;
    // The cell of a row under declared column i.
    std::string CellOf(int row, int i) const;
    const CQRMStringArray& DeclaredColumns() const { return m_columns; }

private:
    const std::int16_t m_nFuncNo;
    CQRMStringArray m_columns;
    int m_bValid = 0;
    std::vector<std::uint32_t> m_columnMap;
    CQrmGridData m_rows;
    int m_nErrorCode = 0;
    std::string m_strError;
};

// A request text from a procedure's template and its values, the template's commas as 0x01;
// empty when a value holds a separator byte (then nothing may be sent).
std::string FormatSpRequest(const char* templ, const std::vector<std::string>& values);

// Head and rest of the text at the first separator (the whole text and "" when absent); 0 with
// both untouched for an empty text or separator.
int SplitFirst(const std::string& text, const std::string& separator, std::string& head,
               std::string& rest);
// Pieces between separators, empty ones kept but none after a trailing separator; 0 with the
// list untouched for an empty text or separator.
int SplitString(const std::string& text, std::vector<std::string>& out,
                const std::string& separator);

// The procedure request: 19-byte head (the requester at 6) and the text as GBK; 19 + its length,
// or 0 with out untouched for an empty text.
int PackProcedureRequest(const std::string& text, std::int16_t funcNo, std::uint32_t requester,
                         std::vector<std::uint8_t>& out);
