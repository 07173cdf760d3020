// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in sheet and the account card, against a local account server.

#include "services/account.h"
#include "services/store.h"
#include "support/account_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/profile/account_card_controller.h"
#include "ui/profile/account_sheet_controller.h"
#include "ui/shell/theme.h"
#include "ui/shell/messages.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Mode = AccountSheetController::Mode;

// The sheet inside a page, as the profile screen holds it.
struct Sheet {
    // The alias makes the sheet a property of the root item, which is how popup() reaches it; a
    // QML id alone can't be read from C++.
    View view{"Item { property alias sheet: s; AccountSheet { id: s } }", {900, 800}};
    QObject* popup() const { return qvariant_cast<QObject*>(view.root()->property("sheet")); }
    // Returns null if the sheet isn't open in time, so each test checks the result before using
    // it. The QPointer also turns null by itself when the controller is destroyed, which
    // differentEmailGoesBack() uses to see that closing ends it.
    QPointer<AccountSheetController> open(bool signUp)
    {
        // An untyped parameter of a QML function is a QVariant to C++, so the bool has to go in as
        // one for the call to find the function.
        QMetaObject::invokeMethod(popup(), "openWith", Q_ARG(QVariant, signUp));
        // qWaitFor() keeps the event loop running, so the opening animation can play, and gives up
        // after five seconds by default.
        if (!QTest::qWaitFor([&] { return popup()->property("opened").toBool(); })) return {};
        return qvariant_cast<AccountSheetController*>(popup()->property("controller"));
    }
    // A popup stays visible while its closing animation runs, so a false here means that it has
    // gone completely. Tests therefore poll this with QTRY_VERIFY.
    bool isOpen() const { return popup()->property("visible").toBool(); }
    QQuickItem* field(const QString& name) const { return view.find(name); }
};

// Waits until the sign-out has finished, so that what follows starts signed out. It runs before
// each test and once inside forgotPasswordResets(), between the reset and the fresh sign-in.
void signOutQuietly()
{
    wait(Account::instance().signOut());
}

} // namespace

class TestAccountSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Held by pointer so that a test can destroy it to play a lost connection and then put a new
    // one in its place.
    std::unique_ptr<AccountServer> server;

private Q_SLOTS:
    // Runs once, before the first test. The order matters: the home and the server's address are
    // in place before the app starts up.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        server = std::make_unique<AccountServer>();
        // The account address is read from the environment. A test that replaces the server has to
        // set this again, from the new server's base().
        qputenv("MIRSA_ACCOUNT_BASE", server->base().toUtf8());
        blockOn(app().init());
        // This is a copy, so the new name counts only once updateProfile() has handed it back. Two
        // sign-up tests depend on "Lea": one finds it in the name field, the other in the request
        // body.
        Profile p = app().profile();
        p.name = QStringLiteral("Lea");
        app().updateProfile(p);
    }
    // Qt Test calls this before each test function and again before each data row, so a sign-in
    // left over from one test doesn't reach the next.
    void init() { signOutQuietly(); }

    void modeTexts_data();
    void modeTexts();
    void signUpButtonFollowsThePassword();
    void emailActionsNeedAnAddress();
    void passwordSignInClosesWithAMessage();
    void signUpWithPasswordConfirmsByCode();
    void signUpWithoutPasswordSignsInByCode();
    void unconfirmedAccountGoesToCode();
    void sixthDigitSubmitsOnlyInCodeMode();
    void forgotPasswordResets();
    void secondPressWhileBusyIsIgnored();
    void failuresShowUnderTheFields();
    void differentEmailGoesBack();
    void switchingModesClearsTheErrorAndSignInFitsOneRow();
    void cardStatusLines_data();
    void cardStatusLines();
    void signedInCard();
};

