// A device-context wrapper over another context for the length of one paint.
#pragma once

#include "platform/paint/Dc.h"

class CKtBaseDC {
public:
    explicit CKtBaseDC(plat::Dc& target) : m_dc(target) {}
    CKtBaseDC(const CKtBaseDC&) = delete;
    CKtBaseDC& operator=(const CKtBaseDC&) = delete;

    // Every drawing call goes through to the wrapped context.
    plat::Dc& dc() { return m_dc; }
    plat::Dc* operator->() { return &m_dc; }
    operator plat::Dc&() { return m_dc; }

private:
    plat::Dc& m_dc;
};
