#include "info/QRMStringArray.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"

int ReadTextLines(std::vector<std::string>& lines, const std::string& file, const std::string& defaultText)
{
    lines.clear();
    std::string bytes;
    if (!plat::readFile(file, bytes)) {
        if (!defaultText.empty()) plat::writeFileAtomic(file, defaultText);
        return 0;
    }
    const std::string text = plat::textFileToUtf8(bytes);
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find("\r\n", from);
        std::string line = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        from = at == std::string::npos ? text.size() : at + 2;
        if (line.rfind(";", 0) == 0 || line.rfind("；", 0) == 0) continue;
        lines.push_back(std::move(line));
    }
    return lines.empty() ? 0 : 1;
}
