#include "ui/frm_search_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

#include "search/ctl_list_move.h"
#include "ui/list_move_view.h"
#include "ui/preview_window.h"
#include "ui/view_bindings.h"
#include "ui/view_number_box.h"

namespace ui {
namespace {

// The window: client area, tab control and the four buttons under it, in twips.
constexpr int kWindowWidth = 9135;
constexpr int kWindowHeight = 5775;
constexpr vq::TwipsRect kTabPlace{120, 45, 8895, 5040};
constexpr vq::TwipsRect kPrePlace{2400, 5280, 975, 375};
constexpr vq::TwipsRect kNextPlace{3360, 5280, 975, 375};
constexpr vq::TwipsRect kOkPlace{4575, 5280, 975, 375};
constexpr vq::TwipsRect kCancelPlace{5685, 5280, 975, 375};

// The output-field page, in twips: the lists' width at the window's minimum size (they grow with
// the window and share its height), the move and order buttons, the gaps between the move
// buttons.
constexpr int kFieldsListWidth = 3375;
constexpr int kChosenListWidth = 3255;
constexpr int kMoveButtonWidth = 495, kMoveButtonHeight = 375;
constexpr int kMoveButtonGaps[] = {105, 345, 105};
constexpr int kOrderButtonSide = 375;
constexpr int kDefaultButtonWidth = 1815;

// Spacing of the laid-out pages, in pixels.
constexpr int kPageMargin = 8;
constexpr int kRowSpacing = 5;
constexpr int kColumnSpacing = 6;
constexpr int kPickerButtonWidth = 36;
constexpr int kSingleFilterWidth = 160;  // a filter combo alone on its row

QGridLayout* gridOn(QWidget* w, int margin = kPageMargin) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(margin, margin, margin, margin);
  g->setHorizontalSpacing(kColumnSpacing);
  g->setVerticalSpacing(kRowSpacing);
  return g;
}

QVBoxLayout* columnOn(QWidget* w, int margin = kPageMargin) {
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(margin, margin, margin, margin);
  v->setSpacing(kRowSpacing);
  return v;
}

// A text written beside the date pickers of a range that has no label of its own.
QLabel* rangeDash(QWidget* parent) {
  auto* l = new QLabel("~", parent);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

FrmSearchView::FrmSearchView(vq::frmSearch& model, QWidget* parent) : QDialog(parent), model_(model) {
  bindings_ = std::make_unique<ViewBindings>([this] { sync(); });
  // The designed size is the smallest; the window can be enlarged and maximised, and the lists
  // grow with it.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(pixels(kWindowWidth), pixels(kWindowHeight));
  resize(minimumSize());
  setSizeGripEnabled(true);
  buildWindow();
  setTabOrder();
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  sync();
}

FrmSearchView::~FrmSearchView() = default;

QWidget* FrmSearchView::widgetFor(const vq::Control& c) const { return bindings_->widgetOf(&c); }

void FrmSearchView::sync() {
  setWindowTitle(qtext(model_.caption));
  bindings_->syncAll();
  // A disabled Excel output says why.
  if (QWidget* excel = bindings_->widgetOf(&model_.optOutputType[1]))
    excel->setToolTip(model_.optOutputType[1].enabled ? QString() : QString(kNoExportRight));
  if (alignConditionLabels_) alignConditionLabels_();
}

bool FrmSearchView::showPage(int page) {
  if (page < 0 || page >= model_.TabSel.count() || !model_.TabSel.pages[page].visible) return false;
  model_.TabSel.current = page;
  sync();
  return true;
}

// --- Window -------------------------------------------------------------------------------------

void FrmSearchView::buildWindow() {
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;

  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);
  tabs_->tabBar()->setExpanding(false);
  QWidget* pages[9];
  for (int p = 0; p < 9; ++p) {
    pages[p] = new QWidget;
    tabs_->addTab(pages[p], QString());
  }
  b.custom(m.TabSel, tabs_, [this] {
    const vq::TabControl& t = model_.TabSel;
    for (int p = 0; p < t.count(); ++p) {
      tabs_->setTabText(p, qtext(t.pages[p].caption));
      tabs_->setTabVisible(p, t.pages[p].visible);
    }
    if (tabs_->currentIndex() != t.current) tabs_->setCurrentIndex(t.current);
  });
  // A click on a tab makes its page current; the step buttons stay as they are.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int page) { bindings_->event([this, page] { model_.TabSel.current = page; }); });

  buildShopPage(pages[vq::kPageCustomer]);
  buildWarehousePage(pages[vq::kPageWarehouse]);
  buildTransferPage(pages[vq::kPageWarehouseTransfer]);
  buildSupplierPage(pages[vq::kPageSupplier]);
  buildCompanyPage(pages[vq::kPageCompany]);
  buildGoodsPage(pages[vq::kPageGoods]);
  buildConditionPage(pages[vq::kPageOther]);
  buildFieldsPage(pages[vq::kPageFields]);
  buildOutputPage(pages[vq::kPageOutput]);

  b.button(m.cmdPre, this, [&m] { m.cmdPre_Click(); });
  b.button(m.cmdNext, this, [&m] { m.cmdNext_Click(); });
  b.button(m.cmdOk, this, [&m] { m.cmdOk_Click(); });
  b.button(m.cmdCancel, this, [this] {
    model_.cmdCancel_Click();
    reject();
  });
  placeWindowControls();
}

void FrmSearchView::placeWindowControls() {
  // At the smallest size everything sits where the design puts it. A larger window gives the
  // tab control all the extra room; the buttons keep their distance from the bottom edge and
  // stay centred as a group.
  const int extraWidth = width() - pixels(kWindowWidth);
  const int extraHeight = height() - pixels(kWindowHeight);
  QRect tabPlace = pixelRect(kTabPlace);
  tabs_->setGeometry(tabPlace.adjusted(0, 0, extraWidth, extraHeight));
  const std::pair<const vq::Control*, vq::TwipsRect> buttons[] = {
      {&model_.cmdPre, kPrePlace}, {&model_.cmdNext, kNextPlace}, {&model_.cmdOk, kOkPlace},
      {&model_.cmdCancel, kCancelPlace}};
  for (const auto& [control, place] : buttons)
    if (QWidget* w = bindings_->widgetOf(control)) w->setGeometry(pixelRect(place).translated(extraWidth / 2, extraHeight));
}

void FrmSearchView::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  placeWindowControls();
}

