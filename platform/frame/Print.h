// Printing: a printer device context that writes PDF, the page size in
// device units and the state of a print job.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {

class Dc;

// The last page of a job whose length is not known before it is printed.
inline constexpr int kUnknownLastPage = 0xFFFF;

// The printers there are: printing writes PDF files here, so one printer.
inline constexpr const char* kPdfPrinterName = "PDF";
std::vector<std::string> printerNames();
// What the print dialogs say about the printers: that printing writes PDF files when that is
// all there is.
std::string printerNote();

struct PrintSettings {
  std::string printer = kPdfPrinterName;
  std::string outputFile;  // the PDF written (printing goes to PDF here)
  int fromPage = 1;
  int toPage = kUnknownLastPage;
  int copies = 1;
  int dpi = 150;  // device units per inch
  bool landscape = false;
  std::string paper = "A4";  // A4, A5, A3, Letter or Legal
  std::string docName;  // the document's name in the job (the PDF's title)
};

// One print job as the view's printing handlers see it.
struct PrintInfo {
  PrintSettings settings;
  bool direct = false;   // no dialog
  bool preview = false;  // drawn for the preview frame
  int minPage = 1;
  int maxPage = kUnknownLastPage;
  int curPage = 1;
  bool continuePrinting = true;
  Rect drawRect;  // the printable page in device units
  void* userData = nullptr;
};

// A printer device context: every page is drawn through a Dc into a page buffer of the page's
// size in device units and goes into the PDF file at endPage.
class PrinterDc {
 public:
  PrinterDc();
  ~PrinterDc();  // ends the job
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;

  bool begin(const PrintSettings& settings);
  bool isActive() const;
  Dc& dc();
  Size pageSize() const;  // device units
  int dpi() const;
  bool startPage();  // a white page
  bool endPage();
  bool end();  // false when the file could not be written
  // Ends the job without keeping it: the output file is removed.
  void abort();
  int pagesPrinted() const;
  const std::string& error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The page size in device units for the paper, orientation and resolution of settings.
Size pageSizeInDeviceUnits(const PrintSettings& settings);

}  // namespace plat
