#include "gui/qt_dialog_port.h"

#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/colours.h"
#include "gui/owner_window.h"
#include "gui/window_thread.h"

namespace galvora::gui {

namespace {

// "Script files" and "*.zsf;*.txt" become "Script files (*.zsf *.txt)";
// "*.*" means every file, also one without a dot in its name.
QString name_filter(const std::pair<std::string, std::string>& filter) {
    QString patterns = QString::fromStdString(filter.second);
    patterns.replace(';', ' ');
    if (patterns == "*.*") patterns = "*";
    return QString::fromStdString(filter.first) + " (" + patterns + ")";
}

// A file dialog's name box completes what is typed with the names of the
// folder typed so far, which the dialog reads apart: a list that had nothing
// to show opens once the folder is read, also after Return has closed the
// dialog. A list open while the window below takes the keys back makes the
// toolkit take that window's activation for a move within the list, so the
// window is never made active again: no control has the focus there, and a
// screen reader hears nothing more. The completion goes with the dialog as
// it hides, before the window system hands the keys back.
class CompletionEndsWithDialog : public QObject {
public:
    explicit CompletionEndsWithDialog(QDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Hide)
            for (QLineEdit* box : parent()->findChildren<QLineEdit*>())
                if (box->completer() != nullptr) box->setCompleter(nullptr);
        return false;
    }
};

}  // namespace

// A dialog asked for by a run's thread opens on the window's thread; the
// run waits for the choice.
std::string QtDialogPort::choose_file(const FileDialogRequest& request) {
    if (!is_window_thread()) return on_window_thread([&] { return choose_file(request); });
    QFileDialog dialog(owner_window(), QString::fromStdString(request.title));
    new CompletionEndsWithDialog(dialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const auto& filter : request.filters) filters << name_filter(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    if (!request.default_suffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.default_suffix));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
    if (!request.folder.empty()) dialog.setDirectory(QString::fromStdString(request.folder));
    if (!request.preset.empty()) dialog.selectFile(QString::fromStdString(request.preset));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

std::string QtDialogPort::choose_folder(const std::string& start, const std::string& prompt,
                                        const std::string& title) {
    if (!is_window_thread()) return on_window_thread([&] { return choose_folder(start, prompt, title); });
    // The prompt stands above the folders: the file dialog sits in a dialog
    // of ours under a label.
    QDialog dialog(owner_window());
    new CompletionEndsWithDialog(dialog);
    if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QString::fromStdString(prompt), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* files = new QFileDialog(&dialog);
    files->setWindowFlags(Qt::Widget);
    files->setOption(QFileDialog::DontUseNativeDialog, true);
    files->setOption(QFileDialog::ShowDirsOnly, true);
    files->setFileMode(QFileDialog::Directory);
    if (!start.empty()) files->setDirectory(QString::fromStdString(start));
    layout->addWidget(files);
    QObject::connect(files, &QFileDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(files, &QFileDialog::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || files->selectedFiles().isEmpty()) return {};
    return files->selectedFiles().front().toStdString();
}

std::optional<uint32_t> QtDialogPort::choose_colour(const std::string& title, uint32_t initial) {
    if (!is_window_thread()) return on_window_thread([&] { return choose_colour(title, initial); });
    // The custom colours start black at every opening.
    for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::black);
    QColorDialog dialog(owner_window());
    if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setCurrentColor(qt_farbe(initial, dialog.palette()));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return farbwert(dialog.selectedColor());
}

}  // namespace galvora::gui