// The values of a row must follow the order and the types of the columns. The mode travels as an
// int, and modeTexts() casts it back.
void TestAccountSheet::modeTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("passwordLabel");
    // The code and reset rows expect this lead too: they are entered straight through setMode(),
    // without the emailed code whose info() line the other tests look for.
    const QString signInLead = "Sign in with your password, or get a code by email.";
    QTest::newRow("signIn") << int(Mode::SignIn) << "Sign in to mirsa" << signInLead << "Sign in"
                            << QStringList{"emailField", "passwordField"} << "Password";
    QTest::newRow("signUp") << int(Mode::SignUp) << "Make a mirsa account"
                            << "Keeps your levels, words and what you’re watching in sync on "
                               "every device. Your streaming links and keys stay on this device."
                            << "Email me a code"
                            << QStringList{"nameField", "emailField", "passwordField"}
                            << "Password";
    // The last value is a filler here: modeTexts() compares the password label only in rows whose
    // fields include passwordField, and this one has just codeField.
    QTest::newRow("code") << int(Mode::Code) << "Check your email" << signInLead << "Continue"
                          << QStringList{"codeField"} << "Password";
    QTest::newRow("reset") << int(Mode::Reset) << "Choose a new password" << signInLead
                           << "Save and sign in" << QStringList{"codeField", "passwordField"}
                           << "New password";
}

void TestAccountSheet::modeTexts()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, lead);
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    QFETCH(QString, passwordLabel);
    Sheet sheet;
    // The sheet can be opened only for signing up or signing in. The code and reset rows therefore
    // open it for signing in, and setMode() takes it on from there.
    auto ctl = sheet.open(mode == int(Mode::SignUp));
    QVERIFY(ctl);
    ctl->setMode(Mode(mode));
    QCOMPARE(ctl->title(), title);
    QCOMPARE(ctl->button(), button);
    QVERIFY(sheet.view.shows(title));
    QVERIFY(sheet.view.shows(lead));
    QVERIFY(sheet.view.shows(button));
    // Goes through all four fields, so one that shows without being listed fails as surely as one
    // that is missing. In the code row codeField must be visible and the other three must not.
    for (const char* name : {"nameField", "emailField", "codeField", "passwordField"})
        QCOMPARE(reallyVisible(sheet.field(name)), fields.contains(name));
    if (fields.contains("passwordField")) QVERIFY(sheet.view.shows(passwordLabel));
    QCOMPARE(
        sheet.view.shows("At least 8 characters. Or leave it empty to sign in with emailed codes."),
        mode == int(Mode::SignUp));
    // Compares both ways: the three links must be there when signing in and gone in the other
    // three modes.
    for (const char* link : {"Email me a code instead", "Forgot password?", "Make an account"})
        QCOMPARE(sheet.view.shows(link), mode == int(Mode::SignIn));
    QCOMPARE(sheet.view.shows("I have an account"), mode == int(Mode::SignUp));
    QCOMPARE(sheet.view.shows("Use a different email"),
             mode == int(Mode::Code) || mode == int(Mode::Reset));
}

// The same button makes an account with a password or asks for a code without one, and its text
// has to follow the password field as it changes.
void TestAccountSheet::signUpButtonFollowsThePassword()
{
    Sheet sheet;
    auto ctl = sheet.open(true);
    QVERIFY(ctl);
    QCOMPARE(ctl->mode(), Mode::SignUp);
    // The name starts as the profile's.
    QCOMPARE(sheet.field("nameField")->property("text").toString(), QStringLiteral("Lea"));
    QVERIFY(sheet.view.shows("Email me a code"));
    // Typed keys go to the item with the focus, so the field needs it before type() is called.
    sheet.field("passwordField")->forceActiveFocus();
    sheet.view.type("pw");
    QCOMPARE(ctl->property("password").toString(), QStringLiteral("pw"));
    QTRY_VERIFY(sheet.view.shows("Make account"));
    // Two presses, one for each letter of "pw", leave the field empty again.
    QTest::keyClick(&sheet.view.window(), Qt::Key_Backspace);
    QTest::keyClick(&sheet.view.window(), Qt::Key_Backspace);
    QTRY_VERIFY(sheet.view.shows("Email me a code"));

    // "I have an account" hides the name.
    sheet.view.click("I have an account");
    QCOMPARE(ctl->mode(), Mode::SignIn);
    QVERIFY(!reallyVisible(sheet.field("nameField")));
    sheet.view.click("Make an account");
    QCOMPARE(ctl->mode(), Mode::SignUp);
}

