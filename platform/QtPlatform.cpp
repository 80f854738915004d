#include "platform/QtPlatform.h"

#include "platform/PageSetupDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

void QtPlatform::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

int QtPlatform::ask(const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton*> added;
    // No button answers Escape or the title bar's close: the user picks one.
    for (const QString& button : buttons)
        added << box.addButton(button,
                               added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
    if (!added.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(added.constFirst()));
    box.exec();
    return static_cast<int>(added.indexOf(box.clickedButton()));
}

QString QtPlatform::openFile(const QStringList& mimeTypes)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // "All files" as well: data files often end in .csv or .dat, or in nothing at all.
    dialog.setMimeTypeFilters(mimeTypes + QStringList{"application/octet-stream"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPlatform::saveFile(const QStringList& mimeTypes, const QString& suggestedName,
                             QString* chosenType)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMimeTypeFilters(mimeTypes);
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (chosenType) *chosenType = dialog.selectedMimeTypeFilter();
    return dialog.selectedFiles().constFirst();
}

bool QtPlatform::pageSetup(QPrinter& printer)
{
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
        if (!m_dialog && m_timer.elapsed() >= 500) {
            m_dialog = std::make_unique<QProgressDialog>(m_text, QStringLiteral("Cancel"), 0, 1000,
                                                         QApplication::activeWindow());
            m_dialog->setWindowTitle(QApplication::applicationName());
            m_dialog->setWindowModality(Qt::ApplicationModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->show();
        }
        if (!m_dialog) return true;
        m_dialog->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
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
    return screen ? screen->geometry().size() : QSize(1280, 1024);
}

QRect QtPlatform::availableGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
}
