#pragma once
// frmSearch, the query dialog, as a presentation model: every control under its name and
// index, one method per user event. The load sequence, the per-type layout, the pickers and
// the output pages work on these objects only; the Qt view mirrors them, the velquist command
// drives them from flags, and the report builders read them.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/controls.h"

namespace vq {

class ctlListMove;

// The nine-page tab control of the dialog.
struct TabControl : Control {
  using Control::Control;
  struct Page {
    std::string caption;
    bool visible = true;
  };
  std::array<Page, 9> pages;
  int current = 0;
  int count() const { return static_cast<int>(pages.size()); }
};

// Page indices, used by number throughout the component.
enum SearchPage : int {
  kPageCustomer = 0,
  kPageWarehouse = 1,
  kPageWarehouseTransfer = 2,
  kPageSupplier = 3,
  kPageCompany = 4,
  kPageGoods = 5,
  kPageOther = 6,
  kPageFields = 7,
  kPageOutput = 8,
};

// Four move buttons of a picker: ">", ">>", "<", "<<".
using PickerButtons = std::array<CommandButton, 4>;

class frmSearch {
 public:
  frmSearch();
  ~frmSearch();
  frmSearch(const frmSearch&) = delete;
  frmSearch& operator=(const frmSearch&) = delete;

  // --- Window ---------------------------------------------------------------------------------
  std::string caption = "查询";
  CommandButton cmdPre{"cmdPre"}, cmdNext{"cmdNext"}, cmdOk{"cmdOk"}, cmdCancel{"cmdCancel"};
  TabControl TabSel{"TabSel"};
  // "ONE": page 0 offers the single shop list; "TWO": the receiving and sending shop lists.
  std::string customerPageMode;
  bool ComboClicked = false;
  bool loaded = false;  // the window is open (load ran), until it unloads

  // --- Page 0: shops --------------------------------------------------------------------------
  std::array<Frame, 7> frmConditons;  // indices 0..6, spread over pages 0, 3, 5, 6, 7, 8
  std::array<Label, 23> Label1;       // the label array, indices 0..22
  DataCombo cboRegion{"cboRegion"}, cboGroup{"cboGroup"}, cbomathod{"cbomathod"}, CboProvince{"CboProvince"},
      CboCity{"CboCity"}, CboFictitiousPerson{"CboFictitiousPerson"}, CboSort{"CboSort"};
  Label Label2{"Label2"}, Label3{"Label3"}, Label42{"Label42"}, Label39{"Label39"}, Label40{"Label40"},
      Label41{"Label41"}, label4{"label4"}, Label5{"Label5"};
  ListBox ListCust{"ListCust"}, listSelCust{"listSelCust"};
  PickerButtons cmdSelect;
  Frame Frame1{"Frame1"}, Frame2{"Frame2"};
  DataCombo cmbArea11{"cmbArea11"}, cmbGroup11{"cmbGroup11"}, cmbMathod11{"cmbMathod11"};
  DataCombo cmbArea12{"cmbArea12"}, cmbGroup12{"cmbGroup12"}, cmbMathod12{"cmbMathod12"};
  Label Label26{"Label26"}, Label27{"Label27"}, Label28{"Label28"}, Label29{"Label29"};
  Label Label33{"Label33"}, Label32{"Label32"}, Label31{"Label31"}, Label30{"Label30"};
  ListBox ListShopTin{"ListShopTin"}, ListShopTinSel{"ListShopTinSel"};
  ListBox ListShopTout{"ListShopTout"}, ListShopToutSel{"ListShopToutSel"};
  PickerButtons cmdSelTinShop, cmdSelToutShop;

  // --- Page 1: warehouses -----------------------------------------------------------------------
  Frame frmWarehouse{"frmWarehouse"};
  DataCombo CboWHregion{"CboWHregion"};
  Label Label13{"Label13"}, Label12{"Label12"};
  ListBox ListWareHouse{"ListWareHouse"}, ListSelWareHouse{"ListSelWareHouse"};
  PickerButtons cmdSelWareHouse;

  // --- Page 2: warehouse transfers --------------------------------------------------------------
  Frame frmWarehouseRec{"frmWarehouseRec"};
  DataCombo DbowhArea{"DbowhArea"};
  Label Label23{"Label23"}, Label24{"Label24"}, Label25{"Label25"};
  ListBox ListWareHouse2{"ListWareHouse2"}, ListTout{"ListTout"}, ListTin{"ListTin"};
  PickerButtons cmdSelWHTout, cmdSelWHTin;

