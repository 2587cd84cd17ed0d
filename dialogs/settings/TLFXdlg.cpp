// BuildArbitrageFormula's refusals: -1 no formula; -2 an instrument whose name keeps no letter,
// digit, CJK character or "_" once blanks and dots are gone, or whose code is not letters and
// digits; -3 no operator; -4/-5 operand 1/2 without its variable d1/d2 or with other characters
// than letters, digits, CJK, "_", ".", blanks and + - * / ( ); -6 no formula library. Otherwise
// the library's answer: 1 compiled, 0 not.
#include "dialogs/settings/TLFXdlg.h"

#include "host/Messages.h"
#include "common/bindings/ApiCompile.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/settings/ComparePage.h"
#include "dialogs/settings/TechUnion.h"
#include "formula/data/DragDataInfo.h"
#include "formula/engine/Expression.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"

#include <cstdio>

namespace {

constexpr const char* kArbitrageCaption = "套利分析";
constexpr const char* kArbitrageFormula = "TLFX";
constexpr const char* kArbitrageCombination = "套利分析";
constexpr std::uint8_t kArbitrageIndicatorKind = 1;
constexpr int kArbitrageTechKind = 4;
constexpr int kArbitrageIntradayKind = 5;

plat::DialogTemplate ArbitrageTemplate()
{
    using D = CTLFXdlg;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kArbitrageCaption;
    t.rect = {0, 0, 299, 226};
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    t.groupBox("套利分析设置", plat::IDC_STATIC, {7, 7, 285, 58});
    t.ltext("品种1:", plat::IDC_STATIC, {14, 22, 26, 8});
    t.editText(D::kStock1EditId, {42, 20, 180, 13}, plat::ES_READONLY);
    t.pushButton("选择品种", D::kPick1Id, {228, 19, 56, 14});
    t.ltext("品种2:", plat::IDC_STATIC, {14, 42, 26, 8});
    t.editText(D::kStock2EditId, {42, 40, 180, 13}, plat::ES_READONLY);
    t.pushButton("选择品种", D::kPick2Id, {228, 39, 56, 14});
    t.groupBox("数据项目:", plat::IDC_STATIC, {7, 70, 285, 28});
    t.radioButton("开盘", D::kOpenId, {14, 82, 40, 10}, 0x00020000 /*WS_GROUP*/);
    t.radioButton("收盘", D::kCloseId, {70, 82, 40, 10});
    t.radioButton("最高", D::kHighId, {126, 82, 40, 10});
    t.radioButton("最低", D::kLowId, {182, 82, 40, 10});
    t.ltext("数据１:", plat::IDC_STATIC, {14, 108, 30, 8});
    t.editText(D::kOperand1EditId, {46, 106, 70, 13}, 0x00020000);
    t.ltext("运算符:", plat::IDC_STATIC, {122, 108, 30, 8});
    t.comboBox(D::kOperatorComboId, {154, 106, 36, 80}, plat::CBS_DROPDOWNLIST);
    t.ltext("数据２:", plat::IDC_STATIC, {196, 108, 30, 8});
    t.editText(D::kOperand2EditId, {228, 106, 64, 13});
    t.groupBox("分析方法", plat::IDC_STATIC, {7, 126, 285, 28});
    t.radioButton("套利分析", D::kSpreadId, {14, 138, 60, 10}, 0x00020000);
    t.radioButton("叠加显示", D::kOverlayId, {90, 138, 60, 10});
    t.ltext("注意：套利分析时，必须保证本地数据完整性（如果数据不完整，请到数据下载里下载）．", plat::IDC_STATIC,
            {7, 162, 285, 20});
    t.defPushButton("确定", plat::IDOK, {180, 203, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {240, 203, 50, 14});
    return t;
}

bool IsCjk(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF);
}

bool IsNameChar(char32_t c)
{
    return (c < 0x80 && (std::isalnum(int(c)) || c == '_')) || IsCjk(c);
}

// The instrument's variable name: its name without blanks and dots, and without anything the
// formula language would read as more than a name.
std::string VariableName(const StockUserInfo* stock)
{
    std::string name;
    for (char32_t c : plat::utf8ToCodePoints(stock ? stock->GetName() : std::string()))
        if (IsNameChar(c)) name += plat::utf8OfCodePoint(c);
    return name;
}

bool IsPlainCode(const std::string& code)
{
    if (code.empty()) return false;
    for (unsigned char c : code)
        if (!std::isalnum(c)) return false;
    return true;
}

// An operand may hold names, numbers, blanks and arithmetic, nothing that ends or adds a line.
bool IsPlainOperand(const std::string& operand)
{
    for (char32_t c : plat::utf8ToCodePoints(operand))
        if (!IsNameChar(c) && std::u32string_view(U". +-*/()").find(c) == std::u32string_view::npos) return false;
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Format(const char* format, const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d = {})
{
    const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    return out;
}

} // namespace

std::string InstrumentText(const StockUserInfo* stock)
{
    return stock ? GetStockCodeText(stock) + " - " + stock->GetName() : std::string();
}

CTLFXdlg::CTLFXdlg(plat::Window* parent) : COstBaseDialog(ArbitrageTemplate(), parent)
{
    bindControl(int(kStock1EditId), m_editStock1);
    bindControl(int(kStock2EditId), m_editStock2);
    bindControl(int(kOperatorComboId), m_comboOperator);
}

CTLFXdlg::~CTLFXdlg() { destroy(); }

void CTLFXdlg::describeModal(plat::ModalRequest& req) const
{
    req.className = "CTLFXdlg";
    req.templateId = kTemplateId;
    req.caption = kArbitrageCaption;
}

void CTLFXdlg::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxRadio(dx, int(kOpenId), m_nPriceItem);
    plat::ddxRadio(dx, int(kSpreadId), m_nMethod);
}

