// Precompiled header of the engine libraries (the Qt Core part of platform, kernel,
// documents, contracts, report builders): Qt Core only.
#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QDateTime>
#include <string>
#include <string_view>
#include <vector>
#include <memory>
#include <functional>
