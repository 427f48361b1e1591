// The line sorter without windows: split, sort order, join, blank lines.
#include "TestEnv.h"
#include "core/editor/LineSorter.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace brivex;
using namespace brivex::sorter;

namespace {

// The whole sort as the command runs it: split, sort, join, clear blanks.
QString sortText(const QString &text, bool ascending) {
    // countLines returns an optional-like count that is used here without a check: the helper runs
    // without hooks and expects no stop. The count is CR LF breaks plus one, so
    // "eins\r\n\r\nzwei\r\n" gives 4 in the LineSplit test.
    const auto n = countLines(text);
    auto lines = splitLines(text, *n);
    EXPECT_TRUE(shellSort(*lines, ascending));
    // joinLines puts CR LF after every line, and removeBlankLines then drops empty and space-only
    // lines. Example, descending "b\r\na\r\n": the lines are b, a and "", which join to
    // "b\r\na\r\n\r\n", and the empty last line goes.
    return removeBlankLines(joinLines(*lines));
}

// One row of the sort table: a label for the test name, the UTF-16 input, the direction and the
// exact text expected back from sortText.
struct SortCase {
    const char *name;
    const char16_t *text;
    bool ascending;
    const char16_t *expected;
};

class SortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTable, GivesTheLinesInOrder) {
    const SortCase &c = GetParam();
    EXPECT_EQ(sortText(QString::fromUtf16(c.text), c.ascending), QString::fromUtf16(c.expected))
        << c.name;
}

