/*
 * Runs the modeless pocket calculator window: it builds the fixed keypad, passes each click or
 * typed key to the CalcEngine, and then copies the engine's readout, currency label and EUR/DM
 * availability back onto the controls. Every key action goes through run(), which calls the action
 * under its error label and then refresh(). An event filter on every control sends typed
 * characters to Tasten, which presses the matching button, so typing and clicking take the same
 * path. g_calc tracks the first window that was built, so open() brings that window forward
 * instead of building a second one.
 */
#include "extras/frmCalc.h"

#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "platform/Units.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace brivex {

namespace {
// A QPointer, so it turns null by itself once the window is deleted (WA_DeleteOnClose), and
// instance() then returns nullptr.
QPointer<frmCalc> g_calc;

using placement::px;

QFont arialBold(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The engine's decimal character comes from the current locale's decimal point; a comma is used
// when the locale gives an empty string.
QChar localeSeparator() {
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QLatin1Char(',') : dp.at(0);
}

// Indexed like Operator[]: Operator[2] shows and sends 'X', which Tasten also reaches through '*',
// 'x' and 'X'.
constexpr char OperatorCaptions[] = {'/', '+', 'X', '-', '='};
} // namespace

frmCalc::frmCalc(const ProgramSettings *settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_engine(localeSeparator()), m_settings(settings) {
    setObjectName(QStringLiteral("frmCalc"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Taschenrechner"));
    build();
    // Both hooks are set before loadStep, so they are already in place when the engine's load
    // runs.
    m_engine.onLoad = [this] { applyOnTop(); };
    m_engine.onDivisionByZero = [] {
        dlg::MsgBox(QStringLiteral("Division durch Null ist nicht möglich"),
                    dlg::OkOnly | dlg::Exclamation, QStringLiteral("Rechner"));
    };
    loadStep();
    // Only the first window built is registered; a later one is not, while the first still exists.
    if (!g_calc)
        g_calc = this;
}

frmCalc::~frmCalc() = default;

frmCalc *frmCalc::instance() { return g_calc.data(); }

frmCalc *frmCalc::open(QWidget *parent, const ProgramSettings *settings) {
    frmCalc *w = g_calc.data();
    if (!w) {
        // A window of its own (not kept above the opener), gone with the opener.
        w = new frmCalc(settings, nullptr);
        // w is the connection's context object, so if the calculator is closed and deleted first,
        // the connection goes with it and the opener's destruction does not delete it twice.
        if (parent)
            QObject::connect(parent, &QObject::destroyed, w, [w] { delete w; });
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void frmCalc::build() {
    QFont systemFont(QStringLiteral("System"));
    systemFont.setPointSizeF(9.75);
    systemFont.setBold(true);
    setFont(systemFont);
    setFixedSize(px(4095), px(3210));

    Readout = new QLineEdit(this);
    Readout->setAccessibleName(QStringLiteral("Anzeige"));
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setReadOnly(true);
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    Readout->setGeometry(px(240), px(120), px(3615), px(375));

    lblWaehrung = new QLabel(this);
    lblWaehrung->setObjectName(QStringLiteral("lblWährung"));
    lblWaehrung->setFont(arialBold(6.75));
    lblWaehrung->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto button = [this](const QString &name, const QString &caption, int l, int t, int w, int h,
                         double points) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(arialBold(points));
        b->setGeometry(px(l), px(t), px(w), px(h));
        b->setAutoDefault(false);
        return b;
    };
    // Indexed by digit, giving a phone-style keypad: 7-8-9 on the top row (720), 4-5-6 at 1320,
    // 1-2-3 at 1920 and 0 alone at 2520. For example, digit 5 sits at left 840, top 1320.
    const int rowTop[] = {2520, 1920, 1920, 1920, 1320, 1320, 1320, 720, 720, 720};
    const int colLeft[] = {240, 240, 840, 1440, 240, 840, 1440, 240, 840, 1440};
    for (int d = 0; d < 10; ++d) {
        Number[d] = button(QStringLiteral("Number(%1)").arg(d), QString::number(d), colLeft[d],
                           rowTop[d], d == 0 ? 465 : 480, 480, 12);
        Number[d]->setProperty("Index", d);
        connect(Number[d], &QPushButton::clicked, this, [this, d] { Number_Click(d); });
    }
    struct OpPlace {
        int l, t, w;
        double pt;
    };
    // Same order as OperatorCaptions: '/' at 2760/1320, '+' at 2160/1920, 'X' at 2160/1320 in a
    // smaller font, '-' at 2760/1920, and '=' as the wide bottom key, 1680 across.
    const OpPlace ops[] = {{2760, 1320, 480, 12},
                           {2160, 1920, 480, 12},
                           {2160, 1320, 480, 8.25},
                           {2760, 1920, 480, 12},
                           {2160, 2520, 1680, 12}};
    for (int i = 0; i < 5; ++i) {
        Operator[i] =
            button(QStringLiteral("Operator(%1)").arg(i), QString(QLatin1Char(OperatorCaptions[i])),
                   ops[i].l, ops[i].t, ops[i].w, 480, ops[i].pt);
        Operator[i]->setProperty("Index", i);
        connect(Operator[i], &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
    }
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("&C"), 2160, 720, 465, 480, 8.25);
    CancelEntry =
        button(QStringLiteral("CancelEntry"), QStringLiteral("CE"), 2760, 720, 1080, 480, 8.25);
    cmdEURO =
        button(QStringLiteral("cmdEURO"), QStringLiteral("EUR €"), 3360, 1320, 495, 495, 8.25);
    cmdDM = button(QStringLiteral("cmdDM"), QStringLiteral("DM"), 3360, 1920, 495, 495, 8.25);
    Decimal = button(QStringLiteral("Decimal"), QStringLiteral(","), 840, 2520, 480, 480, 12);
    Percent = button(QStringLiteral("Percent"), QStringLiteral("%"), 1440, 2520, 480, 480, 12);
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(CancelEntry, &QPushButton::clicked, this, [this] { CancelEntry_Click(); });
    connect(cmdEURO, &QPushButton::clicked, this, [this] { cmdEURO_Click(); });
    connect(cmdDM, &QPushButton::clicked, this, [this] { cmdDM_Click(); });
    connect(Decimal, &QPushButton::clicked, this, [this] { Decimal_Click(); });
    connect(Percent, &QPushButton::clicked, this, [this] { Percent_Click(); });

    // Tab order: 0..9, C, CE, +, -, X, /, =, %, ",", EUR, readout, DM.
    QWidget *order[] = {Number[0],   Number[1],   Number[2],   Number[3],   Number[4],
                        Number[5],   Number[6],   Number[7],   Number[8],   Number[9],
                        Cancel,      CancelEntry, Operator[1], Operator[3], Operator[2],
                        Operator[0], Operator[4], Percent,     Decimal,     cmdEURO,
                        Readout,     cmdDM};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Each control in the tab order gets the filter, so a key typed while any of them holds the
    // focus reaches eventFilter and Tasten.
    for (QWidget *w : order)
        w->installEventFilter(this);
    Number[0]->setFocus();
}

void frmCalc::applyOnTop() {
    // Once on top, the window stays there while it exists.
    if (!m_settings || m_settings->CalculatorOnTop != 1 ||
        windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    // Changing the window flags of a shown top-level widget hides it, so it is shown again only
    // when it was visible before.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        show();
}

void frmCalc::loadStep() {
    run(QStringLiteral("CALC-Form-Load"), [&] { m_engine.load(); });
}

void frmCalc::refresh() {
    Readout->setText(m_engine.readout);
    lblWaehrung->setText(m_engine.currencyLabel);
    // adjustSize runs first so that width() fits the new text before the right-aligned position is
    // worked out.
    lblWaehrung->adjustSize();
    // Right end just under the readout's right end.
    lblWaehrung->move(px(240 + 3615) - lblWaehrung->width(), px(480));
    cmdEURO->setEnabled(m_engine.euroEnabled);
    cmdDM->setEnabled(m_engine.dmEnabled);
}

template <typename F> void frmCalc::run(const QString &label, F &&action) {
    trapErrors(label, std::forward<F>(action));
    refresh();
}

void frmCalc::showEvent(QShowEvent *e) {
    // Centring happens only on the first show; later shows keep the place the user moved the
    // window to.
    if (!m_centred) {
        m_centred = true;
        // A keyboard tool: the key that holds the focus shows its frame from
        // the start, not only once Tab has moved it.
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            // frameGeometry includes the title bar, so the whole window, not only its client area,
            // is centred on the available part of the screen.
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QWidget::showEvent(e);
}

void frmCalc::Number_Click(int index) {
    run(QStringLiteral("CALC-Number-Click"), [&] {
        m_engine.digit(index);
        activateWindow();
    });
}

void frmCalc::Operator_Click(int index) {
    run(QStringLiteral("CALC-Operator-Click"), [&] {
        m_engine.operatorKey(QLatin1Char(OperatorCaptions[index]));
        activateWindow();
    });
}

void frmCalc::Cancel_Click() {
    run(QStringLiteral("CALC-Cancel-Click"), [&] { m_engine.clearAll(); });
}

void frmCalc::CancelEntry_Click() {
    run(QStringLiteral("CALC-CancelEntry-Click"), [&] { m_engine.clearEntry(); });
}

void frmCalc::cmdEURO_Click() {
    run(QStringLiteral("CALC-cmdEURO-Click"), [&] { m_engine.toEuro(); });
}

void frmCalc::cmdDM_Click() {
    run(QStringLiteral("CALC-cmdDM-Click"), [&] { m_engine.toDM(); });
}

void frmCalc::Decimal_Click() {
    run(QStringLiteral("CALC-Decimal-Click"), [&] { m_engine.decimalPoint(); });
}

void frmCalc::Percent_Click() {
    run(QStringLiteral("CALC-Percent-Click"), [&] { m_engine.percent(); });
}

void frmCalc::Tasten(int &code) {
    trapErrors(QStringLiteral("CALC-Sub-Tasten"), [&] {
        const QChar ch(code);
        // A typed currency key acts only while its button can be pressed.
        auto press = [](QPushButton *b) {
            // Digit keys go through the button's click() as well, so they reach Number_Click and
            // its run(), just as a mouse click does.
            if (b->isEnabled())
                b->click();
        };
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            press(Number[ch.digitValue()]);
        } else if (ch == QLatin1Char('%')) {
            press(Percent);
        } else if (ch == QLatin1Char('C') || ch == QLatin1Char('c') || code == 8) {
            press(Cancel);
        } else if (ch == QLatin1Char('*') || ch == QLatin1Char('x') || ch == QLatin1Char('X')) {
            press(Operator[2]);
        } else if (ch == QLatin1Char('/')) {
            press(Operator[0]);
        } else if (ch == QLatin1Char('+')) {
            press(Operator[1]);
        } else if (ch == QLatin1Char('-')) {
            press(Operator[3]);
        } else if (ch == QLatin1Char('=')) {
            press(Operator[4]);
        } else if (ch == QLatin1Char('E') || ch == QLatin1Char('e')) {
            press(cmdEURO);
        } else if (ch == QLatin1Char('d') || ch == QLatin1Char('D')) {
            press(cmdDM);
        } else if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
            // The separator keys call the engine directly instead of clicking Decimal, so
            // refresh() is called here by hand.
            m_engine.decimalPoint();
            refresh();
        } else {
            // Code 27 (Esc) closes the window, which deletes it; any other character, such as a
            // space or Enter, is cancelled by setting code to 0.
            if (code == 27)
                close();
            code = 0;
        }
    });
}

QString frmCalc::controlName(QObject *o) const {
    const QString n = o->objectName();
    const int paren = n.indexOf(QLatin1Char('('));
    // Strips the index from array controls, so "Number(3)" gives "Number" and the error label
    // becomes "CALC-Number-KeyDown".
    return paren < 0 ? n : n.left(paren);
}

bool frmCalc::eventFilter(QObject *watched, QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->key() == Qt::Key_Delete) {
        const QString label =
            QStringLiteral("CALC-%1-%2")
                .arg(controlName(watched),
                     watched == Cancel ? QStringLiteral("Keydown") : QStringLiteral("KeyDown"));
        run(label, [&] { m_engine.deleteReset(); });
        // Delete is consumed here, so the focused control never sees it.
        return true;
    }
    // Keys with Ctrl or Alt (copy from the readout, access keys) go their own
    // way, and Tab and Shift+Tab move the focus along the keys.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || k->key() == Qt::Key_Tab ||
        k->key() == Qt::Key_Backtab)
        return false;
    const QString text = k->text();
    if (text.isEmpty())
        return false; // arrows, Tab, function keys
    int code = text.at(0).unicode();
    tryStep([&] { Tasten(code); });
    // The key is consumed even when Tasten ignored it, so for example Space does not also press
    // the focused button.
    return true;
}

} // namespace brivex