// --- Building blocks ------------------------------------------------------------------------------

namespace {

// The label the dialog places right before a control in its own frame, or nullptr.
vq::Label* labelBefore(const vq::frmSearch& m, const vq::Control& c) {
  const auto& all = m.placements();
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i].control == &c && all[i - 1].parent == all[i].parent) return dynamic_cast<vq::Label*>(all[i - 1].control);
  return nullptr;
}

}  // namespace

// Helpers that build the usual arrangements of a page on the window's bindings. A kit lives
// while a page is built; the event handlers it installs hold only the window's model and
// bindings, which live as long as the window.
class PageKit {
 public:
  PageKit(ViewBindings& b, vq::frmSearch& m) : b(b), m(m) {}

  QLabel* labelOf(const vq::Control& c, QWidget* parent) {
    vq::Label* l = labelBefore(m, c);
    return l ? b.label(*l, parent) : nullptr;
  }

  ComboEvents filterEvents(vq::DataCombo& c) {
    vq::frmSearch& model = m;
    return {[&model, &c] { model.comboGotFocus(c); }, [&model, &c] { model.comboClick(c); },
            [&model, &c] { model.comboLostFocus(c); }};
  }
  QComboBox* filter(vq::DataCombo& c, QWidget* parent) { return b.combo(c, parent, filterEvents(c)); }

  // Filter combos with their labels, `perRow` pairs to a row, from row `row` of `g`.
  void filters(QGridLayout* g, int row, int perRow, std::initializer_list<vq::DataCombo*> combos, QWidget* parent) {
    int i = 0;
    for (vq::DataCombo* c : combos) {
      int r = row + i / perRow, col = (i % perRow) * 2;
      if (QLabel* l = labelOf(*c, parent)) g->addWidget(l, r, col);
      g->addWidget(filter(*c, parent), r, col + 1);
      g->setColumnStretch(col + 1, 1);
      ++i;
    }
  }

  QListWidget* pickList(vq::ListBox& l, QWidget* parent, bool chosenIsGoods = false) {
    vq::frmSearch& model = m;
    ViewBindings& bindings = b;
    return b.list(l, parent, [&model, &bindings, &l, chosenIsGoods] {
      model.listDblClick(l);
      if (chosenIsGoods) focusChosenGoods(bindings, model);
    });
  }

  // The four move buttons of a picker, stacked and centred.
  QVBoxLayout* moveButtons(vq::PickerButtons& buttons, QWidget* parent) {
    const int width = kPickerButtonWidth;
    auto* v = new QVBoxLayout;
    v->setSpacing(4);
    v->addStretch(1);
    const bool goods = &buttons == &m.cmdSelect2;
    for (int i = 0; i < 4; ++i) {
      vq::frmSearch& model = m;
      ViewBindings& bindings = b;
      QPushButton* w = b.button(buttons[i], parent, [&model, &bindings, &buttons, i, goods] {
        model.pickerClick(buttons, i);
        if (goods) focusChosenGoods(bindings, model);
      });
      w->setFixedWidth(width);
      v->addWidget(w);
      if (i == 1) v->addSpacing(8);
    }
    v->addStretch(1);
    return v;
  }

