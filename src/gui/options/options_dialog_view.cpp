#include "gui/options/options_dialog_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "app/menu_keys.h"
#include "app/options_handoff.h"
#include "foundation/language.h"
#include "gui/focus_telling_view.h"
#include "gui/options/effect_page_views.h"
#include "gui/options/form_view.h"
#include "gui/options/picture_widget.h"
#include "gui/options/qt_bridge.h"
#include "gui/small_dialog_views.h"
#include "gui/window_limits.h"
#include "options/hand_off.h"
#include "options/options_dialog.h"
#include "options/page_services.h"

namespace galvora {

namespace {

QPointer<OptionenDialog>& the_view() {
    static QPointer<OptionenDialog> view;
    return view;
}

std::function<void(int)>& help_opener() {
    static std::function<void(int)> opener;
    return opener;
}

}  // namespace

OptionenDialog::OptionenDialog(Optionen& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("Optionen");
    setSizeGripEnabled(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    form_ = new FormView(model_, this, [this](PageControl& control, QWidget* parent_widget) -> QWidget* {
        if (control.name() == "Optionen_Baum") {
            tree_ = new gui::FocusTellingView<QTreeWidget>(parent_widget);
            tree_->setHeaderHidden(true);
            tree_->setColumnCount(1);
            return tree_;
        }
        if (control.name() == "Überschrift_Box") {
            auto* heading = new PictureWidget(parent_widget);
            heading->set_gradient([this]() -> const std::vector<uint32_t>& { return model_.layout().heading_colours(); });
            return heading;
        }
        return nullptr;
    });
    form_->set_forwarder([this](const std::function<void()>& action) { forward(action); });
    if (auto* input = qobject_cast<QPlainTextEdit*>(widget("Tag_Input")))
        input->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    for (PageSlot slot : all_page_slots()) {
        OptionPage* page = model_.seite(slot);
        if (page == nullptr) continue;
        QWidget* box = form_->holder_of(model_.box(page_slot_box(slot)));
        auto* view = new FormView(*page, box, option_page_widgets());
        view->setObjectName(page_slot_name(slot));
        view->set_forwarder([this](const std::function<void()>& action) { forward(action); });
        pages_[static_cast<size_t>(slot)] = view;
        page->set_listener([this] { model_changed(); });
    }
    model_.set_listener([this] { model_changed(); });

    // The pages' small windows open over this dialog.
    PageServices& services = page_services();
    services.profil_neu = [this] { return zeige_profil_neu(this); };
    services.modul_neu = [this](ZNModule& modules) { return zeige_modul_neu(this, modules); };
    services.dateiarten = [this](Setting entry) { zeige_dateiarten(this, entry); };

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (updating_tree_ || current == nullptr) return;
        const std::string key = u8(current->data(0, Qt::UserRole).toString());
        // The arrow keys walk through the pages: the keys stay in the tree,
        // also where a page layout would take them into its template editor.
        const bool by_keys = tree_->hasFocus() && QApplication::mouseButtons() == Qt::NoButton;
        std::optional<FormView::KeysStay> stay;
        if (by_keys) stay.emplace();
        forward([&] { model_.Optionen_Baum_NodeClick(key); });
        if (by_keys && !tree_->hasFocus()) tree_->setFocus(Qt::OtherFocusReason);
    });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // A click on the node already shown shows it again, as the tree's node click does.
        const std::string key = u8(item->data(0, Qt::UserRole).toString());
        if (key == model_.baum().selected() && model_.sichtbare_box() == model_.baum().node(key)->tag) return;
        forward([&] { model_.Optionen_Baum_NodeClick(key); });
    });
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!updating_tree_) forward([&] { model_.user_expanded(u8(item->data(0, Qt::UserRole).toString()), true); });
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!updating_tree_) forward([&] { model_.user_expanded(u8(item->data(0, Qt::UserRole).toString()), false); });
    });

    set_tab_order();
    refresh_all();
}

OptionenDialog::~OptionenDialog() {
    const PageServices stand_ins = page_service_stand_ins();
    PageServices& services = page_services();
    services.profil_neu = stand_ins.profil_neu;
    services.modul_neu = stand_ins.modul_neu;
    services.dateiarten = stand_ins.dateiarten;
    model_.set_listener({});
    for (PageSlot slot : all_page_slots())
        if (OptionPage* page = model_.seite(slot)) page->set_listener({});
}

