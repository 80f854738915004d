// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of several groups: the studentized range distribution against mpmath at 50
// digits, the analyses against R (anova, oneway.test, car::leveneTest, kruskal.test, TukeyHSD,
// BayesFactor::anovaBF, Games-Howell and Dunn from their formulas) on R's data sets, the eta
// squared interval against mpmath, the text with its words for what does not exist, and the
// compact letters.
#include "stats/GroupComparison.h"
#include "stats/StudentizedRange.h"
#include "tests/PureSupport.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NamedGroups {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;

    std::vector<std::span<const double>> spans() const { return {values.begin(), values.end()}; }
    std::vector<ComparedGroup> compared() const
    {
        std::vector<ComparedGroup> c;
        for (std::size_t i = 0; i < names.size(); ++i)
            c.push_back({names[i], values[i]});
        return c;
    }
};

// "a=1 2 3;b=4 5" as R's script writes the groups.
NamedGroups parseGroups(const QString& text)
{
    NamedGroups g;
    for (const QString& part : text.split(';')) {
        const qsizetype eq = part.indexOf('=');
        g.names.push_back(part.left(eq).toStdString());
        g.values.emplace_back();
        for (const QString& x : part.mid(eq + 1).split(' ', Qt::SkipEmptyParts))
            g.values.back().push_back(x.toDouble());
    }
    return g;
}

NamedGroups referenceGroups(const QString& label)
{
    for (const QStringList& row : csvRows("groups-cases.csv", "label,groups"))
        if (row[0] == label) return parseGroups(row[1]);
    return {};
}

std::string comparisonOf(const NamedGroups& g)
{
    const auto spans = g.spans();
    const auto compared = g.compared();
    return comparisonText(compareGroups(spans), compared);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<double>)

