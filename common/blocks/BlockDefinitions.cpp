#include "common/blocks/BlockDefinitions.h"

#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "common/instruments/PinyinTable.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sections in order, each with its keys in order, without repeats.
using Definitions = std::vector<std::pair<std::string, std::vector<std::string>>>;

Definitions unionOf(CPublicData* pd, const std::string& first, const std::string& second)
{
    Definitions out;
    std::vector<std::string> sections;
    pd->GetSectionKeys(nullptr, &sections, first, second);
    for (const std::string& s : sections) {
        if (std::any_of(out.begin(), out.end(), [&](const auto& d) { return d.first == s; }))
            continue;
        std::vector<std::string> keys;
        pd->GetSectionKeys(s.c_str(), &keys, first, second);
        std::vector<std::string> unique;
        for (const std::string& k : keys)
            if (std::find(unique.begin(), unique.end(), k) == unique.end()) unique.push_back(k);
        out.emplace_back(s, std::move(unique));
    }
    return out;
}

// The encoding of a definitions file as read, and whether it read whole; a missing file is
// whole UTF-8.
plat::TextFileText readForm(const std::string& path)
{
    std::string bytes;
    if (!plat::fileExists(path) || !plat::readFile(path, bytes)) return {};
    plat::TextFileText form = plat::decodeTextFile(bytes);
    form.text.clear();
    return form;
}

// A definitions file that doesn't read whole is set aside as "<name>.bad", as it stands, and the
// merge goes on without it: merged or edited from what could be read it would keep the garbled
// names for good, beside the right ones made again.
void setAsideIfDamaged(const std::string& path)
{
    // The settings reader sets it aside at its first read (the program's notice names it); read
    // through it, a file already read at this start is not read again, and the text stays kept
    // for the block readers after the merge.
    plat::profile::fileText(path);
}

std::string iniText(const Definitions& defs)
{
    std::string text;
    for (const auto& [section, keys] : defs) {
        text += "[" + section + "]\r\n";
        for (const std::string& k : keys) text += k + "=\r\n";
    }
    return text;
}

} // namespace

int MergeBlockDefinitions()
{
    CPublicData* pd = GetPublicData();
    const std::string def = BlockDefPath();
    const std::string user = UserBlockDefPath();
    const std::string reference = BlockDefReferencePath();
    for (const std::string& path : {user, def, reference}) setAsideIfDamaged(path);

    const auto defInfo = plat::fileInfo(def);
    const auto refInfo = plat::fileInfo(reference);
    // No creation time here: the modification time, copied onto the reference copy below.
    if (defInfo && refInfo && defInfo->modified == refInfo->modified) return 1;

    // The previous system definitions: the reference copy once block.def is moved there; when
    // block.def is missing the old reference copy still holds them.
    std::string previous = reference;
    bool moved = false;
    if (defInfo) {
        plat::removeFile(reference);
        moved = plat::renameFile(def, reference);
        if (!moved) previous = def;
    }
    plat::writeFileAtomic(BlockFolder() + kUserBlockInfoFile, {});
    if (!pd) return 1;

    // block.def stays in the encoding the previous one had (GBK as the server sends it).
    const std::string text = plat::encodeTextFile(iniText(unionOf(pd, user, previous)), readForm(previous).encoding);
    if (!plat::writeFileAtomic(def, text)) {
        WriteRunLog("block.def not written: " + def);
        if (moved) plat::renameFile(reference, def);
        return 1;
    }
    if (const auto now = plat::fileInfo(def)) plat::setFileTime(reference, now->modified);
    return 1;
}

int WriteBlockInfoFile()
{
    CPublicData* pd = GetPublicData();
    if (!pd) return 0;
    plat::RecordWriter out;
    int number = 0;
    int position = 0;
    for (const std::string& file : {UserBlockDefPath(), BlockDefPath()}) {
        std::vector<std::string> sections;
        pd->GetSectionKeys(nullptr, &sections, file);
        for (const std::string& s : sections) {
            std::vector<std::string> keys;
            pd->GetSectionKeys(s.c_str(), &keys, file);
            for (const std::string& k : keys) {
                StockUserInfo rec;
                char code[16];
                std::snprintf(code, sizeof code, "BK%04d", ++number % 10000);
                rec.key = CodeInfo(static_cast<uint16_t>(0x1400 | (position & 0xFF)), code);
                rec.setName(k);
                const std::string gbk = plat::toGbk(k);
                BuildPinyinAbbrev(std::string_view(gbk).substr(0, 8), rec.pinyin, 16);
                rec.WriteImage(out);
            }
            ++position;
        }
    }
    const auto& bytes = out.data();
    return plat::writeFileAtomic(BlockFolder() + kUserBlockInfoFile,
                                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
               ? 1 : 0;
}
