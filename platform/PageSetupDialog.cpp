// SPDX-License-Identifier: GPL-3.0-or-later
// The page setup dialog: paper size, orientation and margins for the PDF printer.
#include "platform/PageSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

// True when the printer writes in any format but the native one, or when the system lists no
// printers at all; QtPlatform::pageSetup then shows PageSetupDialog instead of Qt's dialog.
bool needsOwnPageSetup(const QPrinter& printer)
{
    return printer.outputFormat() != QPrinter::NativeFormat ||
           QPrinterInfo::availablePrinters().isEmpty();
}

namespace {
// The sizes most printers take, ISO first.
const QPageSize::PageSizeId kSizes[] = {QPageSize::A4,      QPageSize::A3,       QPageSize::A5,
                                        QPageSize::B5,      QPageSize::Letter,   QPageSize::Legal,
                                        QPageSize::Tabloid, QPageSize::Executive};
// Item data of the one combo entry for the printer's own size when it is none of kSizes;
// chosenSize maps it back to m_printerSize. Listed items store their PageSizeId, which is never
// negative, so -1 cannot collide with one.
constexpr int kCustomSize = -1;
} // namespace

PageSetupDialog::PageSetupDialog(QPrinter& printer, QWidget* parent)
    : QDialog(parent)
    , paperSize(new QComboBox)
    , portrait(new QRadioButton(QStringLiteral("&Portrait")))
    , landscape(new QRadioButton(QStringLiteral("&Landscape")))
    , leftMargin(new QDoubleSpinBox)
    , topMargin(new QDoubleSpinBox)
    , rightMargin(new QDoubleSpinBox)
    , bottomMargin(new QDoubleSpinBox)
    , m_printer(printer)
    , m_printerSize(printer.pageLayout().pageSize())
{
    setWindowTitle(QStringLiteral("Page Setup"));
    const QPageLayout layout = printer.pageLayout();
    for (const QPageSize::PageSizeId id : kSizes)
        paperSize->addItem(QPageSize(id).name(), int(id));
    // -1 when the printer's size is not among kSizes; an invalid size then adds nothing and the
    // combo stays on its first item, A4.
    const int current = paperSize->findData(int(m_printerSize.id()));
    if (current >= 0) {
        paperSize->setCurrentIndex(current);
    } else if (m_printerSize.isValid()) {
        // The printer's own size goes first and is selected, with the usual sizes kept in order
        // below it.
        paperSize->insertItem(0, m_printerSize.name(), kCustomSize);
        paperSize->setCurrentIndex(0);
    }
    paperSize->setAccessibleName(QStringLiteral("Paper size"));
    auto* orientations = new QButtonGroup(this);
    orientations->addButton(portrait);
    orientations->addButton(landscape);
    (layout.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);

    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const std::pair<QDoubleSpinBox*, double> spins[] = {{leftMargin, margins.left()},
                                                        {topMargin, margins.top()},
                                                        {rightMargin, margins.right()},
                                                        {bottomMargin, margins.bottom()}};
    // Ranges before values: setValue clamps to the spin box's range, so the ranges for the size
    // and orientation chosen above must be in place first, or a stored margin could be cut to the
    // spin box's default maximum.
    limitMargins();
    for (const auto& [spin, value] : spins) {
        // Decimals before the value, since the spin box rounds its value to its decimals.
        spin->setDecimals(1);
        spin->setSuffix(QStringLiteral(" mm"));
        spin->setValue(value);
    }

    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    orientationRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Paper &size:"), paperSize);
    form->addRow(QStringLiteral("Orientation:"), orientationRow);
    form->addRow(QStringLiteral("Left &margin:"), leftMargin);
    form->addRow(QStringLiteral("&Top margin:"), topMargin);
    form->addRow(QStringLiteral("&Right margin:"), rightMargin);
    form->addRow(QStringLiteral("&Bottom margin:"), bottomMargin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &PageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageSetupDialog::reject);
    // A new paper size recomputes the ranges, and each spin box then clamps a margin that no
    // longer fits.
    connect(paperSize, &QComboBox::currentIndexChanged, this, &PageSetupDialog::limitMargins);
    // Only portrait is connected: both buttons sit in one exclusive group, so every change of
    // orientation toggles portrait too.
    connect(portrait, &QRadioButton::toggled, this, &PageSetupDialog::limitMargins);
}

QPageSize PageSetupDialog::chosenSize() const
{
    const int id = paperSize->currentData().toInt();
    return id == kCustomSize ? m_printerSize : QPageSize(QPageSize::PageSizeId(id));
}

void PageSetupDialog::limitMargins()
{
    // Worked: A4 is 210 × 297 mm, so in portrait left and right may reach 210/2 − 5 = 100 mm and
    // top and bottom 297/2 − 5 = 143.5 mm; landscape transposes the page and swaps these limits.
    QSizeF page = chosenSize().size(QPageSize::Millimeter);
    if (landscape->isChecked()) page.transpose();
    for (QDoubleSpinBox* across : {leftMargin, rightMargin})
        across->setRange(0, page.width() / 2 - 5);
    for (QDoubleSpinBox* down : {topMargin, bottomMargin})
        down->setRange(0, page.height() / 2 - 5);
}

void PageSetupDialog::accept()
{
    // The controls become the printer's layout, margins read in millimetres as the spin boxes show
    // them.
    m_printer.setPageLayout(QPageLayout(
        chosenSize(), landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(leftMargin->value(), topMargin->value(), rightMargin->value(),
                  bottomMargin->value()),
        QPageLayout::Millimeter));
    // Closes with Accepted, which QtPlatform::pageSetup reports as confirmed.
    QDialog::accept();
}
