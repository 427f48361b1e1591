// The main window's container commands: "Text in Container" appends the
// lettering record of the current calculation, "Container einsehen" shows the
// container, "Container löschen" empties it. The enabled state of the look
// and clear commands is the program's record of whether the container holds
// records: any record (also one of the roll-goods calculator) enables them,
// clearing disables them, nothing else touches them.
#include "core/editor/ContainerNews.h"
#include "core/editor/LetteringRecord.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/frmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivex {

namespace {

// The text the record quotes: the selection, else the whole document, as
// plain text taken through the hidden box helper.
QString textToRecord(RichBox *editor, RichBox *helper) {
    helper->setText(QString());
    if (!editor->SelText().isEmpty())
        helper->setTextRTF(editor->SelRTF());
    else
        helper->setTextRTF(editor->TextRTF());
    const QString text = helper->Text();
    helper->setText(QString());
    return text;
}

// The wait window with its bar at 99 and the busy pointer, for as long as
// it lives; both go away on every path.
class WaitWhileRecording {
  public:
    explicit WaitWhileRecording(frmMain *w) : m_main(w) {
        m_wait = frmWait::instance(w);
        m_wait->show();
        m_main->setCursor(Qt::WaitCursor);
        m_wait->VBUProgress1->setMin(0);
        m_wait->VBUProgress1->setMax(100);
        m_wait->VBUProgress1->setValue(99);
    }
    ~WaitWhileRecording() {
        m_main->unsetCursor();
        if (m_wait)
            m_wait->hide();
    }
    WaitWhileRecording(const WaitWhileRecording &) = delete;
    WaitWhileRecording &operator=(const WaitWhileRecording &) = delete;

  private:
    frmMain *m_main;
    frmWait *m_wait = nullptr;
};

} // namespace

void frmMain::setContainerCommands(bool on) {
    cmdContainerLook->setEnabled(on);
    mnuContainerLook->setEnabled(on);
    mnuContainerClear->setEnabled(on);
}

// The record of what the result labels show now.
QString frmMain::letteringRecordNow() {
    LetteringRecordInput in;
    in.quoted = textToRecord(rtfText, rtfText3);
    in.fontName = rtfText->SelFontName();
    in.heightUnit = m_settings.HeightUnit;
    in.pieces = txtStück->text();
    for (int i = 0; i < CalcLabelCount; ++i) {
        const auto l = CalcLabel(i);
        if (auto *label = findChild<QLabel *>(calcLabelName(l)))
            in.caption(l) = label->text();
    }
    return LetteringRecordText(in);
}

void frmMain::wireContainer() {
    connect(&ContainerNews::instance(), &ContainerNews::recordAppended, this,
            [this] { setContainerCommands(true); });
    connect(cmdNotiz, &QPushButton::clicked, this, [this] { cmdNotiz_Click(); });
    connect(mnuNotiz, &QAction::triggered, this, [this] { mnuNotiz_Click(); });
    connect(cmdContainerLook, &QPushButton::clicked, this, [this] { cmdContainerLook_Click(); });
    connect(mnuContainerLook, &QAction::triggered, this, [this] { cmdContainerLook_Click(); });
    connect(mnuContainerClear, &QAction::triggered, this, [this] { mnuContainerClear_Click(); });
}

void frmMain::cmdNotiz_Click() {
    {
        WaitWhileRecording wait(this);
        // Built whole before it is appended in one write: a failure leaves
        // the container as it was.
        trapErrors(QStringLiteral("MAIN-cmdNotiz_Click"),
                   [&] { frmContainer::get()->AppendRecord(letteringRecordNow()); });
    }
    rtfText->setFocus();
}

void frmMain::mnuNotiz_Click() {
    trapErrors(QStringLiteral("MAIN-mnuNptiz_Click"),
               [&] { frmContainer::get()->AppendRecord(letteringRecordNow()); });
    rtfText->setFocus();
}

void frmMain::cmdContainerLook_Click() {
    LaunchContainer();
    rtfText->setFocus();
}

bool frmMain::containerHoldsRecords() const {
    return cmdContainerLook->isEnabled() && mnuContainerClear->isEnabled();
}

void frmMain::mnuContainerClear_Click() {
    trapErrors(QStringLiteral("MAIN-cmdContainerClear_Click"), [&] {
        const int answer = dlg::MsgBox(
            QStringLiteral("Sind Sie sicher das Sie den Text-Container löschen möchten?"),
            dlg::YesNo, QStringLiteral("Container löschen"));
        if (answer != dlg::Yes)
            return;
        frmContainer::get()->ClearText();
        setContainerCommands(false);
        rtfText->setFocus();
    });
}

} // namespace brivex
