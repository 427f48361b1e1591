#pragma once
// TextMirror: what the editor derives from its document's characters, kept
// as the document changes, with no widget and no QTextDocument behind it.
//
// The mirror holds the document's characters as the document stores them:
// a paragraph break is U+2029, a line break inside a paragraph U+2028, and
// the mark that ends the last paragraph is left out. The host tells it every
// change the document announces (position, characters removed, characters
// added, and the added characters as the document now has them); the mirror
// keeps from that:
//  * the characters (raw()), and their Text() form, in which every paragraph
//    break is CR LF and a line break 0x0B (text(), textOf());
//  * the counts the price needs (characters, CR LF pairs, blanks,
//    characters outside the BMP, object characters) of the
//    whole Text() and of any range of it;
//  * the start of every paragraph, so that a document position becomes a
//    Text() position (and back) without a pass over the text;
//  * version(), which moves with every change of the characters, and
//    revision(), which moves with every announced change (formats too).
//
// Positions: "raw" positions count the mirror's characters (the document's
// positions); "text" positions count Text(), where a paragraph break is two.
#include "core/platform/TextCounts.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <vector>

namespace brivex {

class TextMirror {
  public:
    TextMirror();

    // Takes `raw` as the whole text (a new document); counts as a change
    // when it differs.
    void reset(const QString &raw);

    // The document announced that its [position, position + removed) became
    // `added` (the characters now at [position, position + added), as far as
    // the document has them: without the mark that ends its last paragraph).
    // A removed range beyond the mirror's end, as the document announces it
    // when the final mark is part of the change, ends at the mirror's end.
    // Returns true when the characters changed (a change of formats alone
    // announces the same characters again).
    bool contentsChange(qsizetype position, qsizetype removed, const QString &added);

    quint64 version() const { return m_version; }
    quint64 revision() const { return m_revision; }

    const QString &raw() const { return m_raw; }

    // Paragraphs: always at least one.
    int paragraphCount() const { return int(m_starts.size()); }
    // Raw position of the first character of paragraph `i`.
    qsizetype paragraphStart(int i) const { return m_starts[size_t(i)]; }
    // The paragraph that holds raw position `pos` (its break belongs to it).
    int paragraphAt(qsizetype pos) const;

    // Text() form of the whole text and its length.
    QString text() const;
    qsizetype textLength() const { return m_raw.size() + paragraphCount() - 1; }
    // Text() form of the raw range [from, to).
    QString textOf(qsizetype from, qsizetype to) const;

    // Text position of a raw position (clamped to the text).
    qsizetype toTextPos(qsizetype raw) const;
    // Raw position of a text position (clamped); a position between the CR
    // and the LF of a break is the end of the paragraph before it.
    qsizetype toRawPos(qsizetype textPos) const;

    // Counts of the whole Text() and of the Text() form of [from, to).
    TextCounts counts() const;
    TextCounts countsOf(qsizetype from, qsizetype to) const;

  private:
    void replace(qsizetype from, qsizetype oldEnd, const QString &chunk);
    bool patchText(qsizetype from, qsizetype oldEnd, const QString &chunk);

    QString m_raw;
    qsizetype m_rawPairs = 0; // CR LF pairs among the raw characters
    qsizetype m_blanks = 0;
    qsizetype m_astral = 0;          // characters outside the BMP (surrogate pairs)
    qsizetype m_objects = 0;         // object characters U+FFFC (pictures, notes)
    std::vector<qsizetype> m_starts; // raw start of every paragraph
    quint64 m_version = 1;
    quint64 m_revision = 1;

    // Text() as last asked for, patched over edits while it is current.
    mutable QString m_text;
    mutable quint64 m_textVersion = 0;
    // The last range asked for by textOf() and by countsOf().
    mutable QString m_rangeText;
    mutable quint64 m_rangeTextVersion = 0;
    mutable qsizetype m_rangeTextFrom = -1, m_rangeTextTo = -1;
    mutable TextCounts m_rangeCounts;
    mutable quint64 m_rangeCountsVersion = 0;
    mutable qsizetype m_rangeCountsFrom = -1, m_rangeCountsTo = -1;
};

} // namespace brivex
