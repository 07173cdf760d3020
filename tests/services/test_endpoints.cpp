// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/endpoints.h"
#include "support/test_home.h"

#include <QFile>
#include <QTest>

using endpoints::Endpoint;

// Checks that a base address comes from the environment variable if that is set, else from a text
// entry in endpoints.json in the test's own home, else from a built-in https default.
class TestEndpoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsArePublicHttps();
    void overrides();
};

void TestEndpoints::defaultsArePublicHttps()
{
    TestHome home;
    QStringList names = endpoints::allNames();
    QCOMPARE(names.size(), 17);
    QCOMPARE(names.removeDuplicates(), 0);
    // The index doubles as the enum value, so allNames has to list the names in the order of
    // Endpoint.
    for (int i = 0; i < names.size(); ++i) {
        const QString b = endpoints::base(Endpoint(i));
        QVERIFY2(b.startsWith("https://") && !b.endsWith('/'), qPrintable(b));
        QCOMPARE(endpoints::name(Endpoint(i)), names[i]);
    }
    QVERIFY(endpoints::base(Endpoint::TmdbImage).endsWith("/t/p"));
}

void TestEndpoints::overrides()
{
    TestHome home;
    QFile file(home.path("endpoints.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        R"({"CINEMETA": "http://127.0.0.1:9/cat/", "TMDB": "http://127.0.0.1:9/tmdb", "ITUNES": 5})");
    file.close();
    qputenv("MIRSA_TMDB_BASE", "http://127.0.0.1:8/env");
    // The slash at the end of the file's entry is cut off, so "/cat/" becomes "/cat".
    QCOMPARE(endpoints::base(Endpoint::Cinemeta), QStringLiteral("http://127.0.0.1:9/cat"));
    QCOMPARE(endpoints::base(Endpoint::Tmdb), QStringLiteral("http://127.0.0.1:8/env"));
    QVERIFY(
        endpoints::base(Endpoint::Itunes).startsWith("https://")); // a non-text entry is ignored
    // Without the variable the file's value shows at once, so base must not hold on to its earlier
    // answer.
    qunsetenv("MIRSA_TMDB_BASE");
    QCOMPARE(endpoints::base(Endpoint::Tmdb), QStringLiteral("http://127.0.0.1:9/tmdb"));
}

QTEST_GUILESS_MAIN(TestEndpoints)
#include "test_endpoints.moc"
