// The main window's controls, menus, resizing and launchers.
#include "TestEnv.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "foundation/CommonControls.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "mainwindow/frmMain.h"
#include "platform/DesktopOpen.h"
#include "platform/Printer.h"
#include "platform/Units.h"
#include "support/MainWindowTest.h"

#include <gtest/gtest-spi.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using namespace brivex;

// PrintTo is declared in Qt's namespace so that googletest finds it by argument-dependent lookup
// and prints QRect values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &r, std::ostream *os) {
    *os << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height();
}
QT_END_NAMESPACE

namespace {

// Converts design twips to pixels. resizeClient below takes 15 twips per pixel, so for example 480
// twips is 32 pixels.
int px(int twips) { return twipsToPixels(twips); }

class LayoutTest : public test::MainWindowTest {
  protected:
    // Shows the window and waits up to 30 s until it is exposed. Tests whose checks depend on real
    // geometry, sizes or key handling call this first.
    void showAtDesign() {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    }
};

// One control's design place: the name it is found by, the objectName of its parent widget, and
// its rectangle in twips.
struct Place {
    const char *name;
    const char *parent;
    // Width 0 leaves the width unchecked. Height 0 leaves the height unchecked, and height -1
    // instead checks that the label is at least as wide as its size hint.
    int left, top, width, height; // twips; height -1: sized to its text
};

// Design places from the window's layout tables (relative to the container).
const Place kPlaces[] = {
    {"cmdNew", "frmMainClient", 120, 45, 375, 375},
    {"cmdOpen", "frmMainClient", 600, 45, 375, 375},
    {"cmdSave", "frmMainClient", 960, 45, 375, 375},
    {"cmdPrint", "frmMainClient", 1320, 45, 375, 375},
    {"cmdCut", "frmMainClient", 1800, 45, 375, 375},
    {"cmdCopy", "frmMainClient", 2160, 45, 375, 375},
    {"cmdPaste", "frmMainClient", 2520, 45, 375, 375},
    {"cmdUndo", "frmMainClient", 2880, 45, 375, 375},
    {"cmdFontMenu", "frmMainClient", 3360, 45, 375, 375},
    {"cmdbold", "frmMainClient", 3840, 45, 360, 375},
    {"cmdKursiv", "frmMainClient", 4200, 45, 360, 375},
    {"cmdUnterstrichen", "frmMainClient", 4560, 45, 360, 375},
    {"cmdLeft", "frmMainClient", 4920, 45, 375, 375},
    {"cmdCenter", "frmMainClient", 5280, 45, 375, 375},
    {"cmdRight", "frmMainClient", 5640, 45, 375, 375},
    {"cmdSpellcheck", "frmMainClient", 6000, 45, 375, 375},
    {"cboFontSelect", "frmMainClient", 6480, 75, 1695, 315},
    {"cboFontSize", "frmMainClient", 8160, 75, 615, 315},
    {"cmdKalender", "frmMainClient", 8880, 45, 375, 375},
    {"cmdCalculator", "frmMainClient", 9240, 45, 375, 375},
    {"cmdOptions", "frmMainClient", 9720, 45, 375, 375},
    {"cmdAbout", "frmMainClient", 10560, 45, 375, 375},
    {"cmdExit", "frmMainClient", 11040, 45, 375, 375},
    {"Picture1", "frmMainClient", 0, 480, 11535, 6855},
    {"fraBuchstaben", "Picture1", 120, 0, 9615, 3735},
    {"cboBuchstabenhöhe", "Picture1", 240, 225, 1935, 2985},
    {"rtfText", "Picture1", 2400, 225, 7215, 3000},
    {"cmdCopyAllToClipboard", "Picture1", 6600, 3360, 3030, 255},
    {"fraCalc", "Picture1", 9840, 0, 1545, 3735},
    {"cboCalc", "Picture1", 9945, 255, 1335, 960},
    {"cmdAdd", "Picture1", 9960, 1800, 420, 375},
    {"cmdSub", "Picture1", 10455, 1800, 375, 375},
    {"cmdClear", "Picture1", 9960, 2640, 1320, 270},
    {"fraAufpreiseProzent", "Picture1", 120, 3840, 4575, 855},
    {"fraAufpreiseDM", "Picture1", 4920, 3840, 4815, 855},
    {"fraExtra", "Picture1", 9840, 3840, 1545, 2160},
    {"txtStück", "Picture1", 9915, 4305, 1380, 255},
    {"cboAufpreis", "Picture1", 9915, 4920, 1170, 315},
    {"cboRabatt", "Picture1", 9915, 5550, 1170, 315},
    {"fraInfo", "Picture1", 120, 4785, 9615, 1215},
    {"Shape1", "Picture1", 120, 6120, 11265, 615},
    {"lblNettoDM", "Picture1", 1605, 6120, 0, -1},
    {"lblPreisNettoGesamt", "Picture1", 1725, 6360, 0, -1},
    {"lblMwstG1", "Picture1", 5160, 6120, 0, -1},
    {"lblMwstG", "Picture1", 5115, 6360, 0, -1},
    {"lblBruttoDM", "Picture1", 8280, 6120, 0, -1},
    {"lblBruttoGesamt", "Picture1", 8430, 6360, 0, -1},
    {"Image1", "Picture1", 11115, 6120, 240, 240},
    {"lblFontAtt", "fraBuchstaben", 120, 3360, 5295, 255},
    {"cmdNotiz", "fraBuchstaben", 5520, 3360, 375, 255},
    {"cmdContainerLook", "fraBuchstaben", 6000, 3360, 375, 255},
    {"lblRCalc", "fraCalc", 105, 1485, 1335, 255},
    {"cmdDestroy", "fraCalc", 1080, 1800, 375, 375},
    {"cmdLöschen", "fraCalc", 120, 2280, 1320, 255},
    {"txtAddPerHand", "fraCalc", 120, 3000, 1320, 285},
    {"cmdAddPerHand", "fraCalc", 120, 3360, 1335, 270},
    {"lblStück", "fraExtra", 338, 210, 855, 210},
    {"cmdAufpreisListe", "fraExtra", 75, 795, 1380, 255},
    {"lblcboChange1", "fraExtra", 1260, 1110, 210, 255},
    {"cmdRabatteListe", "fraExtra", 75, 1425, 1395, 255},
    {"lblcboChange2", "fraExtra", 1260, 1740, 210, 255},
    {"lblProzent", "fraAufpreiseProzent", 120, 360, 0, -1},
    {"txtProzent", "fraAufpreiseProzent", 825, 345, 975, 270},
    {"lblProz1", "fraAufpreiseProzent", 1920, 360, 0, -1},
    {"lblRabatt", "fraAufpreiseProzent", 2400, 360, 0, -1},
    {"txtRabatt", "fraAufpreiseProzent", 3000, 330, 975, 285},
    {"lblProz2", "fraAufpreiseProzent", 4080, 360, 0, -1},
    {"lblAufpreisDM", "fraAufpreiseDM", 120, 360, 0, -1},
    {"txtProzentDM", "fraAufpreiseDM", 840, 330, 975, 285},
    {"lblDM", "fraAufpreiseDM", 1920, 360, 0, -1},
    {"lblRabattDM", "fraAufpreiseDM", 2520, 360, 0, -1},
    {"txtRabattDM", "fraAufpreiseDM", 3120, 330, 975, 285},
    {"lblDM2", "fraAufpreiseDM", 4200, 360, 0, -1},
    // Value labels of the information frame: three columns, four rows.
    {"lblTextlenBox", "fraInfo", 2025, 210, 960, 225},
    {"lbltexthöhe", "fraInfo", 2025, 450, 960, 225},
    {"lblEinzelpreisZeichen", "fraInfo", 2025, 690, 960, 225},
    {"lblEinzelBrutto", "fraInfo", 2025, 930, 960, 225},
    {"lblPreisNetto", "fraInfo", 4785, 210, 1425, 225},
    {"lblStückp", "fraInfo", 4785, 450, 1425, 225},
    {"lblAufpreisSolo", "fraInfo", 4785, 690, 1425, 225},
    {"lblPNettoAuf", "fraInfo", 4785, 930, 1425, 225},
    {"lblMwstAnteil", "fraInfo", 8025, 210, 1425, 225},
    {"lblMwstSatz", "fraInfo", 8025, 450, 1425, 225},
    {"lblEURO", "fraInfo", 8025, 690, 1425, 225},
    {"lblEURObrutto", "fraInfo", 8025, 930, 1425, 225},
    {"lblTL", "fraInfo", 60, 210, 0, 225},
    {"lblTH", "fraInfo", 60, 450, 0, 225},
    {"lblEinzelp", "fraInfo", 60, 690, 0, 225},
    {"Label1", "fraInfo", 60, 930, 0, 225},
    {"lblNettop", "fraInfo", 3225, 210, 0, 225},
    {"lblNettoptxt", "fraInfo", 3225, 450, 0, 225},
    {"lblAufRab", "fraInfo", 3225, 690, 0, 225},
    {"lblNettogesP", "fraInfo", 3225, 930, 0, 225},
    {"lblMwstAnt", "fraInfo", 6465, 210, 0, 225},
    {"lblMwstDM", "fraInfo", 6465, 450, 0, 225},
    {"lblNPEuro", "fraInfo", 6465, 690, 0, 225},
    {"lblNPEBrutto", "fraInfo", 6465, 930, 0, 225},
};

// Each control must have the named parent and sit at the pixel place of its design twips. For
// example, rtfText at 2400, 225 twips must be at 160, 15 pixels.
TEST_F(LayoutTest, EveryControlSitsAtItsDesignPlace) {
    for (const Place &p : kPlaces) {
        SCOPED_TRACE(p.name);
        QWidget *c = control(p.name);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->parentWidget(), nullptr);
        EXPECT_EQ(c->parentWidget()->objectName(), QString::fromUtf8(p.parent));
        EXPECT_EQ(c->x(), px(p.left));
        EXPECT_EQ(c->y(), px(p.top));
        // Widths and heights are compared only where the table gives a positive size.
        if (p.width > 0) {
            EXPECT_EQ(c->width(), px(p.width));
        }
        if (p.height > 0) {
            EXPECT_EQ(c->height(), px(p.height));
        }
        // The captions of the information frame have width 0 in the table; they must still be wide
        // enough to show their whole text.
        if (QString::fromLatin1(p.parent) == QLatin1String("fraInfo") && p.width == 0) {
            // Captions reach to their value label and show their whole text.
            auto *l = qobject_cast<QLabel *>(c);
            ASSERT_NE(l, nullptr);
            EXPECT_GE(l->width(), l->sizeHint().width());
        }
        if (p.height == -1) { // sized to its text
            auto *l = qobject_cast<QLabel *>(c);
            ASSERT_NE(l, nullptr);
            EXPECT_GE(l->width(), l->sizeHint().width());
        }
    }
}