void TestAccountSheet::emailActionsNeedAnAddress()
{
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    // Gives false as soon as one visible item with that text is disabled. isEnabled() takes the
    // parents into account, so a label counts as disabled when its button is. When nothing visible
    // has the text the answer is true.
    const auto enabled = [&](const QString& text) {
        for (auto* item : sheet.view.withText(text))
            if (reallyVisible(item) && !item->isEnabled()) return false;
        return true;
    };
    // An address of nothing but spaces must count as none, just like a null string.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        ctl->setProperty("email", blank);
        QVERIFY(!ctl->canUseEmail());
        QVERIFY(!enabled("Email me a code instead"));
        QVERIFY(!enabled("Forgot password?"));
        const int requests = int(server->http.requests.size());
        // Called directly, past the disabled buttons, to show that the controller itself refuses
        // to send anything without an address.
        ctl->codeInstead();
        ctl->forgot();
        QCOMPARE(int(server->http.requests.size()), requests);
    }
    // Spaces around a real address don't get in the way; they are trimmed before it is used, as
    // the next test shows.
    ctl->setProperty("email", QStringLiteral(" lea@example.org "));
    QVERIFY(ctl->canUseEmail());
    QVERIFY(enabled("Email me a code instead"));
    QVERIFY(enabled("Forgot password?"));
    QVERIFY(enabled("Make an account"));
}

void TestAccountSheet::passwordSignInClosesWithAMessage()
{
    server->addAccount("lea@example.org", "secret-one", "Lea");
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    // The spy has to exist before the click, as it records only the signals sent after it was
    // made.
    QSignalSpy told(&Messages::instance(), &Messages::shown);
    ctl->setProperty("email", QStringLiteral("  lea@example.org "));
    ctl->setProperty("password", QStringLiteral("secret-one"));
    sheet.view.click("Sign in");
    // Busy must already be true when the click returns, before any answer has come.
    QVERIFY(ctl->busy());
    QTRY_VERIFY(!sheet.isOpen());
    // By the time the sheet has gone, the address is stored without its spaces and the message has
    // been sent exactly once.
    QCOMPARE(app().profile().accountEmail, QStringLiteral("lea@example.org"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(),
             QStringLiteral("Signed in as lea@example.org. Your progress now syncs."));
    QCOMPARE(told[0][1].toInt(), 4000);
    // The first sync had finished by then.
    QVERIFY(Account::instance().lastSync().isValid());
}

void TestAccountSheet::signUpWithPasswordConfirmsByCode()
{
    Sheet sheet;
    auto ctl = sheet.open(true);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("new@example.org"));
    ctl->setProperty("password", QStringLiteral("long-password"));
    // The spaces are there to be trimmed: the request body further down must contain "Neu" without
    // them.
    ctl->setProperty("name", QStringLiteral("  Neu  "));
    ctl->submit();
    QTRY_COMPARE(ctl->mode(), Mode::Code);
    // The kind decides where the code is sent: "verify" goes to /api/verify, while "login" goes to
    // /api/magic/verify.
    QCOMPARE(ctl->codeKind(), QStringLiteral("verify"));
    QCOMPARE(ctl->info(), QStringLiteral("We’ve emailed a 6-digit code to new@example.org."));
    QVERIFY(sheet.view.shows(ctl->info()));
    // This has to be looked at before the code is entered, since checking the code adds requests
    // of its own.
    QCOMPARE(server->http.requests.last().path(), QStringLiteral("/api/signup"));
    QVERIFY(server->http.requests.last().body.contains(R"("name":"Neu")"));

    // There is no submit() after this: in code mode the sixth digit sends the code by itself.
    ctl->setCode(server->codeFor("new@example.org"));
    QTRY_VERIFY(!sheet.isOpen());
    QCOMPARE(app().profile().accountEmail, QStringLiteral("new@example.org"));
    QVERIFY(server->http.count("/api/verify") >= 1);
}

