// The calculator machine, fed key by key, with the readout in a comma locale.
#include "TestEnv.h"
#include "core/extras/CalcEngine.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"

#include <gtest/gtest.h>

using namespace brivex;

namespace {

// Keys: digits, ",", "+-X/=", "%", "C", "c" (CE), "E" (to euro), "D" (to DM), "L" (Delete).
// Returns false when a key raised an error (the rest is not typed).
bool type(CalcEngine &e, const QString &keys, int *divZero = nullptr) {
    // The division-by-zero callback is replaced on every call; with no counter given, the signals
    // are dropped.
    e.onDivisionByZero = [divZero] {
        if (divZero)
            ++*divZero;
    };
    // Characters that match no key in the list below are skipped without effect.
    for (QChar k : keys) {
        try {
            if (k.isDigit())
                e.digit(k.digitValue());
            else if (k == QLatin1Char(','))
                e.decimalPoint();
            else if (QStringLiteral("+-X/=").contains(k))
                e.operatorKey(k);
            else if (k == QLatin1Char('%'))
                e.percent();
            else if (k == QLatin1Char('C'))
                e.clearAll();
            else if (k == QLatin1Char('c'))
                e.clearEntry();
            else if (k == QLatin1Char('E'))
                e.toEuro();
            else if (k == QLatin1Char('D'))
                e.toDM();
            else if (k == QLatin1Char('L'))
                e.deleteReset();
        } catch (const AppError &) {
            // An AppError stops the typing at the failing key; the readout keeps whatever that key
            // left.
            return false;
        }
    }
    return true;
}

class CalcEngineTest : public test::BrivexTest {};

// Each row gives the keys, the expected readout, how many division-by-zero signals fire and
// whether a key throws.
TEST_F(CalcEngineTest, KeySequencesGiveTheRightReadout) {
    struct Case {
        const char *keys;
        const char *readout;
        int divZero;
        bool fails;
    };
    // For example, "200+10%" shows 0,1 (10 per cent as a fraction), and then "=" gives 20, which
    // is 200 × 0,1 rather than the sum. "100D" multiplies by 1,95583 and shows two decimals:
    // 195,58. "1/100000=" switches to the exponent form.
    const Case cases[] = {
        {"12+3=", "15", 0, false},
        {"200+10%=", "20", 0, false},
        {"200+10%", "0,1", 0, false},
        {"8/0=", "8,", 1, false},
        {"8/0,00=", "8,", 1, false},
        {"-5+2=", "-3", 0, false},
        {"5+-3=", "2", 0, false},
        {"5--3=", "8", 0, false},
        {"--", "-0,", 0, false},
        {"-+", "-0,", 0, false},
        {"05", "05,", 0, false},
        {"1,5,2", "1,52", 0, false},
        {"100D", "195,58", 0, false},
        {"100DE", "100,00", 0, false},
        {"12E5", "65,", 0, false},
        {"5+3c4=", "9", 0, false},
        {"5+3c-2=", "-2", 0, false},
        {"200+10%%=", "0,001", 0, false},
        {"8/-=2=", "-2,", 0, true},
        {"2+3=4", "4,", 0, false},
        {"5=+2=", "7", 0, false},
        {"%5=", "0", 0, false},
        {"12+3C%5=", "0", 0, false},
        {"12+3L%5=", "0", 0, false},
        {"1/3=", "0,333333333333333", 0, false},
        {"1/100000=", "1E-05", 0, false},
        {"2-2=", "0", 0, false},
        {"-,5X2=", "-1", 0, false},
    };
    for (const Case &c : cases) {
        // Every case gets a fresh engine with a comma decimal separator, and load() is called
        // before any key is typed.
        CalcEngine e(QLatin1Char(','));
        e.load();
        int divZero = 0;
        const bool ok = type(e, QString::fromLatin1(c.keys), &divZero);
        EXPECT_EQ(e.readout, QString::fromLatin1(c.readout)) << c.keys;
        EXPECT_EQ(divZero, c.divZero) << c.keys;
        EXPECT_EQ(ok, !c.fails) << c.keys;
    }
}

TEST_F(CalcEngineTest, StateAfterKeys) {
    CalcEngine e(QLatin1Char(','));
    e.load();
    type(e, QStringLiteral("12+3="));
    // After "12+3=" the engine holds one operand, is in the OPS state and keeps "=" as its pending
    // operator.
    EXPECT_EQ(e.OperandCount, 1);
    EXPECT_EQ(e.InputState, QStringLiteral("OPS"));
    EXPECT_EQ(e.PendingOperator, QStringLiteral("="));

    // "-+" keeps the blank pending operator while a negative number begins.
    type(e, QStringLiteral("C-+"));
    EXPECT_EQ(e.InputState, QStringLiteral("NEG"));
    EXPECT_EQ(e.PendingOperator, QStringLiteral(" "));

    // A failed calculation leaves count 2 and the state; then operators only record.
    type(e, QStringLiteral("C8/-=2"));
    EXPECT_FALSE(type(e, QStringLiteral("=")));
    EXPECT_EQ(e.OperandCount, 2);
    EXPECT_EQ(e.InputState, QStringLiteral("NUMS"));
    EXPECT_EQ(e.PendingOperator, QStringLiteral("/"));
    // With the failed state, "+" only records: the count rises to 3 and the readout stays at -2,.
    EXPECT_TRUE(type(e, QStringLiteral("+")));
    EXPECT_EQ(e.OperandCount, 3);
    EXPECT_EQ(e.readout, QStringLiteral("-2,"));
    EXPECT_TRUE(type(e, QStringLiteral("5=")));
    EXPECT_EQ(e.readout, QStringLiteral("5,"));
}

TEST_F(CalcEngineTest, CurrencyKeysAndResets) {
    CalcEngine e(QLatin1Char(','));
    e.load();
    // A conversion disables the key just used and enables the other one.
    type(e, QStringLiteral("100D"));
    EXPECT_EQ(e.currencyLabel, QStringLiteral("Währung: DM"));
    EXPECT_TRUE(e.euroEnabled);
    EXPECT_FALSE(e.dmEnabled);
    type(e, QStringLiteral("E"));
    EXPECT_EQ(e.currencyLabel, QStringLiteral("Währung: € / EUR"));
    EXPECT_FALSE(e.euroEnabled);
    EXPECT_TRUE(e.dmEnabled);
    // Delete empties the label but keeps the used key disabled; C enables both.
    type(e, QStringLiteral("L"));
    EXPECT_EQ(e.currencyLabel, QString());
    EXPECT_FALSE(e.euroEnabled);
    EXPECT_EQ(e.readout, QStringLiteral("0,"));
    type(e, QStringLiteral("C"));
    EXPECT_TRUE(e.euroEnabled);
    EXPECT_TRUE(e.dmEnabled);
    // CE enables both and clears the label, keeping the pending calculation.
    type(e, QStringLiteral("7D"));
    type(e, QStringLiteral("c"));
    EXPECT_TRUE(e.dmEnabled);
    EXPECT_EQ(e.currencyLabel, QString());
}

TEST_F(CalcEngineTest, UnreadableAndOverflowingNumbersFail) {
    CalcEngine e(QLatin1Char(','));
    // value() accepts only the comma as a decimal separator, so "1.5" fails, as do a lone "-" and
    // an empty text; a trailing comma such as "12," reads as 12.
    EXPECT_THROW(e.value(QStringLiteral("-")), AppError);
    EXPECT_THROW(e.value(QString()), AppError);
    EXPECT_THROW(e.value(QStringLiteral("1.5")), AppError);
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("12,")), 12.0);
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("-0,5")), -0.5);
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("1,5E+20")), 1.5e20);
    EXPECT_EQ(e.numberText(1.5e20), QStringLiteral("1,5E+20"));
    // Fifteen integer digits still print in plain form, while 1.5e20 prints in exponent form with
    // a comma.
    EXPECT_EQ(e.numberText(123456789012345.0), QStringLiteral("123456789012345"));

    e.load();
    try {
        // Four hundred nines lie beyond the double range, so the conversion throws with
        // err::Overflow.
        e.readout = QString(400, QLatin1Char('9')) + QLatin1Char(',');
        e.toDM();
        FAIL() << "no overflow";
    } catch (const AppError &err) {
        EXPECT_EQ(err.number, err::Overflow);
    }
    e.load();
    type(e, QStringLiteral("1X2"));
    // Setting the first operand to 1e300 directly makes "=" compute 1e300 × 1e300, which overflows
    // and fails.
    e.FirstOperand = CalcOperand::fromNumber(1e300);
    e.readout = QStringLiteral("1E+300");
    EXPECT_FALSE(type(e, QStringLiteral("=")));
}

TEST_F(CalcEngineTest, RundenRoundsHalfUp) {
    EXPECT_DOUBLE_EQ(CalcEngine::Runden(2.5, 0), 3.0);
    // Half-up rounding goes towards positive infinity, so -2.5 becomes -2 and 2.5 becomes 3.
    EXPECT_DOUBLE_EQ(CalcEngine::Runden(-2.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(CalcEngine::Runden(1.2345, 2), 1.23);
    dlg::shownBoxes().clear();
    // Rounding 1e308 to 10 places fails; Runden returns 0 and shows exactly one "Fehler" box
    // instead of throwing.
    EXPECT_DOUBLE_EQ(CalcEngine::Runden(1e308, 10), 0.0);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
}

} // namespace
