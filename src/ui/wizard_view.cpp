/*
 * Builds a maximised wizard window for either of two wizard models. It has a tab control, whose
 * pages are filled according to the model's concrete type, and a five-button bar below it. Plain
 * controls go through ViewBindings, list movers through ListMoveView, and result grids through a
 * table model, header and progress bar kept in results_; sync() refreshes all three. The
 * constructor fills the model's hooks for the busy cursor, event pumping, focus and closing, and
 * the destructor clears them. A clsResize keeps the tab control stretched and the bar anchored as
 * the window resizes.
 */
#include "ui/wizard_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "output/cls_excel.h"
#include "ui/list_move_view.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"
#include "ui/view_bindings.h"
#include "ui/workbook_export.h"
#include "wizards/frm_pack_search.h"
#include "wizards/frm_token_coil.h"

namespace ui {
namespace {

// The window as designed, in twips: client area, tab control and the wizard bar under it.
constexpr int kWindowWidth = 10200;
constexpr int kWindowHeight = 7200;
constexpr vq::TwipsRect kTabPlace{60, 60, 10080, 6480};
// The bar's size is the wizard control's design size; its left and top are what the resizer moves.
constexpr vq::TwipsRect kBarPlace{5140, 6640, vq::CtlWizard::kDesignWidth, vq::CtlWizard::kDesignHeight};
// Places of the bar's buttons inside the bar.
constexpr vq::TwipsRect kBarButtons[] = {
    {60, 53, 1095, 375}, {1185, 53, 1095, 375}, {2505, 53, 1095, 375}, {3825, 53, 1095, 375}, {5145, 53, 1095, 375}};
// The filter frame of a pick panel is 2685 twips wide.
constexpr int kFilterFrameWidth = 2685;

// Margins and spacing are in pixels, not twips.
QGridLayout* gridOn(QWidget* w, int margin = 8) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(margin, margin, margin, margin);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(6);
  return g;
}


// Passes the grid's mouse moves on to its result panel, with the buttons and keys held and the
// position in twips.
class GridMouseRelay : public QObject {
 public:
  // The relay is a child of the viewport, so it is deleted with it. Mouse tracking makes Qt send
  // moves even with no button held.
  GridMouseRelay(vq::CtlVsResult& panel, QWidget* viewport) : QObject(viewport), panel_(panel) {
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(e);
      const Qt::MouseButtons held = move->buttons();
      const Qt::KeyboardModifiers keys = move->modifiers();
      // Packs the held buttons into bits (left 1, right 2, middle 4), so left and middle held
      // gives 5.
      const short button = static_cast<short>((held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0) |
                                              (held & Qt::MiddleButton ? 4 : 0));
      // Uses the same bit packing for Shift 1, Ctrl 2 and Alt 4, so Ctrl+Alt gives 6.
      const short shift = static_cast<short>((keys & Qt::ShiftModifier ? 1 : 0) | (keys & Qt::ControlModifier ? 2 : 0) |
                                             (keys & Qt::AltModifier ? 4 : 0));
      const auto* widget = static_cast<QWidget*>(watched);
      // Divides 1440 twips per inch by the logical DPI. At 96 DPI one pixel is 15 twips, so x =
      // 100 pixels becomes 1500.
      const double twipsX = 1440.0 / widget->logicalDpiX(), twipsY = 1440.0 / widget->logicalDpiY();
      panel_.FGrid_MouseMove(button, shift, static_cast<float>(move->position().x() * twipsX),
                             static_cast<float>(move->position().y() * twipsY));
    }
    // The filter never consumes the move, so the table still handles it.
    return false;
  }

 private:
  vq::CtlVsResult& panel_;
};

}  // namespace

