// The main window's controls and menus at their design places, with their
// design texts, tooltips, shortcuts, colours and states.
#include "foundation/CommonControls.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "mainwindow/frmMain.h"
#include "platform/ClassicFont.h"
#include "platform/IconCache.h"
#include "platform/PlainLabel.h"
#include "platform/Units.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace brivex {

namespace {

using placement::place;
using placement::px;

// The program's colours.
constexpr int kGreen = 0x00C000; // totals bar
constexpr int kRed = 0x0000FF;   // discounts, order labels
constexpr int kDarkBlue = 0x400000;

// Every colour constant here goes through programColor before reaching a palette or brush, rather
// than being passed to QColor directly.
QColor col(int c) { return programColor(c); }

// Fore colour of an enabled control; a disabled one shows the grey text.
void setForeColor(QWidget *w, int c) {
    // Setting both roles lets one call colour a label, which paints WindowText, and a line edit,
    // which paints Text; the Disabled group is not touched.
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::WindowText, col(c));
        pal.setColor(g, QPalette::Text, col(c));
    }
    w->setPalette(pal);
}

// The program's icon: a green sign with a white "B" and a price tag.
QIcon programIcon() {
    // Each size is drawn on a 16-unit grid scaled by u; at 48 pixels u is 3, so the sign fills a
    // 39 by 33 pixel rectangle from (1.5, 4.5) and the letter is 30 pixels high.
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = size / 16.0;
        p.setPen(QPen(QColor(0, 64, 0), u * 0.8));
        p.setBrush(QColor(0, 160, 0));
        p.drawRoundedRect(QRectF(0.5 * u, 1.5 * u, 13 * u, 11 * u), 2 * u, 2 * u);
        QFont f(presentFace(QStringLiteral("Liberation Sans")));
        f.setBold(true);
        f.setPixelSize(int(10 * u));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0.5 * u, 1.5 * u, 13 * u, 11 * u), Qt::AlignCenter, QStringLiteral("B"));
        p.setPen(QPen(QColor(120, 80, 0), u * 0.6));
        p.setBrush(QColor(255, 210, 60));
        // Five points make a tag whose point faces left at (7.5, 13.25) units, overlapping the
        // sign's lower right corner; on the 16 grid it spans 8 units across and 4.5 down.
        const QPointF tag[] = {{9 * u, 11 * u},
                               {15.5 * u, 11 * u},
                               {15.5 * u, 15.5 * u},
                               {9 * u, 15.5 * u},
                               {7.5 * u, 13.25 * u}};
        p.drawPolygon(tag, 5);
        // The painter is ended before addPixmap so the pixmap added is fully drawn.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Marks a widget as one of the window's controls: its objectName and the
// control kind that ResizeAll looks at.
template <class W> W *named(W *w, const QString &name, const char *kind) {
    // Returning the same pointer lets callers create, name and assign a control in one expression.
    w->setObjectName(name);
    w->setProperty("brivexKind", QString::fromLatin1(kind));
    return w;
}

