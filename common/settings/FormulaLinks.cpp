#include "common/settings/FormulaLinks.h"

#include "common/TextUtils.h"
#include "common/UiHelpers.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <unordered_set>

using formula::CExpression;
using formula::CExpValue;
using formula::CMapVariabile;
using formula::CValue;

namespace {

constexpr uint8_t kCommonIndicatorKind = 1;
constexpr uint32_t kInGlobalMapStyle = 1;
constexpr const char* kBottomIndicatorSection = "日线分析";
constexpr const char* kBottomIndicatorKey = "底部技术指标列表";

std::unique_ptr<CMapVariabile>& globalMap()
{
    static std::unique_ptr<CMapVariabile> map;
    return map;
}

MainWindowSender g_testSender = nullptr;

std::string FormulaNameOf(CValue* value)
{
    CExpression* expression = value ? value->GetExpression() : nullptr;
    return expression ? expression->GetName() : std::string();
}

// The tabs a K-line page shows without a stored list: the common indicators in their order.
std::string CommonIndicatorTabs()
{
    std::string list;
    CMapVariabile* map = globalMap().get();
    for (int i = 0; map && i < map->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CExpValue*>(map->GetAt(i));
        const std::string name = FormulaNameOf(entry);
        if (!name.empty())
            list += (list.empty() ? "" : ";") + name;
    }
    return list;
}

// The bottom-indicator list: the formula moves to the end, every other part (empty ones too)
// keeps its place. Without a stored list the page shows the common indicators, so the list
// starts from them: a new formula adds a tab and takes none away.
int RememberBottomIndicator(CExpression* formula)
{
    if (!formula || formula->GetKind() != kCommonIndicatorKind)
        return 0;
    const std::string profile = CPublicData::MainProfilePath();
    std::string stored = IniReadString(kBottomIndicatorSection, kBottomIndicatorKey, "", profile);
    if (stored.empty())
        stored = CommonIndicatorTabs();
    std::string written;
    if (!stored.empty()) {
        std::vector<std::string> parts;
        SplitStringToArray(stored, ";", parts);
        for (const std::string& part : parts)
            if (!plat::equalsNoCase(part, formula->GetName()))
                written += part + ";";
    }
    written += formula->GetName() + ";";
    IniWriteString(kBottomIndicatorSection, kBottomIndicatorKey, written, profile);
    return 1;
}

// The list is handed over even when the strip cannot be loaded; it then holds no images.
std::unique_ptr<SharedImageList> MakeSharedImageList()
{
    auto list = std::make_unique<SharedImageList>();
    const std::optional<plat::Image> strip =
        plat::resources::bitmap(SharedImageList::kBitmapResource);
    if (!strip || !list->images.createFromStrip(*strip, list->imageWidth, list->maskColour))
        ShowErrorBox("图片装入不成功,和图片相关的显示将无法进行!", false);
    return list;
}

} // namespace

CSystemFun* RegisterCurrentDataSource(CKtDataSource* source)
{
    static CSystemFun systemFun;
    formula::SetDefaultDataSource(source, 0);
    return &systemFun;
}

CKtDataSource* GetCurrentDataSource() { return formula::GetDefaultDataSource(); }

void StoreVariable(CMapVariabile* map, const std::string& key, CValue* value)
{
    if (!map)
        return;
    CValue* old = nullptr;
    if (map->Lookup(key, old)) {
        map->RemoveFromOrder(old);
        map->RemoveKey(key);
    }
    // Appended at the end; the name is free now, so nothing held is freed.
    map->AddAt(key, value, map->GetOrderCount());
}

void ClearVariableMap(CMapVariabile* map)
{
    if (!map)
        return;
    // The map does not own its values: they are only let go.
    std::unordered_set<CValue*> values;
    map->TakeValues(values);
}

std::string FormulaTypedName(const CExpression* formula)
{
    return formula ? formula::TypedKey(formula->GetName(), formula->GetKind()) : std::string();
}