QWidget* OptionenDialog::widget(const char* name, int index) const {
    const PageControl* control = model_.find(name, index);
    return control != nullptr ? form_->widget_of(*control) : nullptr;
}

void OptionenDialog::set_tab_order() {
    // Tab runs in the order of the work: the page tree, the page shown (with
    // the include line above the include file's page), the template editor
    // and its syntax test below a page layout, OK, Cancel, and round to the
    // tree. Hidden pages and controls are passed by.
    std::vector<QWidget*> last;
    for (const char* name : {"Tag_Input", "SyntaxTest", "OK", "Abbrechen"})
        if (QWidget* own = widget(name)) last.push_back(own);
    std::vector<QWidget*> chain{tree_};
    for (QWidget* own : form_->focus_chain())
        if (own != tree_ && std::find(last.begin(), last.end(), own) == last.end()) chain.push_back(own);
    for (FormView* view : pages_)
        if (view != nullptr)
            for (QWidget* w : view->focus_chain()) chain.push_back(w);
    chain.insert(chain.end(), last.begin(), last.end());
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void OptionenDialog::assign_access_keys() {
    std::vector<std::pair<PageControl*, FormView*>> keyed;
    for (const char* name : {"OK", "Abbrechen"}) keyed.emplace_back(&model_.control(name), form_);
    for (const auto& own : form_->access_key_controls())
        if (own.first->name() != "OK" && own.first->name() != "Abbrechen") keyed.push_back(own);
    for (FormView* view : pages_)
        if (view != nullptr && view->isVisibleTo(this))
            for (const auto& on_page : view->access_key_controls()) keyed.push_back(on_page);
    std::vector<std::string> captions;
    for (const auto& [control, view] : keyed) captions.push_back(control->state().caption);
    const std::vector<std::string> marked = menue_kuerzel(captions);
    std::map<FormView*, std::map<const PageControl*, QString>> by_view{{form_, {}}};
    for (FormView* view : pages_)
        if (view != nullptr) by_view[view];
    for (size_t i = 0; i < keyed.size(); ++i) by_view[keyed[i].second][keyed[i].first] = qs(marked[i]);
    for (auto& [view, keys] : by_view)
        if (view->set_access_keys(std::move(keys))) view->refresh();
}

void OptionenDialog::forward(const std::function<void()>& action) {
    ++depth_;
    action();
    --depth_;
    if (depth_ == 0) {
        dirty_ = false;
        refresh_all();
    }
}

void OptionenDialog::model_changed() {
    if (depth_ > 0) {
        dirty_ = true;
        return;
    }
    refresh_all();
}

void OptionenDialog::rebuild_tree() {
    const PageTree& tree = model_.baum();
    if (tree.revision() == tree_revision_) return;
    tree_revision_ = tree.revision();
    // The rows are made anew only when they change. A new selection alone
    // moves the current row, which tells a screen reader of it only when it
    // is another: rows made anew under the keys would be told of again.
    std::vector<std::string> rows;
    for (const PageTreeNode* node : tree.in_order())
        rows.push_back(node->key + '\n' + node->parent + '\n' + node->text + '\n' + (node->expanded ? "+" : "-"));
    updating_tree_ = true;
    if (rows != shown_rows_) {
        shown_rows_ = std::move(rows);
        tree_->clear();
        std::map<std::string, QTreeWidgetItem*> items;
        for (const PageTreeNode* node : tree.in_order()) {
            auto parent = items.find(node->parent);
            auto* item = parent != items.end() ? new QTreeWidgetItem(parent->second) : new QTreeWidgetItem(tree_);
            item->setText(0, qs(node->text));
            item->setData(0, Qt::UserRole, qs(node->key));
            // Rows that read alike are told apart for a screen reader.
            if (const std::string told = tree.told_text(node->key); told != node->text)
                item->setData(0, Qt::AccessibleTextRole, qs(told));
            items[node->key] = item;
        }
        for (const PageTreeNode* node : tree.in_order()) items[node->key]->setExpanded(node->expanded);
    }
    QTreeWidgetItem* selected = nullptr;
    const QString selected_key = qs(tree.selected());
    for (QTreeWidgetItem* item : tree_->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
        if (item->data(0, Qt::UserRole).toString() == selected_key) {
            selected = item;
            break;
        }
    }
    auto* keys_view = static_cast<gui::FocusTellingView<QTreeWidget>*>(tree_);
    if (selected != nullptr && tree_->itemFromIndex(keys_view->held_current()) != selected) {
        tree_->setCurrentItem(selected);
        tree_->scrollToItem(selected);
    }
    updating_tree_ = false;
}

bool OptionenDialog::place_page_views() {
    const int tpp = FormView::twips_per_pixel();
    bool moved = false;
    int extra = 0;
    for (PageSlot slot : all_page_slots()) {
        FormView* view = page_view(slot);
        if (view == nullptr) continue;
        const OptionPage& page = *model_.seite(slot);
        QRect place = to_px(TwipRect{page.Left(), page.Top(), page.Width(), page.Height()}, tpp);
        // A page whose captions need more room than its width is shown wider,
        // and the dialog is kept wide enough for it.
        place.setWidth(place.width() + view->extra_width());
        extra = std::max(extra, view->extra_width());
        if (view->geometry() != place) {
            view->setGeometry(place);
            moved = true;
        }
    }
    if (extra != extra_width_) {
        extra_width_ = extra;
        keep_minimum_width();
    }
    return moved;
}

void OptionenDialog::keep_minimum_width() {
    if (!sized_) return;
    int least = minimum_width_ + extra_width_ + form_->extra_width();
    // Lower than its smallest height, the dialog scrolls tall pages: their
    // vertical scroll bar takes room beside the page, not from it.
    if (room_.isValid() && minimum_height_ > room_.height())
        least += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setMinimumWidth(room_.isValid() ? std::min(least, room_.width()) : least);
    setMaximumWidth(std::max(maximumWidth(), minimumWidth()));
}

void OptionenDialog::refresh_all() {
    rebuild_tree();
    form_->refresh();
    // The boxes are fitted to the pages they hold: a page placed anew (the
    // layout stretched it) has its box fitted again below.
    const bool moved = place_page_views();
    std::vector<int> extras;
    for (FormView* view : pages_) {
        if (view == nullptr) continue;
        extras.push_back(view->extra_width());
        view->refresh();
    }
    // A page that now needs more width than before widens its box.
    size_t i = 0;
    bool wider = false;
    for (FormView* view : pages_)
        if (view != nullptr) wider = wider || view->extra_width() != extras[i++];
    if (wider || moved) {
        place_page_views();
        form_->refresh();
    }
    if (sized_ && !laying_out_ && form_->extra_width() != laid_out_extra_) {
        keep_minimum_width();
        lay_out();
    }
    assign_access_keys();
    if (windowTitle() != qs(model_.caption())) setWindowTitle(qs(model_.caption()));
    // A screen reader calls the tree as the list of the pages it is.
    // Its one column is called so too: its header, hidden, is told all the same.
    if (const QString pages = qs(inq("Optionen", "OptionsTree")); tree_->accessibleName() != pages) {
        tree_->setAccessibleName(pages);
        tree_->setHeaderLabel(pages);
    }
    if (isVisible() && !model_.sichtbar()) done(model_.ok_gedrueckt() ? QDialog::Accepted : QDialog::Rejected);
}

void OptionenDialog::finish_edit() {
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus))
        FormView::finish_edit(focus);
}

