// Dialog templates declared in code: the dialog's caption, size and font, and its controls
// with kind, id, text, rectangle in dialog units and styles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ControlConstants.h"

namespace plat {

class Window;
class Dialog;
struct Rect;

// A rectangle in dialog units, as resource scripts give it: position and size.
struct DluRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

enum class DlgItemKind {
  Static,
  Picture,
  Button,     // the BS_* style picks push, check, radio, group box or owner draw
  Edit,
  RichEdit,
  ListBox,
  ComboBox,
  ListView,
  TreeView,
  Tab,
  Progress,
  Spin,
  Slider,
  ScrollBar,
  DateTime,
  Animate,
  HotKey,
  Custom,     // made by the item's factory
};

struct DlgItem {
  DlgItemKind kind = DlgItemKind::Static;
  int id = IDC_STATIC;
  std::string text;
  DluRect rect;
  std::uint32_t style = 0;  // control styles; WS_VISIBLE and WS_CHILD are added
  std::uint32_t exStyle = 0;
  // Custom items: creates the control as a child of the dialog at the pixel rectangle.
  std::function<std::unique_ptr<Window>(Dialog& dlg, const Rect& rect, const DlgItem& item)> factory;
};

struct DialogTemplate {
  std::uint32_t id = 0;  // the resource id the Parts name the dialog by
  std::string caption;
  DluRect rect;
  std::uint32_t style = DS_MODALFRAME | 0x00C00000 /*WS_CAPTION*/ | 0x00080000 /*WS_SYSMENU*/;
  std::uint32_t exStyle = 0;
  std::string fontFace = "宋体";
  int fontPointSize = 9;
  std::vector<DlgItem> items;

  // Short forms for declaring the controls.
  DialogTemplate& add(DlgItemKind kind, int id, const std::string& text, DluRect r, std::uint32_t style = 0,
                      std::uint32_t exStyle = 0) {
    DlgItem it;
    it.kind = kind;
    it.id = id;
    it.text = text;
    it.rect = r;
    it.style = style;
    it.exStyle = exStyle;
    items.push_back(std::move(it));
    return *this;
  }
  DialogTemplate& ltext(const std::string& text, int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Static, id, text, r, SS_LEFT | style);
  }
  DialogTemplate& pushButton(const std::string& text, int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Button, id, text, r, BS_PUSHBUTTON | 0x00010000 /*WS_TABSTOP*/ | style);
  }
  DialogTemplate& defPushButton(const std::string& text, int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Button, id, text, r, BS_DEFPUSHBUTTON | 0x00010000 | style);
  }
  DialogTemplate& checkBox(const std::string& text, int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Button, id, text, r, BS_AUTOCHECKBOX | 0x00010000 | style);
  }
  DialogTemplate& radioButton(const std::string& text, int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Button, id, text, r, BS_AUTORADIOBUTTON | style);
  }
  DialogTemplate& groupBox(const std::string& text, int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Button, id, text, r, BS_GROUPBOX | style);
  }
  DialogTemplate& editText(int id, DluRect r, std::uint32_t style = 0) {
    return add(DlgItemKind::Edit, id, {}, r, ES_AUTOHSCROLL | 0x00010000 | style, 0x00000200 /*WS_EX_CLIENTEDGE*/);
  }
  DialogTemplate& comboBox(int id, DluRect r, std::uint32_t style = CBS_DROPDOWN) {
    return add(DlgItemKind::ComboBox, id, {}, r, style | 0x00010000);
  }
};

}  // namespace plat