void TestAccountSheet::signUpWithoutPasswordSignsInByCode()
{
    Sheet sheet;
    auto ctl = sheet.open(true);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("codes@example.org"));
    // With the password left empty, submit() asks for a code by email instead of signing up. The
    // name it sends is the profile's, as the test doesn't touch that field.
    ctl->submit();
    QTRY_COMPARE(ctl->mode(), Mode::Code);
    QCOMPARE(ctl->codeKind(), QStringLiteral("login"));
    QCOMPARE(server->http.requests.last().path(), QStringLiteral("/api/magic"));
    QVERIFY(server->http.requests.last().body.contains(R"("name":"Lea")"));
    // The server counts over its whole life, so the test keeps the number from before and expects
    // one more.
    const int magicVerify = server->http.count("/api/magic/verify");
    ctl->setCode(server->codeFor("codes@example.org"));
    QTRY_VERIFY(!sheet.isOpen());
    QCOMPARE(server->http.count("/api/magic/verify"), magicVerify + 1);
    QCOMPARE(app().profile().accountEmail, QStringLiteral("codes@example.org"));
}

void TestAccountSheet::unconfirmedAccountGoesToCode()
{
    // Signs up through the service and never enters the code, which leaves an account that exists
    // but isn't confirmed.
    wait(Account::instance().signUp("late@example.org", "password-1", "Late"));
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("late@example.org"));
    ctl->setProperty("password", QStringLiteral("password-1"));
    ctl->submit();
    QTRY_COMPARE(ctl->mode(), Mode::Code);
    // The server's refusal must not show up as an error: the right password on an unconfirmed
    // account leads on to the code step.
    QCOMPARE(ctl->error(), QString());
    QCOMPARE(ctl->codeKind(), QStringLiteral("verify"));
    QCOMPARE(ctl->info(),
             QStringLiteral("We’ve emailed a code to late@example.org to confirm it’s yours."));
    QVERIFY(sheet.view.shows(ctl->info()));
    const int verifies = server->http.count("/api/verify");
    ctl->setCode(server->codeFor("late@example.org"));
    QTRY_VERIFY(!sheet.isOpen());
    QCOMPARE(server->http.count("/api/verify"), verifies + 1);
    QCOMPARE(app().profile().accountEmail, QStringLiteral("late@example.org"));
}

void TestAccountSheet::sixthDigitSubmitsOnlyInCodeMode()
{
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("nobody@example.org"));

    // In reset mode six digits wait for the new password.
    ctl->setMode(Mode::Reset);
    // Six digits in reset mode must neither make the controller busy nor add a request.
    const int before = int(server->http.requests.size());
    sheet.field("codeField")->forceActiveFocus();
    sheet.view.type("123456");
    QCOMPARE(ctl->code(), QStringLiteral("123456"));
    QVERIFY(!ctl->busy());
    QCOMPARE(int(server->http.requests.size()), before);

    // In code mode the sixth digit sends it, and at most six are taken.
    ctl->setMode(Mode::Code);
    // Empties the field first, so that "12345" really is five digits and isn't added to the
    // "123456" typed above.
    ctl->setCode({});
    const int verifies = server->http.count("/api/magic/verify");
    sheet.field("codeField")->forceActiveFocus();
    sheet.view.type("12345");
    QVERIFY(!ctl->busy());
    // The "6" completes the code and sends it, and the "7" no longer fits: the code stays "123456"
    // and the server sees one request.
    sheet.view.type("67");
    QVERIFY(ctl->busy());
    QCOMPARE(ctl->code(), QStringLiteral("123456"));
    QTRY_VERIFY(!ctl->busy());
    QCOMPARE(server->http.count("/api/magic/verify"), verifies + 1);
    QCOMPARE(ctl->error(), QStringLiteral("That code is not right"));
    QVERIFY(sheet.view.shows("That code is not right"));
    QVERIFY(sheet.isOpen());
}