// Every control, menu and menu item of the window has an objectName of its
// own: the name the tests reach it by. The controls are the widgets on the
// window, its work area and their frames; what a control makes inside itself
// (a list's viewport, a combo's line) is the control's own.
TEST_F(LayoutTest, EveryControlAndMenuItemHasANameOfItsOwn) {
    // names collects every objectName for the duplicate check; unnamed collects the class and
    // container of each object without a name.
    QStringList names, unnamed;
    // Records an object either under its name or, if it has none, as its class name plus the name
    // of the container it was found in.
    const auto note = [&](const QObject *o, const QObject *in) {
        if (o->objectName().isEmpty())
            unnamed << QString::fromLatin1(o->metaObject()->className()) + QStringLiteral(" in ") +
                           in->objectName();
        else
            names << o->objectName();
    };
    // Walks the window's child widgets. It goes deeper only into the central widget, group boxes
    // and Picture1, so the inner parts of other controls are not visited. It skips separate
    // windows and Qt's own qt_ parts.
    std::function<void(QWidget *)> walk = [&](QWidget *parent) {
        for (QObject *o : parent->children()) {
            auto *c = qobject_cast<QWidget *>(o);
            if (!c || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_")))
                continue; // windows of their own (menus, dialogs), Qt's own parts
            note(c, parent);
            if (c == w->centralWidget() || qobject_cast<QGroupBox *>(c) ||
                c->objectName() == QLatin1String("Picture1"))
                walk(c);
        }
    };
    walk(w.get());
    // The window's own menus (the menu bar keeps one of Qt's for the items
    // that do not fit).
    for (QMenu *m : w->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) {
        // Only the menus that are direct children of the window are checked, together with their
        // items.
        note(m, w.get());
        // Items that open a submenu are skipped, since their menu is noted itself.
        for (QAction *a : m->actions())
            if (!a->menu()) // a submenu's action is named after its menu
                note(a, m);
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
    // Each duplicated name is listed once, however often it occurs.
    QStringList twice;
    for (const QString &n : names)
        if (names.count(n) > 1 && !twice.contains(n))
            twice << n;
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QStringLiteral(", ")).toStdString();
    // The walk reached the frames' controls and the menus' items.
    EXPECT_TRUE(names.contains(QStringLiteral("lblBruttoGesamt")));
    EXPECT_TRUE(names.contains(QStringLiteral("mnuCalcAdd")));
}

// A control looked up by a name the window does not give, or as a class it
// is not, fails the test with what was wanted and what is there.
TEST_F(LayoutTest, ALookupOfAMissingControlSaysWhatIsMissing) {
    // EXPECT_NONFATAL_FAILURE's statement cannot refer to local non-static variables, so the
    // window is passed through a static pointer.
    static frmMain *window = nullptr;
    window = w.get();
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(test::child<QLabel>(window, "lblNirgends"), nullptr),
                            "has no QLabel named \"lblNirgends\"");
    // A name that exists but on a control of another class fails with a message that gives the
    // actual class. Looking it up as its real class then succeeds.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(test::child<QLabel>(window, "txtStück"), nullptr),
                            "has \"txtStück\", but as brivex::NumberEdit, not as QLabel");
    EXPECT_NE(test::child<NumberEdit>(window, "txtStück"), nullptr);
}