CMapVariabile* GetGlobalVariableMap()
{
    auto& map = globalMap();
    if (!map)
        map = std::make_unique<CMapVariabile>();
    return map.get();
}

int BuildSharedObjectTable(CPublicData* data, std::initializer_list<void*> further)
{
    if (!data)
        return 0;
    std::vector<void*>& table = data->m_aySharedObjects;
    if (!table.empty())
        return int(table.size());
    data->m_pVarMap1 = new CMapVariabile();
    data->m_pVarMap2 = new CMapVariabile();
    data->m_pVarMap3 = new CMapVariabile();
    data->m_ownedImageList = MakeSharedImageList();
    data->m_pImageList = data->m_ownedImageList.get();
    formula::SharedObjectTable shared;
    shared.formulas = data->m_pVarMap1;
    shared.variables = data->m_pVarMap2;
    shared.functions = data->m_pVarMap3;
    shared.notify = &FormulaEventCallback;
    shared.dataSource = &data->m_DataSource;
    shared.indicatorColors = &data->m_ayIndicatorColors;
    shared.imageList = data->m_pImageList;
    // The fixed slots come from the engine's record; the caller's entries follow in order.
    table = shared.ToEntries();
    table.resize(formula::kSharedSupport);
    for (void* entry : further) {
        if (!entry)
            break;
        table.push_back(entry);
    }
    return int(table.size());
}

namespace {

// The user's order of the common indicators: their typed names, joined by '|'.
constexpr const char* kCommonOrderSection = "常用指标顺序";
constexpr const char* kCommonOrderKey = "指标";

std::vector<std::string> CommonIndicatorOrder()
{
    std::vector<std::string> names;
    const std::string text = IniGetStringDef(kCommonOrderSection, kCommonOrderKey, "", CPublicData::MainProfilePath());
    if (!text.empty())
        SplitStringToArray(text, "|", names);
    return names;
}

// Where a formula of that typed name goes in the list: before the first one the order puts
// after it; at the end when the order does not name it.
int CommonInsertIndex(const CMapVariabile& map, const std::string& typed)
{
    const std::vector<std::string> order = CommonIndicatorOrder();
    auto rank = [&](const std::string& name) {
        const auto at = std::find(order.begin(), order.end(), name);
        return at == order.end() ? order.size() : std::size_t(at - order.begin());
    };
    const std::size_t mine = rank(typed);
    if (mine == order.size())
        return map.GetOrderCount();
    for (int i = 0; i < map.GetOrderCount(); ++i) {
        CValue* held = map.GetAt(i);
        auto* heldEntry = dynamic_cast<CExpValue*>(held);
        if (rank(FormulaTypedName(heldEntry ? heldEntry->GetExpression() : nullptr)) > mine)
            return i;
    }
    return map.GetOrderCount();
}

} // namespace

namespace {

// The list's present order as the profile keeps it.
std::string CommonOrderText()
{
    std::string order;
    CMapVariabile* map = GetGlobalVariableMap();
    for (int i = 0; i < map->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<CExpValue*>(map->GetAt(i));
        const std::string typed = FormulaTypedName(entry ? entry->GetExpression() : nullptr);
        if (typed.empty())
            continue;
        if (!order.empty())
            order += '|';
        order += typed;
    }
    return order;
}

} // namespace

bool SaveCommonIndicatorOrder()
{
    return IniWriteString(kCommonOrderSection, kCommonOrderKey, CommonOrderText(), CPublicData::MainProfilePath());
}

bool KeepCommonIndicatorOrder()
{
    const std::string order = CommonOrderText();
    // A list that never came (no formula library) must not wipe the order kept before.
    if (order.empty())
        return false;
    const std::string kept = IniGetStringDef(kCommonOrderSection, kCommonOrderKey, "", CPublicData::MainProfilePath());
    return order != kept && SaveCommonIndicatorOrder();
}