void TestAccountSheet::forgotPasswordResets()
{
    server->addAccount("old@example.org", "forgotten", "Old");
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("old@example.org"));
    sheet.view.click("Forgot password?");
    QTRY_COMPARE(ctl->mode(), Mode::Reset);
    QCOMPARE(ctl->info(),
             QStringLiteral("If there’s an account for old@example.org, we’ve emailed it a code."));
    ctl->setCode(server->codeFor("old@example.org"));
    // Here the full code is only kept. It goes out together with the new password when the button
    // is pressed.
    QVERIFY(!ctl->busy());
    ctl->setProperty("password", QStringLiteral("remembered-now"));
    sheet.view.click("Save and sign in");
    QTRY_VERIFY(!sheet.isOpen());
    QCOMPARE(app().profile().accountEmail, QStringLiteral("old@example.org"));
    // Signing out and in again shows that the server took the new password, and that the sheet
    // didn't just get a session from the code.
    signOutQuietly();
    wait(Account::instance().signIn("old@example.org", "remembered-now"));
    QCOMPARE(app().profile().accountEmail, QStringLiteral("old@example.org"));
}

void TestAccountSheet::secondPressWhileBusyIsIgnored()
{
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("slow@example.org"));
    ctl->setProperty("password", QStringLiteral("whatever"));
    // Both paths are counted, because the second press is tried in two ways: as another sign-in
    // and as a request for a code.
    const int logins = server->http.count("/api/login");
    const int codes = server->http.count("/api/magic");
    ctl->submit();
    QVERIFY(ctl->busy());
    QVERIFY(!sheet.view.find("sheetButton")->isEnabled());
    // The button is disabled by now, so these calls go straight to the controller, which has to
    // ignore them on its own while busy.
    ctl->submit();
    ctl->codeInstead();
    QTRY_VERIFY(!ctl->busy());
    QCOMPARE(server->http.count("/api/login"), logins + 1);
    QCOMPARE(server->http.count("/api/magic"), codes);
    // No account was added for this address, so the one request that went out ends in a refusal
    // and the button works again.
    QCOMPARE(ctl->error(), QStringLiteral("Wrong email or password"));
    QVERIFY(sheet.view.find("sheetButton")->isEnabled());
}

void TestAccountSheet::failuresShowUnderTheFields()
{
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("nobody@example.org"));
    ctl->setProperty("password", QStringLiteral("wrong"));
    ctl->submit();
    QTRY_COMPARE(ctl->error(), QStringLiteral("Wrong email or password"));
    QVERIFY(sheet.view.shows("Wrong email or password"));
    QCOMPARE(ctl->mode(), Mode::SignIn);

    // With the server gone, the request says so; pressing again clears and retries.
    server.reset();
    ctl->submit();
    // Checked without waiting: submit() clears the old error at once, before the new attempt has
    // had time to fail.
    QVERIFY(ctl->error().isEmpty());
    QTRY_COMPARE(ctl->error(), QStringLiteral("No connection to mirsa’s server."));
    QVERIFY(sheet.view.shows("No connection to mirsa’s server."));
    QVERIFY(sheet.isOpen());
    // The later tests use the same member, so a working server and its address must be back before
    // this one ends.
    server = std::make_unique<AccountServer>();
    qputenv("MIRSA_ACCOUNT_BASE", server->base().toUtf8());
}

void TestAccountSheet::differentEmailGoesBack()
{
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    ctl->setProperty("email", QStringLiteral("back@example.org"));
    sheet.view.click("Email me a code instead");
    QTRY_COMPARE(ctl->mode(), Mode::Code);
    QCOMPARE(ctl->codeKind(), QStringLiteral("login"));
    QCOMPARE(ctl->info(), QStringLiteral("We’ve emailed a 6-digit code to back@example.org."));
    // A wrong code puts an error beside the info line, so that going back has both to clear.
    ctl->setCode("000000");
    QTRY_VERIFY(!ctl->error().isEmpty());
    sheet.view.click("Use a different email");
    QCOMPARE(ctl->mode(), Mode::SignIn);
    QVERIFY(ctl->info().isEmpty());
    QVERIFY(ctl->error().isEmpty());
    QVERIFY(sheet.view.shows("Sign in with your password, or get a code by email."));

    // Closing forgets what was typed.
    QMetaObject::invokeMethod(sheet.popup(), "close");
    // Closing the sheet destroys its controller, and the QPointer turns null. The next open() then
    // brings a new controller with empty fields.
    QTRY_VERIFY(!ctl);
    ctl = sheet.open(false);
    QVERIFY(ctl->property("email").toString().isEmpty());
}

