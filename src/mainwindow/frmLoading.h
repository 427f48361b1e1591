#pragma once
// The splash window shown while the program starts: white, borderless,
// centred, not in the task bar, with the version, a status line and a
// segmented progress bar.
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace brivex {

class XP_ProgressBar;

class frmLoading : public QWidget {
    Q_OBJECT
  public:
    explicit frmLoading(QWidget *parent = nullptr);

    QLabel *lblVersion() const { return m_lblVersion; }
    // The version line ("Version 1.4.0").
    void setVersionText(const QString &text);
    QLabel *Label1() const { return m_label1; }
    XP_ProgressBar *ProgressBar1() const { return m_progress; }

    // Places the window in the middle of the screen.
    void centre();

  protected:
    void paintEvent(QPaintEvent *e) override;

  private:
    void drawPicture(QPixmap &target) const;

    QPixmap m_picture; // the pictures, drawn once for the window's size
    QLabel *m_caption = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_label1 = nullptr;
    XP_ProgressBar *m_progress = nullptr;
};

} // namespace brivex
