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

// The 19-byte query block followed by the text (GBK bytes); returns 19 + text length.
int BuildTableQueryBlock(std::int16_t queryCode, const std::string& text,
                         std::vector<std::uint8_t>& out);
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
// The procedure text BuildProcedureRequest sends (UTF-8, separators in place); empty on the
// same failures.
std::string FormatProcedureText(const std::vector<std::string>& values, const std::string& templ,
                                bool* ok = nullptr);

// Checks and decodes a reply into columns (name -> values in row order, texts as UTF-8).
// 0 on success, the server's return code when non-zero, negative on a framing fault; the
// columns are untouched on failure. Never reads past length.
int ParseTableResponse(TableColumns& columns, const std::uint8_t* reply, std::size_t length,
                       std::string& errorText);
