#pragma once
// "Datenbank verwalten": the editor of the letter-height price list. Shown
// modally; it reads the list when it is first activated and writes the file
// only on OK.
#include "platform/EscIgnoringDialog.h"

class QKeyEvent;

namespace brivex {

class PriceListEditor;
struct ProgramSettings;

class frmData : public EscIgnoringDialog {
    Q_OBJECT
  public:
    explicit frmData(const ProgramSettings &settings, QWidget *parent = nullptr);
    ~frmData() override;

    PriceListEditor *editor() const { return m_editor; }
    // The scroll notification of the two lists.
    void Control_Scroll(QWidget *list);

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    PriceListEditor *m_editor = nullptr;
    bool m_activated = false;
};

} // namespace brivex
