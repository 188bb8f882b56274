#include "gui/about_box_view.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtGlobal>

#include "app/about_box.h"
#include "app/help.h"
#include "foundation/program_info.h"
#include "platform/os_info.h"

namespace galvora {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QString text(const char* tag) { return q(fenstertext(kInformFenster, tag)); }

QLabel* verweis(const std::string& beschriftung, const char* name, QWidget* parent) {
    // The caption is HTML-escaped so that characters like "<" or "&" show as written; the "#" href
    // is never followed, because callers act on linkActivated.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(q(beschriftung).toHtmlEscaped()), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

}  // namespace

InformDialog::InformDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(kInformFenster);
    designtexte_aufnehmen(kInformFenster, inform_designtexte());
    setWindowTitle(text("Title"));

    auto* name = new QLabel(q(product_name()), this);
    name->setObjectName("label6");
    QFont gross = name->font();
    // Doubles the inherited size, e.g. 9 pt becomes 18 pt, bold.
    gross.setPointSizeF(gross.pointSizeF() * 2);
    gross.setBold(true);
    name->setFont(gross);

    auto* version = new QLabel(q(versionszeile()), this);
    version->setObjectName("Galvora_Version");
    auto* copyright = new QLabel(q(copyright_text()), this);
    copyright->setObjectName("Copyright");

    liste_ = new QTreeWidget(this);
    liste_->setObjectName("VersionInfo");
    liste_->setRootIsDecorated(false);
    liste_->setSelectionMode(QAbstractItemView::NoSelection);
    liste_->setHeaderLabels({text("Component"), text("Version")});
    const Bibliotheksversion toolkit{"Qt", qVersion()};
    // One row per component line, in the order komponentenzeilen returns them.
    for (const Komponentenzeile& zeile : komponentenzeilen(OperatingSystem(), toolkit))
        new QTreeWidgetItem(liste_, {q(zeile.komponente), q(zeile.version)});
    liste_->resizeColumnToContents(0);
    liste_->header()->setStretchLastSection(true);
    liste_->setMinimumSize(520, 300);

    auto* homepage = verweis(homepage_adresse(), "hlink", this);
    connect(homepage, &QLabel::linkActivated, this, [] { homepage_oeffnen(); });
    auto* mail_text = new QLabel(text("Email"), this);
    mail_text->setObjectName("Label1");
    auto* mail = verweis(mail_adresse(), "mail", this);
    connect(mail, &QLabel::linkActivated, this, [] { mail_oeffnen(); });

    update_knopf_ = new QPushButton(text("Update"), this);
    update_knopf_->setObjectName("UpdateAnfrage");
    connect(update_knopf_, &QPushButton::clicked, this, &InformDialog::update_starten);
    auto* ok = new QPushButton(text("OK"), this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* mail_zeile = new QHBoxLayout;
    mail_zeile->addWidget(mail_text);
    mail_zeile->addWidget(mail);
    mail_zeile->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(update_knopf_);
    knoepfe->addStretch();
    knoepfe->addWidget(ok);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(name);
    spalte->addWidget(version);
    spalte->addWidget(copyright);
    spalte->addWidget(liste_, 1);
    spalte->addWidget(homepage);
    spalte->addLayout(mail_zeile);
    spalte->addLayout(knoepfe);
}

InformDialog::~InformDialog() {
    // The query ends within its time limit; the window waits for it rather
    // than leave a thread running behind it.
    if (abfrage_ != nullptr) {
        abfrage_->wait();
        delete abfrage_;
    }
}

void InformDialog::update_starten() {
    // A click while a query is still running does nothing.
    if (abfrage_ != nullptr) return;
    update_knopf_->setEnabled(false);
    // Pushes a busy cursor that update_fertig pops; the two calls must stay paired or the cursor
    // stays busy.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The thread writes only through its own copy of this pointer, and update_fertig reads it
    // after finished, so the two never touch it at the same time.
    auskunft_ = std::make_shared<UpdateAuskunft>();
    abfrage_ = QThread::create([ziel = auskunft_] { *ziel = update_abfragen(); });
    connect(abfrage_, &QThread::finished, this, &InformDialog::update_fertig);
    abfrage_->start();
}

void InformDialog::update_fertig() {
    // abfrage_ is cleared first so that the destructor and update_laeuft no longer see this
    // finished thread.
    QThread* fertig = abfrage_;
    abfrage_ = nullptr;
    fertig->wait();
    // Deferred deletion, because this slot is running from the thread object's own finished
    // signal.
    fertig->deleteLater();
    QApplication::restoreOverrideCursor();
    update_knopf_->setEnabled(true);
    update_melden(*auskunft_);
    emit update_beantwortet();
}

void InformDialog::keyPressEvent(QKeyEvent* event) {
    // Only a bare F1 opens help; F1 with any modifier, and every other key, goes to QDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        hilfe_zeigen(kHilfeInfobox);
        return;
    }
    QDialog::keyPressEvent(event);
}

void zeige_infobox(QWidget* parent) {
    // exec blocks until the dialog closes; the stack object's destructor then waits for any query
    // still running.
    InformDialog dialog(parent);
    dialog.exec();
}

}  // namespace galvora
