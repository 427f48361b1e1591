#include "platform/RichBox.h"

#include "core/platform/KeyCodes.h"

#include "core/formats/Rtf.h"
#include "core/platform/AppError.h"
#include "core/platform/TextCodec.h"
#include "platform/LayoutHold.h"
#include "platform/RtfDocument.h"
#include "platform/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>

namespace brivex {

using namespace rtfdoc;
using namespace textcodec;

namespace {

const char *const kRtfMime = "text/rtf";
const char *const kRtfMime2 = "application/rtf";

int virtualKey(const QKeyEvent *e) { return windowsKeyCode(e->key(), e->modifiers()); }

int buttonBits(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
           ((b & Qt::MiddleButton) ? 4 : 0);
}

} // namespace

// Holds the Change signal back while the document is rebuilt, then emits it
// once when the text changed.
class RichBox::ChangeBatch {
  public:
    explicit ChangeBatch(RichBox *b) : m_b(b), m_before(b->m_mirror.raw()) {
        m_b->fixSelectionOffer();
        ++m_b->m_silent;
    }
    ~ChangeBatch() {
        if (--m_b->m_silent == 0 && m_b->m_pendingChange) {
            m_b->m_pendingChange = false;
            if (m_b->m_mirror.raw() != m_before || m_b->document()->blockCount() != m_blocks)
                emit m_b->Change();
        }
    }

  private:
    RichBox *m_b;
    QString m_before; // shared copy: costs nothing until the text changes
    int m_blocks = m_b->document()->blockCount();
};

RichBox::RichBox(QWidget *parent)
    : QTextEdit(parent), m_rtfCache(std::make_unique<ParagraphCache>()) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptRichText(true);
    // tab stops every half inch, as the rich-text control had them
    setTabStopDistance(std::max(1, logicalDpiX()) / 2.0);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChange, this, &RichBox::onContentsChange);
    // the format at the caret, kept until the caret moves or its format changes
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { ++m_caretGeneration; });
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this] { ++m_caretGeneration; });
}

// The selection offered last still gives what was selected once the box is gone.
RichBox::~RichBox() { fixSelectionOffer(); }

// ---------------------------------------------------------------- mirror ---

TextCounts RichBox::textCounts() const { return m_mirror.counts(); }

TextCounts RichBox::selectionCounts() const {
    const QTextCursor c = textCursor();
    return m_mirror.countsOf(c.selectionStart(), c.selectionEnd());
}

namespace {
// A change of more characters than this leaves the box's RTF to be made
// ready before the next key (about a millisecond of writing).
constexpr qint64 kRtfReadyAfter = 20000;
} // namespace

void RichBox::setKeepRtfReady(bool on) {
    if (!on) {
        delete m_rtfReady;
        m_rtfReady = nullptr;
        return;
    }
    if (m_rtfReady)
        return;
    m_rtfReady = new QTimer(this);
    m_rtfReady->setSingleShot(true);
    // after the drawing of the change that asked for it
    m_rtfReady->setInterval(50);
    connect(m_rtfReady, &QTimer::timeout, this, [this] {
        if (m_rtfCache->changedSince() > 0)
            (void)TextRTFBytes();
    });
}

// The mirror learns every change with the characters now in the announced
// range, without the mark that ends the last paragraph.
void RichBox::onContentsChange(int from, int removed, int added) {
    QTextDocument *doc = document();
    // A document built anew keeps nothing that could be out of date.
    if (m_rebuilding)
        m_rtfCache->changedAnew(from, added);
    else
        m_rtfCache->changed(*doc, from, added);
    if (m_rtfReady && !m_rtfReady->isActive() && m_rtfCache->changedSince() > kRtfReadyAfter)
        m_rtfReady->start();
    if (!m_lineStarts.empty()) {
        const int b = doc->findBlock(std::max(0, from)).blockNumber();
        if (b >= 0 && size_t(b) < m_lineStarts.size())
            m_lineStarts.resize(size_t(b));
    }
    const int rawLen = doc->characterCount() - 1;
    const int start = std::clamp(from, 0, rawLen);
    const int end = std::clamp(from + added, start, rawLen);
    QString chunk;
    if (start == 0 && end == rawLen && rawLen > 0) {
        // a whole new document (a load): its text in one copy
        chunk = doc->toRawText();
        chunk.truncate(rawLen);
    } else if (end > start) {
        QTextCursor c(doc);
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        chunk = c.selectedText();
    }
    if (!m_mirror.contentsChange(start, removed, chunk))
        return;
    if (m_silent > 0)
        m_pendingChange = true;
    else
        emit Change();
}

// -------------------------------------------------------------- positions ---

int RichBox::toRichPos(int qtPos) const { return int(m_mirror.toTextPos(qtPos)); }

int RichBox::toQtPos(int richPos) const { return int(m_mirror.toRawPos(richPos)); }

int RichBox::textLength() const { return int(m_mirror.textLength()); }

// ------------------------------------------------------------------- text ---

QString RichBox::Text() const { return m_mirror.text(); }

