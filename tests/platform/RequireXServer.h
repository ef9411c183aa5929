#pragma once
// For tests that need a real X server (the xcb platform): elsewhere they are skipped, or,
// where every test must run (ZRV_REQUIRE_ALL_TESTS), they fail. A macro, since skipping and
// failing return from the test body itself.

#include <gtest/gtest.h>

#include <QGuiApplication>

#ifdef ZRV_REQUIRE_ALL_TESTS
#define ZRV_REQUIRE_X_SERVER()                                                            \
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))                           \
  FAIL() << "needs an X server (run under xvfb-run), and every test must run here, not on " \
         << QGuiApplication::platformName().toStdString()
#else
#define ZRV_REQUIRE_X_SERVER()                                              \
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))             \
  GTEST_SKIP() << "needs an X server (run under xvfb-run), not "           \
               << QGuiApplication::platformName().toStdString()
#endif
