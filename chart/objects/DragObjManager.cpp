// The overlay group's members, rectangle and the operations it passes to all of them.
#include "chart/objects/DragObjManager.h"

#include <algorithm>
#include <exception>

#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "common/UiHelpers.h"
#include "formula/engine/Expression.h"
#include "host/PaneHost.h"

namespace {

// Draw style of a figure whose value axis is flipped.
constexpr std::uint32_t kFlippedAxisStyle = 0x8;
// Index bit that never names a member.
constexpr int kNoMemberIndexBit = 0x8000;
// View command kinds passed to the members.
constexpr std::uint8_t kScrollAllMembers = 7;
constexpr std::uint8_t kScrollBaseOnlyA = 8;
constexpr std::uint8_t kScrollBaseOnlyB = 11;
// Style bit of a formula that tells its family apart.
constexpr std::uint32_t kExpressionFamilyBit = 0x8;

CDrawTechKLine* AsKLine(CKtBase* object) { return dynamic_cast<CDrawTechKLine*>(object); }

} // namespace

CDragObjManager::CDragObjManager() { AddAttr(kKtAttrSkipHitTest); }

CDragObjManager::CDragObjManager(const plat::Rect& rect, PaneHost* view, CKtBase* parent) : CKtBase(rect)
{
    AddAttr(kKtAttrSkipHitTest);
    SetView(view);
    SetParent(parent);
}

std::vector<CKtBase*> CDragObjManager::Members() const
{
    std::vector<CKtBase*> out;
    if (!m_pParent)
        return out;
    for (std::int32_t id : m_members)
        if (CKtBase* member = m_pParent->FindChildById(id))
            out.push_back(member);
    return out;
}

std::vector<CKtMinuteFigure*> CDragObjManager::FigureMembers() const
{
    std::vector<CKtMinuteFigure*> out;
    for (CKtBase* member : Members())
        if (auto* figure = dynamic_cast<CKtMinuteFigure*>(member))
            out.push_back(figure);
    return out;
}

void CDragObjManager::MoveTo(plat::Rect rect)
{
    if (!m_pParent)
        return;
    if (!rect.isEmpty())
        m_rect = rect;
    for (CKtBase* member : Members())
        member->MoveTo(m_rect);
}

void CDragObjManager::AddObject(std::int32_t id, bool unite)
{
    if (!m_pParent)
        return;
    plat::Rect rect;
    if (unite) {
        if (CKtBase* first = GetFirst())
            first->GetRect(&rect);
        if (CKtBase* added = m_pParent->FindChildById(id)) {
            plat::Rect own;
            added->GetRect(&own);
            rect = rect.united(own);
        }
    }
    m_members.push_back(id);
    MoveTo(rect);
}

void CDragObjManager::RemoveObject(std::int32_t id, bool relayout)
{
    std::erase(m_members, id);
    if (relayout)
        MoveTo(plat::Rect{});
}

bool CDragObjManager::Contains(std::int32_t id) const { return IndexOf(id, nullptr); }

bool CDragObjManager::IndexOf(std::int32_t id, int* index) const
{
    const auto it = std::find(m_members.begin(), m_members.end(), id);
    if (it == m_members.end())
        return false;
    if (index)
        *index = int(it - m_members.begin());
    return true;
}

CKtBase* CDragObjManager::GetObjectAt(int index) const
{
    if (!m_pParent || (index & kNoMemberIndexBit) || index < 0 || index >= GetObjCount())
        return nullptr;
    return m_pParent->FindChildById(m_members[std::size_t(index)]);
}

void CDragObjManager::CopyFrom(const CDragObjManager* other)
{
    if (!other || other == this)
        return;
    m_members = other->m_members;
    m_rect = other->m_rect;
    m_pParent = other->m_pParent;
}

void CDragObjManager::AddPainterState(std::uint32_t bits)
{
    for (CKtMinuteFigure* figure : FigureMembers())
        if (CKtLinear* painter = figure->GetLinear())
            painter->AddState(bits);
}

void CDragObjManager::RemovePainterState(std::uint32_t bits)
{
    for (CKtMinuteFigure* figure : FigureMembers())
        if (CKtLinear* painter = figure->GetLinear())
            painter->RemoveState(bits);
}

void CDragObjManager::SetPainterOption(int kind, std::uint32_t value)
{
    for (CKtMinuteFigure* figure : FigureMembers()) {
        CKtLinear* painter = figure->GetLinear();
        if (!painter)
            continue;
        if (kind == 2)
            painter->SetScaleKind(int(value));
        else if (kind == -1)
            painter->RemoveState(value);
        else if (kind == 1)
            painter->AddState(value);
    }
}

std::vector<CDrawTechKLine*> CDragObjManager::ScrolledMembers(const std::uint8_t* command) const
{
    // No command or kind 7 reaches every K-line member, kinds 8 and 11 the pane's base figure.
    const int kind = command ? command[0] : -1;
    const bool all = !command || kind == kScrollAllMembers;
    const bool baseOnly = kind == kScrollBaseOnlyA || kind == kScrollBaseOnlyB;
    std::vector<CDrawTechKLine*> members;
    if (!all && !baseOnly)
        return members;
    for (CKtBase* member : Members()) {
        CDrawTechKLine* kline = AsKLine(member);
        if (kline && !(baseOnly && kline->IsOverlaid()))
            members.push_back(kline);
    }
    return members;
}

