// Print setup: printer, copies and page range. The printer list comes from the printing
// layer; the dialog itself is one of ours.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/CommonDialog.h"

namespace plat {

inline constexpr std::uint32_t PD_ALLPAGES = 0x0;
inline constexpr std::uint32_t PD_SELECTION = 0x1;
inline constexpr std::uint32_t PD_PAGENUMS = 0x2;
inline constexpr std::uint32_t PD_NOSELECTION = 0x4;
inline constexpr std::uint32_t PD_NOPAGENUMS = 0x8;
inline constexpr std::uint32_t PD_PRINTSETUP = 0x40;

class PrintDialog : public CommonDialog {
 public:
  explicit PrintDialog(bool setupOnly = false, std::uint32_t flags = PD_ALLPAGES | PD_NOSELECTION, Window* parent = nullptr);

  void setPrinters(const std::vector<std::string>& names, int defaultIndex = 0);
  // A line under the printer list telling what the printers are (empty: none).
  void setPrinterNote(const std::string& note) { note_ = note; }
  const std::string& printerNote() const { return note_; }
  const std::vector<std::string>& printers() const { return printers_; }
  void setPageLimits(int minPage, int maxPage);
  void setAnswer(const std::string& printer, int copies, std::uint32_t range, int fromPage = 0, int toPage = 0);

  std::string printerName() const { return printer_; }
  int copies() const { return copies_; }
  std::uint32_t flags() const { return flags_; }
  bool printAll() const { return (flags_ & (PD_SELECTION | PD_PAGENUMS)) == 0; }
  bool printSelection() const { return flags_ & PD_SELECTION; }
  bool printRange() const { return flags_ & PD_PAGENUMS; }
  int fromPage() const { return from_; }
  int toPage() const { return to_; }

 protected:
  const char* kindName() const override { return "PrintDialog"; }
  bool runNative() override;
  bool accept() override;

 private:
  bool setupOnly_;
  std::uint32_t flags_;
  std::vector<std::string> printers_;
  std::string printer_;
  std::string note_;
  int copies_ = 1;
  int minPage_ = 1, maxPage_ = 9999;
  int from_ = 1, to_ = 1;
};

}  // namespace plat
