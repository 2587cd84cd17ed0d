#include "formula/system/SystemFormulaInstall.h"

#include "common/RunLog.h"
#include "common/settings/IntelligentSelect.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaFileHead.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "formula/system/SystemFormulaSet.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Archive.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/system/Zlib.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace formula {

namespace {

// Item pictures of the trees: the tree gives roots, groups and formulas their own on reading.
constexpr int32_t kRootImage = 27;
constexpr int32_t kGroupImage = 28;

// One item of a formula file, with the bytes it was read from (written back unchanged).
struct FileItem {
    uint8_t type = kItemRoot;
    uint8_t kind = 0;
    std::string text;
    std::unique_ptr<CExpValue> value; // formulas read or made here
    std::string bytes;                // as read; empty for an item made here
};

struct FormulaFile {
    std::string signature;
    std::vector<FileItem> items;
};

std::string KeyOf(const SystemFormula& f) { return std::to_string(f.kind) + ":" + plat::toUpperAscii(f.name); }

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// The items of a formula file; nothing when it cannot be read whole.
std::optional<FormulaFile> ReadFormulaFile(const std::string& path)
{
    std::string file;
    if (!plat::readFile(path, file, kFormulaFileMaxBytes))
        return std::nullopt;
    std::vector<uint8_t> plain;
    if (!UnpackFormulaFile(file, plain))
        return std::nullopt;
    plat::Archive ar(std::span<const uint8_t>(plain.data(), plain.size()));
    FormulaFileHead head;
    head.Serialize(ar);
    if (!ar.ok() || !head.IsValid() || head.count < 0 || size_t(head.count) > plain.size())
        return std::nullopt;
    FormulaFile out;
    out.signature = head.signature;
    for (int i = 0; i < head.count; ++i) {
        const size_t start = ar.position();
        uint8_t tag = 0;
        if (!ar.readU8(tag) || tag > kStoredCondition)
            return std::nullopt;
        FileItem item;
        if (tag != kStoredNothing) {
            item.value = std::make_unique<CExpValue>();
            if (tag == kStoredCondition)
                item.value->SetFlags(kValueCombinedCondition);
            item.value->Serialize(ar);
        }
        int32_t image = 0, selected = 0;
        ar.readU8(item.kind);
        ar.readString(item.text);
        ar.readU8(item.type);
        ar.readI32(image);
        ar.readI32(selected);
        if (!ar.ok())
            return std::nullopt;
        item.bytes.assign(reinterpret_cast<const char*>(plain.data()) + start, ar.position() - start);
        out.items.push_back(std::move(item));
    }
    return out;
}

void WriteItem(plat::Archive& ar, const FileItem& item)
{
    if (!item.bytes.empty()) {
        ar.writeBytes(item.bytes.data(), item.bytes.size());
        return;
    }
    if (item.value)
        item.value->Serialize(ar);
    else
        ar.writeU8(kStoredNothing);
    ar.writeU8(item.kind);
    ar.writeString(item.text);
    ar.writeU8(item.type);
    const int32_t image = item.type == kItemRoot ? kRootImage : item.type == kItemGroup ? kGroupImage : 0;
    ar.writeI32(image);
    ar.writeI32(image);
}

bool WriteFormulaFile(const std::string& path, const FormulaFile& file)
{
    plat::Archive ar;
    FormulaFileHead head;
    head.count = int32_t(file.items.size());
    head.signature = file.signature;
    head.Serialize(ar);
    for (const FileItem& item : file.items)
        WriteItem(ar, item);
    const std::vector<uint8_t> plain = ar.take();
    if (!ar.ok())
        return false;
    if (!plat::writeFileAtomic(path, PackFormulaFile(plain))) {
        WriteRunLog("公式文件写入失败: " + path);
        return false;
    }
    return true;
}

FileItem FormulaItem(const SystemFormula& shipped)
{
    FileItem item;
    item.type = kItemFormula;
    item.kind = shipped.kind;
    item.text = shipped.name;
    item.value = std::make_unique<CExpValue>();
    item.value->SetFormula(MakeSystemFormula(shipped).release());
    return item;
}

FileItem PlainItem(uint8_t type, uint8_t kind, const std::string& text)
{
    FileItem item;
    item.type = type;
    item.kind = kind;
    item.text = text;
    return item;
}

// Where a formula of the group goes under the kind's root: after the group's last item, with a
// new group at the end of the root when there is none. -1 without the root.
int PlaceInGroup(FormulaFile& file, uint8_t kind, const std::string& group)
{
    const std::string root = SystemTreeName(kind);
    int rootAt = -1;
    for (size_t i = 0; i < file.items.size() && rootAt < 0; ++i)
        if (file.items[i].type == kItemRoot && file.items[i].text == root)
            rootAt = int(i);
    if (rootAt < 0)
        return -1;
    int end = rootAt + 1;
    while (end < int(file.items.size()) && file.items[size_t(end)].type != kItemRoot)
        ++end;
    for (int i = rootAt + 1; i < end; ++i) {
        const FileItem& item = file.items[size_t(i)];
        if (item.type != kItemGroup || !plat::equalsNoCase(item.text, group))
            continue;
        int next = i + 1;
        while (next < end && file.items[size_t(next)].type != kItemGroup)
            ++next;
        return next;
    }
    file.items.insert(file.items.begin() + end, PlainItem(kItemGroup, kind, group));
    return end + 1;
}

CExpression* FindInFile(FormulaFile& file, const std::string& name, uint8_t kind, FileItem** holder)
{
    for (FileItem& item : file.items) {
        CExpression* formula = item.value ? item.value->Formula() : nullptr;
        if (formula && formula->GetKind() == kind && plat::equalsNoCase(formula->GetName(), name)) {
            *holder = &item;
            return formula;
        }
    }
    return nullptr;
}

FormulaFile NewFile(uint8_t kind, const std::vector<const SystemFormula*>& shipped)
{
    FormulaFile file;
    file.signature = SystemTreeName(kind);
    file.items.push_back(PlainItem(kItemRoot, kind, SystemTreeName(kind)));
    std::vector<std::string> groups;
    for (const SystemFormula* f : shipped)
        if (std::find(groups.begin(), groups.end(), f->group) == groups.end())
            groups.push_back(f->group);
    for (const std::string& group : groups) {
        file.items.push_back(PlainItem(kItemGroup, kind, group));
        for (const SystemFormula* f : shipped)
            if (group == f->group)
                file.items.push_back(FormulaItem(*f));
    }
    file.items.push_back(PlainItem(kItemRoot, 16, kTreeRecycle));
    return file;
}

void InstallKind(uint8_t kind, const std::string& indicators, plat::profile::Document& profile, SystemInstallResult& result)
{
    std::vector<const SystemFormula*> shipped;
    for (const SystemFormula& f : SystemFormulaSet())
        if (f.kind == kind)
            shipped.push_back(&f);
    const std::string path = indicators + SystemTreeName(kind) + ".exp";
    auto remember = [&](const SystemFormula& f) {
        profile.writeString(kShippedSection, std::string_view(KeyOf(f)),
                            std::string_view(Hex(FormulaDigest(*MakeSystemFormula(f)))));
    };
    auto startAfresh = [&] {
        if (WriteFormulaFile(path, NewFile(kind, shipped))) {
            ++result.filesWritten;
            result.formulasAdded += int(shipped.size());
            for (const SystemFormula* f : shipped)
                remember(*f);
        }
    };
    if (!plat::fileExists(path)) {
        startAfresh();
        return;
    }
    std::optional<FormulaFile> file = ReadFormulaFile(path);
    if (!file) {
        // Its bytes are kept beside it, where the user's formulas may still be got out of them,
        // and named to the user; the tree starts again from the shipped formulas, so nothing
        // reads it in part and saves that over it. One that can't be moved is left as it is.
        ++result.filesRefused;
        if (plat::setAsideDamagedFile(path).keptAs.empty()) {
            WriteRunLog("公式文件无法读取，未更新系统公式: " + path);
            return;
        }
        WriteRunLog("公式文件无法读取，原文件已另存，改用系统公式: " + path);
        startAfresh();
        return;
    }
    bool changed = false;
    for (const SystemFormula* f : shipped) {
        const std::string recorded = profile.readString(kShippedSection, KeyOf(*f), "");
        const std::string now = Hex(FormulaDigest(*MakeSystemFormula(*f)));
        FileItem* holder = nullptr;
        if (CExpression* present = FindInFile(*file, f->name, kind, &holder)) {
            const std::string current = Hex(FormulaDigest(*present));
            // An older shipped version the user left alone takes the new one, in its place.
            if (current != now && current == recorded) {
                holder->value = FormulaItem(*f).value;
                holder->bytes.clear();
                changed = true;
                ++result.formulasUpdated;
            }
            if (current == now || current == recorded)
                remember(*f);
            continue;
        }
        // Recorded but gone: the user deleted it for good.
        if (!recorded.empty())
            continue;
        const int at = PlaceInGroup(*file, kind, f->group);
        if (at < 0)
            continue;
        file->items.insert(file->items.begin() + at, FormulaItem(*f));
        changed = true;
        ++result.formulasAdded;
        remember(*f);
    }
    if (changed && WriteFormulaFile(path, *file))
        ++result.filesWritten;
}

} // namespace

