// The compile result list: one line per error of a compile, or one line that it passed. While it
// exists it is the engine's error window.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/engine/EngineErrors.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>

namespace formula {

inline constexpr uint32_t kDlgErrorId = 141;
inline constexpr int kIdErrorList = 1104;
inline constexpr const char* kCompilePassed = "公式编译（测试）通过!";

// The editor the errors refer to: its text and a selection in characters.
class CompileErrorTarget {
public:
    virtual ~CompileErrorTarget() = default;
    virtual std::string SourceText() const = 0;
    virtual void SelectRange(int start, int end) = 0;
};

// The character position of a byte offset into the GBK form of a text (the engine counts
// bytes; an editor counts characters). Offsets past the end give the text's length.
int CharPosOfGbkOffset(const std::string& utf8, int byteOffset);

class CDlgError : public COstBaseDialog, public ErrorWindow {
public:
    CDlgError(plat::Window* parent, CompileErrorTarget* editor);
    ~CDlgError() override;

    plat::ListView& List() { return m_list; }
    // Empties the list (before each compile).
    void Clear() { m_list.deleteAllItems(); }
    // One line: an error record, or null for a passed compile.
    void AddLine(const nodErrorInfo* error);

    bool IsWindow() const override { return exists(); }
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

protected:
    bool onInitDialog() override;
    void onSize(uint32_t type, int cx, int cy) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    CompileErrorTarget* m_editor = nullptr;
    plat::ListView m_list;
    plat::ImageList m_images;
};

} // namespace formula