// Replaces the whole document with what `build` inserts into it, emptied,
// at a cursor in an edit block; the undo buffer is emptied, and stays off
// when the window switched it off. The layout is
// held off until the caret stands at the start: laid out on the way, the
// document would be laid out once for the insertions and once more down to
// the old place of the caret, which the insertions pushed to the end.
void RichBox::rebuildDocument(const std::function<void(QTextCursor &)> &build) {
    QTextDocument *doc = document();
    LayoutHold hold(doc, LayoutHold::Scope::Whole);
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor c(doc);
    c.beginEditBlock();
    build(c);
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    setTextCursor(QTextCursor(doc));
}

void RichBox::replaceWithPlain(const QString &text, const std::function<void()> &pump) {
    ChangeBatch batch(this);
    const QTextCharFormat fmt = m_plainFmt;
    // No user input runs on the way: every paragraph the changes reach is new.
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    rebuildDocument([&](QTextCursor &c) {
        c.setBlockFormat(QTextBlockFormat());
        c.setBlockCharFormat(fmt);
        const QString all = normalizeBreaks(text);
        if (!pump) {
            c.insertText(all, fmt);
            return;
        }
        // In pieces, with the pump between them: the same document.
        constexpr qsizetype Piece = 1 << 16;
        for (qsizetype at = 0; at < all.size();) {
            qsizetype n = std::min(Piece, all.size() - at);
            if (at + n < all.size() && all.at(at + n - 1).isHighSurrogate())
                ++n; // a pair of surrogates stays together
            c.insertText(all.mid(at, n), fmt);
            at += n;
            pump();
        }
    });
    setParts(*document(), {}); // plain text has no headers or footers
    setCurrentCharFormat(fmt);
}

void RichBox::setText(const QString &text) {
    // The text takes the format at the caret.
    QTextCharFormat keep = m_plainFmt;
    m_plainFmt = currentCharFormat();
    replaceWithPlain(text);
    m_plainFmt = keep;
}

void RichBox::setText(const QString &text, const QTextCharFormat &fmt,
                      const std::function<void()> &whileLoading) {
    QTextCharFormat keep = m_plainFmt;
    m_plainFmt = fmt;
    replaceWithPlain(text, whileLoading);
    m_plainFmt = keep;
}

void RichBox::appendText(const QString &text, const QTextCharFormat &fmt) {
    QTextDocument *doc = document();
    fixSelectionOffer(doc->characterCount() - 1);
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    if (!text.isEmpty()) {
        // New paragraphs take the last one's paragraph format and `fmt` as
        // their own, as a whole-text write in that format gives them.
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        c.insertText(normalizeBreaks(text), fmt);
    }
    doc->setUndoRedoEnabled(undo);
}

void RichBox::setDefaultCharFormat(const QTextCharFormat &fmt) { m_plainFmt = fmt; }

QString RichBox::SelText() const {
    const QTextCursor c = textCursor();
    return m_mirror.textOf(c.selectionStart(), c.selectionEnd());
}

void RichBox::insertPlainAtCursor(const QString &text) {
    QTextCursor c = textCursor();
    fixSelectionOffer(c.selectionStart(), c.selectionEnd());
    QTextCharFormat fmt = currentCharFormat();
    if (c.hasSelection()) {
        QTextCursor probe(document());
        probe.setPosition(c.selectionStart() + 1);
        fmt = probe.charFormat();
    }
    c.beginEditBlock();
    c.insertText(normalizeBreaks(text), fmt);
    c.endEditBlock();
    setTextCursor(c);
}

void RichBox::setSelText(const QString &text) { insertPlainAtCursor(text); }

// -------------------------------------------------------------- selection ---

int RichBox::SelStart() const { return toRichPos(textCursor().selectionStart()); }

void RichBox::setSelStart(int pos) {
    QTextCursor c = textCursor();
    c.setPosition(toQtPos(std::max(0, pos)));
    setTextCursor(c);
}

int RichBox::SelLength() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return 0;
    return toRichPos(c.selectionEnd()) - toRichPos(c.selectionStart());
}

void RichBox::setSelLength(int len) { select(SelStart(), len); }

