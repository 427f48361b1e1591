#pragma once
// The bridge between the RTF model (core/formats/Rtf.h) and a QTextDocument:
// character formats and alignments in both directions, a model inserted at a
// cursor, a whole RTF file built into a document as it is read, and a range
// of a document written as RTF.
#include "core/formats/Rtf.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <QFont>
#include <QVector>

#include <functional>
#include <memory>

class QFont;
class QTextCursor;
class QTextDocument;

namespace brivex::rtfdoc {

// Box alignment (RichBox::alignLeft/Right/Center) of a Qt alignment and back.
int alignOf(Qt::Alignment a);
Qt::Alignment qtAlign(int a);

// The box's view of a character format; unset fields take the defaults.
rtf::CharFormat fromQt(const QTextCharFormat &f, const QFont &def);

// A format that names its family in full: a merge of it into text that a
// load showed in another family (see insertRtf) makes that text name it.
void keepFamilyOnly(QTextCharFormat &f);

// `keepDefault`: the size the box's own default size is written as (RTF has
// half points only); text of that size keeps the default size unset, so that
// a box whose font is, say, 8.25 pt loads its own files unchanged.
QTextCharFormat toQt(const rtf::CharFormat &r, double keepDefault = -1);

// The size a default font size is written as, when it is not a half point.
double writtenDefaultSize(const QFont &def);

// The headers, footers and footnote separators a document keeps for its RTF
// (unseen; written before its text). Empty for a document of plain text.
QVector<rtf::Embedded> partsOf(const QTextDocument &document);
void setParts(QTextDocument &document, const QVector<rtf::Embedded> &parts);

// The character format of a picture or note of an RTF document: an image of
// the document (the picture where Qt can draw it, else a framed box of its
// size; a note's number) that keeps the group it was read from, in the
// character format `base`.
QTextCharFormat objectFormat(QTextDocument &document, const rtf::Embedded &object,
                             const QTextCharFormat &base);
// The picture or note a character format keeps (nullptr: none).
std::shared_ptr<const rtf::Embedded> objectOf(const QTextFormat &format);

// What the last insertRtf() left out (rtf::Lost bits).
unsigned lastLost();

// Inserts the paragraphs at the cursor. Into a document (whole) every
// paragraph keeps its own alignment. Into existing text the paragraph marks
// carry the formats, as in other word processors: the paragraph the cursor
// is in takes the first pasted paragraph's alignment when a pasted paragraph
// mark ends it, and the last, unterminated piece joins the rest of that
// paragraph under its old format.
void insertModel(QTextCursor &c, const rtf::Document &d, bool whole);

// Builds the whole document of `rtf` at the cursor of an emptied document in
// one pass, as the reader reads it, without a model in between: the same
// document as insertModel(c, rtf::read(rtf), true).
// `pump`, when given, is called now and then on the way (every few thousand
// runs and paragraphs), so that a long load can keep its window painted.
void insertRtf(QTextCursor &c, const QByteArray &rtf, const std::function<void()> &pump = {});

// RTF of the document's positions qtFrom..qtTo; `raw` is the document's text
// with one character per position (the box's mirror of it).
QByteArray writeRtfRange(const QTextDocument &document, const QString &raw, int qtFrom, int qtTo);

// What the whole-document writer keeps between its runs over one document:
// each paragraph's bytes stay with its block (as the block's user data) and
// are written again unchanged as long as neither the paragraph nor what its
// bytes depend on changed (the formats in force where it starts, the font
// and colour tables before it, the document's default font). The document
// tells of each of its changes through changed().
//
// It also keeps the whole RTF of its last run: the paragraphs before the
// first position changed since then are those bytes again, so a run after a
// change near the end copies them at once (or goes on in the same buffer
// when the caller has let go of it) and writes only what follows.
class ParagraphCache {
  public:
    enum class Keep { Paragraphs, Nothing };
    ParagraphCache();
    // The whole document as RTF, the same bytes as writeRtfRange() over all
    // of it. Keep::Nothing for a document about to be replaced as a whole:
    // the bytes kept so far are used, no new ones are kept.
    QByteArray write(const QTextDocument &document, const QString &raw,
                     Keep keep = Keep::Paragraphs);
    // The paragraphs of the document's positions from..from+length changed
    // (contentsChange of the document, after the change); the document this
    // cache writes must learn of every change this way.
    void changed(const QTextDocument &document, int from, int length);
    // A change whose paragraphs are all new (the document written anew as a
    // whole): nothing kept to forget, only the change to note.
    void changedAnew(int from, int length);
    // Characters added or changed since the last run: about what the next
    // run has to write anew.
    qint64 changedSince() const { return m_changedChars; }

  private:
    // The kept bytes of the paragraphs the change reached are no longer used.
    static void forgetParagraphs(const QTextDocument &document, int from, int length);
    quint64 m_epoch; // marks the bytes this cache kept
    QFont m_font;    // the default font they were written with
    bool m_written = false;
    QVector<QString> m_fonts; // the tables of the last run
    QVector<int> m_colors;
    // The last run's bytes, the size of their header, the document they
    // were written of, and the lowest position changed since (INT_MAX:
    // none; 0: anything).
    QByteArray m_last;
    qsizetype m_lastHead = 0;
    const QTextDocument *m_lastDocument = nullptr;
    int m_changedFrom = 0;
    qint64 m_changedChars = 0;
};

// Makes the document the one `next` holds (RTF written by the whole-document
// writer) by replacing only the paragraphs between the first and the last
// one that differ from `shown`, the document's RTF as written now. False
// when the two are not of the form that allows it (nothing changed then);
// the caller checks the outcome and loads the whole file when it differs.
bool replaceChangedParagraphs(QTextDocument &document, const QByteArray &shown,
                              const QByteArray &next);

} // namespace brivex::rtfdoc