// The window opens at its design size of 11535 x 7560 twips, with the design layout, the expected
// hidden controls, timers and status bar panels.
TEST_F(LayoutTest, DesignSizeAndHiddenControls) {
    EXPECT_EQ(w->objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(w->width(), px(11535));
    EXPECT_EQ(probe(w).ScaleWidth(), 11535);
    EXPECT_EQ(probe(w).ScaleHeight(), 7560);
    EXPECT_EQ(probe(w).LastScaleWidth, 11535);
    EXPECT_EQ(probe(w).LastScaleHeight, 7560);
    showAtDesign();
    EXPECT_EQ(probe(w).ScaleHeight(), 7560);
    // 480 twips give a top of 32 px, and 11535 x 6855 twips give 769 x 457 px.
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->geometry(), QRect(0, 32, 769, 457));

    // These helpers exist on the window but must start hidden.
    for (const char *hidden : {"List1", "rtfText2", "rtfText3", "rtfText4", "picContainer"}) {
        QWidget *c = control(hidden);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isHidden()) << hidden;
    }
    EXPECT_TRUE(test::child<RichBox>(w, "rtfText")->isVisible());
    // rtfText2 is hidden but must still be a RichBox.
    EXPECT_NE(qobject_cast<RichBox *>(test::child<RichBox>(w, "rtfText2")), nullptr);

    // At design time tmrCalc is already running with a 1000 ms interval, while tmrLoad is set to
    // 100 ms but not started.
    auto *tmrCalc = control<QTimer>("tmrCalc");
    auto *tmrLoad = control<QTimer>("tmrLoad");
    EXPECT_EQ(tmrCalc->interval(), 1000);
    EXPECT_TRUE(tmrCalc->isActive());
    EXPECT_EQ(tmrLoad->interval(), 100);
    EXPECT_FALSE(tmrLoad->isActive());
    EXPECT_NE(w->findChild<CommonDialog *>(QStringLiteral("CommonDialog1")), nullptr);

    // Panels are numbered from 1; with three panels, asking for panel 4 throws AppError.
    ASSERT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelCount(), 3);
    EXPECT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelText(1), QStringLiteral("Dateiname"));
    EXPECT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelText(2), QStringLiteral("FEST"));
    EXPECT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelText(3), QStringLiteral("NUM"));
    test::child<StatusBar>(w, "StatusBar1")->setPanelToolTip(1, QStringLiteral("C:/a.rtf"));
    EXPECT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelToolTip(1), QStringLiteral("C:/a.rtf"));
    EXPECT_THROW(test::child<StatusBar>(w, "StatusBar1")->panelText(4), AppError);
    EXPECT_EQ(w->statusBar(), test::child<StatusBar>(w, "StatusBar1"));
}

// One control's expected caption and tooltip; a null pointer leaves that part unchecked, while an
// empty string requires an empty text.
struct TextCase {
    const char *name;
    const char *text;    // caption or text (nullptr: not checked)
    const char *tooltip; // nullptr: not checked
};

const TextCase kTexts[] = {
    {"cmdNew", nullptr, "Neu"},
    {"cmdOpen", nullptr, "Öffnen"},
    {"cmdSave", nullptr, "Speichern"},
    {"cmdPrint", nullptr, "Drucken"},
    {"cmdCut", nullptr, "Ausschneiden"},
    {"cmdCopy", nullptr, "Kopieren"},
    {"cmdPaste", nullptr, "Einfügen"},
    {"cmdUndo", nullptr, "Rückgängig"},
    {"cmdFontMenu", nullptr, "Schriftart ändern"},
    {"cmdbold", nullptr, "Fett"},
    {"cmdKursiv", nullptr, "Kursiv"},
    {"cmdUnterstrichen", nullptr, "Unterstrichen"},
    {"cmdLeft", nullptr, "Links ausrichten"},
    {"cmdCenter", nullptr, "Zentriert"},
    {"cmdRight", nullptr, "Rechts ausrichten"},
    {"cmdSpellcheck", nullptr, "Rechtschreibprüfung"},
    {"cmdKalender", nullptr, "Terminplaner"},
    {"cmdCalculator", nullptr, "Taschenrechner"},
    {"cmdOptions", nullptr, "Einstellungen"},
    {"cmdAbout", nullptr, "Über"},
    {"cmdExit", nullptr, "Beenden"},
    {"fraBuchstaben", "Zeichengröße auswählen   -   Texteingabe", nullptr},
    {"cboBuchstabenhöhe", nullptr, "Zeichenhöhe wählen"},
    {"cmdCopyAllToClipboard", "Text in die Zwischenablage kopieren",
     "Kopiert den gesamten Inhalt des Textfensters in die Zwischenablage"},
    {"fraCalc", "Rechner", nullptr},
    {"cboCalc", nullptr, "Übertragen Nettopreise"},
    {"cmdAdd", "+", "Gesamtnettosumme in Rechner übernehmen"},
    {"cmdSub", "-", "Markierte Summe aus Rechner entfernen"},
    {"cmdClear", "Add. zum Preis", "Addiert markierte Summen zum Gesamtnettopreis"},
    {"fraAufpreiseProzent", "Aufpreis - Rabatt in %", "Aufpreis - Rabatt in %"},
    {"fraAufpreiseDM", "Aufpreis - Rabatt in EURO", "Aufpreise - Rabatt in EURO"},
    {"fraExtra", "", nullptr},
    {"txtStück", "1", "Hier die Stückzahlen eintragen"},
    {"cboAufpreis", nullptr, "Hier sind Ihre festen Aufpreise eingetragen"},
    {"cboRabatt", nullptr, "Hier sind Ihre festen Rabatte eingetragen"},
    {"fraInfo", "Zusätzliche Informationen", nullptr},
    {"lblNettoDM", "Gesamtpreis netto", nullptr},
    {"lblPreisNettoGesamt", "0.00 EUR", nullptr},
    {"lblMwstG1", "Mwst.", nullptr},
    {"lblMwstG", "0.00 EUR", nullptr},
    {"lblBruttoDM", "Gesamtpreis brutto", nullptr},
    {"lblBruttoGesamt", "0.00 EUR", nullptr},
    {"Image1", nullptr, "Timer aktiv"},
    {"lblFontAtt", nullptr, "Zeigt die verwendete Schriftart, deren Punktgröße und Attribute an"},
    {"cmdNotiz", nullptr, "Text in Container"},
    {"cmdContainerLook", nullptr, "Container einsehen"},
    {"lblRCalc", "0.00 EUR", nullptr},
    {"cmdDestroy", "C", "Alle Werte aus Rechner löschen"},
    {"cmdLöschen", "Alter Preis", "Nettopreis ohne Summen aus Rechner anzeigen"},
    {"txtAddPerHand", "0", "Manuell in Rechnerliste einfügen"},
    {"cmdAddPerHand", "Hinzufügen", "Hinzufügen eines per Hand eingegeben Wertes zum Rechner"},
    {"lblStück", "Stückzahl", nullptr},
    {"cmdAufpreisListe", "Feste Aufpreise", "Auswahlmenü Aufpreise"},
    {"lblcboChange1", "1", "Berechnungsreihenfolge"},
    {"cmdRabatteListe", "Feste Rabatte", "Auswahlmenü Rabatte"},
    {"lblcboChange2", "2", "Berechnungsreihenfolge"},
    {"lblProzent", "Aufpreis:", nullptr},
    {"txtProzent", "0.00", nullptr},
    {"lblProz1", "%", nullptr},
    {"lblRabatt", "Rabatt:", nullptr},
    {"txtRabatt", "0.00", "Rabatt in %"},
    {"lblProz2", "%", nullptr},
    {"lblAufpreisDM", "Aufpreis:", nullptr},
    {"txtProzentDM", "0.00", "Aufpreis in EURO"},
    {"lblDM", "EUR", nullptr},
    {"lblRabattDM", "Rabatt:", nullptr},
    {"txtRabattDM", "0.00", "Rabatt in EURO"},
    {"lblDM2", "EUR", nullptr},
    {"lblTL", "Textlänge in Zeichen:", nullptr},
    {"lblTextlenBox", "0", nullptr},
    {"lblTH", "Texthöhe in", nullptr},
    {"lbltexthöhe", "0", nullptr},
    {"lblEinzelp", "Einzelp. p. Zeichen netto:", nullptr},
    {"lblEinzelpreisZeichen", "0.00 EUR", nullptr},
    {"Label1", "Einzelp. p. Zeichen brutto:", nullptr},
    {"lblEinzelBrutto", "0.00 EUR", nullptr},
    {"lblNettop", "Nettopreis:", nullptr},
    {"lblPreisNetto", "0.00 EUR", nullptr},
    {"lblNettoptxt", "Nettopreis p. Stk.:", nullptr},
    {"lblStückp", "0.00 EUR", nullptr},
    {"lblAufRab", "Aufpreis/Rabatt +/-:", nullptr},
    {"lblAufpreisSolo", "0.00 EUR", nullptr},
    {"lblNettogesP", "Nettopreis Gesamt:", nullptr},
    {"lblPNettoAuf", "0.00 EUR", nullptr},
    {"lblMwstAnt", "Mwst. Anteil:", nullptr},
    {"lblMwstAnteil", "0.00 EUR", nullptr},
    {"lblMwstDM", "Mwst. in %:", nullptr},
    {"lblMwstSatz", "0", nullptr},
    {"lblNPEuro", "Nettopreis in DM:", nullptr},
    {"lblEURO", "0.00 DM", nullptr},
    {"lblNPEBrutto", "Bruttopreis in DM:", nullptr},
    {"lblEURObrutto", "0.00 DM", nullptr},
};

