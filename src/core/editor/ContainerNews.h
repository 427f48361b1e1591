#pragma once
// The announcement that the text container holds records.
#include <QObject>

namespace brivex {

// Told whenever a record has been appended to the container; the main window
// enables its container commands on it. One instance for the whole run.
class ContainerNews : public QObject {
    Q_OBJECT
  public:
    static ContainerNews &instance();
    void announceRecord() { emit recordAppended(); }

  signals:
    void recordAppended();

  private:
    ContainerNews() = default;
};

} // namespace brivex
