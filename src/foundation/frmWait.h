#pragma once
// The wait window: a small topmost tool window whose client area is one
// progress bar; the caption carries the text of the running step.
#include <QWidget>

namespace brivex {

class XP_ProgressBar;

class frmWait : public QWidget {
    Q_OBJECT
  public:
    explicit frmWait(QWidget *owner = nullptr);
    ~frmWait() override;

    XP_ProgressBar *VBUProgress1 = nullptr;

    // The program's single instance: created (hidden) on first use with the given
    // owner, kept for the whole run; unload() deletes it.
    static frmWait *instance(QWidget *owner = nullptr);
    static bool isLoaded();
    static void unload();

    // Hourglass (true) or the default pointer on this window.
    void setBusyPointer(bool busy);

  protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace brivex