  // Left label and list, move buttons, right label and list, from row `row` of `g`.
  // `besideLeftLabel` goes at the right end of the left list's label row.
  void picker(QGridLayout* g, int row, vq::PickerButtons& buttons, vq::ListBox& left, vq::ListBox& right,
              QWidget* parent, int firstColumn = 0, int columnSpan = 1, QWidget* besideLeftLabel = nullptr) {
    const bool goods = &right == &m.ListSelProduct;
    auto* inner = new QGridLayout;
    inner->setHorizontalSpacing(kColumnSpacing);
    inner->setVerticalSpacing(3);
    auto* leftHead = new QHBoxLayout;
    if (QLabel* l = labelOf(left, parent)) leftHead->addWidget(l);
    leftHead->addStretch(1);
    if (besideLeftLabel) leftHead->addWidget(besideLeftLabel);
    inner->addLayout(leftHead, 0, 0);
    inner->addWidget(pickList(left, parent), 1, 0);
    inner->addLayout(moveButtons(buttons, parent), 1, 1);
    if (QLabel* l = labelOf(right, parent)) inner->addWidget(l, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    inner->addWidget(pickList(right, parent, goods), 1, 2);
    inner->setColumnStretch(0, 1);
    inner->setColumnStretch(2, 1);
    g->addLayout(inner, row, firstColumn, 1, columnSpan);
    g->setRowStretch(row, 1);
  }

  // A picker standing upright, for a frame too narrow for two lists side by side: the
  // offered list with its label, the four move buttons in a row under it, the chosen list with
  // its label below; from row `row` of `g`, both lists sharing the height.
  void uprightPicker(QGridLayout* g, int row, vq::PickerButtons& buttons, vq::ListBox& offered, vq::ListBox& chosen,
                     QWidget* parent, int columnSpan) {
    auto* inner = new QVBoxLayout;
    inner->setSpacing(3);
    if (QLabel* l = labelOf(offered, parent)) inner->addWidget(l);
    inner->addWidget(pickList(offered, parent), 1);
    auto* moves = new QHBoxLayout;
    moves->setSpacing(4);
    moves->addStretch(1);
    for (int i = 0; i < 4; ++i) {
      vq::frmSearch& model = m;
      QPushButton* w = b.button(buttons[i], parent, [&model, &buttons, i] { model.pickerClick(buttons, i); });
      w->setFixedWidth(kPickerButtonWidth);
      moves->addWidget(w);
      if (i == 1) moves->addSpacing(8);
    }
    moves->addStretch(1);
    inner->addLayout(moves);
    if (QLabel* l = labelOf(chosen, parent)) inner->addWidget(l);
    inner->addWidget(pickList(chosen, parent), 1);
    g->addLayout(inner, row, 0, 1, columnSpan);
    g->setRowStretch(row, 1);
  }

  // "label: box" pairs of text boxes carrying their label as caption.
  void captioned(QGridLayout* g, int row, int col, vq::TextBox& box, QWidget* parent) {
    g->addWidget(b.captionLabel(box, parent), row, col);
    g->addWidget(b.textBox(box, parent), row, col + 1, 1, 3);
  }
  void captionedPair(QGridLayout* g, int row, int col, std::array<vq::TextBox, 2>& boxes, QWidget* parent) {
    g->addWidget(b.captionLabel(boxes[0], parent), row, col);
    g->addWidget(b.textBox(boxes[0], parent), row, col + 1);
    g->addWidget(rangeDash(parent), row, col + 2);
    g->addWidget(b.textBox(boxes[1], parent), row, col + 3);
  }
  // A check box switching a pair of date pickers.
  void dateRange(QGridLayout* g, int row, int col, vq::CheckBox& box, vq::DatePicker& from, vq::DatePicker& to,
                 QWidget* parent) {
    g->addWidget(checkBox(box, parent), row, col);
    g->addWidget(date(from, parent), row, col + 1);
    g->addWidget(rangeDash(parent), row, col + 2);
    g->addWidget(date(to, parent), row, col + 3);
  }
  // A date picker never narrower than its text (the calendar arrow is wider than the spin
  // arrows the size hint allows for).
  QDateEdit* date(vq::DatePicker& p, QWidget* parent) {
    QDateEdit* w = b.date(p, parent);
    w->setMinimumWidth(w->sizeHint().width() + (w->calendarPopup() ? 10 : 0));
    return w;
  }
  QCheckBox* checkBox(vq::CheckBox& box, QWidget* parent) {
    vq::frmSearch& model = m;
    return b.checkBox(box, parent, [&model, &box] { model.checkBoxClicked(box); });
  }

  // The picked goods take the focus after every move (the model keeps no focus of its own).
  static void focusChosenGoods(ViewBindings& bindings, vq::frmSearch& model) {
    if (QWidget* w = bindings.widgetOf(&model.ListSelProduct)) w->setFocus();
  }

  ViewBindings& b;
  vq::frmSearch& m;
};

// --- Pages 0 to 5: the pickers ---------------------------------------------------------------------

void FrmSearchView::buildShopPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);

  QWidget* single = bindings_->frame(m.frmConditons[0], page);
  auto* g = gridOn(single);
  k.filters(g, 0, 4, {&m.cboRegion, &m.cboGroup, &m.cbomathod, &m.CboProvince, &m.CboCity, &m.CboFictitiousPerson,
                      &m.CboSort},
            single);
  k.picker(g, 2, m.cmdSelect, m.ListCust, m.listSelCust, single, 0, 8);
  column->addWidget(single);

  QWidget* transfer = bindings_->frame(m.frmConditons[6], page);
  auto* row = new QHBoxLayout(transfer);
  row->setContentsMargins(kPageMargin, 4, kPageMargin, kPageMargin);
  row->setSpacing(6);
  struct Side {
    vq::Frame* frame;
    vq::DataCombo *area, *group, *mode;
    vq::PickerButtons* buttons;
    vq::ListBox *left, *right;
  };
  for (Side s : {Side{&m.Frame1, &m.cmbArea11, &m.cmbGroup11, &m.cmbMathod11, &m.cmdSelTinShop, &m.ListShopTin,
                      &m.ListShopTinSel},
                 Side{&m.Frame2, &m.cmbArea12, &m.cmbGroup12, &m.cmbMathod12, &m.cmdSelToutShop, &m.ListShopTout,
                      &m.ListShopToutSel}}) {
    QWidget* f = bindings_->frame(*s.frame, transfer);
    auto* fg = gridOn(f, 5);
    fg->setHorizontalSpacing(4);
    k.filters(fg, 0, 2, {s.area, s.group, s.mode}, f);
    // Two pickers share the page: each stands upright so that its lists are wide enough for
    // whole shop names.
    k.uprightPicker(fg, 2, *s.buttons, *s.left, *s.right, f, 4);
    row->addWidget(f, 1);
  }
  column->addWidget(transfer);
}

