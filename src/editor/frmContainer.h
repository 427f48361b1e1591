#pragma once
// The text container: a notepad window that collects calculation records for
// the whole run. Loaded hidden at start; closing it only hides it. Its text
// lives in rtfTextC, in memory only.
#include <QMainWindow>

class QAction;

namespace brivex {

class RichBox;

class frmContainer : public QMainWindow {
    Q_OBJECT
public:
    // The single instance; loads the window (hidden) when it is not loaded.
    static frmContainer *get();
    static bool isLoaded();
    // Destroys the instance (program end, tests).
    static void unload();

    RichBox *rtfTextC() const { return m_rtfTextC; }
    QAction *mnuFindNext() const { return m_mnuFindNext; }

protected:
    // Every request to close the container only hides it.
    void closeEvent(QCloseEvent *e) override;

private:
    explicit frmContainer(QWidget *parent = nullptr);
    void Form_Load();

    RichBox *m_rtfTextC = nullptr;
    QAction *m_mnuFindNext = nullptr;
};

} // namespace brivex
