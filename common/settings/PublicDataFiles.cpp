// The settings object's settings-file operations (main profile with an optional second file)
// and its page-style entries in windowstyle.ini.
#include "common/settings/PublicData.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Archive.h"
#include "platform/base/GatheredWrites.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr std::size_t kReadBufferSize = 1023;    // ReadIniString reads at most 1022 bytes
constexpr std::size_t kValueBufferSize = 127;    // GetSectionValues reads at most 126 bytes
constexpr const char* kStyleSection = "页面风格";
constexpr const char* kDefaultResourceLibrary = "Rendle.dll";
// A settings object stored whole is small; a larger file is not taken in.
constexpr std::uint64_t kMaxSerializedFileBytes = 64u * 1024 * 1024;

// The file choice shared by the two-file operations. Returns false when there is no file;
// sets secondOnly when the first file is missing and the second should be used alone.
bool ChooseFiles(std::string& first, std::string& second, bool& secondOnly)
{
    secondOnly = false;
    if (first.empty() && !second.empty()) {
        first = second;
        second.clear();
    } else if (first.empty()) {
        first = CPublicData::MainProfilePath();
    }
    if (first.empty())
        return false;
    if (!plat::fileExists(first)) {
        if (second.empty())
            return false;
        secondOnly = true;
    }
    return true;
}

// Lines of a text, without their line ends.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return lines;
}

// Appends the raw lines of the text that follow "[section]" up to the next line that begins
// with "[".
void AppendSectionLinesOf(const std::string& section, const std::string& text, std::vector<std::string>* out)
{
    const std::vector<std::string> lines = TextLines(text);
    const std::string header = "[" + section + "]";
    bool inside = false;
    for (const std::string& line : lines) {
        if (inside) {
            if (!line.empty() && line[0] == '[')
                break;
            if (out)
                out->push_back(line);
        } else if (plat::equalsNoCase(line, header)) {
            inside = true;
        }
    }
}

// The same of a file read as it stands.
void AppendSectionLines(const std::string& section, const std::string& file, std::vector<std::string>* out)
{
    std::string bytes;
    if (plat::readFile(file, bytes))
        AppendSectionLinesOf(section, plat::textFileToUtf8(bytes), out);
}

std::string StyleIni() { return GetWindowStyleIniPath(); }

} // namespace

std::string GetWindowStyleIniPath()
{
    return GetUserDataPath(kFolderSetting) + "windowstyle.ini";
}

// ---- settings files ------------------------------------------------------------------------

int CPublicData::ReadIniString(const std::string& section, const std::string& key,
                               std::string& value, std::string file, std::string secondFile)
{
    bool secondOnly = false;
    if (!ChooseFiles(file, secondFile, secondOnly))
        return 0;
    if (secondOnly)
        return ReadIniString(section, key, value, secondFile, {});
    const std::string read = plat::profile::readString(section, key, "", file, kReadBufferSize);
    if (read.empty())
        return secondFile.empty() ? 0 : ReadIniString(section, key, value, secondFile, {});
    value = read;
    if (!secondFile.empty())
        ReadIniString(section, key, value, secondFile, {});
    return 1;
}

int CPublicData::WriteIniString(const std::string& section, const std::string& key,
                                const std::string& text, std::string file, std::string secondFile)
{
    if (file.empty() && !secondFile.empty())
        file.swap(secondFile);
    else if (file.empty())
        file = MainProfilePath();
    if (file.empty())
        return 0;
    // Of a pair, a missing first file is left alone: the second one is read over it anyway.
    if (!secondFile.empty() && !plat::fileExists(file))
        return WriteIniString(section, key, text, secondFile, {});
    // A single file is made as it is written; one that cannot be written is a failure.
    bool written = IniWriteString(section, key, text, file);
    if (!secondFile.empty())
        written = WriteIniString(section, key, text, secondFile, {}) == 1 && written;
    return written ? 1 : 0;
}

int CPublicData::ReadProfileInt(const std::string& section, const std::string& key, int& value,
                                const std::string& file)
{
    const std::string path = file.empty() ? MainProfilePath() : file;
    if (path.empty() || !plat::fileExists(path))
        return 0;
    value = plat::profile::readInt(section, key, 0, path);
    return 1;
}

