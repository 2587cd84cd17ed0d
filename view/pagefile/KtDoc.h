// The page document: the page file of a frame's pages, opened and saved whole through a
// temporary file, the page commands of the frames, and the file commands.
#pragma once

#include "platform/frame/Document.h"

#include <cstdint>
#include <string>

namespace plat {
class Archive;
}
struct PageInfo;

// Strings of the class library's save and load failures.
inline constexpr std::uint32_t IDS_INVALID_FILENAME = 61696;
inline constexpr std::uint32_t IDS_FAILED_TO_SAVE_DOC = 61698;
// DoPageCommand's commands.
inline constexpr std::uint16_t kPageCommandSaveAllowed = 1;
inline constexpr std::uint16_t kPageCommandSave = 2;
inline constexpr std::uint16_t kPageCommandClose = 4;
// Page files larger than this are no page files.
inline constexpr std::uint64_t kMaxPageFileBytes = 64ull << 20;

class CKtDoc : public plat::Document {
public:
    // Pages show their own titles; the document's stays as it is.
    void SetTitle(const std::string&) {}

    // The document's share of the page file: its pages in view order and the first page's
    // frame placement. False when the archive failed or the file was refused; a page count
    // that differs from the document's clears m_bLoadOk and reads nothing more.
    virtual bool Serialize(plat::Archive& ar);

    // Holds data requests back while the pages rebuild, then the chart shown asks for its data;
    // the result is m_bLoadOk. A file that can't be read or is refused leaves the document
    // empty and the file as it was.
    bool onOpenDocument(const std::string& path) override;
    // Reports a failure with the class library's messages; the old file then stays intact.
    bool onSaveDocument(const std::string& path) override;

    // 1 save when allowed, 2 save, 4 close; see the implementation for the results.
    int DoPageCommand(PageInfo* info, std::uint16_t command);

    int m_bLoadOk = 1;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    // The read and the rebuild of the pages, with the data requests held; the result is m_bLoadOk.
    bool LoadWithRequestsHeld(const std::string& path);
};

// The application profile's record of the page files opened and saved (never read).
void WriteLastOpenDoc(const std::string& path);