void RichBox::select(int start, int length) {
    start = std::clamp(start, 0, textLength());
    const int end = std::clamp(start + std::max(0, length), start, textLength());
    QTextCursor c = textCursor();
    c.setPosition(toQtPos(start));
    c.setPosition(toQtPos(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int RichBox::caretLine() const { return lineFromChar(-1); }

int RichBox::lineFromChar(int pos) const {
    QTextDocument *doc = document();
    const int qt = pos < 0 ? textCursor().selectionStart() : toQtPos(pos);
    const QTextBlock block = doc->findBlock(qt);
    if (!block.isValid())
        return 0;
    // lays the document out up to this block
    doc->documentLayout()->blockBoundingRect(block);
    // first line of every block up to this one, kept until an edit before it
    // or a change of the layout width
    const LineKey key{doc->textWidth(), int(lineWrapMode()), lineWrapColumnOrWidth(),
                      m_fontGeneration};
    if (!(key == m_lineKey)) {
        m_lineStarts.clear();
        m_lineKey = key;
    }
    const int bn = block.blockNumber();
    if (m_lineStarts.size() <= size_t(bn)) {
        size_t i = m_lineStarts.size();
        QTextBlock b = i == 0 ? doc->firstBlock() : doc->findBlockByNumber(int(i) - 1);
        int next = 0;
        if (i > 0) {
            const QTextLayout *l = b.layout();
            next = m_lineStarts[i - 1] + std::max(1, l ? l->lineCount() : 1);
            b = b.next();
        }
        m_lineStarts.reserve(size_t(bn) + 1);
        for (; i <= size_t(bn) && b.isValid(); ++i, b = b.next()) {
            m_lineStarts.push_back(next);
            const QTextLayout *l = b.layout();
            next += std::max(1, l ? l->lineCount() : 1);
        }
    }
    int line = m_lineStarts[size_t(bn)];
    const QTextLayout *lay = block.layout();
    if (lay && lay->lineCount() > 0) {
        const QTextLine l = lay->lineForTextPosition(qt - block.position());
        if (l.isValid())
            line += l.lineNumber();
    }
    return line;
}

// ------------------------------------------------------------- attributes ---

const RichBox::SelInfo &RichBox::selInfo() const {
    const QTextCursor c = textCursor();
    const int s = c.selectionStart(), e = c.selectionEnd();
    if (m_sel.revision == revision() && m_sel.start == s && m_sel.end == e &&
        m_sel.fontGeneration == m_fontGeneration &&
        (s != e || m_sel.caretGeneration == m_caretGeneration))
        return m_sel;
    const QTextDocument *doc = document();
    const QFont def = doc->defaultFont();
    SelInfo info;
    info.revision = revision();
    info.fontGeneration = m_fontGeneration;
    info.start = s;
    info.end = e;
    auto fill = [&](const rtf::CharFormat &f) {
        info.font = f.font;
        info.size = f.size;
        info.bold = f.bold;
        info.italic = f.italic;
        info.underline = f.underline;
        info.strike = f.strike;
        info.color = f.color < 0 ? 0 : f.color;
    };
    if (s == e) {
        fill(fromQt(currentCharFormat(), def));
        info.align = alignOf(c.blockFormat().alignment());
        info.caretGeneration = m_caretGeneration;
        m_sel = info;
        return m_sel;
    }
    bool first = true, fontMixed = false;
    int lastIndex = -1;
    std::optional<int> align;
    bool alignMixed = false;
    for (QTextBlock b = doc->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
        const int a = alignOf(b.blockFormat().alignment());
        if (!align)
            align = a;
        else if (*align != a)
            alignMixed = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() + fr.length() <= s)
                continue;
            if (fr.position() >= e)
                break;
            const int idx = fr.charFormatIndex();
            if (idx == lastIndex)
                continue;
            lastIndex = idx;
            const rtf::CharFormat f = fromQt(fr.charFormat(), def);
            if (first) {
                fill(f);
                first = false;
                continue;
            }
            if (!fontMixed && info.font != f.font) {
                fontMixed = true;
                info.font.clear();
            }
            if (info.size && *info.size != f.size)
                info.size.reset();
            if (info.bold && *info.bold != f.bold)
                info.bold.reset();
            if (info.italic && *info.italic != f.italic)
                info.italic.reset();
            if (info.underline && *info.underline != f.underline)
                info.underline.reset();
            if (info.strike && *info.strike != f.strike)
                info.strike.reset();
            if (info.color && *info.color != (f.color < 0 ? 0 : f.color))
                info.color.reset();
        }
    }
    if (first) // only paragraph marks selected
        fill(fromQt(c.charFormat(), def));
    if (!alignMixed)
        info.align = align;
    m_sel = info;
    return m_sel;
}

QString RichBox::SelFontName() const { return selInfo().font; }
std::optional<double> RichBox::SelFontSize() const { return selInfo().size; }
std::optional<bool> RichBox::SelBold() const { return selInfo().bold; }
std::optional<bool> RichBox::SelItalic() const { return selInfo().italic; }
std::optional<bool> RichBox::SelUnderline() const { return selInfo().underline; }
std::optional<bool> RichBox::SelStrikeThru() const { return selInfo().strike; }
std::optional<int> RichBox::SelColor() const { return selInfo().color; }
std::optional<int> RichBox::SelAlignment() const { return selInfo().align; }

void RichBox::setSelFontName(const QString &name) {
    if (name.isEmpty() || SelFontName() == name)
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    keepFamilyOnly(f);
    fixSelectionOfferAtSelection();
    mergeCurrentCharFormat(f);
    m_sel.revision = 0;
}

void RichBox::setSelFontSize(double points) {
    if (!(points > 0))
        return;
    points = std::min(points, 1638.0);
    if (auto cur = SelFontSize(); cur && *cur == points)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    fixSelectionOfferAtSelection();
    mergeCurrentCharFormat(f);
    m_sel.revision = 0;
}

#define BRIVEX_BOOL_SETTER(Name, Apply)                                                            \
    void RichBox::setSel##Name(bool on) {                                                          \
        if (auto cur = Sel##Name(); cur && *cur == on)                                             \
            return;                                                                                \
        QTextCharFormat f;                                                                         \
        Apply;                                                                                     \
        fixSelectionOfferAtSelection();                                                            \
        mergeCurrentCharFormat(f);                                                                 \
        m_sel.revision = 0;                                                                        \
    }
BRIVEX_BOOL_SETTER(Bold, f.setFontWeight(on ? QFont::Bold : QFont::Normal))
BRIVEX_BOOL_SETTER(Italic, f.setFontItalic(on))
BRIVEX_BOOL_SETTER(Underline, f.setFontUnderline(on))
BRIVEX_BOOL_SETTER(StrikeThru, f.setFontStrikeOut(on))
#undef BRIVEX_BOOL_SETTER

void RichBox::setSelColor(int color) {
    color &= 0xFFFFFF;
    if (auto cur = SelColor(); cur && *cur == color)
        return;
    QTextCharFormat f;
    f.setForeground(colorFromValue(color));
    fixSelectionOfferAtSelection();
    mergeCurrentCharFormat(f);
    m_sel.revision = 0;
}

void RichBox::setSelAlignment(int alignment) {
    if (alignment < alignLeft || alignment > alignCenter)
        return;
    if (auto cur = SelAlignment(); cur && *cur == alignment)
        return;
    QTextBlockFormat bf;
    bf.setAlignment(qtAlign(alignment));
    QTextCursor c = textCursor();
    fixSelectionOffer(); // the paragraphs' formats reach every range in them
    c.mergeBlockFormat(bf);
    m_sel.revision = 0;
}

// ------------------------------------------------------------------- find ---

int RichBox::Find(const QString &what, int start, int end, int options) {
    if (what.isEmpty())
        return -1;
    const QString text = Text();
    const int len = int(text.size());
    start = std::clamp(start, 0, len);
    if (end < 0 || end > len)
        end = len;
    const Qt::CaseSensitivity cs =
        (options & findMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int pos = start;
    while (true) {
        pos = int(text.indexOf(what, pos, cs));
        if (pos < 0 || pos + what.size() > end)
            return -1;
        if (!(options & findWholeWord))
            break;
        const bool leftOk = pos == 0 || !isWord(text[pos - 1]);
        const qsizetype after = pos + what.size();
        const bool rightOk = after >= len || !isWord(text[after]);
        if (leftOk && rightOk)
            break;
        ++pos;
    }
    if (!(options & findNoHighlight))
        select(pos, int(what.size()));
    return pos;
}

// -------------------------------------------------------------------- RTF ---

QByteArray RichBox::writeRange(int qtFrom, int qtTo) const {
    return writeRtfRange(*document(), m_mirror.raw(), qtFrom, qtTo);
}

QByteArray RichBox::TextRTFBytes() const { return m_rtfCache->write(*document(), m_mirror.raw()); }

QByteArray RichBox::TextRTFBytesOnce() const {
    return m_rtfCache->write(*document(), m_mirror.raw(), ParagraphCache::Keep::Nothing);
}

QString RichBox::TextRTF() const { return QString::fromLatin1(TextRTFBytes()); }

QString RichBox::SelRTF() const {
    const QTextCursor c = textCursor();
    return QString::fromLatin1(writeRange(c.selectionStart(), c.selectionEnd()));
}

void RichBox::replaceDocument(const QByteArray &data, const std::function<void()> &pump) {
    if (!isRtf(data)) {
        replaceWithPlain(decodePlain(data));
        return;
    }
    ChangeBatch batch(this);
    rebuildDocument([&](QTextCursor &c) { insertRtf(c, data, pump); });
    // the typing format is now the format of the first character
}

void RichBox::setTextRTF(const QByteArray &rtf) { replaceDocument(rtf); }

void RichBox::setTextRTF(const QByteArray &rtf, const std::function<void()> &whileLoading) {
    replaceDocument(rtf, whileLoading);
}

void RichBox::restoreTextRTF(const QByteArray &rtf) {
    if (isRtf(rtf)) {
        ChangeBatch batch(this);
        // what was replaced is checked: anything else is loaded whole
        if (replaceChangedParagraphs(*document(), TextRTFBytes(), rtf) && TextRTFBytes() == rtf) {
            setTextCursor(QTextCursor(document()));
            return;
        }
    }
    replaceDocument(rtf);
}

void RichBox::setTextRTF(const QString &rtf) {
    // RTF is 7-bit text; characters beyond Latin-1 cannot be RTF syntax.
    if (isRtf(rtf.left(16).toLatin1()))
        replaceDocument(rtf.toLatin1());
    else
        replaceWithPlain(rtf);
}

void RichBox::insertRtfAtCursor(const QByteArray &data) {
    if (!isRtf(data)) {
        insertPlainAtCursor(decodePlain(data));
        return;
    }
    const rtf::Document model = rtf::read(data);
    QTextCursor c = textCursor();
    fixSelectionOffer(c.selectionStart(), c.selectionEnd());
    c.beginEditBlock();
    if (c.hasSelection())
        c.removeSelectedText();
    insertModel(c, model, false);
    c.endEditBlock();
    setTextCursor(c);
}

void RichBox::setSelRTF(const QString &rtf) { insertRtfAtCursor(rtf.toLatin1()); }

// ------------------------------------------------------------------ files ---

void RichBox::LoadFile(const QString &path) {
    QFile f(path);
    if (path.isEmpty() || !f.exists())
        throw AppError(err::FileNotFound);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(f.error() == QFileDevice::PermissionsError ? err::PermissionDenied : 75);
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw AppError(75);
    replaceDocument(data);
}

void RichBox::SaveFile(const QString &path, bool rtf) const {
    const QByteArray data = rtf ? TextRTFBytes() : encodeCp1252(Text());
    QFile f(path);
    if (path.isEmpty())
        throw AppError(75);
    // written in place so that an existing file keeps its permissions
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (!QFileInfo(path).absoluteDir().exists())
            throw AppError(err::PathNotFound);
        throw AppError(f.error() == QFileDevice::PermissionsError ? err::PermissionDenied : 75);
    }
    if (f.write(data) != data.size() || !f.flush())
        throw AppError(err::DiskFull);
    f.close();
}

void RichBox::SetFocus() { setFocus(Qt::OtherFocusReason); }

// ---------------------------------------------------------- edit commands ---

// A read-only box keeps its text against cut, paste and clear, from the keys
// as from code; copying still works.
void RichBox::Cut() {
    if (isReadOnly())
        return;
    if (textCursor().hasSelection())
        emit BeforeEdit();
    fixSelectionOfferAtSelection();
    const QScopedValueRollback copying(m_copying, true);
    cut();
}
void RichBox::Copy() {
    const QScopedValueRollback copying(m_copying, true);
    copy();
}
void RichBox::Paste() {
    fixSelectionOfferAtSelection();
    paste();
}

void RichBox::Clear() {
    if (isReadOnly())
        return;
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        emit BeforeEdit();
        fixSelectionOffer(c.selectionStart(), c.selectionEnd());
        c.removeSelectedText();
        setTextCursor(c);
    }
}

