// Precompiled headers shared by every target: the Qt classes nearly every file uses.
#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>
#include <string>
#include <string_view>
#include <vector>
#include <memory>
#include <functional>