  // --- Page 3: suppliers ------------------------------------------------------------------------
  Label Label18{"Label18"}, Label19{"Label19"}, Label20{"Label20"}, Label21{"Label21"}, Label22{"Label22"};
  ListBox ListSupply{"ListSupply"}, ListSelSupply{"ListSelSupply"};
  PickerButtons cmdSupplySel;
  TextBox TxtPurchaseID{"TxtPurchaseID"}, TxtPurchaseManual_ID{"TxtPurchaseManual_ID"}, TxtSupply_Abv{"TxtSupply_Abv"};

  // --- Page 4: companies ------------------------------------------------------------------------
  Frame Frame3{"Frame3"};
  std::unique_ptr<ctlListMove> ctlCompany;

  // --- Page 5: goods ----------------------------------------------------------------------------
  std::array<DataCombo, 12> cmbProduct;
  TextBox txtFind{"txtFind"};
  Label Label7{"Label7"}, Label6{"Label6"};
  ListBox ListProduct{"ListProduct"}, ListSelProduct{"ListSelProduct"};
  PickerButtons cmdSelect2;

  // --- Page 6: document conditions ----------------------------------------------------------------
  CheckBox chk_DeliverDate{"chk_DeliverDate"}, chk_OrderDate{"chk_OrderDate"}, chk_PostDate{"chk_PostDate"};
  std::array<DatePicker, 2> DTDeliver, DTOrderDate, DTPostDate;
  Label Label8{"Label8"}, Label9{"Label9"}, Label10{"Label10"}, Label11{"Label11"}, Label14{"Label14"}, Label15{"Label15"};
  std::array<OptionButton, 3> OptAuditflag;
  Frame FraInvType{"FraInvType"};
  std::array<OptionButton, 4> OptInvType;
  Label LblInv{"LblInv"};
  ComboBox cboOrderType{"cboOrderType"}, CmbSaleType{"CmbSaleType"};
  DataCombo cmbAuditer{"cmbAuditer"}, cboSaleMan{"cboSaleMan"};
  Label LblOther1{"LblOther1"}, LblOther2{"LblOther2"};
  TextBox txtOther1{"txtOther1"}, txtOther2{"txtOther2"};

  // fraVIP (VIP members)
  Frame fraVIP{"fraVIP"};
  CheckBox ChkBegainDate{"ChkBegainDate"}, ChkExpiredate{"ChkExpiredate"}, ChkBirthYear{"ChkBirthYear"},
      ChkBirthMonth{"ChkBirthMonth"}, ChkBirthDate{"ChkBirthDate"};
  std::array<DatePicker, 2> dtpBegainDate, dtpExpiredate;
  std::array<DatePicker, 4> dtpBirthYear, dtpBirthMonth, dtpBirthDate;  // 0..1 members, 2..3 staff
  TextBox TxtName{"TxtName"}, TxtLeiBie{"TxtLeiBie"}, TxtTel{"TxtTel"}, TxtMobileTel{"TxtMobileTel"},
      TxtInformation{"TxtInformation"};
  std::array<TextBox, 2> TxtVIP, txtDiscount, TxtFrockSize, TxtDownSize, TxtWaistLine;

  // fraBuisnessMan (sales staff)
  Frame fraBuisnessMan{"fraBuisnessMan"};
  CheckBox ChkWorkDate{"ChkWorkDate"}, ChkBirthYear2{"ChkBirthYear2"}, ChkBirthMonth2{"ChkBirthMonth2"},
      ChkBirthDate2{"ChkBirthDate2"};
  std::array<DatePicker, 2> dtpWorkDate;
  TextBox TxtCustomer_IDByBusi{"TxtCustomer_IDByBusi"}, TxtBuisnessManID{"TxtBuisnessManID"},
      TxtBuisnessManName{"TxtBuisnessManName"}, TxtIDCard{"TxtIDCard"};
  ComboBox CmbSex{"CmbSex"};

  // fraCustomer (customers and shops)
  Frame fraCustomer{"fraCustomer"};
  TextBox TxtCustomer_ID{"TxtCustomer_ID"}, TxtAbbrev{"TxtAbbrev"}, TxtCustomer_Na{"TxtCustomer_Na"}, TxtLevel{"TxtLevel"};
  ComboBox CmbRegion{"CmbRegion"}, CmbGroup{"CmbGroup"}, CmbMathod{"CmbMathod"};

  // fraSupply (suppliers)
  Frame fraSupply{"fraSupply"};
  TextBox TxtSupply_No{"TxtSupply_No"}, TxtSupply_Na{"TxtSupply_Na"}, TxtKeyMan{"TxtKeyMan"}, TxtAddress{"TxtAddress"},
      TxtTele1{"TxtTele1"}, TxtZipcode{"TxtZipcode"};