void CDragObjManager::Scroll(int a, int b, const std::uint8_t* command)
{
    try {
        for (CDrawTechKLine* kline : ScrolledMembers(command))
            kline->OnViewCommand(a, b, command);
    } catch (const std::exception&) {
        ShowErrorBox("CDragObjManager::Scroll");
    }
}

void CDragObjManager::MoveObjects(PaneHost* view, int value, const std::uint8_t* hit)
{
    try {
        for (CDrawTechKLine* kline : ScrolledMembers(hit))
            kline->ScrollTo(view, value, hit ? *hit : CDrawTechKLine::kScrollPlain);
    } catch (const std::exception&) {
        ShowErrorBox("CDragObjManager::Scroll");
    }
}

std::int32_t CDragObjManager::FindByExpression(const formula::CExpression* expression, bool exact,
                                               std::int32_t skip) const
{
    if (!expression || !m_pParent)
        return -1;
    std::int32_t family = -1;
    for (CKtBase* member : Members()) {
        CDrawTechKLine* kline = member->GetObjectId() == skip ? nullptr : AsKLine(member);
        CTechAnalysisObj* object = kline ? kline->GetTechAnalysisObj() : nullptr;
        const formula::CExpression* own = object ? object->GetExpression() : nullptr;
        if (!own)
            continue;
        if (own == expression)
            return member->GetObjectId();
        if (!exact && own->HasStyle(kExpressionFamilyBit) == expression->HasStyle(kExpressionFamilyBit))
            family = member->GetObjectId();
    }
    return family;
}

std::int32_t CDragObjManager::FindByIndicatorStyle(std::uint32_t bits) const
{
    for (CKtBase* member : Members()) {
        CDrawTechKLine* kline = AsKLine(member);
        CTechAnalysisObj* object = kline ? kline->GetTechAnalysisObj() : nullptr;
        if (object && object->TestStyle(bits))
            return member->GetObjectId();
    }
    return -1;
}

void CDragObjManager::InvalidateWith(CKtBase* object)
{
    if (!m_pView || !m_pParent || m_members.empty())
        return;
    if (CKtBase* first = GetFirst())
        m_pView->InvalidateObject(first);
    m_pView->InvalidateObject(object);
}

void CDragObjManager::RaiseBaseFigures()
{
    if (GetObjCount() < 2)
        return;
    try {
        // The pane's first figure goes to the front of the view's list, so the others draw
        // over it; a figure the view does not list stays out of it.
        std::vector<CKtDrawObj*>* list = m_pView ? m_pView->GetDrawObjectList() : nullptr;
        for (CKtBase* member : Members()) {
            CDrawTechKLine* kline = AsKLine(member);
            if (!kline)
                continue;
            if (kline->GetLinear())
                kline->GetLinear()->ClearMarkRect();
            if (kline->IsOverlaid() || !list)
                continue;
            const auto at = std::find(list->begin(), list->end(), static_cast<CKtDrawObj*>(kline));
            if (at == list->end())
                continue;
            list->erase(at);
            list->insert(list->begin(), kline);
        }
    } catch (const std::exception&) {
    }
}

bool CDragObjManager::IsVolumeFigureName(const std::string& name)
{
    static const char* const kNames[] = {"AMOUNT0", "NEW0", "VOL0", "VOLEX0", "VOSC0", "VSTD0"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&name](const char* n) { return name == n; });
}

void CDragObjManager::ToggleMemberScales(std::int32_t id)
{
    for (CKtMinuteFigure* figure : FigureMembers()) {
        if (id != 0 && figure->GetObjectId() != id)
            continue;
        CKtLinear* painter = figure->GetLinear();
        if (!painter)
            continue;
        if (IsVolumeFigureName(figure->GetFigureName()))
            painter->RemoveState(kFlippedAxisStyle);
        else if (painter->TestState(kFlippedAxisStyle))
            painter->RemoveState(kFlippedAxisStyle);
        else
            painter->AddState(kFlippedAxisStyle);
    }
}

bool CDragObjManager::ApplyMemberScales(bool force)
{
    const std::vector<CKtMinuteFigure*> figures = FigureMembers();
    const bool any = std::any_of(figures.begin(), figures.end(),
                                 [](CKtMinuteFigure* f) { return f->TestDrawStyle(kFlippedAxisStyle) != 0; });
    if (!force && !any)
        return false;
    for (CKtMinuteFigure* figure : figures) {
        CKtLinear* painter = figure->GetLinear();
        if (!painter)
            continue;
        if (IsVolumeFigureName(figure->GetFigureName()))
            painter->RemoveState(kFlippedAxisStyle);
        else
            painter->AddState(kFlippedAxisStyle);
    }
    return true;
}
