#pragma once
// Every window of the program besides the main window, for the tests that
// look at all of them alike (what their controls are named, how they are
// reached): each is made as the program makes it, with the main window as
// its parent, and handed to a visitor in turn. The windows made for the
// visit are gone after it; those the program keeps (the container, the
// planner, the calculator) stay.
#include "core/editor/SpellSession.h"
#include "core/platform/SpellEngine.h"
#include "editor/frmContainer.h"
#include "editor/frmFontDialog.h"
#include "editor/frmPrint.h"
#include "editor/frmSort.h"
#include "editor/frmSpell.h"
#include "extras/frmBackup.h"
#include "extras/frmCalc.h"
#include "extras/frmCalendar.h"
#include "extras/frmMsgBox.h"
#include "extras/frmPrintTermine.h"
#include "extras/frmTermine.h"
#include "foundation/frmAbout.h"
#include "mainwindow/MainOfferSource.h"
#include "mainwindow/frmAuswahlAR.h"
#include "mainwindow/frmLizenz.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSysInfo.h"
#include "pricelists/frmData.h"
#include "pricelists/frmOptions.h"
#include "pricelists/frmVoll.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

namespace brivex::test {

// A spelling engine that knows no word: the spelling window has one to show.
class NoWords : public SpellEngine {
  public:
    bool available() override { return true; }
    bool isCorrect(const QString &) override { return false; }
    QStringList suggestions(const QString &) override { return {QStringLiteral("Wort")}; }
    bool addToPersonal(const QString &, QString *) override { return true; }
};

namespace everywindow {
template <class W, class Visit, class... Args> void visitNew(Visit &visit, Args &&...args) {
    W d(std::forward<Args>(args)...);
    visit(static_cast<QWidget *>(&d));
}
} // namespace everywindow

// Calls visit(QWidget *) for every window but `main`, in the order of the
// menus.
template <class Visit> void forEveryOtherWindow(frmMain *main, Visit &&visit) {
    using everywindow::visitNew;
    visitNew<frmAbout>(visit, main);
    visitNew<frmLizenz>(visit, main);
    visitNew<frmSysInfo>(visit, main);
    visitNew<frmData>(visit, main->settings(), main);
    visitNew<frmVoll>(visit, main->settings(), main);
    visitNew<frmOptions>(visit, main->settings(), main);
    visitNew<frmPrint>(visit, offerSourceOf(main), main);
    {
        std::vector<QString> lines{QStringLiteral("b"), QStringLiteral("a")};
        frmSort d(lines, main);
        visit(static_cast<QWidget *>(&d));
    }
    {
        NoWords engine;
        spell::Session session(QStringLiteral("Fehlr"), engine);
        session.next();
        frmSpell d(session, main);
        visit(static_cast<QWidget *>(&d));
    }
    visitNew<frmFontDialog>(visit, main);
    visitNew<frmAuswahlAR>(visit, main);
    visit(static_cast<QWidget *>(frmContainer::get()));
    visit(static_cast<QWidget *>(frmTermine::get()));
    {
        appointments::Lists rows;
        rows.current << QStringLiteral("01.02.2027 10:00 Kunde");
        frmPrintTermine d(rows, main);
        visit(static_cast<QWidget *>(&d));
    }
    visitNew<frmMsgBox>(visit, main);
    visitNew<frmCalendar>(visit, main);
    visitNew<frmBackup>(visit, main);
    visit(static_cast<QWidget *>(frmCalc::open(main)));
}

} // namespace brivex::test
