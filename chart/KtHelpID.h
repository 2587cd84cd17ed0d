// The help-id mixin: one help-id text that a window hands to the help mode.
#pragma once

#include <string>

#include "platform/paint/Geometry.h"

class CKtHelpID {
public:
    CKtHelpID() = default;
    virtual ~CKtHelpID() = default;

    // A copy of the stored text; the point is not used.
    virtual std::string GetHelpID(plat::Point point) const { return m_strHelpID; }
    void SetHelpID(const std::string& text) { m_strHelpID = text; }

protected:
    std::string m_strHelpID;
};
