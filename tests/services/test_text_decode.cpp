// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/text_decode.h"

#include <QTest>

namespace {

// Checks that decodeText turns raw subtitle bytes into the right text, whether they are UTF-8,
// UTF-16 or a Windows code page. The constants and helpers here build byte arrays whose correct
// text is already known. decodes_data() pairs each array with that text, and decodes() runs once
// per pair and compares the whole string. A wrong guess at the encoding therefore shows up as
// wrong letters, since the encoding itself is not checked.
const QString kFrench =
    QStringLiteral("Je ne sais pas où elle est allée, mais je la chercherai demain.\n"
                   "Ça coûte cinq euros, c’est ça ? Non, c’est trop cher : 5 € !\n"
                   "L’été dernier, nous étions à la mer avec ma sœur et mon frère.");

// The Windows-1256 bytes below are a separate copy of this text, not derived from it. Change one
// and the other has to change too, or the Arabic code page row fails.
const QString kArabic =
    QStringLiteral("مرحبا بكم في هذا الفيلم. هذه ترجمة عربية للحوار، ونأمل أن تستمتعوا بالمشاهدة.\n"
                   "قال الرجل: لا أعرف أين ذهبت، لكنني سأبحث عنها غدا في المدينة القديمة.\n"
                   "هل رأيت الكتاب الذي تركته على الطاولة؟ نعم، إنه في الغرفة الأخرى.");

// kArabic in Windows-1256, byte for byte.
const char* const kArabicCp1256 =
    "e3d1cdc8c720c8dfe320dded20e5d0c720c7e1ddede1e32e20e5d0e520cad1cce3c920dad1c8edc920e1e1cde6"
    "c7d1a120e6e4c3e3e120c3e420cad3cae3cadae6c720c8c7e1e3d4c7e5cfc92e0adec7e120c7e1d1cce13a20e1"
    "c720c3dad1dd20c3ede420d0e5c8caa120e1dfe4e4ed20d3c3c8cdcb20dae4e5c720dbcfc720dded20c7e1e3cf"
    "ede4c920c7e1decfede3c92e0ae5e120d1c3edca20c7e1dfcac7c820c7e1d0ed20cad1dfcae520dae1ec20c7e1"
    "d8c7e6e1c9bf20e4dae3a120c5e4e520dded20c7e1dbd1ddc920c7e1c3ced1ec2e";

const QString kRussian = QStringLiteral("Я не знаю, куда она ушла, но завтра я буду её искать.\n"
                                        "Это стоит пять рублей, правда? Нет, это слишком дорого!\n"
                                        "Прошлым летом мы были на море с сестрой и братом.");

// kRussian in Windows-1251, byte for byte.
const char* const kRussianCp1251 =
    "df20ede520e7ede0fe2c20eaf3e4e020eeede020f3f8ebe02c20edee20e7e0e2f2f0e020ff20e1f3e4f320e5b820"
    "e8f1eae0f2fc2e0addf2ee20f1f2eee8f220effff2fc20f0f3e1ebe5e92c20eff0e0e2e4e03f20cde5f22c20fdf2"
    "ee20f1ebe8f8eaeeec20e4eef0eee3ee210acff0eef8ebfbec20ebe5f2eeec20ecfb20e1fbebe820ede020eceef0"
    "e520f120f1e5f1f2f0eee920e820e1f0e0f2eeec2e";

// Subtitle numbers and timings, all ASCII, for about `bytes` bytes.
QByteArray asciiCues(qsizetype bytes)
{
    // Whole cues are added until the size is reached, so the result can run past `bytes` by part
    // of a cue. The first cue is 36 bytes long, so asking for 1 byte returns 36, and asking for 0
    // returns nothing.
    QByteArray out;
    for (int i = 1; out.size() < bytes; ++i)
        out += QByteArray::number(i) + "\n00:00:01,000 --> 00:00:02,000\nOK\n\n";
    return out;
}

// Windows-1252 by hand: Latin-1 plus the few letters it puts in 0x80-0x9F.
QByteArray cp1252(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        // kFrench holds all three of these characters (€, ’ and œ), so its bytes differ from plain
        // Latin-1. The other letters keep their code: é is U+00E9 and becomes the byte E9.
        switch (c.unicode()) {
        case 0x20AC: out += '\x80'; break;
        case 0x2019: out += '\x92'; break;
        case 0x0153: out += '\x9C'; break;
        default:
            // The cast below keeps only the low 8 bits. In a debug build this stops on a character
            // the table lacks, such as U+0161, instead of letting it turn into the letter a
            // (0x61).
            Q_ASSERT(c.unicode() < 0x100 && (c.unicode() < 0x80 || c.unicode() >= 0xA0));
            out += char(c.unicode());
        }
    }
    return out;
}

QByteArray utf16(const QString& text, bool littleEndian)
{
    // No byte order mark is written, so the rows put their own in front. The euro sign U+20AC
    // becomes AC 20 in little-endian order and 20 AC in big-endian order.
    QByteArray out;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

} // namespace

class TestTextDecode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
};

void TestTextDecode::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("UTF-8") << kFrench.toUtf8() << kFrench;
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + kFrench.toUtf8() << kFrench;
    QTest::newRow("UTF-16LE with BOM") << "\xFF\xFE" + utf16(kFrench, true) << kFrench;
    QTest::newRow("UTF-16BE with BOM") << "\xFE\xFF" + utf16(kArabic, false) << kArabic;
    // The bytes after the mark are 61 00 62 00 63. The last one is half a code unit, and it must
    // give one U+FFFD rather than vanish.
    QTest::newRow("UTF-16LE cut in the middle of a letter")
        << "\xFF\xFE" + utf16(QStringLiteral("ab"), true) + "c" << QStringLiteral("ab\uFFFD");
    QTest::newRow("Windows-1252 French") << cp1252(kFrench) << kFrench;
    // replace() changes the string it is called on, so it works on a copy of kFrench. The expected
    // text keeps its CRLF, which means decoding must not normalise line ends.
    QTest::newRow("Windows-1252 French, CRLF")
        << cp1252(QString(kFrench).replace(u'\n', QStringLiteral("\r\n")))
        << QString(kFrench).replace(u'\n', QStringLiteral("\r\n"));
    QTest::newRow("Windows-1256 Arabic") << QByteArray::fromHex(kArabicCp1256) << kArabic;
    QTest::newRow("Windows-1251 Russian") << QByteArray::fromHex(kRussianCp1251) << kRussian;
    // The letters are judged wherever they are in the file, not only in its first part.
    const QByteArray cues = asciiCues(350 * 1024);
    // The Cyrillic bytes begin only after at least 358400 bytes of ASCII, so a decoder that
    // samples just the start would see nothing to judge.
    QTest::newRow("Windows-1251 Russian after 350 KB of ASCII")
        << cues + QByteArray::fromHex(kRussianCp1251) << QString::fromLatin1(cues) + kRussian;
    // Bytes that no code page explains: left as UTF-8, each bad byte a replacement character.
    QTest::newRow("undetectable") << QByteArray("\x81\x8d\x8f\x90\x9d")
                                  << QString(5, QChar::ReplacementCharacter);
}

void TestTextDecode::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(decodeText(bytes), expected);
}

QTEST_GUILESS_MAIN(TestTextDecode)
#include "test_text_decode.moc"