// Only CR LF splits lines, so a lone LF stays inside a line ("b\nx" sorts as one line). A line of
// spaces sorts like any other and is removed only after the join, so "   " gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortTable,
    ::testing::Values(
        SortCase{"ascending", u"Birne\r\nApfel\r\nCitrone", true, u"Apfel\r\nBirne\r\nCitrone\r\n"},
        SortCase{"descending", u"Birne\r\nApfel\r\nCitrone", false,
                 u"Citrone\r\nBirne\r\nApfel\r\n"},
        // Code units: capitals first, umlauts and ß after every plain letter.
        SortCase{"capitals first", u"apfel\r\nZebra", true, u"Zebra\r\napfel\r\n"},
        SortCase{"umlauts last", u"Äpfel\r\nzwei\r\nStraße\r\nStrasse", true,
                 u"Strasse\r\nStraße\r\nzwei\r\nÄpfel\r\n"},
        SortCase{"shorter first", u"Schild\r\nSchilder\r\nSchil", true,
                 u"Schil\r\nSchild\r\nSchilder\r\n"},
        SortCase{"equal lines", u"b\r\na\r\nb\r\na", true, u"a\r\na\r\nb\r\nb\r\n"},
        SortCase{"equal lines descending", u"a\r\nb\r\na", false, u"b\r\na\r\na\r\n"},
        SortCase{"single line", u"Nur eine Zeile", true, u"Nur eine Zeile\r\n"},
        SortCase{"single blank line", u"   ", true, u""},
        SortCase{"lone LF stays inside its line", u"b\nx\r\na", true, u"a\r\nb\nx\r\n"},
        SortCase{"final break: empty line removed", u"b\r\na\r\n", false, u"b\r\na\r\n"},
        SortCase{"blank lines of spaces go, a tab stays", u"b\r\n   \r\n\r\n\t\r\na", true,
                 u"\t\r\na\r\nb\r\n"},
        SortCase{"many lines", u"7\r\n3\r\n9\r\n1\r\n5\r\n8\r\n2\r\n6\r\n4\r\n0", true,
                 u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"}),
    [](const auto &info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character becomes '_'. For example, "capitals first" becomes "capitals_first".
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

struct BlankCase {
    const char *name;
    const char16_t *text;
    const char16_t *expected;
};

class BlankTable : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankTable, KeepsTheNonBlankLines) {
    const BlankCase &c = GetParam();
    EXPECT_EQ(removeBlankLines(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlankTable,
    ::testing::Values(BlankCase{"empty", u"", u""}, BlankCase{"only breaks", u"\r\n\r\n", u""},
                      BlankCase{"spaces only", u"  \r\n \r\n", u""},
                      BlankCase{"tab kept", u"\t\r\n", u"\t\r\n"},
                      BlankCase{"inner blanks", u"a\r\n\r\n  \r\nb\r\n", u"a\r\nb\r\n"},
                      BlankCase{"leading spaces kept", u"  a \r\n", u"  a \r\n"},
                      BlankCase{"text after the last break kept", u"a\r\n\r\nEnde", u"a\r\nEnde"},
                      BlankCase{"no break at all", u"Ende", u"Ende"},
                      BlankCase{"blank text after the last break dropped", u"a\r\n   ", u"a\r\n"},
                      BlankCase{"lone LF is not a break", u"a\n\r\n", u"a\n\r\n"}),
    [](const auto &info) {
        // The same renaming as for SortTable, so labels with spaces or colons still make valid
        // test names.
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// A final CR LF yields a trailing empty line, so three lines of text count as 4. The empty string
// still counts as one empty line.
TEST(LineSplit, CountsAndSplitsAtEveryBreak) {
    const QString t = QStringLiteral("eins\r\n\r\nzwei\r\n");
    ASSERT_EQ(countLines(t), 4);
    const auto lines = splitLines(t, 4);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<QString>{"eins", "", "zwei", ""}));
    EXPECT_EQ(countLines(QString()), 1);
}

TEST(LineSplit, EscStopsTheCountAfterAndTheSplitBeforeACharacter) {
    const QString t = QStringLiteral("ab\r\ncd");
    int polls = 0;
    PassHooks h;
    // Abort answers true on its third poll, so each call stops after exactly three polls and
    // returns a false result. polls is reset between the count and the split so that both are
    // measured alone.
    h.abort = [&] { return ++polls == 3; };
    EXPECT_FALSE(countLines(t, h));
    EXPECT_EQ(polls, 3);
    polls = 0;
    EXPECT_FALSE(splitLines(t, 2, h));
    EXPECT_EQ(polls, 3);
}

TEST(LineSplit, ProgressOnlyWhenTheWholePercentChanges) {
    // 1000 one-character lines: 1000 breaks, but at most 101 percentages.
    QString t;
    // 1000 times "x\r\n" is 3000 units and 1000 breaks. The trailing break adds an empty last
    // line, so the count is 1001.
    for (int i = 0; i < 1000; ++i)
        t += QStringLiteral("x\r\n");
    std::vector<int> seen;
    PassHooks h;
    h.progress = [&](int v) { seen.push_back(v); };
    ASSERT_EQ(countLines(t, h), 1001);
    EXPECT_LE(seen.size(), 101u);
    EXPECT_GE(seen.size(), 99u);
    // The progress hook gets a position in the text, not a percentage. barPercent maps the last
    // one onto 0..3000, and that must come to 100. Between 99 and 101 reports allows for 0 to 100
    // with at most two whole percents skipped.
    EXPECT_EQ(barPercent(seen.back(), 0, int(t.size())), 100);
}

TEST(ShellSort, PassHookStopsAndKeepsTheOrderReached) {
    std::vector<QString> lines;
    // 37 is odd and so coprime to 64, which makes (i * 37) % 64 a shuffle of 0..63. Padding to two
    // digits makes unit order equal numeric order, e.g. "05" before "37".
    for (int i = 0; i < 64; ++i)
        lines.push_back(QString::number((i * 37) % 64).rightJustified(2, QLatin1Char('0')));
    const auto original = lines;
    int passes = 0;
    SortHooks h;
    h.pass = [&] { return ++passes == 2; }; // stop before the second pass
    EXPECT_FALSE(shellSort(lines, true, h));
    EXPECT_NE(lines, original);
    auto sorted = original;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return compareLines(a, b) < 0; });
    // After one pass the lines have moved but are not yet in order. The second call starts from
    // that state and must finish with the same result as std::sort.
    EXPECT_NE(lines, sorted);
    // Going on from there completes the sort.
    EXPECT_TRUE(shellSort(lines, true));
    EXPECT_EQ(lines, sorted);
}

TEST(ShellSort, OneLineMakesNoPass) {
    std::vector<QString> one{QStringLiteral("x")};
    int passes = 0;
    SortHooks h;
    h.pass = [&] { return ++passes, false; };
    // With one line the first gap is 1 / 2 = 0, so the pass hook is never polled and the sort
    // reports that it ran through.
    EXPECT_TRUE(shellSort(one, true, h));
    EXPECT_EQ(passes, 0);
}

// Lines that agree on their first units and part anywhere along them, with
// NUL and the highest units among them: after every pass, stopped or
// through, both directions, the order is that of a plain shell sort by
// compareLines.
TEST(ShellSort, EveryPassOrdersAsUnitsCompareWhereverLinesPart) {
    const QString base = QStringLiteral("Schaufenster-Beschriftung in Folie");
    std::vector<QString> lines;
    // The 34-unit base gives 35 prefixes, from empty to whole. The loop below adds 34 × 6 × 2 =
    // 408 variants, 443 lines in all.
    for (int len = 0; len <= base.size(); ++len)
        lines.push_back(base.left(len));
    for (int at = 0; at < base.size(); ++at)
        for (char16_t unit :
             {u'\0', u'A', u'z', char16_t(0xD83D), char16_t(0xFB01), char16_t(0xFFFF)}) {
            QString l = base;
            l[at] = QChar(unit);
            lines.push_back(l);
            lines.push_back(l.left(at + 1));
        }
    // A fixed seed gives the same shuffle on each run of one build, so a failure can be repeated.
    std::mt19937 rng(17);
    std::shuffle(lines.begin(), lines.end(), rng);

    // This is the reference: halving gaps with a gapped insertion sort, limited to `passes` gaps.
    // For 443 lines the gaps are 221, 110, 55, 27, 13, 6, 3 and 1, so 8 passes; passes 9 and 10
    // must equal the full sort.
    auto plainShellSort = [](std::vector<QString> v, bool ascending, int passes) {
        const size_t n = v.size();
        for (size_t gap = n / 2; gap > 0 && passes-- > 0; gap /= 2)
            for (size_t i = gap; i < n; ++i)
                for (size_t j = i - gap + 1; j >= 1; j -= gap) {
                    const int c = compareLines(v[j - 1], v[j - 1 + gap]);
                    if (ascending ? c <= 0 : c >= 0)
                        break;
                    std::swap(v[j - 1], v[j - 1 + gap]);
                    // Stops once the pair reaches the front, before j -= gap could wrap around.
                    if (j <= gap)
                        break;
                }
        return v;
    };
    for (bool ascending : {true, false})
        for (int passes = 1; passes <= 10; ++passes) {
            std::vector<QString> v = lines;
            int seen = 0;
            SortHooks h;
            // The hook returns true on call number passes + 1, so exactly `passes` passes run,
            // matching the reference. Once passes is 8 or more no stop comes, which is why
            // shellSort's result is not checked.
            h.pass = [&] { return seen++ == passes; };
            shellSort(v, ascending, h);
            EXPECT_EQ(v, plainShellSort(lines, ascending, passes)) << ascending << " " << passes;
        }
}

TEST(ShellSort, ComparesCodeUnitsNotCodePoints) {
    // U+FB01 (one unit) sorts after a surrogate pair (0xD83D ...) by units,
    // before it by code points.
    const QString ligature = QString(QChar(0xFB01));
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // The emoji's first unit 0xD83D is below 0xFB01, so it sorts first. 'Z' (0x5A) is below 'a'
    // (0x61), and an empty line comes before " ".
    EXPECT_LT(compareLines(emoji, ligature), 0);
    EXPECT_LT(compareLines(QStringLiteral("Zebra"), QStringLiteral("apfel")), 0);
    EXPECT_LT(compareLines(QString(), QStringLiteral(" ")), 0);
}

} // namespace
