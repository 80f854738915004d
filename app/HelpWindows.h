// SPDX-License-Identifier: GPL-3.0-or-later
// The help windows and About: their classes.
#pragma once

// The help windows: the guide, Student's t-test, the windows that explain an analysis line by
// line, and About.

#include "windows/DocumentWindow.h"

#include <QImage>
#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QTextBrowser;

// A picture drawn in the window's text colour on its background, scaled down to fit and never
// up, sharp at any scaling: the formula reads as text under light and dark themes alike.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QImage m_shown;
    QRgb m_shownColour = 0;
};

// The user guide.
class UsingVarimoWindow : public DocumentWindow {
    Q_OBJECT
public:
    UsingVarimoWindow();
    void Event_Open();
    static QString guideText();

    QLabel* StaticText1;
};

// What Student's t-test is, with its formula.
class StudentWindow : public DocumentWindow {
    Q_OBJECT
public:
    StudentWindow();
    void Event_Open() {}

    QLabel* StaticText1;
    PictureView* ImageWell1;
    QLabel* StaticText2;
    QLabel* StaticText3;

private:
    void ImageWell1_Open();
};

// A help window that explains an analysis line by line: its sections, each a heading spelt as
// the line it explains begins and a paragraph, in a text that scrolls and wraps to any width,
// placed at the top of the screen's middle.
class ExplainedWindow : public DocumentWindow {
    Q_OBJECT
public:
    void Event_Open();

    QTextBrowser* Text;

protected:
    ExplainedWindow(const QString& title, const QString& accessibleName,
                    const QList<std::pair<QString, QString>>& sections);
};

// What each line of the test details means, when the rank test suits the data better, and why
// Welch's test is shown beside the one the variance ratio chose.
class DetailsHelpWindow : public ExplainedWindow {
    Q_OBJECT
public:
    DetailsHelpWindow();
    // Each section's heading and its paragraph, in reading order; a heading that names a line of
    // the details is spelt as the line begins.
    static QList<std::pair<QString, QString>> sections();
};

// What each line of the comparison of several groups means, and which test to prefer.
class ComparingGroupsHelpWindow : public ExplainedWindow {
    Q_OBJECT
public:
    ComparingGroupsHelpWindow();
    static QList<std::pair<QString, QString>> sections();
};

// The splash picture with the program's name and version.
class AboutWindow : public DocumentWindow {
    Q_OBJECT
public:
    AboutWindow();
    void Event_Open();

    // Below the picture: the version and the licence.
    QLabel* Licence;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