int UpdateCommonIndicatorList(CExpValue* entry, char operation)
{
    if (operation == 'e')
        return 0;
    CMapVariabile* map = GetGlobalVariableMap();
    CExpression* formula = entry ? entry->GetExpression() : nullptr;
    switch (operation) {
    case '+':
        if (formula && formula->GetKind() == kCommonIndicatorKind) {
            formula->SetStyle(kInGlobalMapStyle);
            CValue* held = nullptr;
            const std::string typed = FormulaTypedName(formula);
            if (!map->Lookup(typed, held))
                map->AddAt(typed, entry, CommonInsertIndex(*map, typed));
        }
        break;
    case '-': {
        CValue* held = nullptr;
        if (formula && map->Lookup(FormulaTypedName(formula), held)) {
            formula->ClearStyle(kInGlobalMapStyle);
            map->RemoveTyped(formula->GetName(), formula->GetKind());
            map->RemoveFromOrder(held);
        }
        break;
    }
    case 'd':
        ClearVariableMap(map);
        break;
    default:
        break;
    }
    return 1;
}

int FormulaEventCallback(void* value, intptr_t, intptr_t, char event)
{
    if (event == '&')
        return RememberBottomIndicator(static_cast<CExpression*>(value));
    return UpdateCommonIndicatorList(static_cast<CExpValue*>(value), event);
}

CExpression* FindFormulaExpression(const std::string& name, uint8_t kind)
{
    CMapVariabile* formulas = GetPublicData()->GetVarMap1();
    if (!formulas)
        return nullptr;
    CValue* value = nullptr;
    if (!formulas->LookupTyped(plat::toUpperAscii(name), kind, value) || !value)
        return nullptr;
    // Only the value's own usable formula counts.
    if (CExpression* formula = value->GetValidExpression())
        return formula;
    // A formula read from its file is compiled when first asked for; one that failed keeps its
    // error position and is not parsed again.
    auto* entry = dynamic_cast<CExpValue*>(value);
    CExpression* stored = entry ? entry->Formula() : nullptr;
    if (!stored || stored->GetTree() || stored->GetErrorPos() != 0 || stored->SourceBytes().empty())
        return nullptr;
    // A compile of its own: an error another formula left in the list is not this one's.
    stored->Recompile();
    return value->GetValidExpression();
}

CMapVariabile* FindFormulaParams(const std::string& name, uint8_t kind)
{
    CExpression* formula = FindFormulaExpression(name, kind);
    return formula ? formula->GetParamMap() : nullptr;
}

void GetGlobalFormulaName(std::string& out, int position)
{
    out.clear();
    const CMapVariabile* map = globalMap().get();
    if (!map || position < 0 || position >= map->GetOrderCount())
        return;
    out = FormulaNameOf(map->GetAt(position));
}

void GetAdjacentGlobalFormulaName(std::string& out, const std::string& current, bool next)
{
    out.clear();
    const CMapVariabile* map = globalMap().get();
    const int count = map ? map->GetOrderCount() : 0;
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        if (!plat::equalsNoCase(FormulaNameOf(map->GetAt(i)), current))
            continue;
        const int target = next ? (i + 1) % count : (i + count - 1) % count;
        out = FormulaNameOf(map->GetAt(target));
        return;
    }
    out = FormulaNameOf(map->GetAt(next ? count - 1 : 0));
}

void SetMainWindowSenderForTests(MainWindowSender sender) { g_testSender = sender; }

intptr_t SendToMainWindow(intptr_t windowValue, int code, const std::string& title,
                          const std::string& text, const int32_t rect[4])
{
    TipRequestRecord record;
    record.code = code;
    record.title = title;
    record.text = text;
    if (rect)
        for (int i = 0; i < 4; ++i)
            record.rect[i] = rect[i];
    record.value = int32_t(windowValue);
    if (g_testSender)
        return g_testSender(kMainWindowMessage, kTipRequestOffset, &record);
    if (!GetRequestMainWindow())
        return 0;
    const plat::MsgId message = plat::registerMessage(kMainWindowMessage);
    return plat::sendMessage(GetRequestMainWindow(), message, plat::WParam(message) + kTipRequestOffset,
                             reinterpret_cast<plat::LParam>(&record));
}

