// Writing a grid to a file: tab-separated text, comma-separated text or a picture of the window.
#include "controls/grid/GridExport.h"

#include "controls/grid/KtGridCtrl.h"

#include "common/BitmapExport.h"
#include "platform/paint/Bitmap.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"

#include <cstdio>

namespace {

constexpr int kExportBitmapKind = 2;
constexpr const char* kExportWriteFailed = "Unable to save grid list";

// A field that holds the separator, a quote or a line break is quoted, its quotes doubled, so
// the columns after it stay in place.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

std::string GridExport::CollectGridText(const char* sep, const char* lineEnd, bool csv)
{
    std::string text;
    for (int row = 0; row < m_grid.m_nRowCount; ++row) {
        for (int col = 0; col < m_grid.m_nColCount; ++col) {
            // As shown: a colour marker written as a sign would make prices negative.
            const std::string cell = m_grid.cellPainter.GetShownText(row, col);
            text += csv ? csvField(cell) : cell;
            // CSV ends the last field with the line end; tab text puts a tab after every cell.
            if (!csv || col + 1 < m_grid.m_nColCount) text += sep;
        }
        text += lineEnd;
    }
    return text;
}

int GridExport::SaveAsText(const std::string& file, int kind)
{
    if (kind == kExportBitmapKind) {
        if (SaveAsBitmap(file)) return 0;
        plat::messageBox(&m_grid, "保存失败", {}, plat::MB_OK);
        return -1;
    }
    if (!plat::writeFileAtomic(file, CollectGridText("\t", "\r\n", false))) {
        plat::messageBox(&m_grid, kExportWriteFailed, {}, plat::MB_OK);
        return 0;
    }
    return 1;
}

bool GridExport::SaveAsCsv(const std::string& file)
{
    if (plat::fileExists(file)) {
        char question[1024];
        std::snprintf(question, sizeof question, "文件\"%s\"已经存在，确定覆盖吗(Y/N)？", file.c_str());
        if (plat::messageBox(&m_grid, question, "提示：", plat::MB_ICONQUESTION | plat::MB_YESNO) != plat::IDYES)
            return false;
    }
    if (!plat::writeFileAtomic(file, CollectGridText(",", "\r\n", true))) {
        plat::messageBox(&m_grid, kExportWriteFailed, {}, plat::MB_OK);
        return false;
    }
    return true;
}

bool GridExport::SaveAsBitmap(const std::string& file)
{
    if (!m_grid.exists()) return false;
    const plat::Rect client = m_grid.clientRect();
    if (client.width() <= 0 || client.height() <= 0) return false;
    plat::Bitmap picture(client.width(), client.height());
    {
        plat::Dc memory;
        const plat::Bitmap old = memory.selectBitmap(picture);
        m_grid.OnDraw(memory);
        memory.selectBitmap(old);
    }
    std::optional<DibBlock> dib = BitmapToDIB(picture, BI_RGB);
    // Saved means the file was written, not merely that a picture was made.
    return dib && SaveDIBToFile(file, &*dib);
}
