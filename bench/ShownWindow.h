#pragma once
// The main window of the window benchmarks, made and shown as the program does.

#include "app/ReaderUnit.h"

#include <QTest>

// False when the window could not be made or did not finish starting within 10 s.
inline bool ShowMainWindow(TForm1 &form)
{
    if (!form.FormCreate())
        return false;
    form.show();
    return QTest::qWaitForWindowExposed(&form) && QTest::qWaitFor([&] { return form.Initialized; }, 10000);
}