// Reads a control's visible text according to its class. A control of any other class yields a
// placeholder that can match no expected text, so it fails visibly.
QString textOf(QWidget *c) {
    if (auto *l = qobject_cast<QLabel *>(c))
        return l->text();
    if (auto *b = qobject_cast<QPushButton *>(c))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text();
    if (auto *g = qobject_cast<QGroupBox *>(c))
        return g->title();
    return QStringLiteral("<no text>");
}

// Every control in kTexts must carry its design caption and tooltip, and the number boxes must
// have their design length limits and alignment.
TEST_F(LayoutTest, CaptionsAndTooltips) {
    for (const TextCase &t : kTexts) {
        SCOPED_TRACE(t.name);
        QWidget *c = control(t.name);
        ASSERT_NE(c, nullptr);
        if (t.text) {
            EXPECT_EQ(textOf(c), QString::fromUtf8(t.text));
        }
        if (t.tooltip) {
            EXPECT_EQ(c->toolTip(), QString::fromUtf8(t.tooltip));
        }
    }
    // Limits and alignment of the number boxes.
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->maxLength(), 8);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtAddPerHand")->maxLength(), 8);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtRabatt")->maxLength(), 8);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->maxLength(), 8);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtRabattDM")->maxLength(), 8);
    // txtProzent has no design limit, so it is only required to allow more than the 8 characters
    // the other boxes take.
    EXPECT_GT(test::child<NumberEdit>(w, "txtProzent")->maxLength(), 8); // no limit
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtStück")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtAddPerHand")->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(test::child<QComboBox>(w, "cboAufpreis")->isEditable());
    EXPECT_FALSE(test::child<QComboBox>(w, "cboRabatt")->isEditable());
}

// The totals on the bottom bar are green, bold and transparent. Their captions are underlined and
// their values are 13.5 pt. The discount boxes and some markers are red.
TEST_F(LayoutTest, Colours) {
    const QColor green(0, 0xC0, 0), red(0xFF, 0, 0);
    for (QLabel *l :
         {test::child<QLabel>(w, "lblNettoDM"), test::child<QLabel>(w, "lblPreisNettoGesamt"),
          test::child<QLabel>(w, "lblMwstG1"), test::child<QLabel>(w, "lblMwstG"),
          test::child<QLabel>(w, "lblBruttoDM"), test::child<QLabel>(w, "lblBruttoGesamt")}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(l->palette().color(QPalette::WindowText), green);
        EXPECT_TRUE(l->font().bold());
        // Without a filled background, the shape's dark fill shows behind the labels.
        EXPECT_FALSE(l->autoFillBackground()); // transparent on the bar
    }
    for (QLabel *l : {test::child<QLabel>(w, "lblNettoDM"), test::child<QLabel>(w, "lblMwstG1"),
                      test::child<QLabel>(w, "lblBruttoDM")})
        EXPECT_TRUE(l->font().underline());
    for (QLabel *l :
         {test::child<QLabel>(w, "lblPreisNettoGesamt"), test::child<QLabel>(w, "lblMwstG"),
          test::child<QLabel>(w, "lblBruttoGesamt")})
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 13.5);
    // The shape keeps its colour in the program's own format. Here 0x400000, converted by
    // programColor, becomes blue 0x40, so the high byte of the stored value is blue.
    EXPECT_EQ(test::child<ShapeBox>(w, "Shape1")->fillColor(), 0x400000);
    EXPECT_EQ(programColor(test::child<ShapeBox>(w, "Shape1")->fillColor()), QColor(0, 0, 0x40));
    for (QWidget *c : {static_cast<QWidget *>(test::child<NumberEdit>(w, "txtRabatt")),
                       static_cast<QWidget *>(test::child<NumberEdit>(w, "txtRabattDM"))})
        EXPECT_EQ(c->palette().color(QPalette::Text), red);
    for (QLabel *l :
         {test::child<QLabel>(w, "lblProz2"), test::child<QLabel>(w, "lblDM2"),
          test::child<QLabel>(w, "lblcboChange1"), test::child<QLabel>(w, "lblcboChange2")})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), red);
    EXPECT_TRUE(test::child<QLabel>(w, "lblcboChange1")->font().bold());
    // lblProz1 is not among the red markers; it must match the colour of the plain caption
    // lblProzent.
    EXPECT_EQ(test::child<QLabel>(w, "lblProz1")->palette().color(QPalette::WindowText),
              test::child<QLabel>(w, "lblProzent")->palette().color(QPalette::WindowText));
}

// One menu item: the menu holding it, its caption ("-" for a separator), its shortcut text (empty
// for none) and whether it is enabled at design time.
struct MenuCase {
    const char *name;
    const char *menu;
    const char *caption; // "-" for a separator
    const char *shortcut;
    bool enabled;
};

