#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/base_directory.h"
#include "app/help.h"
#include "app/main_window.h"
#include "app/menu_keys.h"
#include "app/options_handoff.h"
#include "app/run_start.h"
#include "foundation/language.h"
#include "generation/run_state.h"
#include "gui/accessible_roles.h"
#include "gui/announcement.h"
#include "gui/colours.h"
#include "gui/control_picture_box.h"
#include "gui/log_box.h"
#include "gui/progress_bar_widget.h"
#include "gui/selection_tree_view.h"
#include "gui/splitter_bar.h"
#include "gui/window_limits.h"
#include "gui/window_manager_close.h"
#include "gui/window_run_port.h"

namespace galvora::gui {

WindowHooks& window_hooks() {
    static WindowHooks hooks;
    return hooks;
}

namespace {

// The design captions of the tagged controls: German, the built-in language.
struct Tagged {
    const char* tag;
    const char* caption;
};
constexpr Tagged kMenuOptions{"MenuOptions", "Optionen"};
constexpr Tagged kMenuInfo{"MenuInfo", "Info"};
constexpr Tagged kMenuHelp{"MenuHelp", "Hilfe"};
constexpr Tagged kMenuExit{"MenuExit", "Beenden"};
constexpr Tagged kBaseLabel{"BaseDirectory", "Basisverzeichnis"};
constexpr Tagged kCloneLabel{"CloneDirectory", "Cloneverzeichnis"};

// A tagged control as the language routines see it: its caption is kept by
// tag and shown by the window.
class TaggedControl : public WindowControl {
public:
    TaggedControl(std::map<std::string, std::string>& captions, std::string tag, std::function<void()> shown)
        : captions_(captions), tag_(std::move(tag)), shown_(std::move(shown)) {}
    std::string tag() const override { return tag_; }
    std::optional<std::string> caption() const override { return captions_[tag_]; }
    void set_caption(const std::string& text) override {
        captions_[tag_] = text;
        shown_();
    }

private:
    std::map<std::string, std::string>& captions_;
    std::string tag_;
    std::function<void()> shown_;
};

QRect rect_of(const Rechteck& r) { return QRect(r.links, r.oben, r.breite, r.hoehe); }

// The screen as the window's layout sees it: the room it has there, inside
// the window manager's frame.
Bildschirm screen_of(const QWidget& widget) {
    QScreen* screen = widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
    Bildschirm b;
    if (screen == nullptr) return b;
    const QRect area = room_on_screen(widget);
    b.breite = area.width();
    b.hoehe = area.height();
    b.twips_pro_pixel_x = std::max(1, static_cast<int>(std::lround(1440.0 / screen->logicalDotsPerInchX())));
    b.twips_pro_pixel_y = std::max(1, static_cast<int>(std::lround(1440.0 / screen->logicalDotsPerInchY())));
    return b;
}

}  // namespace

MainWindow::MainWindow(Startdialog& model) : model_(model) {
    build();
    hear_window_manager_close(*this);
    run_port_ = std::make_unique<WindowRunPort>(*this, model_);
}

MainWindow::~MainWindow() {
    if (model_.ansicht == this) model_.ansicht = nullptr;
}

void MainWindow::build() {
    setObjectName("Startdialog");
    client_ = new QWidget(this);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    auto* frame = new QFrame(client_);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    rahmen_gesamt_ = frame;
    auto* status_line = new QFrame(client_);
    tell_as_status_bar(*status_line);
    statuszeile_ = status_line;

    basiswahl_ = new QToolButton(rahmen_gesamt_);
    basiswahl_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    basiswahl_->setFocusPolicy(Qt::StrongFocus);
    // The arrow of the recent list is a button of its own right of the
    // folder button, so that Tab stops on it; Space, Return, Down or F4 open
    // the list, and Down or F4 on the folder button do as well (see eventFilter).
    zuletzt_pfeil_ = new QToolButton(rahmen_gesamt_);
    zuletzt_pfeil_->setArrowType(Qt::DownArrow);
    zuletzt_pfeil_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    zuletzt_pfeil_->setFocusPolicy(Qt::StrongFocus);
    // The list is the arrow's menu for a screen reader too: below it in the
    // tree while it is open.
    tell_as_menu_button(*zuletzt_pfeil_);
    zuletzt_ = new QMenu(zuletzt_pfeil_);
    basiswahl_->installEventFilter(this);
    zuletzt_pfeil_->installEventFilter(this);
    connect(basiswahl_, &QToolButton::clicked, this, [this] {
        basisverzeichnis_waehlen(model_);
        aktualisieren();
    });
    connect(zuletzt_pfeil_, &QToolButton::clicked, this, [this] { show_recent_menu(); });
    connect(zuletzt_, &QMenu::triggered, this, [this](QAction* entry) {
        zuletzt_gewaehlt(model_, entry->data().toString().toStdString());
        aktualisieren();
    });

    // The clone folder's caption only says what the field beside it holds
    // (the profile gives the folder): a label, which names the field for a
    // screen reader too.
    clonelabel_ = new QLabel(rahmen_gesamt_);
    clonelabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Both folders are shown, not typed: the base folder comes from its
    // button and the recent list, the clone folder from the profile. Without
    // the frame of an entry field they read as the window's own text (on a
    // red field when the base folder is missing), and Tab still reaches them
    // to select and copy the path.
    basisverzeichnis_ = new QLineEdit(rahmen_gesamt_);
    cloneverzeichnis_ = new QLineEdit(rahmen_gesamt_);
    clonelabel_->setBuddy(cloneverzeichnis_);
    for (QLineEdit* field : {basisverzeichnis_, cloneverzeichnis_}) {
        field->setReadOnly(true);
        field->setFrame(false);
        QPalette face = field->palette();
        face.setColor(QPalette::Base, face.color(QPalette::Button));
        field->setPalette(face);
    }

    baum_ = new SelectionTreeView(rahmen_gesamt_);
    connect(baum_, &SelectionTreeView::knoten_geklickt, this, [this](qint64 node) { baum_klick(model_, node); });
    connect(baum_, &SelectionTreeView::taste, this, [this](int key) { baum_taste(model_, key); });

    splitter_ = new SplitterBar(rahmen_gesamt_);
    // The splitter is moved by the mouse, or by the arrow keys once clicked;
    // Tab does not stop on it.
    splitter_->setFocusPolicy(Qt::ClickFocus);
    connect(splitter_, &SplitterBar::gedrueckt, this, [this] { model_.layout.ziehen = true; });
    connect(splitter_, &SplitterBar::gezogen, this, [this](int x) {
        if (galvora::splitter_ziehen(model_.layout, x)) anordnen();
    });
    connect(splitter_, &SplitterBar::losgelassen, this, [this] { model_.layout.ziehen = false; });

    status_ = new QWidget(rahmen_gesamt_);
    ok_ = new QPushButton(status_);
    ok_->setGeometry(rect_of(entwurf::kStartknopf));
    // Enter presses the focused start button as Space does, as in a dialog.
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        aufbereitung_starten(model_);
        aktualisieren();
    });
    logging_ = new LogBox(status_);
    logging_->setGeometry(rect_of(entwurf::kLogging));
    kontrollbild_ = new ControlPictureBox(status_);
    kontrollbild_->setGeometry(rect_of(entwurf::kKontrollbild));
    connect(kontrollbild_, &ControlPictureBox::clicked, this, [this] {
        kontrollbild_umschalten(model_);
        aktualisieren();
    });
    version_ = new QLabel(status_);
    version_->setGeometry(rect_of(entwurf::kVersion));

    gesamt_ = new ProgressBarWidget(model_.gesamtfortschritt, statuszeile_);
    pfad_ = new ProgressBarWidget(model_.pfadfortschritt, baum_->viewport());
    pfad_->hide();
    ansage_ = new Announcement(statuszeile_);

    for (const Tagged* t : {&kMenuOptions, &kMenuInfo, &kMenuHelp, &kMenuExit, &kBaseLabel, &kCloneLabel}) {
        captions_[t->tag] = t->caption;
        tagged_.push_back(std::make_unique<TaggedControl>(captions_, t->tag, [this] { menu_captions(); }));
    }
    optionen_ = menuBar()->addAction(QString());
    info_ = menuBar()->addAction(QString());
    hilfe_ = menuBar()->addAction(QString());
    beenden_ = menuBar()->addAction(QString());
    // The menu opens the help's contents; F1 the main window's own page.
    auto* own_help = new QShortcut(QKeySequence::HelpContents, this);
    connect(own_help, &QShortcut::activated, this, [] { hilfe_zeigen(kHilfeHauptfenster); });
    connect(optionen_, &QAction::triggered, this, [this] { options_clicked(); });
    connect(info_, &QAction::triggered, this, [this] {
        if (window_hooks().show_about_box) window_hooks().show_about_box(this);
    });
    connect(hilfe_, &QAction::triggered, this, [] { hilfe_menue(); });
    connect(beenden_, &QAction::triggered, this, [this] { close(); });
    menuBar()->installEventFilter(this);
    menu_captions();

    // Everything the user works with is reached with the Tab key, in the
    // order of the work: the base folder, the directories in it, where the
    // clones go, the start button, then what the run shows.
    setTabOrder(basiswahl_, zuletzt_pfeil_);
    setTabOrder(zuletzt_pfeil_, basisverzeichnis_);
    setTabOrder(basisverzeichnis_, baum_);
    setTabOrder(baum_, cloneverzeichnis_);
    setTabOrder(cloneverzeichnis_, ok_);
    setTabOrder(ok_, logging_);
    setTabOrder(logging_, kontrollbild_);

    // Until the load has finished nothing can be worked.
    for (QWidget* w : {static_cast<QWidget*>(basiswahl_), static_cast<QWidget*>(zuletzt_pfeil_),
                       static_cast<QWidget*>(ok_), static_cast<QWidget*>(baum_)})
        w->setEnabled(false);
    for (QAction* a : {optionen_, info_, hilfe_, beenden_}) a->setEnabled(false);
}