bool RichBox::CanUndo() const { return document()->isUndoAvailable(); }
void RichBox::Undo() {
    fixSelectionOffer();
    undo();
}
void RichBox::EmptyUndoBuffer() { document()->clearUndoRedoStacks(); }

namespace {

// A document that opens nothing its HTML names: no style sheet it imports
// or links, no picture, on disk or on the network (a file that never answers
// would stop the program, and a paste takes text and formats only).
class TextOnlyDocument final : public QTextDocument {
  protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// HTML from another program, read by Qt and written again as our RTF, so
// that only what the box keeps arrives: font, size, bold, italic, underline,
// strikeout, colour and alignment. Line breaks become paragraphs; pictures
// and other objects are left out; sizes in pixels are taken as points at 96
// pixels per inch.
QByteArray htmlAsRtf(const QString &html, const QFont &def) {
    TextOnlyDocument doc;
    doc.setDefaultFont(def);
    doc.setHtml(html);
    for (const QChar mark :
         {QChar(QChar::LineSeparator), QChar(QChar::ObjectReplacementCharacter)}) {
        QTextCursor c(&doc);
        while (!(c = doc.find(QString(mark), c)).isNull()) {
            c.removeSelectedText();
            if (mark == QChar(QChar::LineSeparator))
                c.insertBlock();
        }
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (!f.hasProperty(QTextFormat::FontPixelSize) ||
                f.hasProperty(QTextFormat::FontPointSize))
                continue;
            QTextCursor c(&doc);
            c.setPosition(fr.position());
            c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            QTextCharFormat points;
            points.setFontPointSize(f.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0);
            c.mergeCharFormat(points);
        }
    }
    const QString raw = doc.toRawText();
    return rtfdoc::writeRtfRange(doc, raw, 0, int(raw.size()));
}

} // namespace