// The order of the rows is the expected order of the items within each menu.
const MenuCase kMenu[] = {
    {"mnuNeu", "mnuDatei", "&Neu", "Ctrl+N", true},
    {"mnuOpen", "mnuDatei", "Ö&ffnen", "Ctrl+O", true},
    {"mnuSave", "mnuDatei", "&Speichern", "Ctrl+S", false},
    {"mnuSpace11111", "mnuDatei", "-", "", true},
    {"mnuPrint", "mnuDatei", "&Drucken", "Ctrl+D", true},
    {"mnuPrinterConfig", "mnuDatei", "D&ruckereinrichtung", "", true},
    {"mnuSpace1", "mnuDatei", "-", "", true},
    {"mnuBackup", "mnuDatei", "Daten Sichern/Wiederherstellen", "F12", true},
    {"mnuSpace111", "mnuDatei", "-", "", true},
    {"mnuEnd", "mnuDatei", "&Beenden", "Ctrl+B", true},
    {"mnuLastFile", "mnuDatei", "", "", true},
    {"mnuUndo", "mnuBearbeiten", "&Rückgängig", "Ctrl+U", true},
    {"mnuRedo", "mnuBearbeiten", "&Wiederholen", "F2", false},
    {"mnuSpace3", "mnuBearbeiten", "-", "", true},
    {"mnuCut", "mnuBearbeiten", "&Ausschneiden", "Ctrl+X", true},
    {"mnuCopy", "mnuBearbeiten", "&Kopieren", "Ctrl+C", true},
    {"mnuPaste", "mnuBearbeiten", "&Einfügen", "Ctrl+V", true},
    {"mnuDelete", "mnuBearbeiten", "&Löschen", "Shift+Del", true},
    {"mnuMarkAll", "mnuBearbeiten", "Alles &markieren", "Ctrl+A", true},
    {"mnuSPace10", "mnuBearbeiten", "-", "", true},
    {"mnuNotiz", "mnuBearbeiten", "Text in Container", "F5", true},
    {"mnuContainerLook", "mnuBearbeiten", "Container einsehen", "F4", true},
    {"mnuContainerClear", "mnuBearbeiten", "Container löschen", "Ctrl+F11", true},
    {"mnuSpace11", "mnuBearbeiten", "-", "", true},
    {"mnuSort", "mnuBearbeiten", "Sor&tieren", "F3", true},
    {"mnuSpace5", "mnuBearbeiten", "-", "", true},
    {"mnuFind", "mnuBearbeiten", "Su&chen", "Ctrl+F", true},
    {"mnuFindAgain", "mnuBearbeiten", "&Weitersuchen", "Ctrl+F2", false},
    {"mnuSpace6", "mnuBearbeiten", "-", "", true},
    {"mnuSpelling", "mnuBearbeiten", "Rechtschreib&prüfung", "Ctrl+P", true},
    {"mnuFontmenu", "mnuBearbeiten", "&Schriftart ändern", "Ctrl+F1", true},
    {"mnuTerminPlaner", "mnuExtra", "&Terminplaner", "F9", true},
    {"mnuCalendar", "mnuExtra", "&Kalender", "Ctrl+K", true},
    {"mnuCalculator", "mnuExtra", "Tasc&henrechner", "Ctrl+T", true},
    {"mnuVollCalc", "mnuExtra", "Rollen&ware kalkulieren", "Ctrl+F3", true},
    {"mnuEinstellungen", "mnuOptions", "E&instellungen", "Ctrl+I", true},
    {"mnuDatabase", "mnuOptions", "Daten&bank bearbeiten", "Ctrl+L", true},
    {"mnuLizenz", "mnuInfo", "&Lizenz", "Ctrl+F5", true},
    {"mnuSpace8", "mnuInfo", "-", "", true},
    {"mnuSysInfo", "mnuInfo", "Syste&minfo", "F11", true},
    {"mnuSpace9", "mnuInfo", "-", "", true},
    {"mnuTDHomePage", "mnuInfo", "Tandrel im WWW", "Ctrl+F8", true},
    {"mnuSPace12", "mnuInfo", "-", "", true},
    {"mnuHelp", "mnuInfo", "&Hilfe", "Ctrl+H", true},
    {"mnuSpace13", "mnuInfo", "-", "", true},
    {"mnuAbout", "mnuInfo", "&Über", "Ctrl+F12", true},
    {"mnuEditDatabase", "mnuEdit", "Bearbeiten", "", true},
    {"mnuCalcAdd", "mnuEditCalc", "Hinzufügen", "", true},
    {"mnuCalcSub", "mnuEditCalc", "Entfernen", "", true},
    {"mnuSpace20", "mnuEditCalc", "-", "", true},
    {"mnuOldPrice", "mnuEditCalc", "Alter Preis", "", true},
    {"mnuCalcAddToPrice", "mnuEditCalc", "Add. zum Preis", "", true},
    {"mnuSpace21", "mnuEditCalc", "-", "", true},
    {"mnuCalcClear", "mnuEditCalc", "Inhalt löschen", "", true},
};

