// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every window: a pixel layout with anchors, kept on the screen.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QVector>

#include <functional>

class NoticeBar;
class QFont;
class QLabel;
class QScrollArea;

// Our multi-line texts separate their lines with carriage returns; labels draw lines at line feeds.
void setLinesText(QLabel* label, const QString& text);

// A window laid out in pixels, so that its controls stand where its design puts them whatever the
// style: a content area of a design size, each control at a fixed rectangle, kept at its distance
// to the edges it is anchored to. The menu bar, when there is one, sits above the content area,
// so the content keeps its design size.
// A window never reaches past the screen's available area: it is moved onto it and, where it is
// still too large, made smaller, its content scrolling.
class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };

    DocumentWindow(const QString& title, QSize designSize, bool resizable,
                   bool minimiseAndMaximise = false);

    QWidget* content() const { return m_content; }
    // The content's size, which the design rectangles refer to.
    QSize contentSize() const { return m_content->size(); }
    // The part of the content that shows without scrolling.
    QSize visibleContentSize() const;

    // Text in the system font at the design's size 12.
    static QFont designFont(bool bold = false);
    // The font scaled by factor, in the unit its size was given in, never smaller than can be
    // read (9 pixels, or 7 points).
    static QFont scaledFont(QFont font, double factor);

    // Gives each new window the program's menu bar; set by the application object.
    static inline std::function<void(QMainWindow*)> menuBarInstaller;

protected:
    // Puts the bar above the content, below those added before; while it shows, the window is
    // taller by its height, so that the content keeps its size.
    NoticeBar* addNoticeBar(NoticeBar* bar);
    template <class T> T* addControl(T* control, QRect rect, int anchors = Left | Top)
    {
        control->setParent(m_content);
        control->setGeometry(rect);
        control->setFont(designFont(control->font().bold()));
        m_anchored.push_back({control, rect, anchors});
        return control;
    }
    // Moves the window's top-left corner and gives the content the width and height, as far as
    // the screen's available area allows.
    void place(int left, int top, int width, int height);
    // The top of a window placed in the lower half of the screen: its middle, or lower where the
    // windows of the upper half (at top 50, 300 high, with menu bar and frame) reach past it.
    int lowerHalfTop(int screenHeight) const;
    // Below this size the content scrolls instead of shrinking further.
    void setContentMinimumSize(QSize size);
    // A window to read or look up closes from the keyboard, as help windows do: Escape, Ctrl+W
    // and the platform's own close keys.
    void closeOnKeys();

    // The window manager's frame around a window, as learnt from the windows shown so far.
    static QMargins frameEstimate();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct Anchored {
        QWidget* control;
        QRect designRect;
        int anchors;
    };
    void applyAnchors();
    // Gives the window the content size, cut to what fits on the available area; returns the
    // size the window then takes on screen, frame included.
    QSize fitSize(int width, int height);
    void setSizeLimits();
    // Moves the window back onto the available area if its frame reaches past it.
    void keepOnScreen();
    void learnFrame();
    // The menu bar and the notice bars that show.
    int chromeHeight() const;
    void noticesChanged();

    QWidget* m_content;
    QScrollArea* m_scroll;
    QWidget* m_central;
    QVector<NoticeBar*> m_notices;
    int m_noticeHeight = 0;
    QSize m_designSize;
    bool m_resizable;
    QVector<Anchored> m_anchored;
};
