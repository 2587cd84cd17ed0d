// Table requests to stored procedures (type 0x0C0A) and the decoder of their table replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

constexpr std::uint16_t kRequestTableQuery = 0x0C0A;
constexpr std::size_t kTableQueryBlockSize = 19;
constexpr std::size_t kTableReplyHeaderSize = 16;
// Text of a verification reply starts this far after the reply header.
constexpr std::size_t kTableVerifyTextOffset = 547;
constexpr std::int16_t kTableVerifyQueryCode = -30000;
constexpr char kTableFieldSeparator = '\x01';

using TableColumns = std::unordered_map<std::string, std::vector<std::string>>;

// rotl32(w1, 19) XOR rotl32(w2, 25), on the words as stored.
std::uint32_t TableHeaderChecksum(std::uint32_t w1, std::uint32_t w2);

// The marker the query block carries at offset 6 unless a requester goes there.
constexpr std::uint32_t kTableQueryBlockMarker = 0x08080808;

// The 19-byte query block followed by the text (GBK bytes); returns 19 + text length.
int BuildTableQueryBlock(std::int16_t queryCode, const std::string& text,
                         std::vector<std::uint8_t>& out,
                         std::uint32_t word6 = kTableQueryBlockMarker);
// The 0x0C0A request around a query block; returns its length (0 when it can't be framed).
int BuildTableRequest(const std::vector<std::uint8_t>& queryBlock,
                      std::vector<std::uint8_t>& request, std::int32_t key);
// Formats the procedure text from the "%"-template and the values, then builds the request.
// Each template part is formatted on its own, so a value's "%" stays literal. Returns the
// request length; 0 with no values, too few template parts, or a value holding the field
// separator.
int BuildProcedureRequest(const std::vector<std::string>& values, const std::string& templ,
                          std::vector<std::uint8_t>& request, std::int32_t key,
                          std::int16_t queryCode);
// Which commas become the field separator: every one (values' too), or only the template's,
// where a value holding a separator byte (0x01, 0x02, 0x03) is refused.
enum class ProcedureCommas { All, TemplateOnly };

// The procedure text BuildProcedureRequest sends (UTF-8, separators in place); empty on the
// same failures. "%f" writes six decimals. TemplateOnly keeps a value's CR LF as it is.
std::string FormatProcedureText(const std::vector<std::string>& values, const std::string& templ,
                                bool* ok = nullptr,
                                ProcedureCommas commas = ProcedureCommas::All);

// A reply frame that passed its checks: the 19-byte block in place and its text.
struct TableReplyFrame {
    const std::uint8_t* block = nullptr;  // the query block, 19 bytes
    std::int16_t queryCode = 0;
    std::int32_t returnCode = 0;
    const char* text = nullptr;  // GBK bytes
    std::size_t textSize = 0;
};
// Checks the optional "2003" wrapper, the frame header and its check word and the block, and
// finds the text. 0 with the frame filled, else a negative code with errorText set. Never reads
// past length.
int ReadTableReplyFrame(const std::uint8_t* reply, std::size_t length, TableReplyFrame& frame,
                        std::string& errorText);

// Checks and decodes a reply into columns (name -> values in row order, texts as UTF-8).
// 0 on success, the server's return code when non-zero, negative on a framing fault; the
// columns are untouched on failure. Never reads past length.
int ParseTableResponse(TableColumns& columns, const std::uint8_t* reply, std::size_t length,
                       std::string& errorText);
