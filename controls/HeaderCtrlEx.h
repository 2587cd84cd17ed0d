// The header of a base list control taken over by its owner. The list's header is part of
// the list here, so the header object is bound to the list's header notifications; its mouse
// and key handling is the header's own.
#pragma once

#include "platform/controls/ListView.h"

class CHeaderCtrlEx {
public:
    explicit CHeaderCtrlEx(int value) : m_nValue(value) {}
    virtual ~CHeaderCtrlEx() = default;
    CHeaderCtrlEx(const CHeaderCtrlEx&) = delete;
    CHeaderCtrlEx& operator=(const CHeaderCtrlEx&) = delete;

    // Binds to the list's header (its child with control id 0); false without a list window.
    bool SubclassWindow(plat::ListView& list);
    void UnsubclassWindow() { m_pList = nullptr; }
    bool IsBound() const { return m_pList != nullptr; }
    plat::ListView* GetList() const { return m_pList; }
    // A header notification of the bound list; false leaves it to the default handling.
    virtual bool OnHeaderNotify(const plat::NmHeader& header) { return false; }

    int m_nValue = 0;

private:
    plat::ListView* m_pList = nullptr;
};