  // --- Page 7: output fields ------------------------------------------------------------------------
  Label Label16{"Label16"}, Label17{"Label17"};
  ListBox ListOutPutFields{"ListOutPutFields"}, ListSelOutPutFileds{"ListSelOutPutFileds"};
  PickerButtons cmdAdd3;
  CommandButton cmdUp{"cmdUp"}, cmdDown{"cmdDown"}, cmddefault{"cmddefault"};
  CheckBox chkSizeFields{"chkSizeFields"};

  // --- Page 8: output type and page set-up ------------------------------------------------------------
  std::array<OptionButton, 4> optOutputType;
  CheckBox chkAddCompany{"chkAddCompany"}, ChkPrintMark{"ChkPrintMark"};
  TextBox txtCol{"txtCol"}, txtTop{"txtTop"}, txtBottom{"txtBottom"}, txtLeft{"txtLeft"}, txtRight{"txtRight"};
  UpDown udCol{"udCol"}, UDTop{"UDTop"}, UDBottom{"UDBottom"}, UDLeft{"UDLeft"}, UDRight{"UDRight"};
  Label Label36{"Label36"}, Label37{"Label37"}, Label35{"Label35"}, Label34{"Label34"};

  // --- Events -----------------------------------------------------------------------------------------
  // The load sequence; an error stops it with the error box and the window opens as far as it got.
  void Form_Load();
  // Closing the window: the selection tables are dropped, errors ignored.
  void Form_Unload();
  void cmdNext_Click();
  void cmdPre_Click();
  void cmdCancel_Click();
  // "确定": raised to the layer that runs reports (the report run is not part of the dialog).
  void cmdOk_Click();
  std::function<void(frmSearch&)> onConfirm;
  // Set by the view or the caller: the window closes (after cancel).
  std::function<void()> onClose;

  // Check boxes whose pickers follow them.
  void chk_DeliverDate_Click();
  void chk_OrderDate_Click();
  void chk_PostDate_Click();
  void checkBoxClicked(CheckBox& box);
  void cmbAuditer_Click();

  // Pickers: the move buttons (index 0 ">", 1 ">>", 2 "<", 3 "<<") and double-clicks.
  void pickerClick(PickerButtons& buttons, int index);
  void listDblClick(ListBox& list);
  void cmdUp_Click();
  void cmdDown_Click();
  void cmddefault_Click();

  // Filter combos: focus entry, a click in the list, focus exit (typed text).
  void comboGotFocus(DataCombo& combo);
  void comboClick(DataCombo& combo);
  void comboLostFocus(DataCombo& combo);
  void txtFind_KeyUp();
  void TxtPurchaseID_LostFocus();

  // Number boxes of page 8: key filter, change rule, up-down buttons.
  bool numberKeyAccepted(char key) const;
  void numberBoxChanged(TextBox& box);
  void upDownClick(UpDown& updown, bool up);

  // Enter in any control moves the focus to the next control in tab order.
  Control* nextInTabOrder(const Control* from) const;

  // --- Rules used by the events, the layout and the builders --------------------------------------------
  void RefreshStepButtons();
  // The picker a button array or list belongs to: its left and right lists.
  struct Picker {
    PickerButtons* buttons;
    ListBox* left;
    ListBox* right;
    int page;
  };
  const std::vector<Picker>& pickers() const { return pickers_; }

  // Every control with its page and frame, in tab order (for the view, the dump and the command).
  struct Placement {
    Control* control;
    int page;         // -1: the window itself
    Control* parent;  // the frame it sits in, or nullptr
  };
  const std::vector<Placement>& placements() const { return placements_; }
  // The control of that name ("OptAuditflag(1)", "txtOther1"), or nullptr.
  Control* findControl(const std::string& qualifiedName) const;
  // The control shows: it, its frames and its page are visible.
  bool showing(const Control& c) const;

  // Page visibility and the shop page mode, as the per-type layout left them.
  bool pageVisible(int page) const { return TabSel.pages[page].visible; }

 private:
  void place(Control& c, int page, Control* parent = nullptr);
  void placeButtons(PickerButtons& b, const char* name, int page, Control* parent);
  void setChecked(CheckBox& box, bool checked);
  DatePicker* pickersOf(CheckBox& box, int& count);
  void refillFor(DataCombo& combo);
  void step(int direction);

  std::vector<Placement> placements_;
  std::vector<Picker> pickers_;
};

// The page layout of the report type: pages hidden and shown, shop page mode, size check box,
// the master-data filter frames.
void ApplyTypeLayout(frmSearch& form);

}  // namespace vq
