// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts and the text-to-number conversion: what every window, file and printout shows.
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
// NaN compares unequal to everything, itself included, so the parse table never expects it as a
// value; infinity is both a conversion input and an expected parse result for overflowing texts.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// kMin has no positive counterpart in int64, because -kMin does not fit, so integerText's minimum
// row is the one text that cannot be written by printing the magnitude after a minus sign.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

using Conversion = std::string (*)(double);
} // namespace
// Registering the plain function pointer type lets a QTest data column hold it, so one test slot
// checks every NumberText conversion from a single table of rows.
Q_DECLARE_METATYPE(Conversion)

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    // Each pair works the same way: QTest first calls the _data slot to build a table of named
    // rows, then calls the test slot once per row, and the slot reads the columns by name with
    // QFETCH.
    void conversions_data();
    void conversions();
    void integerText_data();
    void integerText();
    void fitted_data();
    void fitted();
    void parse_data();
    void parse();
    void truncation_data();
    void truncation();
    void fromLog_data();
    void fromLog();
};

void TestNumberText::conversions_data()
{
    QTest::addColumn<Conversion>("convert");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // Each NumberText function taken here must have exactly the Conversion signature, std::string
    // from double; otherwise this initialisation does not compile.
    const Conversion plain = NumberText::plain, shortText = NumberText::shortText,
                     scientific = NumberText::scientific, pattern = NumberText::pattern,
                     mean = NumberText::runningMean, spread = NumberText::runningSpread,
                     statistic = NumberText::statistic, readable = NumberText::readable;

    // The plain rows expect the shortest digits that still identify the double, so 0.1 + 0.2 shows
    // all 17 digits. Fixed notation holds from 1e-6 up to below 1e21, and outside that range an
    // exponent is written without leading zeros.
    QTest::newRow("plain 7") << plain << 7.0 << "7";
    QTest::newRow("plain 100000") << plain << 100000.0 << "100000";
    QTest::newRow("plain 0.1") << plain << 0.1 << "0.1";
    // Negative zero loses its sign and is written as 0.
    QTest::newRow("plain -0") << plain << -0.0 << "0";
    QTest::newRow("plain -3") << plain << -3.0 << "-3";
    QTest::newRow("plain 0.1+0.2") << plain << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("plain 2/sqrt3") << plain << 2 / std::sqrt(3.0) << "1.1547005383792517";
    QTest::newRow("plain 990000.5") << plain << 990000.5 << "990000.5";
    QTest::newRow("plain 1e-6 fixed") << plain << 1e-6 << "0.000001";
    QTest::newRow("plain below 1e-6") << plain << 1.5e-7 << "1.5e-7";
    QTest::newRow("plain 2.5e-300") << plain << 2.5e-300 << "2.5e-300";
    // The literal lies above 2^64 and is held as the nearest double, whose shortest digits, padded
    // out, are 123456789012345680000; it is still below 1e21, so it is written without an
    // exponent.
    QTest::newRow("plain below 1e21")
        << plain << 123456789012345678901.0 << "123456789012345680000";
    QTest::newRow("plain 1e21") << plain << 1e21 << "1e+21";
    QTest::newRow("plain max") << plain << std::numeric_limits<double>::max()
                               << "1.7976931348623157e+308";
    // The smallest denormal carries a single significant digit, so it is written as 5e-324 and not
    // with a padded mantissa.
    QTest::newRow("plain denormal") << plain << 5e-324 << "5e-324";
    // Non-finite values have their own spellings, NaN, Inf and -Inf, shared by every conversion in
    // this table.
    QTest::newRow("plain NaN") << plain << kNaN << "NaN";
    QTest::newRow("plain Inf") << plain << kInf << "Inf";
    QTest::newRow("plain -Inf") << plain << -kInf << "-Inf";

    // Computed numbers: at most 15 significant digits, so binary noise never shows.
    QTest::newRow("readable noise") << readable << 49.630829999999996 << "49.63083";
    // At 15 significant digits 0.39999999999999997 rounds to 0.400000000000000, and dropping the
    // trailing zeros leaves 0.4.
    QTest::newRow("readable 0.4") << readable << 0.39999999999999997 << "0.4";
    QTest::newRow("readable -0.4") << readable << -0.39999999999999997 << "-0.4";
    QTest::newRow("readable 0.1+0.2") << readable << 0.1 + 0.2 << "0.3";
    QTest::newRow("readable 15 digits kept")
        << readable << 0.123456789012345 << "0.123456789012345";
    QTest::newRow("readable 2/sqrt3") << readable << 2 / std::sqrt(3.0) << "1.15470053837925";
    QTest::newRow("readable 1/3") << readable << 1 / 3.0 << "0.333333333333333";
    // 12345678901234567 has 17 digits. Rounding at the 15th gives 123456789012346, and the two
    // places that were cut are filled with zeros: 12345678901234600.
    QTest::newRow("readable large") << readable << 12345678901234567.0 << "12345678901234600";
    // At 15 digits 9.999999999999999e20 rounds to 1.00000000000000e21. That rounded value reaches
    // 1e21, so notation is chosen after rounding and the text switches to an exponent.
    QTest::newRow("readable rounds to 1e21") << readable << 9.999999999999999e20 << "1e+21";
    // 1/3e7 is about 3.33e-8, which is below 1e-6, so the 15 digits get an exponent.
    QTest::newRow("readable tiny") << readable << 1.0 / 3e7 << "3.33333333333333e-8";
    // The double just below 1e-6 rounds up to 1e-6 and is then written in fixed notation, the same
    // as the plain row for 1e-6.
    QTest::newRow("readable 9.99...e-7") << readable << std::nextafter(1e-6, 0.0) << "0.000001";
    QTest::newRow("readable max") << readable << std::numeric_limits<double>::max()
                                  << "1.79769313486232e+308";
    QTest::newRow("readable denormal") << readable << 5e-324 << "5e-324";
    QTest::newRow("readable 0") << readable << -0.0 << "0";
    QTest::newRow("readable NaN") << readable << kNaN << "NaN";
    QTest::newRow("readable -Inf") << readable << -kInf << "-Inf";

    // shortText keeps the first seven characters of the plain text. 12345678 becomes 1234567, not
    // the rounded 1234568, and 2/sqrt(3) keeps its trailing zero as 1.15470.
    QTest::newRow("short cut not rounded") << shortText << 12345678.0 << "1234567";
    QTest::newRow("short pi") << shortText << 3.14159265 << "3.14159";
    QTest::newRow("short sem") << shortText << 2 / std::sqrt(3.0) << "1.15470";
    QTest::newRow("short short") << shortText << -3.0 << "-3";
    QTest::newRow("short NaN") << shortText << kNaN << "NaN";

    // The scientific mantissa keeps at most four significant digits with trailing zeros dropped.
    // The exponent has a sign, + included, and no leading zeros: 0.0012345 is 1.2345e-3, which
    // becomes 1.234e-3.
    QTest::newRow("sci 0.005") << scientific << 0.005 << "5e-3";
    QTest::newRow("sci 0.0012345") << scientific << 0.0012345 << "1.234e-3";
    // Zero and negative zero are both written as 0e+0, with no sign.
    QTest::newRow("sci 0") << scientific << 0.0 << "0e+0";
    QTest::newRow("sci -0") << scientific << -0.0 << "0e+0";
    QTest::newRow("sci -3") << scientific << -3.0 << "-3e+0";
    // 990000.5 is 9.900005e5; to four digits that is 9.900, and once the zeros are dropped it is
    // 9.9e+5.
    QTest::newRow("sci 990000.5") << scientific << 990000.5 << "9.9e+5";
    // 9.9996e-3 rounded to four significant digits is 10.00e-3, so the carry raises the exponent
    // by one and the text is 1e-2.
    QTest::newRow("sci rounds up") << scientific << 9.9996e-3 << "1e-2";
    QTest::newRow("sci 1234567") << scientific << 1234567.0 << "1.235e+6";
    QTest::newRow("sci 1e100") << scientific << 1e100 << "1e+100";
    QTest::newRow("sci Inf") << scientific << kInf << "Inf";
    QTest::newRow("sci NaN") << scientific << kNaN << "NaN";

    // The pattern rows round to at most three decimals, drop trailing zeros and a bare point, and
    // never use an exponent. For example, 1234.5678 becomes 1234.568 and 1e20 is written out in
    // full.
    QTest::newRow("pattern 2.1213203") << pattern << 2.1213203 << "2.121";
    QTest::newRow("pattern 2") << pattern << 2.0 << "2";
    QTest::newRow("pattern 2.5") << pattern << 2.5 << "2.5";
    QTest::newRow("pattern 100") << pattern << 100.0 << "100";
    QTest::newRow("pattern 0.0004") << pattern << 0.0004 << "0";
    // -0.0004 rounds to zero, and the sign is dropped, as it is for -0 in plain.
    QTest::newRow("pattern -0.0004") << pattern << -0.0004 << "0";
    // The row's name records that the double nearest 0.0005 lies above the half, so rounding to
    // three decimals gives 0.001 and not 0.
    QTest::newRow("pattern 0.0005 above half") << pattern << 0.0005 << "0.001";
    // 0.9995 rounds to 1.000, which carries into the integer part and is written as 1.
    QTest::newRow("pattern 0.9995") << pattern << 0.9995 << "1";
    QTest::newRow("pattern 1234.5678") << pattern << 1234.5678 << "1234.568";
    QTest::newRow("pattern -1.5") << pattern << -1.5 << "-1.5";
    QTest::newRow("pattern 1e20") << pattern << 1e20 << "100000000000000000000";
    QTest::newRow("pattern Inf") << pattern << kInf << "Inf";
    QTest::newRow("pattern NaN") << pattern << kNaN << "NaN";

    // The statistic rows put 0.01 and 990000 on the readable side and put 0.0099, 990000.5, zero
    // and -3 on the scientific side. The readable side also removes binary noise, as the last two
    // rows show.
    QTest::newRow("statistic 0.01") << statistic << 0.01 << "0.01";
    QTest::newRow("statistic 0.0099") << statistic << 0.0099 << "9.9e-3";
    QTest::newRow("statistic 990000") << statistic << 990000.0 << "990000";
    QTest::newRow("statistic 990000.5") << statistic << 990000.5 << "9.9e+5";
    QTest::newRow("statistic 0") << statistic << 0.0 << "0e+0";
    QTest::newRow("statistic -3") << statistic << -3.0 << "-3e+0";
    QTest::newRow("statistic NaN") << statistic << kNaN << "NaN";
    QTest::newRow("statistic long") << statistic << 2 / std::sqrt(3.0) << "1.15470053837925";
    QTest::newRow("statistic noise") << statistic << 0.39999999999999997 << "0.4";

    // Unlike statistic, spread writes zero as a plain 0. Its scientific switch comes between
    // 990000 and 990001, and 0.005 is on the scientific side.
    QTest::newRow("spread 0") << spread << 0.0 << "0";
    QTest::newRow("spread 0.005") << spread << 0.005 << "5e-3";
    QTest::newRow("spread 990000") << spread << 990000.0 << "990000";
    QTest::newRow("spread 990001") << spread << 990001.0 << "9.9e+5";
    QTest::newRow("spread NaN") << spread << kNaN << "NaN";
    QTest::newRow("spread noise") << spread << 0.39999999999999997 << "0.4";

    // Zero and -3 take scientific form here too. The 9900000 expected for 99000000 and the 1234567
    // for 12345678 follow the seven-character cut seen in shortText, and 99000001 is the first
    // value shown in scientific form.
    QTest::newRow("mean 0") << mean << 0.0 << "0e+0";
    QTest::newRow("mean 5000000") << mean << 5000000.0 << "5000000";
    QTest::newRow("mean 99000000") << mean << 99000000.0 << "9900000";
    QTest::newRow("mean 99000001") << mean << 99000001.0 << "9.9e+7";
    QTest::newRow("mean -3") << mean << -3.0 << "-3e+0";
    QTest::newRow("mean 12345678") << mean << 12345678.0 << "1234567";
    QTest::newRow("mean NaN") << mean << kNaN << "NaN";
    // 1.9999999999999998 becomes 2, so the seven-character cut is applied after the binary noise
    // has been rounded away.
    QTest::newRow("mean noise") << mean << 1.9999999999999998 << "2";
    QTest::newRow("mean pi") << mean << 3.14159265 << "3.14159";
}