int CPublicData::GetSectionKeys(const char* section, std::vector<std::string>* keys,
                                std::string file, std::string secondFile)
{
    bool secondOnly = false;
    if (!ChooseFiles(file, secondFile, secondOnly))
        return 0;
    if (secondOnly)
        return GetSectionKeys(section, keys, secondFile, {});
    const int64_t size = plat::fileSize(file);
    if (size < 1) {
        if (!secondFile.empty())
            GetSectionKeys(section, keys, secondFile, {});
        return 0;
    }
    const std::vector<std::string> names =
        section ? plat::profile::keyNames(section, file) : plat::profile::sectionNames(file);
    if (size > 2 && names.empty()) {
        // Nothing listed although the file is not empty: take the section's lines as they stand,
        // from the text the listing read.
        if (section)
            AppendSectionLinesOf(section, plat::profile::fileText(file), keys);
    } else if (keys) {
        for (const std::string& name : names)
            if (!name.empty())
                keys->push_back(name);
    }
    if (!secondFile.empty())
        GetSectionKeys(section, keys, secondFile, {});
    return 1;
}

int CPublicData::GetSectionValues(const char* section, std::vector<std::string>* values,
                                  std::string file, std::string secondFile)
{
    if (file.empty() && !secondFile.empty())
        return GetSectionValues(section, values, secondFile, {});
    bool secondOnly = false;
    if (!ChooseFiles(file, secondFile, secondOnly))
        return 0;
    if (secondOnly)
        return GetSectionValues(section, values, secondFile, {});
    const int64_t size = plat::fileSize(file);
    if (size < 1) {
        if (!secondFile.empty())
            GetSectionValues(section, values, secondFile, {});
        return 0;
    }
    const std::vector<std::string> names =
        section ? plat::profile::keyNames(section, file) : plat::profile::sectionNames(file);
    for (const std::string& name : names) {
        if (name.empty())
            break;
        if (values)
            values->push_back(section ? plat::profile::readString(section, name, "", file,
                                                                  kValueBufferSize)
                                      : name);
    }
    if (!secondFile.empty())
        GetSectionValues(section, values, secondFile, {});
    return 1;
}

int CPublicData::ReadSectionLines(const std::string& section, std::vector<std::string>* lines,
                                  const std::string& file)
{
    AppendSectionLines(section, file, lines);
    return lines ? int(lines->size()) : 0;
}