void FrmSearchView::buildWarehousePage(QWidget* page) {
  PageKit k(*bindings_, model_);
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = bindings_->frame(m.frmWarehouse, page);
  auto* g = gridOn(f);
  k.filters(g, 0, 4, {&m.CboWHregion}, f);
  g->setColumnMinimumWidth(1, kSingleFilterWidth);
  g->setColumnStretch(1, 0);
  g->setColumnStretch(2, 3);
  k.picker(g, 1, m.cmdSelWareHouse, m.ListWareHouse, m.ListSelWareHouse, f, 0, 3);
  column->addWidget(f);
}

void FrmSearchView::buildTransferPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = b.frame(m.frmWarehouseRec, page);
  auto* g = gridOn(f);
  g->setVerticalSpacing(2);
  k.filters(g, 0, 1, {&m.DbowhArea}, f);
  g->setColumnMinimumWidth(1, kSingleFilterWidth);
  auto* lists = new QGridLayout;
  lists->setHorizontalSpacing(kColumnSpacing);
  lists->setVerticalSpacing(2);
  // The offered warehouses on the left feed two chosen lists, each with its own buttons.
  lists->addWidget(k.labelOf(m.ListWareHouse2, f), 0, 0);
  lists->addWidget(k.pickList(m.ListWareHouse2, f), 1, 0, 3, 1);
  lists->addLayout(k.moveButtons(m.cmdSelWHTout, f), 1, 1);
  lists->addWidget(k.labelOf(m.ListTout, f), 0, 2);
  lists->addWidget(k.pickList(m.ListTout, f), 1, 2);
  lists->addLayout(k.moveButtons(m.cmdSelWHTin, f), 3, 1);
  lists->addWidget(k.labelOf(m.ListTin, f), 2, 2);
  lists->addWidget(k.pickList(m.ListTin, f), 3, 2);
  lists->setColumnStretch(0, 1);
  lists->setColumnStretch(2, 1);
  lists->setRowStretch(1, 1);
  lists->setRowStretch(3, 1);
  g->addLayout(lists, 1, 0, 1, 3);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 3);
  g->setRowStretch(1, 1);
  column->addWidget(f);
}

