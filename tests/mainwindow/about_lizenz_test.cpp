// The about box and the agreement viewer.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "foundation/frmAbout.h"
#include "mainwindow/frmLizenz.h"
#include "platform/DesktopOpen.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"
#include "platform/RichBox.h"
#include "support/PdfTools.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace brivex;
using namespace brivex::test;

namespace {
class WindowsTest : public BrivexTest {};
} // namespace

TEST_F(WindowsTest, AboutBoxShowsVersionAndBuildAndOpensTheTwoPages) {
    frmAbout box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 30000));
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version 1.4 Build 321"));
    QLabel *build = box.findChild<QLabel *>(QStringLiteral("lblBuild"));
    EXPECT_EQ(build->text(), QStringLiteral("1.4.321.2008-01-09"));
    EXPECT_FALSE(build->isEnabled());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Über"));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    // The whole version line is visible (the label is sized to its text).
    QLabel *version = box.findChild<QLabel *>(QStringLiteral("lblVersion"));
    EXPECT_GE(version->width(), version->fontMetrics().horizontalAdvance(version->text()));

    QLabel *web = box.findChild<QLabel *>(QStringLiteral("Label9"));
    // The maker's web page is the one the main window's home-page command opens.
    EXPECT_EQ(frmAbout::makerWebAddress(), QStringLiteral("https://www.tandrel.example/"));
    EXPECT_EQ(web->text(), QStringLiteral("www.tandrel.example"));
    EXPECT_EQ(web->toolTip(),
              QStringLiteral("Hersteller-Homepage: ") + frmAbout::makerWebAddress());
    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(box.findChild<QLabel *>(QStringLiteral("Label1")), Qt::LeftButton);
    EXPECT_EQ(desktop::openedUrls(),
              QStringList({frmAbout::makerWebAddress(), frmAbout::directionsAddress()}));

    QPushButton *ok = box.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Zurück zum Programm"));
    EXPECT_TRUE(ok->isDefault());
    if (!qEnvironmentVariableIsEmpty("BRIVEX_KEEP_SHOTS"))
        box.grab().save(qEnvironmentVariable("BRIVEX_KEEP_SHOTS") +
                        QStringLiteral("/frmAbout.png"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// Nothing the user does in the viewer changes the agreement: typing,
// Delete, Backspace, Cut, Paste, by keys or through the box's commands.
TEST_F(WindowsTest, AgreementCannotBeChanged) {
    frmLizenz viewer;
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer, 30000));
    RichBox *box = viewer.findChild<RichBox *>(QStringLiteral("rtfLizenz"));
    ASSERT_TRUE(box);
    if (!qEnvironmentVariableIsEmpty("BRIVEX_KEEP_SHOTS"))
        viewer.grab().save(qEnvironmentVariable("BRIVEX_KEEP_SHOTS") +
                           QStringLiteral("/frmLizenz.png"));
    const QString text = box->Text();
    ASSERT_TRUE(text.contains(QStringLiteral("Endbenutzer-Lizenzvertrag für Brivex")));
    ASSERT_TRUE(text.contains(QStringLiteral("§ 6 Haftung")));
    const quint64 revision = box->revision();
    box->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("EINGEFÜGT"));

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Key keys[] = {{Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier},
                        {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
                        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
                        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Z, Qt::ControlModifier}};
    for (bool selected : {true, false}) {
        for (const Key &k : keys) {
            box->select(selected ? 0 : 10, selected ? 40 : 0);
            QTest::keyClick(box, k.key, k.mods);
            EXPECT_EQ(box->Text(), text) << "key " << k.key << " mods " << int(k.mods);
        }
        typeText(box, QStringLiteral("abcü"));
    }
    // The commands that reach the box from outside the keyboard.
    box->select(0, 30);
    box->cut();
    box->paste();
    box->Paste();
    auto *drop = new QMimeData;
    drop->setText(QStringLiteral("FALLEN GELASSEN"));
    QDropEvent dropEvent(QPointF(20, 20), Qt::CopyAction, drop, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &dropEvent);
    delete drop;
    // Its context menu offers no command that changes the text.
    std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList offered;
    for (QAction *a : menu->actions())
        if (a->isEnabled() && a->isVisible() && !a->objectName().isEmpty())
            offered << a->objectName();
    EXPECT_TRUE(offered.contains(QStringLiteral("edit-copy")))
        << offered.join(QLatin1Char(' ')).toStdString();
    for (const char *change : {"edit-cut", "edit-paste", "edit-delete", "edit-undo", "edit-redo"}) {
        EXPECT_FALSE(offered.contains(QLatin1String(change))) << change;
    }
    EXPECT_EQ(box->Text(), text);
    EXPECT_EQ(box->revision(), revision);

    // An edit command that works on a read-only box from code: the agreement comes back.
    box->select(0, 200);
    box->Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->Text(), text);

    // Shown again, it is the stored agreement.
    frmLizenz again;
    EXPECT_EQ(test::child<RichBox>(&again, "rtfLizenz")->Text(), text);
}

// The printout carries the version in its header and "Brivex 1.4" in its
// footer on every page, and holds the whole agreement.
TEST_F(WindowsTest, AgreementPrintout) {
    const QString pdf = env.file(QStringLiteral("lizenz.pdf"));
    Printer::setOutputPdf(pdf);
    frmLizenz viewer;
    // Text taken out from code just before printing does not reach the paper.
    test::child<RichBox>(&viewer, "rtfLizenz")->select(0, 60);
    test::child<RichBox>(&viewer, "rtfLizenz")->Clear();
    test::child<RichBox>(&viewer, "rtfLizenz")
        ->select(5, 10); // a selection does not limit the printout
    QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(
            pages[p].contains(QStringLiteral("Brivex 1.4 Lizenzvertrag / Endbenutzerlizenz")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Seite: %1").arg(p + 1)));
        EXPECT_TRUE(pages[p].contains(QRegularExpression(
            QStringLiteral("^\\s*Brivex 1\\.4\\s+Seite:"), QRegularExpression::MultilineOption)));
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Endbenutzer-Lizenzvertrag für Brivex")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Alle Rechte vorbehalten.")));
    if (!qEnvironmentVariableIsEmpty("BRIVEX_KEEP_SHOTS")) {
        QFile::remove(qEnvironmentVariable("BRIVEX_KEEP_SHOTS") + QStringLiteral("/Lizenz.pdf"));
        QFile::copy(pdf, qEnvironmentVariable("BRIVEX_KEEP_SHOTS") + QStringLiteral("/Lizenz.pdf"));
    }

    // Without a printer: the page printer's own message, nothing logged.
    Printer::setPretendNoPrinter(true);
    viewer.cmdPrint_Click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Fehler: Kein Drucker installiert!"));
    EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("Error.log"))));
}
