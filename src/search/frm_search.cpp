/*
 * Builds the multi-page query dialog and runs its navigation, pickers and number boxes. The
 * constructor sets captions and array indices on the controls and records each one with its page
 * and parent frame through place(); that record order is the tab order. The same records answer
 * lookup by name, tell whether a control is really on screen, and pick the next control to take
 * focus. A table of pickers ties each set of four move buttons to an offered and a chosen list, so
 * button clicks and double-clicks all go through pickerClick(), and RefreshStepButtons() enables
 * the buttons by list contents after each move or page step. Date check boxes switch their picker
 * pairs on and off, and the spacing and margin boxes are clamped by hand edits and up-down clicks.
 */
#include "search/frm_search.h"

#include <cmath>

#include "component/database_routines.h"
#include "component/errors.h"
#include "search/ctl_list_move.h"
#include "search/list_box_operate.h"

namespace vq {
namespace {

// Gives a control its shared array name, its index and a caption; -1 marks a control outside any
// array, and because the caption defaults to empty, a call without one also clears any caption set
// before.
void named(Control& c, const char* name, int index = -1, const char* caption = "") {
  c.name = name;
  c.index = index;
  c.caption = caption;
}

}  // namespace

// The order of the place() calls below is the tab order: place() numbers tabIndex from the count
// of earlier records, so moving a call moves the control in the tab sequence.
frmSearch::frmSearch() : ctlCompany(std::make_unique<ctlListMove>()) {
  static constexpr const char* kPages[] = {"客户/店铺", "仓库", "仓库调拨单", "供应商", "公司", "货品", "其它", "输出字段", "输出类型"};
  for (int p = 0; p < 9; ++p) TabSel.pages[p].caption = kPages[p];
  for (int i = 0; i < 7; ++i) named(frmConditons[i], "frmConditons", i);
  for (int i = 0; i < 23; ++i) named(Label1[i], "Label1", i);
  // These start hidden; showing() and nextInTabOrder() skip them and all their children until they
  // are made visible.
  frmConditons[6].visible = false;
  fraVIP.visible = fraBuisnessMan.visible = fraCustomer.visible = fraSupply.visible = false;

  cmdPre.caption = "< 上一步";
  cmdNext.caption = "下一步 >";
  cmdOk.caption = "确定";
  cmdCancel.caption = "放弃";

  // Page 0, single shop list.
  Frame& shops = frmConditons[0];
  // Page 0 holds two alternative frames, this single shop list and frmConditons[6] with receiving
  // and sending shops; only the visible one takes part in tab order.
  place(shops, 0);
  Label1[0].caption = "区域";
  place(Label1[0], 0, &shops), place(cboRegion, 0, &shops);
  Label2.caption = "组";
  place(Label2, 0, &shops), place(cboGroup, 0, &shops);
  Label3.caption = "经营方式";
  place(Label3, 0, &shops), place(cbomathod, 0, &shops);
  Label42.caption = "省份";
  place(Label42, 0, &shops), place(CboProvince, 0, &shops);
  Label39.caption = "城市";
  place(Label39, 0, &shops), place(CboCity, 0, &shops);
  Label40.caption = "法人";
  place(Label40, 0, &shops), place(CboFictitiousPerson, 0, &shops);
  Label41.caption = "类别";
  place(Label41, 0, &shops), place(CboSort, 0, &shops);
  label4.caption = "店铺";
  place(label4, 0, &shops), place(ListCust, 0, &shops);
  placeButtons(cmdSelect, "cmdSelect", 0, &shops);
  Label5.caption = "已选定的店铺";
  place(Label5, 0, &shops), place(listSelCust, 0, &shops);

  // Page 0, receiving and sending shops.
  Frame& transfer = frmConditons[6];
  place(transfer, 0);
  Frame1.caption = "调入店铺";
  place(Frame1, 0, &transfer);
  Label1[7].caption = "区域", Label26.caption = "组", Label27.caption = "经营方式", Label28.caption = "店铺",
  Label29.caption = "已选定的店铺";
  place(Label1[7], 0, &Frame1), place(cmbArea11, 0, &Frame1), place(Label26, 0, &Frame1), place(cmbGroup11, 0, &Frame1);
  place(Label27, 0, &Frame1), place(cmbMathod11, 0, &Frame1), place(Label28, 0, &Frame1), place(ListShopTin, 0, &Frame1);
  placeButtons(cmdSelTinShop, "cmdSelTinShop", 0, &Frame1);
  place(Label29, 0, &Frame1), place(ListShopTinSel, 0, &Frame1);
  Frame2.caption = "调出店铺";
  place(Frame2, 0, &transfer);
  Label1[8].caption = "区域", Label33.caption = "组", Label32.caption = "经营方式", Label31.caption = "店铺",
  Label30.caption = "已选定的店铺";
  place(Label1[8], 0, &Frame2), place(cmbArea12, 0, &Frame2), place(Label33, 0, &Frame2), place(cmbGroup12, 0, &Frame2);
  place(Label32, 0, &Frame2), place(cmbMathod12, 0, &Frame2), place(Label31, 0, &Frame2), place(ListShopTout, 0, &Frame2);
  placeButtons(cmdSelToutShop, "cmdSelToutShop", 0, &Frame2);
  place(Label30, 0, &Frame2), place(ListShopToutSel, 0, &Frame2);

  // Page 1.
  place(frmWarehouse, 1);
  Label1[1].caption = "区域", Label13.caption = "仓库", Label12.caption = "已选定的仓库";
  place(Label1[1], 1, &frmWarehouse), place(CboWHregion, 1, &frmWarehouse), place(Label13, 1, &frmWarehouse);
  place(ListWareHouse, 1, &frmWarehouse);
  placeButtons(cmdSelWareHouse, "cmdSelWareHouse", 1, &frmWarehouse);
  place(Label12, 1, &frmWarehouse), place(ListSelWareHouse, 1, &frmWarehouse);

  // Page 2.
  place(frmWarehouseRec, 2);
  Label1[2].caption = "区域", Label23.caption = "仓库", Label24.caption = "调出仓库", Label25.caption = "调入仓库";
  place(Label1[2], 2, &frmWarehouseRec), place(DbowhArea, 2, &frmWarehouseRec), place(Label23, 2, &frmWarehouseRec);
  place(ListWareHouse2, 2, &frmWarehouseRec);
  // One offered warehouse list feeds two chosen lists here, each with its own set of move buttons.
  placeButtons(cmdSelWHTout, "cmdSelWHTout", 2, &frmWarehouseRec);
  place(Label24, 2, &frmWarehouseRec), place(ListTout, 2, &frmWarehouseRec);
  placeButtons(cmdSelWHTin, "cmdSelWHTin", 2, &frmWarehouseRec);
  place(Label25, 2, &frmWarehouseRec), place(ListTin, 2, &frmWarehouseRec);

  // Page 3.
  Frame& suppliers = frmConditons[5];
  place(suppliers, 3);
  Label18.caption = "供应商", Label19.caption = "已经选择定的供应商", Label20.caption = "采购单号", Label21.caption = "手工号",
  Label22.caption = "供应商简称";
  place(Label18, 3, &suppliers), place(ListSupply, 3, &suppliers);
  placeButtons(cmdSupplySel, "cmdSupplySel", 3, &suppliers);
  place(Label19, 3, &suppliers), place(ListSelSupply, 3, &suppliers);
  place(Label20, 3, &suppliers), place(TxtPurchaseID, 3, &suppliers);
  place(Label21, 3, &suppliers), place(TxtPurchaseManual_ID, 3, &suppliers);
  place(Label22, 3, &suppliers), place(TxtSupply_Abv, 3, &suppliers);
  TxtPurchaseManual_ID.enabled = TxtSupply_Abv.enabled = false;

  // Page 4.
  place(Frame3, 4);
  // Named before place() so that findControl() can find the mover by this name.
  ctlCompany->name = "ctlCompany";
  place(*ctlCompany, 4, &Frame3);

  // Page 5.
  Frame& goods = frmConditons[1];
  place(goods, 5);
  static constexpr const char* kAttributes[] = {"系列", "类别", "年份", "季节", "品牌", "款型", "面料", "项目", "授权", "上货日期", "性别", "供应商"};
  // Combo i is captioned through Label1[kAttributeLabels[i]]: combo 0 pairs with Label1[21], combo
  // 10 with Label1[11] and the last combo with Label1[22].
  static constexpr int kAttributeLabels[] = {21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 22};
  for (int i = 0; i < 12; ++i) {
    named(cmbProduct[i], "cmbProduct", i);
    Label& l = Label1[kAttributeLabels[i]];
    l.caption = kAttributes[i];
    place(l, 5, &goods), place(cmbProduct[i], 5, &goods);
  }
  Label7.caption = "货品", Label6.caption = "已选定的货品";
  place(txtFind, 5, &goods), place(Label7, 5, &goods), place(ListProduct, 5, &goods);
  placeButtons(cmdSelect2, "cmdSelect2", 5, &goods);
  place(Label6, 5, &goods), place(ListSelProduct, 5, &goods);

  // Page 6, document conditions.
  Frame& doc = frmConditons[2];
  place(doc, 6);
  // Binds each document date range to its check box, its two pickers and its from/to labels, so
  // captions, names and placement are done in one loop; both pickers share one array name with
  // indices 0 and 1.
  struct Range {
    CheckBox* box;
    const char* caption;
    std::array<DatePicker, 2>* pickers;
    const char* pickerName;
    Label* from;
    Label* to;
  };
  Range ranges[] = {{&chk_DeliverDate, "交货日期", &DTDeliver, "DTDeliver", &Label8, &Label9},
                    {&chk_OrderDate, "定货日期", &DTOrderDate, "DTOrderDate", &Label10, &Label11},
                    {&chk_PostDate, "审核日期", &DTPostDate, "DTPostDate", &Label14, &Label15}};
  for (Range& r : ranges) {
    r.box->caption = r.caption;
    r.from->caption = "从";
    r.to->caption = "到";
    place(*r.box, 6, &doc);
    named((*r.pickers)[0], r.pickerName, 0);
    named((*r.pickers)[1], r.pickerName, 1);
    place(*r.from, 6, &doc), place((*r.pickers)[0], 6, &doc), place(*r.to, 6, &doc), place((*r.pickers)[1], 6, &doc);
  }
  Label1[3].caption = "审核标志";
  place(Label1[3], 6, &doc);
  static constexpr const char* kAudit[] = {"全部", "已审核", "未审核"};
  for (int i = 0; i < 3; ++i) {
    named(OptAuditflag[i], "OptAuditflag", i, kAudit[i]);
    place(OptAuditflag[i], 6, &doc);
  }
  OptAuditflag[0].value = true;
  FraInvType.caption = "";
  place(FraInvType, 6, &doc);
  LblInv.caption = "单据类型";
  place(LblInv, 6, &FraInvType);
  static constexpr const char* kInv[] = {"全部", "批发出货", "配货出货", "其它"};
  for (int i = 0; i < 4; ++i) {
    named(OptInvType[i], "OptInvType", i, kInv[i]);
    place(OptInvType[i], 6, &FraInvType);
  }
  OptInvType[0].value = true;
  OptInvType[3].visible = false;
  Label1[4].caption = "定单类型";
  place(Label1[4], 6, &doc), place(cboOrderType, 6, &doc);
  cboOrderType.style = CmbSaleType.style = ComboBox::Style::DropDownList;
  Label1[10].caption = "销售方式";
  place(Label1[10], 6, &doc), place(CmbSaleType, 6, &doc);
  Label1[10].visible = CmbSaleType.visible = false;
  Label1[5].caption = "审核人编号";
  place(Label1[5], 6, &doc), place(cmbAuditer, 6, &doc);
  Label1[6].caption = "业务员编号";
  place(Label1[6], 6, &doc), place(cboSaleMan, 6, &doc);
  LblOther1.caption = "收货单号", LblOther2.caption = "采购单号";
  place(LblOther1, 6, &doc), place(txtOther1, 6, &doc), place(LblOther2, 6, &doc), place(txtOther2, 6, &doc);
  for (auto* arr : {&DTDeliver, &DTOrderDate, &DTPostDate})
    for (DatePicker& p : *arr) p.enabled = false;  // they follow their check boxes

  // Page 6, VIP members.
  place(fraVIP, 6);
  // Names the pickers name[i0] and name[i0+1] with one display format and leaves them disabled
  // until checkBoxClicked() sees the box checked; i0 lets the staff frame use elements 2 and 3 of
  // the same arrays as the VIP frame.
  auto dateRow = [&](Frame& f, CheckBox& box, const char* caption, DatePicker& a, DatePicker& b, const char* name,
                     int i0, const char* format) {
    box.caption = caption;
    named(a, name, i0), named(b, name, i0 + 1);
    a.format = b.format = format;
    a.enabled = b.enabled = false;
    place(box, 6, &f), place(a, 6, &f), place(b, 6, &f);
  };
  dateRow(fraVIP, ChkBegainDate, "发卡日期:", dtpBegainDate[0], dtpBegainDate[1], "dtpBegainDate", 0, "yyyy-MM-dd");
  dateRow(fraVIP, ChkExpiredate, "失效日期:", dtpExpiredate[0], dtpExpiredate[1], "dtpExpiredate", 0, "yyyy-MM-dd");
  dateRow(fraVIP, ChkBirthYear, "生日年份:", dtpBirthYear[0], dtpBirthYear[1], "dtpBirthYear", 0, "yyyy");
  dateRow(fraVIP, ChkBirthMonth, "生日月份:", dtpBirthMonth[0], dtpBirthMonth[1], "dtpBirthMonth", 0, "MM");
  dateRow(fraVIP, ChkBirthDate, "出生日期:", dtpBirthDate[0], dtpBirthDate[1], "dtpBirthDate", 0, "MM-dd");
  auto text = [&](Frame& f, TextBox& t, const char* caption) {
    t.caption = caption;
    place(t, 6, &f);
  };
  text(fraVIP, TxtName, "姓名:");
  // Two text boxes under one name with indices 0 and 1, both given the same caption.
  auto pair = [&](Frame& f, std::array<TextBox, 2>& t, const char* name, const char* caption) {
    named(t[0], name, 0, caption), named(t[1], name, 1, caption);
    place(t[0], 6, &f), place(t[1], 6, &f);
  };
  pair(fraVIP, TxtVIP, "TxtVIP", "卡号:");
  text(fraVIP, TxtLeiBie, "类别:");
  pair(fraVIP, txtDiscount, "txtDiscount", "折扣:");
  pair(fraVIP, TxtFrockSize, "TxtFrockSize", "上衣尺寸:");
  pair(fraVIP, TxtDownSize, "TxtDownSize", "下衣尺寸:");
  pair(fraVIP, TxtWaistLine, "TxtWaistLine", "腰围:");
  text(fraVIP, TxtTel, "电话:");
  text(fraVIP, TxtMobileTel, "手机:");
  text(fraVIP, TxtInformation, "资料:");

  // Page 6, sales staff.
  place(fraBuisnessMan, 6);
  dateRow(fraBuisnessMan, ChkWorkDate, "入职日期:", dtpWorkDate[0], dtpWorkDate[1], "dtpWorkDate", 0, "yyyy-MM-dd");
  // These rows reuse elements 2 and 3 of the VIP picker arrays; pickersOf() keeps the matching +2
  // offsets for ChkBirthYear2, ChkBirthMonth2 and ChkBirthDate2, so both places must change
  // together.
  dateRow(fraBuisnessMan, ChkBirthYear2, "生日年份:", dtpBirthYear[2], dtpBirthYear[3], "dtpBirthYear", 2, "yyyy");
  dateRow(fraBuisnessMan, ChkBirthMonth2, "生日月份:", dtpBirthMonth[2], dtpBirthMonth[3], "dtpBirthMonth", 2, "MM");
  dateRow(fraBuisnessMan, ChkBirthDate2, "出生日期:", dtpBirthDate[2], dtpBirthDate[3], "dtpBirthDate", 2, "MM-dd");
  text(fraBuisnessMan, TxtCustomer_IDByBusi, "店铺编号:");
  text(fraBuisnessMan, TxtBuisnessManID, "营业员编号:");
  text(fraBuisnessMan, TxtBuisnessManName, "营业员姓名:");
  CmbSex.caption = "性别:";
  CmbSex.style = ComboBox::Style::DropDownList;
  place(CmbSex, 6, &fraBuisnessMan);
  text(fraBuisnessMan, TxtIDCard, "身份证:");

  // Page 6, customers and shops.
  place(fraCustomer, 6);
  text(fraCustomer, TxtCustomer_ID, "店铺编号:");
  text(fraCustomer, TxtAbbrev, "店铺简称:");
  text(fraCustomer, TxtCustomer_Na, "店铺名称:");
  for (auto [box, caption] : {std::pair{&CmbRegion, "区域:"}, {&CmbGroup, "组:"}, {&CmbMathod, "经营方式:"}}) {
    box->caption = caption;
    box->style = ComboBox::Style::DropDownList;
    place(*box, 6, &fraCustomer);
  }
  text(fraCustomer, TxtLevel, "级别:");

  // Page 6, suppliers.
  place(fraSupply, 6);
  text(fraSupply, TxtSupply_No, "供应商编号:");
  text(fraSupply, TxtSupply_Na, "名称:");
  text(fraSupply, TxtKeyMan, "联系人:");
  text(fraSupply, TxtAddress, "地址:");
  text(fraSupply, TxtTele1, "电话一:");
  text(fraSupply, TxtZipcode, "邮编:");

  // Page 7.
  Frame& fields = frmConditons[3];
  place(fields, 7);
  Label16.caption = "输出字段", Label17.caption = "已选定的字段";
  place(Label16, 7, &fields), place(ListOutPutFields, 7, &fields);
  placeButtons(cmdAdd3, "cmdAdd3", 7, &fields);
  place(Label17, 7, &fields), place(ListSelOutPutFileds, 7, &fields);
  cmdUp.caption = "↑", cmdDown.caption = "↓";
  place(cmdUp, 7, &fields), place(cmdDown, 7, &fields);
  chkSizeFields.caption = "包括尺码字段";
  // Value 1 is the checked state, so size fields are included unless the user clears the box.
  chkSizeFields.value = 1;
  place(chkSizeFields, 7, &fields);
  cmddefault.caption = "设成预设输出栏位";
  place(cmddefault, 7, &fields);

  // Page 8.
  Frame& output = frmConditons[4];
  place(output, 8);
  static constexpr const char* kOutputs[] = {"预览", "Excel", "直接打印", "DBF"};
  for (int i = 0; i < 4; ++i) {
    named(optOutputType[i], "optOutputType", i, kOutputs[i]);
    place(optOutputType[i], 8, &output);
  }
  optOutputType[0].value = true;
  optOutputType[3].visible = false;
  chkAddCompany.caption = "标题加上公司名称";
  ChkPrintMark.caption = "打印箱唛";
  // SetConditionCaptions() may show this option for some report types.
  ChkPrintMark.visible = false;
  place(chkAddCompany, 8, &output), place(ChkPrintMark, 8, &output);
  struct Number {
    Label* label;
    const char* caption;
    TextBox* box;
    UpDown* updown;
    int max, step;
  };
  // The limits 9 and 5000 are repeated in numberBoxChanged(), which tells txtCol apart by its
  // address; change both together.
  Number numbers[] = {{&Label1[9], "栏间间距(个字符)", &txtCol, &udCol, 9, 1},
                      {&Label36, "顶边距:", &txtTop, &UDTop, 5000, 10},
                      {&Label37, "底边距:", &txtBottom, &UDBottom, 5000, 10},
                      {&Label35, "左边距:", &txtLeft, &UDLeft, 5000, 10},
                      {&Label34, "右边距:", &txtRight, &UDRight, 5000, 10}};
  for (Number& n : numbers) {
    n.label->caption = n.caption;
    n.updown->min = 0, n.updown->max = n.max, n.updown->increment = n.step;
    // upDownClick() finds the text box again by this name through findControl(), which searches
    // only placed controls; the box is placed on the next line.
    n.updown->buddy = n.box->name;
    place(*n.label, 8, &output), place(*n.box, 8, &output), place(*n.updown, 8, &output);
  }

  // The window's own buttons, after the pages in tab order.
  place(cmdPre, -1), place(cmdNext, -1), place(cmdOk, -1), place(cmdCancel, -1);

  // Each picker holds its button set, its offered (left) list, its chosen (right) list and its
  // page; ListWareHouse2 is the left list of two pickers, one per chosen warehouse list.
  pickers_ = {{&cmdSelect, &ListCust, &listSelCust, 0},           {&cmdSelTinShop, &ListShopTin, &ListShopTinSel, 0},
              {&cmdSelToutShop, &ListShopTout, &ListShopToutSel, 0}, {&cmdSelWareHouse, &ListWareHouse, &ListSelWareHouse, 1},
              {&cmdSelWHTout, &ListWareHouse2, &ListTout, 2},       {&cmdSelWHTin, &ListWareHouse2, &ListTin, 2},
              {&cmdSupplySel, &ListSupply, &ListSelSupply, 3},      {&cmdSelect2, &ListProduct, &ListSelProduct, 5},
              {&cmdAdd3, &ListOutPutFields, &ListSelOutPutFileds, 7}};
  for (const Picker& p : pickers_) p.left->multiSelect = p.right->multiSelect = true;
}

frmSearch::~frmSearch() = default;

void frmSearch::place(Control& c, int page, Control* parent) {
  // tabIndex is the 0-based position of the record; a control placed twice keeps the later index
  // but has two records, and findControl() and showing() use the first.
  c.tabIndex = static_cast<int>(placements_.size());
  placements_.push_back({&c, page, parent});
}

// Button k gets index k and the caption ">", ">>", "<", "<<" in that order; pickerClick() relies
// on it, moving right for 0 and 1 and left for 2 and 3.
void frmSearch::placeButtons(PickerButtons& b, const char* name, int page, Control* parent) {
  static constexpr const char* kCaptions[] = {">", ">>", "<", "<<"};
  for (int i = 0; i < 4; ++i) {
    named(b[i], name, i, kCaptions[i]);
    place(b[i], page, parent);
  }
}

// Linear search over placed controls, first match wins; TabSel is never placed, so its name is
// checked separately, and any other unknown name gives nullptr.
Control* frmSearch::findControl(const std::string& qualifiedName) const {
  for (const Placement& p : placements_)
    if (p.control->qualifiedName() == qualifiedName) return p.control;
  if (qualifiedName == "TabSel") return const_cast<TabControl*>(&TabSel);
  return nullptr;
}

// A placed control shows only when it, its page tab and every frame up its parent chain are
// visible; each parent's own parent comes from its record (the last one if placed twice), and a
// parent with no record ends the walk. A control never placed falls back to its own visible flag.
bool frmSearch::showing(const Control& c) const {
  for (const Placement& p : placements_) {
    if (p.control != &c) continue;
    if (!c.visible) return false;
    if (p.page >= 0 && !TabSel.pages[p.page].visible) return false;
    for (const Control* parent = p.parent; parent;) {
      if (!parent->visible) return false;
      const Control* up = nullptr;
      for (const Placement& q : placements_)
        if (q.control == parent) up = q.parent;
      parent = up;
    }
    return true;
  }
  return c.visible;
}

// Starts after the last record of `from`, or at record 0 when `from` is null or unplaced, and
// wraps around once; with 10 records and `from` at record 9 the search begins at record 0. Frames
// and labels never take focus, and nullptr means nothing qualified.
Control* frmSearch::nextInTabOrder(const Control* from) const {
  size_t start = 0;
  for (size_t i = 0; i < placements_.size(); ++i)
    if (placements_[i].control == from) start = i + 1;
  for (size_t k = 0; k < placements_.size(); ++k) {
    const Placement& p = placements_[(start + k) % placements_.size()];
    bool onPage = p.page < 0 || p.page == TabSel.current;
    if (onPage && p.control->enabled && showing(*p.control) && !dynamic_cast<Frame*>(p.control) &&
        !dynamic_cast<Label*>(p.control))
      return p.control;
  }
  return nullptr;
}

// --- Step navigation ------------------------------------------------------------------------------

void frmSearch::RefreshStepButtons() {
  // Pages past 7 leave both step buttons as they were.
  int page = TabSel.current;
  if (page == 0) cmdNext.enabled = true, cmdPre.enabled = false;
  else if (page >= 1 && page <= 6) cmdNext.enabled = cmdPre.enabled = true;
  else if (page == 7) cmdPre.enabled = true, cmdNext.enabled = false;
  // ">" and ">>" are enabled only while the offered list has entries, "<" and "<<" only while the
  // chosen list has; the two flags let a caller skip one side, though every call here passes true
  // for both.
  auto manage = [](PickerButtons& b, const ListBox& left, const ListBox& right, bool leftRule, bool rightRule) {
    if (leftRule) b[0].enabled = b[1].enabled = left.listCount() > 0;
    if (rightRule) b[2].enabled = b[3].enabled = right.listCount() > 0;
  };
  // Only the button sets of the shop layout named by customerPageMode are managed: "ONE" for the
  // single list, "TWO" for receiving and sending shops; any other value manages neither.
  if (pageVisible(0) && customerPageMode == "ONE") manage(cmdSelect, ListCust, listSelCust, true, true);
  if (pageVisible(0) && customerPageMode == "TWO") {
    manage(cmdSelTinShop, ListShopTin, ListShopTinSel, true, true);
    manage(cmdSelToutShop, ListShopTout, ListShopToutSel, true, true);
  }
  if (pageVisible(1)) manage(cmdSelWareHouse, ListWareHouse, ListSelWareHouse, true, true);
  if (pageVisible(2)) {
    manage(cmdSelWHTout, ListWareHouse2, ListTout, true, true);
    manage(cmdSelWHTin, ListWareHouse2, ListTin, true, true);
  }
  if (pageVisible(3)) manage(cmdSupplySel, ListSupply, ListSelSupply, true, true);
  if (pageVisible(5)) manage(cmdSelect2, ListProduct, ListSelProduct, true, true);
  if (pageVisible(7)) manage(cmdAdd3, ListOutPutFields, ListSelOutPutFileds, true, true);
}

void frmSearch::step(int direction) {
  try {
    // Walks from the neighbouring page in `direction` to the first visible tab; if none is found
    // before either end, the current page stays. At page 4 with pages 5 and 6 hidden, Next lands
    // on page 7.
    for (int p = TabSel.current + direction; p >= 0 && p < TabSel.count(); p += direction) {
      if (TabSel.pages[p].visible) {
        TabSel.current = p;
        break;
      }
    }
    // Runs even when the page did not change, so the picker buttons still follow the list
    // contents.
    RefreshStepButtons();
  } catch (...) {
    // Stepping between pages never fails visibly.
  }
}

void frmSearch::cmdNext_Click() { step(+1); }
void frmSearch::cmdPre_Click() { step(-1); }

void frmSearch::cmdOk_Click() {
  // With no handler set, OK does nothing; nothing here closes the dialog.
  if (onConfirm) onConfirm(*this);
}

// --- Check boxes and their pickers ---------------------------------------------------------------

DatePicker* frmSearch::pickersOf(CheckBox& box, int& count) {
  // count is set to 2 first and reset to 0 only when the box matches none; the result points at
  // two consecutive pickers and must be read together with count.
  count = 2;
  if (&box == &chk_DeliverDate) return DTDeliver.data();
  if (&box == &chk_OrderDate) return DTOrderDate.data();
  if (&box == &chk_PostDate) return DTPostDate.data();
  if (&box == &ChkBegainDate) return dtpBegainDate.data();
  if (&box == &ChkExpiredate) return dtpExpiredate.data();
  if (&box == &ChkBirthYear) return dtpBirthYear.data();
  if (&box == &ChkBirthMonth) return dtpBirthMonth.data();
  if (&box == &ChkBirthDate) return dtpBirthDate.data();
  if (&box == &ChkWorkDate) return dtpWorkDate.data();
  // The second birth boxes map to elements 2 and 3 of the shared arrays, the indices the
  // constructor gave those pickers.
  if (&box == &ChkBirthYear2) return dtpBirthYear.data() + 2;
  if (&box == &ChkBirthMonth2) return dtpBirthMonth.data() + 2;
  if (&box == &ChkBirthDate2) return dtpBirthDate.data() + 2;
  count = 0;
  return nullptr;
}

void frmSearch::checkBoxClicked(CheckBox& box) {
  int count = 0;
  DatePicker* pickers = pickersOf(box, count);
  // The pickers are enabled only at value 1; any other value disables the pair, and a box with no
  // pickers changes nothing.
  for (int i = 0; i < count; ++i) pickers[i].enabled = box.value == 1;
}

void frmSearch::setChecked(CheckBox& box, bool checked) {
  box.value = checked ? 1 : 0;
  checkBoxClicked(box);  // a box set from code behaves as if clicked
}

void frmSearch::chk_DeliverDate_Click() { checkBoxClicked(chk_DeliverDate); }
void frmSearch::chk_OrderDate_Click() { checkBoxClicked(chk_OrderDate); }
void frmSearch::chk_PostDate_Click() { checkBoxClicked(chk_PostDate); }
void frmSearch::cmbAuditer_Click() { cmbAuditer.setText(trimmed(cmbAuditer.text())); }

// --- Pickers --------------------------------------------------------------------------------------

void frmSearch::pickerClick(PickerButtons& buttons, int index) {
  // The first picker owning `buttons` is used; an unknown set or an index outside 0..3 moves
  // nothing and leaves the step buttons as they were.
  for (const Picker& p : pickers_) {
    if (p.buttons != &buttons) continue;
    switch (index) {
      case 0: MoveSelectedItems(*p.left, *p.right); break;
      case 1: MoveAllItems(*p.left, *p.right); break;
      case 2: MoveSelectedItems(*p.right, *p.left); break;
      case 3: MoveAllItems(*p.right, *p.left); break;
      default: return;
    }
    // A move can empty or fill a list, which changes which move buttons may be enabled.
    RefreshStepButtons();
    return;
  }
}

void frmSearch::listDblClick(ListBox& list) {
  // The first picker naming `list` decides: as its offered list it acts like ">", as its chosen
  // list like "<"; a list in no picker does nothing.
  for (Picker& p : pickers_) {
    // The transfer warehouse list feeds two chosen lists, so a double-click there does nothing.
    if (p.left == &list && &list != &ListWareHouse2) return pickerClick(*p.buttons, 0);
    if (p.right == &list) return pickerClick(*p.buttons, 2);
  }
}

void frmSearch::cmdUp_Click() { MoveItemUp(ListSelOutPutFileds); }
void frmSearch::cmdDown_Click() { MoveItemDown(ListSelOutPutFileds); }

// --- Number boxes -------------------------------------------------------------------------------

bool frmSearch::numberKeyAccepted(char key) const {
  // Only digits, backspace, space and '.' pass, so a minus sign and letters are refused at the
  // keyboard.
  return (key >= '0' && key <= '9') || key == '\b' || key == ' ' || key == '.';
}

namespace {

// The leading number of a text, blanks ignored; empty text is 0.
double leadingNumber(const std::string& text) {
  // Blanks are removed first, so "1 2" reads as 12; std::stod then takes the longest leading
  // number and ignores the rest ("12abc" gives 12), while empty text, text without a leading
  // number or a value out of double range throws and yields 0.
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  size_t used = 0;
  try {
    return std::stod(t, &used);
  } catch (...) {
    return 0;
  }
}

struct Limits {
  int max, step;
};

}  // namespace

void frmSearch::numberBoxChanged(TextBox& box) {
  // These match the up-down maxima set in the constructor: 9 for column spacing, 5000 for each
  // margin.
  int max = &box == &txtCol ? 9 : 5000;
  // Text within range stays as typed, fractions included; only an out-of-range value is rewritten,
  // so "7000" in a margin box becomes "5000" and "15" in txtCol becomes "9".
  double v = leadingNumber(box.text);
  if (v > max) box.text = std::to_string(max);
  else if (v < 0) box.text = "0";
}

void frmSearch::upDownClick(UpDown& updown, bool up) {
  // The buddy is found by name among placed controls; if it is missing or not a text box, the
  // click does nothing.
  TextBox* box = dynamic_cast<TextBox*>(findControl(updown.buddy));
  if (!box) return;
  double v = leadingNumber(box->text);
  // The step is applied to the number read from the box, then truncated toward zero and clamped to
  // 0..max without using the up-down's min: "123.7" up by 10 gives 133, and "5" down by 10 gives
  // -5, clamped to 0.
  long next = static_cast<long>(std::trunc(up ? v + updown.increment : v - updown.increment));
  if (next > updown.max) next = updown.max;
  if (next < 0) next = 0;
  box->text = std::to_string(next);
}

}  // namespace vq