void TestAccountSheet::switchingModesClearsTheErrorAndSignInFitsOneRow()
{
    Sheet sheet;
    auto ctl = sheet.open(false);
    QVERIFY(ctl);
    // The three text buttons of signing in sit side by side inside the sheet.
    const QStringList actions{"Email me a code instead", "Forgot password?", "Make an account"};
    QList<QRectF> boxes;
    for (const QString& text : actions) {
        // Several items may carry the text. The one on screen is the label, and its parent is the
        // button whose box is measured.
        QQuickItem* item = nullptr;
        for (auto* candidate : sheet.view.withText(text))
            if (reallyVisible(candidate)) item = candidate->parentItem();
        QVERIFY2(item, qPrintable(text));
        // Scene coordinates make the boxes comparable with each other and with the sheet, whatever
        // their parents are.
        boxes << item->mapRectToScene(item->boundingRect());
    }
    QCOMPARE(boxes[1].top(), boxes[0].top());
    QCOMPARE(boxes[2].top(), boxes[0].top());
    // A popup is not itself an item and has no box in the scene, so its content item stands for
    // the space inside the sheet.
    auto* popupItem = qvariant_cast<QQuickItem*>(sheet.popup()->property("contentItem"));
    const QRectF inside = popupItem->mapRectToScene(popupItem->boundingRect());
    // The list runs from left to right, so checking the outer edges of the first and the last
    // button is enough.
    QVERIFY(boxes[0].left() >= inside.left() && boxes[2].right() <= inside.right());

    // The e-mail and password fields are outlined all round by a 1 px line, not underlined.
    int outlined = 0;
    for (auto* item : allItems(sheet.view.window().contentItem())) {
        if (item->objectName() != "fieldOutline" || !reallyVisible(item)) continue;
        // The border of a QML Rectangle is an object with properties of its own, which is why it
        // is fetched as a QObject before its width and colour are read.
        QObject* border = item->property("border").value<QObject*>();
        QCOMPARE(border->property("width").toReal(), 1.0);
        const QColor colour = border->property("color").value<QColor>();
        // Either colour will do, so the result doesn't depend on which field has the focus.
        QVERIFY(colour == Theme::outline() || colour == Theme::accent());
        ++outlined;
    }
    // The name and code fields are hidden when signing in and were skipped above, which leaves two
    // outlines.
    QCOMPARE(outlined, 2);

    ctl->setProperty("email", QStringLiteral("nobody@example.org"));
    ctl->setProperty("password", QStringLiteral("wrong"));
    ctl->submit();
    QTRY_COMPARE(ctl->error(), QStringLiteral("Wrong email or password"));
    // The error belongs to the sign-in attempt, so it must go when the mode changes. The second
    // half tries the same the other way round.
    sheet.view.click("Make an account");
    QCOMPARE(ctl->mode(), Mode::SignUp);
    QVERIFY(ctl->error().isEmpty());
    QVERIFY(!sheet.view.shows("Wrong email or password"));

    server.reset();
    ctl->submit();
    QTRY_COMPARE(ctl->error(), QStringLiteral("No connection to mirsa’s server."));
    sheet.view.click("I have an account");
    QCOMPARE(ctl->mode(), Mode::SignIn);
    QVERIFY(ctl->error().isEmpty());
    QVERIFY(!sheet.view.shows("No connection to mirsa’s server."));
    server = std::make_unique<AccountServer>();
    qputenv("MIRSA_ACCOUNT_BASE", server->base().toUtf8());
}

