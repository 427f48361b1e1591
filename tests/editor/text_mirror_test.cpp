// The text mirror against a full rebuild: the text, its counts, the paragraph
// starts and the position mapping after every edit equal what a pass over
// the whole text gives.
#include "core/editor/TextMirror.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <random>
#include <vector>

using namespace brivex;

namespace {

const QChar kPar(0x2029);
const QChar kLine(0x2028);

QString textForm(QString raw) {
    raw.replace(kPar, QStringLiteral("\r\n"));
    raw.replace(kLine, QChar(0x0B));
    return raw;
}

std::vector<qsizetype> starts(const QString &raw) {
    std::vector<qsizetype> s{0};
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw.at(i) == kPar)
            s.push_back(i + 1);
    return s;
}

// The Text() position of a raw position, by counting the breaks before it.
qsizetype textPos(const QString &raw, qsizetype pos) { return pos + raw.left(pos).count(kPar); }

// `range`: the range the last step asked for; asked again after the edit,
// then a new one.
void expectMirrors(const TextMirror &m, const QString &raw, std::mt19937 &rng, int step,
                   std::pair<qsizetype, qsizetype> &range) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    ASSERT_EQ(m.raw(), raw);
    const QString text = textForm(raw);
    ASSERT_EQ(m.textLength(), text.size());
    ASSERT_EQ(m.counts(), countText(text));
    const std::vector<qsizetype> want = starts(raw);
    ASSERT_EQ(m.paragraphCount(), int(want.size()));
    for (int i = 0; i < m.paragraphCount(); ++i)
        ASSERT_EQ(m.paragraphStart(i), want[size_t(i)]) << "paragraph " << i;
    // Text() only now and then, so that edits meet both a current and a
    // stale copy of it
    if (rng() % 2) {
        ASSERT_EQ(m.text(), text);
    }
    // the last step's range over the changed text, then a new one, asked
    // twice (the second answer is the one kept)
    const qsizetype a = rng() % (raw.size() + 1), b = rng() % (raw.size() + 1);
    for (int ask = 0; ask < 3; ++ask) {
        if (ask == 1)
            range = {std::min(a, b), std::max(a, b)};
        const qsizetype from = std::min(range.first, raw.size());
        const qsizetype to = std::min(range.second, raw.size());
        const QString part = textForm(raw.mid(from, to - from));
        ASSERT_EQ(m.countsOf(range.first, range.second), countText(part)) << from << ".." << to;
        ASSERT_EQ(m.textOf(range.first, range.second), part) << from << ".." << to;
    }
    // positions both ways
    const qsizetype tp = textPos(raw, a);
    ASSERT_EQ(m.toTextPos(a), tp);
    ASSERT_EQ(m.toRawPos(tp), a);
    ASSERT_EQ(m.paragraphAt(a), raw.left(a).count(kPar));
}

} // namespace

