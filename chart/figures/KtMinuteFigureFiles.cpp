// The time-axis figure's drawings file: its name per instrument and figure, and its body (the
// count, then per drawing object its tool id and its own record).
#include "chart/figures/KtMinuteFigure.h"

#include "chart/CutTechAnalysis.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawToolTable.h"
#include "chart/figures/SerializeFile.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "host/PaneHost.h"

namespace {

// The main K-line figure's file has no name part.
constexpr const char* kDrawFileMainName = "KLINE0";
constexpr const char* kDrawFileSuffix = ".dawline";

} // namespace

std::int32_t CKtMinuteFigure::GetDrawingPeriod() const
{
    if (!m_pParent)
        return -1;
    if (const auto* tech = dynamic_cast<const CCutTechAnalysis*>(m_pParent))
        return tech->Period().code;
    return m_pView ? m_pView->GetPeriod() : -1;
}

std::string CKtMinuteFigure::GetDrawFilePath(const std::string& codeText) const
{
    // Both parts come from outside (codes from the server, names from page files).
    if (!plat::isSafeFileName(codeText))
        return {};
    std::string name = codeText;
    if (m_strFigureName != kDrawFileMainName) {
        if (!plat::isSafeFileName(m_strFigureName))
            return {};
        name += "_" + m_strFigureName;
    }
    if (!plat::isSafeFileName(name + kDrawFileSuffix))
        return {};
    return GetUserDataPath(kFolderSaveDrawInfo) + name + kDrawFileSuffix;
}

std::string CKtMinuteFigure::GetOlderDrawFilePath(const std::string& codeText) const
{
    // Earlier builds put the object id between the indicator's name and the data set's number
    // ("600000_KLINE1310720" for "600000", "600000_VOL1310730" for "600000_VOL0").
    const std::string tag = std::to_string(int(m_cTag));
    if (m_strFigureName.size() <= tag.size() ||
        m_strFigureName.compare(m_strFigureName.size() - tag.size(), tag.size(), tag) != 0)
        return {};
    const std::string older = codeText + "_" + m_strFigureName.substr(0, m_strFigureName.size() - tag.size()) +
                              std::to_string(m_nObjectId) + tag;
    if (!plat::isSafeFileName(older + kDrawFileSuffix))
        return {};
    return GetUserDataPath(kFolderSaveDrawInfo) + older + kDrawFileSuffix;
}

bool CKtMinuteFigure::SerializeDrawLines(StockUserInfo* stock, bool store)
{
    // Only the K-line figure with the fixed id uses the file without the name part.
    if (m_nObjectId != kKLineFigureId && plat::equalsNoCase(m_strFigureName, kDrawFileMainName))
        return false;
    if (!stock && m_pView)
        stock = m_pView->GetCurrentStock();
    if (!stock)
        return false;
    const std::string code = stock->key.codeText();
    if (code.empty())
        return false;
    m_nSavedPeriod = GetDrawingPeriod();
    const std::string path = GetDrawFilePath(code);
    if (path.empty())
        return false;
    m_drawCode = stock->key;
    if (!store && !plat::fileExists(path)) {
        // A file an earlier build wrote under the older name is read once and kept under the
        // new one, so the drawings on it are not lost.
        const std::string older = GetOlderDrawFilePath(code);
        if (older.empty() || !plat::fileExists(older))
            return false;
        const bool read = SerializeFile(*this, older, true);
        if (!m_drawObjects.empty() && SerializeFile(*this, path, false))
            plat::removeFile(older);
        else if (m_drawObjects.empty())
            plat::removeFile(older);
        return read;
    }
    const bool done = SerializeFile(*this, path, !store);
    // Files of instruments without drawings go.
    if (!store && m_drawObjects.empty())
        plat::removeFile(path);
    return done;
}

void CKtMinuteFigure::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(std::int32_t(m_drawObjects.size()));
        const std::int32_t period = GetDrawingPeriod();
        for (const std::unique_ptr<CDrawLine>& object : m_drawObjects) {
            ar.writeI32(object->m_nToolId);
            // Tools the figure can't make again (line-trading lines) are kept by their id alone.
            if (!CreateDrawObj(object->m_nToolId, plat::Rect{}))
                continue;
            object->m_nSavedPeriod = period;
            object->Serialize(ar);
        }
        return;
    }
    std::int32_t count = 0;
    if (!ar.readI32(count))
        return;
    // The count is only a bound: each entry is read from what the file holds.
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t toolId = 0;
        if (!ar.readI32(toolId))
            return;
        std::unique_ptr<CDrawLine> object = CreateDrawObj(toolId, plat::Rect{});
        if (!object)
            continue;
        object->Serialize(ar);
        if (ar.failed())
            return;
        object->SetView(m_pView);
        object->m_nToolId = toolId;
        object->m_pOwnerFigure = this;
        object->BindToData(m_nSavedPeriod, &m_drawCode);
        CDrawLine* added = object.get();
        m_drawObjects.push_back(std::move(object));
        InvalidateInView(added, m_pView);
        plat::Rect rect;
        added->GetRectImpl(&rect);
        added->SetRect(&rect, m_pView);
    }
}