bool CTLFXdlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    for (const char* op : {"+", "-", "*", "/"}) m_comboOperator.addString(op);
    m_comboOperator.setCurSel(1);
    SetTarget(&m_pStock1, &m_editStock1);
    if (WorkspaceHasFrame())
        if (StockUserInfo* stock = CurrentPageStock(WorkspaceCurrentPage())) {
            m_pStock1 = stock;
            ShowTarget();
        }
    setDlgItemText(kOperand1EditId, "d1");
    setDlgItemText(kOperand2EditId, "d2");
    return true;
}

void CTLFXdlg::SetTarget(StockUserInfo** slot, COstEdit* edit)
{
    m_ppTarget = slot;
    m_pTargetEdit = edit;
}

void CTLFXdlg::ShowTarget()
{
    if (m_pTargetEdit && m_ppTarget && *m_ppTarget) m_pTargetEdit->setText(InstrumentText(*m_ppTarget));
}

bool CTLFXdlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && (id == kPick1Id || id == kPick2Id)) {
        if (id == kPick1Id)
            SetTarget(&m_pStock1, &m_editStock1);
        else
            SetTarget(&m_pStock2, &m_editStock2);
        PickInstrument();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CTLFXdlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData)) return OnDropCode(w, l);
    return COstBaseDialog::onMessage(msg, w, l);
}

void CTLFXdlg::PickInstrument()
{
    if (m_ppTarget && PickOneInstrument(this, *m_ppTarget)) ShowTarget();
}

plat::LParam CTLFXdlg::OnDropCode(plat::WParam, plat::LParam l)
{
    if (!m_pTargetEdit || !m_ppTarget || !l) return 0;
    if (!WorkspaceHasFrame()) return 1;
    const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l);
    const CodeInfo code = CodeInfo::fromBytes(record->code);
    *m_ppTarget = FindStockByCodeInfo(&code, false);
    ShowTarget();
    return 0;
}

