#pragma once
// Small controls the windows share that Qt has no exact match for: the
// status bar with numbered panels, the image control (a picture that reports
// clicks), the filled shape and the common dialog with its properties.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <QVariant>
#include <vector>

namespace brivex {

// One panel of the status bar: a sunken frame with a line of plain text, as
// a label shows it. A new text repaints the panel alone; the bar lays its
// panels out anew only when the width the text needs changes.
class StatusPanel : public QFrame {
    Q_OBJECT
  public:
    explicit StatusPanel(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

  private:
    QSize hintFor(const QString &text) const;
    // What the panel asks for beyond the text and the margins.
    int extraWidth(const QFontMetrics &fm) const;
    bool fitsLeastWidth(const QString &text) const;
    int indent() const;
    QString m_text;
    mutable QSize m_hint; // of m_text; empty when to be measured
    // m_text fits the least width (fitsLeastWidth), so m_hint is the hint
    // every such text gets.
    mutable bool m_hintIsLeast = false;
};

// Status bar with panels numbered from 1. Each panel (objectName "Panel1",
// "Panel2", ...) has a text and a tooltip.
class StatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel; returns its number. stretch > 0 lets it take spare width.
    int addPanel(const QString &text, int stretch = 0, int minimumWidthPx = 0);
    int panelCount() const { return int(m_panels.size()); }

    // Panel n (1-based); out-of-range numbers throw AppError 9.
    QString panelText(int n) const;
    void setPanelText(int n, const QString &text);
    QString panelToolTip(int n) const;
    void setPanelToolTip(int n, const QString &tip);
    StatusPanel *panel(int n) const;

  private:
    std::vector<StatusPanel *> m_panels;
};

// The image control: shows a picture (scaled to its size) and reports
// clicks and double clicks. `Tag` is free text the program keeps with it.
// setDown(true) draws it sunken, so it serves as a toggle button.
class ImageBox : public QLabel {
    Q_OBJECT
  public:
    explicit ImageBox(QWidget *parent = nullptr);

    QString Tag;
    // The number of the face (a picture of the picture holder) that a window
    // last put up, 0 for none.
    int face = 0;

    void setPicture(const QPixmap &pm);
    void setDown(bool down);
    // Draws a raised/sunken frame around the picture (toggle look) or none.
    void setButtonLook(bool on);

    // A toggle (the formatting toolbar's bold, italic and underline): reached
    // by Tab, clicked by the space bar, and shown to screen readers as a
    // checkable button, named by its tooltip, whose press action clicks it.
    // It is pressed while its Tag is "Unten".
    void setToggle(bool on);
    bool isToggle() const { return m_toggle; }
    bool isChecked() const { return Tag == QStringLiteral("Unten"); }
    // What a mouse click on it reports: the press, then the click.
    void click();
    // Tells screen readers that the pressed state may have changed.
    void announceState();

  signals:
    void clicked();
    void doubleClicked();
    // button: 1 left, 2 right, 4 middle
    void mousePressed(int button);

  protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

  private:
    void updateLook();
    QPixmap m_picture;
    bool m_toggle = false;
    bool m_down = false;
    bool m_buttonLook = false;
    bool m_pressed = false;
};

// Filled rectangle without border (the shape control).
class ShapeBox : public QFrame {
    Q_OBJECT
  public:
    explicit ShapeBox(QWidget *parent = nullptr);
    // Colour in the program's form: red + 256 * green + 65536 * blue.
    void setFillColor(int color);
    int fillColor() const { return m_color; }

  protected:
    void paintEvent(QPaintEvent *e) override;

  private:
    int m_color = 0;
};

// The frame control: an etched rectangle whose top line runs through the
// middle of the caption, the caption at the upper left on the window colour.
// The contents keep their places from the frame's top left corner.
class FrameBox : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent *e) override;
};

// The common dialog with the properties the program sets before it shows a
// dialog. Open/Save go through dlg:: (test seams included); ShowPrinter opens
// the printer set-up dialog of the program's printer (Printer, with its test
// seam scriptSetupDialog). With CancelError set, cancelling throws AppError
// 32755; otherwise a cancel returns quietly.
class CommonDialog : public QObject {
    Q_OBJECT
  public:
    explicit CommonDialog(QWidget *owner);

    QString InitDir;
    QString FileName;
    QString DefaultExt; // ".rtf"
    QString Filter;     // classic "Name|*.ext|..." form
    QString DialogTitle;
    int Flags = 0; // the classic flag bits below, combined by addition

    // Flags of the file dialogs: hide the read-only box, the folder and the
    // file must exist.
    static constexpr int HideReadOnly = 0x4;
    static constexpr int PathMustExist = 0x800;
    static constexpr int FileMustExist = 0x1000;
    static constexpr int OpenExistingFile = HideReadOnly + PathMustExist + FileMustExist; // 6148
    // Flag of the printer dialog: the set-up dialog instead of the print dialog.
    static constexpr int PrintSetup = 0x40; // 64
    bool CancelError = false;

    // Open and save: Qt's own file dialog in the folder InitDir with FileName
    // offered; the chosen name becomes FileName and its folder the current
    // folder. The save dialog asks nothing before replacing a file: the
    // caller asks on the name it actually writes.
    void ShowOpen();
    void ShowSave();
    void ShowPrinter();

    // Test seam: the flags of every ShowPrinter call.
    static std::vector<int> &printerDialogCalls();
    // Test seam: what every open and save dialog was shown with.
    struct FileDialogCall {
        bool save = false;
        QString initDir, filter, fileName;
        int flags = 0;
    };
    static std::vector<FileDialogCall> &fileDialogCalls();

  private:
    QString runFileDialog(bool save);
    QWidget *m_owner;
};

// Colour in the program's form (r + 256 g + 65536 b; negative = system colour).
QColor programColor(int color);

// The value of a dynamic property ("brivexKind", "autoSize"), invalid when
// the object has none of that name. The object's own dynamic properties are
// looked at first: QObject::property searches every property of the class
// before them, which costs more than the whole check where (as mostly) the
// object has none.
inline QVariant dynamicProperty(const QObject *o, const char *name) {
    return o->dynamicPropertyNames().contains(name) ? o->property(name) : QVariant();
}

} // namespace brivex
