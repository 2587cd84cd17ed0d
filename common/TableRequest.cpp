#include "common/TableRequest.h"

#include "common/comm/RequestHeader.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"

#include <bit>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kWrapperMagic[4] = {'2', '0', '0', '3'};
constexpr std::size_t kWrapperSize = 8;
// The request's own length field sits between the header and the payload.
constexpr std::size_t kTableRequestPayloadAt = kRequestHeaderSize + 4;

constexpr const char* kTextRowsColumns = "行列返回错误！";
constexpr const char* kTextWrapper = "Worning!!!!";
constexpr const char* kTextTcpHeader = "数据Tcp头长度错误";
constexpr const char* kTextChecksum = "数据头校验错误";
constexpr const char* kTextPacketLength = "数据包Packet数据长度错误";
constexpr const char* kTextVerifyLength = "验证(-30000)长度错误";
constexpr const char* kColumnErrorInfo = "error_info";

// atoi's reading: leading blanks, a sign, digits; clamped to int.
int decimalValue(const std::string& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

std::vector<std::string> splitFields(const char* text, std::size_t size)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != kTableFieldSeparator)
            continue;
        fields.push_back(plat::fromGbk(std::string_view(text + start, i - start)));
        start = i + 1;
    }
    // A separator at the very end adds no field.
    if (start < size)
        fields.push_back(plat::fromGbk(std::string_view(text + start, size - start)));
    return fields;
}

int decodeTable(TableColumns& columns, const char* text, std::size_t size, std::int32_t returnCode,
                std::string& errorText)
{
    const std::vector<std::string> fields = splitFields(text, size);
    if (fields.size() < 2) {
        if (!fields.empty())
            errorText = fields[0];
        return -99;
    }
    const int columnCount = decimalValue(fields[0]);
    const int rowCount = decimalValue(fields[1]);
    if (columnCount < 1) {
        errorText = kTextRowsColumns;
        return -1;
    }
    // A negative row count would pass the fit check with fewer names than columns.
    const std::size_t c = static_cast<std::size_t>(columnCount);
    if (rowCount < 0 || (fields.size() - 2) / c != static_cast<std::size_t>(rowCount) + 1) {
        errorText = kTextRowsColumns;
        return -99;
    }
    TableColumns decoded;
    for (std::size_t col = 0; col < c; ++col)
        decoded[fields[2 + col]] = {};
    for (std::size_t row = 1; row <= static_cast<std::size_t>(rowCount); ++row)
        for (std::size_t col = 0; col < c; ++col)
            decoded[fields[2 + col]].push_back(fields[2 + c * row + col]);
    for (auto& [name, values] : decoded)
        columns[name] = std::move(values);
    if (returnCode == 0)
        return 0;
    const auto info = columns.find(kColumnErrorInfo);
    if (info != columns.end() && !info->second.empty())
        errorText = info->second.front();
    return returnCode;
}

}  // namespace

std::uint32_t TableHeaderChecksum(std::uint32_t w1, std::uint32_t w2)
{
    return std::rotl(w1, 19) ^ std::rotl(w2, 25);
}

int BuildTableQueryBlock(std::int16_t queryCode, const std::string& text,
                         std::vector<std::uint8_t>& out, std::uint32_t word6)
{
    plat::RecordWriter w(kTableQueryBlockSize + text.size());
    w.u8(1);
    w.u8(0);
    w.u16(1);
    w.i16(queryCode);
    w.u32(word6);
    w.u8(0);
    w.u32(static_cast<std::uint32_t>(text.size()));
    w.i32(0);
    static_assert(kTableQueryBlockSize == 1 + 1 + 2 + 2 + 4 + 1 + 4 + 4);
    w.bytes(text.data(), text.size());
    out = w.take();
    return static_cast<int>(out.size());
}

int BuildTableRequest(const std::vector<std::uint8_t>& queryBlock,
                      std::vector<std::uint8_t>& request, std::int32_t key)
{
    const std::size_t total = kTableRequestPayloadAt + queryBlock.size();
    if (total > INT_MAX)
        return 0;
    plat::RecordWriter w(total);
    w.u16(kRequestTableQuery);
    w.u8(0);
    w.u8(0);
    w.i32(key);
    w.fill(kRequestCodeSize);
    w.u16(static_cast<std::uint16_t>(total));  // the low half of the length, as the server reads it
    w.u16(0);
    w.u32(static_cast<std::uint32_t>(queryBlock.size()));
    w.bytes(queryBlock.data(), queryBlock.size());
    request = w.take();
    return static_cast<int>(request.size());
}

