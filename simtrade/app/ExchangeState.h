// A plain-text picture of what the trading window shows (login, tab, list rows, the order
// ticket), written for checks that drive the running client from outside.
#pragma once

#include "platform/ui/Window.h"

#include <string>

class CExchangeDlg;

// One "key=value" line per item: loggedin, tab, rows, row1..row3 (the list's cells joined by
// "|"), ticket (its type when shown), focustop (the caption of the window with the keyboard),
// window (its place on the display) and neworder (its 下单 button's place as the window laid it out).
std::string DescribeExchangeState(CExchangeDlg& dlg);

// Writes DescribeExchangeState to a file whenever it changed, checked on a short timer; the
// file is replaced atomically.
class CExchangeStateWriter : public plat::Window {
public:
    CExchangeStateWriter(CExchangeDlg& dlg, std::string path);
    bool Start();

protected:
    void onTimer(std::uint32_t timerId) override;

private:
    CExchangeDlg& m_dlg;
    std::string m_strPath;
    std::string m_strLast;
};
