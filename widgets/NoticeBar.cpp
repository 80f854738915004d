// SPDX-License-Identifier: GPL-3.0-or-later
// The notice bar's text, colours and optional button.
#include "widgets/NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

NoticeBar::NoticeBar(Kind kind, QWidget* parent)
    : QFrame(parent)
    , m_text(new QLabel)
    , m_button(new QPushButton)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Told apart from the window's own controls by the colours the theme keeps for tips, so that
    // it reads under a dark theme too; a problem by the style's warning sign and bold text.
    QPalette colours = palette();
    colours.setBrush(QPalette::Window, colours.brush(QPalette::ToolTipBase));
    colours.setBrush(QPalette::WindowText, colours.brush(QPalette::ToolTipText));
    setPalette(colours);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_text->font();
    bold.setBold(kind == Problem);
    m_text->setFont(bold);
    // Pressed by the mouse or its mnemonic; it never takes the keyboard from the field.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoDefault(false);
    m_button->hide();
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    if (kind == Problem) {
        auto* sign = new QLabel;
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
        layout->addWidget(sign, 0, Qt::AlignTop);
    }
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QPushButton::clicked, this, &NoticeBar::actionTriggered);
    hide();
}

void NoticeBar::setNotice(const QString& text, const QString& button)
{
    m_text->setText(text);
    m_text->setAccessibleName(text);
    m_button->setText(button);
    m_button->setVisible(!button.isEmpty() && !text.isEmpty());
    setVisible(!text.isEmpty());
    emit noticeChanged();
}

QString NoticeBar::text() const
{
    return isHidden() ? QString() : m_text->text();
}
