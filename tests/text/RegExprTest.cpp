#include "TestSupport.h"

#include "text/MyRegExprUnit.h"

#include <gtest/gtest.h>

TEST(MyRegExpr, PositionsModifiersAndSubstitution)
{
    for (int mode : {-1, -2}) {
        TMyRegExpr re(mode);
        re.SetExpression(QStringLiteral("(\\w+)@(\\w+)?x"));
        ASSERT_TRUE(re.Exec(QStringLiteral("mail ann@x and bob@boxx")));
        EXPECT_EQ(re.MatchPos(0), 6);
        EXPECT_EQ(re.MatchLen(0), 5);
        EXPECT_EQ(re.Match(1), QStringLiteral("ann"));
        EXPECT_EQ(re.MatchPos(2), 0); // unset group
        EXPECT_EQ(re.Substitute(QStringLiteral("[$1|$2|$0|$x|$$]")), QStringLiteral("[ann||ann@x|$x|$$]"));
        ASSERT_TRUE(re.ExecNext());
        EXPECT_EQ(re.Match(0), QStringLiteral("bob@boxx"));
        EXPECT_FALSE(re.ExecNext());

        // G off makes repetition lazy; I, M and S as named.
        TMyRegExpr lazy(mode);
        lazy.SetModifier('G', false);
        lazy.SetExpression(QStringLiteral("a.+b"));
        ASSERT_TRUE(lazy.Exec(QStringLiteral("axxbyyb")));
        EXPECT_EQ(lazy.Match(0), QStringLiteral("axxb"));
        TMyRegExpr ci(mode);
        ci.SetModifier('I', true);
        ci.SetExpression(QStringLiteral("^hello$"));
        EXPECT_FALSE(ci.Exec(QStringLiteral("x\nHELLO\ny")));
        ci.SetModifier('M', true);
        EXPECT_TRUE(ci.Exec(QStringLiteral("x\nHELLO\ny")));
        TMyRegExpr dot(mode);
        dot.SetExpression(QStringLiteral("a.b"));
        EXPECT_TRUE(dot.Exec(QStringLiteral("a\nb"))); // "." matches line breaks by default
        dot.SetModifier('S', false);
        EXPECT_FALSE(dot.Exec(QStringLiteral("a\nb")));
    }
}

TEST(MyRegExpr, EightBitAndWideVariants)
{
    // 8-bit: one byte per character, positions as in the 16-bit text.
    TMyRegExpr eight(-1);
    eight.SetExpression(QStringLiteral("caf\u00e9"));
    ASSERT_TRUE(eight.Exec(QStringLiteral("\u20ac caf\u00e9")));
    EXPECT_EQ(eight.MatchPos(0), 3);
    EXPECT_EQ(eight.Match(0), QStringLiteral("caf\u00e9"));
    // An expression beyond 8 bits matches nothing there, but does in wide mode.
    for (const QString &expr : {QStringLiteral("\u65e5"), QStringLiteral("\\x{65e5}")}) {
        eight.SetExpression(expr);
        EXPECT_FALSE(eight.Exec(QStringLiteral("\u65e5\u672c")));
        TMyRegExpr wide(-2);
        wide.SetExpression(expr);
        EXPECT_TRUE(wide.Exec(QStringLiteral("\u65e5\u672c")));
    }
    // A language id picks the variant: western languages 8-bit, others by the text.
    TMyRegExpr japanese(1041);
    japanese.SetExpression(QStringLiteral("\\x{672c}"));
    EXPECT_TRUE(japanese.Exec(QStringLiteral("\u65e5\u672c")));
    TMyRegExpr english(1033);
    english.SetExpression(QStringLiteral("\\x{672c}"));
    EXPECT_FALSE(english.Exec(QStringLiteral("\u65e5\u672c")));
}

TEST(MyRegExpr, BadExpressionsRaiseClearErrors)
{
    TMyRegExpr re;
    re.SetExpression(QStringLiteral("(unclosed"));
    try {
        re.Exec(QStringLiteral("text"));
        FAIL();
    } catch (const ERegExprError &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("(unclosed")));
    }
    // Catastrophic backtracking stops at the limit instead of freezing.
    TMyRegExpr slow(-2);
    slow.SetExpression(QStringLiteral("(a+)+$"));
    EXPECT_THROW(slow.Exec(QString(40, u'a') + u'b'), ERegExprError);
}