// A picture drawn here for the few pictures the icon theme lacks.
QIcon glyphIcon(const QString &text, bool bold = false, bool italic = false,
                bool underline = false) {
    // One 16 by 16 transparent picture with the given text centred in a 14-pixel serif face; the
    // callers pass a single letter or sign.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(presentFace(QStringLiteral("Liberation Serif")));
    f.setPixelSize(14);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

// Icon from the desktop theme, trying the names in turn (also as their
// "-symbolic" forms); otherwise the standard icon, otherwise a glyph.
QIcon lookUpIcon(std::initializer_list<const char *> names, QStyle::StandardPixmap fallback,
                 const QString &glyph) {
    // Each name is tried plainly and then with -symbolic before the next name; for font-select
    // then preferences-desktop-font that is four lookups in that order. Only after all fail does a
    // non-empty glyph win, then the standard icon; SP_CustomBase means no standard icon, and with
    // neither the icon is null.
    for (const char *n : names) {
        const QString name = QString::fromLatin1(n);
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
        if (QIcon::hasThemeIcon(name + QStringLiteral("-symbolic")))
            return QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    }
    if (!glyph.isEmpty())
        return glyphIcon(glyph);
    if (fallback != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(fallback);
    return QIcon();
}

// The same icon at the 16 pixels it is shown in, drawn once and then taken
// from the icon cache.
QIcon themeIcon(std::initializer_list<const char *> names, QStyle::StandardPixmap fallback,
                const QString &glyph = QString()) {
    // The key joins names, glyph and the fallback's number with separators, for example
    // edit-cut|X| followed by the number of SP_CustomBase, so icons differing in any of the three
    // are cached apart.
    QStringList key;
    for (const char *n : names)
        key << QString::fromLatin1(n);
    return iconcache::icon(key.join(QLatin1Char(',')) + QLatin1Char('|') + glyph +
                               QLatin1Char('|') + QString::number(int(fallback)),
                           {16}, [&] { return lookUpIcon(names, fallback, glyph); });
}

// Loads the engines of the window's fonts (its own, bold, and the bold totals)
// and shapes a first text with each. Done before the first control is made:
// where the session bus is still being connected on the worker thread, the
// first control waits for it (the accessibility support needs it), and this
// work is then already behind it instead of after the wait.
void loadWindowFonts(const QFont &base) {
    // 13.5 points is the size total() gives the amounts on the totals bar; the measured width is
    // thrown away, as only the loading matters.
    QFont bold = base;
    bold.setBold(true);
    QFont totals = bold;
    totals.setPointSizeF(13.5);
    for (const QFont &f : {base, bold, totals})
        (void)QFontMetrics(f).horizontalAdvance(QStringLiteral("Gesamt 0,00 \u20AC"));
}

} // namespace

// The order matters: the icon theme is settled before any themeIcon lookup, the window font before
// loadWindowFonts and the controls, every control before buildMenus and the cache save, and the
// menu bar before its height enters the design size.
void frmMain::buildLayout() {
    // A named fallback theme is set when none is set or the current theme is empty or hicolor,
    // giving the theme lookups in lookUpIcon one more theme to search before glyphs and standard
    // icons.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::themeName().isEmpty() ||
        QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // loadWindowFonts reads font(), so it must follow setFont.
    setFont(classicSansFont(8));
    loadWindowFonts(font());

    setWindowIcon(iconcache::icon(QStringLiteral("program"), {16, 32, 48, 64}, programIcon));
    // The application icon is set only when none is, so dialogs without an icon of their own show
    // the program's.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(windowIcon());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(client);

    // --- top row ---------------------------------------------------------
    constexpr int topRow = 45;
    // Square 375 by 375 buttons; TabFocus keeps a click from taking keyboard focus, so clicking a
    // toolbar button leaves the caret in rtfText.
    auto picButton = [&](QPushButton *&member, const char *name, int left, const char *tip,
                         const QIcon &icon) {
        member = named(new QPushButton(client), QString::fromUtf8(name), "commandbutton");
        member->setIcon(icon);
        member->setIconSize(QSize(16, 16));
        member->setToolTip(QString::fromUtf8(tip));
        member->setFocusPolicy(Qt::TabFocus);
        place(member, left, topRow, 375, 375);
    };
    // Toggles are 15 units narrower than the buttons but as high, drawn as buttons by the
    // ImageBox.
    auto imgToggle = [&](ImageBox *&member, const char *name, int left, const char *tip,
                         const QIcon &icon) {
        member = named(new ImageBox(client), QString::fromUtf8(name), "image");
        member->setButtonLook(true);
        member->setPicture(icon.pixmap(16, 16));
        member->setToolTip(QString::fromUtf8(tip));
        // A toggle of the toolbar row keeps the row's height, as the buttons
        // beside it do: a taller box would reach down onto the frame below.
        member->setProperty("keepsHeight", true);
        place(member, left, topRow, 360, 375);
    };
    using SP = QStyle::StandardPixmap;
    // Neighbouring buttons stand 360 apart and groups 480 apart, as from cmdNew at 120 to cmdOpen
    // at 600 and from cmdPrint at 1320 to cmdCut at 1800.
    picButton(cmdNew, "cmdNew", 120, "Neu", themeIcon({"document-new"}, SP::SP_FileIcon));
    picButton(cmdOpen, "cmdOpen", 600, "Öffnen",
              themeIcon({"document-open"}, SP::SP_DialogOpenButton));
    picButton(cmdSave, "cmdSave", 960, "Speichern",
              themeIcon({"document-save"}, SP::SP_DialogSaveButton));
    // SP_CustomBase means no standard icon, so when the theme lacks the name the glyph P is drawn
    // instead.
    picButton(cmdPrint, "cmdPrint", 1320, "Drucken",
              themeIcon({"document-print"}, SP::SP_CustomBase, QStringLiteral("P")));
    picButton(cmdCut, "cmdCut", 1800, "Ausschneiden",
              themeIcon({"edit-cut"}, SP::SP_CustomBase, QStringLiteral("X")));
    picButton(cmdCopy, "cmdCopy", 2160, "Kopieren",
              themeIcon({"edit-copy"}, SP::SP_CustomBase, QStringLiteral("C")));
    picButton(cmdPaste, "cmdPaste", 2520, "Einfügen",
              themeIcon({"edit-paste"}, SP::SP_CustomBase, QStringLiteral("V")));
    picButton(cmdUndo, "cmdUndo", 2880, "Rückgängig", themeIcon({"edit-undo"}, SP::SP_ArrowBack));
    picButton(cmdFontMenu, "cmdFontMenu", 3360, "Schriftart ändern",
              themeIcon({"font-select", "preferences-desktop-font"}, SP::SP_CustomBase,
                        QStringLiteral("A")));
    imgToggle(cmdbold, "cmdbold", 3840, "Fett",
              themeIcon({"format-text-bold"}, SP::SP_CustomBase, QStringLiteral("F")));
    imgToggle(cmdKursiv, "cmdKursiv", 4200, "Kursiv",
              themeIcon({"format-text-italic"}, SP::SP_CustomBase, QStringLiteral("K")));
    imgToggle(cmdUnterstrichen, "cmdUnterstrichen", 4560, "Unterstrichen",
              themeIcon({"format-text-underline"}, SP::SP_CustomBase, QStringLiteral("U")));
    picButton(cmdLeft, "cmdLeft", 4920, "Links ausrichten",
              themeIcon({"format-justify-left"}, SP::SP_CustomBase, QStringLiteral("L")));
    picButton(cmdCenter, "cmdCenter", 5280, "Zentriert",
              themeIcon({"format-justify-center"}, SP::SP_CustomBase, QStringLiteral("Z")));
    picButton(cmdRight, "cmdRight", 5640, "Rechts ausrichten",
              themeIcon({"format-justify-right"}, SP::SP_CustomBase, QStringLiteral("R")));
    picButton(cmdSpellcheck, "cmdSpellcheck", 6000, "Rechtschreibprüfung",
              themeIcon({"tools-check-spelling", "error-correct"}, SP::SP_CustomBase,
                        QStringLiteral("✓")));

    // Top 75 centres the 315-high combos on the 375-high button row: 45 + (375 - 315) / 2 = 75.
    cboFontSelect = named(new ctlAutoCompleteCombo(client), QStringLiteral("cboFontSelect"),
                          "ctlautocompletecombo");
    place(cboFontSelect, 6480, 75, 1695, 315);
    // The accessible name goes on the inner combo that Combo1 returns, not on the composite
    // control.
    cboFontSelect->Combo1()->setAccessibleName(QStringLiteral("Schriftart"));
    cboFontSize = named(new QComboBox(client), QStringLiteral("cboFontSize"), "combobox");
    cboFontSize->setAccessibleName(QStringLiteral("Schriftgröße"));
    place(cboFontSize, 8160, 75, 615, 315);

    // The planner button tries three calendar names before falling back to the glyph T.
    picButton(cmdKalender, "cmdKalender", 8880, "Terminplaner",
              themeIcon({"x-office-calendar", "appointment-new", "office-calendar"},
                        SP::SP_CustomBase, QStringLiteral("T")));
    picButton(cmdCalculator, "cmdCalculator", 9240, "Taschenrechner",
              themeIcon({"accessories-calculator"}, SP::SP_CustomBase, QStringLiteral("=")));
    // Options and About have standard icons as fallback and no glyph, so lookUpIcon uses those
    // when the theme has none of their names.
    picButton(cmdOptions, "cmdOptions", 9720, "Einstellungen",
              themeIcon({"preferences-system", "emblem-system", "applications-system"},
                        SP::SP_FileDialogDetailedView));
    picButton(cmdAbout, "cmdAbout", 10560, "Über",
              themeIcon({"help-about"}, SP::SP_MessageBoxInformation));
    picButton(cmdExit, "cmdExit", 11040, "Beenden",
              themeIcon({"application-exit", "system-shutdown"}, SP::SP_DialogCloseButton));

    // --- work area -------------------------------------------------------
    Picture1 = named(new QWidget(client), QStringLiteral("Picture1"), "picturebox");
    place(Picture1, 0, 480, 11535, 6855);

    auto frame = [&](QGroupBox *&member, const char *name, const char *caption, int l, int t, int w,
                     int h) {
        member = named(new FrameBox(QString::fromUtf8(caption), Picture1), QString::fromUtf8(name),
                       "frame");
        place(member, l, t, w, h);
    };
    // A negative width means the label sizes itself to its text at its design position; plain text
    // keeps a caption containing angle brackets from being read as rich text.
    auto label = [&](QLabel *&member, QWidget *parent, const char *name, const char *caption, int l,
                     int t, int w = -1, int h = -1) {
        member = named(new PlainLabel(QString::fromUtf8(caption), parent), QString::fromUtf8(name),
                       "label");
        member->setTextFormat(Qt::PlainText);
        if (w < 0) {
            // Sizes itself to its text.
            member->setProperty("autoSize", true);
            member->move(px(l), px(t));
            member->adjustSize();
        } else {
            place(member, l, t, w, h);
        }
    };
    auto button = [&](QPushButton *&member, QWidget *parent, const char *name, const char *caption,
                      int l, int t, int w, int h, const char *tip) {
        member = named(new QPushButton(QString::fromUtf8(caption), parent), QString::fromUtf8(name),
                       "commandbutton");
        if (tip)
            member->setToolTip(QString::fromUtf8(tip));
        place(member, l, t, w, h);
    };
    // A maxLen of 0 or less sets no typed limit; the one-pixel side margins keep text off the
    // border.
    auto textBox = [&](NumberEdit *&member, NumberField kind, QWidget *parent, const char *name,
                       const char *text, int l, int t, int w, int h, const char *tip, int maxLen) {
        member = named(new NumberEdit(kind, QString::fromUtf8(text), parent),
                       QString::fromUtf8(name), "textbox");
        if (tip)
            member->setToolTip(QString::fromUtf8(tip));
        if (maxLen > 0)
            member->setTypedLimit(maxLen);
        member->setTextMargins(1, 0, 1, 0);
        place(member, l, t, w, h);
    };
    // Value labels get a sunken panel on the palette's Base colour, the background of edit fields,
    // so they look like read-only fields.
    auto bordered = [](QLabel *l) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
        l->setPalette(pal);
    };

    // Letters and text.
    frame(fraBuchstaben, "fraBuchstaben", "Zeichengröße auswählen   -   Texteingabe", 120, 0, 9615,
          3735);
    label(lblFontAtt, fraBuchstaben, "lblFontAtt", "", 120, 3360, 5295, 255);
    bordered(lblFontAtt);
    lblFontAtt->setAlignment(Qt::AlignCenter);
    lblFontAtt->setToolTip(
        QStringLiteral("Zeigt die verwendete Schriftart, deren Punktgröße und Attribute an"));
    // Empty caption: the button shows only its 14-pixel icon, with the tooltip as its text.
    button(cmdNotiz, fraBuchstaben, "cmdNotiz", "", 5520, 3360, 375, 255, "Text in Container");
    cmdNotiz->setIcon(themeIcon({"document-send", "mail-send"}, QStyle::SP_ArrowRight));
    cmdNotiz->setIconSize(QSize(14, 14));
    button(cmdContainerLook, fraBuchstaben, "cmdContainerLook", "", 6000, 3360, 375, 255,
           "Container einsehen");
    cmdContainerLook->setIcon(themeIcon({"document-print-preview", "edit-find", "system-search"},
                                        QStyle::SP_FileDialogContentsView));
    cmdContainerLook->setIconSize(QSize(14, 14));
    cmdContainerLook->setEnabled(false);

    // The list, rtfText and the copy button are children of Picture1, not of the frame; their
    // coordinates are Picture1's and place them inside fraBuchstaben's rectangle from 120 to 9735.
    cboBuchstabenhöhe =
        named(new LetterHeightList(Picture1), QStringLiteral("cboBuchstabenhöhe"), "listbox");
    cboBuchstabenhöhe->setToolTip(QStringLiteral("Zeichenhöhe wählen"));
    // Single selection with uniform item sizes: one height is picked at a time, and equal rows let
    // the list compute its layout from one item.
    cboBuchstabenhöhe->setSelectionMode(QAbstractItemView::SingleSelection);
    cboBuchstabenhöhe->setUniformItemSizes(true);
    place(cboBuchstabenhöhe, 240, 225, 1935, 2985);

    // rtfText is the editor the launchers return focus to after their dialogs close.
    rtfText = named(new RichBox(Picture1), QStringLiteral("rtfText"), "richtextbox");
    rtfText->setAccessibleName(QStringLiteral("Texteingabe"));
    place(rtfText, 2400, 225, 7215, 3000);

    button(cmdCopyAllToClipboard, Picture1, "cmdCopyAllToClipboard",
           "Text in die Zwischenablage kopieren", 6600, 3360, 3030, 255,
           "Kopiert den gesamten Inhalt des Textfensters in die Zwischenablage");

    // Calculator list.
    frame(fraCalc, "fraCalc", "Rechner", 9840, 0, 1545, 3735);
    // The total starts as 0.00 EUR written with a point, as do the other amount labels, while
    // txtAddPerHand below is a DecimalComma field.
    label(lblRCalc, fraCalc, "lblRCalc", "0.00 EUR", 105, 1485, 1335, 255);
    bordered(lblRCalc);
    lblRCalc->setAlignment(Qt::AlignCenter);
    button(cmdDestroy, fraCalc, "cmdDestroy", "C", 1080, 1800, 375, 375,
           "Alle Werte aus Rechner löschen");
    button(cmdLöschen, fraCalc, "cmdLöschen", "Alter Preis", 120, 2280, 1320, 255,
           "Nettopreis ohne Summen aus Rechner anzeigen");
    // Starts at 0 and takes at most 8 typed characters.
    textBox(txtAddPerHand, NumberField::DecimalComma, fraCalc, "txtAddPerHand", "0", 120, 3000,
            1320, 285, "Manuell in Rechnerliste einfügen", 8);
    txtAddPerHand->setAlignment(Qt::AlignCenter);
    button(cmdAddPerHand, fraCalc, "cmdAddPerHand", "Hinzufügen", 120, 3360, 1335, 270,
           "Hinzufügen eines per Hand eingegeben Wertes zum Rechner");

    // Like the list above, cboCalc and the +, - and Add buttons sit on Picture1 over fraCalc's
    // rectangle, which spans 9840 to 11385.
    cboCalc = named(new QListWidget(Picture1), QStringLiteral("cboCalc"), "listbox");
    cboCalc->setToolTip(QStringLiteral("Übertragen Nettopreise"));
    place(cboCalc, 9945, 255, 1335, 960);
    button(cmdAdd, Picture1, "cmdAdd", "+", 9960, 1800, 420, 375,
           "Gesamtnettosumme in Rechner übernehmen");
    button(cmdSub, Picture1, "cmdSub", "-", 10455, 1800, 375, 375,
           "Markierte Summe aus Rechner entfernen");
    button(cmdClear, Picture1, "cmdClear", "Add. zum Preis", 9960, 2640, 1320, 270,
           "Addiert markierte Summen zum Gesamtnettopreis");

    // Surcharge and discount in percent.
    frame(fraAufpreiseProzent, "fraAufpreiseProzent", "Aufpreis - Rabatt in %", 120, 3840, 4575,
          855);
    fraAufpreiseProzent->setToolTip(QStringLiteral("Aufpreis - Rabatt in %"));
    label(lblProzent, fraAufpreiseProzent, "lblProzent", "Aufpreis:", 120, 360);
    // txtProzent gets no tooltip and maxLen 0, so unlike the other three amount fields it has no
    // limit on typed characters.
    textBox(txtProzent, NumberField::Decimal, fraAufpreiseProzent, "txtProzent", "0.00", 825, 345,
            975, 270, nullptr, 0);
    label(lblProz1, fraAufpreiseProzent, "lblProz1", "%", 1920, 360);
    label(lblRabatt, fraAufpreiseProzent, "lblRabatt", "Rabatt:", 2400, 360);
    textBox(txtRabatt, NumberField::Decimal, fraAufpreiseProzent, "txtRabatt", "0.00", 3000, 330,
            975, 285, "Rabatt in %", 8);
    // Discount fields and their unit labels take kRed; surcharges keep the default colour.
    setForeColor(txtRabatt, kRed);
    label(lblProz2, fraAufpreiseProzent, "lblProz2", "%", 4080, 360);
    setForeColor(lblProz2, kRed);

    // Surcharge and discount in euros.
    frame(fraAufpreiseDM, "fraAufpreiseDM", "Aufpreis - Rabatt in EURO", 4920, 3840, 4815, 855);
    fraAufpreiseDM->setToolTip(QStringLiteral("Aufpreise - Rabatt in EURO"));
    label(lblAufpreisDM, fraAufpreiseDM, "lblAufpreisDM", "Aufpreis:", 120, 360);
    textBox(txtProzentDM, NumberField::Decimal, fraAufpreiseDM, "txtProzentDM", "0.00", 840, 330,
            975, 285, "Aufpreis in EURO", 8);
    label(lblDM, fraAufpreiseDM, "lblDM", "EUR", 1920, 360);
    label(lblRabattDM, fraAufpreiseDM, "lblRabattDM", "Rabatt:", 2520, 360);
    textBox(txtRabattDM, NumberField::Decimal, fraAufpreiseDM, "txtRabattDM", "0.00", 3120, 330,
            975, 285, "Rabatt in EURO", 8);
    setForeColor(txtRabattDM, kRed);
    // Both frames label their fields "Aufpreis:" and "Rabatt:".
    txtProzent->setAccessibleName(QStringLiteral("Aufpreis in %"));
    txtRabatt->setAccessibleName(QStringLiteral("Rabatt in %"));
    txtProzentDM->setAccessibleName(QStringLiteral("Aufpreis in EUR"));
    txtRabattDM->setAccessibleName(QStringLiteral("Rabatt in EUR"));
    label(lblDM2, fraAufpreiseDM, "lblDM2", "EUR", 4200, 360);
    setForeColor(lblDM2, kRed);

    // Piece count and fixed tables.
    frame(fraExtra, "fraExtra", "", 9840, 3840, 1545, 2160);
    label(lblStück, fraExtra, "lblStück", "Stückzahl", 338, 210, 855, 210);
    lblStück->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    button(cmdAufpreisListe, fraExtra, "cmdAufpreisListe", "Feste Aufpreise", 75, 795, 1380, 255,
           "Auswahlmenü Aufpreise");
    label(lblcboChange1, fraExtra, "lblcboChange1", "1", 1260, 1110, 210, 255);
    button(cmdRabatteListe, fraExtra, "cmdRabatteListe", "Feste Rabatte", 75, 1425, 1395, 255,
           "Auswahlmenü Rabatte");
    label(lblcboChange2, fraExtra, "lblcboChange2", "2", 1260, 1740, 210, 255);
    // The two order labels show 1 and 2 in bold red on a sunken panel with a system background
    // colour.
    for (QLabel *l : {lblcboChange1, lblcboChange2}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, programColor(int(0x80000005)));
        pal.setColor(QPalette::WindowText, col(kRed));
        l->setPalette(pal);
        l->setToolTip(QStringLiteral("Berechnungsreihenfolge"));
    }
    // txtStück accepts whole numbers only and starts at 1; it sits on Picture1 at 9915, 4305,
    // inside fraExtra's area from 9840, 3840.
    textBox(txtStück, NumberField::Whole, Picture1, "txtStück", "1", 9915, 4305, 1380, 255,
            "Hier die Stückzahlen eintragen", 8);
    txtStück->setAlignment(Qt::AlignCenter);
    // The fixed surcharge and discount combos sit beside the order labels 1 and 2, at tops 4920
    // and 5550 on Picture1.
    cboAufpreis = named(new QComboBox(Picture1), QStringLiteral("cboAufpreis"), "combobox");
    cboAufpreis->setToolTip(QStringLiteral("Hier sind Ihre festen Aufpreise eingetragen"));
    place(cboAufpreis, 9915, 4920, 1170, 315);
    cboRabatt = named(new QComboBox(Picture1), QStringLiteral("cboRabatt"), "combobox");
    cboRabatt->setToolTip(QStringLiteral("Hier sind Ihre festen Rabatte eingetragen"));
    place(cboRabatt, 9915, 5550, 1170, 315);

    // Additional information: three columns of captions and values.
    frame(fraInfo, "fraInfo", "Zusätzliche Informationen", 120, 4785, 9615, 1215);
    // Pointers to the member pointers let the column lambda assign each created label to its
    // field.
    struct InfoRow {
        QLabel **caption;
        const char *captionName;
        const char *captionText;
        QLabel **value;
        const char *valueName;
        const char *valueText;
    };
    // Rows stand 240 apart; a column takes at most four rows, one per entry here.
    const int rowTops[4] = {210, 450, 690, 930};
    // Caption width is the gap to its value less 15; for the first column 2025 - 60 - 15 = 1950.
    // Values are right-aligned with an indent of 2 in a bordered box 225 high.
    auto column = [&](std::initializer_list<InfoRow> rows, int captionLeft, int valueLeft,
                      int valueWidth) {
        int i = 0;
        for (const InfoRow &r : rows) {
            const int top = rowTops[i++];
            label(*r.caption, fraInfo, r.captionName, r.captionText, captionLeft, top,
                  valueLeft - captionLeft - 15, 225);
            (*r.caption)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label(*r.value, fraInfo, r.valueName, r.valueText, valueLeft, top, valueWidth, 225);
            bordered(*r.value);
            (*r.value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            (*r.value)->setIndent(2);
        }
    };
    // Column edges: values end at 2025 + 960 = 2985, 4785 + 1425 = 6210 and 8025 + 1425 = 9450,
    // each before the next caption at 3225, 6465 and the frame's width of 9615.
    column({{&lblTL, "lblTL", "Textlänge in Zeichen:", &lblTextlenBox, "lblTextlenBox", "0"},
            {&lblTH, "lblTH", "Texthöhe in", &lbltexthöhe, "lbltexthöhe", "0"},
            {&lblEinzelp, "lblEinzelp", "Einzelp. p. Zeichen netto:", &lblEinzelpreisZeichen,
             "lblEinzelpreisZeichen", "0.00 EUR"},
            {&Label1, "Label1", "Einzelp. p. Zeichen brutto:", &lblEinzelBrutto, "lblEinzelBrutto",
             "0.00 EUR"}},
           60, 2025, 960);
    column({{&lblNettop, "lblNettop", "Nettopreis:", &lblPreisNetto, "lblPreisNetto", "0.00 EUR"},
            {&lblNettoptxt, "lblNettoptxt", "Nettopreis p. Stk.:", &lblStückp, "lblStückp",
             "0.00 EUR"},
            {&lblAufRab, "lblAufRab", "Aufpreis/Rabatt +/-:", &lblAufpreisSolo, "lblAufpreisSolo",
             "0.00 EUR"},
            {&lblNettogesP, "lblNettogesP", "Nettopreis Gesamt:", &lblPNettoAuf, "lblPNettoAuf",
             "0.00 EUR"}},
           3225, 4785, 1425);
    column(
        {{&lblMwstAnt, "lblMwstAnt", "Mwst. Anteil:", &lblMwstAnteil, "lblMwstAnteil", "0.00 EUR"},
         {&lblMwstDM, "lblMwstDM", "Mwst. in %:", &lblMwstSatz, "lblMwstSatz", "0"},
         {&lblNPEuro, "lblNPEuro", "Nettopreis in DM:", &lblEURO, "lblEURO", "0.00 DM"},
         {&lblNPEBrutto, "lblNPEBrutto", "Bruttopreis in DM:", &lblEURObrutto, "lblEURObrutto",
          "0.00 DM"}},
        6465, 8025, 1425);

    // Totals bar: green texts on dark blue.
    Shape1 = named(new ShapeBox(Picture1), QStringLiteral("Shape1"), "shape");
    Shape1->setFillColor(kDarkBlue);
    place(Shape1, 120, 6120, 11265, 615);
    // Headings are bold and underlined at the window font size; amounts are bold at 13.5 points,
    // the size loadWindowFonts prepared. No background is filled, so the dark blue shape shows
    // through.
    auto total = [&](QLabel *&member, const char *name, const char *caption, int l, int t, int w,
                     int h, bool heading) {
        label(member, Picture1, name, caption, l, t, w, h);
        member->setProperty("autoSize", true);
        member->setAutoFillBackground(false);
        QFont f = member->font();
        f.setBold(true);
        if (heading)
            f.setUnderline(true);
        else
            f.setPointSizeF(13.5);
        member->setFont(f);
        setForeColor(member, kGreen);
        member->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Sizes itself to its text from its design place.
        member->resize(std::max(member->sizeHint().width(), 1), member->sizeHint().height());
    };
    total(lblNettoDM, "lblNettoDM", "Gesamtpreis netto", 1605, 6120, 1575, 195, true);
    total(lblPreisNettoGesamt, "lblPreisNettoGesamt", "0.00 EUR", 1725, 6360, 1320, 360, false);
    total(lblMwstG1, "lblMwstG1", "Mwst.", 5160, 6120, 1215, 195, true);
    total(lblMwstG, "lblMwstG", "0.00 EUR", 5115, 6360, 1335, 360, false);
    total(lblBruttoDM, "lblBruttoDM", "Gesamtpreis brutto", 8280, 6120, 1635, 195, true);
    total(lblBruttoGesamt, "lblBruttoGesamt", "0.00 EUR", 8430, 6360, 1335, 360, false);

    // Image1 is the reminder sign at the bar's right end; the backup restore in frmMain_launch
    // shows it only while the planner has current appointments.
    Image1 = named(new ImageBox(Picture1), QStringLiteral("Image1"), "image");
    Image1->setPicture(themeIcon({"alarm", "appointment-soon", "chronometer", "x-office-calendar"},
                                 QStyle::SP_MessageBoxWarning)
                           .pixmap(16, 16));
    Image1->setToolTip(QStringLiteral("Timer aktiv"));
    // 240 by 240 at 11115 puts the sign at the bar's top right: the shape ends at 120 + 11265 =
    // 11385, and 11115 + 240 = 11355.
    place(Image1, 11115, 6120, 240, 240);

    // --- hidden and non-visual controls -----------------------------------
    List1 = named(new QListWidget(client), QStringLiteral("List1"), "listbox");
    place(List1, 120, 120, 1215, 450);
    List1->hide();
    // All three hidden rich boxes share one rectangle; being hidden, they never overlap on screen.
    auto hiddenBox = [&](RichBox *&member, const char *name) {
        member = named(new RichBox(client), QString::fromLatin1(name), "richtextbox");
        place(member, 1440, 120, 1215, 450);
        member->hide();
    };
    hiddenBox(rtfText2, "rtfText2");
    hiddenBox(rtfText3, "rtfText3");
    hiddenBox(rtfText4, "rtfText4");

    picContainer = named(new QWidget(client), QStringLiteral("picContainer"), "picturebox");
    place(picContainer, 2760, 120, 615, 495);
    picContainer->hide();
    StatusBar1 = new StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(QStringLiteral("Dateiname"), 1, 120);
    StatusBar1->addPanel(QStringLiteral("FEST"), 0, 230);
    StatusBar1->addPanel(QStringLiteral("NUM"), 0, 40);
    setStatusBar(StatusBar1);

    // Menus come after the controls, and the icon cache is saved after them, once every icon of
    // this build has gone through it.
    buildMenus();
    iconcache::save();

    // Design size: the client area below the menu bar, status bar included.
    const int menuH = menuBar()->sizeHint().height();
    const QSize design(px(DesignScaleWidth), px(DesignScaleHeight) + menuH);
    setMinimumSize(design);
    resize(design);
    // In the centre of the screen.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        // Example: an available area of 1920 by 1040 at 0, 0 and a design of 800 by 600 gives the
        // position 560, 220.
        const QRect avail = s->availableGeometry();
        move(avail.x() + (avail.width() - design.width()) / 2,
             avail.y() + (avail.height() - design.height()) / 2);
    }
}