int CTLFXdlg::BuildArbitrageText(std::string& text)
{
    text.clear();
    const std::string name1 = VariableName(m_pStock1), name2 = VariableName(m_pStock2);
    const std::string code1 = m_pStock1 ? GetStockCodeText(m_pStock1) : std::string();
    const std::string code2 = m_pStock2 ? GetStockCodeText(m_pStock2) : std::string();
    if (name1.empty() || name2.empty() || !IsPlainCode(code1) || !IsPlainCode(code2)) return -2;
    static const char* const kPriceWords[] = {"open", "close", "HIGH", "low"};
    const std::string price = m_nPriceItem >= 0 && m_nPriceItem < 4 ? kPriceWords[m_nPriceItem] : "close";
    const std::string style = "," + std::to_string(kLineStyle);
    const std::string stockFlag = m_nMethod == 0 ? style : std::string();
    const std::string line1 = Format("%s:\"%s$%s\"%s;\r\n", name1, code1, price, stockFlag);
    const std::string line2 = Format("%s:\"%s$%s\"%s;\r\n", name2, code2, price, stockFlag);
    const int op = m_comboOperator.getCurSel();
    if (op < 0) return -3;
    const std::string oper = m_comboOperator.getLBText(op);
    std::string operand1 = getDlgItemText(kOperand1EditId);
    std::string operand2 = getDlgItemText(kOperand2EditId);
    for (const auto& [operand, variable, refusal] :
         {std::tuple<const std::string&, const char*, int>{operand1, "d1", -4}, {operand2, "d2", -5}}) {
        if (operand.find(variable) == std::string::npos || !IsPlainOperand(operand)) {
            plat::messageBox(this, std::string("请使用默认的变量名\" ") + variable + " \"！");
            return refusal;
        }
    }
    ReplaceAll(operand1, "d1", name1);
    ReplaceAll(operand2, "d2", name2);
    const char* result = m_nMethod == 0 ? "计算结果:%s%s%s;\r\n" : "计算结果:%s%s%s,1073807360;\r\n";
    text = line1 + line2 + Format(result, operand1, oper, operand2);
    return 1;
}

int CTLFXdlg::BuildArbitrageFormula(formula::CExpression* formula)
{
    if (!formula) return -1;
    std::string text;
    const int built = BuildArbitrageText(text);
    if (built < 0) return built;
    CApiCompile* api = BoundApiCompile();
    if (!api) return -6;
    // A text the library refuses must not leave TLFX broken: the previous one is compiled back.
    const std::string previous = formula->GetSource();
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    const int compiled = int(api->OnMessage(std::intptr_t(drag), reinterpret_cast<std::intptr_t>(text.c_str()),
                                            reinterpret_cast<std::intptr_t>(formula)));
    if (compiled <= 0 && !previous.empty())
        if (formula::CExpression* kept = FindFormulaExpression(kArbitrageFormula, kArbitrageIndicatorKind))
            api->OnMessage(std::intptr_t(drag), reinterpret_cast<std::intptr_t>(previous.c_str()),
                           reinterpret_cast<std::intptr_t>(kept));
    return compiled;
}

void CTLFXdlg::OnOK()
{
    if (!updateData(true)) return;
    if (!m_pTargetEdit || !m_pStock1 || !m_pStock2) {
        plat::messageBox(this, "必须选择代码！");
        return;
    }
    formula::CExpression* tlfx = FindFormulaExpression(kArbitrageFormula, kArbitrageIndicatorKind);
    if (!tlfx) {
        plat::messageBox(this, "套利分析公式没有定义！");
        return;
    }
    const int built = BuildArbitrageFormula(tlfx);
    if (built <= 0) {
        plat::messageBox(this, "解析套利分析公式错误 [" + std::to_string(built) + "]");
        return;
    }
    bool frameMissing = false;
    PageAccess* page = OpenComparePage(&frameMissing);
    if (frameMissing) {
        plat::messageBox(this, "套利分析页面不存在！");
        return;
    }
    if (!page) {
        plat::messageBox(this, "打开套利分析页面错误！");
        return;
    }
    const OstWizardData formulaPane(kArbitrageFormula, {});
    OstWizardList panes = ComparePanes(page, kArbitrageCombination, nullptr, formulaPane);
    ShowInPeriod(page, m_pStock1, m_nPeriod);
    GiveCodeList(page, m_ayCodes);
    SendPanesToPage(page, panes);
    // The second instrument joins the K-line pane with the page's own requests.
    RereadChartLines(page);
    COstBaseDialog::OnOK();
}

void RegisterArbitrageOpener()
{
    RegisterDialogOpener("CTLFXdlg", [](DialogRequest& request) {
        auto* access = request.PageAs<PageAccess>();
        PaneHost* page = access ? access->PagePane() : nullptr;
        if (!page || (!page->GetTrendPane(kArbitrageTechKind) && !page->GetTrendPane(kArbitrageIntradayKind)))
            return int(plat::IDCANCEL);
        CTLFXdlg dialog(request.owner);
        dialog.m_nPeriod = page->GetPeriod();
        if (std::vector<StockUserInfo*>* codes = page->GetCodeList(); codes && !codes->empty()) dialog.m_ayCodes = *codes;
        return dialog.DoModal();
    });
}
