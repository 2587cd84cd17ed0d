// The export dialog "导出文件": the file a view is written to.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kDlgDataOutputId = 10273;
inline constexpr int kDlgDataOutputPathEdit = 1001;

class CDataOutput : public plat::Dialog {
public:
    // mode 4: a picture of the view.
    CDataOutput(plat::Window* view, int mode);

    int m_nMode = 0;
    // The chosen path after OK.
    std::string m_strPath;

protected:
    void onOK() override;
};
