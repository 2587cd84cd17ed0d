// Control messages by number, for code that sends them rather than calling the control.
// Structures travel by pointer in lParam (LvItem, ScrollInfo, Rect, Point) as the original's did.
#pragma once

#include "platform/ui/Messages.h"

namespace plat {

inline constexpr MsgId BM_GETCHECK = 0x00F0;
inline constexpr MsgId BM_SETCHECK = 0x00F1;
inline constexpr MsgId BM_GETSTATE = 0x00F2;  // BST_* check bits with BST_PUSHED and BST_FOCUS
inline constexpr MsgId BM_SETSTATE = 0x00F3;  // wParam non-zero: pushed look
inline constexpr MsgId BM_CLICK = 0x00F5;

inline constexpr MsgId EM_GETSEL = 0x00B0;
inline constexpr MsgId EM_SETSEL = 0x00B1;
inline constexpr MsgId EM_SCROLLCARET = 0x00B7;
inline constexpr MsgId EM_GETLINECOUNT = 0x00BA;
inline constexpr MsgId EM_REPLACESEL = 0x00C2;
inline constexpr MsgId EM_LIMITTEXT = 0x00C5;
inline constexpr MsgId EM_UNDO = 0x00C7;
inline constexpr MsgId EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr MsgId EM_SETREADONLY = 0x00CF;
inline constexpr MsgId EM_GETLIMITTEXT = 0x00D5;
inline constexpr MsgId EM_POSFROMCHAR = 0x00D6;
inline constexpr MsgId EM_CHARFROMPOS = 0x00D7;
inline constexpr MsgId EM_HIDESELECTION = WM_USER + 63;  // rich edit: wParam non-zero hides

inline constexpr MsgId SBM_SETPOS = 0x00E0;
inline constexpr MsgId SBM_GETPOS = 0x00E1;
inline constexpr MsgId SBM_SETRANGE = 0x00E2;
inline constexpr MsgId SBM_GETRANGE = 0x00E3;
inline constexpr MsgId SBM_SETSCROLLINFO = 0x00E9;
inline constexpr MsgId SBM_GETSCROLLINFO = 0x00EA;

inline constexpr MsgId CB_ADDSTRING = 0x0143;
inline constexpr MsgId CB_DELETESTRING = 0x0144;
inline constexpr MsgId CB_GETCOUNT = 0x0146;
inline constexpr MsgId CB_GETCURSEL = 0x0147;
inline constexpr MsgId CB_RESETCONTENT = 0x014B;
inline constexpr MsgId CB_SETCURSEL = 0x014E;
inline constexpr MsgId CB_SHOWDROPDOWN = 0x014F;
inline constexpr MsgId CB_GETITEMDATA = 0x0150;
inline constexpr MsgId CB_SETITEMDATA = 0x0151;
inline constexpr MsgId CB_GETDROPPEDSTATE = 0x0157;

inline constexpr MsgId LB_ADDSTRING = 0x0180;
inline constexpr MsgId LB_DELETESTRING = 0x0182;
inline constexpr MsgId LB_RESETCONTENT = 0x0184;
inline constexpr MsgId LB_SETCURSEL = 0x0186;
inline constexpr MsgId LB_GETCURSEL = 0x0188;
inline constexpr MsgId LB_GETCOUNT = 0x018B;
inline constexpr MsgId LB_GETITEMDATA = 0x0199;
inline constexpr MsgId LB_SETITEMDATA = 0x019A;
inline constexpr MsgId LB_ITEMFROMPOINT = 0x01A9;

inline constexpr MsgId LVM_FIRST = 0x1000;
inline constexpr MsgId LVM_GETBKCOLOR = LVM_FIRST + 0;
inline constexpr MsgId LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr MsgId LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr MsgId LVM_GETITEM = LVM_FIRST + 5;
inline constexpr MsgId LVM_SETITEM = LVM_FIRST + 6;
inline constexpr MsgId LVM_INSERTITEM = LVM_FIRST + 7;
inline constexpr MsgId LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr MsgId LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr MsgId LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr MsgId LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr MsgId LVM_HITTEST = LVM_FIRST + 18;
inline constexpr MsgId LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr MsgId LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr MsgId LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr MsgId LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr MsgId LVM_GETTEXTCOLOR = LVM_FIRST + 35;
inline constexpr MsgId LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr MsgId LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
inline constexpr MsgId LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
inline constexpr MsgId LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr MsgId LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr MsgId LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr MsgId LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr MsgId LVM_GETITEMTEXT = LVM_FIRST + 45;
inline constexpr MsgId LVM_SETITEMTEXT = LVM_FIRST + 46;
inline constexpr MsgId LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr MsgId LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr MsgId LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;

inline constexpr MsgId UDM_SETRANGE = WM_USER + 101;
inline constexpr MsgId UDM_GETRANGE = WM_USER + 102;
inline constexpr MsgId UDM_SETPOS = WM_USER + 103;
inline constexpr MsgId UDM_GETPOS = WM_USER + 104;
inline constexpr MsgId UDM_SETRANGE32 = WM_USER + 111;
inline constexpr MsgId UDM_GETRANGE32 = WM_USER + 112;
inline constexpr MsgId UDM_SETPOS32 = WM_USER + 113;
inline constexpr MsgId UDM_GETPOS32 = WM_USER + 114;

inline constexpr MsgId TCM_FIRST = 0x1300;
inline constexpr MsgId TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr MsgId TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr MsgId TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr MsgId TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr MsgId TCM_HITTEST = TCM_FIRST + 13;
inline constexpr MsgId TCM_HIGHLIGHTITEM = TCM_FIRST + 51;

inline constexpr MsgId PBM_SETRANGE = WM_USER + 1;
inline constexpr MsgId PBM_SETPOS = WM_USER + 2;
inline constexpr MsgId PBM_DELTAPOS = WM_USER + 3;
inline constexpr MsgId PBM_SETSTEP = WM_USER + 4;
inline constexpr MsgId PBM_STEPIT = WM_USER + 5;
inline constexpr MsgId PBM_SETRANGE32 = WM_USER + 6;
inline constexpr MsgId PBM_GETPOS = WM_USER + 8;

inline constexpr MsgId TBM_GETPOS = WM_USER;
inline constexpr MsgId TBM_SETPOS = WM_USER + 5;
inline constexpr MsgId TBM_SETRANGE = WM_USER + 6;

}  // namespace plat
