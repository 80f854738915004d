// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's message boxes, file, print and progress dialogs behind the platform seam.
#include "platform/QtPlatform.h"

#include "platform/ImportPreviewDialog.h"
#include "platform/PageSetupDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {
// The installed platform; null until platform() or setPlatform sets it.
Platform* installed = nullptr;
} // namespace

// Without another installed, the program answers through Qt's own dialogs.
Platform& platform()
{
    // The QtPlatform lives until the program ends, so after setPlatform(nullptr) the next call
    // installs this same one again.
    if (!installed) {
        static QtPlatform qtPlatform;
        installed = &qtPlatform;
    }
    return *installed;
}

Platform* setPlatform(Platform* p)
{
    Platform* previous = installed;
    installed = p;
    return previous;
}

void QtPlatform::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

namespace {
const QString kLastFolder = QStringLiteral("dialogs/lastFolder");
} // namespace

// A launcher sets the working directory to wherever it likes: it is never where files are.
QString QtPlatform::startFolder()
{
    QString last = QSettings().value(kLastFolder).toString();
    // Settings kept while the program named no organisation are read until ours have the value.
    if (last.isEmpty())
        last = QSettings(QStringLiteral("Unknown Organization"), QApplication::applicationName())
                   .value(kLastFolder)
                   .toString();
    // A remembered folder that no longer exists falls back to the home folder.
    if (!last.isEmpty() && QDir(last).exists()) return last;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void QtPlatform::rememberFolder(const QString& file)
{
    // Only the folder is kept, taken from the absolute path of the chosen file.
    QSettings().setValue(kLastFolder, QFileInfo(file).absolutePath());
}

int QtPlatform::ask(const QString& text, const QStringList& buttons, int defaultButton,
                    int keepButton)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton*> added;
    // The keep button rejects, the first other button accepts, any later one is an action.
    // Example: {"Delete", "Keep"} with keepButton 1 gives Delete the accept role and Keep the
    // reject role.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        added << box.addButton(buttons[i], i == keepButton   ? QMessageBox::RejectRole
                                           : added.isEmpty() ? QMessageBox::AcceptRole
                                                             : QMessageBox::ActionRole);
    // A default index outside the buttons is ignored, and so is a keep index below.
    if (defaultButton >= 0 && defaultButton < added.size()) {
        box.setDefaultButton(added[defaultButton]);
        added[defaultButton]->setFocus();
    }
    // Escape and the title bar's close button keep the data.
    if (keepButton >= 0 && keepButton < added.size()) box.setEscapeButton(added[keepButton]);
    box.exec();
    // clickedButton is null when the box closed without a button, and indexOf then gives -1, the
    // promised no-answer result.
    return static_cast<int>(added.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

QString QtPlatform::openFile(const QStringList& filters)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder());
    dialog.setNameFilters(filters);
    // Cancel, or an accepted dialog with nothing selected, gives an empty text and leaves the
    // remembered folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString file = dialog.selectedFiles().constFirst();
    rememberFolder(file);
    return file;
}

QString QtPlatform::saveFilter(const QString& type)
{
    // The MIME database names text "plain text document (*.txt *.asc *,v)".
    if (type == QLatin1String("text/plain")) return QStringLiteral("Text files (*.txt)");
    // Without a semicolon, left(-1) is the whole type and the database's filter is returned as it
    // is.
    const qsizetype semicolon = type.indexOf(';');
    QString filter = QMimeDatabase().mimeTypeForName(type.left(semicolon).trimmed()).filterString();
    if (semicolon < 0) return filter;
    const QStringList parameter = type.mid(semicolon + 1).split('=');
    const qsizetype patterns = filter.lastIndexOf(" (");
    // The parameter's value, then its name, go before the last " (": "dpi=300" becomes ", 300 dpi"
    // in front of the patterns; a filter with no " (" gets it at its end.
    return filter.insert(patterns < 0 ? filter.size() : patterns,
                         ", " + parameter.value(1).trimmed() + ' ' + parameter.value(0).trimmed());
}

QString QtPlatform::saveFile(const QStringList& mimeTypes, const QString& suggestedName,
                             QString* chosenType)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Each type by a name filter of our own, so that variants of one type ("image/png;dpi=300")
    // are told apart and text is offered as "Text files (*.txt)".
    QStringList filters;
    for (const QString& type : mimeTypes)
        filters << saveFilter(type);
    dialog.setNameFilters(filters);
    dialog.setDirectory(startFolder());
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Filters were built one per type in order, so the picked filter's index is the type's index;
    // a filter not found (-1) falls back to the first type, and two types with the same filter
    // resolve to the first of them.
    if (chosenType)
        *chosenType =
            mimeTypes.value(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    const QString file = dialog.selectedFiles().constFirst();
    rememberFolder(file);
    return file;
}

bool QtPlatform::importPreview(ImportPreview& preview)
{
    ImportPreviewDialog dialog(preview, QApplication::activeWindow());
    // Never larger than the screen leaves room for.
    const QRect room = availableGeometry();
    // Only ever shrinks: boundedTo keeps the dialog's own size wherever it fits within the
    // available area less 40 by 80 pixels.
    dialog.resize(dialog.size().boundedTo(room.size() - QSize(40, 80)));
    return dialog.exec() == QDialog::Accepted;
}

bool QtPlatform::pageSetup(QPrinter& printer)
{
    // This dialog is parented to the active window; Qt's dialogs below get no parent.
    if (needsOwnPageSetup(printer)) {
        PageSetupDialog dialog(printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
    QPageSetupDialog dialog(&printer, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPlatform::print(QPrinter& printer)
{
    QPrintDialog dialog(&printer, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// The dialog is made only when the task has run for half a second, so that a quick one shows
// nothing at all.
class DialogProgress final : public Progress {
public:
    explicit DialogProgress(const QString& text)
        : m_text(text)
    {
        m_timer.start();
    }

    bool update(qint64 done, qint64 total) override
    {
        // No timer runs: the dialog appears at the first update after 500 ms, so a task that calls
        // update rarely shows it late.
        if (!m_dialog && m_timer.elapsed() >= 500) {
            m_dialog = std::make_unique<QProgressDialog>(m_text, QStringLiteral("Cancel"), 0, 1000,
                                                         QApplication::activeWindow());
            m_dialog->setWindowTitle(QApplication::applicationName());
            m_dialog->setWindowModality(Qt::ApplicationModal);
            // The half-second wait has already passed, so the dialog shows at once.
            m_dialog->setMinimumDuration(0);
            // Reaching 1000 neither hides nor resets the dialog; it stays until this object is
            // destroyed and its unique_ptr deletes it.
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->show();
        }
        // Before the dialog exists nothing can cancel, so the task goes on.
        if (!m_dialog) return true;
        // Scaled to 0–1000: done 3 of total 8 gives 375; done beyond total stops at 1000; a zero
        // or negative total shows 0.
        m_dialog->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
        // Runs pending events so the dialog repaints and a click on Cancel is seen before
        // wasCanceled is read.
        QApplication::processEvents();
        return !m_dialog->wasCanceled();
    }

private:
    QString m_text;
    QElapsedTimer m_timer;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace

std::unique_ptr<Progress> QtPlatform::progress(const QString& text)
{
    return std::make_unique<DialogProgress>(text);
}

QSize QtPlatform::screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed 1280 × 1024 is reported.
    return screen ? screen->geometry().size() : QSize(1280, 1024);
}

QRect QtPlatform::availableGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the whole reported size placed at the origin.
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
}