void OptionenDialog::size_for_screen() {
    if (sized_) return;
    sized_ = true;
    const int tpp = FormView::twips_per_pixel();
    // The dialog keeps to the room its screen has: on a screen smaller than
    // the dialog's smallest size its pages scroll in their boxes.
    room_ = gui::room_on_screen(*this).size();
    const StartSize size = model_.layout().startgroesse(ScreenInfo{static_cast<double>(room_.width()) * tpp,
                                                                   static_cast<double>(room_.height()) * tpp, tpp, tpp});
    setMaximumSize(room_);
    minimum_height_ = size.min_height_px;
    setMinimumHeight(std::min(minimum_height_, room_.height()));
    minimum_width_ = size.min_width_px;
    keep_minimum_width();
    // The stored width is the layout's room, beside what the dialog's own
    // captions add to it.
    resize(std::min(std::max(to_px(size.width, tpp) + form_->extra_width(), minimumWidth()), room_.width()),
           std::min(to_px(size.height, tpp), room_.height()));
    if (size.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

bool OptionenDialog::show_modal() {
    exec();
    return model_.ok_gedrueckt();
}

void OptionenDialog::showEvent(QShowEvent* event) {
    // Shown, the model knows it: OK, Cancel and the close box hide it again.
    if (!model_.sichtbar()) model_.zeigen();
    // It opens on the main window's screen and takes its room from there.
    if (QWidget* owner = parentWidget(); owner != nullptr && owner->screen() != nullptr) setScreen(owner->screen());
    size_for_screen();
    QDialog::showEvent(event);
    if (parentWidget() != nullptr) {
        gui::place_over(*this, *parentWidget());
    } else {
        gui::keep_on_screen(*this);
    }
    // The keys start in the page tree.
    const FormView::LeavingUnheard kept_from_before;
    tree_->setFocus(Qt::OtherFocusReason);
}

void OptionenDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    form_->setGeometry(rect());
    lay_out();
    // Grown wider for a page's captions, it stays on its screen.
    if (isVisible()) gui::keep_on_screen(*this);
}

void OptionenDialog::lay_out() {
    // The layout gets the room the dialog's own controls leave: where their
    // captions widened the column of the tree and the buttons, the pages
    // beside it stand further right by as much.
    laying_out_ = true;
    const int tpp = FormView::twips_per_pixel();
    // What the controls need follows from where they stand: lay out again
    // while it changes (once or twice; the pass count only bounds it).
    for (int pass = 0; pass < 4 && (pass == 0 || form_->extra_width() != laid_out_extra_); ++pass) {
        laid_out_extra_ = form_->extra_width();
        keep_minimum_width();
        forward([&] {
            model_.layout().twips_per_pixel = tpp;
            model_.layout().Form_Resize(static_cast<double>(width() - laid_out_extra_) * tpp,
                                        static_cast<double>(height()) * tpp, isMinimized());
        });
    }
    laying_out_ = false;
    if (auto size = model_.layout().take_requested_size())
        resize(to_px(size->first, tpp) + laid_out_extra_, to_px(size->second, tpp));
}

void OptionenDialog::closeEvent(QCloseEvent* event) {
    // The close box never unloads the dialog: it runs Cancel, which hides it or leaves it open.
    event->ignore();
    finish_edit();
    forward([&] { model_.Form_QueryUnload(0); });
}

void OptionenDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        const FormView* focused = FormView::of(QApplication::focusWidget());
        if (help_opener()) help_opener()(model_.help_context(focused != nullptr ? focused->page().Name() : std::string()));
        return;
    }
    // Enter presses the button that has the focus, and anywhere else OK; a
    // box of several lines keeps its Enter for a new line, an open list for
    // its choice, a number box of an effect editor for its test.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QPushButton* button = focused != nullptr && isAncestorOf(focused) ? focused
                                                                          : qobject_cast<QPushButton*>(widget("OK"));
        if (button != nullptr && button->isEnabled() && button->isVisible()) button->click();
        return;
    }
    // Ctrl+Tab from an editor that is the page's only stop (a template)
    // leaves it for the page tree.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier) &&
        qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()) != nullptr) {
        tree_->setFocus(Qt::TabFocusReason);
        return;
    }
    // Esc leaves the dialog as Cancel does, whichever page is shown (QDialog
    // answers it with reject()).
    QDialog::keyPressEvent(event);
}

void OptionenDialog::reject() {
    finish_edit();
    forward([&] { model_.Abbrechen_Click(); });
}

OptionenDialog* optionen_ansicht_erzeugen(QWidget* parent) {
    QPointer<OptionenDialog>& view = the_view();
    if (view.isNull()) view = new OptionenDialog(optionen(), parent);
    return view.data();
}

bool optionen_zeigen(QWidget* parent) {
    TreeRebuildRequested = false;
    ProfileSwitched = false;
    return optionen_ansicht_erzeugen(parent)->show_modal();
}

void set_options_help_opener(std::function<void(int topic)> opener) { help_opener() = std::move(opener); }

void set_options_help_topic_opener(std::function<void(const std::string& topic)> opener) {
    if (opener) {
        page_services().help_topic = std::move(opener);
    } else {
        page_services().help_topic = page_service_stand_ins().help_topic;
    }
}

void optionen_ansicht_freigeben() { delete the_view().data(); }

OptionenDialog* optionen_ansicht() { return the_view().data(); }

}  // namespace galvora
