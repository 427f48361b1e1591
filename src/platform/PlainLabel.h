#pragma once
// A label for one line of plain text that measures its text once for its
// size hints. QLabel measures (lays out and shapes) such a text three times
// for them, at widths that make no difference to a text that does not wrap;
// a caption that follows the price after every key is measured once here,
// and not again until its text or looks change. Word wrap, rich or
// selectable text, a picture or a mnemonic go to QLabel's own hints.
#include <QFont>
#include <QLabel>

namespace brivex {

class PlainLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    bool oneLineOfPlainText() const;
    QSize measure() const;

    // What the last measured size was measured for: a new text, font,
    // frame (a frame sets the contents margins), indent, margin, alignment or
    // least size is measured anew.
    struct Measured {
        QString text;
        QFont font;
        QMargins contents;
        int indent = 0, margin = 0, alignment = 0;
        QSize minimum;
        bool operator==(const Measured &) const = default;
    };
    Measured inputs() const;
    mutable Measured m_for;
    mutable QSize m_size;
};

} // namespace brivex