void FrmSearchView::buildSupplierPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = b.frame(m.frmConditons[5], page);
  auto* g = gridOn(f);
  k.picker(g, 0, m.cmdSupplySel, m.ListSupply, m.ListSelSupply, f, 0, 6);
  int col = 0;
  for (vq::TextBox* box : {&m.TxtPurchaseID, &m.TxtPurchaseManual_ID, &m.TxtSupply_Abv}) {
    g->addWidget(k.labelOf(*box, f), 1, col);
    QLineEdit* e = box == &m.TxtPurchaseID ? b.textBox(*box, f, {}, [&m] { m.TxtPurchaseID_LostFocus(); })
                                           : b.textBox(*box, f);
    g->addWidget(e, 1, col + 1);
    g->setColumnStretch(col + 1, 1);
    col += 2;
  }
  column->addWidget(f);
}

void FrmSearchView::buildCompanyPage(QWidget* page) {
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = bindings_->frame(m.Frame3, page);
  auto* inner = columnOn(f);
  company_ = new ListMoveView(*m.ctlCompany, f);
  company_->afterEvent = [this] { sync(); };
  bindings_->custom(*m.ctlCompany, company_, [this] { company_->sync(); });
  inner->addWidget(company_);
  column->addWidget(f);
}

void FrmSearchView::buildGoodsPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = b.frame(m.frmConditons[1], page);
  auto* g = gridOn(f);
  auto* attributes = new QGridLayout;
  attributes->setHorizontalSpacing(kColumnSpacing);
  attributes->setVerticalSpacing(kRowSpacing);
  for (int i = 0; i < 12; ++i) {
    int r = i / 4, col = (i % 4) * 2;
    attributes->addWidget(k.labelOf(m.cmbProduct[i], f), r, col);
    attributes->addWidget(k.filter(m.cmbProduct[i], f), r, col + 1);
    attributes->setColumnStretch(col + 1, 1);
  }
  g->addLayout(attributes, 0, 0, 1, 2);
  // The incremental find sits above the goods list, at the end of its label row.
  QLineEdit* find = b.textBox(m.txtFind, f, [&m] { m.txtFind_KeyUp(); });
  find->setFixedWidth(140);
  g->setRowMinimumHeight(1, 2);
  k.picker(g, 2, m.cmdSelect2, m.ListProduct, m.ListSelProduct, f, 0, 2, find);
  column->addWidget(f);
}

// --- Page 6: document conditions and the master-data filters --------------------------------------

