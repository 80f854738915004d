// SPDX-License-Identifier: GPL-3.0-or-later
// Windows laid out in pixels with anchors, placed on the screen and scrolled when too large.
#include "windows/DocumentWindow.h"

#include "platform/Platform.h"
#include "widgets/NoticeBar.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The window manager's frame, learnt from the windows already shown. Before any is framed, a
// window is placed as if it had none and moved onto the screen once its frame is known.
QMargins knownFrame;

int menuHeight(const QMainWindow* window)
{
    return window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0;
}
} // namespace

void setLinesText(QLabel* label, const QString& text)
{
    label->setText(QString(text).replace(QChar(13), QChar(10)));
}

DocumentWindow::DocumentWindow(const QString& title, QSize designSize, bool resizable,
                               bool minimiseAndMaximise)
    : m_content(new QWidget)
    , m_scroll(new QScrollArea)
    , m_central(new QWidget)
    , m_designSize(designSize)
    , m_resizable(resizable)
{
    // Most windows have a close button only: no minimise, maximise or full-screen button.
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (minimiseAndMaximise) flags |= Qt::WindowMinMaxButtonsHint;
    setWindowFlags(flags);
    setWindowTitle(title);
    m_content->resize(designSize);
    m_content->installEventFilter(this);
    // The content keeps its size and scrolls when the screen leaves the window less room.
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_content);
    // A click on a button that takes no focus must leave the keyboard in the field, not hand it
    // to the scroll area around the controls.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(m_central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_scroll);
    setCentralWidget(m_central);
    if (menuBarInstaller) menuBarInstaller(this);
    // Sized only: where it opens is left to the window manager unless the window places itself.
    fitSize(designSize.width(), designSize.height());
}

QSize DocumentWindow::visibleContentSize() const
{
    return m_scroll->viewport()->size();
}

