// SPDX-License-Identifier: GPL-3.0-or-later
// The sample size planner window: group size for a power, power for a group size.
#include "windows/SampleSizeWindow.h"

#include "platform/Platform.h"
#include "stats/NumberText.h"
#include "stats/SampleSize.h"
#include "stats/TextToNumber.h"
#include "widgets/NumbersOnlyEditField.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace {

// n above this is refused, as in the summary entry: every whole number up to it is exact in a
// double.
constexpr double kLargestN = 1e15;

// A typed number, or why the field holds none.
struct Checked {
    // Meaningful only while refusal is empty. Callers test the refusal, never the value, and a
    // refused input may still carry a number, since probability() and groupSize() keep the parsed
    // one when they refuse it.
    double value = 0;
    QString refusal;
};

// subject starts a sentence about the field, object names it within one.
Checked typedNumber(const QLineEdit* field, const QString& subject, const QString& object)
{
    // A blank or all-space field gets the object form mid-sentence, as in "Type the SD.". Text
    // that does not parse gets the subject form, as in "The SD is not a number.". Both refusals
    // carry 0.
    const QString text = field->text();
    if (text.trimmed().isEmpty()) return {0, "Type " + object + "."};
    const std::optional<double> v = parseWholeNumber(text.toStdString());
    if (!v) return {0, subject + " is not a number."};
    return {*v, {}};
}

// Adds the open range 0 to 1 to typedNumber(). A refusal from the typing itself is kept as it is,
// not replaced.
Checked probability(const QLineEdit* field, const QString& subject, const QString& object)
{
    Checked c = typedNumber(field, subject, object);
    // Written as a negation so that NaN, which fails every comparison, is refused as well. For
    // example, 0.05 passes, while 0 and 1 are refused.
    if (c.refusal.isEmpty() && !(c.value > 0 && c.value < 1))
        c.refusal = subject + " must be more than 0 and less than 1.";
    return c;
}

// Worked cases: 1 and 2.5 get the whole-number message, and so does NaN, since it never equals its
// own trunc. 1e16 and infinity pass that test and are refused as over kLargestN.
Checked groupSize(const QLineEdit* field)
{
    Checked c = typedNumber(field, "n per group", "n per group");
    if (!c.refusal.isEmpty()) return c;
    if (c.value < 2 || c.value != std::trunc(c.value))
        c.refusal = "n per group must be a whole number of at least 2.";
    else if (c.value > kLargestN)
        c.refusal = "n per group must be at most 1000000000000000.";
    return c;
}

// The first refusal among the inputs an answer needs, or nothing when all hold their numbers.
QString firstRefusal(std::initializer_list<const Checked*> inputs)
{
    // The order of the list decides which message shows. Callers put g first, so a missing g is
    // named before a bad level. An empty list gives an empty string.
    for (const Checked* c : inputs)
        if (!c->refusal.isEmpty()) return c->refusal;
    return {};
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

QString sizeText(const SampleSizePlan& plan)
{
    // NoAnswer, like any other value of kind, leaves the switch and gets the sentence after it.
    switch (plan.kind) {
    case SampleSizePlan::Kind::Found:
        return "needs " + text(NumberText::integer(plan.perGroup)) + " per group";
    case SampleSizePlan::Kind::MoreThanMost:
        return "needs more than " + text(NumberText::integer(kMostPerGroup)) + " per group";
    case SampleSizePlan::Kind::NoAnswer:
        break;
    }
    return "No group size can be found for these numbers.";
}

QString powerText(double power)
{
    // A NaN power is taken as no answer.
    if (std::isnan(power)) return "No power can be found for these numbers.";
    const std::string digits = NumberText::significant(power, 4);
    // A power just short of 1 must not read as certainty.
    if (digits == "1" && power < 1) return "gives power more than 0.9999";
    return "gives power " + text(digits);
}

NumbersOnlyEditField* numberField(const QString& accessibleName, const QString& text = {})
{
    // An omitted text leaves the field empty, which typedNumber() refuses with its "Type ..."
    // message.
    auto* field = new NumbersOnlyEditField(text);
    field->setAccessibleName(accessibleName);
    // Room for a dozen digits; wider fields would only spread the window.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))) +
                         16);
    return field;
}