void FrmSearchView::buildConditionPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);

  // Document conditions: date ranges and option rows on the left, combos and document numbers
  // on the right, each side in its own rows.
  QWidget* doc = b.frame(m.frmConditons[2], page);
  auto* sides = new QHBoxLayout(doc);
  sides->setContentsMargins(kPageMargin, kPageMargin + 2, kPageMargin, kPageMargin);
  sides->setSpacing(10);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(kColumnSpacing);
  g->setVerticalSpacing(10);
  struct Range {
    vq::CheckBox* box;
    std::array<vq::DatePicker, 2>* pickers;
  };
  int row = 0;
  for (Range r : {Range{&m.chk_DeliverDate, &m.DTDeliver}, Range{&m.chk_OrderDate, &m.DTOrderDate},
                  Range{&m.chk_PostDate, &m.DTPostDate}}) {
    g->addWidget(k.checkBox(*r.box, doc), row, 0);
    g->addWidget(k.labelOf((*r.pickers)[0], doc), row, 1);
    g->addWidget(k.date((*r.pickers)[0], doc), row, 2);
    g->addWidget(k.labelOf((*r.pickers)[1], doc), row, 3);
    g->addWidget(k.date((*r.pickers)[1], doc), row, 4);
    ++row;
  }
  g->addWidget(b.label(m.Label1[3], doc), row, 0);
  auto* audit = new QHBoxLayout;
  audit->setSpacing(10);
  for (int i = 0; i < 3; ++i) audit->addWidget(b.option(m.OptAuditflag.data(), 3, i, doc));
  audit->addStretch(1);
  g->addLayout(audit, row, 1, 1, 4);
  ++row;
  // The borderless frame of the document kind: its label lines up with the column of labels.
  QWidget* inv = b.frame(m.FraInvType, doc);
  auto* invRow = new QHBoxLayout(inv);
  invRow->setContentsMargins(0, 0, 0, 0);
  invRow->setSpacing(kColumnSpacing);
  QLabel* invLabel = b.label(m.LblInv, inv);
  invRow->addWidget(invLabel);
  auto* invOptions = new QHBoxLayout;
  invOptions->setSpacing(10);
  for (int i = 0; i < 4; ++i) invOptions->addWidget(b.option(m.OptInvType.data(), 4, i, inv));
  invOptions->addStretch(1);
  invRow->addLayout(invOptions, 1);
  g->addWidget(inv, row, 0, 1, 5);
  ++row;
  g->setRowStretch(row, 1);
  sides->addLayout(g);
  // The label column is as wide as its widest entry, the document-kind label included, so
  // that both option rows begin at the same place whatever captions the type gives them.
  alignConditionLabels_ = [this, g, invLabel] {
    vq::frmSearch& m = model_;
    int width = 0;
    for (const vq::Control* c : {static_cast<const vq::Control*>(&m.chk_DeliverDate),
                                 static_cast<const vq::Control*>(&m.chk_OrderDate),
                                 static_cast<const vq::Control*>(&m.chk_PostDate),
                                 static_cast<const vq::Control*>(&m.Label1[3])})
      width = std::max(width, bindings_->widgetOf(c)->sizeHint().width());
    width = std::max(width, invLabel->sizeHint().width());
    g->setColumnMinimumWidth(0, width);
    invLabel->setFixedWidth(width);
  };

  auto* sep = new QFrame(doc);
  sep->setFrameShape(QFrame::VLine);
  sep->setFrameShadow(QFrame::Sunken);
  sides->addWidget(sep);
  auto* right = new QGridLayout;
  right->setHorizontalSpacing(kColumnSpacing);
  right->setVerticalSpacing(10);
  int r = 0;
  auto pair = [&](vq::Control& c, QWidget* w) {
    right->addWidget(k.labelOf(c, doc), r, 0);
    right->addWidget(w, r, 1);
    ++r;
  };
  pair(m.cboOrderType, b.combo(m.cboOrderType, doc));
  pair(m.CmbSaleType, b.combo(m.CmbSaleType, doc));
  pair(m.cmbAuditer, b.combo(m.cmbAuditer, doc, {{}, [&m] { m.cmbAuditer_Click(); }, {}}));
  pair(m.cboSaleMan, b.combo(m.cboSaleMan, doc));
  pair(m.txtOther1, b.textBox(m.txtOther1, doc));
  pair(m.txtOther2, b.textBox(m.txtOther2, doc));
  right->setColumnStretch(1, 1);
  right->setRowStretch(r, 1);
  sides->addLayout(right, 1);
  column->addWidget(doc);

  // The master-data filter frames lie over the document conditions: when one of them shows,
  // the frame under it cannot be seen.
  b.setVisibleRule(m.frmConditons[2], [&m] {
    bool covered = m.fraVIP.visible || m.fraBuisnessMan.visible || m.fraCustomer.visible || m.fraSupply.visible;
    return m.frmConditons[2].visible && !covered;
  });

  // Members: five date ranges, then contact texts; the card and size texts on the right.
  QWidget* vip = b.frame(m.fraVIP, page);
  auto* vg = gridOn(vip);
  vg->setVerticalSpacing(6);
  k.dateRange(vg, 0, 0, m.ChkBegainDate, m.dtpBegainDate[0], m.dtpBegainDate[1], vip);
  k.dateRange(vg, 1, 0, m.ChkExpiredate, m.dtpExpiredate[0], m.dtpExpiredate[1], vip);
  k.dateRange(vg, 2, 0, m.ChkBirthYear, m.dtpBirthYear[0], m.dtpBirthYear[1], vip);
  k.dateRange(vg, 3, 0, m.ChkBirthMonth, m.dtpBirthMonth[0], m.dtpBirthMonth[1], vip);
  k.dateRange(vg, 4, 0, m.ChkBirthDate, m.dtpBirthDate[0], m.dtpBirthDate[1], vip);
  k.captioned(vg, 5, 0, m.TxtTel, vip);
  k.captioned(vg, 6, 0, m.TxtMobileTel, vip);
  k.captioned(vg, 7, 0, m.TxtInformation, vip);
  vg->setColumnMinimumWidth(4, 10);
  k.captioned(vg, 0, 5, m.TxtName, vip);
  k.captionedPair(vg, 1, 5, m.TxtVIP, vip);
  k.captioned(vg, 2, 5, m.TxtLeiBie, vip);
  k.captionedPair(vg, 3, 5, m.txtDiscount, vip);
  k.captionedPair(vg, 4, 5, m.TxtFrockSize, vip);
  k.captionedPair(vg, 5, 5, m.TxtDownSize, vip);
  k.captionedPair(vg, 6, 5, m.TxtWaistLine, vip);
  vg->setColumnStretch(1, 1);
  vg->setColumnStretch(3, 1);
  vg->setColumnStretch(6, 1);
  vg->setColumnStretch(8, 1);
  vg->setRowStretch(8, 1);
  column->addWidget(vip);

  // Sales staff: four date ranges on the left, the texts and the sex on the right.
  QWidget* staff = b.frame(m.fraBuisnessMan, page);
  auto* sg = gridOn(staff);
  sg->setVerticalSpacing(6);
  k.dateRange(sg, 0, 0, m.ChkWorkDate, m.dtpWorkDate[0], m.dtpWorkDate[1], staff);
  k.dateRange(sg, 1, 0, m.ChkBirthYear2, m.dtpBirthYear[2], m.dtpBirthYear[3], staff);
  k.dateRange(sg, 2, 0, m.ChkBirthMonth2, m.dtpBirthMonth[2], m.dtpBirthMonth[3], staff);
  k.dateRange(sg, 3, 0, m.ChkBirthDate2, m.dtpBirthDate[2], m.dtpBirthDate[3], staff);
  sg->setColumnMinimumWidth(4, 10);
  k.captioned(sg, 0, 5, m.TxtCustomer_IDByBusi, staff);
  k.captioned(sg, 1, 5, m.TxtBuisnessManID, staff);
  k.captioned(sg, 2, 5, m.TxtBuisnessManName, staff);
  sg->addWidget(b.captionLabel(m.CmbSex, staff), 3, 5);
  sg->addWidget(b.combo(m.CmbSex, staff), 3, 6, 1, 3);
  k.captioned(sg, 4, 5, m.TxtIDCard, staff);
  sg->setColumnStretch(6, 1);
  sg->setRowStretch(5, 1);
  column->addWidget(staff);

  // Shops and suppliers: label and field pairs in two columns.
  auto twoColumns = [&](vq::Frame& frame, std::initializer_list<vq::Control*> fields) {
    QWidget* w = b.frame(frame, page);
    auto* fg = gridOn(w);
    fg->setVerticalSpacing(6);
    int i = 0;
    const int half = static_cast<int>((fields.size() + 1) / 2);
    for (vq::Control* c : fields) {
      int fr = i % half, fc = i < half ? 0 : 3;
      fg->addWidget(b.captionLabel(*c, w), fr, fc);
      if (auto* box = dynamic_cast<vq::TextBox*>(c))
        fg->addWidget(b.textBox(*box, w), fr, fc + 1);
      else
        fg->addWidget(b.combo(*static_cast<vq::ComboBox*>(c), w), fr, fc + 1);
      ++i;
    }
    fg->setColumnMinimumWidth(2, 16);
    fg->setColumnStretch(1, 1);
    fg->setColumnStretch(4, 1);
    fg->setRowStretch(half, 1);
    column->addWidget(w);
  };
  twoColumns(m.fraCustomer, {&m.TxtCustomer_ID, &m.TxtAbbrev, &m.TxtCustomer_Na, &m.TxtLevel, &m.CmbRegion,
                             &m.CmbGroup, &m.CmbMathod});
  twoColumns(m.fraSupply, {&m.TxtSupply_No, &m.TxtSupply_Na, &m.TxtKeyMan, &m.TxtAddress, &m.TxtTele1, &m.TxtZipcode});
}