void MainWindow::menu_captions() {
    const std::vector<std::string> keyed = menue_kuerzel({captions_[kMenuOptions.tag], captions_[kMenuInfo.tag],
                                                          captions_[kMenuHelp.tag], captions_[kMenuExit.tag]});
    optionen_->setText(QString::fromStdString(keyed[0]));
    info_->setText(QString::fromStdString(keyed[1]));
    hilfe_->setText(QString::fromStdString(keyed[2]));
    beenden_->setText(QString::fromStdString(keyed[3]));
    basiswahl_->setText(QString::fromStdString(captions_[kBaseLabel.tag]));
    clonelabel_->setText(QString::fromStdString(captions_[kCloneLabel.tag]));
    // For a screen reader the two fields are called as the buttons left of
    // them label them, the arrow as the list it opens, the box of the run's
    // messages as what it holds, and the tree, the control picture and the
    // bar between the tree and the messages as what they are.
    basisverzeichnis_->setAccessibleName(basiswahl_->text());
    cloneverzeichnis_->setAccessibleName(clonelabel_->text());
    zuletzt_pfeil_->setAccessibleName(QString::fromStdString(inq(name(), "RecentDirectories")));
    logging_->setAccessibleName(QString::fromStdString(inq(name(), "LogBox")));
    baum_->setAccessibleName(QString::fromStdString(inq(name(), "DirectoryTree")));
    // Its one column is called so too: its header, hidden, is told all the same.
    baum_->setHeaderLabel(baum_->accessibleName());
    kontrollbild_->setAccessibleName(QString::fromStdString(inq(name(), "ControlPicture")));
    splitter_->setAccessibleName(QString::fromStdString(inq(name(), "Splitter")));
    statuszeile_->setAccessibleName(QString::fromStdString(inq(name(), "StatusLine")));
}

