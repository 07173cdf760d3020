// SPDX-License-Identifier: GPL-3.0-or-later
// Runs twice: inside a private keyring session (MIRSA_TEST_KEYRING=1) and with no keyring.
// The Watch tab as the window first draws it, before the keyring has answered: it asks for no
// key or link the learner may already have, and makes its TMDB shelves once the key is in.

#include "services/store.h"
#include "support/fake_catalogue.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "ui/watch/home_controller.h"

#include <QtTest>

class TestWatchBeforeKeyring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shelvesWaitForTheKey()
    {
        TestHome home;
        FakeCatalogue fake;
        if (qEnvironmentVariableIntValue("MIRSA_TEST_KEYRING") == 1) {
            // Stored as the app stores them: in the keyring only.
            AppState before;
            wait(before.init());
            Profile p = before.profile();
            p.tmdb = "good";
            p.manifest = "http://127.0.0.1:1/manifest.json";
            before.updateProfile(p);
            before.flush();
        } else {
            // Kept in the clear by an older version, so that they arrive without a keyring.
            const Json profile{{"id", "p1"},
                               {"name", "Me"},
                               {"tmdb", "good"},
                               {"manifest", "http://127.0.0.1:1/manifest.json"}};
            home.prefs()->setValue("profiles",
                                   QString::fromStdString(Json::array({profile}).dump()));
        }
        wait(app().init(AppState::ReadWrite, AppState::SecretsLater));
        HomeController ctl;
        QSignalSpy told(&ctl, &HomeController::changed);
        QVERIFY(app().secretsPending());
        if (qEnvironmentVariableIntValue("MIRSA_TEST_KEYRING") == 1)
            QVERIFY(app().profile().tmdb.isEmpty()); // still in the keyring
        QVERIFY(!ctl.needsTmdbKey());
        QVERIFY(!ctl.needsManifest());
        QCOMPARE(ctl.shelves()->rowCount(), 0);

        wait(app().loadSecrets());
        QVERIFY(told.count() > 0);
        QVERIFY(!ctl.needsTmdbKey());
        QCOMPARE(ctl.shelves()->rowCount(), 14);
        QTRY_VERIFY(!ctl.shelves()->at(0)->loading());
        QCOMPARE(ctl.shelves()->at(0)->error(), QString());
        QCOMPARE(ctl.shelves()->at(0)->items()->count(), fake.perPage);
    }
};

QTEST_MAIN(TestWatchBeforeKeyring)
#include "test_watch_before_keyring.moc"