WizardView::WizardView(vq::WizardWindow& model, QWidget* parent) : QDialog(parent), model_(model) {
  // Created first, because every build step and the model's hooks use it.
  bindings_ = std::make_unique<ViewBindings>([this] { sync(); });
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  // Gives a minimum of 680 x 480 pixels (10200 / 15 and 7200 / 15).
  setMinimumSize(pixels(kWindowWidth), pixels(kWindowHeight));
  resize(minimumSize());

  ViewBindings& b = *bindings_;
  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);
  tabs_->tabBar()->setExpanding(false);
  std::vector<QWidget*> pages;
  // One empty page per model tab. The build steps below index pages up to 5 for pack search and up
  // to 4 for token coil, so the model's tab count must cover them.
  for (int p = 0; p < model_.SSTab1.Tabs(); ++p) {
    pages.push_back(new QWidget);
    tabs_->addTab(pages.back(), QString());
  }
  b.custom(model_.SSTab1, tabs_, [this] {
    const vq::WizardTab& t = model_.SSTab1;
    for (int p = 0; p < t.Tabs(); ++p) tabs_->setTabText(p, qtext(t.pages[p]));
    // The currentChanged signal raised by this setCurrentIndex is ignored below, because syncing()
    // is true then.
    if (tabs_->currentIndex() != t.current) tabs_->setCurrentIndex(t.current);
  });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    // Also skips a page that already is the model's current one, so SSTab1_Click runs only for a
    // real change.
    if (bindings_->syncing() || page == model_.SSTab1.current) return;
    bindings_->event([this, page] {
      model_.SSTab1.current = page;
      model_.SSTab1_Click();
    });
  });

  // The concrete model type picks the page contents. Any other WizardWindow gets empty pages and
  // only the bar.
  if (auto* pack = dynamic_cast<vq::frmPackSearch*>(&model_)) {
    buildPickPanel(pack->CtlWarehouse1, pages[0]);
    buildPickPanel(pack->CtlGoods1, pages[1]);
    buildPackConditions(pages[2]);
    buildOutItemPage(pack->CtlOutItem1, pages[3]);
    buildResultPage(pack->CtlVsResult1, pages[4]);
    buildResultPage(pack->CtlVsResult2, pages[5]);
  } else if (auto* token = dynamic_cast<vq::frmTokenCoil*>(&model_)) {
    buildPickPanel(token->CtlCustomer1, pages[0]);
    // The check box stays at the page's bottom ("TOP" in the resizer's rules).
    auto* empty = b.checkBox(token->chkEmpty, pages[0]);
    // buildPickPanel gave pages[0] a QVBoxLayout, so this cast holds, and the box is added below
    // the pick row.
    static_cast<QVBoxLayout*>(pages[0]->layout())->addWidget(empty);
    buildPickPanel(token->CtlPayment1, pages[1]);
    buildPickPanel(token->CtlCustomer2, pages[2]);
    buildTokenConditions(pages[3]);
    buildResultPage(token->CtlVsResult1, pages[4]);
  }
  buildBar();

  // The model's hooks: hourglass, pending screen work, focus, closing.
  model_.onBusy = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  // Lets the model refresh the screen during a long run by reloading the grids, syncing, and then
  // processing pending events.
  model_.doEvents = [this] {
    // A grid may have been bound anew since the last paint: its table model learns so first.
    for (const ResultView& r : results_) {
      r.model->reload();
      r.header->reload();
    }
    sync();
    QCoreApplication::processEvents();
  };
  model_.setFocus = [this](vq::Control& c) {
    if (QWidget* w = widgetFor(c)) w->setFocus();
  };
  model_.onClose = [this] {
    // closing_ makes reject() take the plain close path instead of routing back into the model's
    // cancel.
    closing_ = true;
    QDialog::reject();
  };
  // Each result panel's progress reports re-sync the window, which updates its progress bar.
  for (const ResultView& r : results_) r.panel->onProgress = [this] { sync(); };

  // The resizer: the tab control stretches, the bar follows the lower right corner.
  resizeControls_ = {{"SSTab1", "", vq::ResizeControl::Kind::Other, kTabPlace.left, kTabPlace.top, kTabPlace.width,
                      kTabPlace.height, 0},
                     {"CtlWizard1", "ALL", vq::ResizeControl::Kind::Other, kBarPlace.left, kBarPlace.top,
                      kBarPlace.width, kBarPlace.height, 0}};
  resizer_ = std::make_unique<vq::clsResize>();
  // The resizer starts from the designed size, so the stored places are relative to 10200 x 7200
  // twips.
  window_.innerWidth = window_.outerWidth = kWindowWidth;
  window_.innerHeight = window_.outerHeight = kWindowHeight;
  resizer_->oForm(window_, kWindowWidth, kWindowHeight);
  place();
  // Maximising triggers resizeEvent, which moves the controls through the resizer.
  setWindowState(windowState() | Qt::WindowMaximized);
  sync();
}

