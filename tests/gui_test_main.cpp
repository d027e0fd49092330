// The main of the GUI tests: a real QApplication on the X server the test
// run provides (Xvfb under ./test.sh).

#include "TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::initEnvironment();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testsupport::freshProfileForEveryTest();
    const int rc = RUN_ALL_TESTS();
    testsupport::cleanupEnvironment();
    return rc;
}
