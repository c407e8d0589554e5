// The application icon's images, packed into pixel arrays at build time, are the PNGs' pixels.
#include "app/AppIcon.h"

#include <QImage>
#include <QTest>

using namespace wtd;

class tst_AppIcon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pixelsArePngPixels_data();
    void pixelsArePngPixels();
};

void tst_AppIcon::pixelsArePngPixels_data()
{
    QTest::addColumn<int>("size");
    for (int size : applicationIconSizes)
        QTest::addRow("%d px", size) << size;
}

void tst_AppIcon::pixelsArePngPixels()
{
    QFETCH(int, size);
    const QImage png = QImage(QStringLiteral(":/icons/wattstodecibels-%1.png").arg(size))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(png.size(), QSize(size, size));
    const QIcon icon = applicationIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage packed = icon.pixmap(QSize(size, size))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(packed, png);
}

QTEST_MAIN(tst_AppIcon)
#include "tst_appicon.moc"