WizardView::~WizardView() {
  // The model outlives the view in runWizardWindow, so clearing the hooks stops it from calling
  // into a destroyed view.
  model_.onBusy = nullptr;
  model_.doEvents = nullptr;
  model_.setFocus = nullptr;
  model_.onClose = nullptr;
  for (const ResultView& r : results_) r.panel->onProgress = nullptr;
}

QWidget* WizardView::widgetFor(const vq::Control& c) const {
  // Searches controls bound here first, then each list mover itself and then its inner widgets,
  // and returns nullptr when none shows the control.
  if (QWidget* w = bindings_->widgetOf(&c)) return w;
  for (ListMoveView* m : movers_) {
    if (&m->model() == &c) return m;
    if (QWidget* w = m->widgetFor(c)) return w;
  }
  return nullptr;
}

void WizardView::sync() {
  setWindowTitle(qtext(model_.caption));
  bindings_->syncAll();
  for (ListMoveView* m : movers_) m->sync();
  for (const ResultView& r : results_) {
    r.progress->setVisible(r.panel->VisiblePB());
    // The max with 1 keeps the bar's range non-empty when the model's maximum is 0 or less.
    r.progress->setMaximum(std::max(1, r.panel->PB.max));
    r.progress->setValue(r.panel->PB.value);
  }
  tabs_->setEnabled(model_.SSTab1.enabled);
}

void WizardView::buildPickPanel(vq::PickPanel& panel, QWidget* page) {
  ViewBindings& b = *bindings_;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(6, 6, 6, 6);
  auto* row = new QHBoxLayout;
  column->addLayout(row, 1);
  // Entry 0 is the frame, whose caption titles the group box; label and input pairs follow.
  // Example: five controls give the frame plus rows (1, 2) and (3, 4).
  std::vector<vq::Control*> controls = panel.controls();
  if (!controls.empty()) {
    auto* frame = new QGroupBox(page);
    frame->setFixedWidth(pixels(kFilterFrameWidth));
    b.custom(*controls[0], frame, [frame, c = controls[0]] { frame->setTitle(qtext(c->caption)); });
    auto* grid = gridOn(frame);
    int r = 0;
    // The condition i + 1 < size leaves out a trailing control that has no partner.
    for (std::size_t i = 1; i + 1 < controls.size(); i += 2, ++r) {
      grid->addWidget(b.label(*controls[i], frame), r, 0);
      vq::Control* c = controls[i + 1];
      if (auto* combo = dynamic_cast<vq::ComboBox*>(c)) {
        // The same change handler runs on a click in the combo's list and on leaving the combo.
        auto changed = [this, combo] { model_.controlChanged(*combo); };
        QComboBox* w = b.combo(*combo, frame, ComboEvents{{}, changed, changed});
        grid->addWidget(w, r, 1);
      } else if (auto* text = dynamic_cast<vq::TextBox*>(c)) {
        // The text box reports every key release to the model as a change.
        grid->addWidget(b.textBox(*text, frame, [this, text] { model_.controlChanged(*text); }), r, 1);
      }
    }
    // A stretch on the row after the last pair pushes the pairs to the top.
    grid->setRowStretch(r, 1);
    row->addWidget(frame);
  }
  auto* mover = new ListMoveView(panel.ctlListMove1, page);
  // After each mover event, the whole window re-reads the model.
  mover->afterEvent = [this] { sync(); };
  movers_.push_back(mover);
  row->addWidget(mover, 1);
}

void WizardView::buildOutItemPage(vq::CtlOutItem& items, QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(6, 6, 6, 6);
  auto* mover = new ListMoveView(items.ctlListMove1, page);
  mover->afterEvent = [this] { sync(); };
  movers_.push_back(mover);
  column->addWidget(mover, 1);
}

