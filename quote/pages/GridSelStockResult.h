// The screening result grid the formula library's screening dialog hosts: a quote table whose
// add-to-block action lets the user put the results into a block.
#pragma once

#include "quote/KtGridTable.h"

#include <functional>

class CGridSelStockResult : public CKtGridTable {
public:
    // The block manager's mode for the results.
    static constexpr int kBlockManagerMode = 0xF300F3;
    // Runs the block manager dialog (mode, parent) and gives its answer; the program installs it.
    using BlockDialogRunner = std::function<int(int mode, plat::Window* parent)>;
    static void SetBlockDialogRunner(BlockDialogRunner runner);

    // The block manager, modal, with this grid as parent; 0 without a runner.
    int OnAddToBlock();
};