QLabel* labelFor(const QString& text, QWidget* field)
{
    // As buddy, the field takes the focus when the & letter in the label's text is pressed with
    // Alt.
    auto* label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

QLabel* answerLabel(const QString& accessibleName)
{
    auto* label = new QLabel;
    label->setAccessibleName(accessibleName);
    label->setWordWrap(true);
    // Plain text, so that characters in a message are never read as markup. Selectable, so that an
    // answer can be copied.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines are kept for the longest refusal, so that the window does not jump as it comes
    // and goes.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))));
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

// Level and power start at 0.05 and 0.8, while the g and count fields start empty. Both answers
// therefore first read "Type Hedges' g.", because g's refusal leads both refusal lists.
SampleSizeWindow::SampleSizeWindow()
    : DocumentWindow("Sample Size", {560, 330}, true)
    // Mnemonics clear of the menu bar's letters (F, E, O, H).
    , GivenG(new QRadioButton("Hedges' &g"))
    , GivenMeans(new QRadioButton("Two &means and an SD"))
    , GEditField(numberField("Hedges' g"))
    , Mean1EditField(numberField("Mean 1"))
    , Mean2EditField(numberField("Mean 2"))
    , SDEditField(numberField("SD"))
    , GFromMeans(new QLabel)
    , LevelEditField(numberField("Significance level", "0.05"))
    , PowerEditField(numberField("Power", "0.8"))
    , SizeAnswer(answerLabel("Group size for the power"))
    , CountEditField(numberField("n per group"))
    , PowerAnswer(answerLabel("Power of the group size"))
{
    for (const auto& [control, name] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{GivenG, "GivenG"},
                                                                 {GivenMeans, "GivenMeans"},
                                                                 {GEditField, "GEditField"},
                                                                 {Mean1EditField, "Mean1EditField"},
                                                                 {Mean2EditField, "Mean2EditField"},
                                                                 {SDEditField, "SDEditField"},
                                                                 {GFromMeans, "GFromMeans"},
                                                                 {LevelEditField, "LevelEditField"},
                                                                 {PowerEditField, "PowerEditField"},
                                                                 {SizeAnswer, "SizeAnswer"},
                                                                 {CountEditField, "CountEditField"},
                                                                 {PowerAnswer, "PowerAnswer"}})
        control->setObjectName(name);
    // Both radio buttons end up in the effect box, and radio buttons are exclusive among siblings
    // by default, so checking one clears the other.
    GivenG->setChecked(true);
    GFromMeans->setTextFormat(Qt::PlainText);

    auto* effect = new QGroupBox("Effect size");
    auto* effectRows = new QGridLayout(effect);
    effectRows->addWidget(GivenG, 0, 0);
    effectRows->addWidget(GEditField, 0, 1, Qt::AlignLeft);
    effectRows->addWidget(GivenMeans, 1, 0, 1, 2);
    auto* means = new QHBoxLayout;
    // Indented under their choice.
    means->addSpacing(24);
    for (auto [label, field] : {std::pair{"Mean &1", Mean1EditField},
                                {"Mean &2", Mean2EditField},
                                {"S&D", SDEditField}}) {
        means->addWidget(labelFor(label, field));
        means->addWidget(field);
        means->addSpacing(8);
    }
    means->addStretch();
    effectRows->addLayout(means, 2, 0, 1, 2);
    auto* fromMeans = new QHBoxLayout;
    fromMeans->addSpacing(24);
    fromMeans->addWidget(GFromMeans);
    effectRows->addLayout(fromMeans, 3, 0, 1, 2);
    // Column 1 takes the spare width, so the g field, left-aligned in it, keeps its fixed width.
    effectRows->setColumnStretch(1, 1);

    auto* level = new QHBoxLayout;
    level->addWidget(labelFor("Significance &level (two-sided):", LevelEditField));
    level->addWidget(LevelEditField);
    level->addStretch();

    auto* size = new QGroupBox("Group size for a power");
    auto* sizeRow = new QHBoxLayout(size);
    sizeRow->addWidget(labelFor("&Power:", PowerEditField));
    sizeRow->addWidget(PowerEditField);
    sizeRow->addWidget(SizeAnswer, 1);

    auto* power = new QGroupBox("Power of a group size");
    auto* powerRow = new QHBoxLayout(power);
    powerRow->addWidget(labelFor("&n per group:", CountEditField));
    powerRow->addWidget(CountEditField);
    powerRow->addWidget(PowerAnswer, 1);

    auto* rows = new QVBoxLayout(content());
    rows->addWidget(effect);
    rows->addLayout(level);
    rows->addWidget(size);
    rows->addWidget(power);
    rows->addStretch();
    // Taken after every row is in place, so the minimum covers the whole stack.
    setContentMinimumSize(rows->minimumSize());

    // Down the window as it reads; from the g field Tab reaches the other choice, which Space
    // takes.
    setTabOrder(GivenG, GEditField);
    setTabOrder(GEditField, GivenMeans);
    setTabOrder(GivenMeans, Mean1EditField);
    setTabOrder(Mean1EditField, Mean2EditField);
    setTabOrder(Mean2EditField, SDEditField);
    setTabOrder(SDEditField, LevelEditField);
    setTabOrder(LevelEditField, PowerEditField);
    setTabOrder(PowerEditField, CountEditField);

    // toggled fires both when GivenG is checked and when it is cleared, so this one connection
    // also covers a click on GivenMeans.
    connect(GivenG, &QRadioButton::toggled, this, &SampleSizeWindow::effectSourceChanged);
    for (NumbersOnlyEditField* field : {GEditField, Mean1EditField, Mean2EditField, SDEditField,
                                        LevelEditField, PowerEditField, CountEditField})
        connect(field, &QLineEdit::textChanged, this, &SampleSizeWindow::updateAnswers);
    // Run once here so that the enabled fields match the checked GivenG and both answers are
    // filled before the window first shows.
    effectSourceChanged();
    closeOnKeys();
}

void SampleSizeWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    // As tall as the rows need in the font of the day, with no blank band below them.
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - 280)), 100, 560,
          content()->layout()->sizeHint().height());
    GEditField->setFocus();
}