std::string MainWindow::caption() const { return model_.titel; }

void MainWindow::set_caption(const std::string& text) {
    model_.titel = text;
    setWindowTitle(QString::fromStdString(text));
}

std::vector<WindowControl*> MainWindow::controls() {
    std::vector<WindowControl*> list;
    for (auto& control : tagged_) list.push_back(control.get());
    return list;
}

void MainWindow::formular_vorbereiten() {
    if (ZNLanguage* german = sprache_deutsch()) german->AddForm(*this);
}

void MainWindow::sprache_anwenden() {
    if (const ZNLanguage* language = aktuelle_sprache()) language->InitForm(*this);
    // The label toolbars take their captions' widths; the fields start right
    // of the wider one.
    for (const Tagged* t : {&kBaseLabel, &kCloneLabel}) captions_[t->tag] = inq(name(), t->tag);
    menu_captions();
    // The notice of the last run's end, in the language now current.
    ansage_->reword(QString::fromStdString(laufende_ansage(laufergebnis())));
    feldlayout(model_.layout, basiswahl_->sizeHint().width() + zuletzt_pfeil_->sizeHint().width(),
               clonelabel_->sizeHint().width());
    anordnen();
}

void MainWindow::geometrie_wiederherstellen() {
    const Bildschirm screen = screen_of(*this);
    const Fenstergeometrie g = geometrie_laden(model_.layout, screen);
    SubclassWindow(*this, g.mindestbreite, g.mindesthoehe, g.hoechstbreite, g.hoechsthoehe);
    QScreen* s = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QPoint origin = s != nullptr ? s->availableGeometry().topLeft() : QPoint();
    open_maximised_ = g.maximiert;
    resize(g.breite, g.hoehe);
    if (!g.maximiert) move(origin.x() + g.links, origin.y() + g.oben);
}

