// An overlay group: figures shown on top of each other in one pane, held at one rectangle and
// reached by object id through the page that owns them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/objects/KtBase.h"

namespace formula {
class CExpression;
}
class CKtMinuteFigure;
class CDrawTechKLine;

class CDragObjManager : public CKtBase {
public:
    CDragObjManager();
    CDragObjManager(const plat::Rect& rect, PaneHost* view, CKtBase* parent);

    const char* GetRuntimeClass() const override { return "CDragObjManager"; }
    // The group keeps nothing in page files: the page keeps its members.
    void Serialize(plat::Archive& ar) override {}
    // A non-empty rectangle becomes the group's; every member is then put at the group's.
    void MoveTo(plat::Rect rect) override;

    // A member by id; the base's AddObject (kind, record) is another operation and stays reachable.
    using CKtBase::AddObject;
    void AddObject(std::int32_t id, bool unite);
    void RemoveObject(std::int32_t id, bool relayout);
    bool Contains(std::int32_t id) const;
    bool IndexOf(std::int32_t id, int* index) const;
    int GetObjCount() const { return int(m_members.size()); }
    const std::vector<std::int32_t>& GetMemberIds() const { return m_members; }
    // Null without parent, for an index with bit 0x8000, out of range or without object.
    CKtBase* GetObjectAt(int index) const;
    CKtBase* GetFirst() const { return GetObjectAt(0); }
    CKtBase* GetLast() const { return GetObjectAt(GetObjCount() - 1); }
    void CopyFrom(const CDragObjManager* other);

    void AddPainterState(std::uint32_t bits);
    void RemovePainterState(std::uint32_t bits);
    // Kind 2 sets the scale kind, -1 removes and 1 adds state bits.
    void SetPainterOption(int kind, std::uint32_t value);
    void Scroll(int a, int b, const std::uint8_t* command);
    // The pane's K-line figures scroll to the value with the hit code (null: a plain scroll of
    // every one; 7 every one; 8 and 11 the base figure only; any other code none).
    void MoveObjects(PaneHost* view, int value, const std::uint8_t* hit);
    // A figure of this pane showing the formula, else (not exact) the last of its family (same
    // main-chart bit); the figure `skip` is passed over.
    std::int32_t FindByExpression(const formula::CExpression* expression, bool exact, std::int32_t skip = -1) const;
    std::int32_t FindByIndicatorStyle(std::uint32_t bits) const;
    void InvalidateWith(CKtBase* object);
    // In groups of two or more: clears the figures' mark rectangles and puts the first figure
    // at the front of the view's drawing list.
    void RaiseBaseFigures();

    void ToggleMemberScales(std::int32_t id);
    bool ApplyMemberScales(bool force);
    static bool IsVolumeFigureName(const std::string& name);

private:
    // The members that exist, in order.
    std::vector<CKtBase*> Members() const;
    std::vector<CKtMinuteFigure*> FigureMembers() const;
    std::vector<CDrawTechKLine*> ScrolledMembers(const std::uint8_t* command) const;

    std::vector<std::int32_t> m_members;
};