namespace {

// What the box offers for its selection, in this order: its own RTF under
// both names, an HTML export and the plain text (CR LF between paragraphs).
QStringList offeredFormats() {
    return {QString::fromLatin1(kRtfMime), QString::fromLatin1(kRtfMime2),
            QStringLiteral("text/html"), QStringLiteral("text/plain")};
}

// The plain text another program gets: the object characters that stand for
// pictures and footnote marks are left out (their content travels in the RTF
// only); a text editor would show them as boxes.
QString plainForOthers(QString text) {
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    return text;
}

} // namespace

// Qt offers the selection as X11's primary selection at every change of it
// (each Shift+arrow, Ctrl+Shift+End, a drag of the mouse), while nothing is
// pasted from most of them; writing all formats at each would cost far more
// than the change itself in a long text. The offer therefore holds only a
// cursor over the selected range, which follows edits elsewhere in the
// document, and writes a format from the box when a program asks for it.
// Before the box lets anything change the text of the range (a key that
// edits, a paste, a drop, a command, a whole new text) and when the box goes
// away, the offer is fixed: it writes the RTF and the plain text of the range
// then, and the HTML later from that RTF, so it still gives what was
// selected. Copy, Cut and a drag write everything at once, as they always
// did: the clipboard must hold what was copied whatever happens next.
class RichBox::SelectionOffer : public QMimeData {
  public:
    explicit SelectionOffer(RichBox *box)
        : m_box(box), m_range(box->textCursor()), m_font(box->document()->defaultFont()) {}

    QStringList formats() const override { return offeredFormats(); }
    bool hasFormat(const QString &mime) const override { return offeredFormats().contains(mime); }

