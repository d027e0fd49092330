#include "TestSupport.h"

#include "util/GrabBaseClassUnit.h"

#include <gtest/gtest.h>

// The shipped switch file documents the format but presets nothing.
TEST(ShippedData, ResellerFileSetsNoSwitch)
{
    GrabBaseClass file;
    ASSERT_EQ(file.LoadFromFile(testsupport::buildDir() + QStringLiteral("/Reseller.chl")), QString());
    EXPECT_EQ(file.Top()->Values().Count(), 0);
    EXPECT_EQ(file.Top()->GroupCount(), 0);
    EXPECT_TRUE(file.Text().contains(QLatin1String("MaxCaps")));
}

// The shipped rule file is all comments: as shipped, it removes nothing.
TEST(ShippedData, RuleFileRemovesNothing)
{
    const QByteArray rules = testsupport::readFile(testsupport::buildDir() + QStringLiteral("/UserRegularExpressions.chl"));
    int ruleLines = 0;
    for (const QByteArray &line : rules.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            ++ruleLines;
    EXPECT_EQ(ruleLines, 0);
    EXPECT_TRUE(rules.contains("\\[page \\d+\\]"));
}