void WizardView::buildResultPage(vq::CtlVsResult& panel, QWidget* page) {
  ViewBindings& b = *bindings_;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(1, 1, 1, 0);
  column->setSpacing(4);
  auto* top = new QHBoxLayout;
  QPushButton* exportButton = b.button(panel.CmdExport, page, [&panel] { panel.CmdExport_Click(); });
  exportButton->setFixedSize(pixels(1215), pixels(390));
  top->addWidget(exportButton);
  top->addStretch();
  column->addLayout(top);
  // The fields are panel, table, model, header and progress; model and header are filled next,
  // since both take the table as parent.
  ResultView r{&panel, new QTableView(page), nullptr, nullptr, new QProgressBar(page)};
  r.model = new PreviewTableModel(panel.FGrid(), r.table);
  r.header = new PreviewHeaderView(panel.FGrid(), r.table);
  r.table->setHorizontalHeader(r.header);
  r.table->setModel(r.model);
  r.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // These grid clicks call the panel directly, not through event(), so no re-sync follows them.
  QObject::connect(r.table, &QTableView::clicked, [&panel] { panel.FGrid_Click(); });
  QObject::connect(r.table, &QTableView::doubleClicked, [&panel] { panel.FGrid_DblClick(); });
  new GridMouseRelay(panel, r.table->viewport());
  r.table->setAlternatingRowColors(true);
  r.table->setWordWrap(false);
  r.table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette palette = r.table->palette();
  palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
  palette.setColor(QPalette::AlternateBase, QColor(0xFF, 0xFF, 0xDA));
  r.table->setPalette(palette);
  r.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The rows take the header view's row height and keep it fixed.
  r.table->verticalHeader()->setDefaultSectionSize(r.header->rowHeight());
  column->addWidget(r.table, 1);
  r.progress->setTextVisible(false);
  // pixels(120) is 8, so the bar is 10 pixels tall.
  r.progress->setFixedHeight(pixels(120) + 2);
  r.progress->setVisible(false);
  column->addWidget(r.progress);
  results_.push_back(r);
}

void WizardView::reloadResults() {
  for (const ResultView& r : results_) {
    r.model->reload();
    r.header->reload();
    // Columns are sized to their contents and the header height fixed only here; doEvents reloads
    // without resizing.
    r.table->resizeColumnsToContents();
    r.table->horizontalHeader()->setMinimumHeight(r.header->sizeHint().height());
    r.table->horizontalHeader()->setFixedHeight(r.header->sizeHint().height());
  }
}

void WizardView::buildPackConditions(QWidget* page) {
  // The static_cast holds because the constructor calls this only for frmPackSearch models.
  auto& m = static_cast<vq::frmPackSearch&>(model_);
  ViewBindings& b = *bindings_;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(8, 8, 8, 8);
  QWidget* frame = b.frame(m.Frame1, page);
  frame->setMaximumWidth(pixels(7800));
  outer->addWidget(frame);
  outer->addStretch();
  auto* g = gridOn(frame, 12);
  auto datePicker = [&](vq::DatePicker& p) {
    QDateEdit* w = b.date(p, frame);
    w->setMinimumWidth(110);
    // The model hears of a date only when editing finishes, not on every dateChanged.
    connect(w, &QDateEdit::editingFinished, this, [this, &p] { bindings_->event([this, &p] { model_.controlChanged(p); }); });
    return w;
  };
  g->addWidget(b.checkBox(m.chkPackDate, frame), 0, 0);
  g->addWidget(b.label(m.Label1, frame), 0, 1);
  g->addWidget(datePicker(m.dtpPackStartDate), 0, 2);
  g->addWidget(b.label(m.Label2, frame), 0, 3);
  g->addWidget(datePicker(m.dtpPackEndDate), 0, 4);
  g->addWidget(b.checkBox(m.chkPostDate, frame), 1, 0);
  g->addWidget(b.label(m.Label3, frame), 1, 1);
  g->addWidget(datePicker(m.dtpPostStartDate), 1, 2);
  g->addWidget(b.label(m.Label4, frame), 1, 3);
  g->addWidget(datePicker(m.dtpPostEndDate), 1, 4);
  g->addWidget(b.label(m.Label5, frame), 2, 0);
  auto* options = new QHBoxLayout;
  for (vq::OptionButton* o : {&m.optAll, &m.optPost, &m.optPostNot}) {
    // Each option is bound as a one-element group, so its own click sets only that option true.
    QRadioButton* w = b.option(o, 1, 0, frame);
    // Connected after the binding's own click handler, so controlChanged runs once the option's
    // value is already set.
    connect(w, &QRadioButton::clicked, this, [this, o] { bindings_->event([this, o] { model_.controlChanged(*o); }); });
    options->addWidget(w);
  }
  options->addStretch();
  g->addLayout(options, 2, 1, 1, 4);
  g->setColumnStretch(5, 1);
}

