#pragma once
// RichBox: the program's rich-text box, a QTextEdit with the members the
// windows use (Text, SelStart, Sel* attributes, TextRTF, LoadFile, SaveFile,
// Find, the edit commands and the key, mouse, focus and change events).
//
// Positions and lengths
// ---------------------
// Every position (SelStart, SelLength, Find, caretLine's argument) counts
// characters of Text(), in which every paragraph break is the two characters
// CR LF. A position that falls between the CR and the LF of a break counts as
// the end of the paragraph before it. Text() and SelText() end every paragraph
// but the last with CR LF; non-breaking spaces (U+00A0) stay what they are.
// Setting Text / SelText accepts CR LF, lone CR and lone LF as breaks;
// Shift+Enter starts a paragraph too (no line breaks inside paragraphs).
//
// Mixed attributes
// ----------------
// A Sel* getter describes the selection. When the selection mixes an
// attribute, the getter returns "mixed": an empty QString for SelFontName,
// std::nullopt for the others. With no selection it returns the format at the
// caret (the format the next typed character takes). Setting an attribute to
// the value it already has over the whole selection changes nothing (no
// change of the document's revision, no Change signal in any case).
//
// Colours are ints in the program's form: red + 256 * green + 65536 * blue.
// Alignment values: 0 left, 1 right, 2 centred (alignLeft/Right/Center).
//
// Events
// ------
// The signals are emitted synchronously; the int& arguments may be changed
// by a directly connected slot (a queued connection cannot change them):
//  * KeyDown(keyCode, shift): keyCode is the Windows virtual-key code (65 for
//    A, 13 for Enter, 46 for Delete, 37..40 arrows ...), shift a bit set
//    1 = Shift, 2 = Ctrl, 4 = Alt. Setting keyCode to 0 cancels the key.
//  * KeyPress(keyAscii): the character code (Unicode code point; Enter gives
//    13, Backspace 8, Tab 9, Ctrl with a letter 1..26). Fires for every key
//    that delivers a character,
//    also for dead keys and input-method text (once per character). Set to 0
//    to swallow the character, or to another code to type that one instead.
//  * KeyUp(keyCode, shift): as KeyDown, on release.
//  * Change(): the text changed (typed, pasted, cut, deleted, loaded, set,
//    undone). Formatting changes do not fire it.
//  * BeforeEdit(): the box is about to change the text by an edit of its
//    own that delivers no character: a paste from any source (keys such as
//    Shift+Insert, Paste(), the middle button, a drop), a cut (Cut(), the
//    keys), Clear(), the deleting keys (Delete, Ctrl+Delete, Ctrl+Backspace)
//    and the start of a drag that may move the selection away. Emitted once
//    per edit, with the document still as it was.
//  * MouseDown/MouseUp/MouseMove(button, shift, x, y): button bits 1 left,
//    2 right, 4 middle (0 on a move without a pressed button), shift as
//    above, x and y in twips from the box's top-left corner (viewport).
//    MouseMove fires with and without a pressed button.
//  * GotFocus(), LostFocus().
//
// Characters: a key with Alt, or with Ctrl other than Ctrl with a letter,
// delivers none (no KeyPress, nothing typed).
//
// Undo buffer steps: a move of the caret or the selection by the user (keys,
// mouse) ends the step being typed, so the box's Undo() takes back only what
// was typed since.
//
// Keys bound to a QAction of the window (menu shortcuts) reach that action,
// never the box's own built-in shortcut. The box's own Ctrl+Z / Ctrl+Y keys
// are off; Undo()/CanUndo()/EmptyUndoBuffer() reach its undo buffer (what the
// edit-control messages did) for windows that use it. A window that keeps its
// own undo may switch the buffer off: document()->setUndoRedoEnabled(false).
// Loading or setting the whole text empties the buffer.
//
// RTF
// ---
// TextRTF / SaveFile write our RTF (Windows-1252 code page, \uN? beyond it).
// Pictures and footnotes of a loaded document are one object character each
// in the text (an image: the picture, or a framed place where Qt cannot
// draw it; a footnote's number), its headers and footers are kept unseen,
// and all are written back as they stood.
// RTF sizes are half points: a size off the half point is written rounded,
// and text at the box's own default size loads back at that size unset.
// The right-button context menu of QTextEdit is off (the windows show their
// own menu from MouseDown).
#include "core/editor/TextMirror.h"
#include "core/platform/TextCounts.h"

#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QTimer;