class TestGroups : public QObject {
    Q_OBJECT
private slots:
    // P(Q <= q) and P(Q > q), each to 12 significant digits, over k = 2..100 and df 2..1e6,
    // and the quantile of the smaller tail giving back q.
    void studentizedRange_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("df");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("cdf");
        QTest::addColumn<double>("upper");
        const auto rows = csvRows("studentized-range.csv", "label,k,df,q");
        QVERIFY(rows.size() >= 35);
        for (const QStringList& r : rows)
            QTest::newRow(qPrintable(r[0])) << r[1].toInt() << r[2].toDouble() << r[3].toDouble()
                                            << r[4].toDouble() << r[5].toDouble();
    }
    void studentizedRange()
    {
        QFETCH(int, k);
        QFETCH(double, df);
        QFETCH(double, q);
        QFETCH(double, cdf);
        QFETCH(double, upper);
        const StudentizedRange range(k);
        QVERIFY(near("cdf", range.cdf(q, df), cdf, 1e-12));
        QVERIFY(near("upper", range.upper(q, df), upper, 1e-12));
        const double back = cdf < upper ? range.quantile(cdf, df) : range.upperQuantile(upper, df);
        QVERIFY(near("quantile", back, q, 1e-12));
    }

    void studentizedRangeEdges()
    {
        const StudentizedRange range(5);
        QCOMPARE(range.cdf(0, 10), 0.0);
        QCOMPARE(range.upper(0, 10), 1.0);
        QVERIFY(std::isnan(range.cdf(kNaN, 10)));
        QVERIFY(std::isnan(range.cdf(3, 0)));
        QVERIFY(std::isnan(range.quantile(1, 10)));
        QVERIFY(std::isnan(StudentizedRange(1).upper(3, 10)));
        // For k = 2 the range is sqrt(2) |t|: P(Q > q) = P(|t| > q / sqrt(2)) at 10 d.f.,
        // 0.05315300373355528869 for q = 3.1 (mpmath).
        QVERIFY(near("k = 2", studentizedRangeUpper(3.1, 2, 10), 0.05315300373355528869, 1e-13));
    }

    // Every omnibus number against R.
    void omnibus_data()
    {
        QTest::addColumn<QStringList>("row");
        for (const QStringList& r : csvRows("groups-cases.csv", "label,groups"))
            QTest::newRow(qPrintable(r[0])) << r;
    }
    void omnibus()
    {
        QFETCH(QStringList, row);
        const NamedGroups g = parseGroups(row[1]);
        const auto spans = g.spans();
        const GroupComparison c = compareGroups(spans);
        auto ref = [&](int i) { return referenceValue(row[i]); };
        QVERIFY(near("ANOVA F", c.anova.f, ref(2), 1e-12));
        QCOMPARE(c.anova.df2, ref(3));
        QVERIFY(near("ANOVA P", c.anova.p, ref(4), 1e-10));
        QVERIFY(near("eta squared", c.etaSquared, ref(5), 1e-12));
        QVERIFY(near("Welch F", c.welch.f, ref(6), 1e-12));
        QVERIFY(near("Welch d.f.", c.welch.df2, ref(7), 1e-12));
        QVERIFY(near("Welch P", c.welch.p, ref(8), 1e-10));
        QVERIFY(near("Brown-Forsythe F", c.brownForsythe.f, ref(9), 1e-12));
        QVERIFY(near("Brown-Forsythe P", c.brownForsythe.p, ref(10), 1e-10));
        QVERIFY(near("Kruskal-Wallis H", c.kruskalH, ref(11), 1e-12));
        QVERIFY(near("Kruskal-Wallis P", c.kruskalP, ref(12), 1e-10));
        // BayesFactor integrates over g with R's integrate() and reports an error of about
        // 5e-5 of BF10 on these sets: agreement to 2e-4 is all that its number can show.
        QVERIFY(near("BF10", std::exp(c.logBayesFactor), ref(13), 2e-4));
    }

    // Tukey, Games-Howell and Dunn against R, pair by pair. R's ptukey is good to about 1e-9
    // here and its intervals use qtukey refined by uniroot; Dunn's P are pnorm's and p.adjust's.
    void pairs_data()
    {
        QTest::addColumn<QStringList>("row");
        for (const QStringList& r : csvRows("groups-cases.csv", "label,first"))
            QTest::newRow(qPrintable(r[0] + ": " + r[1] + " - " + r[2])) << r;
    }
    void pairs()
    {
        QFETCH(QStringList, row);
        const NamedGroups g = referenceGroups(row[0]);
        QVERIFY(!g.names.empty());
        const auto spans = g.spans();
        const GroupComparison c = compareGroups(spans);
        std::size_t index = 0;
        for (; index < c.tukey.size(); ++index)
            if (g.names[c.tukey[index].first] == row[1].toStdString() &&
                g.names[c.tukey[index].second] == row[2].toStdString())
                break;
        QVERIFY(index < c.tukey.size());
        auto ref = [&](int i) { return referenceValue(row[i]); };
        const PairDifference& t = c.tukey[index];
        const PairDifference& gh = c.gamesHowell[index];
        QVERIFY(near("difference", t.difference, ref(3), 1e-12));
        // R's ptukey is good to about 1e-10 absolute and 1e-6 relative at Tukey's d.f., 1e-9
        // absolute at Games-Howell's: P values and interval ends are held to that, the ends
        // against the interval's width. At the 2 to 4 d.f. of Games-Howell with groups of 3 it
        // is good to only about 3e-4 relative, so there the P is held against mpmath at 50
        // digits instead (tools/reference/games_howell_reference.py); ours agrees to 6e-16.
        auto closeP = [](const char* what, double actual, double expected, double abs = 1e-10) {
            const bool ok = std::fabs(actual - expected) <= abs + 1e-6 * expected;
            if (!ok) qWarning("%s: %.17g, expected %.17g", what, actual, expected);
            return ok;
        };
        auto closeEnd = [](const char* what, double actual, double expected, double width) {
            const bool ok = std::fabs(actual - expected) <= 1e-4 * width;
            if (!ok) qWarning("%s: %.17g, expected %.17g", what, actual, expected);
            return ok;
        };
        const double tukeyWidth = ref(5) - ref(4), ghWidth = ref(8) - ref(7);
        QVERIFY(closeEnd("Tukey low", t.ci.low, ref(4), 1e-2 * tukeyWidth));
        QVERIFY(closeEnd("Tukey high", t.ci.high, ref(5), 1e-2 * tukeyWidth));
        QVERIFY(closeP("Tukey P", t.p, ref(6)));
        QVERIFY(closeEnd("Games-Howell low", gh.ci.low, ref(7), ghWidth));
        QVERIFY(closeEnd("Games-Howell high", gh.ci.high, ref(8), ghWidth));
        QStringList exact;
        for (const QStringList& r : csvRows("games-howell.csv", "label,first"))
            if (r.mid(0, 3) == row.mid(0, 3)) exact = r;
        if (exact.isEmpty())
            QVERIFY(closeP("Games-Howell P", gh.p, ref(9), 1e-9));
        else
            QVERIFY(near("Games-Howell P (mpmath)", gh.p, exact[5].toDouble(), 1e-14));
        QVERIFY(near("Dunn z", c.dunn[index].z, ref(10), 1e-12));
        QVERIFY(near("Dunn P", c.dunn[index].p, ref(11), 1e-12));
    }

    void etaSquaredInterval_data()
    {
        QTest::addColumn<QStringList>("row");
        for (const QStringList& r : csvRows("eta-squared.csv", "label,F"))
            QTest::newRow(qPrintable(r[0])) << r;
    }
    void etaSquaredInterval()
    {
        QFETCH(QStringList, row);
        const Interval i = ::etaSquaredInterval(row[1].toDouble(), row[2].toDouble(),
                                                row[3].toDouble(), row[4].toDouble());
        QVERIFY(near("low", i.low, row[5].toDouble(), 1e-9));
        QVERIFY(near("high", i.high, row[6].toDouble(), 1e-9));
    }

    // The whole text of R's PlantGrowth, as the window shows it.
    void text()
    {
        const std::string expected =
            "Groups: 3, values: 30\n"
            "One-way ANOVA: F = 4.846, d.f. 2 and 27, P = 0.01591\n"
            "Effect size eta squared = 0.2641, 95% CI 0.009904 to 0.4639; omega squared = "
            "0.2041\n"
            "Welch's ANOVA: F = 5.181, d.f. 2 and 17.13, P = 0.01739\n"
            "Equal variances (Brown-Forsythe): F = 1.119, d.f. 2 and 27, P = 0.3412\n"
            "Normality (Shapiro-Wilk): ctrl W = 0.9567, P = 0.7475; trt1 W = 0.9304, P = "
            "0.4519; trt2 W = 0.941, P = 0.5643\n"
            "Kruskal-Wallis H = 7.988, d.f. 2, P = 0.01842 (chi-squared approximation, ties "
            "corrected)\n"
            "Bayes factor BF10 = 3.897 (JZS prior on the effects, r = 0.5)\n"
            "Tukey HSD, 95% simultaneous CI:\n"
            "  ctrl - trt1: difference 0.371, CI -0.3202 to 1.062, adjusted P = 0.3909\n"
            "  ctrl - trt2: difference -0.494, CI -1.185 to 0.1972, adjusted P = 0.198\n"
            "  trt1 - trt2: difference -0.865, CI -1.556 to -0.1738, adjusted P = 0.01201\n"
            "Games-Howell (unequal variances), 95% simultaneous CI:\n"
            "  ctrl - trt1: difference 0.371, CI -0.4301 to 1.172, adjusted P = 0.4746\n"
            "  ctrl - trt2: difference -0.494, CI -1.089 to 0.1006, adjusted P = 0.1129\n"
            "  trt1 - trt2: difference -0.865, CI -1.616 to -0.1135, adjusted P = 0.0237\n"
            "Dunn (ranks, Holm-adjusted):\n"
            "  ctrl - trt1: z = 1.118, adjusted P = 0.2637\n"
            "  ctrl - trt2: z = -1.689, adjusted P = 0.1823\n"
            "  trt1 - trt2: z = -2.807, adjusted P = 0.015\n"
            "Conclusion: the groups differ at the 5 % level by Welch's ANOVA (P = 0.01739); "
            "Games-Howell finds trt1 - trt2 (adjusted P = 0.0237) differs. Kruskal-Wallis agrees "
            "(P = 0.01842).";
        QCOMPARE(comparisonOf(referenceGroups("PlantGrowth")), expected);
    }

    // What does not exist is said in words, never as NaN.
    void words_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a group of one value")
            << "A=1;B=2 3 4;C=5 6 8"
            << QStringList{"Welch's ANOVA: undefined (A has only one value)",
                           "Normality (Shapiro-Wilk): A fewer than 3 values; B W = 1, P = 1; C "
                           "W = 0.9643, P = 0.6369",
                           "  A - B: difference -2, undefined (A has only one value)"};
        QTest::newRow("a constant group")
            << "A=5 5 5;B=1 2 4;C=2 3 9"
            << QStringList{
                   "Welch's ANOVA: undefined (all values of A are equal)",
                   "Normality (Shapiro-Wilk): A all values equal; B W = 0.9643, P = "
                   "0.6369; C W = 0.8547, P = 0.253",
                   "Conclusion: no difference among the groups at the 5 % level by one-way "
                   "ANOVA (P = 0.3805); Tukey HSD finds no pair that differs. Kruskal-Wallis "
                   "agrees (P = 0.162). Welch's ANOVA and Games-Howell are undefined here "
                   "(all values of A are equal)."};
        // A far outlier: Shapiro-Wilk's P is tiny, yet Welch's ANOVA stays the test named, and
        // the rank test's other verdict is said beside it.
        QTest::newRow("an outlier")
            << "A=1 2 3 4 5 6 7 8 9 10;B=11 12 13 14 15 16 17 18 19 200;C=2 3 4 5 6 7 8 9 10 11"
            << QStringList{"Conclusion: no difference among the groups at the 5 % level by "
                           "Welch's ANOVA (P = 0.2949); Games-Howell finds no pair that differs. "
                           "Kruskal-Wallis does not agree, as it finds a difference (P < "
                           "0.0001)."};
        QTest::newRow("every group constant")
            << "A=1 1;B=2 2;C=3 3"
            << QStringList{"One-way ANOVA: undefined (the values do not vary within the groups)",
                           "Effect size eta squared: undefined (the values do not vary within "
                           "the groups)",
                           "Bayes factor BF10 = Inf (JZS prior on the effects, r = 0.5)",
                           "  A - B: difference -1, undefined (the values do not vary within the "
                           "groups)",
                           "Conclusion: no difference among the groups at the 5 % level by "
                           "Kruskal-Wallis (P = 0.08208); Dunn finds no pair that differs. The "
                           "analyses of variance are undefined here (the values do not vary "
                           "within the groups)."};
        // A group without values has no mean: no difference, and every reason names it.
        QTest::newRow("an empty group")
            << "A=;B=1 2 3;C=4 5 7"
            << QStringList{"Equal variances (Brown-Forsythe): undefined (A has no values)",
                           "Kruskal-Wallis: undefined (A has no values)",
                           "  A - B: undefined (A has no values)",
                           "  B - C: difference -3.333, undefined (A has no values)",
                           "Conclusion: no test is possible: the values do not vary, or a group "
                           "has no values."};
        // Two groups of the first two scaled down by 2^-470: variances near 1e-283, whose
        // squares underflow. Games-Howell's P and interval are those of the first pair, scaled
        // (R: ptukey on the unscaled pair, its interval from qtukey refined by uniroot).
        QTest::newRow("tiny variances")
            << "A=1 2 4 7 8;B=3 5 9 12 6;C=3.2802129431479926e-142 6.560425886295985e-142 "
               "1.312085177259197e-141 2.2961490602035948e-141 2.624170354518394e-141;"
               "D=9.840638829443978e-142 1.6401064715739963e-141 2.9521916488331933e-141 "
               "3.936255531777591e-141 1.9681277658887955e-141"
            << QStringList{"  A - B: difference -2.6, CI -9.32 to 4.12, adjusted P = 0.6187",
                           "  C - D: difference -8.529e-142, CI -3.057e-141 to 1.351e-141, "
                           "adjusted P = 0.6187"};
        // The same first two groups beside two scaled up by 2^600: on the largest group's
        // scale the first two's variances underflow, yet their pair is the one above.
        QTest::newRow("small groups beside huge ones")
            << "A=1 2 4 7 8;B=3 5 9 12 6;C=4.149515568880993e+180 8.299031137761986e+180 "
               "1.6598062275523972e+181 2.904660898216695e+181 3.3196124551047944e+181;"
               "D=1.2448546706642979e+181 2.0747577844404965e+181 3.734564011992894e+181 "
               "4.9794186826571916e+181 2.4897093413285958e+181"
            << QStringList{"  A - B: difference -2.6, CI -9.32 to 4.12, adjusted P = 0.6187"};
        // Equal values whose sum rounds: their mean is still the value, so they neither vary
        // nor differ.
        QTest::newRow("equal values, rounded sum")
            << "A=0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1;B=0.1 0.1 0.1 0.1 0.1 0.1 0.1"
            << QStringList{"One-way ANOVA: undefined (the values do not vary within the groups)",
                           "Bayes factor BF10: undefined (the values do not vary within the "
                           "groups)",
                           "  A - B: difference 0, undefined (the values do not vary within the "
                           "groups)"};
        QTest::newRow("all values equal")
            << "A=4 4 4;B=4 4"
            << QStringList{"Kruskal-Wallis: undefined (all values are equal)",
                           "Bayes factor BF10: undefined (the values do not vary within the "
                           "groups)",
                           "  A - B: undefined (all values are equal)",
                           "Conclusion: no test is possible: the values do not vary, or a group "
                           "has no values."};
    }
    void words()
    {
        QFETCH(QString, groups);
        QFETCH(QStringList, lines);
        const QString text = QString::fromStdString(comparisonOf(parseGroups(groups)));
        QVERIFY2(!text.contains("NaN") && !text.contains("nan"), qPrintable(text));
        const QStringList shown = text.split('\n');
        for (const QString& line : lines)
            QVERIFY2(shown.contains(line), qPrintable(line + "\n---\n" + text));
    }

    void huge()
    {
        // Every statistic but the differences is the same on the scale of 1e300.
        const NamedGroups small = referenceGroups("four feeds, unequal sizes");
        NamedGroups large = small;
        for (auto& v : large.values)
            for (double& x : v)
                x *= 0x1p990;
        const GroupComparison a = compareGroups(small.spans()), b = compareGroups(large.spans());
        QVERIFY(near("F", b.anova.f, a.anova.f, 1e-14));
        QVERIFY(near("Welch", b.welch.f, a.welch.f, 1e-14));
        QVERIFY(near("BF", b.logBayesFactor, a.logBayesFactor, 1e-12));
        QVERIFY(near("difference", b.tukey[0].difference, a.tukey[0].difference * 0x1p990, 1e-14));
        QVERIFY(near("P", b.gamesHowell[2].p, a.gamesHowell[2].p, 1e-14));
    }

    void letters_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<std::vector<double>>("p");
        QTest::addColumn<QStringList>("letters");
        QTest::newRow("none differ")
            << 3 << std::vector<double>{0.5, 0.2, 0.9} << QStringList{"a", "a", "a"};
        QTest::newRow("one pair") << 3 << std::vector<double>{0.39, 0.2, 0.02}
                                  << QStringList{"ab", "a", "b"};
        QTest::newRow("all differ")
            << 3 << std::vector<double>{0.01, 0.01, 0.01} << QStringList{"a", "b", "c"};
        // 1-2 and 3-4 differ, the rest not: two letters cover it.
        QTest::newRow("two pairs") << 4 << std::vector<double>{0.01, 0.3, 0.3, 0.3, 0.3, 0.01}
                                   << QStringList{"ab", "cd", "ac", "bd"};
        QTest::newRow("NaN is no difference")
            << 2 << std::vector<double>{kNaN} << QStringList{"a", "a"};
    }
    void letters()
    {
        QFETCH(int, groups);
        QFETCH(std::vector<double>, p);
        QFETCH(QStringList, letters);
        QStringList got;
        for (const std::string& s : compactLetters(static_cast<std::size_t>(groups), p))
            got << QString::fromStdString(s);
        QCOMPARE(got, letters);
    }
};

QTEST_APPLESS_MAIN(TestGroups)
#include "tst_groups.moc"
