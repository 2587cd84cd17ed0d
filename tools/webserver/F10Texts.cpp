#include "tools/webserver/F10Texts.h"

#include <cctype>

namespace webserver {

namespace {

// The first path elements of the demo's F10.cfg: indices and shares, futures, FX, overseas.
constexpr const char* kF10Folders[] = {"/ZS/", "/QH/", "/WH/", "/WP/"};

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 24)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

}  // namespace

std::string SeededF10Text(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || path.size() < 5 || path.compare(path.size() - 4, 4, ".txt") != 0)
        return {};
    bool known = false;
    for (const char* folder : kF10Folders)
        known = known || path.rfind(folder, 0) == 0;
    const std::string file = path.substr(slash + 1);
    if (!known || !IsPlainName(file))
        return {};
    const std::string code = file.substr(0, file.size() - 4);
    // GBK: 【公司概况】 证券代码： 所属市场：本地演示行情 主营业务：演示数据，供界面检查使用。
    // 【财务摘要】 每股收益：0.52元 每股净资产：6.18元 净资产收益率：8.40% 【股本结构】
    // 总股本：100000万股 流通股：80000万股
    std::string text = "\xA1\xBE\xB9\xAB\xCB\xBE\xB8\xC5\xBF\xF6\xA1\xBF\r\n";
    text += "\xD6\xA4\xC8\xAF\xB4\xFA\xC2\xEB\xA3\xBA" + code + "\r\n";
    text += "\xCB\xF9\xCA\xF4\xCA\xD0\xB3\xA1\xA3\xBA\xB1\xBE\xB5\xD8\xD1\xDD\xCA\xBE\xD0\xD0\xC7\xE9\r\n";
    text += "\xD6\xF7\xD3\xAA\xD2\xB5\xCE\xF1\xA3\xBA\xD1\xDD\xCA\xBE\xCA\xFD\xBE\xDD\xA3\xAC\xB9\xA9\xBD\xE7"
            "\xC3\xE6\xBC\xEC\xB2\xE9\xCA\xB9\xD3\xC3\xA1\xA3\r\n\r\n";
    text += "\xA1\xBE\xB2\xC6\xCE\xF1\xD5\xAA\xD2\xAA\xA1\xBF\r\n";
    text += "\xC3\xBF\xB9\xC9\xCA\xD5\xD2\xE6\xA3\xBA" "0.52" "\xD4\xAA\r\n";
    text += "\xC3\xBF\xB9\xC9\xBE\xBB\xD7\xCA\xB2\xFA\xA3\xBA" "6.18" "\xD4\xAA\r\n";
    text += "\xBE\xBB\xD7\xCA\xB2\xFA\xCA\xD5\xD2\xE6\xC2\xCA\xA3\xBA" "8.40%\r\n\r\n";
    text += "\xA1\xBE\xB9\xC9\xB1\xBE\xBD\xE1\xB9\xB9\xA1\xBF\r\n";
    text += "\xD7\xDC\xB9\xC9\xB1\xBE\xA3\xBA" "100000" "\xCD\xF2\xB9\xC9\r\n";
    text += "\xC1\xF7\xCD\xA8\xB9\xC9\xA3\xBA" "80000" "\xCD\xF2\xB9\xC9\r\n";
    return text;
}

}  // namespace webserver
