// The floor for start-up measurements: a window that holds only a Qt WebEngine view, showing the
// same page the player's web panel shows at start.

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("bare-webview"));
    view.resize(939, 504);
    if (argc > 1)
        view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return QApplication::exec();
}