void MainWindow::zeigen() {
    if (open_maximised_) {
        showMaximized();
    } else {
        show();
    }
    anordnen();
    aktualisieren();
    repaint();
}

void MainWindow::show_recent_list() {
    if (shown_recent_ == model_.zuletzt) return;
    shown_recent_ = model_.zuletzt;
    zuletzt_->clear();
    for (const std::string& entry : model_.zuletzt) {
        QAction* action = zuletzt_->addAction(QString::fromStdString(entry));
        action->setData(QString::fromStdString(entry));
    }
}

void MainWindow::show_recent_menu() {
    if (zuletzt_->isEmpty() || !zuletzt_pfeil_->isEnabled()) return;
    // Below the folder button, as a drop-down of the pair, with its first
    // entry chosen: Return takes it, the arrow keys go to the others, and a
    // screen reader is told the entry the keys are on.
    open_with_keys(*zuletzt_, basiswahl_->mapToGlobal(QPoint(0, basiswahl_->height())));
}

void MainWindow::aktualisieren() {
    const QString title = QString::fromStdString(model_.titel);
    if (windowTitle() != title) setWindowTitle(title);

    const QString base = QString::fromStdString(model_.basisverzeichnis);
    if (basisverzeichnis_->text() != base) basisverzeichnis_->setText(base);
    QPalette field = basisverzeichnis_->palette();
    const QColor background = qt_farbe(model_.basisverzeichnis_farbe, palette());
    if (field.color(QPalette::Base) != background) {
        field.setColor(QPalette::Base, background);
        basisverzeichnis_->setPalette(field);
    }
    const QString clone = QString::fromStdString(model_.cloneverzeichnis);
    if (cloneverzeichnis_->text() != clone) cloneverzeichnis_->setText(clone);
    // A field shows that it has the focus by its selected path; an empty one
    // could not show it, so Tab passes it by.
    for (QLineEdit* field : {basisverzeichnis_, cloneverzeichnis_}) {
        const Qt::FocusPolicy policy = field->text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus;
        if (field->focusPolicy() != policy) field->setFocusPolicy(policy);
    }

    baum_->zeigen(model_.baum);
    show_recent_list();

    const QString start = QString::fromStdString(model_.ok_text);
    if (ok_->text() != start) ok_->setText(start);
    // Not while the tree is read: a run takes the ticked folders of the tree.
    const bool start_bereit = model_.bedienbar && !model_.baum_im_aufbau;
    // The window's focus child, also while another window (the options just
    // closed) is still active: it gets the keys when the window is active.
    if (!start_bereit && focusWidget() == ok_) {
        ok_->setEnabled(false);
        start_gab_fokus_ab_ = true;
        fokus_statt_start_ = focusWidget();
    } else if (start_bereit && start_gab_fokus_ab_) {
        start_gab_fokus_ab_ = false;
        ok_->setEnabled(true);
        if (focusWidget() == fokus_statt_start_.data()) ok_->setFocus(Qt::OtherFocusReason);
    }
    ok_->setEnabled(start_bereit);
    const bool choosing = model_.bedienbar && model_.auswahl_aktiv;
    baum_->setEnabled(choosing);
    basiswahl_->setEnabled(choosing);
    zuletzt_pfeil_->setEnabled(choosing);
    // Once the load is done the keys start at the base folder's button.
    if (choosing && !fokus_gesetzt_) {
        fokus_gesetzt_ = true;
        basiswahl_->setFocus(Qt::OtherFocusReason);
    }
    optionen_->setVisible(model_.menues_sichtbar);
    info_->setVisible(model_.menues_sichtbar);
    optionen_->setEnabled(model_.bedienbar && !model_.optionen_gesperrt && !model_.baum_im_aufbau);
    for (QAction* a : {info_, hilfe_, beenden_}) a->setEnabled(model_.bedienbar);

    const QString version = QString::fromStdString(model_.version_text);
    if (version_->text() != version) version_->setText(version);

    gesamt_->zeigen();
    pfad_->zeigen();
    if (pfad_->isVisible() != model_.pfadfortschritt_sichtbar) pfad_->setVisible(model_.pfadfortschritt_sichtbar);
    kontrollbild_->set_on(model_.kontrollbild);
    // The notice of the last run's end no longer holds once the next begins.
    if (model_.RunInProgress) ansage_->withdraw();

    switch (model_.mauszeiger) {
        case kZeigerSanduhr:
            setCursor(Qt::WaitCursor);
            break;
        case kZeigerPfeilSanduhr:
            setCursor(Qt::BusyCursor);
            break;
        default:
            unsetCursor();
    }
}

