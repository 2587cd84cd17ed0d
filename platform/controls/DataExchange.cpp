// Dialog data exchange and validation.
#include "platform/controls/DataExchange.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MessageBox.h"

namespace plat {

namespace {

std::string trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

void refuse(DataExchange& dx, const std::string& text) {
  messageBox(&dx.dialog(), text, {}, MB_OK | MB_ICONEXCLAMATION);
  dx.fail();
}

// The standard message of a text over its length.
std::string maxCharsText(int maxChars) { return "请输入不超过 " + std::to_string(maxChars) + " 个字符。"; }

std::string numberText(double v) {
  QString s = QString::number(v, 'g', 15);
  return s.toStdString();
}

}  // namespace

void DataExchange::fail() {
  failed_ = true;
  if (Window* w = dlg_.item(lastId_)) dlg_.gotoDlgCtrl(w);
}

bool parseDialogInt(const std::string& text, bool isSigned, long* value) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  if (!isSigned && t[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (errno == ERANGE || !end || *end != 0) return false;
  if (value) *value = v;
  return true;
}

bool parseDialogDouble(const std::string& text, double* value) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = plat::strtodC(t.c_str(), &end);
  if (errno == ERANGE || !end || *end != 0 || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

void ddxText(DataExchange& dx, int id, std::string& value) {
  dx.prepareCtrl(id);
  if (dx.saving()) value = dx.dialog().getDlgItemText(id);
  else dx.dialog().setDlgItemText(id, value);
}

void ddxText(DataExchange& dx, int id, long& value) {
  dx.prepareCtrl(id);
  if (!dx.saving()) {
    dx.dialog().setDlgItemText(id, std::to_string(value));
    return;
  }
  long v = 0;
  if (!parseDialogInt(dx.dialog().getDlgItemText(id), true, &v)) return refuse(dx, "请输入一个整数。");
  value = v;
}

void ddxText(DataExchange& dx, int id, int& value) {
  long v = value;
  ddxText(dx, id, v);
  if (dx.failed() || !dx.saving()) return;
  if (v < -2147483647L - 1 || v > 2147483647L) return refuse(dx, "请输入一个整数。");
  value = int(v);
}

void ddxText(DataExchange& dx, int id, unsigned& value) {
  dx.prepareCtrl(id);
  if (!dx.saving()) {
    dx.dialog().setDlgItemText(id, std::to_string(value));
    return;
  }
  long v = 0;
  if (!parseDialogInt(dx.dialog().getDlgItemText(id), false, &v) || v > 4294967295L)
    return refuse(dx, "请输入一个正整数。");
  value = unsigned(v);
}

void ddxText(DataExchange& dx, int id, double& value) {
  dx.prepareCtrl(id);
  if (!dx.saving()) {
    dx.dialog().setDlgItemText(id, numberText(value));
    return;
  }
  double v = 0;
  if (!parseDialogDouble(dx.dialog().getDlgItemText(id), &v)) return refuse(dx, "请输入一个数字。");
  value = v;
}

std::string floatDialogText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", double(value));
  return text;
}

void ddxText(DataExchange& dx, int id, float& value) {
  dx.prepareCtrl(id);
  if (!dx.saving()) {
    dx.dialog().setDlgItemText(id, floatDialogText(value));
    return;
  }
  double v = 0;
  if (!parseDialogDouble(dx.dialog().getDlgItemText(id), &v) || std::fabs(v) > double(FLT_MAX))
    return refuse(dx, "请输入一个数字。");
  value = float(v);
}

void ddxCheck(DataExchange& dx, int id, int& value) {
  dx.prepareCtrl(id);
  if (dx.saving()) value = dx.dialog().isDlgButtonChecked(id);
  else dx.dialog().checkDlgButton(id, value);
}

void ddxCheck(DataExchange& dx, int id, bool& value) {
  int v = value ? BST_CHECKED : BST_UNCHECKED;
  ddxCheck(dx, id, v);
  value = v == BST_CHECKED;
}

void ddxRadio(DataExchange& dx, int firstId, int& index) {
  dx.prepareCtrl(firstId);
  Dialog& d = dx.dialog();
  // The group: firstId's button and the radio buttons after it up to the next WS_GROUP.
  auto items = d.items();
  std::vector<Button*> group;
  bool in = false;
  for (Window* w : items) {
    auto* b = dynamic_cast<Button*>(w);
    if (!in) {
      if (w && int(w->controlId()) == firstId) in = true;
      else continue;
    } else if (w->style() & WS_GROUP) {
      break;
    }
    if (!b) break;
    const std::uint32_t t = b->buttonType();
    if (t != BS_RADIOBUTTON && t != BS_AUTORADIOBUTTON) break;
    group.push_back(b);
  }
  if (dx.saving()) {
    index = -1;
    for (int i = 0; i < int(group.size()); ++i)
      if (group[i]->getCheck() == BST_CHECKED) index = i;
    return;
  }
  for (int i = 0; i < int(group.size()); ++i) group[i]->setCheck(i == index ? BST_CHECKED : BST_UNCHECKED);
}

void ddxCBIndex(DataExchange& dx, int id, int& index) {
  dx.prepareCtrl(id);
  auto* c = dx.dialog().itemAs<ComboBox>(id);
  if (!c) return;
  if (dx.saving()) index = c->getCurSel();
  else c->setCurSel(index);
}

void ddxCBString(DataExchange& dx, int id, std::string& value) {
  dx.prepareCtrl(id);
  auto* c = dx.dialog().itemAs<ComboBox>(id);
  if (!c) return;
  if (dx.saving()) {
    value = c->text();
    return;
  }
  // Loading selects the first item that starts with the text, or puts the text in the edit part.
  if (c->selectString(-1, value) == CB_ERR) c->setText(value);
}

void ddxLBIndex(DataExchange& dx, int id, int& index) {
  dx.prepareCtrl(id);
  auto* l = dx.dialog().itemAs<ListBox>(id);
  if (!l) return;
  if (dx.saving()) index = l->getCurSel();
  else l->setCurSel(index);
}

void ddxLBString(DataExchange& dx, int id, std::string& value) {
  dx.prepareCtrl(id);
  auto* l = dx.dialog().itemAs<ListBox>(id);
  if (!l) return;
  if (dx.saving()) {
    const int i = l->getCurSel();
    value = i >= 0 ? l->getText(i) : std::string();
    return;
  }
  l->setCurSel(l->findString(-1, value));
}

void ddvMinMax(DataExchange& dx, int id, long value, long minValue, long maxValue) {
  if (!dx.saving() || dx.failed()) return;
  dx.prepareCtrl(id);
  if (value >= minValue && value <= maxValue) return;
  refuse(dx, "请输入一个介于 " + std::to_string(minValue) + " 和 " + std::to_string(maxValue) + " 之间的整数。");
}

void ddvMinMax(DataExchange& dx, int id, int value, int minValue, int maxValue) {
  ddvMinMax(dx, id, long(value), long(minValue), long(maxValue));
}

void ddvMinMax(DataExchange& dx, int id, double value, double minValue, double maxValue) {
  if (!dx.saving() || dx.failed()) return;
  dx.prepareCtrl(id);
  if (value >= minValue && value <= maxValue) return;
  refuse(dx, "请输入一个介于 " + numberText(minValue) + " 和 " + numberText(maxValue) + " 之间的数。");
}

void ddvMaxChars(DataExchange& dx, int id, const std::string& value, int maxChars) {
  if (dx.saving()) {
    if (dx.failed()) return;
    dx.prepareCtrl(id);
    if (QString::fromStdString(value).size() <= maxChars) return;
    refuse(dx, maxCharsText(maxChars));
    return;
  }
  // Loading limits what the user can type, as the original's does.
  if (auto* e = dx.dialog().itemAs<Edit>(id)) e->setLimitText(maxChars);
  else if (auto* c = dx.dialog().itemAs<ComboBox>(id)) c->limitText(maxChars);
}

void ddvMaxGbkBytes(DataExchange& dx, int id, const std::string& value, int maxBytes) {
  if (dx.saving()) {
    if (dx.failed()) return;
    dx.prepareCtrl(id);
    if (gbkLength(value) <= std::size_t(std::max(0, maxBytes))) return;
    refuse(dx, maxCharsText(maxBytes));
    return;
  }
  if (auto* e = dx.dialog().itemAs<Edit>(id)) e->setLimitText(maxBytes);
  else if (auto* c = dx.dialog().itemAs<ComboBox>(id)) c->limitText(maxBytes);
}

}  // namespace plat