// --- Pages 7 and 8: output fields, output type and page set-up --------------------------------------

void FrmSearchView::buildFieldsPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = b.frame(m.frmConditons[3], page);
  column->addWidget(f);

  // The offered fields on the left, the move buttons, the chosen fields with their order
  // buttons; under the chosen fields the size switch and the default button. Both lists start
  // at their designed size and take whatever room the window gains.
  auto* g = gridOn(f, 16);
  g->setVerticalSpacing(4);
  g->addWidget(b.label(m.Label16, f), 0, 0);
  QListWidget* offered = k.pickList(m.ListOutPutFields, f);
  offered->setMinimumWidth(pixels(kFieldsListWidth));
  g->addWidget(offered, 1, 0, 2, 1);

  auto* moves = new QVBoxLayout;
  moves->setSpacing(0);
  moves->addStretch(1);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) moves->addSpacing(pixels(kMoveButtonGaps[i - 1]));
    QPushButton* w = b.button(m.cmdAdd3[i], f, [&m, i] { m.pickerClick(m.cmdAdd3, i); });
    w->setFixedSize(pixels(kMoveButtonWidth), pixels(kMoveButtonHeight));
    moves->addWidget(w);
  }
  moves->addStretch(1);
  g->addLayout(moves, 1, 1);

  g->addWidget(b.label(m.Label17, f), 0, 2);
  QListWidget* chosen = k.pickList(m.ListSelOutPutFileds, f);
  chosen->setMinimumWidth(pixels(kChosenListWidth));
  g->addWidget(chosen, 1, 2);

  auto* order = new QVBoxLayout;
  order->setSpacing(pixels(105));
  order->addStretch(1);
  for (auto [button, arrow, handler] :
       {std::tuple{&m.cmdUp, Qt::UpArrow, std::function<void()>([&m] { m.cmdUp_Click(); })},
        std::tuple{&m.cmdDown, Qt::DownArrow, std::function<void()>([&m] { m.cmdDown_Click(); })}}) {
    QToolButton* w = b.arrowButton(*button, arrow, f, handler);
    w->setFixedSize(pixels(kOrderButtonSide), pixels(kOrderButtonSide));
    order->addWidget(w);
  }
  order->addStretch(1);
  g->addLayout(order, 1, 3);

  auto* under = new QHBoxLayout;
  under->addWidget(k.checkBox(m.chkSizeFields, f));
  under->addStretch(1);
  QPushButton* byDefault = b.button(m.cmddefault, f, [&m] { m.cmddefault_Click(); });
  byDefault->setFixedSize(pixels(kDefaultButtonWidth), pixels(kMoveButtonHeight));
  under->addWidget(byDefault);
  g->addLayout(under, 2, 2, 1, 2);
  g->setColumnStretch(0, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(1, 1);
}

