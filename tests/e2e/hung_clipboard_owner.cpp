// A clipboard owner that has stopped answering, as a hung program is: it takes the CLIPBOARD
// selection with text, RTF and HTML on offer, writes "ready" and then never handles another event,
// so no request for the list of formats or for any data is ever answered. Runs until killed.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("never sent"));
    mime->setHtml(QStringLiteral("<p>never sent</p>"));
    mime->setData(QStringLiteral("text/rtf"), QByteArrayLiteral("{\\rtf1 never sent}"));
    // Qt sets the owner and reads it back from the server before returning.
    QGuiApplication::clipboard()->setMimeData(mime);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}