int CPublicData::ModifyIniEntry(const char* key, const std::string& section, const char* file,
                                int8_t operation, const std::string& newKey,
                                const char* fallbackFile)
{
    std::string path;
    if (!file && fallbackFile)
        path = fallbackFile;
    else if (file)
        path = file;
    else
        path = MainProfilePath();
    if (path.empty())
        return 0;
    if (!plat::fileExists(path))
        plat::writeFileAtomic(path, "");
    if (!key)
        return 1;
    switch (operation) {
    case 2:
        plat::profile::writeString(section, std::string_view(key), std::string_view(""), path);
        break;
    case 3: {
        std::vector<std::string> sections;
        GetSectionKeys(nullptr, &sections, path);
        for (const std::string& name : sections)
            plat::profile::deleteKey(name, key, path);
        break;
    }
    case 4:
        plat::profile::deleteKey(section, key, path);
        break;
    case 6: {
        // A rename: the new key takes the old one's place with an empty value.
        for (const std::string& name : plat::profile::sectionNames(path)) {
            if (!plat::profile::hasKey(name, key, path))
                continue;
            plat::profile::deleteKey(name, key, path);
            plat::profile::writeString(name, std::string_view(newKey), std::string_view(""),
                                       path);
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

int CPublicData::ReadIniIntList(const std::string& section, const std::string& key,
                                std::vector<uint32_t>* list, const std::string& file)
{
    std::string value;
    if (!ReadIniString(section, key, value, file.empty() ? MainProfilePath() : file))
        return 0;
    std::vector<std::string> tokens;
    SplitTokens(value, ";", tokens);
    if (list)
        for (const std::string& token : tokens)
            list->push_back(uint32_t(std::atoi(token.c_str())));
    return 1;
}

int CPublicData::WriteIniIntList(const std::string& section, const std::string& key,
                                 const std::vector<uint32_t>& list, const std::string& file)
{
    std::string text;
    for (uint32_t number : list)
        text += std::to_string(int(number)) + ";";
    return WriteIniString(section, key, text, file.empty() ? MainProfilePath() : file);
}

int CPublicData::ReplaceLineInFile(const std::string& text, const std::string& replacement,
                                   const std::string& file)
{
    std::string content;
    if (!plat::readFile(file, content))
        return 0;
    const std::string pattern = "\n" + text + "\r";
    std::size_t pos = 0;
    while ((pos = content.find(pattern, pos)) != std::string::npos) {
        if (replacement.empty()) {
            // The whole line goes, with its line break.
            std::size_t end = pos + pattern.size();
            if (end < content.size() && content[end] == '\n')
                ++end;
            content.replace(pos + 1, end - pos - 1, "");
            pos += 1;
        } else {
            content.replace(pos + 1, text.size(), replacement);
            pos += 1 + replacement.size();
        }
    }
    return plat::writeFileAtomic(file, content) ? 1 : 0;
}

int CPublicData::SerializeToFileWith(bool storing,
                                     const std::function<void(plat::Archive&)>& serialize,
                                     const std::string& file)
{
    if (file.empty() || !serialize)
        return 0;
    try {
        plat::Archive archive;
        if (storing) {
            serialize(archive);
            return archive.saveToFile(file) ? 1 : 0;
        }
        if (!archive.loadFile(file, kMaxSerializedFileBytes))
            return 0;
        serialize(archive);
        return archive.ok() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// ---- page styles ---------------------------------------------------------------------------

int CPublicData::LoadCurrentStyle()
{
    const std::string ini = StyleIni();
    const std::string current = plat::profile::readString(kStyleSection, "当前风格", "", ini);
    if (plat::equalsNoCase(current, m_PageStyle.strName))
        return 0;
    const int styleId = plat::profile::readInt(current, "风格ID", INT_MIN, ini);
    if (styleId == INT_MIN) {
        plat::profile::writeInt(current, "风格ID", 0, ini);
        return 0;
    }
    m_PageStyle.nStyleId = styleId;
    m_PageStyle.strName = current;
    m_PageStyle.bShowWindowTab = uint8_t(plat::profile::readInt(current, "是否显示窗口tab", 1, ini));
    return 1;
}

bool PageStyleInfo::SetShowWindowTab(int value)
{
    if (value == -1)
        value = ((bShowWindowTab & 1) ? 0 : 1) | (bShowWindowTab & 2);
    bShowWindowTab = uint8_t(value);
    return plat::profile::writeInt(strName, "是否显示窗口tab", value, GetWindowStyleIniPath());
}

const std::vector<std::string>& CPublicData::GetStyleNames()
{
    if (m_styleNames.empty())
        for (const std::string& name : plat::profile::sectionNames(StyleIni()))
            if (!plat::equalsNoCase(name, kStyleSection))
                m_styleNames.push_back(name);
    return m_styleNames;
}

int CPublicData::SaveStyleTemplates(const std::string& colour, const std::string& font,
                                    const std::string& hotKey)
{
    const std::string ini = StyleIni();
    const std::string profile = MainProfilePath();
    const plat::profile::GatheredWrites gathered({ini, profile});
    if (!colour.empty()) {
        plat::profile::writeString(kStyleSection, std::string_view("配色模板"),
                                   std::string_view(colour), ini);
        IniWriteString("system", "ColorTempl.cfg", colour, profile);
    }
    if (!hotKey.empty() && !m_PageStyle.strName.empty())
        plat::profile::writeString(m_PageStyle.strName, std::string_view("快键模板"),
                                   std::string_view(hotKey), ini);
    if (!font.empty()) {
        plat::profile::writeString(kStyleSection, std::string_view("字体模板"),
                                   std::string_view(font), ini);
        IniWriteString("system", "FontTempl.cfg", font, profile);
    }
    return 1;
}

int CPublicData::GetStyleTemplates(std::string& colour, std::string& font, std::string& hotKey)
{
    if (m_PageStyle.strName.empty())
        return 0;
    const std::string ini = StyleIni();
    colour = plat::profile::readString(kStyleSection, "配色模板", "", ini);
    hotKey = plat::profile::readString(m_PageStyle.strName, "快键模板", "", ini);
    font = plat::profile::readString(kStyleSection, "字体模板", "", ini);
    return !colour.empty() && !font.empty() ? 1 : 0;
}

std::string CPublicData::GetStyleResourceLibrary()
{
    if (m_PageStyle.strName.empty())
        return kDefaultResourceLibrary;
    const std::string ini = StyleIni();
    std::string name = plat::profile::readString(m_PageStyle.strName, "资源DLL名称", "", ini);
    if (name.empty()) {
        name = kDefaultResourceLibrary;
        plat::profile::writeString(m_PageStyle.strName, std::string_view("资源DLL名称"),
                                   std::string_view(name), ini);
    }
    return name;
}
