// Control, menu, dialog and message-box constants with the numbers the system's code tests.
#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"
#include "platform/ui/ScrollInfo.h"

namespace plat {

// --- messages the controls and dialogs send ---
inline constexpr MsgId WM_INITDIALOG = 0x0110;
inline constexpr MsgId WM_SYSCOMMAND = 0x0112;
// WM_SYSCOMMAND commands (wParam).
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr std::uint32_t SC_CLOSE = 0xF060;
inline constexpr std::uint32_t SC_RESTORE = 0xF120;
inline constexpr std::uint32_t SC_CONTEXTHELP = 0xF180;
inline constexpr MsgId WM_INITMENU = 0x0116;
inline constexpr MsgId WM_INITMENUPOPUP = 0x0117;
inline constexpr MsgId WM_MENUSELECT = 0x011F;
inline constexpr MsgId WM_MENUCHAR = 0x0120;
inline constexpr MsgId WM_ENTERIDLE = 0x0121;
inline constexpr MsgId WM_DRAWITEM = 0x002B;
inline constexpr MsgId WM_MEASUREITEM = 0x002C;
inline constexpr MsgId WM_DELETEITEM = 0x002D;
inline constexpr MsgId WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr MsgId WM_SETFONT = 0x0030;
inline constexpr MsgId WM_GETFONT = 0x0031;
inline constexpr MsgId WM_GETTEXTLENGTH = 0x000E;
inline constexpr MsgId WM_CTLCOLOR = 0x0019;
inline constexpr MsgId WM_CUT = 0x0300;
inline constexpr MsgId WM_COPY = 0x0301;
inline constexpr MsgId WM_PASTE = 0x0302;
inline constexpr MsgId WM_CLEAR = 0x0303;
inline constexpr MsgId WM_KICKIDLE = 0x036A;  // the class library's private idle message
inline constexpr MsgId WM_IDLEUPDATECMDUI = 0x0363;

// --- dialog and message-box results ---
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDC_STATIC = -1;

// --- message-box types ---
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr std::uint32_t MB_TYPEMASK = 0xF;
inline constexpr std::uint32_t MB_ICONHAND = 0x10;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONSTOP = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONASTERISK = 0x40;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_ICONMASK = 0xF0;
inline constexpr std::uint32_t MB_DEFBUTTON1 = 0x000;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr std::uint32_t MB_DEFBUTTON4 = 0x300;
inline constexpr std::uint32_t MB_DEFMASK = 0xF00;
inline constexpr std::uint32_t MB_APPLMODAL = 0x0000;
inline constexpr std::uint32_t MB_SYSTEMMODAL = 0x1000;
inline constexpr std::uint32_t MB_TASKMODAL = 0x2000;
inline constexpr std::uint32_t MB_HELP = 0x4000;
inline constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;
inline constexpr std::uint32_t MB_TOPMOST = 0x40000;

// --- notification codes (WM_COMMAND high word, or NotifyHeader::code) ---
inline constexpr std::uint32_t BN_CLICKED = 0;
inline constexpr std::uint32_t BN_DOUBLECLICKED = 5;
inline constexpr std::uint32_t BN_SETFOCUS = 6;
inline constexpr std::uint32_t BN_KILLFOCUS = 7;
inline constexpr std::uint32_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint32_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint32_t EN_CHANGE = 0x0300;
inline constexpr std::uint32_t EN_UPDATE = 0x0400;
inline constexpr std::uint32_t EN_MAXTEXT = 0x0501;
inline constexpr std::uint32_t CBN_SELCHANGE = 1;
inline constexpr std::uint32_t CBN_DBLCLK = 2;
inline constexpr std::uint32_t CBN_SETFOCUS = 3;
inline constexpr std::uint32_t CBN_KILLFOCUS = 4;
inline constexpr std::uint32_t CBN_EDITCHANGE = 5;
inline constexpr std::uint32_t CBN_EDITUPDATE = 6;
inline constexpr std::uint32_t CBN_DROPDOWN = 7;
inline constexpr std::uint32_t CBN_CLOSEUP = 8;
inline constexpr std::uint32_t CBN_SELENDOK = 9;
inline constexpr std::uint32_t LBN_SELCHANGE = 1;
inline constexpr std::uint32_t LBN_DBLCLK = 2;
inline constexpr std::uint32_t LBN_SETFOCUS = 4;
inline constexpr std::uint32_t LBN_KILLFOCUS = 5;
inline constexpr std::uint32_t STN_CLICKED = 0;
inline constexpr std::uint32_t STN_DBLCLK = 1;

inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RETURN = -4;
inline constexpr int NM_RCLICK = -5;
inline constexpr int NM_RDBLCLK = -6;
inline constexpr int NM_SETFOCUS = -7;
inline constexpr int NM_KILLFOCUS = -8;
inline constexpr int NM_CUSTOMDRAW = -12;
inline constexpr int LVN_ITEMCHANGING = -100;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_INSERTITEM = -102;
inline constexpr int LVN_DELETEITEM = -103;
inline constexpr int LVN_DELETEALLITEMS = -104;
inline constexpr int LVN_COLUMNCLICK = -108;
// A row activated by a double click or Enter (NmItemActivate).
inline constexpr int LVN_ITEMACTIVATE = -114;
inline constexpr int LVN_BEGINDRAG = -109;
inline constexpr int LVN_BEGINLABELEDIT = -175;
inline constexpr int LVN_ENDLABELEDIT = -176;
inline constexpr int LVN_GETDISPINFO = -177;
inline constexpr int LVN_KEYDOWN = -155;
inline constexpr int HDN_ITEMCHANGING = -320;
inline constexpr int HDN_ITEMCHANGED = -321;
inline constexpr int HDN_ITEMCHANGEDA = HDN_ITEMCHANGED;  // one text form here
inline constexpr int HDN_ITEMCLICK = -322;
inline constexpr int HDN_BEGINTRACK = -326;
inline constexpr int HDN_ENDTRACK = -327;
inline constexpr int HDN_BEGINDRAG = -310;
inline constexpr int HDN_ENDDRAG = -311;
inline constexpr int TVN_SELCHANGING = -450;
inline constexpr int TVN_SELCHANGED = -451;
inline constexpr int TVN_GETDISPINFO = -452;
inline constexpr int TVN_ITEMEXPANDING = -454;
inline constexpr int TVN_ITEMEXPANDED = -455;
inline constexpr int TVN_BEGINDRAG = -456;
inline constexpr int TVN_DELETEITEM = -458;
inline constexpr int TVN_BEGINLABELEDIT = -459;
inline constexpr int TVN_ENDLABELEDIT = -460;
inline constexpr int TVN_KEYDOWN = -462;
inline constexpr int TVN_GETINFOTIP = -464;
inline constexpr int TCN_KEYDOWN = -550;
inline constexpr int TCN_SELCHANGE = -551;
inline constexpr int TCN_SELCHANGING = -552;
inline constexpr int UDN_DELTAPOS = -722;
inline constexpr int DTN_DATETIMECHANGE = -759;
inline constexpr int TTN_GETDISPINFO = -530;
inline constexpr int TTN_SHOW = -521;
inline constexpr int TTN_POP = -522;
inline constexpr int PSN_SETACTIVE = -200;
inline constexpr int PSN_KILLACTIVE = -201;
inline constexpr int PSN_APPLY = -202;
inline constexpr int PSN_RESET = -203;
inline constexpr int PSN_WIZBACK = -206;
inline constexpr int PSN_WIZNEXT = -207;
inline constexpr int PSN_WIZFINISH = -208;

// Scroll codes, bars and SIF_* are in platform/ui/ScrollInfo.h.
inline constexpr int TB_LINEUP = 0;
inline constexpr int TB_LINEDOWN = 1;
inline constexpr int TB_PAGEUP = 2;
inline constexpr int TB_PAGEDOWN = 3;
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_THUMBTRACK = 5;
inline constexpr int TB_TOP = 6;
inline constexpr int TB_BOTTOM = 7;
inline constexpr int TB_ENDTRACK = 8;

// --- owner draw ---
inline constexpr std::uint32_t ODT_MENU = 1;
inline constexpr std::uint32_t ODT_LISTBOX = 2;
inline constexpr std::uint32_t ODT_COMBOBOX = 3;
inline constexpr std::uint32_t ODT_BUTTON = 4;
inline constexpr std::uint32_t ODT_STATIC = 5;
inline constexpr std::uint32_t ODT_HEADER = 100;
inline constexpr std::uint32_t ODT_TAB = 101;
inline constexpr std::uint32_t ODT_LISTVIEW = 102;
inline constexpr std::uint32_t ODA_DRAWENTIRE = 0x1;
inline constexpr std::uint32_t ODA_SELECT = 0x2;
inline constexpr std::uint32_t ODA_FOCUS = 0x4;
inline constexpr std::uint32_t ODS_SELECTED = 0x0001;
inline constexpr std::uint32_t ODS_GRAYED = 0x0002;
inline constexpr std::uint32_t ODS_DISABLED = 0x0004;
inline constexpr std::uint32_t ODS_CHECKED = 0x0008;
inline constexpr std::uint32_t ODS_FOCUS = 0x0010;
inline constexpr std::uint32_t ODS_DEFAULT = 0x0020;
inline constexpr std::uint32_t ODS_HOTLIGHT = 0x0040;
inline constexpr std::uint32_t ODS_INACTIVE = 0x0080;
inline constexpr std::uint32_t ODS_NOACCEL = 0x0100;
// The item is drawn in the selection field of a combo box, not in its list.
inline constexpr std::uint32_t ODS_COMBOBOXEDIT = 0x1000;

// --- custom draw ---
inline constexpr std::uint32_t CDDS_PREPAINT = 0x1;
inline constexpr std::uint32_t CDDS_POSTPAINT = 0x2;
inline constexpr std::uint32_t CDDS_ITEM = 0x10000;
inline constexpr std::uint32_t CDDS_SUBITEM = 0x20000;
inline constexpr std::uint32_t CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr std::uint32_t CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr LParam CDRF_DODEFAULT = 0x0;
inline constexpr LParam CDRF_NEWFONT = 0x2;
inline constexpr LParam CDRF_SKIPDEFAULT = 0x4;
inline constexpr LParam CDRF_NOTIFYPOSTPAINT = 0x10;
inline constexpr LParam CDRF_NOTIFYITEMDRAW = 0x20;
inline constexpr LParam CDRF_NOTIFYSUBITEMDRAW = 0x20;

// --- control styles ---
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t SS_LEFT = 0x0;
inline constexpr std::uint32_t SS_CENTER = 0x1;
inline constexpr std::uint32_t SS_RIGHT = 0x2;
inline constexpr std::uint32_t SS_ICON = 0x3;
inline constexpr std::uint32_t SS_BITMAP = 0xE;
inline constexpr std::uint32_t SS_OWNERDRAW = 0xD;
inline constexpr std::uint32_t SS_TYPEMASK = 0x1F;
inline constexpr std::uint32_t SS_NOTIFY = 0x100;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000;
inline constexpr std::uint32_t SS_GRAYFRAME = 0x8;

inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr std::uint32_t BS_CHECKBOX = 0x2;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr std::uint32_t BS_3STATE = 0x5;
inline constexpr std::uint32_t BS_AUTO3STATE = 0x6;
inline constexpr std::uint32_t BS_GROUPBOX = 0x7;
inline constexpr std::uint32_t BS_USERBUTTON = 0x8;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr std::uint32_t BS_OWNERDRAW = 0xB;
inline constexpr std::uint32_t BS_TYPEMASK = 0xF;
inline constexpr std::uint32_t BS_LEFTTEXT = 0x20;
inline constexpr std::uint32_t BS_ICON = 0x40;
inline constexpr std::uint32_t BS_BITMAP = 0x80;
inline constexpr std::uint32_t BS_PUSHLIKE = 0x1000;
inline constexpr std::uint32_t BS_FLAT = 0x8000;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
inline constexpr int BST_PUSHED = 4;
inline constexpr int BST_FOCUS = 8;

inline constexpr std::uint32_t ES_LEFT = 0x0;
inline constexpr std::uint32_t ES_CENTER = 0x1;
inline constexpr std::uint32_t ES_RIGHT = 0x2;
inline constexpr std::uint32_t ES_MULTILINE = 0x4;
inline constexpr std::uint32_t ES_UPPERCASE = 0x8;
inline constexpr std::uint32_t ES_LOWERCASE = 0x10;
inline constexpr std::uint32_t ES_PASSWORD = 0x20;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x40;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x80;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x100;
inline constexpr std::uint32_t ES_READONLY = 0x800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;

inline constexpr std::uint32_t CBS_SIMPLE = 0x1;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x2;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
inline constexpr std::uint32_t CBS_OWNERDRAWFIXED = 0x10;
inline constexpr std::uint32_t CBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x40;
inline constexpr std::uint32_t CBS_SORT = 0x100;
inline constexpr std::uint32_t CBS_UPPERCASE = 0x2000;
inline constexpr std::uint32_t CBS_HASSTRINGS = 0x200;
inline constexpr int CB_ERR = -1;

inline constexpr std::uint32_t LBS_NOTIFY = 0x1;
inline constexpr std::uint32_t LBS_SORT = 0x2;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x8;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x10;
inline constexpr std::uint32_t LBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x40;
inline constexpr std::uint32_t LBS_USETABSTOPS = 0x80;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x800;
inline constexpr std::uint32_t LBS_STANDARD = 0x00A00003;
inline constexpr int LB_ERR = -1;

inline constexpr std::uint32_t LVS_REPORT = 0x1;
inline constexpr std::uint32_t LVS_SINGLESEL = 0x4;
inline constexpr std::uint32_t LVS_SHOWSELALWAYS = 0x8;
inline constexpr std::uint32_t LVS_SORTASCENDING = 0x10;
inline constexpr std::uint32_t LVS_SORTDESCENDING = 0x20;
inline constexpr std::uint32_t LVS_EDITLABELS = 0x200;
inline constexpr std::uint32_t LVS_OWNERDATA = 0x1000;
inline constexpr std::uint32_t LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr std::uint32_t LVS_NOSORTHEADER = 0x8000;
inline constexpr std::uint32_t LVS_OWNERDRAWFIXED = 0x400;
// Icon views' alignment; report lists keep it without effect.
inline constexpr std::uint32_t LVS_ALIGNLEFT = 0x800;
inline constexpr std::uint32_t LVS_EX_GRIDLINES = 0x1;
inline constexpr std::uint32_t LVS_EX_CHECKBOXES = 0x4;
inline constexpr std::uint32_t LVS_EX_HEADERDRAGDROP = 0x10;
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x20;
inline constexpr std::uint32_t LVS_EX_ONECLICKACTIVATE = 0x40;
inline constexpr std::uint32_t LVS_EX_TWOCLICKACTIVATE = 0x80;
inline constexpr std::uint32_t LVS_EX_FLATSB = 0x100;  // kept; the scroll bars look as they do
inline constexpr std::uint32_t LVS_EX_UNDERLINEHOT = 0x800;
inline constexpr std::uint32_t LVIS_FOCUSED = 0x1;
inline constexpr std::uint32_t LVIS_SELECTED = 0x2;
inline constexpr std::uint32_t LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr std::uint32_t LVIS_CUT = 0x4;
inline constexpr std::uint32_t LVIS_DROPHILITED = 0x8;
inline constexpr std::uint32_t LVIS_OVERLAYMASK = 0x0F00;
inline constexpr std::uint32_t LVS_TYPEMASK = 0x3;
inline constexpr std::uint32_t LVNI_ALL = 0x0;
inline constexpr std::uint32_t LVNI_FOCUSED = 0x1;
inline constexpr std::uint32_t LVNI_SELECTED = 0x2;
inline constexpr int LVCFMT_LEFT = 0x0;
inline constexpr int LVCFMT_RIGHT = 0x1;
inline constexpr int LVCFMT_CENTER = 0x2;
inline constexpr std::uint32_t LVHT_NOWHERE = 0x1;
inline constexpr std::uint32_t LVHT_ONITEMICON = 0x2;
inline constexpr std::uint32_t LVHT_ONITEMLABEL = 0x4;
inline constexpr std::uint32_t LVHT_ONITEMSTATEICON = 0x8;
inline constexpr std::uint32_t LVHT_ONITEM = 0xE;

inline constexpr std::uint32_t TVS_HASBUTTONS = 0x1;
inline constexpr std::uint32_t TVS_HASLINES = 0x2;
inline constexpr std::uint32_t TVS_LINESATROOT = 0x4;
inline constexpr std::uint32_t TVS_EDITLABELS = 0x8;
inline constexpr std::uint32_t TVS_DISABLEDRAGDROP = 0x10;
inline constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x20;
inline constexpr std::uint32_t TVS_CHECKBOXES = 0x100;
inline constexpr std::uint32_t TVS_INFOTIP = 0x800;
inline constexpr std::uint32_t TVS_FULLROWSELECT = 0x1000;
inline constexpr std::uint32_t TVIS_SELECTED = 0x2;
inline constexpr std::uint32_t TVIS_EXPANDED = 0x20;
inline constexpr std::uint32_t TVIS_DROPHILITED = 0x8;
inline constexpr std::uint32_t TVIS_BOLD = 0x10;
// The state image (1 unchecked, 2 checked, 3 partly checked) in bits 12-15.
inline constexpr std::uint32_t TVIS_STATEIMAGEMASK = 0xF000;
inline constexpr std::uint32_t TVHT_NOWHERE = 0x1;
inline constexpr std::uint32_t TVHT_ONITEMICON = 0x2;
inline constexpr std::uint32_t TVHT_ONITEMLABEL = 0x4;
inline constexpr std::uint32_t TVHT_ONITEM = 0x46;
inline constexpr std::uint32_t TVHT_ONITEMINDENT = 0x8;
inline constexpr std::uint32_t TVHT_ONITEMBUTTON = 0x10;
inline constexpr std::uint32_t TVHT_ONITEMRIGHT = 0x20;
inline constexpr std::uint32_t TVHT_ONITEMSTATEICON = 0x40;
inline constexpr std::uint32_t TVE_COLLAPSE = 0x1;
inline constexpr std::uint32_t TVE_EXPAND = 0x2;
inline constexpr std::uint32_t TVE_TOGGLE = 0x3;

inline constexpr std::uint32_t TCS_BOTTOM = 0x2;
inline constexpr std::uint32_t TCS_BUTTONS = 0x100;
inline constexpr std::uint32_t TCS_OWNERDRAWFIXED = 0x2000;
inline constexpr std::uint32_t PBS_SMOOTH = 0x1;
inline constexpr std::uint32_t PBS_VERTICAL = 0x4;
inline constexpr std::uint32_t UDS_WRAP = 0x1;
inline constexpr std::uint32_t UDS_SETBUDDYINT = 0x2;
inline constexpr std::uint32_t UDS_ALIGNRIGHT = 0x4;
inline constexpr std::uint32_t UDS_ARROWKEYS = 0x20;
inline constexpr std::uint32_t UDS_HORZ = 0x40;
inline constexpr std::uint32_t UDS_NOTHOUSANDS = 0x80;
inline constexpr std::uint32_t TBS_HORZ = 0x0;
inline constexpr std::uint32_t TBS_AUTOTICKS = 0x1;
inline constexpr std::uint32_t TBS_VERT = 0x2;
inline constexpr std::uint32_t TBS_NOTICKS = 0x10;
inline constexpr std::uint32_t SBS_HORZ = 0x0;
inline constexpr std::uint32_t SBS_VERT = 0x1;
inline constexpr std::uint32_t SBS_LEFTALIGN = 0x2;  // a vertical bar at the left of its rectangle
inline constexpr std::uint32_t DTS_UPDOWN = 0x1;
inline constexpr std::uint32_t DTS_SHOWNONE = 0x2;
inline constexpr std::uint32_t DTS_SHORTDATEFORMAT = 0x0;
inline constexpr std::uint32_t DTS_LONGDATEFORMAT = 0x4;
inline constexpr std::uint32_t DTS_TIMEFORMAT = 0x9;
inline constexpr std::uint32_t TTS_ALWAYSTIP = 0x1;
inline constexpr std::uint32_t TTS_NOPREFIX = 0x2;
inline constexpr std::uint32_t ACS_CENTER = 0x1;
inline constexpr std::uint32_t ACS_TRANSPARENT = 0x2;
inline constexpr std::uint32_t ACS_AUTOPLAY = 0x4;

// --- dialog styles ---
inline constexpr std::uint32_t DS_MODALFRAME = 0x80;
inline constexpr std::uint32_t DS_SETFONT = 0x40;
inline constexpr std::uint32_t DS_CENTER = 0x800;
inline constexpr std::uint32_t DS_CONTROL = 0x400;

}  // namespace plat
