// The help-id mixin: one help-id text that a window hands to the help mode.
#pragma once

#include <string>

#include "platform/paint/Geometry.h"

class CKtHelpID {
public:
    CKtHelpID() = default;
    virtual ~CKtHelpID() = default;

    // Stores the text as given; a null text changes nothing.
    virtual void SetHelpID(const char* text)
    {
        if (text)
            m_strHelpID = text;
    }
    void SetHelpID(const std::string& text) { SetHelpID(text.c_str()); }
    // A copy of the stored text; the point is not used.
    virtual std::string GetHelpID(plat::Point point = {}) const { return m_strHelpID; }

protected:
    std::string m_strHelpID;
};
