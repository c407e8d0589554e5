#include "version.h"
#include "widgets/VersionInfo.h"

#include <QTest>

using namespace wtd;

namespace {

VersionResource twoTables()
{
    return VersionResource {{
        {QStringLiteral("040C04E4"),
         {{QStringLiteral("FileVersion"), QStringLiteral("2.0")},
          {QStringLiteral("Comments"), QString()}}},
        {QStringLiteral("040904E4"),
         {{QStringLiteral("FileVersion"), QStringLiteral("9.9")},
          {QStringLiteral("LegalCopyright"), QStringLiteral("other table")}}},
    }};
}

} // namespace

class tst_VersionInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void ownValues_data();
    void ownValues();
    void ownCopyright();
    void firstTableOnly_data();
    void firstTableOnly();
    void nothingRead();
    void readReplaces();
};

void tst_VersionInfo::ownValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file version") << "FileVersion"
                                  << "1.0.0.3";
    QTest::newRow("description") << "FileDescription"
                                 << "SPL indicator";
    QTest::newRow("comments") << "Comments"
                              << "Freeware";
    QTest::newRow("product name") << "ProductName"
                                  << "WattsToDecibels";
    QTest::newRow("internal name") << "InternalName"
                                   << "WattsToDecibels";
    QTest::newRow("product version") << "ProductVersion"
                                     << "1.0.0.3";
    QTest::newRow("name in other case") << "fileversion"
                                        << "1.0.0.3";
    QTest::newRow("absent") << "CompanyName"
                            << "";
    QTest::newRow("empty name") << ""
                                << "";
}

void tst_VersionInfo::ownValues()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    VersionInfo info;
    info.readOwn();
    QVERIFY(info.hasInfo());
    QCOMPARE(info.value(name), expected);
}

void tst_VersionInfo::ownCopyright()
{
    // The version strings follow the build's single version number.
    QCOMPARE(QStringLiteral(WTD_VERSION_STRING), QStringLiteral("1.0.0.3"));
    VersionInfo info;
    info.readOwn();
    const QString copyright = info.value(u"LegalCopyright");
    QVERIFY(!copyright.isEmpty());
    QVERIFY(copyright != versionPlaceholder());
}

void tst_VersionInfo::firstTableOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("from first table") << "FileVersion"
                                      << "2.0";
    QTest::newRow("present but empty") << "Comments"
                                       << "";
    QTest::newRow("only in second table") << "LegalCopyright"
                                          << "";
}

void tst_VersionInfo::firstTableOnly()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(versionString(twoTables(), name), expected);
    VersionInfo info;
    info.read(twoTables());
    QCOMPARE(info.value(name), expected);
}

void tst_VersionInfo::nothingRead()
{
    const QString placeholder = QStringLiteral("Updated at run-time");
    QCOMPARE(versionPlaceholder(), placeholder);

    VersionInfo unread;
    QVERIFY(!unread.hasInfo());
    QCOMPARE(unread.value(u"FileVersion"), placeholder);
    QCOMPARE(unread.value(u"NoSuchValue"), placeholder);

    VersionInfo noTables;
    noTables.read(VersionResource {});
    QVERIFY(!noTables.hasInfo());
    QCOMPARE(noTables.value(u"Comments"), placeholder);
    QCOMPARE(versionString(VersionResource {}, u"Comments"), placeholder);
}

void tst_VersionInfo::readReplaces()
{
    VersionInfo info;
    info.readOwn();
    info.read(twoTables());
    QCOMPARE(info.value(u"FileVersion"), QStringLiteral("2.0"));
    info.read(VersionResource {});
    QCOMPARE(info.value(u"FileVersion"), versionPlaceholder());
}

QTEST_GUILESS_MAIN(tst_VersionInfo)
#include "tst_versioninfo.moc"
