// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_home.h"

#include "platform/prefs.h"

#include <QFileInfo>
#include <QTest>

TestHome::TestHome()
    : _previous(qgetenv("MIRSA_HOME"))
{
    qputenv("MIRSA_HOME", _tmp.path().toUtf8());
}

TestHome::~TestHome()
{
    if (_previous.isEmpty())
        qunsetenv("MIRSA_HOME");
    else
        qputenv("MIRSA_HOME", _previous);
}

std::unique_ptr<QSettings> TestHome::prefs() const
{
    return std::make_unique<QSettings>(prefs::filePath(), QSettings::IniFormat);
}

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(MIRSA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QFile::Permissions modeOf(const QString& path)
{
    // Without the "User" bits, which repeat the owner's or another's for this process.
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}
