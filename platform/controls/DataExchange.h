// Data exchange between a dialog's controls and its members, with range validation.
#pragma once

#include <string>

namespace plat {

class Dialog;
class Window;

class DataExchange {
 public:
  DataExchange(Dialog& dlg, bool save) : dlg_(dlg), save_(save) {}
  bool saving() const { return save_; }
  Dialog& dialog() { return dlg_; }
  // The control the next validation reports on (the exchange functions set it).
  void prepareCtrl(int id) { lastId_ = id; }
  int lastId() const { return lastId_; }
  // Shows nothing itself: marks the exchange failed and puts the focus on the last control.
  void fail();
  bool failed() const { return failed_; }

 private:
  Dialog& dlg_;
  bool save_;
  bool failed_ = false;
  int lastId_ = 0;
};

// Whole-text integer parse with optional sign and surrounding blanks.
bool parseDialogInt(const std::string& text, bool isSigned, long* value);
bool parseDialogDouble(const std::string& text, double* value);

// Exchange functions: loading writes the member into the control, saving reads it back.
// A text that is not a number shows a message box and fails the exchange.
void ddxText(DataExchange& dx, int id, std::string& value);
void ddxText(DataExchange& dx, int id, int& value);
void ddxText(DataExchange& dx, int id, long& value);
void ddxText(DataExchange& dx, int id, unsigned& value);
void ddxText(DataExchange& dx, int id, double& value);
// Shown with six significant digits ("%.6g"), as the original library shows floats; a text
// that is no number or beyond the float range is refused.
void ddxText(DataExchange& dx, int id, float& value);
std::string floatDialogText(float value);
void ddxCheck(DataExchange& dx, int id, int& value);
void ddxCheck(DataExchange& dx, int id, bool& value);
// Index of the checked radio button of the group that starts at firstId (-1: none).
void ddxRadio(DataExchange& dx, int firstId, int& index);
void ddxCBIndex(DataExchange& dx, int id, int& index);
void ddxCBString(DataExchange& dx, int id, std::string& value);
void ddxLBIndex(DataExchange& dx, int id, int& index);
void ddxLBString(DataExchange& dx, int id, std::string& value);

// Validation (only while saving): out of range shows a message box, fails the exchange and
// puts the focus on the control.
void ddvMinMax(DataExchange& dx, int id, int value, int minValue, int maxValue);
void ddvMinMax(DataExchange& dx, int id, long value, long minValue, long maxValue);
void ddvMinMax(DataExchange& dx, int id, double value, double minValue, double maxValue);
void ddvMaxChars(DataExchange& dx, int id, const std::string& value, int maxChars);
// The same limit counted in GBK bytes (fixed-size fields, file names of a byte limit): the
// control takes maxBytes characters, saving refuses a text longer in GBK with that message.
void ddvMaxGbkBytes(DataExchange& dx, int id, const std::string& value, int maxBytes);

}  // namespace plat