namespace brivex {

namespace rtfdoc {
class ParagraphCache;
}

class RichBox : public QTextEdit {
    Q_OBJECT
  public:
    explicit RichBox(QWidget *parent = nullptr);
    ~RichBox() override;

    enum Alignment { alignLeft = 0, alignRight = 1, alignCenter = 2 };
    // Find options (may be or-ed).
    enum FindOption { findWholeWord = 2, findMatchCase = 4, findNoHighlight = 8 };

    // --- text ---------------------------------------------------------
    // The whole plain text, paragraphs separated by CR LF. Kept by the text
    // mirror as the document changes.
    QString Text() const;
    // Replaces everything with plain text in the current caret format
    // (empties the undo buffer).
    void setText(const QString &text);
    // The same in the given character format; `whileLoading`, when given, is
    // called now and then while a long text goes in.
    void setText(const QString &text, const QTextCharFormat &fmt,
                 const std::function<void()> &whileLoading = {});
    // Adds plain text at the end of the document in the given format, as one
    // change; the rest of the document and the caret stay as they are. The
    // undo buffer is emptied, as by setText.
    void appendText(const QString &text, const QTextCharFormat &fmt);
    // The whole document as RTF (our writer).
    QString TextRTF() const;
    QByteArray TextRTFBytes() const;
    // The same bytes for a document about to be replaced as a whole: what
    // the writer keeps for its next run is not made for it.
    QByteArray TextRTFBytesOnce() const;
    // Replaces the document with RTF; text that does not start with "{\rtf"
    // is taken as plain text. An empty string empties the box.
    void setTextRTF(const QString &rtf);
    void setTextRTF(const QByteArray &rtf);
    // The same for a document that may take long: `whileLoading` is called
    // now and then while the document is built.
    void setTextRTF(const QByteArray &rtf, const std::function<void()> &whileLoading);
    // The same for RTF this box wrote (an undo snapshot): only the paragraphs
    // that differ from the ones shown are replaced, so the others keep their
    // layout and an undo at the end of a long text is not laid out anew.
    // The document is then the one setTextRTF() builds, in RTF as in text.
    void restoreTextRTF(const QByteArray &rtf);
    // The selection as RTF / replace the selection with RTF.
    QString SelRTF() const;
    void setSelRTF(const QString &rtf);

    // Selected plain text, CR LF breaks.
    QString SelText() const;
    // Replaces the selection with plain text in the selection's format and
    // leaves the caret after it.
    void setSelText(const QString &text);

    // --- selection (positions in Text() characters, see above) -----------
    int SelStart() const;
    // Moves the caret there (clamped to 0..length), nothing selected.
    void setSelStart(int pos);
    int SelLength() const;
    // Selects from SelStart on (clamped to the end of the text).
    void setSelLength(int len);
    // Convenience: select [start, start+length).
    void select(int start, int length);

    // Length of Text() (CR LF counted as two).
    int textLength() const;
    // The characters, CR LF pairs and blanks of Text(), kept as the text
    // changes (no pass over the whole text).
    TextCounts textCounts() const;
    // The same of SelText(), kept until the text or the selection changes.
    TextCounts selectionCounts() const;

    // Zero-based line that holds the caret (the selection start), wrapped
    // lines counted; lineFromChar(pos) for another position (-1 = caret).
    int caretLine() const;
    int lineFromChar(int pos) const;

    // --- character and paragraph attributes of the selection -------------
    QString SelFontName() const; // "" = mixed
    void setSelFontName(const QString &name);
    std::optional<double> SelFontSize() const; // points
    void setSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    std::optional<int> SelColor() const; // r + 256 g + 65536 b
    void setSelColor(int color);
    std::optional<int> SelAlignment() const; // paragraphs of the selection
    void setSelAlignment(int alignment);

    // --- find --------------------------------------------------------
    // Searches Text() for `what` from `start` to `end` (-1 = end of text).
    // Returns the position of the match or -1. Selects the match unless
    // findNoHighlight is given. Case-insensitive unless findMatchCase.
    int Find(const QString &what, int start = 0, int end = -1, int options = 0);

    // --- files ----------------------------------------------------------
    // Loads a file: RTF when it starts with "{\rtf", else plain text (BOM
    // when present, else UTF-8 that Windows-1252 cannot mean, else Windows-1252).
    // Replaces text and formatting, empties the undo buffer, emits Change.
    // Throws AppError 53 (missing), 75/70 (cannot be read).
    void LoadFile(const QString &path);
    // Writes the whole document, as RTF (rtf = true) or as plain text in
    // Windows-1252 with CR LF (rtf = false). Throws AppError on failure.
    void SaveFile(const QString &path, bool rtf = true) const;

