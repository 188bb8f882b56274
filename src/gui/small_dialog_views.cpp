/*
 * Builds the small modal input windows. NameDialog lays out a label, a text box and OK/Cancel from
 * a window's design texts and sends OK through the subclass's bestaetigt, which applies the rule
 * of ProfilNeu, ModulNeu or Dateiarten. EingabeDialog is a separate box for a typed answer. Each
 * zeige_ function builds its dialog on the stack, runs it with exec and reads the result back from
 * the dialog or its model after it closes.
 */
#include "gui/small_dialog_views.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "foundation/program_info.h"
#include "profile/script_modules.h"

namespace galvora {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

NameDialog::NameDialog(QWidget* parent, const char* fenster, const std::vector<Designtext>& texte,
                       const char* boxname)
    : QDialog(parent) {
    setObjectName(fenster);
    designtexte_aufnehmen(fenster, texte);
    setWindowTitle(q(fenstertext(fenster, "Title")));

    // The label's text is the design text named by the second entry's tag, so texte needs at least
    // two entries.
    beschriftung_ = new QLabel(q(fenstertext(fenster, texte[1].tag)), this);
    beschriftung_->setObjectName("Label1");
    eingabe_ = new QLineEdit(this);
    eingabe_->setObjectName(boxname);
    eingabe_->setMinimumWidth(280);
    beschriftung_->setBuddy(eingabe_);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(q(fenstertext(fenster, "OK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    QPushButton* abbrechen = knoepfe->addButton(q(fenstertext(fenster, "Cancel")), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName("CancelButton");
    // OK does not accept directly: ok_gedrueckt asks the rule first, while Cancel rejects at once.
    connect(ok, &QPushButton::clicked, this, &NameDialog::ok_gedrueckt);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(beschriftung_);
    spalte->addWidget(eingabe_);
    spalte->addWidget(knoepfe);
    setSizeGripEnabled(false);
}

void NameDialog::ok_gedrueckt() {
    std::string text = eingabe_->text().toStdString();
    // The rule may rewrite the text, and the text goes back into the box even when the window
    // stays open, so the user sees the rewritten text.
    const bool schliessen = bestaetigt(text);
    eingabe_->setText(q(text));
    if (schliessen) accept();
}

ProfilNeuDialog::ProfilNeuDialog(QWidget* parent)
    : NameDialog(parent, kProfilNeuFenster, profilneu_designtexte(), "Profil_Bezeichner") {}

ModulNeuDialog::ModulNeuDialog(QWidget* parent, ZNModule& module)
    : NameDialog(parent, kModulNeuFenster, modulneu_designtexte(), "Modul_Bezeichner"), modell_(module) {}

DateiartenDialog::DateiartenDialog(QWidget* parent, Setting eintragsnummer)
    : NameDialog(parent, kDateiartenFenster, dateiarten_designtexte(), "Dateiarten"), modell_(eintragsnummer) {
    // The model's label and current value replace the design text and the empty box.
    beschriftung()->setText(q(modell_.beschriftung()));
    eingabe()->setText(q(modell_.wert()));
}

EingabeDialog::EingabeDialog(QWidget* parent, const std::string& prompt, const std::string& preset,
                             const std::string& title, const std::string& cancel)
    : QDialog(parent) {
    setObjectName(kEingabeFenster);
    // The caption is the title, else the prompt, else the product name when both are empty.
    setWindowTitle(q(!title.empty() ? title : prompt.empty() ? product_name() : prompt));
    QLabel* prompt_label = nullptr;
    if (!title.empty() && !prompt.empty()) {
        prompt_label = new QLabel(q(prompt), this);
        prompt_label->setObjectName("Prompt");
    }
    eingabe_ = new QLineEdit(q(preset), this);
    eingabe_->setObjectName("FInputText");
    // A screen reader calls the field as the prompt over it, or where the
    // box has none, as the box's title, which is the prompt then.
    eingabe_->setAccessibleName(windowTitle());
    if (prompt_label != nullptr) {
        prompt_label->setBuddy(eingabe_);
        eingabe_->setAccessibleName(prompt_label->text());
    }
    eingabe_->setMinimumWidth(320);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The text is copied only here, so eingegeben stays empty after any other close.
        eingegeben_ = eingabe_->text().toStdString();
        accept();
    });
    // Without a cancel caption only OK shows; Esc and the close box still reject through QDialog.
    if (!cancel.empty()) {
        QPushButton* abbrechen = knoepfe->addButton(q(cancel), QDialogButtonBox::RejectRole);
        abbrechen->setObjectName("CancelButton");
        connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    }
    auto* spalte = new QVBoxLayout(this);
    if (prompt_label != nullptr) spalte->addWidget(prompt_label);
    spalte->addWidget(eingabe_);
    spalte->addWidget(knoepfe);
}

void EingabeDialog::showEvent(QShowEvent* event) {
    // Selecting after the base show keeps the whole preset marked as the box appears, with the
    // focus in the field.
    QDialog::showEvent(event);
    eingabe_->selectAll();
    eingabe_->setFocus();
}

std::string zeige_profil_neu(QWidget* parent) {
    ProfilNeuDialog dialog(parent);
    // The exec result is not needed: the name comes from the model, empty when none was created.
    dialog.exec();
    return dialog.profilname();
}

std::shared_ptr<ZNModul> zeige_modul_neu(QWidget* parent, ZNModule& module) {
    ModulNeuDialog dialog(parent, module);
    dialog.exec();
    return dialog.modul();
}

void zeige_dateiarten(QWidget* parent, Setting eintragsnummer) {
    DateiartenDialog dialog(parent, eintragsnummer);
    dialog.exec();
}

std::optional<std::string> zeige_eingabebox(QWidget* parent, const std::string& prompt, const std::string& preset,
                                            const std::string& title, const std::string& cancel) {
    EingabeDialog dialog(parent, prompt, preset, title, cancel);
    // A rejected or closed box gives nullopt; an accepted one gives the copy made at OK, which may
    // be empty.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.eingegeben();
}

}  // namespace galvora
