#include "platform/frame/Print.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "platform/paint/Dc.h"

namespace plat {

namespace {

QPageSize::PageSizeId paperId(const std::string& paper) {
  if (paper == "A3") return QPageSize::A3;
  if (paper == "A5") return QPageSize::A5;
  if (paper == "Letter") return QPageSize::Letter;
  if (paper == "Legal") return QPageSize::Legal;
  return QPageSize::A4;
}

// The whole paper is the page (no margins), as the views lay their pages out. A PDF holds each
// page once whatever the copies asked for, so they are not written into it.
void applySettings(QPdfWriter& p, const PrintSettings& s) {
  p.setResolution(std::clamp(s.dpi, 36, 1200));
  p.setPageLayout(QPageLayout(QPageSize(paperId(s.paper)),
                              s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  if (!s.docName.empty()) p.setTitle(QString::fromStdString(s.docName));
}

}  // namespace

Size pageSizeInDeviceUnits(const PrintSettings& settings) {
  QPageLayout layout(QPageSize(paperId(settings.paper)),
                     settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
  const QRect r = layout.fullRectPixels(std::clamp(settings.dpi, 36, 1200));
  return Size{r.width(), r.height()};
}

std::vector<std::string> printerNames() { return {kPdfPrinterName}; }

std::string printerNote() {
  const std::vector<std::string> names = printerNames();
  return names.size() == 1 && names.front() == kPdfPrinterName ? "只有 PDF 打印机：打印的内容保存为 PDF 文件。" : "";
}

// --- printer device context ---

struct PrinterDc::Impl {
  std::unique_ptr<QPdfWriter> printer;  // PDF is written with Qt Gui's own writer: no print module at start
  QString outputFile;
  std::unique_ptr<QPainter> painter;
  QImage page;
  std::unique_ptr<Dc> dc;
  Dc idle;  // what dc() hands out outside a job
  int pages = 0;
  bool inPage = false;
  std::string error;
};

PrinterDc::PrinterDc() : d_(std::make_unique<Impl>()) {}

PrinterDc::~PrinterDc() { end(); }

bool PrinterDc::begin(const PrintSettings& settings) {
  end();
  d_->error.clear();
  if (settings.outputFile.empty()) {
    d_->error = "no output file";
    return false;
  }
  d_->outputFile = QString::fromStdString(settings.outputFile);
  d_->printer = std::make_unique<QPdfWriter>(d_->outputFile);
  applySettings(*d_->printer, settings);
  d_->painter = std::make_unique<QPainter>();
  if (!d_->painter->begin(d_->printer.get())) {
    d_->error = "cannot write " + settings.outputFile;
    d_->painter.reset();
    d_->printer.reset();
    return false;
  }
  const Size s = pageSizeInDeviceUnits(settings);
  d_->page = QImage(s.cx, s.cy, QImage::Format_RGB32);
  d_->page.fill(Qt::white);
  d_->dc = std::make_unique<Dc>(d_->page);
  d_->dc->setPrinting(true);
  d_->pages = 0;
  return true;
}

bool PrinterDc::isActive() const { return d_->painter != nullptr; }

Dc& PrinterDc::dc() { return d_->dc ? *d_->dc : d_->idle; }

Size PrinterDc::pageSize() const { return Size{d_->page.width(), d_->page.height()}; }

int PrinterDc::dpi() const { return d_->printer ? d_->printer->resolution() : 0; }

bool PrinterDc::startPage() {
  if (!isActive() || d_->inPage) return false;
  d_->page.fill(Qt::white);
  d_->inPage = true;
  return true;
}

bool PrinterDc::endPage() {
  if (!isActive() || !d_->inPage) return false;
  d_->inPage = false;
  if (d_->pages > 0 && !d_->printer->newPage()) {
    d_->error = "cannot start a page";
    return false;
  }
  d_->painter->drawImage(QPoint(0, 0), d_->page);
  ++d_->pages;
  return true;
}

bool PrinterDc::end() {
  if (!isActive()) return d_->error.empty();
  if (d_->inPage) endPage();
  d_->dc.reset();
  const bool ok = d_->painter->end();
  d_->painter.reset();
  d_->printer.reset();
  if (!ok && d_->error.empty()) d_->error = "the printer did not finish";
  return ok && d_->error.empty();
}

void PrinterDc::abort() {
  const bool active = isActive();
  const QString file = active ? d_->outputFile : QString();
  end();
  if (active && !file.isEmpty()) QFile::remove(file);
}

int PrinterDc::pagesPrinted() const { return d_->pages; }
const std::string& PrinterDc::error() const { return d_->error; }

}  // namespace plat