void TestNumberText::conversions()
{
    QFETCH(Conversion, convert);
    QFETCH(double, x);
    QFETCH(QString, text);
    // Comparing as QString lets a failing row print both the produced text and the expected text.
    QCOMPARE(QString::fromStdString(convert(x)), text);
}

void TestNumberText::integerText_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("positive") << qint64(20) << "20";
    QTest::newRow("negative") << qint64(-2) << "-2";
    // The minimum's magnitude is one more than kMax, so this row checks the single value whose
    // absolute value does not fit in int64.
    QTest::newRow("minimum") << qint64(kMin) << "-9223372036854775808";
}

void TestNumberText::integerText()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(NumberText::integer(n)), text);
}

// fitted pads a text with spaces on the right up to the width, or cuts it on the right.
// fittedNumber does the same but cuts only the mantissa, keeping the exponent whole.
void TestNumberText::fitted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    QTest::newRow("padded") << "4" << 10 << "4         ";
    QTest::newRow("padded to 9") << "1" << 9 << "1        ";
    QTest::newRow("cut") << "1.1547005383792517" << 10 << "1.15470053";
    QTest::newRow("cut to 9") << "1.1547005383792517" << 9 << "1.1547005";
    QTest::newRow("empty") << "" << 10 << "          ";
    QTest::newRow("exact") << "0123456789" << 10 << "0123456789";
    // A number keeps its exponent: the mantissa gives way.
    QTest::newRow("exponent kept") << "-2.469e-100" << 10 << "-2.46e-100";
    QTest::newRow("exponent kept, 9") << "7.127e-101" << 9 << "7.12e-101";
    // e+307 leaves two columns, which would hold "9." with a bare point. The point is dropped
    // instead, and the 6 characters left are padded to 7 with a space.
    QTest::newRow("no lone point") << "9.815e+307" << 7 << "9e+307 ";
    QTest::newRow("short exponent padded") << "1.5e-7" << 10 << "1.5e-7    ";
    // e-100 already fills all 5 columns and leaves no room for any digit, so the text is returned
    // uncut and wider than the width.
    QTest::newRow("too narrow for any digit") << "-2.469e-100" << 5 << "-2.469e-100";
}