    bool fixed() const { return m_fixed; }
    // True when an edit between the Qt positions from and to (either end
    // included) reaches the range.
    bool reaches(int from, int to) const {
        return from <= m_range.selectionEnd() && to >= m_range.selectionStart();
    }
    void fix() {
        if (m_fixed)
            return;
        if (m_box) {
            m_rtf = rtf();
            m_text = text();
        }
        m_fixed = true;
        m_box = nullptr;
    }

  protected:
    // The HTML and the plain text as strings, the RTF as bytes: QMimeData
    // turns them into the type asked for (a string's bytes are its UTF-8).
    QVariant retrieveData(const QString &mime, QMetaType) const override {
        if (mime == QLatin1String(kRtfMime) || mime == QLatin1String(kRtfMime2))
            return rtf();
        if (mime == QLatin1String("text/html"))
            return html();
        if (mime == QLatin1String("text/plain"))
            return text();
        return {};
    }

  private:
    // Written anew only when the box's document changed since the last
    // write (a change elsewhere keeps the range's text, not its positions).
    bool current(quint64 &rev) const {
        if (m_fixed || !m_box || rev == m_box->revision())
            return true;
        rev = m_box->revision();
        return false;
    }
    QByteArray rtf() const {
        if (!current(m_rtfRev)) {
            const int from = m_range.selectionStart(), to = m_range.selectionEnd();
            // everything: the same bytes, from what the box keeps written
            m_rtf = from == 0 && to == m_box->m_mirror.raw().size() ? m_box->TextRTFBytes()
                                                                    : m_box->writeRange(from, to);
        }
        return m_rtf;
    }
    QString text() const {
        if (!current(m_textRev))
            m_text = plainForOthers(
                m_box->m_mirror.textOf(m_range.selectionStart(), m_range.selectionEnd()));
        return m_text;
    }
    QString html() const {
        if (m_fixed) {
            if (m_html.isNull() && !m_rtf.isEmpty()) {
                QTextDocument doc;
                doc.setDefaultFont(m_font);
                QTextCursor c(&doc);
                insertModel(c, rtf::read(m_rtf), false);
                m_html = QTextDocumentFragment(&doc).toHtml();
            }
            return m_html;
        }
        if (!current(m_htmlRev) && m_box)
            m_html = QTextDocumentFragment(m_range).toHtml();
        return m_html;
    }

    QPointer<RichBox> m_box;
    QTextCursor m_range;
    QFont m_font;
    bool m_fixed = false;
    // revision 0 is never a document's: nothing written yet
    mutable quint64 m_rtfRev = 0, m_textRev = 0, m_htmlRev = 0;
    mutable QByteArray m_rtf;
    mutable QString m_text, m_html;
};

void RichBox::fixSelectionOffer(int from, int to) {
    if (m_offer && !m_offer->fixed() && m_offer->reaches(from, to))
        m_offer->fix();
}

void RichBox::fixSelectionOfferAtSelection() {
    if (m_offer && !m_offer->fixed()) {
        const QTextCursor c = textCursor();
        fixSelectionOffer(c.selectionStart(), c.selectionEnd());
    }
}

QMimeData *RichBox::createMimeDataFromSelection() const {
    // A drag starts from a mouse move: a move of the text to another place
    // removes the selection once it is dropped.
    if (m_inMouseMove && !isReadOnly())
        emit const_cast<RichBox *>(this)->BeforeEdit();
    if (!m_copying && !m_inMouseMove && QApplication::clipboard()->supportsSelection()) {
        auto *self = const_cast<RichBox *>(this);
        auto *offer = new SelectionOffer(self);
        self->m_offer = offer;
        return offer;
    }
    auto *m = new QMimeData;
    const QTextCursor c = textCursor();
    const QByteArray rtfData = writeRange(c.selectionStart(), c.selectionEnd());
    m->setData(QString::fromLatin1(kRtfMime), rtfData);
    m->setData(QString::fromLatin1(kRtfMime2), rtfData);
    m->setHtml(QTextDocumentFragment(c).toHtml());
    m->setText(plainForOthers(SelText()));
    return m;
}

bool RichBox::canInsertFromMimeData(const QMimeData *source) const {
    return source->hasFormat(QString::fromLatin1(kRtfMime)) ||
           source->hasFormat(QString::fromLatin1(kRtfMime2)) || source->hasText() ||
           source->hasHtml();
}

void RichBox::insertFromMimeData(const QMimeData *source) {
    if (isReadOnly())
        return;
    if (!m_inDrop)
        emit BeforeEdit();
    for (const char *mime : {kRtfMime, kRtfMime2}) {
        if (source->hasFormat(QString::fromLatin1(mime))) {
            insertRtfAtCursor(source->data(QString::fromLatin1(mime)));
            ensureCursorVisible();
            return;
        }
    }
    if (source->hasHtml()) {
        insertRtfAtCursor(htmlAsRtf(source->html(), document()->defaultFont()));
    } else if (source->hasText()) {
        insertPlainAtCursor(source->text());
    }
    ensureCursorVisible();
}

