#pragma once
// "Sortieren": the modal dialog of the line sort. The user picks the
// direction and starts the run; the run sorts the driver's lines in place,
// shows its progress in the two bars and stops on Esc (or the close box)
// between its passes, keeping the order reached.
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace brivex {

class XP_ProgressBar;

class frmSort : public QDialog {
    Q_OBJECT
  public:
    // lines: the lines to sort (the driver's SortLines), kept by reference.
    explicit frmSort(std::vector<QString> &lines, QWidget *owner = nullptr);
    ~frmSort() override;

    static QString designInfoText();

  private:
    // Controls, each with its objectName.
    QLabel *lblInfo = nullptr;
    QRadioButton *optAuf = nullptr;
    QRadioButton *optAb = nullptr;
    XP_ProgressBar *Progress1 = nullptr;
    XP_ProgressBar *Progress2 = nullptr;
    QPushButton *cmdGo = nullptr;
    QPushButton *cmdExit = nullptr;

  public:
    // "Sortieren": one run over the lines.
    void cmdGo_Click();
    // "Abbrechen": no completed run; the dialog closes.
    void cmdExit_Click();
    bool running() const { return m_running; }
    // 1 once a run went through to its end (the driver then writes the
    // lines back), 0 otherwise.
    int EditModeOrSortRun() const { return m_sortRun; }
    const std::vector<QString> &lines() const { return m_lines; }

    // Test seam: called at the start of every gap pass of a run, before the
    // events run and Esc is polled (a test may press Esc or throw there).
    static std::function<void()> &passHook();

  protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

  private:
    std::vector<QString> &m_lines;
    bool m_running = false;
    int m_sortRun = 0;
    bool m_stopRequested = false; // the close box during a run, or a run started by Esc
};

} // namespace brivex