void SampleSizeWindow::effectSourceChanged()
{
    const bool fromMeans = GivenMeans->isChecked();
    // Fields of the unused source are disabled but keep their text; updateAnswers() reads only the
    // checked source.
    GEditField->setEnabled(!fromMeans);
    for (NumbersOnlyEditField* field : {Mean1EditField, Mean2EditField, SDEditField})
        field->setEnabled(fromMeans);
    updateAnswers();
}

void SampleSizeWindow::updateAnswers()
{
    // Starts as 0 with no refusal; the branches below fill it.
    Checked g;
    if (GivenG->isChecked()) {
        g = typedNumber(GEditField, "Hedges' g", "Hedges' g");
    } else {
        const Checked mean1 = typedNumber(Mean1EditField, "Mean 1", "mean 1");
        const Checked mean2 = typedNumber(Mean2EditField, "Mean 2", "mean 2");
        const Checked sd = typedNumber(SDEditField, "The SD", "the SD");
        // Mean 1, mean 2 and the SD are checked in that order, and the first refusal among them
        // stands for g.
        g.refusal = firstRefusal({&mean1, &mean2, &sd});
        // The SD must be above 0, so a zero, negative or NaN SD is refused here.
        if (g.refusal.isEmpty() && !(sd.value > 0)) g.refusal = "The SD must be more than 0.";
        if (g.refusal.isEmpty()) {
            // Halved where the difference of two finite means overflows.
            const double difference = std::fabs(mean1.value - mean2.value);
            // With means 1e308 and -1e308 the difference is infinite, but the halves differ by
            // 1e308. With SD 4 this gives 2 * 2.5e307 = 5e307. With SD 1 the doubled 1e308 still
            // overflows and is refused below.
            g.value = std::isinf(difference)
                          ? 2 * (std::fabs(mean1.value / 2 - mean2.value / 2) / sd.value)
                          : difference / sd.value;
            // A finite difference can also overflow when divided by a tiny SD: 1 / 1e-320 is
            // beyond the largest double.
            if (!std::isfinite(g.value))
                g.refusal = "The means are too far apart for the SD: g is not a finite number.";
        }
    }
    // The derived g is shown only for the means source and only when it holds. Otherwise the label
    // is emptied and the refusal shows in the answers instead.
    GFromMeans->setText(GivenMeans->isChecked() && g.refusal.isEmpty()
                            ? "g = |mean 1 - mean 2| / SD = " +
                                  text(NumberText::significant(g.value, 4))
                            : QString());

    const Checked level =
        probability(LevelEditField, "The significance level", "the significance level");
    const Checked power = probability(PowerEditField, "The power", "the power");
    // The size answer needs g, level and power; the count field plays no part in it.
    QString size = firstRefusal({&g, &level, &power});
    // The power at g = 0 is the level itself, but no group size detects no difference.
    if (size.isEmpty() && g.value == 0) size = "With g = 0 there is no difference to detect.";
    if (size.isEmpty()) size = sizeText(sampleSizePerGroup(g.value, level.value, power.value));
    SizeAnswer->setText(size);

    // The power answer needs g, level and count. A refused power leaves this answer standing, just
    // as a refused count leaves the size answer.
    const Checked count = groupSize(CountEditField);
    const QString refusal = firstRefusal({&g, &level, &count});
    // groupSize() lets through only whole numbers from 2 to 1e15, which an int64 holds exactly, so
    // the cast loses nothing. Unlike the size answer, g = 0 is not refused here.
    PowerAnswer->setText(!refusal.isEmpty()
                             ? refusal
                             : powerText(powerPerGroup(g.value, level.value,
                                                       static_cast<std::int64_t>(count.value))));
}
