#pragma once
// The platform layers report noteworthy events (a settings file set aside,
// a device that failed) through a sink that the program installs: the
// diagnostic log. Without a sink the lines are dropped.

#include <QString>

#include <functional>

namespace os {
void setLogSink(std::function<void(const QString &)> sink);
void log(const QString &line);
} // namespace os