void MainWindow::kontrollbild_leeren() { kontrollbild_->leeren(kontrollbild_farbe(model_.kontrollbild)); }

void MainWindow::logging_leeren() {
    run_port_->leeren();
    logging_->clear();
    logging_->repaint();
}

void MainWindow::logging_anfang_zeigen() { logging_->anfang_zeigen(); }

void MainWindow::lauf_ende_ansagen(const std::string& ansage) {
    // Said once the window shows the idle state the run leaves and the keys
    // have found their place, so that what a screen reader reads of that
    // place does not cut the notice short.
    QMetaObject::invokeMethod(
        this, [this, text = QString::fromStdString(ansage)] { ansage_->say(text); }, Qt::QueuedConnection);
}

void MainWindow::schliessen_nachholen() {
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

std::optional<Fenstermasse> MainWindow::fenstermasse() {
    const Bildschirm screen = screen_of(*this);
    // A maximised window is stored at the screen's size, so it opens maximised again.
    const int width = isMaximized() ? screen.breite : this->width();
    const int height = isMaximized() ? screen.hoehe : this->height();
    return galvora::fenstermasse(screen, width, height, model_.layout.baumbreite);
}

void MainWindow::options_clicked() {
    MenueOptionenClick(model_, [this] {
        if (options_dialog_ == nullptr && window_hooks().make_options_dialog)
            options_dialog_ = window_hooks().make_options_dialog(this);
        if (options_dialog_ == nullptr) return;
        optionen_offen_ = true;
        options_dialog_->exec();
        optionen_offen_ = false;
    });
}

void MainWindow::anordnen() {
    if (isMinimized() || !model_.layout.bereit) return;
    const Anordnung a = startdialog_anordnen(model_, width(), height(), client_->width(), client_->height());
    rahmen_gesamt_->setGeometry(rect_of(a.rahmen_gesamt));
    statuszeile_->setGeometry(rect_of(a.statuszeile));
    basiswahl_->setGeometry(entwurf::kRand, entwurf::kZeile1Oben, basiswahl_->sizeHint().width(),
                            entwurf::kZeilenhoehe);
    zuletzt_pfeil_->setGeometry(basiswahl_->geometry().right() + 1, entwurf::kZeile1Oben,
                                zuletzt_pfeil_->sizeHint().width(), entwurf::kZeilenhoehe);
    clonelabel_->setGeometry(entwurf::kRand, entwurf::kZeile2Oben, clonelabel_->sizeHint().width(),
                             entwurf::kZeilenhoehe);
    basisverzeichnis_->setGeometry(rect_of(a.basisverzeichnis));
    cloneverzeichnis_->setGeometry(rect_of(a.cloneverzeichnis));
    baum_->setGeometry(rect_of(a.baum));
    splitter_->setGeometry(rect_of(a.splitter));
    status_->setGeometry(rect_of(a.status));
    logging_->setGeometry(rect_of(a.logging));
    kontrollbild_->setGeometry(rect_of(a.kontrollbild));
    version_->setGeometry(rect_of(a.version));
    gesamt_->setGeometry(rect_of(a.gesamtfortschritt));
    const QString title = QString::fromStdString(model_.titel);
    if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::pfadfortschritt_anlegen() {
    const QRect row = baum_->zeilenrechteck();
    if (row.isNull()) return;
    // Over the node's text, right of its picture, on the row's own colour:
    // the row is drawn on as one band.
    const int left = row.left() + baum_->iconSize().width() + 6;
    pfad_->setGeometry(left, row.top(), entwurf::kPfadfortschrittBreite, row.height());
    model_.pfadfortschritt.flache_darstellung(farbwert(baum_->zeilenfarbe()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!startdialog_schliessen_pruefen()) {
        event->ignore();
        // A close during a run stops it and closes the window once it has
        // stopped: a question the run has open meanwhile is answered as
        // the stop, not waited for.
        if (model_.RunInProgress) laufragen_beenden();
        aktualisieren();
        return;
    }
    startdialog_schliessen();
    closed_ = true;
    if (options_dialog_ != nullptr) options_dialog_->hide();
    if (window_hooks().unload_options_dialog) window_hooks().unload_options_dialog();
    startdialog_entladen();
    event->accept();
}

void MainWindow::laufragen_beenden() {
    // During a run every modal window is one the run opened (a message box,
    // a script's input box): the main window's own are locked meanwhile.
    while (QWidget* open = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(open);
        if (dialog == nullptr) return;
        const QPointer<QDialog> answered(dialog);
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QAbstractButton* answer = box != nullptr ? box->escapeButton() : nullptr;
        if (answer == nullptr && box != nullptr) answer = box->defaultButton();
        if (answer != nullptr) {
            answer->click();
        } else {
            dialog->reject();
        }
        if (answered != nullptr && answered->isVisible()) answered->hide();
        if (QApplication::activeModalWidget() == answered.data()) return;
    }
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        model_.minimiert = isMinimized();
        // Back from the taskbar the window lays itself out, and with that
        // takes its base title again.
        if (!model_.minimiert) anordnen();
        aktualisieren();
    }
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) anordnen();
    // An entry's key (Alt+O) chooses it at once. The menu bar would make
    // the entry its current one first, which tells a screen reader the
    // entry has the focus, and keep it so until the key is handled, which
    // is once the window the entry opens has closed: two objects would say
    // they have the focus meanwhile.
    if (watched == menuBar() && event->type() == QEvent::Shortcut) {
        const auto* key = static_cast<QShortcutEvent*>(event);
        for (QAction* entry : menuBar()->actions()) {
            if (key->isAmbiguous() || entry->menu() != nullptr || !entry->isVisible() || !entry->isEnabled() ||
                QKeySequence::mnemonic(entry->text()) != key->key())
                continue;
            entry->trigger();
            return true;
        }
    }
    if ((watched == basiswahl_ || watched == zuletzt_pfeil_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_F4) && static_cast<QWidget*>(watched)->isEnabled()) {
            show_recent_menu();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace galvora::gui
