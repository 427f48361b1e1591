// A plain one-line label gives the size hints QLabel gives for the same text
// and looks, and follows a new text, font, frame or indent.
#include "TestEnv.h"
#include "platform/PlainLabel.h"

#include <QFont>
#include <QLabel>

#include <functional>

namespace brivex {
namespace {

// One setting, applied alike to both labels; what names it in failure messages.
struct Looks {
    const char *what;
    std::function<void(QLabel *)> apply;
};

// Every look is combined with every text, including empty and non-ASCII text, and sizeHint and
// minimumSizeHint are compared.
TEST(PlainLabel, HintsAreQLabelsForEveryLook) {
    QFont bold(QStringLiteral("Liberation Sans"));
    bold.setPointSizeF(13.5);
    bold.setBold(true);
    // Captures bold by value, so each lambda holds its own copy of the font.
    const Looks looks[] = {
        {"plain", [](QLabel *) {}},
        {"sunken frame",
         [](QLabel *l) {
             l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
             l->setLineWidth(1);
         }},
        {"frame, right, indent 2",
         [](QLabel *l) {
             l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
             l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             l->setIndent(2);
         }},
        {"centred", [](QLabel *l) { l->setAlignment(Qt::AlignCenter); }},
        {"top left, margin 3",
         [](QLabel *l) {
             l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
             l->setMargin(3);
         }},
        {"bold 13.5", [bold](QLabel *l) { l->setFont(bold); }},
        {"contents margins", [](QLabel *l) { l->setContentsMargins(4, 1, 2, 5); }},
        {"minimum size", [](QLabel *l) { l->setMinimumSize(120, 30); }},
        {"word wrap (QLabel's own)",
         [](QLabel *l) {
             l->setWordWrap(true);
             l->setMaximumWidth(60);
         }},
    };
    const QString texts[] = {QStringLiteral("0.00 EUR"), QStringLiteral("12345,67 EUR"),
                             QStringLiteral(""), QStringLiteral("Gesamtpreis brutto"),
                             QStringLiteral("Größe: Wâll  ¾")};
    for (const Looks &look : looks) {
        QLabel ref;
        PlainLabel ours;
        // The braced list needs both pointers to have one type, hence the cast.
        for (QLabel *l : {&ref, static_cast<QLabel *>(&ours)}) {
            // Both labels are switched to plain text before the look is applied, so each look is
            // measured on plain text.
            l->setTextFormat(Qt::PlainText);
            look.apply(l);
        }
        // The same pair of labels is reused for every text, so the hints must follow each setText
        // rather than the first text measured.
        for (const QString &t : texts) {
            ref.setText(t);
            ours.setText(t);
            EXPECT_EQ(ours.sizeHint(), ref.sizeHint()) << look.what << " " << t.toStdString();
            EXPECT_EQ(ours.minimumSizeHint(), ref.minimumSizeHint())
                << look.what << " " << t.toStdString();
        }
    }
}

// Each change of font and frame must change the hint, and the final hint must equal that of a
// QLabel set up the same way.
TEST(PlainLabel, AChangedFontOrFrameIsMeasuredAnew) {
    PlainLabel l(QStringLiteral("1.234,56 EUR"));
    l.setTextFormat(Qt::PlainText);
    const QSize before = l.sizeHint();
    QFont f = l.font();
    f.setPointSizeF(f.pointSizeF() * 2);
    l.setFont(f);
    const QSize bigger = l.sizeHint();
    EXPECT_GT(bigger.width(), before.width());
    l.setFrameStyle(QFrame::Box);
    l.setLineWidth(3);
    // A 3-pixel Box frame adds its width on both sides.
    EXPECT_GT(l.sizeHint().width(), bigger.width());
    QLabel ref(QStringLiteral("1.234,56 EUR"));
    ref.setTextFormat(Qt::PlainText);
    ref.setFont(f);
    ref.setFrameStyle(QFrame::Box);
    ref.setLineWidth(3);
    EXPECT_EQ(l.sizeHint(), ref.sizeHint());
}

} // namespace
} // namespace brivex
