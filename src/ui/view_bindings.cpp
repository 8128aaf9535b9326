/*
 * Each bind() call records an Entry that pairs a model control with its widget and a kind-specific
 * sync function. syncAll walks the entries in creation order, setting visibility, then the enabled
 * state, then the rest; meanwhile the syncing_ counter makes event() drop the signals Qt emits for
 * those changes. A user signal goes through event(), which writes the input into the control and
 * calls the model handler. It catches any exception into the error box and then calls afterEvent
 * to re-sync. Lookups between controls and widgets scan the entries and consider only primary
 * ones.
 */
#include "ui/view_bindings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "component/errors.h"
#include "ui/view_number_box.h"

namespace ui {
namespace {

QDate toQDate(const vq::Date& d) { return QDate(d.year, d.month, d.day); }
vq::Date fromQDate(const QDate& d) { return vq::Date{d.year(), d.month(), d.day()}; }

// Focus that moves because a popup opened or closed, or because another window became active,
// is no focus change of the control (the combo's own list is part of the combo).
bool realFocusChange(const QEvent* e) {
  // Only the Popup and ActiveWindow reasons are excluded; mouse, Tab, shortcut and other focus
  // moves all count.
  auto reason = static_cast<const QFocusEvent*>(e)->reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Calls `released` after every key release in the widget it watches.
class KeyReleaseFilter : public QObject {
 public:
  using QObject::QObject;
  std::function<void()> released;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && released) released();
    // Returns the base result, so the key release still reaches the widget.
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

QRect pixelRect(const vq::TwipsRect& r) {
  // Each part is divided on its own with integer division. Example: {1000, 500, 1215, 390} twips
  // gives QRect(66, 33, 81, 26).
  return QRect(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
}

void usePickListFont(QWidget* list) {
  QFont f = list->font();
  f.setFamily("Noto Sans Mono CJK SC");
  list->setFont(f);
}

ViewBindings::ViewBindings(std::function<void()> afterEvent, QObject* parent)
    : QObject(parent), afterEvent_(std::move(afterEvent)) {}

void ViewBindings::event(const std::function<void()>& handler) {
  // Signals raised by syncAll's own setText or setCurrentIndex arrive while syncing_ > 0 and are
  // ignored. A sync therefore never writes back into the model or re-enters afterEvent.
  if (syncing()) return;
  try {
    handler();
  } catch (...) {
    // catch (...) keeps any exception from unwinding through Qt's signal dispatch.
    vq::ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误");
  }
  // afterEvent runs even after the handler threw, so the window shows whatever state the model was
  // left in.
  if (afterEvent_) afterEvent_();
}

void ViewBindings::syncAll() {
  // As a counter, it stays above zero until the outermost of any nested syncAll calls returns.
  ++syncing_;
  for (Entry& e : entries_) {
    // A rule set by setVisibleRule overrides the control's own visible flag.
    bool shown = e.visible ? e.visible() : e.control->visible;
    e.widget->setHidden(!shown);
    // Caption labels (primary false) follow the visibility but not the enabled state.
    if (e.primary) e.widget->setEnabled(e.control->enabled);
    if (e.sync) e.sync();
  }
  --syncing_;
}

QWidget* ViewBindings::bind(vq::Control& c, QWidget* w, std::function<void()> sync, bool primary) {
  w->setObjectName(qtext(c.qualifiedName()));
  // Entries are only ever appended. The raw control and widget pointers in them must stay valid
  // for every later syncAll.
  entries_.push_back({&c, w, std::move(sync), primary, {}});
  return w;
}

void ViewBindings::custom(vq::Control& c, QWidget* w, std::function<void()> sync) { bind(c, w, std::move(sync)); }

void ViewBindings::setVisibleRule(const vq::Control& c, std::function<bool()> visible) {
  // Applies to every primary entry of the control. A control not bound yet gets no rule, so this
  // must come after its widget is created.
  for (Entry& e : entries_)
    if (e.control == &c && e.primary) e.visible = visible;
}

vq::Control* ViewBindings::controlOf(const QObject* o) const {
  // Walks up through the parents, so an inner widget such as a combo's line edit maps to its
  // owning control; the first primary match wins.
  for (; o; o = o->parent())
    for (const Entry& e : entries_)
      if (e.primary && e.widget == o) return e.control;
  return nullptr;
}

QWidget* ViewBindings::widgetOf(const vq::Control* c) const {
  // Caption labels are skipped. If a control had two primary entries, the earlier one would be
  // returned.
  for (const Entry& e : entries_)
    if (e.primary && e.control == c) return e.widget;
  return nullptr;
}

void ViewBindings::watchFocus(QWidget* w, std::function<void()> in, std::function<void()> out) {
  w->installEventFilter(this);
  focusWatches_.push_back({w, std::move(in), std::move(out)});
}

bool ViewBindings::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    for (const FocusWatch& f : focusWatches_) {
      if (f.object != watched || !realFocusChange(e)) continue;
      const auto& handler = e->type() == QEvent::FocusIn ? f.in : f.out;
      // Going through event() suppresses the focus handler during a sync and re-syncs after it.
      if (handler) event(handler);
    }
  }
  // The filter never consumes the focus event, so the widget still gets it.
  return QObject::eventFilter(watched, e);
}

// --- Widgets ----------------------------------------------------------------------------------

QLabel* ViewBindings::label(vq::Control& c, QWidget* parent) {
  auto* w = new QLabel(parent);
  bind(c, w, [w, &c] { w->setText(qtext(c.caption)); });
  return w;
}

QLabel* ViewBindings::captionLabel(vq::Control& c, QWidget* parent) {
  auto* w = new QLabel(parent);
  // With primary false, this label follows the control's visibility. widgetOf and controlOf do not
  // find it, and it is not enabled with the control.
  bind(c, w, [w, &c] { w->setText(qtext(c.caption)); }, false);
  return w;
}

QWidget* ViewBindings::frame(vq::Frame& f, QWidget* parent) {
  // The choice is made once, at creation: a caption set later does not turn a plain container into
  // a group box.
  if (f.caption.empty()) {
    auto* w = new QWidget(parent);
    return bind(f, w, {});
  }
  auto* w = new QGroupBox(parent);
  return bind(f, w, [w, &f] { w->setTitle(qtext(f.caption)); });
}

QPushButton* ViewBindings::button(vq::CommandButton& b, QWidget* parent, std::function<void()> onClick) {
  auto* w = new QPushButton(parent);
  w->setAutoDefault(false);  // Enter moves the focus; no button of these windows takes it
  bind(b, w, [w, &b] { w->setText(qtext(b.caption)); });
  QObject::connect(w, &QPushButton::clicked, this, [this, onClick] { event(onClick); });
  return w;
}

QToolButton* ViewBindings::arrowButton(vq::CommandButton& b, Qt::ArrowType arrow, QWidget* parent,
                                       std::function<void()> onClick) {
  auto* w = new QToolButton(parent);
  w->setArrowType(arrow);
  w->setFocusPolicy(Qt::StrongFocus);
  // There is no text sync, because the arrow replaces the caption; only visibility and the enabled
  // state follow the control.
  bind(b, w, {});
  QObject::connect(w, &QToolButton::clicked, this, [this, onClick] { event(onClick); });
  return w;
}

QCheckBox* ViewBindings::checkBox(vq::CheckBox& box, QWidget* parent, std::function<void()> onClick) {
  auto* w = new QCheckBox(parent);
  bind(box, w, [w, &box] {
    w->setText(qtext(box.caption));
    // Only value 1 shows as checked; any other value, such as 2, shows unchecked.
    w->setChecked(box.value == 1);
  });
  QObject::connect(w, &QCheckBox::clicked, this, [this, &box, onClick](bool checked) {
    event([&box, checked, onClick] {
      // The value is written before onClick, so the handler sees the new state.
      box.value = checked ? 1 : 0;
      if (onClick) onClick();
    });
  });
  return w;
}

QRadioButton* ViewBindings::option(vq::OptionButton* group, int count, int i, QWidget* parent) {
  auto* w = new QRadioButton(parent);
  // Qt's exclusivity is off so that syncAll can show exactly the values the model holds.
  w->setAutoExclusive(false);  // the model's values decide which one is on
  vq::OptionButton& o = group[i];
  bind(o, w, [w, &o] {
    w->setText(qtext(o.caption));
    w->setChecked(o.value);
  });
  QObject::connect(w, &QRadioButton::clicked, this, [this, group, count, i] {
    event([group, count, i] {
      // Example: with count 3 and i 1, the values become false, true, false. With count 1, only
      // option i itself is set.
      for (int j = 0; j < count; ++j) group[j].value = j == i;
    });
  });
  return w;
}

QLineEdit* ViewBindings::textBox(vq::TextBox& box, QWidget* parent, std::function<void()> keyUp,
                                 std::function<void()> lostFocus) {
  auto* w = new QLineEdit(parent);
  bind(box, w, [w, &box] {
    w->setReadOnly(box.locked);
    w->setMaxLength(box.maxLength.value_or(32767));
    QString t = qtext(box.text);
    // Setting the text only when it differs keeps the cursor where the user left it, since setText
    // moves the cursor to the end.
    if (w->text() != t) w->setText(t);
  });
  // textEdited fires only for user edits and never for setText, so syncs do not echo back into
  // typeText.
  QObject::connect(w, &QLineEdit::textEdited, this, [this, &box](const QString& t) {
    event([&box, t] { box.typeText(t.toStdString()); });
  });
  if (keyUp) {
    // The filter is a child of the line edit, so Qt deletes it with the widget.
    auto* filter = new KeyReleaseFilter(w);
    filter->released = [this, keyUp] { event(keyUp); };
    w->installEventFilter(filter);
  }
  if (lostFocus) watchFocus(w, {}, lostFocus);
  return w;
}

QComboBox* ViewBindings::combo(vq::ComboBox& c, QWidget* parent, ComboEvents events) {
  auto* w = new QComboBox(parent);
  const bool editable = c.style == vq::ComboBox::Style::DropDownCombo;
  w->setEditable(editable);
  w->setInsertPolicy(QComboBox::NoInsert);
  // The text is what the user typed, letter for letter: no completion from the entries.
  if (editable) w->setCompleter(nullptr);
  // The layout, not the longest entry, decides the width.
  w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  w->setMinimumContentsLength(4);
  w->setMaxVisibleItems(16);
  // The entries last written to the widget are shared with the sync lambda, so the widget is
  // cleared and refilled only when the model's entries change.
  auto shown = std::make_shared<std::vector<std::string>>();
  bind(c, w, [w, &c, shown, editable] {
    if (*shown != c.items()) {
      *shown = c.items();
      w->clear();
      for (const std::string& s : *shown) w->addItem(qtext(s));
    }
    if (w->currentIndex() != c.listIndex()) w->setCurrentIndex(c.listIndex());
    if (editable && w->currentText() != qtext(c.text())) w->setEditText(qtext(c.text()));
  });
  // activated fires only on a user choice, even when the same entry is picked again. The index is
  // written before the click handler runs.
  QObject::connect(w, &QComboBox::activated, this, [this, &c, click = events.click](int i) {
    event([&c, i, click] {
      c.setListIndex(i);
      if (click) click();
    });
  });
  if (editable) {
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, this,
                     [this, &c](const QString& t) { event([&c, t] { c.setText(t.toStdString()); }); });
  }
  if (events.gotFocus || events.lostFocus) watchFocus(w, events.gotFocus, events.lostFocus);
  return w;
}

QListWidget* ViewBindings::list(vq::ListBox& l, QWidget* parent, std::function<void()> onDblClick) {
  auto* w = new QListWidget(parent);
  w->setSelectionMode(l.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  w->setUniformItemSizes(true);
  usePickListFont(w);
  auto shown = std::make_shared<std::vector<std::string>>();
  bind(l, w, [w, &l, shown] {
    if (*shown != l.items()) {
      *shown = l.items();
      w->clear();
      for (const std::string& s : *shown) w->addItem(qtext(s));
    }
    for (int i = 0; i < w->count(); ++i)
      if (w->item(i)->isSelected() != l.selected(i)) w->item(i)->setSelected(l.selected(i));
    if (w->currentRow() != l.listIndex()) {
      // NoUpdate moves only the current row and leaves the selection just copied from the model.
      w->setCurrentRow(l.listIndex(), QItemSelectionModel::NoUpdate);
      if (l.listIndex() >= 0) w->scrollToItem(w->item(l.listIndex()));
    }
  });
  // What the user selected goes into the model entry by entry; the entry with the focus is set
  // last, so that it is the current one.
  auto selectionChanged = [this, w, &l] {
    event([w, &l] {
      const int current = w->currentRow();
      for (int i = 0; i < w->count() && i < l.listCount(); ++i)
        if (i != current && w->item(i)->isSelected() != l.selected(i)) l.setSelected(i, w->item(i)->isSelected());
      // The current entry is set even when unchanged, so it is always the model's last setSelected
      // call.
      if (current >= 0 && current < l.listCount()) l.setSelected(current, w->item(current)->isSelected());
    });
  };
  // Only once the selection has settled: a click moves the focus entry first and selects after.
  QObject::connect(w, &QListWidget::itemSelectionChanged, this, selectionChanged);
  if (onDblClick)
    QObject::connect(w, &QListWidget::itemDoubleClicked, this, [this, onDblClick] { event(onDblClick); });
  return w;
}

QDateEdit* ViewBindings::date(vq::DatePicker& p, QWidget* parent) {
  auto* w = new QDateEdit(parent);
  // Only the "yyyy-MM-dd" format gets the calendar popup; other formats are edited in the field
  // alone.
  w->setCalendarPopup(p.format == "yyyy-MM-dd");
  w->setDisplayFormat(qtext(p.format));  // its size follows the format
  bind(p, w, [w, &p] {
    w->setDisplayFormat(qtext(p.format));
    w->setDateRange(toQDate(p.minDate().value_or(vq::DatePicker::kEarliest)),
                    toQDate(p.maxDate().value_or(vq::DatePicker::kLatest)));
    // The date is set after the range, so a value inside the new range is not clipped by the old
    // one.
    if (w->date() != toQDate(p.value())) w->setDate(toQDate(p.value()));
  });
  // dateChanged also fires for setDate during a sync; those calls reach event() while syncing and
  // are dropped.
  QObject::connect(w, &QDateEdit::dateChanged, this,
                   [this, &p](const QDate& d) { event([&p, d] { p.setValue(fromQDate(d)); }); });
  return w;
}

NumberBox* ViewBindings::number(vq::TextBox& box, vq::UpDown& updown, QWidget* parent, NumberEvents events) {
  auto* w = new NumberBox(parent);
  w->keyAccepted = events.keyAccepted;
  w->step = [this, step = events.step](bool up) { event([step, up] { step(up); }); };
  // The arrows are the up-down control: shown and enabled as it says.
  bind(box, w, [w, &box, &updown] {
    QString t = qtext(box.text);
    if (w->edit()->text() != t) w->edit()->setText(t);
    // The arrows follow the up-down control's visible and enabled flags, not the text box's.
    w->setArrows(updown.visible, updown.enabled);
  });
  QObject::connect(w->edit(), &QLineEdit::textEdited, this, [this, &box, changed = events.changed](const QString& t) {
    event([&box, t, changed] {
      box.typeText(t.toStdString());
      if (changed) changed();
    });
  });
  return w;
}

}  // namespace ui