uint32_t FormulaDigest(const CExpression& formula)
{
    std::string text = formula.GetSource();
    // Saving may add the closing semicolon; it changes nothing.
    while (!text.empty() && std::strchr("; \t\r\n", text.back()) != nullptr)
        text.pop_back();
    CMapVariabile* params = formula.GetParamMap();
    for (int i = 0; params && i < params->GetOrderCount(); ++i) {
        CValue* v = params->GetAt(i);
        if (!v || !v->HasFlags(kValueNumeric))
            continue;
        auto* n = static_cast<CNumericValue*>(v);
        char line[160];
        std::snprintf(line, sizeof line, "|%s=%g,%g,%g", plat::toUpperAscii(v->GetName()).c_str(), n->GetValue(nullptr),
                      n->GetMin(), n->GetMax());
        text += line;
    }
    return plat::crc32(text.data(), text.size());
}

SystemInstallResult InstallSystemFormulas(const std::string& indicators, const std::string& profile)
{
    SystemInstallResult result;
    InstallConditionHooks();
    const std::string folder = plat::withSlash(indicators);
    if (!plat::makeDirs(folder)) {
        WriteRunLog("公式目录无法建立: " + folder);
        return result;
    }
    // The digests go into the profile in one write, not a rewrite of it per formula.
    // One that can't be read records nothing, as a write to it would.
    plat::profile::Document recorded;
    recorded.load(profile);
    for (uint8_t kind : {kSystemKindTech, kSystemKindCondition, kSystemKindTrading, kSystemKindColourK})
        InstallKind(kind, folder, recorded, result);
    recorded.save();
    return result;
}

