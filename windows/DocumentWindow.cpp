#include "windows/DocumentWindow.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMenuBar>

#include <algorithm>

void setLinesText(QLabel* label, const QString& text)
{
    label->setText(QString(text).replace(QChar(13), QChar(10)));
}

DocumentWindow::DocumentWindow(const QString& title, QSize designSize, bool resizable,
                               bool minimiseAndMaximise)
    : m_content(new QWidget)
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
    setCentralWidget(m_content);
    if (menuBarInstaller) menuBarInstaller(this);
    place(x(), y(), designSize.width(), designSize.height());
}

QFont DocumentWindow::designFont(bool bold)
{
    QFont font;
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

void DocumentWindow::place(int left, int top, int width, int height)
{
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    width = std::max(width, m_content->minimumWidth());
    height = std::max(height, m_content->minimumHeight());
    if (!m_resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    resize(width, height + menuHeight);
    m_content->resize(width, height);
    move(left, top);
    fixSizeIfNeeded();
}

void DocumentWindow::setContentMinimumSize(QSize size)
{
    m_content->setMinimumSize(size);
}

void DocumentWindow::fixSizeIfNeeded()
{
    if (!m_resizable) setFixedSize(size());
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

void DocumentWindow::addMenuHandler(const QString& entryName, MenuHandler handler)
{
    m_menuHandlers.insert(entryName, std::move(handler));
}

bool DocumentWindow::runMenuHandler(const QString& entryName)
{
    const auto handler = m_menuHandlers.constFind(entryName);
    return handler != m_menuHandlers.constEnd() && (*handler)();
}
