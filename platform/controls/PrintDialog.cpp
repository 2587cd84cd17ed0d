// Print setup as a template dialog of our own.
#include "platform/controls/PrintDialog.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"

namespace plat {

namespace {

constexpr int IDC_PRINTER = 1200;
constexpr int IDC_COPIES = 1201;
constexpr int IDC_ALL = 1202;
constexpr int IDC_SELECTION = 1203;
constexpr int IDC_PAGES = 1204;
constexpr int IDC_FROM = 1205;
constexpr int IDC_TO = 1206;

class PrintSetupDialog : public Dialog {
 public:
  PrintSetupDialog(const std::string& caption, bool setupOnly, std::uint32_t flags, const std::string& note,
                   Window* parent)
      : flags_(flags) {
    DialogTemplate t;
    t.caption = caption;
    // The note takes a line under the printer list; everything below moves down by it.
    const int noteHeight = note.empty() ? 0 : 14;
    t.rect = {0, 0, 230, (setupOnly ? 70 : 130) + noteHeight};
    t.ltext("打印机(&P):", IDC_STATIC, {7, 9, 45, 8}).comboBox(IDC_PRINTER, {55, 7, 168, 80}, CBS_DROPDOWNLIST);
    if (!note.empty()) t.ltext(note, IDC_STATIC, {55, 24, 168, 10});
    const int d = noteHeight;
    if (!setupOnly) {
      t.ltext("份数(&C):", IDC_STATIC, {7, 28 + d, 45, 8}).editText(IDC_COPIES, {55, 26 + d, 40, 14}, ES_NUMBER);
      t.groupBox("打印范围", IDC_STATIC, {7, 45 + d, 216, 58});
      t.radioButton("全部(&A)", IDC_ALL, {14, 57 + d, 60, 10}, WS_GROUP | WS_TABSTOP);
      t.radioButton("选定范围(&S)", IDC_SELECTION, {14, 70 + d, 70, 10}, (flags & PD_NOSELECTION) ? WS_DISABLED : 0);
      t.radioButton("页码(&G)", IDC_PAGES, {14, 83 + d, 50, 10}, (flags & PD_NOPAGENUMS) ? WS_DISABLED : 0);
      t.ltext("从:", IDC_STATIC, {70, 84 + d, 12, 8}).editText(IDC_FROM, {84, 82 + d, 30, 12}, ES_NUMBER);
      t.ltext("到:", IDC_STATIC, {120, 84 + d, 12, 8}).editText(IDC_TO, {134, 82 + d, 30, 12}, ES_NUMBER);
    }
    const int y = (setupOnly ? 50 : 110) + d;
    t.defPushButton("确定", IDOK, {118, y, 50, 14}).pushButton("取消", IDCANCEL, {173, y, 50, 14});
    setTemplate(t);
    setParentWindow(parent);
    setupOnly_ = setupOnly;
  }
  std::vector<std::string> printers;
  int printer = 0;
  int copies = 1, from = 1, to = 1, range = 0;

 protected:
  bool onInitDialog() override {
    if (auto* cb = itemAs<ComboBox>(IDC_PRINTER))
      for (const std::string& p : printers) cb->addString(p);
    return Dialog::onInitDialog();
  }
  void doDataExchange(DataExchange& dx) override {
    ddxCBIndex(dx, IDC_PRINTER, printer);
    if (setupOnly_) return;
    ddxText(dx, IDC_COPIES, copies);
    ddvMinMax(dx, IDC_COPIES, copies, 1, 999);
    ddxRadio(dx, IDC_ALL, range);
    ddxText(dx, IDC_FROM, from);
    ddxText(dx, IDC_TO, to);
  }

 private:
  std::uint32_t flags_;
  bool setupOnly_ = false;
};

}  // namespace

PrintDialog::PrintDialog(bool setupOnly, std::uint32_t flags, Window* parent)
    : CommonDialog(parent), setupOnly_(setupOnly), flags_(flags) {
  setTitle(setupOnly ? "打印设置" : "打印");
}

void PrintDialog::setPrinters(const std::vector<std::string>& names, int defaultIndex) {
  printers_ = names;
  if (defaultIndex >= 0 && defaultIndex < int(names.size())) printer_ = names[defaultIndex];
}

void PrintDialog::setPageLimits(int minPage, int maxPage) {
  minPage_ = std::min(minPage, maxPage);
  maxPage_ = std::max(minPage, maxPage);
  from_ = minPage_;
  to_ = maxPage_;
}

void PrintDialog::setAnswer(const std::string& printer, int copies, std::uint32_t range, int fromPage, int toPage) {
  printer_ = printer;
  copies_ = copies;
  flags_ = (flags_ & ~(PD_SELECTION | PD_PAGENUMS)) | (range & (PD_SELECTION | PD_PAGENUMS));
  from_ = fromPage;
  to_ = toPage;
}

bool PrintDialog::accept() {
  if (copies_ < 1) return false;
  if (!printers_.empty() && std::find(printers_.begin(), printers_.end(), printer_) == printers_.end()) return false;
  if (printRange() && (from_ < minPage_ || to_ > maxPage_ || from_ > to_)) {
    messageBox(parentWindow(), "页码超出了文档的页码范围 (" + std::to_string(minPage_) + " - " + std::to_string(maxPage_) + ")。",
               title(), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

bool PrintDialog::runNative() {
  PrintSetupDialog dlg(title(), setupOnly_, flags_, note_, parentWindow());
  dlg.printers = printers_;
  auto it = std::find(printers_.begin(), printers_.end(), printer_);
  dlg.printer = it == printers_.end() ? 0 : int(it - printers_.begin());
  dlg.copies = copies_;
  dlg.from = from_;
  dlg.to = to_;
  dlg.range = printSelection() ? 1 : printRange() ? 2 : 0;
  if (dlg.doModal() != IDOK) return false;
  if (dlg.printer >= 0 && dlg.printer < int(printers_.size())) printer_ = printers_[dlg.printer];
  std::uint32_t range = dlg.range == 1 ? PD_SELECTION : dlg.range == 2 ? PD_PAGENUMS : 0;
  setAnswer(printer_, dlg.copies, range, dlg.from, dlg.to);
  return true;
}

}  // namespace plat