void RichBox::dropEvent(QDropEvent *e) {
    // A move within the box removes the dragged text before it inserts it:
    // both are one edit, announced before the first.
    const bool edits = !isReadOnly() && e->mimeData() && canInsertFromMimeData(e->mimeData());
    if (edits) {
        fixSelectionOffer();
        emit BeforeEdit();
    }
    m_inDrop = edits;
    QTextEdit::dropEvent(e);
    m_inDrop = false;
}

// ----------------------------------------------------------------- events ---

RichBox::CaretMark RichBox::caretMark() const {
    const QTextCursor c = textCursor();
    return CaretMark{c.position(), c.anchor(), revision()};
}

void RichBox::endUndoStepIfMoved(const CaretMark &before) {
    const CaretMark now = caretMark();
    if (now.revision != before.revision ||
        (now.position == before.position && now.anchor == before.anchor))
        return;
    // The document merges an edit into the step before it only while it
    // counts as modified.
    document()->setModified(false);
}

namespace {

// Keys that only move the caret or the selection, or copy: they leave the
// text as it is.
bool movesOnly(const QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    // The keys of those bindings, gathered once: what QKeyEvent::matches
    // looks for, without asking the platform's bindings thirty times a key.
    static const QSet<int> keys = [] {
        using K = QKeySequence;
        QSet<int> all;
        for (const K::StandardKey k :
             {K::MoveToNextChar,        K::MoveToPreviousChar,  K::MoveToNextWord,
              K::MoveToPreviousWord,    K::MoveToNextLine,      K::MoveToPreviousLine,
              K::MoveToNextPage,        K::MoveToPreviousPage,  K::MoveToStartOfLine,
              K::MoveToEndOfLine,       K::MoveToStartOfBlock,  K::MoveToEndOfBlock,
              K::MoveToStartOfDocument, K::MoveToEndOfDocument, K::SelectNextChar,
              K::SelectPreviousChar,    K::SelectNextWord,      K::SelectPreviousWord,
              K::SelectNextLine,        K::SelectPreviousLine,  K::SelectNextPage,
              K::SelectPreviousPage,    K::SelectStartOfLine,   K::SelectEndOfLine,
              K::SelectStartOfBlock,    K::SelectEndOfBlock,    K::SelectStartOfDocument,
              K::SelectEndOfDocument,   K::SelectAll,           K::Copy})
            for (const QKeySequence &s : QKeySequence::keyBindings(k))
                if (s.count() == 1)
                    all.insert(s[0].toCombined());
        return all;
    }();
    // as QKeyEvent::matches: the keypad and group switch modifiers do not count
    return keys.contains(
        int((e->modifiers() | e->key()) & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier)));
}

} // namespace

bool RichBox::event(QEvent *e) {
    if (e->type() == QEvent::FontChange)
        ++m_fontGeneration;
    if (e->type() == QEvent::ShortcutOverride) {
        // Typing wins over single-key shortcuts; every other key goes to the
        // window's shortcuts first and reaches the box only when none is bound.
        auto *ke = static_cast<QKeyEvent *>(e);
        const QString t = ke->text();
        const bool typing =
            !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            !t.isEmpty() && t[0].isPrint();
        // A shortcut of the window may change the text anywhere.
        if (!typing && m_offer && !m_offer->fixed() && !movesOnly(ke))
            fixSelectionOffer();
        if (typing)
            e->accept();
        else
            e->ignore();
        return true;
    }
    return QTextEdit::event(e);
}

void RichBox::keyPressEvent(QKeyEvent *e) {
    // Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab leave the box, as in
    // other editors.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        (e->modifiers() & Qt::ControlModifier)) {
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        // The text edit's own step refuses while Tab types; the window's does not.
        QWidget::focusNextPrevChild(!back);
        e->accept();
        return;
    }
    // Any other key may change the text, here or through the handlers of
    // the key's signals.
    if (m_offer && !m_offer->fixed() && !movesOnly(e))
        fixSelectionOffer();
    // Copying keys write the clipboard's data at once.
    const QScopedValueRollback copying(m_copying, e->matches(QKeySequence::Copy) ||
                                                      e->matches(QKeySequence::Cut));
    int code = virtualKey(e);
    emit KeyDown(code, shiftState(e->modifiers()));
    if (code == 0 && virtualKey(e) != 0) {
        e->accept();
        return;
    }
    // Every binding of the keys below takes Ctrl, Alt or Meta: a key without
    // them is none of them.
    const bool chord = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord && (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))) {
        e->accept(); // the box's own undo keys are off
        return;
    }
    // the desktop's Emacs-style line deletions (Ctrl+K, Ctrl+U under X11) are
    // no keys of this box: they would wipe text the window's menu keys
    // (Ctrl+K, Ctrl+U) leave alone while their items are disabled
    if (chord && (e->matches(QKeySequence::DeleteEndOfLine) ||
                  e->matches(QKeySequence::DeleteCompleteLine))) {
        e->accept();
        return;
    }
    const QString text = e->text();
    bool delivers = !text.isEmpty() && text != QStringLiteral("\x7f");
    // Ctrl with a letter delivers the control character (Ctrl+A = 1), also
    // where the platform reports the letter itself
    const bool ctrlLetter = (e->modifiers() & Qt::ControlModifier) &&
                            !(e->modifiers() & Qt::AltModifier) && text.size() == 1 &&
                            text[0].toLatin1() && std::isalpha((unsigned char)text[0].toLatin1());
    bool alt = e->modifiers() & Qt::AltModifier;
    bool ctrl = e->modifiers() & Qt::ControlModifier;