void FrmSearchView::buildOutputPage(QWidget* page) {
  PageKit k(*bindings_, model_);
  ViewBindings& b = *bindings_;
  vq::frmSearch& m = model_;
  auto* column = columnOn(page, 0);
  QWidget* f = b.frame(m.frmConditons[4], page);
  auto* row = new QHBoxLayout(f);
  row->setContentsMargins(24, 20, 24, 16);
  row->setSpacing(24);

  // The output and the title on the left.
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  for (int i = 0; i < 4; ++i) left->addWidget(b.option(m.optOutputType.data(), 4, i, f));
  left->addSpacing(12);
  left->addWidget(k.checkBox(m.chkAddCompany, f));
  left->addWidget(k.checkBox(m.ChkPrintMark, f));
  left->addStretch(1);
  row->addLayout(left, 1);

  auto* sep = new QFrame(f);
  sep->setFrameShape(QFrame::VLine);
  sep->setFrameShadow(QFrame::Sunken);
  row->addWidget(sep);

  // The column gap and the four margins on the right.
  auto* numbers = new QGridLayout;
  numbers->setHorizontalSpacing(kColumnSpacing);
  numbers->setVerticalSpacing(10);
  struct Number {
    vq::TextBox* box;
    vq::UpDown* updown;
  };
  int r = 0;
  for (Number n : {Number{&m.txtCol, &m.udCol}, Number{&m.txtTop, &m.UDTop}, Number{&m.txtBottom, &m.UDBottom},
                   Number{&m.txtLeft, &m.UDLeft}, Number{&m.txtRight, &m.UDRight}}) {
    numbers->addWidget(k.labelOf(*n.box, f), r, 0);
    NumberEvents events{[&m](char c) { return m.numberKeyAccepted(c); },
                        [&m, box = n.box] { m.numberBoxChanged(*box); },
                        [&m, updown = n.updown](bool up) { m.upDownClick(*updown, up); }};
    NumberBox* box = b.number(*n.box, *n.updown, f, events);
    box->setFixedWidth(90);
    numbers->addWidget(box, r, 1);
    ++r;
    if (r == 1) {
      numbers->setRowMinimumHeight(r, 6);
      ++r;
    }
  }
  numbers->setRowStretch(r, 1);
  row->addLayout(numbers, 1);
  column->addWidget(f);
}

// --- Focus ----------------------------------------------------------------------------------------------

void FrmSearchView::setTabOrder() {
  QWidget* previous = nullptr;
  for (const vq::frmSearch::Placement& p : model_.placements()) {
    QWidget* w = bindings_->widgetOf(p.control);
    if (!w || dynamic_cast<vq::Frame*>(p.control) || dynamic_cast<vq::Label*>(p.control)) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void FrmSearchView::focusNextAfter(const vq::Control* from) {
  // The model knows the order; a control it names may still lie under another frame here, so
  // the search goes on until a control whose widget can take the focus.
  const vq::Control* c = from;
  for (size_t guard = 0; guard < model_.placements().size(); ++guard) {
    c = model_.nextInTabOrder(c);
    if (!c || c == from) return;
    QWidget* w = bindings_->widgetOf(c);
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

bool FrmSearchView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const vq::Control* c = bindings_->controlOf(watched);
      // Enter reaching "确定" only focuses it: the report runs on a second, separate Enter (a
      // held key's repeats never run it) or a click, and the focus stays there, so that a
      // further Enter cannot close the dialog through "放弃".
      if (c == &model_.cmdOk) {
        if (auto* ok = qobject_cast<QPushButton*>(watched); ok && !key->isAutoRepeat()) ok->click();
        return true;
      }
      if (c) focusNextAfter(c);
      // The key then goes on to the control it was typed in; a focused button takes it as a
      // click.
      if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (c) button->click();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

void FrmSearchView::keyPressEvent(QKeyEvent* e) {
  // No button of this window is its cancel button: Esc closes nothing. Enter has been handled.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace ui
