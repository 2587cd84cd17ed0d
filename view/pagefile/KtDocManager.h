// The application's document manager: the page templates by view-type id, opening pages by
// view type, by page name and by page file, the start page, and the page-file dialog.
#pragma once

#include "host/CommandIds.h"
#include "platform/frame/DocManager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace formula {
struct FormulaParamInfo;
}
namespace plat {
class DocTemplate;
class Document;
}
class PageFrame;

// The quote view's template; -1 as an int.
inline constexpr std::uint16_t kDefaultViewType = 0xFFFF;
// The request of a new quote frame given an instrument.
inline constexpr std::uint32_t IDS_OPEN_TITLE = 61440;
inline constexpr std::uint32_t IDS_CREATE_EMPTY_DOC_FAILED = 61700;

class CKtDocManager : public plat::DocManager {
public:
    // Files the template under the view type (a later one replaces it); null is ignored.
    void AddViewTemplate(std::uint16_t viewType, plat::DocTemplate* docTemplate);
    // The template filed under the view type, or null.
    plat::DocTemplate* FindViewTemplate(std::uint16_t viewType) const;
    const std::vector<std::pair<std::uint16_t, plat::DocTemplate*>>& ViewTypes() const
    {
        return m_viewTypes;
    }

    // The frame of a system page of the view type (reused), else a new one when asked; a view
    // type without a template opens the split page. request points to an int request code.
    PageFrame* OpenViewType(int viewType, int create, const void* instrument, int* request, int ignored = 0);
    // 1 when the page opened; the frame through frame.
    int OpenPageByName(const std::string& name, PageFrame** frame);
    void OpenStartPage();
    // Opens a page file (quoted or not; a shortcut opens its target) as a split page.
    plat::Document* OpenDocumentFile(const std::string& fileName);
    // The page-file dialog, starting in SelfDir/; TRUE on OK with the chosen path in name.
    bool DoPromptFileName(std::string& name, std::uint32_t titleId, std::uint32_t flags, bool open,
                          plat::DocTemplate* docTemplate);

    virtual void OnFileNew();
    virtual void OnFileOpen();

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    PageFrame* FindOrOpenViewFrame(plat::DocTemplate* docTemplate, int viewType, int create,
                                   const void* instrument, int* request);
    std::vector<std::pair<std::uint16_t, plat::DocTemplate*>> m_viewTypes;
};

// The code record the start page builds from "报价类别" (a hexadecimal market word).
formula::FormulaParamInfo BuildStartPageRecord(const std::string& marketHex);
// The path of a page file as given on a command line: one leading quote skipped, cut at the
// next quote, at most 260 characters.
std::string StripPageFileName(const std::string& fileName);

// The application's document manager for the pages that open frames through it; null before
// the application makes one (then nothing opens that way).
CKtDocManager* GetProgramDocManager();
void SetProgramDocManager(CKtDocManager* manager);