// The menu bar shows five menus with these titles in this order, and there are two popup menus.
// Every item has its caption, shortcut and state, and each menu holds exactly the listed items.
TEST_F(LayoutTest, MenuTreeInOrderWithCaptionsShortcutsAndStates) {
    // Top-level menus: five on the bar in this order, two popups.
    QStringList onBar;
    // Only actions that carry a menu are counted, so any other action on the bar is left out.
    for (QAction *a : w->menuBar()->actions())
        if (a->menu())
            onBar << a->menu()->objectName() + QLatin1Char('=') + a->menu()->title();
    EXPECT_EQ(
        onBar,
        (QStringList{QStringLiteral("mnuDatei=&Datei"), QStringLiteral("mnuBearbeiten=&Bearbeiten"),
                     QStringLiteral("mnuExtra=E&xtras"), QStringLiteral("mnuOptions=&Optionen"),
                     QStringLiteral("mnuInfo=&?")}));
    EXPECT_EQ(test::child<QMenu>(w, "mnuEdit")->title(), QStringLiteral("EditData"));
    EXPECT_EQ(test::child<QMenu>(w, "mnuEditCalc")->title(), QStringLiteral("EditCalc"));

    // Collects the item names of each menu in table order; the comparison afterwards requires
    // exactly these items.
    QMap<QString, QStringList> order;
    for (const MenuCase &m : kMenu) {
        SCOPED_TRACE(m.name);
        QAction *a = action(m.name);
        ASSERT_NE(a, nullptr);
        auto *menu = w->findChild<QMenu *>(QString::fromLatin1(m.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(a));
        if (QString::fromUtf8(m.caption) == QLatin1String("-"))
            EXPECT_TRUE(a->isSeparator());
        else
            EXPECT_EQ(a->text(), QString::fromUtf8(m.caption));
        // An empty shortcut text gives an empty key sequence, so items without a shortcut must
        // really have none.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(m.shortcut)));
        // mnuLastFile is only required to be hidden; its enabled state is not checked.
        if (a != test::child<QAction>(w, "mnuLastFile")) {
            EXPECT_EQ(a->isEnabled(), m.enabled);
        } // hidden: not enabled
        order[QString::fromLatin1(m.menu)] << QString::fromUtf8(m.name);
    }
    // Every menu holds exactly these items, in this order.
    for (auto it = order.cbegin(); it != order.cend(); ++it) {
        // Reads the real items of the menu in order, separators included, and compares them with
        // the collected list.
        QStringList names;
        for (QAction *a : w->findChild<QMenu *>(it.key())->actions())
            names << a->objectName();
        EXPECT_EQ(names, it.value()) << it.key().toStdString();
    }
    EXPECT_FALSE(test::child<QAction>(w, "mnuLastFile")->isVisible());
}

// Ctrl+F1 typed on the active window must trigger the font menu item exactly once; the window is
// shown and activated first, because the shortcut is only handled there.
TEST_F(LayoutTest, ShortcutTriggersItsMenuItem) {
    showAtDesign();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    int fired = 0;
    QObject::connect(test::child<QAction>(w, "mnuFontmenu"), &QAction::triggered, [&] { ++fired; });
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
}

// At design time cmdContainerLook, mnuSave and mnuFindAgain start disabled, while the save button,
// the note button, txtProzent and the text box start enabled.
TEST_F(LayoutTest, DesignEnabledStates) {
    EXPECT_FALSE(test::child<QPushButton>(w, "cmdContainerLook")->isEnabled());
    EXPECT_FALSE(test::child<QAction>(w, "mnuSave")->isEnabled());
    EXPECT_FALSE(test::child<QAction>(w, "mnuFindAgain")->isEnabled());
    for (QWidget *c : {static_cast<QWidget *>(test::child<QPushButton>(w, "cmdSave")),
                       static_cast<QWidget *>(test::child<QPushButton>(w, "cmdNotiz")),
                       static_cast<QWidget *>(test::child<NumberEdit>(w, "txtProzent")),
                       static_cast<QWidget *>(test::child<RichBox>(w, "rtfText"))})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
}

// Grows a shown window to the given client size (below the menu bar).
void resizeClient(frmMain &w, int widthPx, int heightPx) {
    // menuH is the outer height minus the client height in pixels, with ScaleHeight in twips
    // divided by 15. At design that is the height minus 7560 / 15 = 504 px, so the client area is
    // heightPx after the resize.
    const int menuH = w.height() - int(probe(w).ScaleHeight() / 15);
    w.resize(widthPx, heightPx + menuH);
    QCoreApplication::processEvents();
}

// ResizeAllTo scales every control to a new size in twips. Places and widths always scale, but
// only some kinds of control also scale their height.
TEST_F(LayoutTest, ResizeAllScalesPlacesAndHeightsByKind) {
    showAtDesign();
    // 1.5 x wider, 2 x higher.
    probe(w).ResizeAllTo(11535 * 1.5, 7560 * 2.0);
    EXPECT_EQ(probe(w).LastScaleWidth, 17303);
    EXPECT_EQ(probe(w).LastScaleHeight, 15120);
    struct Expect {
        QWidget *c;
        int l, t, wd, h;
    };
    // Worked example for cboBuchstabenhöhe at 240, 225, 1935, 2985 twips, which is 16, 15, 129,
    // 199 px. Left 16 * 1.5 = 24, top 15 * 2 = 30, width 129 * 1.5 = 193.5, rounded to 194, and
    // height 199 * 2 = 398. cmdNew at 8, 3, 25 x 25 px becomes 12, 6, 38 x 25, keeping its height.
    const Expect cases[] = {
        // list box, frame, picture box, rich-text box, image, shape grow in height
        {test::child<LetterHeightList>(w, "cboBuchstabenhöhe"), 24, 30, 194, 398},
        {test::child<QGroupBox>(w, "fraBuchstaben"), 12, 0, 962, 498},
        {test::child<QWidget>(w, "Picture1"), 0, 64, 1154, 914},
        {test::child<RichBox>(w, "rtfText"), 240, 30, 722, 400},
        {test::child<ShapeBox>(w, "Shape1"), 12, 816, 1127, 82},
        // text box, combo box, button and label keep theirs, and so do the
        // toggles of the toolbar row
        {test::child<ImageBox>(w, "cmdbold"), 384, 6, 36, 25},
        {test::child<NumberEdit>(w, "txtStück"), 992, 574, 138, 17},
        {test::child<QComboBox>(w, "cboAufpreis"), 992, 656, 117, 21},
        {test::child<QPushButton>(w, "cmdCopyAllToClipboard"), 660, 448, 303, 17},
        {test::child<QLabel>(w, "lblRCalc"), 11, 198, 134, 17},
        {test::child<QPushButton>(w, "cmdNew"), 12, 6, 38, 25},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(e.c->objectName().toStdString());
        EXPECT_EQ(e.c->geometry(), QRect(e.l, e.t, e.wd, e.h));
    }
    // Hidden controls are scaled too.
    EXPECT_EQ(test::child<QListWidget>(w, "List1")->geometry(), QRect(12, 16, 122, 60));
}

// A real resize to a 1000 x 700 client area sets the scale to 15000 x 10500 twips, which is 1000
// and 700 times 15. Picture1 keeps its top at 32 and fills the width, and the controls scale with
// the window. Resizing back to 769 x 504 restores the design places to within a pixel.
TEST_F(LayoutTest, ResizeEventScalesAndKeepsPicture1InANormalWindow) {
    showAtDesign();
    resizeClient(*w, 1000, 700);
    EXPECT_EQ(probe(w).LastScaleWidth, 15000);
    EXPECT_EQ(probe(w).LastScaleHeight, 10500);
    // Widths and places follow the window; Picture1 keeps its top and grows
    // with the controls it holds.
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->geometry().topLeft(), QPoint(0, 32));
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->width(), 1000);
    // Picture1's height follows its contents, so it is allowed two pixels either side of the
    // design height 457 scaled by 700 / 504.
    EXPECT_NEAR(test::child<QWidget>(w, "Picture1")->height(), qRound(457 * 700 / 504.0), 2);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->x(), qRound(160 * 1000 / 769.0));
    EXPECT_EQ(test::child<QPushButton>(w, "cmdExit")->x(), qRound(736 * 1000 / 769.0));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->height(), 17);
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->height(),
              qRound(199 * 700 / 504.0));
    // And back to the design size: every control returns to (about) its place.
    resizeClient(*w, 769, 504);
    // Picture1 is back exactly at its design rectangle, while scaled controls may differ by one
    // pixel from rounding.
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->geometry(), QRect(0, 32, 769, 457));
    EXPECT_NEAR(test::child<RichBox>(w, "rtfText")->x(), 160, 1);
    EXPECT_NEAR(test::child<RichBox>(w, "rtfText")->width(), 481, 1);
    EXPECT_NEAR(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->height(), 199, 1);
}

