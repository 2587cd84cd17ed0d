// The child frame of the program's pages, as the document templates name it.
#pragma once

#include "frame/KtChildFrame.h"

class CChildFrame : public CKtChildFrame {
public:
    CChildFrame();
    ~CChildFrame() override;
    // Leaves the main child frame pointer (the frame is being reset).
    void ResetMainChildFrame();

protected:
    // The frame's pop-up menus draw in the XP look (it opts in when it is created).
    int onCreate() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;
};

// The main child frame (the last one built), null when none.
CChildFrame* GetMainChildFrame();

// Enters the child frame classes in the class registry (start-up, before the templates).
void RegisterChildFrameClasses();