void TestNumberText::fitted()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, result);
    // The int width is converted to size_t; every row's width is positive.
    const std::string number = NumberText::fittedNumber(text.toStdString(), size_t(width));
    QCOMPARE(QString::fromStdString(number), result);
    // Without an exponent, both cut a text the same way.
    if (!text.contains('e'))
        QCOMPARE(QString::fromStdString(NumberText::fitted(text.toStdString(), size_t(width))),
                 result);
}

// parseNumber reads the longest number that starts the text after blanks or tabs and ignores the
// rest. found is false only when no digit starts that number, and found stays true when the value
// overflows to infinity.
void TestNumberText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("found");
    QTest::newRow("integer") << "5" << 5.0 << true;
    QTest::newRow("leading zeros") << "007" << 7.0 << true;
    QTest::newRow("blanks") << "  3.5" << 3.5 << true;
    QTest::newRow("tab and minus") << "\t-2" << -2.0 << true;
    QTest::newRow("plus") << "+4" << 4.0 << true;
    QTest::newRow("no integer part") << ".5" << 0.5 << true;
    QTest::newRow("no fraction") << "5." << 5.0 << true;
    QTest::newRow("exponent") << "1e5" << 1e5 << true;
    QTest::newRow("exponent upper, sign") << "1E-2" << 0.01 << true;
    // An e with no digits after it is not part of the number, so 1e and 1e+ both read as 1.
    QTest::newRow("exponent without digits") << "1e" << 1.0 << true;
    QTest::newRow("exponent sign only") << "1e+" << 1.0 << true;
    // The text must give exactly the same double as the compiler's literal 0.1.
    QTest::newRow("tenth, correctly rounded") << "0.1" << 0.1 << true;
    QTest::newRow("prefix 12a5") << "12a5" << 12.0 << true;
    QTest::newRow("two points") << "1.2.3" << 1.2 << true;
    QTest::newRow("minus after digits") << "5-" << 5.0 << true;
    QTest::newRow("comma list") << "3,4,5" << 3.0 << true;
    QTest::newRow("label starting with digit") << "1st group" << 1.0 << true;
    QTest::newRow("zero") << "0" << 0.0 << true;
    QTest::newRow("zero point zero") << "0.0,1" << 0.0 << true;
    // Only the leading 0 is read; the x ends the number, so 0x10 gives 0.
    QTest::newRow("no hexadecimal") << "0x10" << 0.0 << true;
    QTest::newRow("two minus signs") << "--1" << 0.0 << false;
    QTest::newRow("lone minus") << "-" << 0.0 << false;
    QTest::newRow("lone point") << "." << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("words") << "data one" << 0.0 << false;
    // The words inf and nan are not numbers here, even though some C library readers accept them.
    QTest::newRow("no inf word") << "inf" << 0.0 << false;
    QTest::newRow("no nan word") << "nan" << 0.0 << false;
    QTest::newRow("overflow") << "1e400" << kInf << true;
    QTest::newRow("negative overflow") << "-1e400" << -kInf << true;
    // An exponent of 20 digits, more than any int64 holds, must still give infinity.
    QTest::newRow("huge exponent") << "1e99999999999999999999" << kInf << true;
    QTest::newRow("underflow") << "1e-400" << 0.0 << true;
    // 400 nines are about 1e400, beyond the double range, so the result is infinity, as in the
    // 1e400 row.
    QTest::newRow("many digits") << QString(400, '9') << kInf << true;
    // A zero mantissa stays zero whatever the exponent, even when 10 raised to that exponent alone
    // would overflow.
    QTest::newRow("zero with huge exponent") << "0e999999" << 0.0 << true;
}