QFont DocumentWindow::designFont(bool bold)
{
    QFont font;
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

QMargins DocumentWindow::frameEstimate()
{
    return knownFrame;
}

QSize DocumentWindow::fitSize(int width, int height)
{
    const QSize minimum = m_content->minimumSize();
    const QRect area = platform().availableGeometry();
    const QMargins frame = frameEstimate();
    const int menu = chromeHeight();
    width = std::max(width, minimum.width());
    height = std::max(height, minimum.height());
    const int w = std::max(1, std::min(width, area.width() - frame.left() - frame.right()));
    const int h =
        std::max(1, std::min(height, area.height() - frame.top() - frame.bottom() - menu));
    if (!m_resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    resize(w, h + menu);
    m_content->resize(QSize(w, h).expandedTo(minimum));
    setSizeLimits();
    return {w + frame.left() + frame.right(), h + menu + frame.top() + frame.bottom()};
}

void DocumentWindow::place(int left, int top, int width, int height)
{
    const QSize outer = fitSize(width, height);
    const QRect area = platform().availableGeometry();
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    move(left, top);
}

void DocumentWindow::closeOnKeys()
{
    // Each key once: a key bound twice would be ambiguous and do nothing.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& more :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)})
        if (!keys.contains(more)) keys << more;
    for (const QKeySequence& key : std::as_const(keys))
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

QFont DocumentWindow::scaledFont(QFont font, double factor)
{
    constexpr int kSmallestPixels = 9;
    constexpr double kSmallestPoints = 7;
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(kSmallestPixels, int(std::lround(font.pixelSize() * factor))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() * factor));
    return font;
}

int DocumentWindow::lowerHalfTop(int screenHeight) const
{
    const QMargins frame = frameEstimate();
    const int upperTop = std::max(50, platform().availableGeometry().top());
    const int upperBottom = upperTop + frame.top() + menuHeight(this) + 300 + frame.bottom();
    // A little apart: a resizable window's frame can be thicker at the bottom than the estimate.
    return std::max(static_cast<int>(screenHeight / 2.0), upperBottom + 10);
}

void DocumentWindow::setContentMinimumSize(QSize size)
{
    m_content->setMinimumSize(size);
    setSizeLimits();
}

void DocumentWindow::setSizeLimits()
{
    if (!m_resizable) {
        setFixedSize(size());
        return;
    }
    // The user may not make the window smaller than its content needs, unless the screen is.
    const QRect area = platform().availableGeometry();
    const QMargins frame = frameEstimate();
    const int menu = chromeHeight();
    setMinimumSize(
        std::min(m_content->minimumWidth(), area.width() - frame.left() - frame.right()),
        std::min(m_content->minimumHeight() + menu, area.height() - frame.top() - frame.bottom()));
}

NoticeBar* DocumentWindow::addNoticeBar(NoticeBar* bar)
{
    auto* column = static_cast<QVBoxLayout*>(m_central->layout());
    column->insertWidget(int(m_notices.size()), bar);
    m_notices.push_back(bar);
    connect(bar, &NoticeBar::noticeChanged, this, &DocumentWindow::noticesChanged);
    return bar;
}

int DocumentWindow::chromeHeight() const
{
    return menuHeight(this) + m_noticeHeight;
}

void DocumentWindow::noticesChanged()
{
    int wanted = 0;
    for (const NoticeBar* bar : std::as_const(m_notices))
        if (!bar->isHidden())
            wanted +=
                bar->hasHeightForWidth() ? bar->heightForWidth(width()) : bar->sizeHint().height();
    const int change = wanted - m_noticeHeight;
    if (change == 0) return;
    m_noticeHeight = wanted;
    if (isMaximized() || isFullScreen()) {
        setSizeLimits();
        return;
    }
    // Taller or shorter by the bars, as far as the screen allows; the content keeps its size.
    const QRect area = platform().availableGeometry();
    const QMargins frame = frameEstimate();
    const int h =
        std::max(1, std::min(height() + change, area.height() - frame.top() - frame.bottom()));
    if (m_resizable) {
        setSizeLimits();
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    resize(width(), h);
    setSizeLimits();
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    learnFrame();
    // The window manager frames the window a moment after it is shown.
    QTimer::singleShot(300, this, &DocumentWindow::keepOnScreen);
}

void DocumentWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    learnFrame();
}

void DocumentWindow::learnFrame()
{
    if (!isVisible()) return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!frame.isNull()) knownFrame = frame;
}

void DocumentWindow::keepOnScreen()
{
    if (!isVisible() || isMaximized() || isFullScreen()) return;
    const QRect area = platform().availableGeometry();
    const QRect outer = frameGeometry();
    if (area.contains(outer)) return;
    const QRect inner = geometry();
    const int frameWidth = outer.width() - inner.width();
    const int frameHeight = outer.height() - inner.height();
    const int w = std::min(inner.width(), area.width() - frameWidth);
    const int h = std::min(inner.height(), area.height() - frameHeight);
    if (w != inner.width() || h != inner.height()) {
        if (!m_resizable) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        resize(w, h);
        if (!m_resizable) setFixedSize(size());
    }
    const int left = std::clamp(outer.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - (w + frameWidth)));
    const int top = std::clamp(outer.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - (h + frameHeight)));
    move(left, top);
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize) applyAnchors();
    return QMainWindow::eventFilter(watched, event);
}

void DocumentWindow::applyAnchors()
{
    const int dw = m_content->width() - m_designSize.width();
    const int dh = m_content->height() - m_designSize.height();
    for (const Anchored& a : std::as_const(m_anchored)) {
        QRect r = a.designRect;
        if ((a.anchors & Left) && (a.anchors & Right))
            r.setWidth(r.width() + dw);
        else if (a.anchors & Right)
            r.translate(dw, 0);
        if ((a.anchors & Top) && (a.anchors & Bottom))
            r.setHeight(r.height() + dh);
        else if (a.anchors & Bottom)
            r.translate(0, dh);
        a.control->setGeometry(r);
    }
}
