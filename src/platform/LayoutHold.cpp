#include "platform/LayoutHold.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextDocument>

namespace brivex {

namespace {
// Swallows the timer events of a document's layout: its steps between
// events. The timer keeps running, so the steps go on once it is removed.
class LayoutTimerFilter : public QObject {
  public:
    explicit LayoutTimerFilter(QObject *layout) : m_layout(layout) {
        m_layout->installEventFilter(this);
    }
    ~LayoutTimerFilter() override {
        if (m_layout)
            m_layout->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::Timer; }

  private:
    QPointer<QObject> m_layout;
};
} // namespace

LayoutHold::LayoutHold(QTextDocument *document, Scope scope) : m_doc(document), m_scope(scope) {
    if (!document)
        return;
    if (scope == Scope::Whole) {
        // A document without a page size is not laid out on a change; giving
        // the size back lays it out from the top.
        m_page = document->pageSize();
        document->setPageSize(QSizeF(0, 0));
    } else if (document->documentLayout()) {
        m_wait = std::make_unique<LayoutTimerFilter>(document->documentLayout());
    }
}

LayoutHold::~LayoutHold() {
    if (m_doc && m_scope == Scope::Whole)
        m_doc->setPageSize(m_page);
}

} // namespace brivex
