#include "QtCommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include "platform/qt/CommonDialogs.h"

QColor ColorFromRef(uint32_t colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

uint32_t RefFromColor(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

QStringList QtNameFilters(const std::string& filter) {
    QStringList filters;
    for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
        QStringList patterns;
        for (const std::string& p : entry.patterns)
            patterns << QString::fromStdString(CaseFreePattern(p));
        filters << QString::fromStdString(entry.description) + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

int FilterNumber(const std::string& filter, const QString& selected) {
    const QStringList filters = QtNameFilters(filter);
    const std::vector<FileFilterEntry> entries = ParseFileFilter(filter);
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i] == selected || QString::fromStdString(entries[i].description).trimmed() == selected)
            return static_cast<int>(i) + 1;
    return 0;
}

namespace {

// When the user picks a type, Qt's chooser writes the type's first pattern in
// place of whatever follows the name's last dot ("plaque 2.5 mm" became
// "plaque 2.[jJ][pP][eE][gG]"). Its own handling of the pick is cut off and
// done here instead: the type is applied to the list of files as Qt does,
// then the name becomes what NameForChosenType makes of it as it was before
// the pick.
void TakeOverTypeChoice(QFileDialog& dialog, const FileDialogRequest& request) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    if (!name || !types) return;
    QObject::disconnect(types, &QComboBox::activated, &dialog, nullptr);
    QObject::connect(types, &QComboBox::activated, &dialog, [&dialog, name, request](int index) {
        const std::string typed = name->text().toStdString();
        dialog.selectNameFilter(dialog.nameFilters().value(index));
        name->setText(QString::fromStdString(NameForChosenType(typed, request, index + 1)));
    });
}

class QtCommonDialogs : public CommonDialogs {
public:
    std::optional<std::string> AskFile(const FileDialogRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
        // Qt's own dialog: the native one would show the filters' patterns in
        // place of their descriptions.
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                          QFileDialog::HideNameFilterDetails);
        const bool save = request.kind == FileDialogKind::save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
        const QStringList filters = QtNameFilters(request.filter);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        if (!request.initialName.empty() && request.initialName.find('*') == std::string::npos)
            dialog.selectFile(QString::fromStdString(request.initialName));
        if (save) TakeOverTypeChoice(dialog, request);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        if (request.chosenFilter)
            *request.chosenFilter = FilterNumber(request.filter, dialog.selectedNameFilter());
        return dialog.selectedFiles().front().toStdString();
    }

    std::optional<uint32_t> AskColor(uint32_t initial) override {
        const QColor chosen = QColorDialog::getColor(ColorFromRef(initial),
                                                     QApplication::activeWindow());
        if (!chosen.isValid()) return std::nullopt;
        return RefFromColor(chosen);
    }
};

}  // namespace

CommonDialogs* MakeQtCommonDialogs() {
    static QtCommonDialogs dialogs;
    return &dialogs;
}