TEST(TextMirror, EqualsAFullRebuildAfterThousandsOfRandomEdits) {
    const QString pieces[] = {
        QStringLiteral("x"),
        QStringLiteral(" "),
        QString(kPar),
        QString(kLine),
        QStringLiteral("\r"),
        QStringLiteral("\n"),
        QStringLiteral("\r\n"),
        QStringLiteral("Größe äöü ß"),
        QStringLiteral("ab") + kPar + QStringLiteral("cd"),
        QString(kPar) + kPar + QStringLiteral(" \r"),
        QStringLiteral("\n ") + kLine + QStringLiteral("Ü") + kPar,
        QString(QChar(0xA0)),
        QString::fromUtf8("\xF0\x9F\x98\x80"), // outside the BMP: a surrogate pair
        QString(QChar(0xD83D)),                // a high surrogate alone
        QString(QChar(0xDE00)) + QStringLiteral("y"),
        QString(QChar(0xFFFC)), // a picture or a note mark
        QStringLiteral("a") + QChar(0xFFFC) + QChar(0xFFFC) + kPar,
    };
    for (unsigned seed : {1u, 4711u, 20261217u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        TextMirror m;
        QString raw;
        std::pair<qsizetype, qsizetype> range{0, 0};
        expectMirrors(m, raw, rng, -1, range);
        for (int step = 0; step < 3000; ++step) {
            const qsizetype len = raw.size();
            qsizetype pos = rng() % (len + 1);
            qsizetype removed = 0;
            QString added;
            // whole-document changes and cuts to the end are rare, so the
            // text grows to some hundred characters
            unsigned kind = rng() % 8;
            if ((kind == 5 && rng() % 8 != 0) || (kind == 6 && rng() % 64 != 0))
                kind = 0;
            switch (kind) {
            case 0:
            case 1: // insert
                added = pieces[rng() % std::size(pieces)];
                break;
            case 2: // remove
                removed = rng() % (std::min<qsizetype>(len - pos, 6) + 1);
                break;
            case 3: // replace
                removed = rng() % (std::min<qsizetype>(len - pos, 6) + 1);
                added = pieces[rng() % std::size(pieces)] + pieces[rng() % std::size(pieces)];
                break;
            case 4: // a change of formats: the same characters again
                removed = rng() % (len - pos + 1);
                added = raw.mid(pos, removed);
                break;
            case 5: // up to the end, the final mark counted in
                removed = len - pos + 1;
                added = pieces[rng() % std::size(pieces)];
                break;
            case 6: // a whole new document, now and then an empty one
                removed = len + 1;
                added = rng() % 4 == 0 ? QString() : raw.mid(len / 3) + pieces[rng() % 3];
                m.contentsChange(0, removed, added);
                raw = added;
                expectMirrors(m, raw, rng, step, range);
                continue;
            default: // several edits announced as one range
                removed = rng() % (std::min<qsizetype>(len - pos, 40) + 1);
                added = raw.mid(pos, removed);
                if (!added.isEmpty())
                    added[rng() % added.size()] = rng() % 2 ? kPar : QChar(u'e');
                added += pieces[rng() % std::size(pieces)];
                break;
            }
            const quint64 version = m.version(), revision = m.revision();
            const QString before = raw;
            raw.replace(pos, std::min(removed, len - pos), added);
            EXPECT_EQ(m.contentsChange(pos, removed, added), raw != before);
            EXPECT_EQ(m.version() != version, raw != before);
            EXPECT_NE(m.revision(), revision);
            expectMirrors(m, raw, rng, step, range);
            if (HasFatalFailure())
                return;
        }
        // and a mirror built at once from the result agrees
        TextMirror fresh;
        fresh.reset(raw);
        EXPECT_EQ(fresh.text(), m.text());
        EXPECT_EQ(fresh.counts(), m.counts());
    }
}

// The counts of texts long enough for every path of the count (sixteen and
// eight characters at a time, one at a time) against a plain pass: a
// surrogate pair anywhere, across the blocks too, is one character.
TEST(TextCounts, EveryPathCountsASurrogatePairAsOneCharacter) {
    const char16_t alphabet[] = {u'a',   u' ',   u'\r',  u'\n',  0xD83D,
                                 0xDE00, 0xDBFF, 0xDFFF, 0xDC00, 0xFFFC};
    std::mt19937 rng(42);
    for (int round = 0; round < 200; ++round) {
        QString t;
        const int len = int(rng() % 300);
        for (int i = 0; i < len; ++i)
            t += QChar(alphabet[rng() % std::size(alphabet)]);
        TextCounts want;
        want.chars = t.size();
        for (qsizetype i = 0; i < t.size(); ++i) {
            const bool next = i + 1 < t.size();
            want.pairs += t[i] == u'\r' && next && t[i + 1] == u'\n';
            want.blanks += t[i] == u' ';
            want.astral += t[i].isHighSurrogate() && next && t[i + 1].isLowSurrogate();
            want.objects += t[i] == QChar(0xFFFC);
        }
        ASSERT_EQ(countText(t), want) << round;
    }
    EXPECT_EQ(
        countText(QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b"))
            .characters(),
        3);
}

// Object characters (U+FFFC, a picture or a note mark) on either side of
// every edge of the blocks of sixteen and of eight characters and of the
// character-wise rest, alone and in runs, are each counted once.
TEST(TextCounts, EveryPathCountsObjectCharactersAtTheBlockEdges) {
    const QChar obj(0xFFFC);
    for (const int len : {1, 2, 8, 9, 15, 16, 17, 18, 24, 25, 26, 32, 33, 34, 41, 49, 64, 100}) {
        for (const int at : {0, 1, 7, 8, 9, 14, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40, 48, 99}) {
            for (const int run : {1, 2, 17}) {
                if (at >= len)
                    continue;
                QString t(len, QLatin1Char('a'));
                const int n = std::min(run, len - at);
                for (int k = 0; k < n; ++k)
                    t[at + k] = obj;
                const TextCounts c = countText(t);
                ASSERT_EQ(c.objects, n) << len << " " << at << " " << run;
                ASSERT_EQ(c.chars, len);
                ASSERT_EQ(c.characters(), len);
            }
        }
    }
    // next to a surrogate pair, a blank and a CR LF pair
    const TextCounts mixed = countText(QStringLiteral("\r\n ") + obj + QChar(0xD83D) +
                                       QChar(0xDE00) + obj + QStringLiteral(" \r\n"));
    EXPECT_EQ(mixed, (TextCounts{10, 2, 2, 1, 2}));
    // the look-alikes are none
    EXPECT_EQ(countText(QString(QChar(0xFFFD)) + QChar(0xFFFB) + QChar(0xFFFE)).objects, 0);
}

TEST(TextMirror, AnEmptyDocumentHasOneEmptyParagraph) {
    TextMirror m;
    EXPECT_EQ(m.paragraphCount(), 1);
    EXPECT_EQ(m.textLength(), 0);
    EXPECT_EQ(m.counts(), TextCounts{});
    EXPECT_EQ(m.toRawPos(5), 0);
    EXPECT_EQ(m.toTextPos(-3), 0);
    EXPECT_EQ(m.textOf(0, 10), QString());
    // emptied again after text: what the document announces when cleared
    m.contentsChange(0, 0, QStringLiteral("ab") + kPar + QStringLiteral("c"));
    EXPECT_TRUE(m.contentsChange(0, 5, QString()));
    EXPECT_EQ(m.paragraphCount(), 1);
    EXPECT_EQ(m.text(), QString());
}

TEST(TextMirror, PositionsBetweenCrAndLfOfABreakAreTheParagraphsEnd) {
    TextMirror m;
    m.reset(QStringLiteral("ab") + kPar + kPar + QStringLiteral("c"));
    ASSERT_EQ(m.text(), QStringLiteral("ab\r\n\r\nc"));
    // text position -> raw position
    const std::pair<qsizetype, qsizetype> cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 3},
                                                     {5, 3}, {6, 4}, {7, 5}, {99, 5}};
    for (const auto &[text, raw] : cases)
        EXPECT_EQ(m.toRawPos(text), raw) << text;
    EXPECT_EQ(m.toTextPos(3), 4);
    EXPECT_EQ(m.toTextPos(5), 7);
}

TEST(TextMirror, AFormatChangeMovesTheRevisionOnly) {
    TextMirror m;
    m.reset(QStringLiteral("Schild"));
    const quint64 v = m.version(), r = m.revision();
    EXPECT_FALSE(m.contentsChange(0, 7, QStringLiteral("Schild")));
    EXPECT_EQ(m.version(), v);
    EXPECT_GT(m.revision(), r);
    // the same text set again is no change of the characters either
    m.reset(QStringLiteral("Schild"));
    EXPECT_EQ(m.version(), v);
}
