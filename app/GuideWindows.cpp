// SPDX-License-Identifier: GPL-3.0-or-later
// The help windows of labels and pictures: the user guide, Student's t-test with its formula,
// and About with the version and the licence.
#include "app/HelpWindows.h"

#include "app/Pictures.h"
#include "app/Version.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// The strip under the About picture that holds the version and the licence.
constexpr int kLicenceHeight = 40;

// Every help text goes through this label: word-wrapped, aligned to the top left, not selectable,
// and plain text, so a text such as "<0.05" is shown as typed rather than read as markup.
QLabel* textLabel(const QString& text)
{
    auto* label = new QLabel;
    setLinesText(label, text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
{
}

void PictureView::setPicture(const QImage& picture)
{
    // Clearing the cached image makes the next paint rebuild it from the new picture, even when
    // the size and colour have not changed.
    m_picture = picture;
    m_shown = {};
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    // A null picture paints nothing.
    if (m_picture.isNull()) return;
    const QSizeF natural = m_picture.deviceIndependentSize();
    // The picture is scaled down to fit both the width and the height, never enlarged past its
    // natural size. For example, 1183×123 in a widget 600 wide and 123 high gives 600/1183 ≈
    // 0.507, so it is drawn at about 600×62.4 logical pixels.
    const double scale = std::min({1.0, width() / natural.width(), height() / natural.height()});
    const QSizeF logical = natural * scale;
    const double ratio = devicePixelRatioF();
    // The cache is built at device pixels. In that example, with a ratio of 2, 1200×124.8 rounds
    // to 1200×125, so it stays sharp on high-density screens.
    const QSize pixels = (logical * ratio).toSize();
    const QRgb colour = palette().color(QPalette::WindowText).rgba();
    // The recolouring runs only when the device-pixel size or the text colour changes, such as on
    // a resize or a palette change. Every other repaint reuses m_shown.
    if (m_shown.size() != pixels || m_shownColour != colour) {
        // The picture is dark ink on white: its darkness becomes the text colour's coverage.
        const QImage ink = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
        // Non-premultiplied ARGB, so the qRgba values written below are stored as they are.
        m_shown = QImage(ink.size(), QImage::Format_ARGB32);
        for (int y = 0; y < ink.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
            // White (grey 255) becomes fully transparent, and black becomes the text colour at its
            // own alpha. A mid grey of 128 with an opaque colour gives alpha (255−128)·255/255 =
            // 127.
            for (int x = 0; x < ink.width(); ++x)
                out[x] = qRgba(qRed(colour), qGreen(colour), qBlue(colour),
                               (255 - qGray(in[x])) * qAlpha(colour) / 255);
        }
        // The ratio makes drawImage draw the device-pixel cache at its logical size.
        m_shown.setDevicePixelRatio(ratio);
        m_shownColour = colour;
    }
    QPainter painter(this);
    // The picture is centred: in a widget 700 wide with a logical width of 600, the corner's x is
    // 50.
    const QPointF corner((width() - logical.width()) / 2, (height() - logical.height()) / 2);
    painter.drawImage(corner, m_shown);
}

UsingVarimoWindow::UsingVarimoWindow()
    : DocumentWindow("Using Varimo", {1490, 685}, false)
    , StaticText1(addControl(textLabel(guideText()), {3, 10, 1485, 675}, AllSides))
{
    // A small minimum for now; Event_Open replaces its height with one measured from the text.
    setContentMinimumSize({64, 64});
    closeOnKeys();
}

void UsingVarimoWindow::Event_Open()
{
    // The guide is as tall as its text at the width the screen allows, up to the screen's height;
    // on a narrow or low screen it wraps into more lines that scroll rather than being cut.
    const QRect area = platform().availableGeometry();
    const QMargins frame = frameEstimate();
    // The width is capped at 1490 or the screen's free width less the estimated frame. For
    // example, 1280 − 8 − 8 gives 1264.
    const int width = std::min(1490, area.width() - frame.left() - frame.right());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The text's width leaves 5 pixels and a scroll bar's width, and is never below 64. In the
    // example, with a 15-pixel scroll bar, that is 1244, and the minimum height is the label's
    // height at that width plus 10.
    const int textWidth = std::max(64, width - 5 - scrollBar);
    setContentMinimumSize({64, std::max(64, StaticText1->heightForWidth(textWidth) + 10)});
    // Placed last, after the minimum size is known.
    place(150, 50, 1490, 685);
}

QString UsingVarimoWindow::guideText()
{
    // Character 13 breaks lines throughout the guide. The file examples inside use it as \r, and
    // two of them separate the paragraphs.
    const QChar cr(13);
    return QStringList{
        "Type the individual values of a group, one at a time, into the box of the data entry "
        "window at the upper left of the screen, and press Return after each number (values can "
        "also be read from a text file, see below). From the third value on, the line at the top "
        "of the window shows the running mean, SD, SEM and n of the group. To store the group, "
        "click the Store button, or press Return or Enter while the entry box is empty: the group "
        "is listed with its number, mean, SEM, SD and n in the Data summary window at the upper "
        "right, and a new group begins. Very small and very large values are shown in scientific "
        "format, for example 5e-3 for 0.005. A group holds up to 100 values, and up to 100 groups "
        "can be stored. A group without values is not stored. A column or row copied from a "
        "spreadsheet can be pasted into the box: each of its numbers is entered in order. A block "
        "of two or more columns is shown first in the import window described below, each "
        "column a group, as is a column copied with its header cell. A paste with a cell that is "
        "no number is refused, naming that cell. A typed text that is not a number stays in "
        "the list, marked as not entered, until the group is stored. To correct a value, click it "
        "in the list and press "
        "Delete, or right-click it and choose Remove value. Closing the window keeps the values "
        "typed so far: they are shown again when it opens. Every group has a name, Group 1, "
        "Group 2 and so on, or the label it was imported with: double-click it in the Data "
        "summary to change it. Select groups there and press Delete to delete them with their "
        "t-tests; New Session in the File menu starts again from group 1. Until the next "
        "change, Undo (Alt+U) at the top of the window brings them back.",
        "Once two groups are stored, the t-test button opens a window at the bottom left of the "
        "screen. Type the numbers of the two groups to compare and click Calculate (or press "
        "Return). VarimoX first compares the variances of the two groups with a variance-ratio "
        "test (F-test). If they do not differ significantly, it carries out Student's t-test with "
        "the pooled variance; if they do, the result says \"Variance ratio exceeded limit\" and an "
        "approximate t-test for unequal variances (Welch's test, with its own degrees of freedom) "
        "is carried out instead. The result gives t, the significance level (P<= 0.05, 0.01 or "
        "0.001, or not significant) and the degrees of freedom. \"Details...\" shows the exact P "
        "values of both tests, the difference of the means with its 95% confidence interval, the "
        "effect size (Hedges' g) and a chart of the data, which you can copy or save as a PDF or "
        "PNG file. The More data button closes the window and takes you back to data entry. Test "
        "Results in the Options menu lists the stored results; select some and press Delete to "
        "delete them (the others keep their numbers). Exported results adjust P over the pairs "
        "of groups tested, a pair tested again counting once.",
        "To read values from a text file, choose \"Import data from text file...\" in the File "
        "menu or drop the file onto the data entry window. Three layouts are read. Pairs of "
        "lines: a label line that does not start with a number, or starts with one and is not a "
        "list of numbers (such as 0 mM), then a line with the group's values separated by commas "
        "or by tabs. For example, this file of four lines\r"
        "        data one\r        3,4,5\r        data two\r        4,5,6\r"
        "gives two groups of three values each, named data one and data two. Tables, as "
        "spreadsheets and R export them: a header line that names two or more columns, then one "
        "row per line with the cells separated by commas, tabs, semicolons or blanks (with "
        "semicolons a decimal comma is read as a point). A table is first shown in an import "
        "window with its first rows and the groups it will give: read it in columns, each column "
        "a group named by its header, or as a long table, where one column holds the values and "
        "another the group of each row; choose the columns there, then Import, or Cancel to store "
        "nothing. For example\r"
        "        weight,group\r        4.17,ctrl\r        4.81,trt1\r        5.58,ctrl\r"
        "read as a long table gives the groups ctrl and trt1. Lines above the header, such as a "
        "title, are shown greyed and skipped (say how many there). A column of a few whole "
        "numbers, each repeated, is offered as the group codes of a long table. A results file "
        "saved by \"Save as "
        "Text...\", which begins with the line Group number 1: its groups are restored with "
        "exactly the values saved and its t-tests are run again, so reopening a saved file and "
        "saving it again gives the same file. In a pair, every value must be a number. Lines that "
        "cannot be read are skipped and listed in one message at the end, and cells of a column "
        "that are "
        "not numbers are counted in it. The import stops when the store is full, and a long "
        "import can be cancelled, keeping the groups stored so far. Values you typed before the "
        "import become part of the first imported group. Spreadsheets (.xlsx, .ods) open as "
        "tables; only numbers and formula results are values; locked, old .xls and damaged "
        "files are refused.",
        "If you only have the mean, SEM (or SD) and n of two groups, choose SEM Entry or SD Entry "
        "in the Options menu. A window at the bottom right takes the mean, the SEM or SD and n of "
        "each group: move from box to box with Tab, then click \"Calculate t\". Change any value "
        "and click \"Calculate t\" again for further tests. These results are shown but not kept, "
        "and the import always reads individual values. Choose Data Entry to go back to typing "
        "individual values. The Options menu marks the current choice.",
        "\"Print...\" in the File menu prints the values of every stored group and the results of "
        "the t-tests, on as many pages as they need; in the print dialog you can also print to a "
        "PDF file. \"Save as "
        "Text...\" saves the same as a text file that any word processor can read; set tab stops "
        "ten characters apart to line up its columns. Only groups entered as individual values "
        "(typed or imported) and the t-tests between them are saved or printed."}
        .join(QString(cr) + cr);
}

StudentWindow::StudentWindow()
    : DocumentWindow("Student's t-test", {1450, 620}, true, true)
    , StaticText1(addControl(
          textLabel(
              QString("Student's t-test is a statistical test for determining whether the "
                      "means of two independent samples are sufficently different to "
                      "conclude that the samples are drawn from different populations. The "
                      "test determines the probability that the observed difference between "
                      "two mean values could have arisen by chance. A probability of <0.05 "
                      " is regarded as evidence for a statistically significant difference. ") +
              QChar(13) +
              "The test assumes that the two samples are drawn from populations that are "
              "normally distributed and have the same variance."),
          {28, 14, 1402, 110}, AllSides))
    , ImageWell1(addControl(new PictureView, {133, 180, 1183, 123}, AllSides))
    , StaticText2(addControl(
          textLabel("If two samples have means, standard deviations and numbers of observations "
                    "of mean1, SD1, n1 and mean2, SD2 and n2, respectively then t is calculated as "
                    "follows:-"),
          {28, 126, 667, 56}, 0))
    , StaticText3(addControl(
          textLabel(
              QString("Note that Varimo, for convenience, allows you to perform multiple "
                      "t-tests on as many groups as you wish. However this is not recommended "
                      "statistical practice. Instead, where you have multiple comparisons to "
                      "make you should carry out Analysis of Variance. ") +
              QChar(13) + QChar(13) +
              "Further reading: Zar, J. H. (2010). Biostatistical Analysis, 5th edition. "
              "Upper Saddle River, NJ: Pearson Prentice Hall."),
          {28, 357, 649, 202}, 0))
{
    setContentMinimumSize({64, 64});
    closeOnKeys();
    // The formula is a picture with no text of its own, so it is given an accessible name.
    ImageWell1->setAccessibleName("Formula for t");
    // The picture is loaded once, at construction. Its view then scales it to fit without
    // enlarging it, and the view is anchored on all sides, so it follows the window's size.
    ImageWell1_Open();
}

void StudentWindow::ImageWell1_Open()
{
    ImageWell1->setPicture(Pictures::formula1());
}

AboutWindow::AboutWindow()
    : DocumentWindow("About VarimoX", {282, 174 + kLicenceHeight}, false)
    , Licence(addControl(textLabel(QStringLiteral("VarimoX " VARIMOX_VERSION
                                                  " is free software under the GNU General "
                                                  "Public License, version 3 or later.")),
                         {8, 178, 266, kLicenceHeight - 6}))
{
    // The content is 282 wide and 174 plus the licence strip high. The label starts at 178, under
    // the 174-high picture, and is 34 high.
    setContentMinimumSize({64, 64});
    Licence->setAlignment(Qt::AlignCenter);
    Licence->setAccessibleName(QStringLiteral("Version and licence"));
    // The licence line is set at 0.85 of the label's font size.
    Licence->setFont(scaledFont(Licence->font(), 0.85));
    closeOnKeys();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The backdrop is drawn at the screen's own resolution, so that it stays sharp when scaled.
    if (watched == content() && event->type() == QEvent::Paint) {
        // The painter lives only inside this block, so its painting ends before the event goes on
        // to DocumentWindow's own filter.
        QPainter painter(content());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The splash is always drawn into the fixed 282×174 area above the licence strip, smoothed
        // when the image's size differs.
        painter.drawImage(QRect(QPoint(0, 0), QSize(282, 174)), Pictures::Splash());
    }
    // The event is always passed on, so the content's normal handling still runs after the
    // backdrop is drawn.
    return DocumentWindow::eventFilter(watched, event);
}

void AboutWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    // The 282×174 picture area is centred on the screen, and the licence strip hangs 40 pixels
    // below it. On a 1920×1080 screen the window is placed at 819, 453.
    place(static_cast<int>(screen.width() / 2.0 - 141),
          static_cast<int>(screen.height() / 2.0 - 87), 282, 174 + kLicenceHeight);
}
