#include "editor/frmContainer.h"

#include "platform/RichBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

namespace brivex {

namespace {
QPointer<frmContainer> g_instance;
}

frmContainer *frmContainer::get() {
    if (!g_instance) {
        g_instance = new frmContainer;
        g_instance->Form_Load();
    }
    return g_instance;
}

bool frmContainer::isLoaded() { return !g_instance.isNull(); }

void frmContainer::unload() { delete g_instance.data(); }

frmContainer::frmContainer(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmContainer"));
    setWindowTitle(QStringLiteral("Container"));
    m_rtfTextC = new RichBox(this);
    m_rtfTextC->setObjectName(QStringLiteral("rtfTextC"));
    setCentralWidget(m_rtfTextC);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("mnuBearbeiten"));
    m_mnuFindNext = edit->addAction(QStringLiteral("&Weitersuchen"));
    m_mnuFindNext->setObjectName(QStringLiteral("mnuFindNext"));
    resize(640, 480);
}

void frmContainer::Form_Load() { m_mnuFindNext->setEnabled(false); }

void frmContainer::closeEvent(QCloseEvent *e) {
    e->ignore();
    hide();
}

} // namespace brivex