    void SetFocus();

    // --- edit commands (what the edit-control messages did) --------------
    void Cut();   // selection to the clipboard (RTF, HTML, plain text), deleted
    void Copy();  // selection to the clipboard (RTF, HTML, plain text)
    void Paste(); // RTF, else HTML, else plain text, at the selection
    void Clear(); // deletes the selection, clipboard untouched
    bool CanUndo() const;
    void Undo();
    void EmptyUndoBuffer();

    // Monotonic counter of document changes (text or format).
    quint64 revision() const { return m_mirror.revision(); }

    // Character format used for text loaded plain or set with setText.
    void setDefaultCharFormat(const QTextCharFormat &fmt);

    // Keeps TextRTFBytes() quick for a caller that asks for it on every key:
    // after a change that leaves much of the document to be written anew (a
    // paste, a load, a format over much of it), the box writes it once the
    // events waiting have run, so the next key finds it ready.
    void setKeepRtfReady(bool on);

  signals:
    void GotFocus();
    void LostFocus();
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int shift);
    void Change();
    void BeforeEdit();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);

  protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

  private:
    // Ends the undo buffer's step when the caret or the selection moved
    // without a change of the document since `before`.
    struct CaretMark {
        int position, anchor;
        quint64 revision;
    };
    CaretMark caretMark() const;
    void endUndoStepIfMoved(const CaretMark &before);

    // The selection's attributes, computed in one pass and cached by
    // revision and selection.
    struct SelInfo {
        quint64 revision = 0;
        quint64 caretGeneration = 0; // with no selection: of the caret's format
        int fontGeneration = 0;
        int start = -1, end = -1;
        QString font;
        std::optional<double> size;
        std::optional<bool> bold, italic, underline, strike;
        std::optional<int> color, align;
    };
    class ChangeBatch;
    // The selection offered to other programs as the X11 primary selection
    // at each change of the selection; its formats are written when a
    // program asks for them.
    class SelectionOffer;
    // Fixes what the last offer holds before the text between the Qt
    // positions from and to (both included; by default anywhere) may change.
    void fixSelectionOffer(int from = 0, int to = INT_MAX);
    // The same for the selection, or the caret when nothing is selected.
    void fixSelectionOfferAtSelection();
    void onContentsChange(int from, int removed, int added);
    // Qt document position <-> Text() position.
    int toRichPos(int qtPos) const;
    int toQtPos(int richPos) const;
    const SelInfo &selInfo() const;
    QByteArray writeRange(int qtFrom, int qtTo) const;
    void replaceDocument(const QByteArray &data, const std::function<void()> &pump = {});
    void replaceWithPlain(const QString &text, const std::function<void()> &pump = {});
    void rebuildDocument(const std::function<void(QTextCursor &)> &build);
    void insertRtfAtCursor(const QByteArray &rtf);
    void insertPlainAtCursor(const QString &text);

    // The document's characters, their Text() form, counts, paragraph
    // starts and change counters.
    TextMirror m_mirror;
    // the RTF of each paragraph, kept for the next TextRTF
    std::unique_ptr<rtfdoc::ParagraphCache> m_rtfCache;
    QTimer *m_rtfReady = nullptr; // set by setKeepRtfReady
    mutable SelInfo m_sel;
    int m_silent = 0;          // Change held back while > 0
    bool m_rebuilding = false; // plain text replaces the document: its blocks are new
    bool m_pendingChange = false;
    QTextCharFormat m_plainFmt;
    // first line number of each block, for caretLine
    struct LineKey {
        qreal width = -2;
        int mode = -1, column = -1, font = -1;
        bool operator==(const LineKey &o) const {
            return width == o.width && mode == o.mode && column == o.column && font == o.font;
        }
    };
    mutable std::vector<int> m_lineStarts;
    mutable LineKey m_lineKey;
    int m_fontGeneration = 0;
    // Moves of the caret and changes of its typing format.
    quint64 m_caretGeneration = 1;
    // A drop or a mouse drag is under way: its edit has announced itself.
    bool m_inDrop = false;
    bool m_inMouseMove = false;
    // Copy or Cut runs: the clipboard's data is written at once.
    bool m_copying = false;
    QPointer<SelectionOffer> m_offer;
};

} // namespace brivex