void WizardView::buildTokenConditions(QWidget* page) {
  auto& m = static_cast<vq::frmTokenCoil&>(model_);
  ViewBindings& b = *bindings_;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(8, 8, 8, 8);
  QWidget* frame = b.frame(m.Frame1, page);
  frame->setMaximumWidth(pixels(9000));
  outer->addWidget(frame);
  outer->addStretch();
  auto* g = gridOn(frame, 12);
  int row = 0;
  // optionRow and pair both advance row, so the grid rows follow the order of the calls below.
  auto optionRow = [&](vq::Label& label, std::initializer_list<vq::OptionButton*> group) {
    g->addWidget(b.label(label, frame), row, 0);
    auto* line = new QHBoxLayout;
    for (vq::OptionButton* o : group) {
      QRadioButton* w = b.option(o, 1, 0, frame);
      connect(w, &QRadioButton::clicked, this, [this, o] { bindings_->event([this, o] { model_.controlChanged(*o); }); });
      line->addWidget(w);
    }
    line->addStretch();
    g->addLayout(line, row++, 1, 1, 3);
  };
  // Lays out the lead widget, the first value, a centred dash and the second value in columns 0 to
  // 3.
  auto pair = [&](QWidget* lead, QWidget* first, QWidget* second) {
    g->addWidget(lead, row, 0);
    g->addWidget(first, row, 1);
    auto* dash = new QLabel("-", frame);
    dash->setAlignment(Qt::AlignCenter);
    g->addWidget(dash, row, 2);
    g->addWidget(second, row++, 3);
  };
  auto dates = [&](vq::CheckBox& box, std::array<vq::DatePicker, 2>& p) {
    QDateEdit* first = b.date(p[0], frame);
    QDateEdit* second = b.date(p[1], frame);
    first->setMinimumWidth(110);
    second->setMinimumWidth(110);
    pair(b.checkBox(box, frame), first, second);
  };
  g->addWidget(b.label(m.lblTokenCoilID, frame), row, 0);
  // Single inputs span columns 1 to 3, the width of a from-to pair.
  g->addWidget(b.textBox(m.txtTokenCoilID, frame), row++, 1, 1, 3);
  g->addWidget(b.label(m.lblCheckID, frame), row, 0);
  g->addWidget(b.textBox(m.txtCheckID, frame), row++, 1, 1, 3);
  optionRow(m.lblStatus, {&m.optStatusALL, &m.optStatusSale, &m.optStatusStock, &m.optStatusDepose});
  pair(b.checkBox(m.chkAmount, frame), b.textBox(m.txtAmount[0], frame), b.textBox(m.txtAmount[1], frame));
  pair(b.checkBox(m.chkDiscount, frame), b.textBox(m.txtDiscount[0], frame), b.textBox(m.txtDiscount[1], frame));
  dates(m.chkPostedDate, m.dtpPostedDate);
  optionRow(m.lblPosted, {&m.optAllPost, &m.optPosted, &m.optPostNot});
  dates(m.chkDeposeDate, m.dtpDeposeDate);
  optionRow(m.lblDepose, {&m.optAllDepose, &m.optDeposed, &m.optDeposeNot});
  dates(m.chkTakeEffectDt, m.dtpTakeEffectDt);
  dates(m.chkLapseDate, m.dtpLapseDate);
  dates(m.chkInput_Date, m.dtpInput_Date);
  // Column 4 takes the extra width, so the inputs keep their size.
  g->setColumnStretch(4, 1);
}

void WizardView::buildBar() {
  ViewBindings& b = *bindings_;
  vq::CtlWizard& bar = model_.CtlWizard1;
  bar_ = new QWidget(this);
  // Button i gets place kBarButtons[i], in the order previous, next, calculate, cancel, help.
  vq::CommandButton* buttons[] = {&bar.CmdPrev, &bar.cmdNext, &bar.CmdCalculate, &bar.cmdCancel, &bar.CmdHelp};
  std::function<void()> clicks[] = {[&bar] { bar.CmdPrev_Click(); }, [&bar] { bar.cmdNext_Click(); },
                                    [this, &bar] {
                                      bar.CmdCalculate_Click();
                                      // The grids are reloaded and resized after a calculation, so
                                      // the new results show.
                                      reloadResults();
                                    },
                                    [&bar] { bar.cmdCancel_Click(); }, [&bar] { bar.CmdHelp_Click(); }};
  for (int i = 0; i < 5; ++i) {
    QPushButton* w = b.button(*buttons[i], bar_, clicks[i]);
    w->setGeometry(pixelRect(kBarButtons[i]));
  }
  // Only the width follows the model; the height stays the one place() set.
  b.custom(bar, bar_, [this, &bar] { bar_->resize(pixels(bar.width()), bar_->height()); });
}

