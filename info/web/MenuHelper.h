// What a pop-up menu is handed so that it can report opening and closing to its owner.
#pragma once

namespace plat {
class Window;
}

class CMenuHelper {
public:
    virtual ~CMenuHelper() = default;
    virtual void ClearOpenPopup() { m_pOpenPopup = nullptr; }
    virtual void SetOpenPopup(plat::Window* popup) { m_pOpenPopup = popup; }
    virtual int Reserved() { return 0; }

protected:
    plat::Window* m_pOpenPopup = nullptr;
};