void TestNumberText::parse()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, found);
    const ParsedNumber r = parseNumber(text.toStdString());
    QCOMPARE(r.found, found);
    // Doubles are compared with == rather than QCOMPARE, whose floating-point comparison is fuzzy.
    // The check stays exact, and it also holds for the infinities; a failure prints the value with
    // 17 digits.
    QVERIFY2(r.value == value, qPrintable(QString::number(r.value, 'g', 17)));
}

// truncateToInt64 cuts toward zero. NaN gives 0, and values outside int64 saturate at the limits:
// 2^63 is one more than kMax and gives kMax, while -2^63 equals kMin exactly.
void TestNumberText::truncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("integer");
    QTest::newRow("2.9") << 2.9 << qint64(2);
    QTest::newRow("-2.9") << -2.9 << qint64(-2);
    QTest::newRow("NaN") << kNaN << qint64(0);
    QTest::newRow("2^63") << 9223372036854775808.0 << qint64(kMax);
    QTest::newRow("-2^63") << -9223372036854775808.0 << qint64(kMin);
    QTest::newRow("1e300") << 1e300 << qint64(kMax);
    QTest::newRow("-Inf") << -kInf << qint64(kMin);
}

void TestNumberText::truncation()
{
    QFETCH(double, value);
    QFETCH(qint64, integer);
    QCOMPARE(qint64(truncateToInt64(value)), integer);
}