#ifdef Q_OS_WIN
    if (alt && ctrl)
        alt = ctrl = false; // AltGr
#endif
    // Any other key with Alt or Ctrl delivers no character; the text the
    // platform reports for it is not typed either.
    if (alt || (ctrl && !ctrlLetter)) {
        delivers = false;
        if (alt && !text.isEmpty() && text[0].isPrint()) {
            e->ignore();
            return;
        }
    }
    // The keys that delete, cut or paste without a character.
    if (!isReadOnly() && ((!delivers && (e->matches(QKeySequence::Delete) ||
                                         e->matches(QKeySequence::DeleteEndOfWord) ||
                                         e->matches(QKeySequence::DeleteStartOfWord))) ||
                          (e->matches(QKeySequence::Cut) && textCursor().hasSelection())))
        emit BeforeEdit();
    if (delivers) {
        QString out;
        const QList<uint> cps = text.toUcs4();
        for (uint cp : cps) {
            int ch = ctrlLetter ? (std::toupper(int(cp)) - 64) : int(cp);
            const int sent = ch;
            emit KeyPress(ch);
            if (ctrlLetter && ch == sent)
                ch = int(cp); // unchanged: the key goes on as it came
            if (ch > 0)
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch), 1);
        }
        if (out.isEmpty()) {
            e->accept();
            return;
        }
        if (out != text) {
            Qt::Key key = Qt::Key_unknown;
            if (out == QStringLiteral("\r"))
                key = Qt::Key_Return;
            else if (out == QStringLiteral("\b"))
                key = Qt::Key_Backspace;
            else if (out == QStringLiteral("\t"))
                key = Qt::Key_Tab;
            QKeyEvent ne(QEvent::KeyPress, key, e->modifiers() & ~Qt::ShiftModifier, out);
            QTextEdit::keyPressEvent(&ne);
            e->setAccepted(ne.isAccepted());
            return;
        }
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & Qt::ShiftModifier)) {
        // a paragraph, never a line separator inside one
        QKeyEvent ne(QEvent::KeyPress, e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
        QTextEdit::keyPressEvent(&ne);
        return;
    }
    const CaretMark before = caretMark();
    QTextEdit::keyPressEvent(e);
    endUndoStepIfMoved(before);
}

void RichBox::keyReleaseEvent(QKeyEvent *e) {
    if (!e->isAutoRepeat()) {
        int code = virtualKey(e);
        emit KeyUp(code, shiftState(e->modifiers()));
    }
    QTextEdit::keyReleaseEvent(e);
}

void RichBox::inputMethodEvent(QInputMethodEvent *e) {
    if (!e->commitString().isEmpty() || !e->preeditString().isEmpty())
        fixSelectionOffer();
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QTextEdit::inputMethodEvent(e);
        return;
    }
    QString out;
    for (uint cp : commit.toUcs4()) {
        int ch = int(cp);
        emit KeyPress(ch);
        if (ch > 0)
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch), 1);
    }
    if (out == commit) {
        QTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent ne(e->preeditString(), e->attributes());
    ne.setCommitString(out, e->replacementStart(), e->replacementLength());
    QTextEdit::inputMethodEvent(&ne);
}

void RichBox::focusInEvent(QFocusEvent *e) {
    QTextEdit::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        emit GotFocus();
}

void RichBox::focusOutEvent(QFocusEvent *e) {
    QTextEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        emit LostFocus();
}

namespace {
double toTwipsX(const QWidget *w, double px) { return px * 1440.0 / std::max(1, w->logicalDpiX()); }
double toTwipsY(const QWidget *w, double px) { return px * 1440.0 / std::max(1, w->logicalDpiY()); }
} // namespace

void RichBox::mousePressEvent(QMouseEvent *e) {
    const CaretMark before = caretMark();
    QTextEdit::mousePressEvent(e);
    endUndoStepIfMoved(before);
    const QPointF p = e->position();
    emit MouseDown(buttonBits(e->button()), shiftState(e->modifiers()), toTwipsX(this, p.x()),
                   toTwipsY(this, p.y()));
}

void RichBox::mouseReleaseEvent(QMouseEvent *e) {
    // the middle button pastes the primary selection
    if (e->button() == Qt::MiddleButton)
        fixSelectionOffer();
    QTextEdit::mouseReleaseEvent(e);
    const QPointF p = e->position();
    emit MouseUp(buttonBits(e->button()), shiftState(e->modifiers()), toTwipsX(this, p.x()),
                 toTwipsY(this, p.y()));
}

void RichBox::mouseMoveEvent(QMouseEvent *e) {
    const CaretMark before = caretMark();
    m_inMouseMove = true;
    QTextEdit::mouseMoveEvent(e);
    m_inMouseMove = false;
    endUndoStepIfMoved(before);
    const QPointF p = e->position();
    emit MouseMove(buttonBits(e->buttons()), shiftState(e->modifiers()), toTwipsX(this, p.x()),
                   toTwipsY(this, p.y()));
}

} // namespace brivex
