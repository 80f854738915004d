// SPDX-License-Identifier: GPL-3.0-or-later
// The platform answered through Qt's own dialogs and the real screen.
#pragma once

#include "platform/Platform.h"

class QtPlatform final : public Platform {
public:
    void message(const QString& text) override;
    int ask(const QString& text, const QStringList& buttons, int defaultButton,
            int keepButton) override;
    QString openFile(const QStringList& filters) override;
    QString saveFile(const QStringList& mimeTypes, const QString& suggestedName,
                     QString* chosenType = nullptr) override;
    bool importPreview(ImportPreview& preview) override;
    bool pageSetup(QPrinter& printer) override;
    bool print(QPrinter& printer) override;
    std::unique_ptr<Progress> progress(const QString& text) override;
    QSize screenSize() override;
    QRect availableGeometry() override;

    // Where both file dialogs start: the folder of the file last chosen in one (kept in the
    // settings), else the home folder; never the working directory of the process.
    static QString startFolder();
    // The save dialog's filter of a type: "PNG image (*.png)"; for a variant of a type, named by a
    // parameter, with it: "image/png;dpi=300" is "PNG image, 300 dpi (*.png)".
    static QString saveFilter(const QString& type);
    static void rememberFolder(const QString& file);
};
