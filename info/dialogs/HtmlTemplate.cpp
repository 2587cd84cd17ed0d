#include "info/dialogs/HtmlTemplate.h"

#include "common/FolderBuilder.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <cstring>

namespace {

constexpr const char* kHtmlTemplateEnd = "[END]";
// A template file is small; a bigger one is not ours.
constexpr std::uint64_t kHtmlTemplateMaxBytes = 4 * 1024 * 1024;

}  // namespace

std::string ReadHtmlTemplate(const std::string& tag, const std::string& file)
{
    const std::string path = file.empty() ? GetUserDataPath(kFolderSetting) + kStyleHtmlFile : file;
    std::string bytes;
    if (tag.empty() || !plat::readFile(path, bytes, kHtmlTemplateMaxBytes))
        return {};
    // A zero-filled or flipped file, or one cut inside a line after its last template's end, is
    // set aside and named, and no page is made from what is left of it.
    const plat::TextFileText read = plat::decodeTextFile(bytes);
    const std::string& text = read.text;
    const std::size_t last = text.rfind(kHtmlTemplateEnd);
    const bool cut = !text.empty() && text.back() != '\n' &&
                     (last == std::string::npos || last + std::strlen(kHtmlTemplateEnd) != text.size());
    if (!plat::readsAsWritten(bytes, read) || cut) {
        plat::setAsideDamagedFile(path);
        return {};
    }
    const std::size_t at = text.find(tag);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + tag.size();
    const std::size_t end = text.find(kHtmlTemplateEnd, from);
    return end == std::string::npos ? std::string() : text.substr(from, end - from);
}

std::string ReplaceInTemplate(const std::string& templ, const std::string& placeholder,
                              const std::string& value)
{
    if (templ.empty() || placeholder.empty())
        return templ;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = templ.find(placeholder); at != std::string::npos;
         at = templ.find(placeholder, from)) {
        out.append(templ, from, at - from);
        out += value;
        from = at + placeholder.size();
    }
    out.append(templ, from, std::string::npos);
    return out;
}

int SplitKeepEmpty(const std::string& text, const std::string& delimiter,
                   std::vector<std::string>& out)
{
    out.clear();
    if (delimiter.empty() || text.size() <= delimiter.size() ||
        text.find(delimiter) == std::string::npos)
        return 0;
    std::string whole = text;
    if (whole.compare(whole.size() - delimiter.size(), delimiter.size(), delimiter) != 0)
        whole += delimiter;
    std::size_t from = 0;
    for (std::size_t at = whole.find(delimiter); at != std::string::npos;
         at = whole.find(delimiter, from)) {
        out.push_back(whole.substr(from, at - from));
        from = at + delimiter.size();
    }
    return int(out.size());
}
