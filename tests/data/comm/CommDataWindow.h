// A window standing in for the frame that owns a connection: the library's messages go to the
// program's data manager with the given notify.
#pragma once

#include "data/comm/ApiCommunication.h"
#include "data/comm/CommDataManager.h"
#include "platform/ui/Window.h"

namespace commtest {

class CommDataWindow : public plat::Window {
public:
    CommDataWindow(CCommDataNotify& notify, const char* className) : notify_(notify)
    {
        plat::CreateParams p;
        p.className = className;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 20, 20};
        create(p);
        message_ = plat::registerMessage(kCommDataMessageName);
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == message_) return GetCommDataManager().OnCommMessage(&notify_, w, l);
        return plat::Window::onMessage(msg, w, l);
    }

private:
    CCommDataNotify& notify_;
    plat::MsgId message_ = 0;
};

} // namespace commtest
