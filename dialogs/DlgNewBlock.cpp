#include "dialogs/DlgNewBlock.h"

#include "common/blocks/BlockFiles.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/Edit.h"

#include <vector>

namespace {

constexpr plat::DluRect kNewBlockRect{0, 0, 173, 77};
constexpr plat::DluRect kNewBlockLabelRect{10, 10, 150, 10};
constexpr plat::DluRect kNewBlockEditRect{10, 24, 153, 14};
constexpr plat::DluRect kNewFavouriteRect{10, 42, 60, 10};
constexpr plat::DluRect kNewBlockRadioRect{80, 42, 60, 10};
constexpr plat::DluRect kNewFavouriteNoteRect{10, 42, 153, 10};
constexpr plat::DluRect kNewBlockOkRect{32, 56, 50, 14};
constexpr plat::DluRect kNewBlockCancelRect{92, 56, 50, 14};
constexpr const char* kNewDefaultName = "板块";
constexpr const char* kNewCaption = "新建板块";
constexpr const char* kNewHomePageTakenText = "首页版块已存在,请重新输入";
constexpr const char* kNewNameTakenText = "您输入的板块名称与现有的板块名称重复，请重新输入";
// The user blocks, "自选板块" first.
constexpr int kNewUserBlocksKind = 241;

plat::DialogTemplate NewNewBlockTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgNewBlock::kDialogId;
    tpl.caption = "新建名称";
    tpl.rect = kNewBlockRect;
    tpl.ltext("请输入新的名称：", plat::IDC_STATIC, kNewBlockLabelRect);
    tpl.editText(CDlgNewBlock::kNameEditId, kNewBlockEditRect);
    tpl.radioButton("新建自选", CDlgNewBlock::kNewFavouriteRadioId, kNewFavouriteRect);
    tpl.radioButton("新建板块", CDlgNewBlock::kNewBlockRadioId, kNewBlockRadioRect);
    tpl.ltext("注意:自选股必须以\"自选\"二字打头。", CDlgNewBlock::kFavouriteNoteId, kNewFavouriteNoteRect);
    tpl.defPushButton("确认", plat::IDOK, kNewBlockOkRect);
    tpl.pushButton("取消", plat::IDCANCEL, kNewBlockCancelRect);
    return tpl;
}

bool NewIsUserBlock(const std::string& name)
{
    std::vector<std::string> blocks;
    EnumBlocks(kNewUserBlocksKind, &blocks);
    for (const std::string& b : blocks)
        if (b == name) return true;
    return false;
}

} // namespace

CDlgNewBlock::CDlgNewBlock(plat::Window* parent) : COstBaseDialog(NewNewBlockTemplate(), parent) {}

bool CDlgNewBlock::OnInitDialog()
{
    for (int id : {kNewFavouriteRadioId, kNewBlockRadioId, kFavouriteNoteId})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    checkRadioButton(kNewFavouriteRadioId, kNewBlockRadioId, kNewBlockRadioId);
    m_strName = kNewDefaultName;
    updateData(false);
    if (auto* edit = itemAs<plat::Edit>(kNameEditId)) {
        edit->setSel(0, -1);
        gotoDlgCtrl(edit);
    }
    setText(kNewCaption);
    return false;
}

void CDlgNewBlock::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kNameEditId, m_strName);
    // The limit is the block-name rule's, in GBK bytes; the edit takes as many characters.
    plat::ddvMaxGbkBytes(dx, kNameEditId, m_strName, kMaxBlockNameBytes);
}

void CDlgNewBlock::onOK()
{
    const std::string name = getDlgItemText(kNameEditId);
    const char* refusal = nullptr;
    if (name == kHomePageName) refusal = kNewHomePageTakenText;
    else if (NewIsUserBlock(name) || IsMarketTypeName(name) || IsReservedBlockName(name)) refusal = kNewNameTakenText;
    else if (const std::string trimmed(plat::trimWhite(name)); !trimmed.empty() && !IsUsableBlockName(trimmed))
        refusal = kBadBlockNameText;
    if (refusal) {
        BlockMessage(this, refusal, kBlockPromptCaption, plat::MB_ICONINFORMATION);
        return;
    }
    COstBaseDialog::onOK();
}
