/*
 * Swaps the Qt translator for Qt's own texts. One function-local static holds the only translator
 * installed. Each call removes and frees the old one first, then loads and installs one for the
 * new language, which lives until the next switch.
 */
#include "gui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "foundation/log.h"

namespace galvora::gui {

namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

void qt_texte_sprache(const std::string& language_id) {
    std::unique_ptr<QTranslator>& translator = installed();
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    // An empty identifier, no application yet, or an English or C locale leaves Qt's English
    // texts; a failed load does too, since the old translator is already gone.
    if (language_id.empty() || QCoreApplication::instance() == nullptr) return;
    const QLocale locale(QString::fromStdString(language_id));
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
    auto next = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets' standard dialogs and buttons.
    if (!next->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        log_line("Qt translations for " + language_id + " not found");
        return;
    }
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
}

}  // namespace galvora::gui
