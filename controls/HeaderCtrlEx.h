// The header of a base list control taken over by its owner. The list's header is part of
// the list here, so the header object is bound to the list's header notifications; its mouse
// and key handling is the header's own.
#pragma once

#include "platform/controls/ListView.h"
#include "platform/controls/Menu.h"

#include <functional>
#include <optional>

// What a right click on a taken-over header tells the list's parent ("Compile Data" wParam):
// lParam is the column under the cursor, the column count when there is none.
inline constexpr plat::WParam kHeaderColumnCode = 10;

class CHeaderCtrlEx {
public:
    // The menu of a right click, built afresh each time by the owner for the header's mode;
    // none shows nothing.
    using MenuSource = std::function<std::optional<plat::Menu>(int mode)>;

    explicit CHeaderCtrlEx(int value) : m_nValue(value) {}
    virtual ~CHeaderCtrlEx();
    CHeaderCtrlEx(const CHeaderCtrlEx&) = delete;
    CHeaderCtrlEx& operator=(const CHeaderCtrlEx&) = delete;

    // Binds to the list's header (its child with control id 0); false without a list window.
    bool SubclassWindow(plat::ListView& list);
    void UnsubclassWindow();
    bool IsBound() const { return m_pList != nullptr; }
    plat::ListView* GetList() const { return m_pList; }
    // A header notification of the bound list; false leaves it to the default handling.
    virtual bool OnHeaderNotify(const plat::NmHeader& header) { return false; }

    // Takes the right button of the bound header: the column goes to the list's parent as
    // "Compile Data" kHeaderColumnCode and the source's menu opens at the cursor with that
    // parent as command target.
    void SetMenuSource(MenuSource source);
    // The header's default handling first (the hook keeps nothing), then the menu.
    virtual void OnRButtonDown(plat::Point pt);
    // The column whose header item holds the point (header client coordinates); the column
    // count when none does.
    int ItemAt(plat::Point pt) const;

    int m_nValue = 0;

private:
    void InstallHook();

    plat::ListView* m_pList = nullptr;
    MenuSource m_menuSource;
};