// Centres on the full screen by the frame geometry, title bar included, while buildLayout centres
// the design size in the available area; frameGeometry covers the frame only once the window is
// shown.
void frmMain::centreOnScreen() {
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.x() + (r.width() - frameGeometry().width()) / 2,
             r.y() + (r.height() - frameGeometry().height()) / 2);
    }
}

void frmMain::buildMenus() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // A non-native menu bar stays inside the window on desktops that would move it to a global
    // menu bar.
    bar->setNativeMenuBar(false);

    // The menu's own action is named with _menu appended, for example mnuDatei_menu, so it does
    // not share the menu's objectName.
    auto menu = [&](QMenu *&member, const char *name, const char *caption, bool onBar) {
        member = new QMenu(QString::fromUtf8(caption), this);
        member->setObjectName(QString::fromUtf8(name));
        member->menuAction()->setObjectName(QString::fromUtf8(name) + QStringLiteral("_menu"));
        if (onBar)
            bar->addMenu(member);
    };
    // Shortcut text is parsed by QKeySequence; enabled = false starts Speichern, Wiederholen and
    // Weitersuchen disabled.
    auto item = [&](QAction *&member, QMenu *m, const char *name, const char *caption,
                    const char *shortcut = nullptr, bool enabled = true) {
        member = new QAction(QString::fromUtf8(caption), this);
        member->setObjectName(QString::fromUtf8(name));
        if (shortcut)
            member->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        member->setEnabled(enabled);
        m->addAction(member);
    };
    // The separator action is reparented to the window, as the item actions are, and named so each
    // separator field is reachable by objectName.
    auto sep = [&](QAction *&member, QMenu *m, const char *name) {
        member = m->addSeparator();
        member->setParent(this);
        member->setObjectName(QString::fromLatin1(name));
    };

    menu(mnuDatei, "mnuDatei", "&Datei", true);
    item(mnuNeu, mnuDatei, "mnuNeu", "&Neu", "Ctrl+N");
    item(mnuOpen, mnuDatei, "mnuOpen", "Ö&ffnen", "Ctrl+O");
    item(mnuSave, mnuDatei, "mnuSave", "&Speichern", "Ctrl+S", false);
    sep(mnuSpace11111, mnuDatei, "mnuSpace11111");
    item(mnuPrint, mnuDatei, "mnuPrint", "&Drucken", "Ctrl+D");
    item(mnuPrinterConfig, mnuDatei, "mnuPrinterConfig", "D&ruckereinrichtung");
    sep(mnuSpace1, mnuDatei, "mnuSpace1");
    item(mnuBackup, mnuDatei, "mnuBackup", "Daten Sichern/Wiederherstellen", "F12");
    sep(mnuSpace111, mnuDatei, "mnuSpace111");
    item(mnuEnd, mnuDatei, "mnuEnd", "&Beenden", "Ctrl+B");
    item(mnuLastFile, mnuDatei, "mnuLastFile", "");
    mnuLastFile->setVisible(false); // shown with the last document's path

    menu(mnuBearbeiten, "mnuBearbeiten", "&Bearbeiten", true);
    item(mnuUndo, mnuBearbeiten, "mnuUndo", "&Rückgängig", "Ctrl+U");
    item(mnuRedo, mnuBearbeiten, "mnuRedo", "&Wiederholen", "F2", false);
    sep(mnuSpace3, mnuBearbeiten, "mnuSpace3");
    item(mnuCut, mnuBearbeiten, "mnuCut", "&Ausschneiden", "Ctrl+X");
    item(mnuCopy, mnuBearbeiten, "mnuCopy", "&Kopieren", "Ctrl+C");
    item(mnuPaste, mnuBearbeiten, "mnuPaste", "&Einfügen", "Ctrl+V");
    item(mnuDelete, mnuBearbeiten, "mnuDelete", "&Löschen", "Shift+Del");
    item(mnuMarkAll, mnuBearbeiten, "mnuMarkAll", "Alles &markieren", "Ctrl+A");
    sep(mnuSPace10, mnuBearbeiten, "mnuSPace10");
    item(mnuNotiz, mnuBearbeiten, "mnuNotiz", "Text in Container", "F5");
    item(mnuContainerLook, mnuBearbeiten, "mnuContainerLook", "Container einsehen", "F4");
    item(mnuContainerClear, mnuBearbeiten, "mnuContainerClear", "Container löschen", "Ctrl+F11");
    sep(mnuSpace11, mnuBearbeiten, "mnuSpace11");
    item(mnuSort, mnuBearbeiten, "mnuSort", "Sor&tieren", "F3");
    sep(mnuSpace5, mnuBearbeiten, "mnuSpace5");
    item(mnuFind, mnuBearbeiten, "mnuFind", "Su&chen", "Ctrl+F");
    item(mnuFindAgain, mnuBearbeiten, "mnuFindAgain", "&Weitersuchen", "Ctrl+F2", false);
    sep(mnuSpace6, mnuBearbeiten, "mnuSpace6");
    item(mnuSpelling, mnuBearbeiten, "mnuSpelling", "Rechtschreib&prüfung", "Ctrl+P");
    item(mnuFontmenu, mnuBearbeiten, "mnuFontmenu", "&Schriftart ändern", "Ctrl+F1");

    menu(mnuExtra, "mnuExtra", "E&xtras", true);
    item(mnuTerminPlaner, mnuExtra, "mnuTerminPlaner", "&Terminplaner", "F9");
    item(mnuCalendar, mnuExtra, "mnuCalendar", "&Kalender", "Ctrl+K");
    item(mnuCalculator, mnuExtra, "mnuCalculator", "Tasc&henrechner", "Ctrl+T");
    item(mnuVollCalc, mnuExtra, "mnuVollCalc", "Rollen&ware kalkulieren", "Ctrl+F3");

    menu(mnuOptions, "mnuOptions", "&Optionen", true);
    item(mnuEinstellungen, mnuOptions, "mnuEinstellungen", "E&instellungen", "Ctrl+I");
    item(mnuDatabase, mnuOptions, "mnuDatabase", "Daten&bank bearbeiten", "Ctrl+L");

    menu(mnuInfo, "mnuInfo", "&?", true);
    item(mnuLizenz, mnuInfo, "mnuLizenz", "&Lizenz", "Ctrl+F5");
    sep(mnuSpace8, mnuInfo, "mnuSpace8");
    item(mnuSysInfo, mnuInfo, "mnuSysInfo", "Syste&minfo", "F11");
    sep(mnuSpace9, mnuInfo, "mnuSpace9");
    item(mnuTDHomePage, mnuInfo, "mnuTDHomePage", "Tandrel im WWW", "Ctrl+F8");
    sep(mnuSPace12, mnuInfo, "mnuSPace12");
    item(mnuHelp, mnuInfo, "mnuHelp", "&Hilfe", "Ctrl+H");
    sep(mnuSpace13, mnuInfo, "mnuSpace13");
    item(mnuAbout, mnuInfo, "mnuAbout", "&Über", "Ctrl+F12");

    // Popup menus, not on the menu bar.
    menu(mnuEdit, "mnuEdit", "EditData", false);
    item(mnuEditDatabase, mnuEdit, "mnuEditDatabase", "Bearbeiten");
    menu(mnuEditCalc, "mnuEditCalc", "EditCalc", false);
    item(mnuCalcAdd, mnuEditCalc, "mnuCalcAdd", "Hinzufügen");
    item(mnuCalcSub, mnuEditCalc, "mnuCalcSub", "Entfernen");
    sep(mnuSpace20, mnuEditCalc, "mnuSpace20");
    item(mnuOldPrice, mnuEditCalc, "mnuOldPrice", "Alter Preis");
    item(mnuCalcAddToPrice, mnuEditCalc, "mnuCalcAddToPrice", "Add. zum Preis");
    sep(mnuSpace21, mnuEditCalc, "mnuSpace21");
    item(mnuCalcClear, mnuEditCalc, "mnuCalcClear", "Inhalt löschen");

    // Shortcuts work while the menus are closed.
    for (QMenu *m : {mnuDatei, mnuBearbeiten, mnuExtra, mnuOptions, mnuInfo})
        addActions(m->actions());
}

} // namespace brivex