void TestAccountSheet::cardStatusLines_data()
{
    QTest::addColumn<bool>("syncing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QString>("status");
    const QDateTime at(QDate(2024, 5, 1), QTime(14, 5));
    // The expected time is built with the system's own locale, so the test holds whether 14:05 is
    // written that way or as 2:05 PM.
    const QString synced =
        "Synced " + QLocale::system().toString(QTime(14, 5), QLocale::ShortFormat);
    // Has an error and a time as well, to fix the order of precedence: a running sync comes before
    // an error, and the next row shows that an error comes before the time of the last sync.
    QTest::newRow("syncing") << true << "Boom" << at << "Syncing…";
    QTest::newRow("failed") << false << "No connection to mirsa’s server." << at
                            << "No connection to mirsa’s server.";
    // A null time means that no sync has finished yet, so there is no time to name.
    QTest::newRow("not yet") << false << "" << QDateTime() << "Signed in";
    QTest::newRow("synced") << false << "" << at << synced;
}

void TestAccountSheet::cardStatusLines()
{
    QFETCH(bool, syncing);
    QFETCH(QString, error);
    QFETCH(QDateTime, last);
    QFETCH(QString, status);
    QCOMPARE(syncStatus(syncing, error, last), status);
}

// Follows one card through its whole life: signed out, signing up, signed in, a failed sync,
// deletion, and signing out. Each step starts from the state that the one before it left.
void TestAccountSheet::signedInCard()
{
    View view("AccountCard { width: 700 }", {900, 700});
    auto* card = qvariant_cast<AccountCardController*>(view.root()->property("controller"));
    QVERIFY(!card->signedIn());
    QVERIFY(view.shows("Make a free mirsa account to keep your levels, words and Continue "
                       "watching on every device."));
    view.click("Make account");
    auto* popup = qvariant_cast<QObject*>(view.root()->property("sheet"));
    QTRY_VERIFY(popup->property("opened").toBool());
    QCOMPARE(qvariant_cast<AccountSheetController*>(popup->property("controller"))->mode(),
             Mode::SignUp);
    QMetaObject::invokeMethod(popup, "close");
    // Waits for the sheet to be gone completely before the test goes on with the card underneath.
    QTRY_VERIFY(!popup->property("visible").toBool());

    server->addAccount("card@example.org", "card-password", "Card");
    wait(Account::instance().signIn("card@example.org", "card-password"));
    QVERIFY(card->signedIn());
    QVERIFY(view.shows("card@example.org"));
    // The first sync has already finished when the wait for the sign-in ends, so the status has a
    // time straight away.
    QVERIFY(card->status().startsWith("Synced "));
    QVERIFY(view.shows(card->status()));

    // "Sync now" runs a sync; its failure shows in the status line.
    server->http.route("/api/sync", FakeServer::json({{"detail", "Sync is resting"}}, 503));
    QSignalSpy changed(card, &AccountCardController::changed);
    card->syncNow();
    QVERIFY(card->syncing());
    QCOMPARE(card->status(), QStringLiteral("Syncing…"));
    QVERIFY(!view.find("syncNow")->isEnabled());
    QTRY_VERIFY(!card->syncing());
    QCOMPARE(card->status(), QStringLiteral("Sync is resting"));
    QVERIFY(view.shows("Sync is resting"));
    // At least two signals, as the card has to be redrawn when the sync starts and again when it
    // ends.
    QVERIFY(changed.size() >= 2);

    // Deleting signs out.
    server->http.route("/api/sync", FakeServer::json({{"data", nullptr}}));
    card->deleteAccount();
    QTRY_VERIFY(!card->signedIn());
    QVERIFY(view.shows("Make account"));

    // Sign out from a signed-in card.
    server->addAccount("card@example.org", "card-password", "Card");
    wait(Account::instance().signIn("card@example.org", "card-password"));
    QVERIFY(card->signedIn());
    // The card's menu opens from its button and offers the two account actions.
    QTRY_VERIFY(view.find("accountMenu") && reallyVisible(view.find("accountMenu")));
    QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(view.find("accountMenu")));
    QTRY_VERIFY(view.shows("Sign out") && view.shows("Delete account"));
    card->signOut();
    QTRY_VERIFY(!card->signedIn());
    // Signing out must also empty the stored session, not merely change what the card shows.
    QVERIFY(app().profile().session.isEmpty());
}

// Makes the main() that runs the private slots in the order of their declaration. The class has
// Q_OBJECT in a .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(TestAccountSheet)
#include "test_account_sheet.moc"
