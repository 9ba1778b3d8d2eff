// The outside headers most tests include, compiled once for every test of a kind (see
// tests/CMakeLists.txt): GoogleTest and the Qt classes the tests use most, plus the widgets ones
// for the window tests. Only outside headers belong here: one of the project's would rebuild
// every test at each of its changes.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#endif