// Whatever size the user gives the window, every shown control lies inside
// the window's client area (above the status bar) and inside the control that
// holds it, so nothing is cut off.
TEST_F(LayoutTest, EveryControlStaysInsideTheWindowAtEverySize) {
    showAtDesign();
    // The sizes grow, shrink, change only one side and come back to earlier sizes, so a layout
    // that drifts over repeated resizes would show.
    const QSize sizes[] = {{1000, 700}, {769, 504},  {1400, 1000}, {800, 1100},
                           {1600, 504}, {1000, 700}, {1920, 1200}, {769, 504}};
    for (const QSize &size : sizes) {
        resizeClient(*w, size.width(), size.height());
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        QWidget *client = w->centralWidget();
        const QRect area = client->rect();
        for (QWidget *c : w->findChildren<QWidget *>()) {
            // Only widgets that carry the brivexKind property and are visible within the window
            // are checked; Qt's inner parts and hidden helpers are skipped.
            if (!c->property("brivexKind").isValid() || !c->isVisibleTo(w.get()))
                continue;
            // The borderless work area itself may reach under the status bar
            // by its empty lower margin, as designed; what it holds may not.
            if (c == test::child<QWidget>(w, "Picture1"))
                continue;
            const QRect inParent = c->geometry();
            EXPECT_TRUE(c->parentWidget()->rect().contains(inParent))
                << c->objectName().toStdString() << " outside "
                << c->parentWidget()->objectName().toStdString();
            // The control's rectangle is mapped into the central widget, so it must lie inside the
            // client area itself and not just inside its own parent.
            const QRect inClient(c->mapTo(client, QPoint(0, 0)), c->size());
            EXPECT_TRUE(area.contains(inClient))
                << c->objectName().toStdString() << " outside the window";
        }
    }
}

// One size, one layout: a drag in 2-pixel steps ends with every control where
// one direct resize puts it, and a drag back ends at the design places. The
// toggles of the toolbar row stay in that row above the work area.
TEST_F(LayoutTest, TheLayoutAtASizeIsTheSameHoweverTheWindowGotThere) {
    showAtDesign();
    // Snapshot of the geometry of each widget carrying brivexKind, keyed by objectName.
    auto places = [&] {
        QMap<QString, QRect> m;
        for (QWidget *c : w->findChildren<QWidget *>())
            if (c->property("brivexKind").isValid())
                m[c->objectName()] = c->geometry();
        return m;
    };
    auto expectSame = [](const QMap<QString, QRect> &got, const QMap<QString, QRect> &want) {
        ASSERT_EQ(got.size(), want.size());
        for (auto it = want.begin(); it != want.end(); ++it)
            EXPECT_EQ(got.value(it.key()), it.value()) << it.key().toStdString();
    };
    // Moves each side 2 px at a time towards the target and never past it, handling events after
    // every step. For example, a width of 769 going to 1270 needs 251 steps, the last being 1 px.
    auto dragTo = [&](QSize to) {
        QSize s = w->size();
        while (s != to) {
            auto step = [](int from, int target) {
                return from < target ? std::min(from + 2, target) : std::max(from - 2, target);
            };
            s = QSize(step(s.width(), to.width()), step(s.height(), to.height()));
            w->resize(s);
            QCoreApplication::processEvents();
        }
    };
    // The design size and layout are stored before any resize, for the final drag back.
    const QSize design = w->size();
    const QMap<QString, QRect> atDesign = places();
    const QSize target(1270, 990);

    dragTo(target);
    ASSERT_EQ(w->size(), target);
    const QMap<QString, QRect> dragged = places();
    // After the drag, the bold, italic and underline toggles keep cmdNew's height and still end
    // above the top of Picture1.
    for (QWidget *toggle : std::initializer_list<QWidget *>{
             test::child<ImageBox>(w, "cmdbold"), test::child<ImageBox>(w, "cmdKursiv"),
             test::child<ImageBox>(w, "cmdUnterstrichen")}) {
        SCOPED_TRACE(toggle->objectName().toStdString());
        EXPECT_EQ(toggle->height(), test::child<QPushButton>(w, "cmdNew")->height());
        EXPECT_LE(toggle->geometry().bottom(), test::child<QWidget>(w, "Picture1")->y());
    }

    // A direct jump from the design size to the target must give exactly the layout the drag gave.
    w->resize(design);
    QCoreApplication::processEvents();
    w->resize(target);
    QCoreApplication::processEvents();
    expectSame(places(), dragged);

    // Dragging back to the design size must restore every control exactly, not just approximately.
    dragTo(design);
    expectSame(places(), atDesign);
}

TEST_F(LayoutTest, WindowDoesNotShrinkBelowTheDesignSize) {
    showAtDesign();
    const QSize design = w->size();
    // The minimum size is the design size, so a request for 500 x 300 is held at the design size.
    // The scale stays at 11535 and rtfText stays at 2400, 225, 7215 x 3000 twips, which is 160,
    // 15, 481 x 200 px.
    EXPECT_EQ(w->minimumSize(), design);
    w->resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), design);
    EXPECT_EQ(probe(w).LastScaleWidth, 11535);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->geometry(), QRect(160, 15, 481, 200));
}

TEST_F(LayoutTest, MinimiseAndRestoreKeepEveryControl) {
    showAtDesign();
    resizeClient(*w, 900, 600);
    QMap<QString, QRect> before;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->property("brivexKind").isValid())
            before[c->objectName()] = c->geometry();
    // More than 100 tracked controls, so a broken lookup cannot pass the test with an empty
    // snapshot.
    ASSERT_GT(before.size(), 100);

    w->showMinimized();
    QCoreApplication::processEvents();
    // A minimised window may report an empty client area.
    probe(w).ResizeAllTo(0, 0);
    probe(w).ResizeAll(w.get());
    probe(w).Form_Resize();
    w->showNormal();
    QCoreApplication::processEvents();
    probe(w).Form_Resize();

    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (c->property("brivexKind").isValid()) {
            EXPECT_EQ(c->geometry(), before.value(c->objectName()))
                << c->objectName().toStdString();
        }
    }
    // The scale is that of the 900 px client area again: 900 * 15 = 13500.
    EXPECT_EQ(probe(w).LastScaleWidth, 13500);
}

TEST_F(LayoutTest, MaximisedWindowCentresTheWorkArea) {
    showAtDesign();
    w->showMaximized();
    test::waitForWindowGeometry(w.get());
    // Skipped where the platform does not maximise the window.
    if (!w->isMaximized())
        GTEST_SKIP() << "platform cannot maximise";
    const QRect outer = w->frameGeometry();
    const QPoint origin = w->screen()->availableGeometry().topLeft();
    // Expected in twips: half of the space the frame leaves around Picture1, plus the frame's
    // offset from the screen's available area. The top also subtracts 250 twips. Both are then
    // converted with twipsToPixels.
    const double left =
        (outer.width() * 15.0 - test::child<QWidget>(w, "Picture1")->width() * 15.0) / 2 +
        (outer.x() - origin.x()) * 15.0;
    const double top =
        (outer.height() * 15.0 - test::child<QWidget>(w, "Picture1")->height() * 15.0) / 2 +
        (outer.y() - origin.y()) * 15.0 - 250;
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->x(), twipsToPixels(left));
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->y(), twipsToPixels(top));
    // Back to normal: Picture1 at 0, 480 with its design height.
    w->showNormal();
    test::waitForWindowGeometry(w.get());
    // After the window returns to normal, Picture1 is back at its design top of 32 px and design
    // height of 457 px.
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->y(), 32);
    EXPECT_EQ(test::child<QWidget>(w, "Picture1")->height(), 457);
}

// --- launchers -------------------------------------------------------------