void WizardView::place() {
  // The positions come from resizeControls_, which the resizer updates.
  tabs_->setGeometry(pixelRect({resizeControls_[0].left, resizeControls_[0].top, resizeControls_[0].width,
                                resizeControls_[0].height}));
  // The bar's width comes from the model, not from the resizer.
  bar_->setGeometry(pixelRect({resizeControls_[1].left, resizeControls_[1].top, model_.CtlWizard1.width(),
                               resizeControls_[1].height}));
}

void WizardView::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // resizeEvent can fire from the constructor's resize() call, before the resizer exists.
  if (!resizer_) return;
  window_.minimised = isMinimized();
  // Converts pixels back to twips, so an 800-pixel width gives 12000 twips.
  window_.innerWidth = window_.outerWidth = width() * kTwipsPerPixel;
  window_.innerHeight = window_.outerHeight = height() * kTwipsPerPixel;
  resizer_->Resize(window_, resizeControls_);
  place();
}

void WizardView::closeEvent(QCloseEvent* e) {
  // The close box during a run stops the run first; the window closes once it has.
  if (model_.running()) {
    // The close is ignored and the window stays open; a close once running() is false goes
    // through.
    model_.requestCancel();
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void WizardView::reject() {
  // The model's onClose hook set this flag, so the window closes without asking the model again.
  if (closing_) return QDialog::reject();
  // During a run, Esc only asks the model to stop.
  if (model_.running()) return model_.requestCancel();
  // Otherwise Esc acts as the bar's cancel button, and the window closes only if the model then
  // calls onClose.
  bindings_->event([this] { model_.CtlWizard1.cmdCancel_Click(); });
}

QPixmap WizardView::screenshot(int page, const QSize& size) {
  // Laid out as on the screen, which only a shown window is.
  if (!isVisible()) {
    // WA_DontShowOnScreen lets the window be laid out without appearing.
    setAttribute(Qt::WA_DontShowOnScreen, true);
    show();
  }
  // The window is un-maximised first, so resize can apply the requested size.
  setWindowState(windowState() & ~Qt::WindowMaximized);
  resize(size);
  // A page out of range leaves the current tab as it is, but SSTab1_Click still runs.
  if (page >= 0 && page < model_.SSTab1.Tabs()) model_.SSTab1.current = page;
  model_.SSTab1_Click();
  sync();
  reloadResults();
  ensurePolished();
  if (auto* l = layout()) l->activate();
  // Processes pending layout and paint events, so grab captures the final state.
  QCoreApplication::processEvents();
  return grab();
}

std::unique_ptr<vq::WizardWindow> newDesktopWizard(vq::WindowKind kind) {
  // Both wizards share this exporter. Each export attempt moves data and captions back to their
  // first record before writing.
  auto exporter = [](vq::MemoryRecordset& data, vq::MemoryRecordset* captions, const std::string& title) {
    ExportWorkbookForUser(title, data.recordCount(), [&](const vq::ExcelTarget& target, const vq::ExportOptions& options) {
      vq::clsExcel excel;
      excel.FileName = target.path;
      excel.Overwrite = target.overwrite;
      excel.Options = options;
      data.moveFirst();
      if (captions) captions->moveFirst();
      return excel.ExportExcel(data, captions, title, 0, 3);
    });
  };
  if (kind == vq::WindowKind::PackSearch) {
    auto w = std::make_unique<vq::frmPackSearch>();
    w->exportResult = exporter;
    return w;
  }
  if (kind == vq::WindowKind::TokenCoil) {
    auto w = std::make_unique<vq::frmTokenCoil>();
    w->exportResult = exporter;
    return w;
  }
  // Any other kind gives nullptr, and runWizardWindow then returns without opening a window.
  return nullptr;
}

void runWizardWindow(vq::WindowKind kind) {
  // ensureApplication throws the component's error when no window can open, before any model is
  // created.
  ensureApplication();
  std::unique_ptr<vq::WizardWindow> model = newDesktopWizard(kind);
  if (!model) return;
  // The model is loaded before the view is built, so the view's first sync reads a loaded model.
  model->Form_Load();
  WizardView view(*model);
  view.exec();
  // Unloads the model once the modal window has closed.
  model->Form_Unload();
}

}  // namespace ui