// Numbers given by their natural logarithm (Bayes factors), written as significant() writes
// them, also far beyond the range of a double.
void TestNumberText::fromLog_data()
{
    QTest::addColumn<double>("logx");
    QTest::addColumn<QString>("text");
    const double ln10 = std::log(10.0);
    QTest::newRow("1") << 0.0 << "1";
    QTest::newRow("1.266") << std::log(1.2659) << "1.266";
    // 15.5 * ln 10 is the log of 10^15.5, which is 10^0.5 = 3.16228 times 10^15, giving 3.162e+15
    // at four digits.
    QTest::newRow("3.162e+15") << 15.5 * ln10 << "3.162e+15";
    // e^700 = 1.01423205e304: the first power written from its logarithm.
    QTest::newRow("e^700") << 700.0 << "1.014e+304";
    QTest::newRow("3.162e+1000") << 1000.5 * ln10 << "3.162e+1000";
    // This logarithm stands for 10^999.999998. Its mantissa, 10 × 10^-0.000002 = 9.999954, rounds
    // at four digits to 10.00, and the carry raises the exponent to 1000.
    QTest::newRow("rounds up to the next power") << (1000 - 2e-6) * ln10 << "1e+1000";
    QTest::newRow("2.5e-800") << std::log(2.5) - 800 * ln10 << "2.5e-800";
    // Beyond an exponent of 1e15 the mantissa would be rounding noise.
    QTest::newRow("10^1.575e+19") << 1.575e19 * ln10 << "10^1.575e+19";
    // A negative exponent beyond the limit takes the same 10^ form.
    QTest::newRow("10^-2e+15") << -2e15 * ln10 << "10^-2e+15";
    QTest::newRow("infinite") << kInf << "Inf";
    // A log of -infinity stands for zero and is written 0, not in exponent form.
    QTest::newRow("-infinite") << -kInf << "0";
    QTest::newRow("NaN") << kNaN << "NaN";
}

void TestNumberText::fromLog()
{
    QFETCH(double, logx);
    QFETCH(QString, text);
    // The 4 is the number of significant digits kept, as the 3.162 and 1.014 mantissas show.
    QCOMPARE(QString::fromStdString(NumberText::significantFromLog(logx, 4)), text);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object, since these
// conversions need none.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
