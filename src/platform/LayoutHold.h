#pragma once
// The one hold on the layout of a text document.
#include <QPointer>
#include <QSizeF>
#include <QTextDocument>

#include <memory>

namespace brivex {

// Holds the layout of a document while it lives, so text that is thrown
// away or rebuilt is not laid out on the way.
// - Scope::Background: the steps that lay out the part of the document not
//   laid out yet (after a load, say) between events wait; what is painted
//   is still laid out when it is painted. For a long command that lets
//   events run and replaces the whole text at its end.
// - Scope::Whole: nothing is laid out, not even a change: for a rebuild of
//   the whole document that runs no events.
// When the hold ends the layout goes on: the waiting steps run between
// events again; after a whole hold the document is laid out once from the
// top, the first screen at once and the part below it in the background.
class LayoutHold {
  public:
    enum class Scope { Background, Whole };
    LayoutHold(QTextDocument *document, Scope scope);
    ~LayoutHold();
    LayoutHold(const LayoutHold &) = delete;
    LayoutHold &operator=(const LayoutHold &) = delete;

  private:
    QPointer<QTextDocument> m_doc;
    Scope m_scope;
    QSizeF m_page;                   // Whole: the page size given back
    std::unique_ptr<QObject> m_wait; // Background: swallows the layout's steps
};

} // namespace brivex
