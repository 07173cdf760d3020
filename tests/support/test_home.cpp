// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_home.h"

#include "platform/prefs.h"

#include <QFile>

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
    return prefs::open();
}

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(MIRSA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}
