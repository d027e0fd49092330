// One main for every test binary: private folders for the process, then the
// Qt application object, then the tests.

#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::initEnvironment();
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testsupport::freshProfileForEveryTest();
    const int rc = RUN_ALL_TESTS();
    testsupport::cleanupEnvironment();
    return rc;
}