std::string FormatProcedureText(const std::vector<std::string>& values, const std::string& templ,
                                bool* ok, ProcedureCommas commas)
{
    const bool templateOnly = commas == ProcedureCommas::TemplateOnly;
    if (ok)
        *ok = false;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = templ.find('%'); at != std::string::npos; at = templ.find('%', start)) {
        parts.push_back(templ.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(templ.substr(start));
    if (values.empty() || parts.size() <= values.size())
        return {};
    // In a value, a separator byte would shift every later field.
    const char* refused = templateOnly ? "\x01\x02\x03" : "\x01";
    for (const auto& v : values)
        if (v.find_first_of(refused) != std::string::npos)
            return {};
    auto fromTemplate = [templateOnly](std::string piece) {
        if (templateOnly)
            for (char& c : piece)
                if (c == ',')
                    c = kTableFieldSeparator;
        return piece;
    };

    // Each part is formatted alone and appended: a "%" in a value or in the text so far is
    // never read as a conversion.
    std::string text = fromTemplate(parts[0]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& part = parts[i + 1];
        const std::string& value = values[i];
        const char type = part.empty() ? '\0' : static_cast<char>(std::toupper(
                                                     static_cast<unsigned char>(part[0])));
        const std::string rest = fromTemplate(part.empty() ? std::string() : part.substr(1));
        switch (type) {
        case 'D':
            text += std::to_string(decimalValue(value.empty() ? "0" : value)) + rest;
            break;
        case 'S':
            text += value + rest;
            break;
        case 'C':
            text += (value.empty() ? '0' : value[0]) + rest;
            break;
        case 'F': {
            char number[64];
            std::snprintf(number, sizeof number, "%f", std::strtod(value.c_str(), nullptr));
            text += number + rest;
            break;
        }
        default:
            break;  // an unknown conversion drops its part
        }
    }
    if (templateOnly) {
        if (ok)
            *ok = true;
        return text;
    }
    std::string cleaned;
    cleaned.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        cleaned += text[i] == ',' ? kTableFieldSeparator : text[i];
    }
    if (ok)
        *ok = true;
    return cleaned;
}

int BuildProcedureRequest(const std::vector<std::string>& values, const std::string& templ,
                          std::vector<std::uint8_t>& request, std::int32_t key,
                          std::int16_t queryCode)
{
    bool ok = false;
    const std::string text = FormatProcedureText(values, templ, &ok);
    if (!ok)
        return 0;
    std::vector<std::uint8_t> block;
    BuildTableQueryBlock(queryCode, plat::toGbk(text), block);
    return BuildTableRequest(block, request, key);
}

int ReadTableReplyFrame(const std::uint8_t* reply, std::size_t length, TableReplyFrame& frame,
                        std::string& errorText)
{
    if (reply == nullptr)
        length = 0;
    if (length >= sizeof kWrapperMagic && std::memcmp(reply, kWrapperMagic, 4) == 0) {
        if (length < kWrapperSize)
            return -1;
        plat::RecordReader r(reply + 4, 4);
        std::uint32_t wrapped = 0;
        r.u32(wrapped);
        if (wrapped != length - kWrapperSize) {
            errorText = kTextWrapper;
            return -2;
        }
        reply += kWrapperSize;
        length -= kWrapperSize;
    }
    plat::RecordReader r(reply, length);
    std::uint32_t w[4] = {};
    for (auto& word : w)
        r.u32(word);
    if (!r.ok()) {
        errorText = kTextTcpHeader;
        return -3;
    }
    if (TableHeaderChecksum(w[1], w[2]) != w[3]) {
        errorText = kTextChecksum;
        return -4;
    }
    std::int16_t queryCode = 0;
    std::uint32_t textLength = 0;
    std::int32_t returnCode = 0;
    r.skip(4);
    r.i16(queryCode);
    r.skip(5);
    r.u32(textLength);
    r.i32(returnCode);
    // The block itself must be present too, whatever the data length claims.
    if (__builtin_bswap32(w[1]) < kTableQueryBlockSize || !r.ok()) {
        errorText = kTextPacketLength;
        return -5;
    }
    frame.block = reply + kTableReplyHeaderSize;
    frame.queryCode = queryCode;
    frame.returnCode = returnCode;
    const char* text = reinterpret_cast<const char*>(reply);
    if (queryCode == kTableVerifyQueryCode) {
        const std::size_t at = kTableReplyHeaderSize + kTableVerifyTextOffset;
        if (length <= at) {
            errorText = kTextVerifyLength;
            return -10;
        }
        frame.text = text + at;
        frame.textSize = length - at;
        return 0;
    }
    const std::size_t at = kTableReplyHeaderSize + kTableQueryBlockSize;
    if (textLength > length - at) {
        errorText = kTextPacketLength;
        return -5;
    }
    frame.text = text + at;
    frame.textSize = textLength;
    return 0;
}

int ParseTableResponse(TableColumns& columns, const std::uint8_t* reply, std::size_t length,
                       std::string& errorText)
{
    TableReplyFrame frame;
    if (const int fault = ReadTableReplyFrame(reply, length, frame, errorText); fault != 0)
        return fault;
    return decodeTable(columns, frame.text, frame.textSize, frame.returnCode, errorText);
}