TEST_F(LayoutTest, HelpOpensTheGermanGuideInTheProgramFolder) {
    // Help opens the guide in the program folder, and the home page item opens an https address,
    // with no message box on either path.
    test::child<QAction>(w, "mnuHelp")->trigger();
    ASSERT_EQ(desktop::openedUrls().size(), 1);
    EXPECT_EQ(desktop::openedUrls().first(), env.file(QStringLiteral("Anleitung.mht")));
    test::child<QAction>(w, "mnuTDHomePage")->trigger();
    ASSERT_EQ(desktop::openedUrls().size(), 2);
    EXPECT_TRUE(desktop::openedUrls().last().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// Printer setup calls the dialog with flag value 64. A cancel shows nothing and writes no
// Error.log, and a chosen PDF target becomes the program's printer output.
TEST_F(LayoutTest, PrinterSetUpUsesFlags64AndACancelIsSilent) {
    CommonDialog::printerDialogCalls().clear();
    // With CancelError set, a cancel comes back as an error, which the printer setup must handle
    // without showing a box or logging.
    test::child<CommonDialog>(w, "CommonDialog1")->CancelError = true;
    // An empty script answer stands for the user pressing Cancel.
    Printer::scriptSetupDialog(QString()); // Cancel
    test::child<QAction>(w, "mnuPrinterConfig")->trigger();
    ASSERT_EQ(CommonDialog::printerDialogCalls().size(), 1u);
    EXPECT_EQ(CommonDialog::printerDialogCalls()[0], 64);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("Error.log"))));
    // A choice there becomes the program's printer.
    Printer::scriptSetupDialog(QStringLiteral("pdf:") + env.file(QStringLiteral("a.pdf")));
    test::child<QAction>(w, "mnuPrinterConfig")->trigger();
    EXPECT_EQ(Printer::outputPdf(), env.file(QStringLiteral("a.pdf")));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// A total on the bottom bar grows to fit a longer text without moving its top-left corner, while a
// bordered value label keeps its design width.
TEST_F(LayoutTest, TotalsSizeThemselvesToTheirText) {
    showAtDesign();
    const QPoint at = test::child<QLabel>(w, "lblPreisNettoGesamt")->pos();
    const int before = test::child<QLabel>(w, "lblPreisNettoGesamt")->width();
    test::child<QLabel>(w, "lblPreisNettoGesamt")->setText(QStringLiteral("123456,78 EUR"));
    QCoreApplication::processEvents();
    EXPECT_GT(test::child<QLabel>(w, "lblPreisNettoGesamt")->width(), before);
    EXPECT_GE(test::child<QLabel>(w, "lblPreisNettoGesamt")->width(),
              test::child<QLabel>(w, "lblPreisNettoGesamt")->sizeHint().width());
    // The label keeps its position, so it grows only to the right and down.
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->pos(), at);
    // Bordered value labels keep their design width.
    test::child<QLabel>(w, "lblPreisNetto")->setText(QStringLiteral("123456,78 EUR"));
    QCoreApplication::processEvents();
    // 1425 twips is 95 px, the design width of the bordered value label.
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->width(), px(1425));
}

// A panel's new text repaints that panel; the bar is laid out anew only when
// the text needs another width.
TEST_F(LayoutTest, APanelTextLaysTheBarOutOnlyForAnotherWidth) {
    showAtDesign();
    // Counts the layout requests that reach the status bar and passes every event on unchanged.
    struct LayoutCount : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            n += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    // The second panel is watched for changes to its size and position.
    StatusPanel *p2 = test::child<StatusBar>(w, "StatusBar1")->panel(2);
    const QRect before = p2->geometry();
    test::child<StatusBar>(w, "StatusBar1")->installEventFilter(&requests);
    test::child<StatusBar>(w, "StatusBar1")
        ->setPanelText(2, QStringLiteral("Arial / Ze, Pos: 12, 345"));
    QCoreApplication::processEvents();
    // A text that fits the panel's current width causes no layout request and leaves the panel
    // where it was.
    EXPECT_EQ(requests.n, 0);
    EXPECT_EQ(p2->geometry(), before);
    EXPECT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelText(2),
              QStringLiteral("Arial / Ze, Pos: 12, 345"));

    // Too wide for the panel, so the bar must be laid out again.
    const QString wide =
        QStringLiteral("Liberation Sans Narrow Condensed / Ze, Pos: 123456, 7654321");
    test::child<StatusBar>(w, "StatusBar1")->setPanelText(2, wide);
    QCoreApplication::processEvents();
    EXPECT_GT(requests.n, 0);
    // After the new layout, the panel shows the whole wide text and still ends inside the bar.
    EXPECT_GE(p2->contentsRect().width(), p2->fontMetrics().horizontalAdvance(wide));
    EXPECT_LE(p2->geometry().right() + 1, test::child<StatusBar>(w, "StatusBar1")->width());
    // Removed before requests goes out of scope at the end of the test.
    test::child<StatusBar>(w, "StatusBar1")->removeEventFilter(&requests);
}

// Whichever texts follow each other, a panel's size hint is the one a panel
// given that text at once would have (short texts that fit its least width
// are not measured).
TEST(StatusPanelHint, EveryTextGivesTheHintOfAFreshPanel) {
    // Short, long, accented, CJK, tab and one-character texts, in an order that alternates between
    // widening and narrowing the panel.
    const QString texts[] = {QStringLiteral("Arial / Ze, Pos: 1, 1"),
                             QStringLiteral("Arial / Ze, Pos: 12, 345"),
                             QStringLiteral("Times New Roman / Ze, Pos: 9999, 99999999"),
                             QStringLiteral("Arial / Ze, Pos: 2, 2"),
                             QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
                             QStringLiteral("Ärial ß / Ze, Pos: 3, 4"),
                             QStringLiteral("\u6f22\u5b57 / Ze, Pos: 5, 6"),
                             QStringLiteral("Tab\there"),
                             QStringLiteral("x")};
    // Both panels get the same least width of 230, so any difference between their hints can only
    // come from the text.
    StatusPanel panel(QStringLiteral("FEST"));
    panel.setMinimumWidth(230);
    for (const QString &t : texts) {
        panel.setText(t);
        StatusPanel fresh(t);
        fresh.setMinimumWidth(230);
        // The reused panel must give the same hint as a fresh one, so no earlier text's
        // measurement may carry over.
        EXPECT_EQ(panel.sizeHint(), fresh.sizeHint()) << t.toStdString();
    }
}
} // namespace

namespace {
// Key preview: a key released in any control of the window recalculates.
TEST_F(LayoutTest, KeyReleaseAnywhereOnTheWindowRecalculates) {
    // A key released in any control of the window recalculates the text length shown in
    // lblTextlenBox, while a key released in another window does not.
    showAtDesign();
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("ABCD"));
    // A placeholder that no calculation produces, so the 4 that follows proves that a
    // recalculation ran.
    test::child<QLabel>(w, "lblTextlenBox")->setText(QStringLiteral("-"));
    QTest::keyRelease(test::child<NumberEdit>(w, "txtStück"), Qt::Key_5);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("4"));
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    QTest::keyRelease(test::child<LetterHeightList>(w, "cboBuchstabenhöhe"), Qt::Key_Down);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("2"));
    // A key of another window does not.
    QWidget other;
    // After text is set to six characters, a key in the separate window must leave the shown
    // length at 2.
    other.show();
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("ABCDEF"));
    QTest::keyRelease(&other, Qt::Key_A);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("2"));
}
} // namespace