namespace {

// The shipped screenings that make ready-made ones: crossings and a trend that select stocks on
// most days; a new high or a volume breakout selects none on many.
constexpr const char* kReadyScreenings[] = {"MACDJC", "KDJJC", "ABOVEMA"};

} // namespace

bool InstallScreeningGroups(const std::string& settingFolder)
{
    const std::string file = plat::withSlash(settingFolder) + kIntelligentGroupFile;
    // An earlier dialog left an empty file where there was none; a file with a group stays the
    // user's, as does one that can't be read. The groups are read as the dialog reads them, once.
    if (!plat::profile::sectionNames(file).empty())
        return true;
    std::string bytes;
    if (plat::fileExists(file) && !plat::readFile(file, bytes))
        return true;
    std::vector<std::string> groups;
    std::vector<std::vector<std::string>> names;
    for (const SystemFormula& shipped : SystemFormulaSet()) {
        if (shipped.kind != kSystemKindCondition ||
            std::find_if(std::begin(kReadyScreenings), std::end(kReadyScreenings), [&shipped](const char* name) {
                return std::strcmp(name, shipped.name) == 0;
            }) == std::end(kReadyScreenings))
            continue;
        const std::size_t at = std::size_t(std::find(groups.begin(), groups.end(), shipped.group) - groups.begin());
        if (at == groups.size()) {
            groups.push_back(shipped.group);
            names.emplace_back();
        }
        names[at].push_back(shipped.name);
    }
    std::string text;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        text += "[" + groups[i] + "]\r\n";
        for (const std::string& name : names[i])
            text += name + "=\r\n";
    }
    return plat::makeDirs(plat::folderOf(file)) && plat::writeFileAtomic(file, text);
}

} // namespace formula
